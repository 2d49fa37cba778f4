// The interchange description of every graphic type code: the graphic kind, the arc sweep, the
// subtype (for lines and arcs the arrow type in the high byte and the line bits in the low byte,
// for the other kinds the value of the kind's own type property) and the head-size key. Writing
// takes a code's row; reading derives the keys from a record's properties and takes the first row
// that has them. Curve types are cleaned the same way when they are read.
#pragma once

#include <cstdint>

namespace SVXGraphicKind {
constexpr int16_t Line = 1;
constexpr int16_t Arc = 2;
constexpr int16_t Rectangle = 3;
constexpr int16_t Oval = 4;
constexpr int16_t Orbital = 5;
constexpr int16_t Bracket = 6;
constexpr int16_t Symbol = 7;
} // namespace SVXGraphicKind

struct GraphicTypeRow {
    int16_t graphicType = 0;
    int16_t sweep = 0;   // tenths of a degree, signed; 0 but for arcs
    int16_t subtype = 0;
    int16_t size = 0;    // head size; the lip size of brackets
    bool operator==(const GraphicTypeRow&) const = default;
};

// The properties of a graphic record that decide its type code.
struct SVXGraphicProperties {
    int32_t graphicType = 0;    // GraphicType, 0 when absent
    int32_t lineType = 0;       // LineType: 1 dashed, 2 bold, 4 wavy
    bool hasArrowType = false;  // ArrowType present
    int32_t arrowType = 0;
    int32_t headSize = 0;       // HeadSize, signed
    int32_t angularSize = 0;    // AngularSize, signed tenths of a degree
    int32_t kindType = 0;       // RectangleType, OvalType, OrbitalType, BracketType or SymbolType
    int32_t lipSize = 0;        // LipSize (brackets; written, not read)
};

constexpr int32_t kPlainRectangleCode = 42;

// The row of a code 0 to 128; the plain rectangle's for any other code.
const GraphicTypeRow& GraphicTypeTable_Row(int32_t code);
// What a graphic of the code writes.
SVXGraphicProperties GraphicTypeTable_PropertiesOf(int32_t code);
// The keys of a graphic record's properties: sweeps and head sizes come to the table's steps.
// A dashed and bold line or arc keeps both bits, so that those arcs read back as they were written.
GraphicTypeRow GraphicTypeTable_KeysOf(const SVXGraphicProperties& properties);
// The first code whose row has the keys; the plain rectangle when none has.
int32_t GraphicTypeTable_CodeOf(const GraphicTypeRow& keys);
inline int32_t GraphicTypeTable_CodeOf(const SVXGraphicProperties& properties) {
    return GraphicTypeTable_CodeOf(GraphicTypeTable_KeysOf(properties));
}

// A curve type as read: one with an arrowhead at either end loses the closed bit and every bit
// from filled up.
uint16_t CurveType_FromInterchange(int32_t value);
