/*
 * Writes curves and borders to binary and XML, compares the exact output, and reads it back into
 * copies. For curves the main concern is the point list, whose 16-bit count must agree with the
 * length of the property and limits how many points can be written. For borders it is the
 * difference between a value that was never set and one set to zero or to the default.
 */
#include <gtest/gtest.h>

#include "interchange/SVXBorder.h"
#include "interchange/SVXCurve.h"
#include "interchange/SVXTags.h"
#include "interchange/tests/SVXDrawnTestSupport.h"

using namespace svxtest;

namespace {

// A point is stored y first. The casts keep the bit pattern of negative numbers, so -5 becomes FB
// FF FF FF.
std::string PointBytes(int32_t x, int32_t y)
{
    return Le32(static_cast<uint32_t>(y)) + Le32(static_cast<uint32_t>(x));
}

}  // namespace

TEST(SVXCurve, PointsInBinary)
{
    SVXCurve curve(2);
    curve.CurvePoints = {{1, 2}, {3, 4}, {-5, 6}};
    std::string points = Le16(3) + PointBytes(1, 2) + PointBytes(3, 4) + PointBytes(-5, 6);
    EXPECT_EQ(WriteProperties(curve), Bytes().prop(0x0A23, points).str());
    // The count takes 2 bytes and each point 8, so three points make 2 + 3 * 8 = 26.
    EXPECT_EQ(points.size(), 26u);

    auto copy = BinaryCopy(curve);
    EXPECT_EQ(copy->CurvePoints, curve.CurvePoints);
}

