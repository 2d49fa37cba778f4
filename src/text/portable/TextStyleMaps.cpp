/*
 * Converts style faces to stored words and back with bit masks, and justifications to atom types,
 * values and names by scanning two constant tables. An input without a row falls back to 7, Left
 * or null. The two tables are not inverses: Full and Below both give 7, which reads back as Left.
 */
#include "text/portable/TextStyleMaps.h"

namespace {

struct JustificationRow {
    int32_t justification;
    const char* name;
    int32_t atomType; // what an atom takes for the justification
};

constexpr JustificationRow kJustifications[] = {
    {Justification::Left, "Left", 7},     {Justification::Center, "Center", 8},
    {Justification::Right, "Right", 9},   {Justification::Full, "Full", 7},
    {Justification::Above, "Above", 13},  {Justification::Below, "Below", 7},
    {Justification::Auto, "Auto", 15},
};

struct AlignmentRow {
    int32_t atomType;
    int32_t justification;
};

constexpr AlignmentRow kAlignments[] = {
    {7, Justification::Left},   {8, Justification::Center}, {9, Justification::Right},
    {13, Justification::Above}, {14, Justification::Below}, {15, Justification::Auto},
};

} // namespace

uint16_t Text_FaceToStored(uint8_t face) {
    if (face == 0) return 0x100;
    // Both script bits set: 0x61 becomes 0x01 | 0x200 = 0x201, while a lone script bit, as in
    // 0x41, is returned unchanged.
    if ((face & TextFace::Formula) == TextFace::Formula) return static_cast<uint16_t>((face & 0x9F) | 0x200);
    return face;
}

uint8_t Text_FaceFromStored(uint16_t word) {
    // Dropping the high byte turns the plain word 0x100 back into face 0.
    uint8_t face = static_cast<uint8_t>(word & 0x7F);
    if (word & 0x200) face |= TextFace::Formula;
    return face;
}

int32_t Text_AtomTypeOfJustification(int32_t justification) {
    for (const JustificationRow& row : kJustifications)
        if (row.justification == justification) return row.atomType;
    return 7;
}

int32_t Text_JustificationOf(int32_t atomType) {
    for (const AlignmentRow& row : kAlignments)
        if (row.atomType == atomType) return row.justification;
    return Justification::Left;
}

const char* Text_JustificationName(int32_t justification) {
    for (const JustificationRow& row : kJustifications)
        if (row.justification == justification) return row.name;
    return nullptr;
}
