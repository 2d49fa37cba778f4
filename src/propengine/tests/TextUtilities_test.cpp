/*
 * Pins the exact results of the message table and of the helpers that format and parse numbers,
 * build reports, convert units, sort arrays and handle sets and bits. Most tests run a table of
 * inputs with expected outputs. Many helpers write into an argument, so the tests seed that
 * argument with a value that reveals whether it was written.
 */
#include "propengine/EngineErrors.h"
#include "propengine/TextUtilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace propengine;

TEST(MessageTable, Texts)
{
    EXPECT_EQ(GetMessageText(1), "Some lone pairs are still present");
    EXPECT_EQ(GetMessageText(19), "Unidentified element");
    EXPECT_EQ(GetMessageText(105), "Add Hydrogens into the molecule is not allowed");
    EXPECT_EQ(GetMessageText(116), "Pressure hasn't negative value.");
    EXPECT_EQ(GetMessageText(69), std::string(72, '*'));
    // Two codes may share one text, so a text cannot be mapped back to a single code.
    EXPECT_EQ(GetMessageText(16), GetMessageText(14));
    // The leading blanks are part of the text and must survive an edit of the table.
    EXPECT_EQ(GetMessageText(48), "            Data from database");
    EXPECT_EQ(GetMessageText(111), "File isn`t Alchemy File format ");
    EXPECT_EQ(GetMessageText(36), "The \"Minimum\" was not specified.");
    // Codes without a text, whether inside the table or beyond its ends, give an empty string
    // instead of an error.
    for (int empty : {0, -1, 3, 4, 5, 6, 7, 8, 115, 117}) EXPECT_EQ(GetMessageText(empty), "") << empty;
    EXPECT_EQ(UnitName(6), "[Pa]");
    EXPECT_EQ(UnitName(9), "");
}

