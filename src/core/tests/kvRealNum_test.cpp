// kvRealNum: precision from text, precision arithmetic and significant-digit
// texts, the same in every locale and on every platform.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "core/host/host.h"
#include "core/kvLocale.h"
#include "core/kvRealNum.h"

namespace {

// Relative comparison: the gap may be at most 1e-4 of the larger magnitude, so results as small as
// 1e-21 are still checked to about four digits, where a fixed tolerance would accept anything near
// zero. An expected 0 is matched only by an exact 0, since the allowance shrinks with the larger
// value.
bool Near(double a, double b) {
    if (a == b) return true;
    return std::fabs(a - b) <= 1e-4 * std::max(std::fabs(a), std::fabs(b));
}

struct ParseCase {
    const char* text;
    double value;
    double precision;
    int digits;
};

// The precision is the place value of the last significant digit. Trailing zeros of a whole number
// do not count, so 9900 has precision 100 and two digits; zeros after a decimal point do, so
// 0.0300 has precision 0.0001 and three digits. An exponent scales the precision too: 30.07E-8
// gives 0.01 * 1e-8 = 1e-10.
const ParseCase kParseCases[] = {
    {"9900", 9900, 100, 2},
    {".099", 0.099, 0.001, 2},
    {".0099", 0.0099, 0.0001, 2},
    {"10", 10, 10, 1},
    {".01", 0.01, 0.01, 1},
    {".09999", 0.09999, 0.00001, 4},
    {"30.07E-8", 3.007e-7, 1e-10, 4},
    {"1000", 1000, 1000, 1},
    {"1001", 1001, 1, 4},
    {"999", 999, 1, 3},
    {"100.3", 100.3, 0.1, 4},
    {"10000.001", 10000.001, 0.001, 8},
    {"003.14E01", 31.4, 0.1, 3},
    {"3.14", 3.14, 0.01, 3},
    {"0.0300", 0.03, 0.0001, 3},
    {"3020", 3020, 10, 3},
    {"0", 0, 1, 1},
    {"1.0E-8", 1e-8, 1e-9, 2},
};

struct ArithCase {
    const char* left;
    char op;
    const char* right;
    double value; // kvRealNum_Undefined for an undefined result
    double precision;
};

// Sums and differences add the precisions: 0.01 + 0.001 = 0.011. A product uses |a| * pb + |b| *
// pa, so -100 * -380 gives 100 * 10 + 380 * 100 = 39000. A quotient scales its own size by the
// relative precisions: 0.263158 * (100/100 + 10/380) = 0.270083. The point in "-100." lowers that
// operand's precision from 100 to 1.
const ArithCase kArithCases[] = {
    {"47.28", '+', "-36.728", 10.552, 0.011},
    {"47.28", '-', "-36.728", 84.008, 0.011},
    {"47.28", '*', "-36.728", -1736.49984, 0.41456},
    {"47.28", '/', "-36.728", -1.2873012415596, 0.00030732142347962},
    {"-.03E-16", '+', "2382.23", 2382.23, 0.01},
    {"-.03E-16", '-', "2382.23", -2382.23, 0.01},
    {"-.03E-16", '*', "2382.23", -7.1467e-15, 2.38226e-15},
    {"-.03E-16", '/', "2382.23", -1.2593260087399e-21, 4.1978003520235e-22},
    {"-100", '+', "-380", -480, 110},
    {"-100", '-', "-380", 280, 110},
    {"-100", '*', "-380", 38000, 39000},
    {"-100", '/', "-380", 0.26315789473684, 0.27008310249307},
    {"-100.", '+', "-380", -480, 11},
    {"-100.", '-', "-380", 280, 11},
    {"-100.", '*', "-380", 38000, 1380},
    {"-100.", '/', "-380", 0.26315789473684, 0.0095567867036011},
    {".09999", '+', "0", 0.09999, 1.00001},
    {".09999", '-', "0", 0.09999, 1.00001},
    {".09999", '*', "0", 0, 0.09999},
    {".09999", '/', "0", kvRealNum_Undefined, 0},
};

kvRealNum Apply(const kvRealNum& a, char op, const kvRealNum& b) {
    switch (op) {
    case '+':
        return a + b;
    case '-':
        return a - b;
    case '*':
        return a * b;
    default:
        return a / b;
    }
}

// Takes a by value, so the compound operator changes a copy and the caller can go on using its
// operand.
kvRealNum ApplyCompound(kvRealNum a, char op, const kvRealNum& b) {
    switch (op) {
    case '+':
        return a += b;
    case '-':
        return a -= b;
    case '*':
        return a *= b;
    default:
        return a /= b;
    }
}

struct ToTextCase {
    double value;
    int digits;
    const char* text;
};

// The decimals follow from the exponent before rounding, so -9.96 with two digits keeps one
// decimal and becomes "-10.0" after the carry. The point in "16." marks the units digit as
// significant. A zero value, and digit counts of 0 or 20, give six fixed decimals.
const ToTextCase kToTextCases[] = {
    {15.999, 2, "16."},           {15.999, 1, "20"},
    {123.45, 1, "100"},           {12.011, 10, "12.01100000"},
    {12.011, 4, "12.01"},         {-9.96, 2, "-10.0"},
    {0.001234, 2, "0.0012"},      {0, 3, "0.000000"},
    {2.5, 0, "2.500000"},         {1.5, 20, "1.500000"},
    {kvRealNum_Undefined, 3, ""}, {1e20, 3, "100000000000000000000"},
};

void CheckAllTables(const std::string& where) {
    for (const ParseCase& c : kParseCases) {
        for (const char* sign : {"", "+", "-"}) {
            const std::string text = std::string(sign) + c.text;
            const kvRealNum r(text);
            // For the empty sign, sign[0] is the terminating NUL, so the value stays positive. The
            // expected precision takes no sign.
            const double value = sign[0] == '-' ? -c.value : c.value;
            EXPECT_TRUE(Near(r.Value(), value)) << where << ": value of " << text << " is " << r.Value();
            EXPECT_TRUE(Near(r.Precision(), c.precision))
                << where << ": precision of " << text << " is " << r.Precision();
            EXPECT_EQ(r.SignificantDigits(), c.digits) << where << ": digits of " << text;
        }
    }
    for (const ArithCase& c : kArithCases) {
        const std::string name = where + ": " + c.left + " " + c.op + " " + c.right;
        const kvRealNum a(c.left), b(c.right);
        const kvRealNum r = Apply(a, c.op, b);
        // An undefined quotient has no value to compare, but its precision must still be 0, which
        // is checked below for both branches.
        if (c.value == kvRealNum_Undefined) {
            EXPECT_FALSE(r.IsDefined()) << name;
        } else {
            EXPECT_TRUE(Near(r.Value(), c.value)) << name << " value " << r.Value();
        }
        EXPECT_TRUE(Near(r.Precision(), c.precision)) << name << " precision " << r.Precision();
        EXPECT_EQ(ApplyCompound(a, c.op, b), r) << name << " compound form";
    }
    for (const ToTextCase& c : kToTextCases)
        EXPECT_EQ(kvRealNum_ToText(c.value, c.digits), c.text)
            << where << ": " << c.value << " / " << c.digits;
}

} // namespace

