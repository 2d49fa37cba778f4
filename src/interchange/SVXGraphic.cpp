/*
 * Describes the enumerated and size members of a graphic in tables of tags and member pointers,
 * and runs both file forms off those tables. Written decides for both forms whether an enumerated
 * member is put out, so they agree on what is present. Most members go by one name per value, but
 * rectangle, oval and line types are bit sets whose XML text lists several names. Tags found in no
 * table go on to the base class. The table functions also serve callers outside this class.
 */
#include "interchange/SVXGraphic.h"

#include <sstream>

#include "interchange/SVXBracketedGroup.h"
#include "interchange/SVXDataSink.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXTags.h"

namespace {

// Values 3 to 7 are repeated as the ofType numbers in kEnumMembers, so the two must change
// together.
const SVXEnumRow kGraphicType[] = {
    {0, "Undefined"}, {1, "Line"}, {2, "Arc"}, {3, "Rectangle"},
    {4, "Oval"}, {5, "Orbital"}, {6, "Bracket"}, {7, "Symbol"},
};
// The non-zero values are single bits, which lets the type be combined and written name by name.
const SVXEnumRow kLineType[] = {{0, "Solid"}, {1, "Dashed"}, {2, "Bold"}, {4, "Wavy"}};
const SVXEnumRow kArrowType[] = {
    {0, "NoHead"}, {1, "HalfHead"}, {2, "FullHead"}, {4, "Resonance"},
    {8, "Equilibrium"}, {16, "Hollow"}, {32, "RetroSynthetic"},
};
const SVXEnumRow kRectangleType[] = {
    {0, "Plain"}, {1, "RoundEdge"}, {2, "Shadow"}, {4, "Shaded"}, {8, "Filled"}, {16, "Dashed"}, {32, "Bold"},
};
// There is no row for 0, and the default is 1, so an unknown word reads as "Circle". A value of 0
// is written as an empty text.
const SVXEnumRow kOvalType[] = {
    {1, "Circle"}, {2, "Shaded"}, {4, "Filled"}, {8, "Dashed"}, {16, "Bold"}, {32, "Shadowed"},
};
// The shape is the low byte; 256 marks shaded, 512 filled.
const SVXEnumRow kOrbitalType[] = {
    {0, "s"}, {1, "oval"}, {2, "lobe"}, {3, "p"}, {4, "hybridPlus"}, {5, "hybridMinus"},
    {6, "dz2Plus"}, {7, "dz2Minus"}, {8, "dxy"},
    {256, "sShaded"}, {257, "ovalShaded"}, {258, "lobeShaded"}, {259, "pShaded"},
    {512, "sFilled"}, {513, "ovalFilled"}, {514, "lobeFilled"}, {515, "pFilled"},
    {516, "hybridPlusFilled"}, {517, "hybridMinusFilled"}, {518, "dz2PlusFilled"},
    {519, "dz2MinusFilled"}, {520, "dxyFilled"},
};
const SVXEnumRow kBracketType[] = {
    {0, "RoundPair"}, {1, "SquarePair"}, {2, "CurlyPair"}, {3, "Square"}, {4, "Curly"}, {5, "Round"},
};
const SVXEnumRow kSymbolType[] = {
    {0, "LonePair"}, {1, "Electron"}, {2, "RadicalCation"}, {3, "RadicalAnion"}, {4, "CirclePlus"},
    {5, "CircleMinus"}, {6, "Dagger"}, {7, "DoubleDagger"}, {8, "Plus"}, {9, "Minus"},
    {10, "Racemic"}, {11, "Absolute"}, {12, "Relative"},
};
// Where a property is written, in both forms.
enum class When { Always, NotZero, OfType };

// One enumerated member: its tag, table, binary width and writing condition.
struct EnumMember {
    uint16_t tag;
    int32_t SVXGraphic::*member;
    // A function, not a table object: each table is made on first call, so this array does not
    // depend on the order in which source files are initialised.
    const SVXEnumTable& (*table)();
    // Bytes used when writing, 1 or 2. Reading ignores it and goes by the length in the data.
    int width;
    When when;
    int32_t ofType;  // the graphic type that writes it, for When::OfType
};

// Row order is writing order in both forms. These rows come before the sizes, kPolymerMembers
// after them, which is why there are two arrays.
const EnumMember kEnumMembers[] = {
    {SVXProp::GraphicType, &SVXGraphic::GraphicType, SVXGraphicTypeTable, 1, When::Always, 0},
    {SVXProp::LineType, &SVXGraphic::LineType, SVXLineTypeTable, 1, When::NotZero, 0},
    {SVXProp::ArrowType, &SVXGraphic::ArrowType, SVXArrowTypeTable, 1, When::NotZero, 0},
    {SVXProp::RectangleType, &SVXGraphic::RectangleType, SVXRectangleTypeTable, 1, When::OfType, 3},
    {SVXProp::OvalType, &SVXGraphic::OvalType, SVXOvalTypeTable, 1, When::OfType, 4},
    {SVXProp::OrbitalType, &SVXGraphic::OrbitalType, SVXOrbitalTypeTable, 2, When::OfType, 5},
    {SVXProp::BracketType, &SVXGraphic::BracketType, SVXBracketTypeTable, 1, When::OfType, 6},
    {SVXProp::SymbolType, &SVXGraphic::SymbolType, SVXSymbolTypeTable, 1, When::OfType, 7},
};
const EnumMember kPolymerMembers[] = {
    {SVXProp::BracketUsage, &SVXGraphic::BracketUsage, SVXBracketUsageTable, 1, When::NotZero, 0},
    {SVXProp::PolymerRepeatPattern, &SVXGraphic::PolymerRepeatPattern, SVXPolymerRepeatPatternTable, 1,
     When::NotZero, 0},
    {SVXProp::PolymerFlipType, &SVXGraphic::PolymerFlipType, SVXPolymerFlipTypeTable, 1, When::NotZero, 0},
};

// The sizes have a table of their own because they are 16-bit signed numbers without names,
// written whenever they are not 0.
struct SizeMember {
    uint16_t tag;
    int16_t SVXGraphic::*member;
};
const SizeMember kSizeMembers[] = {
    {SVXProp::HeadSize, &SVXGraphic::HeadSize},
    {SVXProp::AngularSize, &SVXGraphic::AngularSize},
    {SVXProp::LipSize, &SVXGraphic::LipSize},
};

// When::OfType looks at the graphic type alone, not at the value: a rectangle with RectangleType 0
// is still written, as "Plain", while an OvalType of 5 left on a rectangle stays in memory and is
// not written.
bool Written(const SVXGraphic& graphic, const EnumMember& entry)
{
    switch (entry.when) {
    case When::Always: return true;
    case When::NotZero: return graphic.*entry.member != 0;
    case When::OfType: return graphic.GraphicType == entry.ofType;
    }
    return false;
}

// The value is cut to its width. Orbital types need the two bytes: 513 (ovalFilled) cut to one
// byte would be 1 (oval).
void WriteBinaryMember(SVXDataSink& sink, const SVXGraphic& graphic, const EnumMember& entry)
{
    if (!Written(graphic, entry))
        return;
    int32_t value = graphic.*entry.member;
    if (entry.width == 1)
        sink.PutUINT8(entry.tag, static_cast<uint8_t>(value));
    else
        sink.PutUINT16(entry.tag, static_cast<uint16_t>(value));
}

void WriteXMLMember(std::ostream& out, const SVXGraphic& graphic, const EnumMember& entry)
{
    if (!Written(graphic, entry))
        return;
    int32_t value = graphic.*entry.member;
    const std::string name = SVXTagToAttributeName(entry.tag);
    // Bit sets need their own branches because WriteAttribute looks the whole value up as one row.
    // Rectangle type 18 is 2 | 16 and has no row, so it would come out as "Plain" instead of
    // "Shadow Dashed".
    if (entry.tag == SVXProp::RectangleType)
        SVXWriteAttribute(out, name, SVXBitSetNames(SVXRectangleTypeTable(), value, "Plain"));
    else if (entry.tag == SVXProp::LineType)
        // A dashed bold arc is 1 | 2: its two names keep both lines ("Dashed Bold"); a single
        // kind is its one name, as before.
        SVXWriteAttribute(out, name, SVXBitSetNames(SVXLineTypeTable(), value, "Solid"));
    else if (entry.tag == SVXProp::OvalType)
        SVXWriteAttribute(out, name, SVXBitSetNames(SVXOvalTypeTable(), value, ""));
    else
        entry.table().WriteAttribute(out, entry.tag, value);
}

// The array length is deduced, so one function searches both member arrays; null means that the
// tag is not in that array.
template <size_t N>
const EnumMember* FindMember(const EnumMember (&members)[N], uint16_t tag)
{
    for (const EnumMember& entry : members) {
        if (entry.tag == tag)
            return &entry;
    }
    return nullptr;
}

const SizeMember* FindSize(uint16_t tag)
{
    for (const SizeMember& entry : kSizeMembers) {
        if (entry.tag == tag)
            return &entry;
    }
    return nullptr;
}

}  // namespace

