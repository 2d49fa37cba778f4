/*
 * Translates between a graphic's type code and the properties that describe the graphic, through
 * one constant table indexed by code. Going out, a code picks its row and the row's packed subtype
 * is split into separate fields. Coming in, loose properties are first rounded to the steps the
 * table holds, then the rows are searched for an exact match. Both directions depend on the same
 * rows, so a changed row changes what is written and what is recognised. Whatever fits no row ends
 * as the plain rectangle. The curve type function at the end stands apart from the table.
 */
#include "docio/portable/GraphicTypeTable.h"

#include <cstdlib>

namespace {

using namespace SVXGraphicKind;
constexpr int16_t kLine = Line, kArc = Arc, kRectangle = Rectangle, kOval = Oval, kOrbital = Orbital,
                  kBracket = Bracket, kSymbol = Symbol;

// Indexed by type code: kind, sweep, subtype, head size.
const GraphicTypeRow kRows[] = {
    {kLine, 0, 0x0200, 2250}, // 0
    {kLine, 0, 0x0200, 1500}, // 1
    {kLine, 0, 0x0200, 1000}, // 2
    {kLine, 0, 0x0202, 4500}, // 3
    {kLine, 0, 0x0202, 3000}, // 4
    {kLine, 0, 0x0202, 2000}, // 5
    {kArc, -2700, 0x0200, 800}, // 6
    {kArc, -1800, 0x0200, 800}, // 7
    {kArc, -1200, 0x0200, 800}, // 8
    {kArc, -900, 0x0200, 800}, // 9
    {kLine, 0, 0x2000, 600}, // 10
    {kLine, 0, 0x1000, 600}, // 11
    {kArc, 2700, 0x0200, 800}, // 12
    {kArc, 1800, 0x0200, 800}, // 13
    {kArc, 1200, 0x0200, 800}, // 14
    {kArc, 900, 0x0200, 800}, // 15
    {kLine, 0, 0x2000, 1200}, // 16
    {kLine, 0, 0x1000, 1200}, // 17
    {kLine, 0, 0x0201, 2250}, // 18
    {kLine, 0, 0x0201, 1500}, // 19
    {kLine, 0, 0x0201, 1000}, // 20
    {kLine, 0, 0x0100, 2250}, // 21
    {kLine, 0, 0x0100, 1500}, // 22
    {kLine, 0, 0x0100, 1000}, // 23
    {kLine, 0, 0x0100, -2250}, // 24
    {kLine, 0, 0x0100, -1500}, // 25
    {kLine, 0, 0x0100, -1000}, // 26
    {kArc, -2700, 0x0100, 800}, // 27
    {kArc, -1800, 0x0100, 800}, // 28
    {kArc, -1200, 0x0100, 800}, // 29
    {kArc, -900, 0x0100, 800}, // 30
    {kArc, 2700, 0x0100, 800}, // 31
    {kArc, 1800, 0x0100, 800}, // 32
    {kArc, 1200, 0x0100, 800}, // 33
    {kArc, 900, 0x0100, 800}, // 34
    {kArc, 2700, 0x0000, 0}, // 35
    {kArc, 1800, 0x0000, 0}, // 36
    {kArc, 1200, 0x0000, 0}, // 37
    {kArc, 900, 0x0000, 0}, // 38
    {kBracket, 0, 1, 60}, // 39
    {kBracket, 0, 2, 60}, // 40
    {kBracket, 0, 0, 60}, // 41
    {kRectangle, 0, 0, 0}, // 42
    {kRectangle, 0, 2, 0}, // 43
    {kRectangle, 0, 1, 0}, // 44
    {kRectangle, 0, 3, 0}, // 45
    {kOval, 0, 1, 0}, // 46
    {kOval, 0, 3, 0}, // 47
    {kOval, 0, 0, 0}, // 48
    {kOval, 0, 2, 0}, // 49
    {kOrbital, 0, 2, 0}, // 50
    {kOrbital, 0, 0x102, 0}, // 51
    {kOrbital, 0, 3, 0}, // 52
    {kOrbital, 0, 0x103, 0}, // 53
    {kOrbital, 0, 4, 0}, // 54
    {kOrbital, 0, 8, 0}, // 55
    {kOrbital, 0, 6, 0}, // 56
    {kOrbital, 0, 7, 0}, // 57
    {kLine, 0, 0x0000, 0}, // 58
    {kLine, 0, 0x0002, 0}, // 59
    {kLine, 0, 0x0001, 0}, // 60
    {kBracket, 0, 4, 60}, // 61
    {kSymbol, 0, 0, 0}, // 62
    {kSymbol, 0, 1, 0}, // 63
    {kSymbol, 0, 2, 0}, // 64
    {kSymbol, 0, 3, 0}, // 65
    {kSymbol, 0, 4, 0}, // 66
    {kSymbol, 0, 5, 0}, // 67
    {kLine, 0, 0x0400, 2250}, // 68
    {kLine, 0, 0x0400, 1500}, // 69
    {kLine, 0, 0x0400, 1000}, // 70
    {kLine, 0, 0x0800, 2250}, // 71
    {kLine, 0, 0x0800, 1500}, // 72
    {kLine, 0, 0x0800, 1000}, // 73
    {kBracket, 0, 3, 60}, // 74
    {kSymbol, 0, 6, 0}, // 75
    {kSymbol, 0, 7, 0}, // 76
    {kSymbol, 0, 8, 0}, // 77
    {kSymbol, 0, 9, 0}, // 78
    {kRectangle, 0, 4, 0}, // 79
    {kRectangle, 0, 5, 0}, // 80
    {kRectangle, 0, 8, 0}, // 81
    {kRectangle, 0, 9, 0}, // 82
    {kOval, 0, 5, 0}, // 83
    {kOval, 0, 4, 0}, // 84
    {kOrbital, 0, 0x208, 0}, // 85
    {kOrbital, 0, 0x207, 0}, // 86
    {kOrbital, 0, 0x206, 0}, // 87
    {kOrbital, 0, 0x204, 0}, // 88
    {kOrbital, 0, 0x205, 0}, // 89
    {kOrbital, 0, 0x202, 0}, // 90
    {kOrbital, 0, 0x203, 0}, // 91
    {kOrbital, 0, 0, 0}, // 92
    {kOrbital, 0, 0x100, 0}, // 93
    {kOrbital, 0, 0x200, 0}, // 94
    {kOrbital, 0, 1, 0}, // 95
    {kOrbital, 0, 0x101, 0}, // 96
    {kOrbital, 0, 0x201, 0}, // 97
    {kSymbol, 0, 0xA, 0}, // 98
    {kSymbol, 0, 0xB, 0}, // 99
    {kSymbol, 0, 0xC, 0}, // 100
    {kOval, 0, 9, 0}, // 101
    {kOval, 0, 8, 0}, // 102
    {kRectangle, 0, 0x11, 0}, // 103
    {kRectangle, 0, 0x10, 0}, // 104
    {kArc, 2700, 0x0001, 0}, // 105
    {kArc, 1800, 0x0001, 0}, // 106
    {kArc, 1200, 0x0001, 0}, // 107
    {kArc, 900, 0x0001, 0}, // 108
    {kOval, 0, 0x11, 0}, // 109
    {kOval, 0, 0x10, 0}, // 110
    {kRectangle, 0, 0x21, 0}, // 111
    {kRectangle, 0, 0x20, 0}, // 112
    {kArc, 2700, 0x0002, 0}, // 113
    {kArc, 1800, 0x0002, 0}, // 114
    {kArc, 1200, 0x0002, 0}, // 115
    {kArc, 900, 0x0002, 0}, // 116
    {kOval, 0, 0x19, 0}, // 117
    {kOval, 0, 0x18, 0}, // 118
    {kRectangle, 0, 0x31, 0}, // 119
    {kRectangle, 0, 0x30, 0}, // 120
    {kArc, 2700, 0x0003, 0}, // 121
    {kArc, 1800, 0x0003, 0}, // 122
    {kArc, 1200, 0x0003, 0}, // 123
    {kArc, 900, 0x0003, 0}, // 124
    {kBracket, 0, 5, 60}, // 125
    {kOval, 0, 0x21, 0}, // 126
    {kOval, 0, 0x20, 0}, // 127
    {kLine, 0, 0x0004, 0}, // 128
};
// This checks only the number of rows, not their order. The lookups below use 128 as a literal, so
// a new row needs that bound raised as well.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == 129);

constexpr int32_t kLineDashed = 0x01;
constexpr int32_t kLineBold = 0x02;
constexpr int32_t kLineWavy = 0x04;
// Arrow type values as they stand after the shift out of the subtype's high byte: 0x1000 in row 11
// gives 16, 0x2000 in row 10 gives 32.
constexpr int32_t kHollow = 16;
constexpr int32_t kRetroSynthetic = 32;
constexpr int16_t kArcHeadSize = 800;
constexpr int16_t kBracketLip = 60;

// Zero counts as positive, so callers that multiply by the sign never get 0 from it.
int32_t Sign(int32_t v) { return v < 0 ? -1 : 1; }

// The limits lie midway between neighbouring steps, and a tie goes to the smaller one: 1050
// becomes 900, -1600 becomes -1800. Anything above 2250 becomes 2700, and a sweep of 0 becomes
// 900.
int16_t SweepStep(int32_t angular) {
    const int32_t m = std::abs(angular);
    const int32_t step = m <= 1050 ? 900 : m <= 1500 ? 1200 : m <= 2250 ? 1800 : 2700;
    return static_cast<int16_t>(Sign(angular) * step);
}

int16_t HeadSizeStep(int32_t arrowType, int32_t headSize, bool bold) {
    // Rows of these two arrow types hold only 600 and 1200, both positive, so a negative size
    // comes out as 600.
    if (arrowType & (kHollow | kRetroSynthetic)) return headSize <= 600 ? 600 : 1200;
    int32_t m = std::abs(headSize);
    // Bold rows hold doubled sizes (2000, 3000, 4500), so the size is halved, stepped and doubled
    // again. A bold 3200 is halved to 1600, steps to 2250 and returns 4500.
    if (bold) m /= 2;
    const int32_t v = m <= 1000 ? 1000 : m <= 1500 ? 1500 : 2250;
    return static_cast<int16_t>(Sign(headSize) * v * (bold ? 2 : 1));
}

} // namespace

