// A cross-reference: a caption that repeats the current text of one sequence, possibly of
// another document. It keeps its own key and the key of the sequence it repeats; renumbering
// (Sequences.h) rewrites its text. Its container and document names are only carried.
#pragma once

#include <string>

#include "text/SVText.h"

class SVCrossReference : public SVText {
public:
    explicit SVCrossReference(SVDrawing* drawing);

    const std::string& CrossReferenceContainer() const { return container_; }
    const std::string& CrossReferenceDocument() const { return document_; }
    const std::string& CrossReferenceIdentifier() const { return identifier_; }
    const std::string& CrossReferenceSequence() const { return sequence_; }
    void SetCrossReferenceContainer(const std::string& text) { container_ = text; }
    void SetCrossReferenceDocument(const std::string& text) { document_ = text; }
    void SetCrossReferenceIdentifier(const std::string& key) { identifier_ = key; }
    void SetCrossReferenceSequence(const std::string& key) { sequence_ = key; }

    // Follows the reference through the word-processor link to its sequence, in whichever
    // linked document holds it; nothing without the link. A failing call of the link ends it.
    void GoToReference();

    // --- Text and object protocol. ---
    bool IsCrossReference() const override { return true; }
    bool IsFormulaText() const override { return false; }
    SVObjectKind Kind() const override { return SVObjectKind::CrossReference; }
    // The text's bounds widened by 40 at the top, 20 at the left and 40 at the right.
    DRect& GetBounds(DRect& out) const override;
    // Follows the reference; handled.
    OSErr Open(int32_t toolType) override;

private:
    std::string container_;
    std::string document_;
    std::string identifier_;
    std::string sequence_;
};

// A new cross-reference of the drawing, in the caption style, in its cross-reference list under
// the requested ID (-1: the next free one); none when it cannot be made.
SVCrossReference* Drawing_CreateCrossReference(SVDrawing* drawing, int32_t requestedID);
