// Lengths shown in the user's unit and read back from what the user typed.
#include <gtest/gtest.h>

#include "text/portable/NumberText.h"

namespace {

// The first character is the decimal separator: 2.5 reads "2.5" with the one and "2,5" with the
// other.
const NumberSeparators kPoint{'.', ',', ';'};
const NumberSeparators kComma{',', '.', ';'};

// Lengths are in units of 1440 to the inch, so a point is 20 and a pica 240. 1800 is 7 picas and
// 120 left over, 6 points, hence "7p6"; 1680 divides evenly and still shows its "p0". A unit that
// isn't known, here 99, is shown as internal units.
TEST(NumberTextTest, Format) {
    struct Case {
        double length;
        int32_t units;
        const char* text;
    } cases[] = {
        {1440, LengthUnit::Inches, "1 in"},      {3600, LengthUnit::Inches, "2.5 in"},
        {1800, LengthUnit::Picas, "7p6"},        {1680, LengthUnit::Picas, "7p0"},
        {30, LengthUnit::Points, "1.5 pt"},      {0, LengthUnit::Points, "0 pt"},
        {2880, 99, "2880 iu"},                   {2880, LengthUnit::Internal, "2880 iu"},
        {1440, LengthUnit::Centimetres, "2.54 cm"}, {14400, LengthUnit::Points, "720 pt"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberText_Format(c.length, c.units, kPoint), c.text) << c.text;
    EXPECT_EQ(NumberText_Format(2.5 * 1440 / 2.54, LengthUnit::Centimetres, kComma), "2,5 cm");
}

// A bare number takes the default unit, a named one overrides it, and case doesn't matter. The
// sign covers both parts of a pica length: "-7p6" is -(1680 + 120) = -1800. Spaces inside " 7 p 6
// " are skipped, while the one after "3 in " is refused. A unit without a number reads as 0.
TEST(NumberTextTest, Parse) {
    struct Case {
        const char* text;
        int32_t defaultUnit;
        bool ok;
        double length;
    } cases[] = {
        {"7p6", LengthUnit::Inches, true, 1800},  {"7p", LengthUnit::Points, true, 1680},
        {"7p6x", LengthUnit::Points, false, 0},   {"3 inches", LengthUnit::Points, false, 0},
        {"3IN", LengthUnit::Points, true, 4320},  {"2.54 cm", LengthUnit::Points, true, 1440},
        {"1.5", LengthUnit::Points, true, 30},    {"12 iu", LengthUnit::Inches, true, 12},
        {"", LengthUnit::Points, false, 0},       {"abc", LengthUnit::Points, false, 0},
        {"pt", LengthUnit::Inches, true, 0},      {" 7 p 6 ", LengthUnit::Points, true, 1800},
        {"-7p6", LengthUnit::Points, true, -1800}, {"1e3", LengthUnit::Points, false, 0},
        {"7p6.5.1", LengthUnit::Points, false, 0}, {"3 in ", LengthUnit::Points, false, 0},
    };
    for (const Case& c : cases) {
        // Starts at a value that no case expects, so a parse that succeeds without writing a
        // length is caught.
        double length = -1;
        EXPECT_EQ(NumberText_Parse(c.text, c.defaultUnit, length, kPoint), c.ok) << c.text;
        if (c.ok) {
            EXPECT_NEAR(length, c.length, 1e-9) << c.text;
        }
    }
    // The table compares lengths just for accepted texts, so the 0 written along with a refusal
    // needs its own check.
    double length = -1;
    EXPECT_FALSE(NumberText_Parse("", LengthUnit::Points, length, kPoint));
    EXPECT_EQ(length, 0.0) << "an empty text reads as 0";
}

// Single precision would show here: 0.1 as a float times 1440 is about 144.000002, too far from
// 144 for this comparison.
TEST(NumberTextTest, ParseInDoublePrecision) {
    double length = 0;
    ASSERT_TRUE(NumberText_Parse("0.1 in", LengthUnit::Points, length, kPoint));
    EXPECT_DOUBLE_EQ(length, 144.0);
    // 400 nines are near 1e400, while the largest double is about 1.8e308.
    EXPECT_FALSE(NumberText_Parse(std::string(400, '9') + " pt", LengthUnit::Points, length, kPoint))
        << "a number beyond the range of doubles";
}

TEST(NumberTextTest, LocaleDecimalRoundTrips) {
    double length = 0;
    ASSERT_TRUE(NumberText_Parse("2,5 cm", LengthUnit::Points, length, kComma));
    EXPECT_NEAR(length, 2.5 * 1440 / 2.54, 1e-9);
    EXPECT_EQ(NumberText_Format(length, LengthUnit::Centimetres, kComma), "2,5 cm");
}

TEST(NumberTextTest, PublishedUnitDefinitions) {
    // 1 in = 2.54 cm = 72 pt = 6 picas, exactly.
    double inch = 0, cm = 0, pt = 0, pica = 0;
    // The default unit of 0 plays no part, since each text names its own.
    ASSERT_TRUE(NumberText_Parse("1 in", 0, inch, kPoint));
    ASSERT_TRUE(NumberText_Parse("2.54 cm", 0, cm, kPoint));
    ASSERT_TRUE(NumberText_Parse("72 pt", 0, pt, kPoint));
    ASSERT_TRUE(NumberText_Parse("6p", 0, pica, kPoint));
    EXPECT_DOUBLE_EQ(inch, 1440.0);
    EXPECT_DOUBLE_EQ(cm, 1440.0);
    EXPECT_DOUBLE_EQ(pt, 1440.0);
    EXPECT_DOUBLE_EQ(pica, 1440.0);
}

TEST(NumberTextTest, FormatFixed) {
    // The number of decimals is held between 0 and 9: 12 gives nine and -1 gives none, which
    // rounds 2.6 to "3". Missing places are filled with zeros and thousands are not grouped.
    EXPECT_EQ(NumberText_FormatFixed(12, 1.0 / 3.0, kPoint), "0.333333333") << "at most 9 decimals";
    EXPECT_EQ(NumberText_FormatFixed(-1, 2.6, kPoint), "3");
    EXPECT_EQ(NumberText_FormatFixed(2, 1234.5, kComma), "1234,50");
}

// The short forms take unit and separators from one environment shared by the whole program. The
// copy is put back at the end, and the checks are EXPECT ones, which don't leave the function, so
// a failed check doesn't skip that step.
TEST(NumberTextTest, EnvironmentForms) {
    NumberTextEnvironment saved = NumberText_Environment();
    NumberText_Environment().units = LengthUnit::Picas;
    NumberText_Environment().separators = kComma;
    EXPECT_EQ(NumberText_Format(1800), "7p6");
    double length = 0;
    EXPECT_TRUE(NumberText_Parse("0,5 in", LengthUnit::Points, length));
    EXPECT_DOUBLE_EQ(length, 720.0);
    // 0.25 is exact in binary and lies midway between 0.2 and 0.3; the tie goes to the even digit.
    EXPECT_EQ(NumberText_FormatFixed(1, 0.25), "0,2");
    NumberText_Environment() = saved;
}

} // namespace