// Each generated function builds its table on the first call and returns that same object from
// then on, so references to it stay valid for the rest of the run.
#define SVX_TABLE(function, rows, defaultValue)          \
    const SVXEnumTable& function()                       \
    {                                                    \
        static const SVXEnumTable table(rows, defaultValue); \
        return table;                                    \
    }

SVX_TABLE(SVXGraphicTypeTable, kGraphicType, 0)
SVX_TABLE(SVXLineTypeTable, kLineType, 0)
SVX_TABLE(SVXArrowTypeTable, kArrowType, 0)
SVX_TABLE(SVXRectangleTypeTable, kRectangleType, 0)
SVX_TABLE(SVXOvalTypeTable, kOvalType, 1)
SVX_TABLE(SVXOrbitalTypeTable, kOrbitalType, 0)
SVX_TABLE(SVXBracketTypeTable, kBracketType, 0)
SVX_TABLE(SVXSymbolTypeTable, kSymbolType, 0)

#undef SVX_TABLE

int32_t SVXReadBitSet(const SVXEnumTable& table, const std::string& text)
{
    // Extraction splits at any white space, so leading or doubled blanks do no harm. For line
    // types "Dashed Bold" gives 0 | 1 | 2 = 3.
    std::istringstream words(text);
    std::string word;
    uint16_t value = 0;
    while (words >> word)
        value = static_cast<uint16_t>(value | table.ValueOf(word));
    return value;
}