// The range test comes before the indexing. The reference points into the constant table, so it
// stays valid for the whole run.
const GraphicTypeRow& GraphicTypeTable_Row(int32_t code) {
    return code >= 0 && code <= 128 ? kRows[code] : kRows[kPlainRectangleCode];
}

SVXGraphicProperties GraphicTypeTable_PropertiesOf(int32_t code) {
    const GraphicTypeRow& row = GraphicTypeTable_Row(code);
    SVXGraphicProperties p;
    p.graphicType = row.graphicType;
    if (row.graphicType == Line || row.graphicType == Arc) {
        p.lineType = row.subtype & 0xFF;
        if (row.graphicType == Arc) p.angularSize = row.sweep;
        // A subtype of 256 or more has something in its high byte, which means an arrow. Code 3
        // holds 0x0202 and gives line type 2, arrow type 2 and head size 4500; code 59 holds
        // 0x0002 and leaves hasArrowType false.
        if (row.subtype >= 256) {
            p.hasArrowType = true;
            p.arrowType = (row.subtype >> 8) & 0xFF;
            p.headSize = row.size;
        }
    } else {
        // The subtype is taken whole here: an orbital's 0x102 is one value, not an arrow type and
        // line bits.
        p.kindType = row.subtype;
        if (row.graphicType == Bracket) p.lipSize = row.size;
    }
    return p;
}

