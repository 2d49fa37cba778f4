// A chemical formula drawn into a dialog item: the characters with one face byte each, counts
// lowered and charges raised in a smaller size, in the system's button colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/portable/Geometry.h"

class VwPort;

struct FormulaFaceText {
    std::string text;
    std::vector<uint8_t> faces; // one TextFace byte per character

    void DrawInItem(VwPort* port, const Rect& item, bool enabled) const;
};