std::string SVXBitSetNames(const SVXEnumTable& table, int32_t value, const char* zeroName)
{
    // Unsigned, so that testing the top bit of a negative value is well defined.
    uint32_t bits = static_cast<uint32_t>(value);
    if (bits == 0)
        return zeroName;
    std::string names;
    for (int bit = 0; bit < 32; ++bit) {
        uint32_t mask = uint32_t{1} << bit;
        if ((bits & mask) == 0)
            continue;
        if (!names.empty())
            names += ' ';
        // Each bit is looked up alone: 18 gives masks 2 and 16, hence "Shadow Dashed" from the
        // rectangle table.
        names += table.NameOf(static_cast<int32_t>(mask));
    }
    return names;
}

SVXGraphic::SVXGraphic(uint32_t id) : SVXGraphicObject(SVXObj::Graphic, id) {}

std::unique_ptr<SVXObject> SVXGraphic::Clone() const
{
    return std::unique_ptr<SVXObject>(new SVXGraphic(*this));
}

void SVXGraphic::ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length)
{
    const EnumMember* entry = FindMember(kEnumMembers, tag);
    if (!entry)
        entry = FindMember(kPolymerMembers, tag);
    if (entry) {
        // The number is stored as it comes, without a check against the table; a value that has no
        // row shows only when its name is written.
        this->*entry->member = static_cast<int32_t>(source.GetUINT(length));
        return;
    }
    if (const SizeMember* size = FindSize(tag)) {
        // The cast brings negative sizes back: -5 is written as 65531 and, read from two bytes,
        // becomes -5 again.
        this->*size->member = static_cast<int16_t>(source.GetUINT(length));
        return;
    }
    SVXGraphicObject::ReadBinaryProperty(source, tag, length);
}

void SVXGraphic::WriteBinaryProperties(SVXDataSink& sink) const
{
    SVXGraphicObject::WriteBinaryProperties(sink);
    for (const EnumMember& entry : kEnumMembers)
        WriteBinaryMember(sink, *this, entry);
    for (const SizeMember& entry : kSizeMembers) {
        if (this->*entry.member != 0)
            sink.PutUINT16(entry.tag, static_cast<uint16_t>(this->*entry.member));
    }
    for (const EnumMember& entry : kPolymerMembers)
        WriteBinaryMember(sink, *this, entry);
}

void SVXGraphic::WriteXMLAttributes(std::ostream& out) const
{
    SVXGraphicObject::WriteXMLAttributes(out);
    for (const EnumMember& entry : kEnumMembers)
        WriteXMLMember(out, *this, entry);
    if (HeadSize != 0)
        SVXWriteIntAttribute(out, SVXProp::HeadSize, HeadSize);
    // Tenths of a degree in memory and in the binary form, degrees in XML: 905 is written as 90.5,
    // and ReadXMLAttribute multiplies by 10 again.
    if (AngularSize != 0)
        SVXWriteNumberAttribute(out, SVXProp::AngularSize, AngularSize * 0.1);
    if (LipSize != 0)
        SVXWriteIntAttribute(out, SVXProp::LipSize, LipSize);
    for (const EnumMember& entry : kPolymerMembers)
        WriteXMLMember(out, *this, entry);
}

void SVXGraphic::ReadXMLAttribute(uint16_t tag, const std::string& text)
{
    // These tags must be caught before the table search. The search would take a bit set's text as
    // one name, so "Shadow Dashed" would match nothing and give the default, and the sizes are in
    // neither array.
    switch (tag) {
    case SVXProp::RectangleType: RectangleType = SVXReadBitSet(SVXRectangleTypeTable(), text); return;
    case SVXProp::OvalType: OvalType = SVXReadBitSet(SVXOvalTypeTable(), text); return;
    case SVXProp::LineType: LineType = SVXReadBitSet(SVXLineTypeTable(), text); return;
    case SVXProp::HeadSize: HeadSize = static_cast<int16_t>(SVXAtoi(text)); return;
    case SVXProp::LipSize: LipSize = static_cast<int16_t>(SVXAtoi(text)); return;
    case SVXProp::AngularSize: AngularSize = static_cast<int16_t>(SVXTruncate(SVXAtof(text) * 10)); return;
    default: break;
    }
    const EnumMember* entry = FindMember(kEnumMembers, tag);
    if (!entry)
        entry = FindMember(kPolymerMembers, tag);
    // An unknown name is no error; it sets the table's default.
    if (entry)
        this->*entry->member = entry->table().ValueOf(text);
    else
        SVXGraphicObject::ReadXMLAttribute(tag, text);
}
