// Text utilities: number texts, typed formatting, the tokenizer, bracket
// groups, word search, padding and printable tests.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/host/host.h"
#include "core/kvFormat.h"
#include "core/kvLocale.h"
#include "core/kvRealNum.h"
#include "core/kvText.h"
#include "core/kvTokenizer.h"

TEST(TextNumbers, Recognisers) {
    // The three recognisers nest: plain digits pass all of them, a sign as in "-12" rules out
    // kvIsDigitsText, and a decimal point leaves just kvIsRealText. Empty text passes none.
    struct Case {
        const char* text;
        bool integer;
        bool digits;
        bool real;
    };
    const Case cases[] = {
        {"-", false, false, false},    {"-12", true, false, true}, {"1-2", false, false, false},
        {"12", true, true, true},      {"", false, false, false},  {"1.5", false, false, true},
        {"1.5x", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kvIsIntegerText(c.text), c.integer) << '"' << c.text << '"';
        EXPECT_EQ(kvIsDigitsText(c.text), c.digits) << '"' << c.text << '"';
        EXPECT_EQ(kvIsRealText(c.text), c.real) << '"' << c.text << '"';
    }
    EXPECT_FALSE(kvIsIntegerText(nullptr));
    EXPECT_FALSE(kvIsRealText(nullptr));
}

TEST(TextNumbers, ParsersFallBack) {
    // Junk gives kvRealNum_Undefined here, while empty or null text gives 0. kvParseLong and
    // kvParseFloat return 0 for junk, so their result alone does not tell it from a real zero.
    EXPECT_EQ(kvParseDouble("abc"), kvRealNum_Undefined);
    EXPECT_EQ(kvParseDouble(""), 0);
    EXPECT_EQ(kvParseDouble(nullptr), 0);
    EXPECT_DOUBLE_EQ(kvParseDouble("2.5e3"), 2500);
    EXPECT_EQ(kvParseLong("x"), 0);
    // kvParseLong stops at the first foreign character and keeps what it has; kvParseInteger below
    // rejects such a text as a whole.
    EXPECT_EQ(kvParseLong("-42z"), -42);
    EXPECT_EQ(kvParseLong("99999999999"), 2147483647) << "the same on 32- and 64-bit long";
    EXPECT_FLOAT_EQ(kvParseFloat("1.25"), 1.25f);
    EXPECT_EQ(kvParseFloat("q"), 0);
    int v = 0;
    EXPECT_TRUE(kvParseInteger("0x1f", &v));
    EXPECT_EQ(v, 31);
    EXPECT_TRUE(kvParseInteger("-17", &v));
    EXPECT_EQ(v, -17);
    EXPECT_FALSE(kvParseInteger("12a", &v));
    EXPECT_FALSE(kvParseInteger("0x", &v));
}