// A length of 26 means exactly 3 points. A count above or below that is refused, as is a value too
// short to hold the count.
TEST(SVXCurve, PointCountMustMatchTheLength)
{
    struct Case {
        const char* name;
        std::string value;
    } cases[] = {
        {"length 26, count 4", Le16(4) + std::string(24, '\0')},
        {"length 26, count 2", Le16(2) + std::string(24, '\0')},
        {"no count", "\x01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf([&] { ReadOne(SVXObj::Curve, Bytes().prop(0x0A23, c.value)); }),
                  "Incorrect size for Curve_Points")
            << c.name;
}

// The length is 8 * 9000 + 2 = 72002, too large for 16 bits. The last point differs from the
// others, so a list that was cut short or misaligned would show.
TEST(SVXCurve, LongPointListsTakeTheLongLength)
{
    SVXCurve curve(2);
    curve.CurvePoints.resize(9000, SVXPoint{1, 2});
    curve.CurvePoints.back() = {7, 8};
    std::string bytes = WriteProperties(curve);
    EXPECT_EQ(bytes.substr(0, 8), Le16(0x0A23) + Le16(0xFFFF) + Le32(8 * 9000 + 2));

    auto copy = BinaryCopy(curve);
    ASSERT_EQ(copy->CurvePoints.size(), 9000u);
    EXPECT_EQ(copy->CurvePoints.back(), (SVXPoint{7, 8}));
}

TEST(SVXCurve, MoreThanTheCountHoldsIsRefused)
{
    SVXCurve curve(2);
    // This is 65536 points, one more than a 16-bit count can express. Writing fails, since the
    // count would otherwise wrap to 0.
    curve.CurvePoints.resize(0x10000);
    EXPECT_EQ(ErrorOf([&] { WriteProperties(curve); }), "Too many points for Curve_Points");
}

TEST(SVXCurve, PointsInXML)
{
    SVXCurve curve(2);
    curve.CurveType = 5;
    // Coordinates are fixed-point with 65536 to the unit, so 10 * 65536 + 32768 is 10.5. XML gives
    // x before y, the reverse of the binary order.
    curve.CurvePoints = {{0, 0}, {10 * 65536 + 32768, 20 * 65536}, {30 * 65536, 40 * 65536}};
    EXPECT_EQ(AttributesOf(curve), " CurveType=\"5\" CurvePoints=\"0 0 10.5 20 30 40\"");

    auto copy = XMLCopy(curve);
    EXPECT_EQ(copy->CurveType, 5);
    EXPECT_EQ(copy->CurvePoints, curve.CurvePoints);
}

// Extra blanks are skipped, and the fifth number is dropped because it has no partner. The result
// is the points (1, 2) and (3, 4).
TEST(SVXCurve, XMLPointsWithTrailingBlanksOrAnUnpairedNumber)
{
    auto parser = ParseOne("<curve id=\"2\" CurvePoints=\" 1 2  3 4 5 \"/>");
    const SVXCurve& curve = FirstOf<SVXCurve>(*parser->Document(), SVXObj::Curve);
    EXPECT_EQ(curve.CurvePoints, (std::vector<SVXPoint>{{65536, 131072}, {196608, 262144}}));
}

TEST(SVXBorder, FreshBorderWritesNothingOfItsOwn)
{
    SVXBorder border(4);
    // The fresh width is the raw value 1, not one whole unit of 65536. It is not written, because
    // hasLineWidth is still false.
    EXPECT_EQ(border.LineWidth, 1);
    EXPECT_EQ(WriteProperties(border), "");
    EXPECT_EQ(AttributesOf(border), "");
}

TEST(SVXBorder, PropertiesInBothForms)
{
    SVXBorder border(4);
    border.LineType = 2;
    // This is 98304, or 1.5 units. The flag set on the next line is what gets the width written.
    border.LineWidth = 3 * 65536 / 2;
    border.hasLineWidth = true;
    border.color = 0;
    border.Side = 3;
    // The properties come in the border's own fixed order, not sorted by tag: 0x0807 stands before
    // 0x0301.
    EXPECT_EQ(WriteProperties(border),
              Bytes()
                  .prop(0x0A01, "\x02")
                  .prop(0x0807, Le32(98304))
                  .prop(0x0301, Le16(0))
                  .prop(0x0825, Le16(3))
                  .str());
    EXPECT_EQ(AttributesOf(border), " LineType=\"Bold\" LineWidth=\"1.5\" color=\"0\" Side=\"bottom\"");

    for (const auto& copy : {BinaryCopy(border), XMLCopy(border)}) {
        EXPECT_EQ(WriteProperties(*copy), WriteProperties(border));
        EXPECT_TRUE(copy->hasLineWidth);
        EXPECT_EQ(copy->color, std::optional<uint16_t>(0)) << "colour 0 is kept present";
    }
}

// Side names are lower case and line type names begin with a capital. A name in the wrong case
// leaves the value at 0 without an error.
TEST(SVXBorder, SideAndLineTypeNames)
{
    struct Case {
        const char* attributes;
        int32_t side;
        int32_t lineType;
    } cases[] = {
        {"Side=\"left\"", 2, 0},
        {"Side=\"Left\"", 0, 0},
        {"Side=\"right\" LineType=\"Wavy\"", 4, 4},
        {"LineType=\"wavy\"", 0, 0},
    };
    for (const Case& c : cases) {
        auto parser = ParseOne(std::string("<border id=\"4\" ") + c.attributes + "/>");
        const SVXBorder& border = FirstOf<SVXBorder>(*parser->Document(), SVXObj::Border);
        EXPECT_EQ(border.Side, c.side) << c.attributes;
        EXPECT_EQ(border.LineType, c.lineType) << c.attributes;
    }
}

// The colour 0x10005 is cut to its low 16 bits, which gives 5. The width arrives as a single byte,
// is taken as the raw value 2, and marks the width as set.
TEST(SVXBorder, BinaryColorKeepsItsLow16Bits)
{
    auto document = ReadOne(SVXObj::Border, Bytes().prop(0x0301, Le32(0x10005)).prop(0x0807, "\x02"));
    const SVXBorder& border = FirstOf<SVXBorder>(*document, SVXObj::Border);
    EXPECT_EQ(border.color, std::optional<uint16_t>(5));
    EXPECT_TRUE(border.hasLineWidth);
    EXPECT_EQ(border.LineWidth, 2);
}
