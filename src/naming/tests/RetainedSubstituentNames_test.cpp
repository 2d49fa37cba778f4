// Retained names of substituents.
#include <gtest/gtest.h>

#include <string>

#include "naming/RetainedSubstituentNames.h"

using namespace tavlex;

TEST(RetainedSubstituentNames, SystematicNamesAreReplaced) {
    struct Case {
        std::string text, result;
        bool matched;
    } cases[] = {
        {"1-methyl-ethyl", "isopropyl", true},
        {"1-oxo-ethyl", "acetyl", true},
        {"1-thioxo-ethyl", "\xFC" "thioacetyl", true},
        {"4-methyl-phenyl", "#P<tolyl", true},
        {"2-methyl-propyl", "isobutyl", true},
        {"ethyl", "ethyl", false},
        {"1-methyl-ethy", "1-methyl-ethy", false}, // whole texts only
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(ApplyRetainedSubstituentName(text), c.matched) << c.text;
        EXPECT_EQ(text, c.result) << c.text;
    }
}