GraphicTypeRow GraphicTypeTable_KeysOf(const SVXGraphicProperties& p) {
    GraphicTypeRow keys;
    keys.graphicType = static_cast<int16_t>(p.graphicType);
    switch (p.graphicType) {
    case Rectangle:
    case Oval:
    case Orbital:
    case Symbol:
        keys.subtype = static_cast<int16_t>(p.kindType);
        break;
    case Bracket:
        keys.subtype = static_cast<int16_t>(p.kindType);
        // The record's own lip size is ignored. Every bracket row holds 60, and the comparison
        // covers the size, so another value would match none.
        keys.size = kBracketLip;
        break;
    case Line:
    case Arc: {
        // Bits other than these three are dropped, because a stray one would keep the keys from
        // equalling a row.
        const int32_t bits = p.lineType & (kLineDashed | kLineBold | kLineWavy);
        if (p.graphicType == Arc) keys.sweep = SweepStep(p.angularSize);
        keys.subtype = static_cast<int16_t>(bits);
        // Without an arrow type the size stays 0, as in the rows without a head. A plain line with
        // arrow type 1 and head size 1400 gets subtype 0x0100 and size 1500, which is code 22.
        if (p.hasArrowType) {
            keys.subtype = static_cast<int16_t>(((p.arrowType & 0xFF) << 8) | bits);
            keys.size = p.graphicType == Arc ? kArcHeadSize
                                             : HeadSizeStep(p.arrowType, p.headSize, (bits & kLineBold) != 0);
        }
        break;
    }
    default:
        // An empty row has graphic type 0, which no table row has, so the search falls back to the
        // plain rectangle.
        return GraphicTypeRow{};
    }
    return keys;
}

// All four fields must be equal. Keys should therefore come from GraphicTypeTable_KeysOf, since an
// unrounded sweep or head size finds nothing.
int32_t GraphicTypeTable_CodeOf(const GraphicTypeRow& keys) {
    for (int32_t code = 0; code <= 128; ++code)
        if (kRows[code] == keys) return code;
    return kPlainRectangleCode;
}

uint16_t CurveType_FromInterchange(int32_t value) {
    const auto type = static_cast<uint16_t>(value);
    // The mask 0x78 tests the arrowhead bits, and 0x7E clears bit 0 and everything from bit 7 up.
    // So 0x89 becomes 0x08, while 0x81 has no arrowhead and stays as it is.
    return (type & 0x78) ? static_cast<uint16_t>(type & 0x7E) : type;
}