TEST(RealNum, TablesInTheNativeLocale) {
    CheckAllTables("C locale");
}

TEST(RealNum, TablesAreTheSameWithCommaDecimalLocales) {
    // Both the user's punctuation and the C runtime's numeric locale may use
    // a comma; neither may change a result.
    host::PinPunctuation(',', '.', 3);
    std::string numeric = "none";
    // The same locale is named differently from system to system. setlocale returns null for an
    // unknown name and leaves the locale as it was, so where no name fits, the tables still run
    // with the pinned comma punctuation alone.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "German_Germany.1252", "German"}) {
        if (std::setlocale(LC_NUMERIC, name)) {
            numeric = name;
            break;
        }
    }
    CheckAllTables("comma punctuation, numeric locale " + numeric);
    // The numeric locale and the pinned punctuation outlive this test, so both are put back for
    // the tests that follow.
    std::setlocale(LC_NUMERIC, "C");
    host::ClearPinnedPunctuation();
}

TEST(RealNum, DefaultsAndUndefinedOperands) {
    const kvRealNum none;
    EXPECT_FALSE(none.IsDefined());
    EXPECT_EQ(none.Precision(), 0);
    const kvRealNum exact(2.5);
    // A number built from a double counts as exact, which shows as 1000 significant digits.
    EXPECT_EQ(exact.SignificantDigits(), 1000);
    EXPECT_FALSE((none + exact).IsDefined());
    EXPECT_FALSE((exact * none).IsDefined());
    // Negation must leave the undefined marker as it is; flipping its sign would turn it into an
    // ordinary defined number.
    EXPECT_EQ((-none).Value(), kvRealNum_Undefined);
    EXPECT_FALSE(kvRealNum("abc").IsDefined());
}

TEST(RealNum, UnaryMinusEqualsTheNegatedText) {
    for (const ParseCase& c : kParseCases)
        EXPECT_EQ(-kvRealNum(c.text), kvRealNum(std::string("-") + c.text)) << c.text;
}

TEST(RealNum, PlainNumbersOnTheLeftCountAsExact) {
    const kvRealNum r = 2 * kvRealNum("3.14");
    EXPECT_DOUBLE_EQ(r.Value(), 6.28);
    // Only the text operand is imprecise: 2 * 0.01 = 0.02, with nothing added for the 2.
    EXPECT_DOUBLE_EQ(r.Precision(), 0.02);
    const kvRealNum s = 1.5 + kvRealNum("0.5");
    EXPECT_DOUBLE_EQ(s.Value(), 2.0);
    EXPECT_DOUBLE_EQ(s.Precision(), 0.1);
}

TEST(RealNum, EqualityToleratesTinyDifferences) {
    // The tolerance lies between these two gaps: 5e-6 still counts as equal, 5e-5 does not.
    kvRealNum a(1.0), b(1.0 + 5e-6), c(1.0 + 5e-5);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    kvRealNum p(1.0);
    p.SetPrecision(0.5);
    // Equality covers the precision as well as the value.
    EXPECT_NE(a, p);
}

TEST(RealNum, ExponentOfPowersOfTen) {
    struct Case {
        double value;
        int exponent;
    };
    // Exact powers of ten are the delicate cases, as a logarithm slightly below 3 would turn 1000
    // into exponent 2. Zero has no logarithm and is given exponent 0.
    const Case cases[] = {{1000, 3}, {0.099, -2}, {1, 0}, {0.1, -1}, {1e-7, -7}, {999.9, 2}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(kvRealNum(c.value).Exponent10(), c.exponent) << c.value;
}
