// The text rules of converting the labels of older documents: stacked labels written on one
// line, the side a detached label takes beside its atom's bonds, and the control characters that
// older labels hold for sub- and superscripts, bold, italic, size steps and symbol characters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A label stacked above its atom: each element group (a capital and what follows it up to the
// next capital; the H of hydrogens stays in the group before it) on a line of its own, the last group first,
// each line ended by a carriage return; characters before the first capital follow at the end. A text that
// already has a carriage return is kept.
std::string OlderLabel_StackAbove(const std::string& text);
// A label stacked below: a carriage return before every group after the first character.
std::string OlderLabel_StackBelow(const std::string& text);

// Where a detached label goes beside its atom, from the directions (dx, dy; dy grows downwards)
// of the atom's bonds: the node-type code of its placement (7 left-justified at the atom's
// right, 8 centred, 9 right-justified at its left) and the vertical offset in font ascents
// (-1 above, 1 below, 0 level).
struct OlderLabelPlacement {
    int32_t code = 7;
    int32_t ascents = 0;
};
struct OlderBondDirection {
    double dx = 0.0, dy = 0.0;
};
OlderLabelPlacement OlderLabel_DetachedPlacement(const std::vector<OlderBondDirection>& bonds);

// The style of a label from a character on.
struct OlderLabelStyle {
    int16_t font = 0;
    double size = 0.0;
    uint8_t face = 0;
    friend bool operator==(const OlderLabelStyle&, const OlderLabelStyle&) = default;
};
struct OlderLabelChange {
    int32_t position = 0; // in the kept characters
    OlderLabelStyle style;
};
struct OlderLabelCodes {
    std::string characters;                // the text without its control characters
    std::vector<OlderLabelChange> changes; // in order of position, one at most for each
};
// The font of the characters that code 3 marks.
constexpr int16_t kOlderLabelSymbolFont = 7;
// Walks the label from its first style: each control character (below 0x20, not a carriage
// return) changes the current style from where it stood and is removed. The size steps are the
// text layer's.
using OlderLabelSizeStep = double (*)(double size);
OlderLabelCodes OlderLabel_ReadControlCodes(const std::string& text, const OlderLabelStyle& first,
                                            OlderLabelSizeStep larger, OlderLabelSizeStep smaller);