TEST(TextFormat, TypedConversionsNeverMisreadValues) {
    struct Case {
        std::string got;
        const char* expected;
    };
    // A conversion with no value left prints nothing ("70000|", "1 "), and %s given the integer 12
    // still prints "12". With a null format kvFormatInt64 writes 16 hex digits, but plain "0" for
    // zero. kvFormatInRange fills the field when the value is out of range: 50 is beyond 1 to 9,
    // so "%3ld" gives three stars. A star in the format takes its width from the arguments first:
    // 4, 7 prints 7 in four columns.
    const Case cases[] = {
        {kvFormatLong("%ld", -7), "-7"},
        {kvFormatInt("%lld|%hd", 70000), "70000|"},
        {kvFormatInt("[%-5d]", 42), "[42   ]"},
        {kvFormatInt("%x", -1), "ffffffff"},
        {kvFormatInt("%s", 12), "12"},
        {kvFormatInt("%n%d", 3), ""},
        {kvFormatIntPair("%d,%d", 3, -4), "3,-4"},
        {kvFormatDouble("%.3f", 2.0 / 3), "0.667"},
        {kvFormatDouble("%d", 2.9), "2"},
        {kvFormatInt64(nullptr, 0), "0"},
        {kvFormatInt64(nullptr, 0x123456789ABCDEFLL), "0123456789ABCDEF"},
        {kvFormatInt64(nullptr, -1), "FFFFFFFFFFFFFFFF"},
        {kvFormatInt64("%lld", int64_t(1) << 40), "1099511627776"},
        {kvFormatInRange(5, "%3ld", '*', 1, 9), "  5"},
        {kvFormatInRange(50, "%3ld", '*', 1, 9), "***"},
        {kvFormatInt("%", 1), "%"},
        {kvFormatInt("100%%", 1), "100%"},
        {kvSprintf("%s|%5.1s|%c", "abc", "xyz", 'q'), "abc|    x|q"},
        {kvSprintf("%*d|%-*d|", 4, 7, 3, 8), "   7|8  |"},
        {kvSprintf("%s", static_cast<const char*>(nullptr)), "(null)"},
        {kvSprintf("%d %d", 1), "1 "},
        {kvSprintf("%u", static_cast<unsigned char>(200)), "200"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(TextFormat, HugeWidthsAreCut) {
    // The limit holds both for a width written in the format, even one too large for a 32-bit int,
    // and for a width passed as an argument.
    EXPECT_EQ(kvFormatInt("%999999999999d", 1).size(), static_cast<size_t>(kvFormatMaxWidth));
    EXPECT_EQ(kvSprintf("%*d", 1 << 30, 1).size(), static_cast<size_t>(kvFormatMaxWidth));
}

TEST(Tokenizer, TrimmedCommaSeparatedTokens) {
    kvTokenizer tok(" a , b ,c ", kvTokenizer::Trim | kvTokenizer::Quote, " ");
    tok.SetSeparators(",");
    std::string t;
    for (const char* expected : {"a", "b", "c"}) {
        ASSERT_TRUE(tok.NextToken(t)) << expected;
        EXPECT_EQ(t, expected);
    }
    // The blank after c does not make a fourth token, and the failed call empties t, which held
    // "c".
    EXPECT_FALSE(tok.NextToken(t));
    EXPECT_EQ(t, "");
}

TEST(Tokenizer, QuotedTokens) {
    struct Case {
        const char* text;
        const char* first;
        char quote;
        const char* second; // null: no second token
    };
    // A separator at the very end still announces one more token, an empty one. A doubled quote
    // inside quotes stands for one quote character, and an unclosed quote runs to the end of the
    // text. With no separators set, comma and blank both split.
    const Case cases[] = {
        {"'x',", "x", '\'', ""},
        {"\"a\"\"b\" c", "a\"b", '"', "c"},
        {"'open", "open", '\'', nullptr},
        {"plain,'q'", "plain", 0, "q"},
    };
    for (const Case& c : cases) {
        kvTokenizer tok(c.text, 6, " ");
        std::string t;
        char quote = 'z';
        ASSERT_TRUE(tok.NextToken(t, &quote)) << c.text;
        EXPECT_EQ(t, c.first) << c.text;
        EXPECT_EQ(quote, c.quote) << c.text;
        if (c.second) {
            ASSERT_TRUE(tok.NextToken(t)) << c.text;
            EXPECT_EQ(t, c.second) << c.text;
        }
        EXPECT_FALSE(tok.NextToken(t)) << c.text;
    }
}

TEST(Tokenizer, ModesWithoutTrimOrSeparators) {
    kvTokenizer raw(" a\tb", 0);
    std::string t;
    ASSERT_TRUE(raw.NextToken(t));
    EXPECT_EQ(t, "") << "the leading blank is a separator";
    ASSERT_TRUE(raw.NextToken(t));
    EXPECT_EQ(t, "a");
    ASSERT_TRUE(raw.NextToken(t));
    EXPECT_EQ(t, "b");

    kvTokenizer whole("x, y", 2, " ");
    // An empty separator list turns splitting off, so comma and blank stay in the token.
    whole.SetSeparators("");
    ASSERT_TRUE(whole.NextToken(t));
    EXPECT_EQ(t, "x, y");

    kvTokenizer rest("k=  v w", 2, " ");
    rest.SetSeparators("=");
    ASSERT_TRUE(rest.NextToken(t));
    EXPECT_EQ(t, "k");
    EXPECT_EQ(rest.Rest(), "v w");
}

TEST(Tokenizer, SeparatorStrings) {
    kvTokenizer tok("a::b->c", 0);
    tok.SetSeparatorStrings({"->", "::"});
    std::string t;
    for (const char* expected : {"a", "b", "c"}) {
        ASSERT_TRUE(tok.NextToken(t));
        EXPECT_EQ(t, expected);
    }
    int length = 0, which = -1;
    // The list is a run of NUL-terminated strings, so its length, 2 + 1 + 2 + 1 = 6, is given
    // explicitly; without it the std::string would end at the first NUL. The index counts from 0,
    // so 1 means "->".
    EXPECT_EQ(kvFindSeparator("xx->", 2, std::string("::\0->\0", 6), 0, &length, &which), 2);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(which, 1);
}

TEST(TextGroups, GroupEndsAndStarts) {
    struct Case {
        const char* text;
        int end; // index of the result, -1 for null
    };
    // Nesting is tracked: "f(a[b]c)d" gives the parenthesis at 7, not the bracket at 5. A closer
    // without an opener is itself the result ("a)b" gives 1), a mismatched one inside a group is
    // passed over ("(a]b)" gives 4), and an unclosed group gives null.
    const Case cases[] = {
        {"f(a[b]c)d", 7}, {"a)b", 1}, {"(a", -1}, {"(a]b)", 4}, {"{[()]}", 5}, {"", -1},
    };
    for (const Case& c : cases) {
        const char* end = kvFindGroupEnd(c.text);
        EXPECT_EQ(end ? static_cast<int>(end - c.text) : -1, c.end) << c.text;
    }
    const char* text = "ab{c(";
    EXPECT_EQ(kvFindGroupStart(text), text + 2);
    EXPECT_EQ(kvFindGroupStart("abc"), nullptr);
}

TEST(TextSearch, FindWord) {
    struct Case {
        const char* haystack;
        const char* needle;
        bool caseSensitive;
        bool wholeWord;
        const char* extra;
        int at;
    };
    // Whole-word search checks both neighbours of a hit: with case ignored, "Carbonyl" is refused
    // for the y after "carbon" and the search goes on to 9. Extra characters count as word
    // characters, so with "_" the a at 0 in "a_b a" is refused and the one at 4 is found.
    const Case cases[] = {
        {"carbon Carbonyl", "carbon", true, false, nullptr, 0},
        {"Carbonyl carbon", "carbon", true, true, nullptr, 9},
        {"Carbonyl CARBON", "carbon", false, true, nullptr, 9},
        {"xcarbon", "carbon", false, true, nullptr, -1},
        {"a_b a", "a", true, true, "_", 4},
        {"(+) +", "+", true, true, nullptr, 1},
        {"abc", "", true, false, nullptr, -1},
    };
    for (const Case& c : cases) {
        const char* found = kvFindWord(c.haystack, c.needle, c.caseSensitive, c.wholeWord, c.extra);
        EXPECT_EQ(found ? static_cast<int>(found - c.haystack) : -1, c.at) << c.haystack << " / " << c.needle;
    }
}

TEST(TextLines, ReadLineCutsLongLinesAndCarriageReturns) {
    std::istringstream in("one\r\n" + std::string(600, 'x') + "\nlast");
    std::string line;
    ASSERT_TRUE(kvReadLine(in, line));
    EXPECT_EQ(line, "one");
    ASSERT_TRUE(kvReadLine(in, line));
    // A line is cut at 511 characters and the rest is kept: 600 - 511 = 89 come back from the next
    // call.
    EXPECT_EQ(line.size(), 511u);
    ASSERT_TRUE(kvReadLine(in, line));
    EXPECT_EQ(line, std::string(89, 'x'));
    ASSERT_TRUE(kvReadLine(in, line));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(kvReadLine(in, line));
}

TEST(TextLines, PaddingLengthsAndBlankLines) {
    EXPECT_EQ(kvPadRight("ab", 4, '.'), "ab..");
    EXPECT_EQ(kvPadLeft("ab", 4, '.'), "..ab");
    EXPECT_EQ(kvPadLeft("abcde", 4, '.'), "abcde");
    char buffer[8] = "ab";
    int length = 2;
    // The buffer needs room for the new length plus the terminator, here 5 + 1 of 8. A target
    // shorter than the text cuts it, as the next call shows.
    kvPadBuffer(buffer, 5, &length, '-');
    EXPECT_STREQ(buffer, "ab---");
    EXPECT_EQ(length, 5);
    kvPadBuffer(buffer, 3, nullptr, '-');
    EXPECT_STREQ(buffer, "ab-");
    std::string s("ab\0cd", 5);
    // A length of -1 means up to the first NUL, so five stored characters become two.
    kvSetLength(s, -1);
    EXPECT_EQ(s, "ab");
    kvSetLength(s, 4);
    EXPECT_EQ(s.size(), 4u);
    EXPECT_TRUE(kvIsBlankLine(" \t\nx"));
    EXPECT_FALSE(kvIsBlankLine(" x"));
}

TEST(TextTests, PrintableBitsWordsAndEquality) {
    EXPECT_TRUE(kvIsPrintableText("a~ b", false, 100));
    EXPECT_FALSE(kvIsPrintableText("a\tb", false, 100));
    EXPECT_TRUE(kvIsPrintableText("a\tb\r\n", true, 100));
    // The last argument limits how many characters are looked at, so the control character in
    // third place is not seen.
    EXPECT_TRUE(kvIsPrintableText("ab\x01", false, 2));
    EXPECT_TRUE(kvIsPrintableText("", false, 0));
    EXPECT_FALSE(kvIsPrintableText("\x7f", true, 5));
    // The arguments are the highest bit and the width: bits 11 to 8 of 0xABCD are the hex digit B.
    EXPECT_EQ(kvBits16(0xABCD, 11, 4), 0xB);
    EXPECT_EQ(kvBits32(0x80000001u, 31, 1), 1u);
    EXPECT_EQ(kvBits32(0xF0u, 7, 8), 0xF0u);
    EXPECT_DOUBLE_EQ(kvDistance(0, 0, 3, 4), 5.0);
    std::string up;
    EXPECT_EQ(kvToUpper("aZ9\xe4", up), "AZ9\xe4");
    EXPECT_TRUE(kvStrEqual("ab", "ab"));
    EXPECT_TRUE(kvStrNotEqual("ab", "abc"));
    EXPECT_TRUE(kvStr_Equal(nullptr, ""));
    EXPECT_TRUE(kvIsWordChar('_', "_"));
    EXPECT_FALSE(kvIsWordChar('_'));
}

TEST(TextLocale, PunctuationIsPinnableAndGroupingIsRangeChecked) {
    host::PinPunctuation(',', '.', 3);
    EXPECT_EQ(kvDecimalPoint(), ',');
    EXPECT_EQ(kvThousandsSeparator(), '.');
    EXPECT_EQ(kvGroupingSize(), 3);
    // A grouping size out of range, 11 or -1 here, reads back as 0.
    host::PinPunctuation('.', ',', 11);
    EXPECT_EQ(kvGroupingSize(), 0);
    host::PinPunctuation('.', ',', -1);
    EXPECT_EQ(kvGroupingSize(), 0);
    // The pin outlives the test body and would otherwise carry over into later tests.
    host::ClearPinnedPunctuation();
}

TEST(TextLocale, NumericLocaleGuardRestores) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    {
        // The inner braces end the guard's life, so its destructor puts the locale back before the
        // last check.
        kvPushNumericLocale guard;
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    }
    EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), before);
}

TEST(TextConstants, PiHasEightDigits) {
    // Compared exactly, so a more precise pi fails here. The degree factor depends on it too:
    // 3.1415927 / 180 is about 2.6e-10 away from the full-precision value, far more than the 1e-12
    // allowed.
    EXPECT_EQ(kvPi, 3.1415927);
    EXPECT_EQ(kvTwoPi, 6.2831854);
    EXPECT_NEAR(kvDegToRad, 0.017453292777, 1e-12);
}
