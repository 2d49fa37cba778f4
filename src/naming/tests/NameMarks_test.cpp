// Name-text marks: the split of group names into their two forms.
#include <gtest/gtest.h>

#include "naming/NameMarks.h"

using namespace tavlex;

// Checks that a group name is cut at its separator into a suffix form and a prefix form, either of
// which may be empty, and that the small helpers for lambda prefixes and compound prefixes read
// and write the marker bytes correctly.
TEST(NameMarks, GroupNamesSplitAtTheFirstSeparator) {
    struct Case {
        const char* name;
        const char* suffix;
        char separator;
        const char* prefix;
    } cases[] = {
        {"ol%hydroxy", "ol", '%', "hydroxy"},
        {"%chloro", "", '%', "chloro"}, // no suffix form: named as a substituent
        {"phosphane%", "phosphane", '%', ""},
        {"amine!amino", "amine", '!', "amino"},
        {"one@\xFC"
         "aminooxy",
         "one", '@',
         "\xFC"
         "aminooxy"},
        {"%#ACI-nitro", "", '%', "#ACI-nitro"}, // the italic frame stays in the prefix form
        {"oate:oxy", "oate", ':', "oxy"},
        {"plain", "plain", 0, ""},
    };
    for (const Case& c : cases) {
        const GroupNameForms f = SplitGroupName(c.name);
        EXPECT_EQ(f.suffix, c.suffix) << c.name;
        EXPECT_EQ(f.separator, uint8_t(c.separator)) << c.name;
        EXPECT_EQ(f.prefix, c.prefix) << c.name;
    }
}

TEST(NameMarks, LambdaDesignationAndCompoundPrefixes) {
    // The second argument adds the closing hyphen. The literal is split because "\x1F3" would be
    // read as one hex escape.
    EXPECT_EQ(LambdaPrefix(3, true), "\xE0\x1F"
                                     "3\"-");
    EXPECT_EQ(LambdaPrefix(5, false), "\xE0\x1F"
                                      "5\"");
    EXPECT_TRUE(IsCompoundPrefix("\xFC"
                                 "diazenyl"));
    // A marker byte, a hyphen or an opening bracket each makes a prefix compound; a plain word is
    // not.
    EXPECT_TRUE(IsCompoundPrefix("methyl-amino"));
    EXPECT_TRUE(IsCompoundPrefix("(methyl)"));
    EXPECT_FALSE(IsCompoundPrefix("hydroxy"));
}
