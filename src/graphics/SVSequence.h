// A sequence: a numbered caption such as "Compound 3" beside a structure. Its number is not
// kept: renumbering over an ordered list of documents rewrites it (Sequences.h). The key that
// cross-references point to is a GUID text given at creation.
#pragma once

#include <string>

#include "text/SVText.h"

class SVSequence : public SVText {
public:
    explicit SVSequence(SVDrawing* drawing);

    const std::string& SequenceIdentifier() const { return identifier_; }
    void SetSequenceIdentifier(const std::string& key) { identifier_ = key; }

    // --- Text and object protocol. ---
    bool IsSequence() const override { return true; }
    bool IsFormulaText() const override { return false; }
    // One line: no line end, or one as the last character.
    bool AcceptsText(const std::string& text) const override;
    SVObjectKind Kind() const override { return SVObjectKind::Sequence; }

private:
    std::string identifier_;
};

// A new sequence of the drawing, in the caption style, in its sequence list under the requested
// ID (-1: the next free one); none when it cannot be made.
SVSequence* Drawing_CreateSequence(SVDrawing* drawing, int32_t requestedID);
