/*
 * Checks the graphic object in both forms: which type properties are written for which kind, how
 * numbers become names in XML, and how names and integers of other widths are read. Most tests are
 * tables in which a small function sets up a graphic or inspects one, so a new case is one more
 * row. The last test sends one graphic with many members set through both forms and compares the
 * bytes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "interchange/SVXGraphic.h"
#include "interchange/SVXTags.h"
#include "interchange/tests/SVXDrawnTestSupport.h"

using namespace svxtest;

namespace {

// Starts from a fresh graphic, so each case states just the members that differ from the defaults.
std::unique_ptr<SVXGraphic> Graphic(const std::function<void(SVXGraphic&)>& setup)
{
    auto graphic = std::make_unique<SVXGraphic>(3);
    setup(*graphic);
    return graphic;
}

const SVXGraphic& GraphicOf(const SVXObject& document)
{
    return FirstOf<SVXGraphic>(document, SVXObj::Graphic);
}

}  // namespace

TEST(SVXGraphic, FreshGraphicWritesOnlyItsType)
{
    // The graphic type is written even when it is 0, as one zero byte or as "Undefined"; the other
    // members are left out while they have their defaults.
    SVXGraphic graphic(3);
    EXPECT_EQ(WriteProperties(graphic), Bytes().prop(0x0A00, std::string(1, '\0')).str());
    EXPECT_EQ(AttributesOf(graphic), " GraphicType=\"Undefined\"");
}

TEST(SVXGraphic, BinaryPropertiesFollowTheKind)
{
    // The graphic type selects which specific type is written with it: 3 brings the rectangle
    // type, even if 0, 5 the orbital type and 7 the symbol type. A rectangle type set on a line
    // (1) is left out. Widths differ as well: orbital 513 is 0x0201 and needs two bytes, while
    // arrow type 0x102 is cut to 0x02. A single zero byte has to be built with std::string(1,
    // '\0'), since a "\0" literal would convert to an empty string.
    struct Case {
        const char* name;
        std::function<void(SVXGraphic&)> setup;
        std::string expected;
    } cases[] = {
        {"rectangle writes its type even when 0", [](SVXGraphic& g) { g.GraphicType = 3; },
         Bytes().prop(0x0A00, "\x03").prop(0x0A03, std::string(1, '\0'))},
        {"rectangle type of a line is not written",
         [](SVXGraphic& g) { g.GraphicType = 1; g.RectangleType = 9; }, Bytes().prop(0x0A00, "\x01")},
        {"orbital type takes 2 bytes", [](SVXGraphic& g) { g.GraphicType = 5; g.OrbitalType = 513; },
         Bytes().prop(0x0A00, "\x05").prop(0x0A05, Le16(513))},
        {"symbol", [](SVXGraphic& g) { g.GraphicType = 7; g.SymbolType = 10; },
         Bytes().prop(0x0A00, "\x07").prop(0x0A07, "\x0A")},
        {"one-byte types hold the low byte", [](SVXGraphic& g) { g.ArrowType = 0x102; },
         Bytes().prop(0x0A00, std::string(1, '\0')).prop(0x0A02, "\x02")},
        {"everything in order",
         [](SVXGraphic& g) {
             // Sets many members at once to fix the order of writing, which goes by rising tag
             // number. The negative lip size -2 appears as the 16-bit value 0xFFFE.
             g.GraphicType = 6; g.LineType = 1; g.ArrowType = 2; g.BracketType = 3; g.HeadSize = 10;
             g.AngularSize = 1200; g.LipSize = -2; g.BracketUsage = 3; g.PolymerRepeatPattern = 1;
             g.PolymerFlipType = 2;
         },
         Bytes().prop(0x0A00, "\x06").prop(0x0A01, "\x01").prop(0x0A02, "\x02").prop(0x0A06, "\x03")
             .prop(0x0A20, Le16(10)).prop(0x0A21, Le16(1200)).prop(0x0A22, Le16(0xFFFE))
             .prop(0x0A24, "\x03").prop(0x0A25, "\x01").prop(0x0A26, "\x02")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WriteProperties(*Graphic(c.setup)), c.expected) << c.name;
}

TEST(SVXGraphic, XMLAttributesUseTheTables)
{
    // Rectangle, oval and line types are sets of bits, named from the lowest up: 9 is 1 + 8 and
    // gives "RoundEdge Filled". In 65 = 1 + 64 the bit 64 has no name and takes the one for 0,
    // "Plain". A rectangle type of 0 is written as "Plain", but an oval type of 0 as an empty
    // string. Orbital 513 is looked up as one value, not split into bits.
    struct Case {
        const char* name;
        std::function<void(SVXGraphic&)> setup;
        std::string expected;  // after the graphic type
    } cases[] = {
        {"rectangle 0 is Plain", [](SVXGraphic& g) { g.GraphicType = 3; },
         "GraphicType=\"Rectangle\" RectangleType=\"Plain\""},
        {"rectangle bits from the lowest", [](SVXGraphic& g) { g.GraphicType = 3; g.RectangleType = 9; },
         "GraphicType=\"Rectangle\" RectangleType=\"RoundEdge Filled\""},
        {"a bit the table lacks takes the default's name",
         [](SVXGraphic& g) { g.GraphicType = 3; g.RectangleType = 65; },
         "GraphicType=\"Rectangle\" RectangleType=\"RoundEdge Plain\""},
        {"oval 0 is empty", [](SVXGraphic& g) { g.GraphicType = 4; },
         "GraphicType=\"Oval\" OvalType=\"\""},
        {"orbital by name", [](SVXGraphic& g) { g.GraphicType = 5; g.OrbitalType = 513; },
         "GraphicType=\"Orbital\" OrbitalType=\"ovalFilled\""},
        {"angular size in degrees", [](SVXGraphic& g) { g.AngularSize = 1200; g.HeadSize = 7; },
         "GraphicType=\"Undefined\" HeadSize=\"7\" AngularSize=\"120\""},
        {"polymer values by name", [](SVXGraphic& g) { g.BracketUsage = 3; g.PolymerFlipType = 2; },
         "GraphicType=\"Undefined\" BracketUsage=\"SRU\" PolymerFlipType=\"Flip\""},
        {"one line type is its name", [](SVXGraphic& g) { g.GraphicType = 2; g.LineType = 4; },
         "GraphicType=\"Arc\" LineType=\"Wavy\""},
        {"a dashed bold arc names both", [](SVXGraphic& g) { g.GraphicType = 2; g.LineType = 3; },
         "GraphicType=\"Arc\" LineType=\"Dashed Bold\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AttributesOf(*Graphic(c.setup)), " " + c.expected) << c.name;
}

TEST(SVXGraphic, XMLAttributesRead)
{
    // Unknown names raise no error but fall back to a default, and that differs by attribute: 1
    // for the oval type, 0 for the line and graphic types. Names are case-sensitive, so "wavy" is
    // unknown. Several names are added up, as in "Dashed Bold", which is 8 + 16 = 24 for an oval
    // and 1 + 2 = 3 for a line. Reading depends neither on the order of the attributes nor on the
    // kind: a line keeps its rectangle type, and SymbolType may come before GraphicType.
    struct Case {
        const char* attributes;
        std::function<bool(const SVXGraphic&)> check;
    } cases[] = {
        {"GraphicType=\"Oval\" OvalType=\"Dashed Bold\"",
         [](const SVXGraphic& g) { return g.OvalType == 24; }},
        {"GraphicType=\"Oval\" OvalType=\"Sparkly\"", [](const SVXGraphic& g) { return g.OvalType == 1; }},
        {"LineType=\"Dashed Bold\"", [](const SVXGraphic& g) { return g.LineType == 3; }},
        {"LineType=\"Wavy\"", [](const SVXGraphic& g) { return g.LineType == 4; }},
        {"LineType=\"wavy\"", [](const SVXGraphic& g) { return g.LineType == 0; }},
        {"OvalType=\"\"", [](const SVXGraphic& g) { return g.OvalType == 0; }},
        {"GraphicType=\"Line\" RectangleType=\"RoundEdge Filled\"",
         [](const SVXGraphic& g) { return g.GraphicType == 1 && g.RectangleType == 9; }},
        {"AngularSize=\"120\"", [](const SVXGraphic& g) { return g.AngularSize == 1200; }},
        {"SymbolType=\"Racemic\" GraphicType=\"Symbol\"",
         [](const SVXGraphic& g) { return g.GraphicType == 7 && g.SymbolType == 10; }},
        {"GraphicType=\"Bogus\"", [](const SVXGraphic& g) { return g.GraphicType == 0; }},
        {"LipSize=\"-3\" PolymerRepeatPattern=\"EitherUnknown\"",
         [](const SVXGraphic& g) { return g.LipSize == -3 && g.PolymerRepeatPattern == 2; }},
    };
    for (const Case& c : cases) {
        auto parser = ParseOne(std::string("<graphic id=\"3\" ") + c.attributes + "/>");
        // The parser stays in a local variable while the graphic is inspected, because the
        // reference leads into its document.
        EXPECT_TRUE(c.check(GraphicOf(*parser->Document()))) << c.attributes;
    }
}

TEST(SVXGraphic, BinaryReading)
{
    // Integers are read by the size of the property, not by the size the writer would use: the
    // graphic type comes here in 4 bytes and the oval type in 2. The position is stored with the
    // vertical coordinate first, so 2 and then 1 is read as the point {1, 2}.
    auto document = ReadOne(SVXObj::Graphic, Bytes()
                                                 .prop(0x0A00, Le32(4))
                                                 .prop(0x0A04, Le16(24))
                                                 .prop(0x0A20, Le32(0x12345))
                                                 .prop(0x0A07, "\x0B")
                                                 .prop(0x0200, Le32(2 << 16) + Le32(1 << 16)));
    const SVXGraphic& graphic = GraphicOf(*document);
    EXPECT_EQ(graphic.GraphicType, 4);
    EXPECT_EQ(graphic.OvalType, 24);
    EXPECT_EQ(graphic.HeadSize, 0x2345) << "sizes keep their low 16 bits";
    EXPECT_EQ(graphic.SymbolType, 11) << "read whatever the kind";
    EXPECT_EQ(graphic.Position(), (SVXPoint{1 << 16, 2 << 16}));

    // Three bytes are not an accepted integer width, so reading throws instead of padding or
    // cutting the value.
    EXPECT_EQ(ErrorOf([] { ReadOne(SVXObj::Graphic, Bytes().prop(0x0A00, "abc")); }), "Invalid integer size");
}

TEST(SVXGraphic, SurvivesBothForms)
{
    // The values fit the stored widths, so nothing is cut on the way: orbital type 520 needs its
    // two bytes, and the one-byte types stay below 256. The angle 455 is 45.5 degrees, which needs
    // a decimal place in XML.
    auto graphic = Graphic([](SVXGraphic& g) {
        g.GraphicType = 5; g.LineType = 4; g.ArrowType = 32; g.OrbitalType = 520; g.HeadSize = 12;
        g.AngularSize = 455; g.LipSize = 3; g.BracketUsage = 18; g.PolymerRepeatPattern = 1;
        g.PolymerFlipType = 1;
        g.SetBounds({1 << 16, 2 << 16, 3 << 16, 4 << 16});
    });
    // The copies are taken by reference, because the elements of the list are unique_ptrs and
    // cannot be copied.
    for (const auto& copy : {BinaryCopy(*graphic), XMLCopy(*graphic)}) {
        // Comparing the written properties covers the bounds and all the written types together;
        // the angle is checked once more as a number, so that its unit in memory is tested too.
        EXPECT_EQ(WriteProperties(*copy), WriteProperties(*graphic));
        EXPECT_EQ(copy->AngularSize, 455);
    }
}
