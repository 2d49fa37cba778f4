// Substitution of dialog strings, the number format of real items and the character filter.
#include "framework/portable/DialogText.h"

#include <gtest/gtest.h>

namespace {

// Checks the pure text helpers of dialogs, which need no window: caret substitution, number
// formatting and the per-format character filter. The substitution table covers carets with no
// digit, indexes past the list and an empty list, where the marker vanishes from the text.
TEST(DialogTextTest, SubstituteParams) {
    const std::vector<std::string> four = {"zero", "one", "two", "three"};
    std::vector<std::string> eleven(11);
    // The colon follows '9' in ASCII, so it stands for index 10.
    eleven[10] = "ten";
    const struct {
        const char* name;
        const char* text;
        const std::vector<std::string>* strings;
        const char* out;
    } cases[] = {
        {"plain", "^0 and ^3", &four, "zero and three"},
        {"lone trailing caret", "end^", &four, "end"},
        {"index past the list", "a^9b", &four, "ab"},
        {"colon names string 10", "[^:]", &eleven, "[ten]"},
        {"inserted text is not scanned", "^0", nullptr, "^1"},
        {"no strings", "x^0y", nullptr, "xy"},
    };
    // Scanning the inserted "^1" again would turn it into "never".
    const std::vector<std::string> caret = {"^1", "never"};
    const std::vector<std::string> none;
    for (const auto& c : cases) {
        // A null list means caret, except in the row named "no strings", so renaming that row
        // changes its input.
        const auto& strings = c.strings ? *c.strings : (std::string(c.name) == "no strings" ? none : caret);
        EXPECT_EQ(Text_SubstituteParams(c.text, strings), c.out) << c.name;
    }
    // Two ParamText calls: the second call's strings are ^4 to ^7.
    const std::vector<std::string> twoCalls = {"a", "b", "c", "d", "e", "f", "g", "h"};
    EXPECT_EQ(Text_SubstituteParams("^0^4^7", twoCalls), "aeh");
}

TEST(DialogTextTest, FormatDouble) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{1.5, "1.5"}, {2.0, "2"}, {12.345678, "12.35"}, {-0.5, "-0.5"}, {3.0, "3"}, {100.0, "100"}, {0.004, "0"}};
    // Rounded to two places, then stripped of trailing zeros and a bare point: 2.00 becomes 2 and
    // 0.004 becomes 0.
    for (const auto& c : cases)
        EXPECT_EQ(Dialog_FormatDouble(c.value, 2), c.text) << c.value;
    // Trimming zeros here would turn 250 into 25.
    EXPECT_EQ(Dialog_FormatDouble(250.0, 0), "250") << "no decimal point, no trimming";
}

TEST(DialogTextTest, CharacterFilterByFormat) {
    EXPECT_FALSE(Dialog_FormatAllowsChar(kFormatInteger, '.'));
    EXPECT_TRUE(Dialog_FormatAllowsChar(kFormatInteger, '-'));
    EXPECT_TRUE(Dialog_FormatAllowsChar(kFormatReal, '.'));
    EXPECT_FALSE(Dialog_FormatAllowsChar(kFormatReal, 'e'));
    EXPECT_TRUE(Dialog_FormatAllowsChar(kFormatString, 'e'));
    EXPECT_TRUE(Dialog_FormatAllowsChar(kFormatNone, '.'));
    EXPECT_TRUE(Dialog_FormatAllowsChar(kFormatReal, '\b')) << "control characters pass";
}

} // namespace
