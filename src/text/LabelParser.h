// The label parser as the text object uses it: what a text asks of the parser it owns. The
// label parser proper derives from this class and fills in the parsing; the text only moves
// the expansion with the label and asks for the kind of the label.
#pragma once

#include <cstdint>

#include "document/SVAtomLabel.h"
#include "framework/portable/Geometry.h"

class LabelParser : public SVLabelParser {
public:
    // Moves the positions of the label's expansion by the transform.
    virtual void Transform(const VwTransform& transform) = 0;
    // The kind of the label: 1 one element, 2 an element list, 8 an anonymous alternative
    // group, 13 a link node, 0 when the label does not parse.
    virtual int32_t Classify() = 0;
};