TEST(TextUtilities, FormatValueText)
{
    // The number of decimals grows as the value shrinks: one for 12345.678, two for 150, three for
    // 2.5, four for 0.05 and five for 0.005. Smaller values switch to an exponent, where trailing
    // zeros go but one decimal stays, as in 5.0E-4. Zero is a plain "0".
    const struct {
        long double value;
        const char* text;
    } cases[] = {
        {0, "0"},           {12345.678L, "12345.7"}, {150, "150.00"},         {2.5L, "2.500"},
        {-3.14159L, "-3.142"}, {0.05L, "0.0500"},    {0.005L, "0.00500"},     {0.0005L, "5.0E-4"},
        {0.00012345L, "1.2345E-4"}, {-0.0000123L, "-1.23E-5"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatValueText(false, Real6::From(c.value)), c.text) << c.text;
    // With the flag set, 1500 is written with an exponent, while 2 shows none because its exponent
    // would be zero.
    EXPECT_EQ(FormatValueText(true, Real6::From(1500)), "1.5E+3");
    EXPECT_EQ(FormatValueText(true, Real6::From(2)), "2.0");
}

TEST(TextUtilities, FixedAndPaddedTexts)
{
    // The width is a minimum: 2.50 gets one leading blank to fill five characters, while 12345.68
    // needs eight and is not cut.
    EXPECT_EQ(FormatRealValue(Real6::From(2.5L), 5, 2), " 2.50");
    EXPECT_EQ(FormatRealValue(Real6::From(12345.678L), 5, 2), "12345.68");
    EXPECT_EQ(FormatRealValue(Real6::From(46.07L), 2, 4), "46.0700");
    // The tie at -0.25 gives -0.2, not -0.3, so the rounding mode matters here.
    EXPECT_EQ(FormatRealValue(Real6::From(-0.25L), 6, 1), "  -0.2");
    EXPECT_EQ(IntToStrPadded(42, 5), "   42");
    EXPECT_EQ(IntToStrPadded(-7, 3), " -7");
    EXPECT_EQ(IntToStrPadded(123456, 3), "123456");
}

TEST(TextUtilities, ParseReal)
{
    // A leading blank and a leading sign are accepted, but the whole text must be a number: a
    // trailing blank, a stray letter or an exponent without digits is refused. So is "inf", which
    // strtod would accept.
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1.5E3", true, 1500}, {" 3", true, 3},   {"-2.25", true, -2.25}, {"+.5", true, 0.5},
        {"4e-2", true, 0.04},  {"12a", false, 0}, {"", false, 0},         {"3 ", false, 0},
        {"inf", false, 0},     {"-", false, 0},   {"1E", false, 0},       {"--1", false, 0},
    };
    for (const auto& c : cases) {
        double value = 0;
        EXPECT_EQ(ParseReal(c.text, value), c.ok) << c.text;
        // The value is compared only after a success; what a refused text leaves in it is not
        // fixed here.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

TEST(TextUtilities, ReportLines)
{
    // AddLine appends its text and then a line end, AddText appends the text alone. That is why
    // "b" joins the "a" already present, and the empty AddLine only closes the line of "c".
    std::string report = "a";
    AddLine("b", report);
    AddText("c", report);
    AddLine("", report);
    EXPECT_EQ(report, "ab\nc\n");
}

TEST(TextUtilities, ConvertStoredUnits)
{
    // The weight enters the conversions of code 2: 46.07 / 46.07 = 1 in code 7. Code 8 is the
    // decimal logarithm of 1000 times code 7, so 1 becomes 3.
    const Real6 weight = Real6::From(46.07L);
    const struct {
        int from, to;
        long double value, expected;
    } cases[] = {
        {1, 6, 760, 101325},       // mm Hg to Pa
        {6, 1, 101325, 760},
        {4, 5, 1, 101325},         // atm m3/mol to Pa m3/mol
        {5, 4, 101325, 1},
        {3, 5, 2, 24.7900},        // 10^-2 / 40.8727 atm m3/mol in Pa m3/mol
        {3, 4, 0, 1 / 40.87273256983342L},
        {4, 3, 1 / 40.87273256983342L, 0},
        {2, 7, 46.07L, 1},
        {7, 2, 2, 92.14L},
        {7, 8, 1, 3},
        {8, 7, 3, 1},
        {2, 8, 46.07L, 3},
        {8, 2, 3, 46.07L},
    };
    for (const auto& c : cases) {
        // No case expects -99, so a conversion that writes nothing fails.
        Real6 result = Real6::From(-99);
        ConvertStoredUnits(c.from, c.to, Real6::From(c.value), weight, result);
        // The tolerance is relative above 1 and absolute below: about 10 for 101325, but 0.0001
        // for 1 / 40.87.
        EXPECT_NEAR(static_cast<double>(result.Value()), static_cast<double>(c.expected),
                    1e-4 * std::fmax(1.0, std::fabs(static_cast<double>(c.expected))))
            << c.from << " to " << c.to;
    }
    // Pairs without a conversion leave the result as it was, and so do codes
    // that are no units (a damaged database): they neither stand for another
    // pair nor overflow.
    for (auto [from, to] : {std::pair{6, 3}, {9, 1}, {1, 10}, {3, 3}, {0, 6}, {1, 17}, {0, 27}, {-2, 36},
                            {2147483647, 6}, {6, -2147483647 - 1}}) {
        // 7 differs from the input 2, so merely copying the input would fail too, even for {3, 3}.
        // Several pairs collide with real ones when joined as from * 10 + to: 1 * 10 + 17 and 0 *
        // 10 + 27 both give 27, the key of 2 to 7, and -2 * 10 + 36 gives 16, that of 1 to 6. Each
        // code therefore needs its own range check.
        Real6 result = Real6::From(7);
        ConvertStoredUnits(from, to, Real6::From(2), weight, result);
        EXPECT_EQ(result, Real6::From(7)) << from << " to " << to;
    }
}

TEST(TextUtilities, ConvertStoredUnitsRaisesOnMathErrors)
{
    Real6 result;
    const Real6 zero = Real6::From(0);
    EXPECT_THROW(ConvertStoredUnits(7, 8, zero, Real6::From(18), result), EMathError);   // log of 0
    // A negative argument has no real logarithm; it must raise the error rather than yield a NaN.
    EXPECT_THROW(ConvertStoredUnits(7, 8, Real6::From(-1), Real6::From(18), result), EMathError);
    EXPECT_THROW(ConvertStoredUnits(4, 3, zero, Real6::From(18), result), EMathError);   // 1 / 0
    EXPECT_THROW(ConvertStoredUnits(2, 7, Real6::From(1), zero, result), EMathError);    // weight 0
    EXPECT_THROW(ConvertStoredUnits(3, 4, Real6::From(1000), zero, result), EMathError); // overflow
}

TEST(TextUtilities, ShellSorts)
{
    {
        // Equal keys fix the tie order: the descending sort swaps the two carried values, while
        // the ascending sort below keeps them. Replacing either with another algorithm could
        // change that.
        int16_t keys[] = {5, 5};
        int16_t carried[] = {1, 2};
        SortIntegersDescending(2, keys, carried);
        EXPECT_EQ(carried[0], 2);
        EXPECT_EQ(carried[1], 1);
    }
    {
        int16_t keys[] = {5, 5};
        int16_t carried[] = {1, 2};
        SortIntegersAscending(2, keys, carried);
        EXPECT_EQ(carried[0], 1);
        EXPECT_EQ(carried[1], 2);
    }
    {
        const int16_t original[] = {3, -1, 7, 0, 7, 2};
        int16_t keys[] = {3, -1, 7, 0, 7, 2};
        int16_t carried[] = {0, 1, 2, 3, 4, 5};
        SortIntegersDescending(6, keys, carried);
        const int16_t sorted[] = {7, 7, 3, 2, 0, -1};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(keys[i], sorted[i]) << i;
            // Checks that the carried values moved with their keys, without fixing which of the
            // two 7s comes first.
            EXPECT_EQ(keys[i], original[carried[i]]) << i;
        }
    }
    {
        // The byte 0xC1 is 193 unsigned and sorts last; as a signed char it would be -63 and sort
        // first.
        ShortText<20> keys[] = {ShortText<20>("CB"), ShortText<20>("C"), ShortText<20>("\xC1"), ShortText<20>("A")};
        int16_t carried[] = {1, 2, 3, 4};
        SortShortTexts(4, keys, carried);
        const int16_t order[] = {4, 2, 1, 3}; // shorter first on a common prefix, bytes unsigned
        for (int i = 0; i < 4; ++i) EXPECT_EQ(carried[i], order[i]) << i;
    }
    {
        ShortText<250> keys[] = {ShortText<250>("b"), ShortText<250>("a")};
        uint8_t carried[] = {1, 2};
        SortLongTexts(2, keys, carried);
        EXPECT_EQ(carried[0], 2);
    }
    {
        // 200 needs an unsigned comparison, since as a signed byte it would be -56 and end up
        // behind 1 and 3.
        uint8_t keys[] = {1, 200, 200, 3};
        uint8_t carried[] = {1, 2, 3, 4};
        SortBytesDescending(4, keys, carried);
        EXPECT_EQ(keys[0], 200);
        EXPECT_EQ(keys[3], 1);
        EXPECT_EQ(carried[3], 1);
    }
}

TEST(TextUtilities, SetsAndBits)
{
    ByteSet set;
    set.Include(3);
    set.Include(7);
    // The search starts after the given element and includes the upper limit. 0 means that nothing
    // was found, so an element 0 could not be reported.
    EXPECT_EQ(NextElement(set, 3, 10), 7);
    EXPECT_EQ(NextElement(set, 0, 10), 3);
    EXPECT_EQ(NextElement(set, 7, 10), 0);
    EXPECT_EQ(NextElement(set, 0, 2), 0);
    EXPECT_EQ(NextElement(set, 10, 10), 0);
    set.Include(255);
    EXPECT_EQ(NextElement(set, 7, 255), 255);

    uint16_t word = 0x8000;
    EXPECT_EQ(TestBit(word, 15), 1);
    EXPECT_EQ(TestBit(word, 0), 0);
    SetBit(word, 0);
    // Setting the same bit twice must leave it set; a toggle would clear it again.
    SetBit(word, 0);
    EXPECT_EQ(word, 0x8001);
}
