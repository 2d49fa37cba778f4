// SVXGraphic: a simple drawn figure of the interchange format (line, arrow,
// arc, rectangle, oval, orbital, bracket or chemical symbol) with its kind,
// the style of that kind and a few sizes; plus the enumeration tables of these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "interchange/SVXEnumTable.h"
#include "interchange/SVXGraphicObject.h"

class SVXGraphic : public SVXGraphicObject {
public:
    explicit SVXGraphic(uint32_t id);

    void ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length) override;
    void WriteBinaryProperties(SVXDataSink& sink) const override;
    const char* XMLElementName() const override { return "graphic"; }
    void WriteXMLAttributes(std::ostream& out) const override;
    std::unique_ptr<SVXObject> Clone() const override;
    void ReadXMLAttribute(uint16_t tag, const std::string& text) override;

    // 0 stands for "absent" in every member but the graphic type.
    int32_t GraphicType = 0;          // graphic type table
    int32_t LineType = 0;             // line type table
    int32_t ArrowType = 0;            // arrow type table
    int32_t RectangleType = 0;        // bit set, written for rectangles only
    int32_t OvalType = 0;             // bit set, written for ovals only
    int32_t OrbitalType = 0;          // 16 bits used, written for orbitals only
    int32_t BracketType = 0;          // written for brackets only
    int32_t SymbolType = 0;           // written for symbols only
    int16_t HeadSize = 0;
    int16_t AngularSize = 0;          // tenths of a degree
    int16_t LipSize = 0;
    int32_t BracketUsage = 0;
    int32_t PolymerRepeatPattern = 0;
    int32_t PolymerFlipType = 0;

protected:
    SVXGraphic(const SVXGraphic&) = default;
    std::optional<SVXRect>* OwnBounds() override { return &bounds_; }

private:
    std::optional<SVXRect> bounds_;  // BoundingBox
};

const SVXEnumTable& SVXGraphicTypeTable();
// Solid, Dashed, Bold, Wavy; shared with borders.
const SVXEnumTable& SVXLineTypeTable();
const SVXEnumTable& SVXArrowTypeTable();
const SVXEnumTable& SVXRectangleTypeTable();
const SVXEnumTable& SVXOvalTypeTable();
const SVXEnumTable& SVXOrbitalTypeTable();
const SVXEnumTable& SVXBracketTypeTable();
const SVXEnumTable& SVXSymbolTypeTable();
// The polymer tables (bracket usage, repeat pattern, flip type) are those of
// bracketed groups, in SVXBracketedGroup.h.

// A bit set as names: the words of the text looked up (an unknown word gives
// the table's default) and ORed, as a 16-bit number; "" gives 0.
int32_t SVXReadBitSet(const SVXEnumTable& table, const std::string& text);
// The names of the set bits from the lowest up, one blank between; a bit the
// table lacks is written as the default's name; 0 gives zeroName.
std::string SVXBitSetNames(const SVXEnumTable& table, int32_t value, const char* zeroName);
