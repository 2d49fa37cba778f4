/*
 * Runs last atom texts through ObjectTag_NextAtomNumber and compares each answer with the expected
 * next text, which is empty where there is no successor.
 */
#include <gtest/gtest.h>

#include "graphics/portable/AtomNumberText.h"

TEST(AtomNumberText, FollowsTheLastNumberByTheFirstRuleThatApplies) {
    struct Case {
        const char* last;
        bool symbol;
        const char* next;
    };
    // "3 b" loses its space while "12a" keeps its suffix; with symbol set, x jumps back to o and w
    // to A.
    const Case cases[] = {
        {"9", false, "10"},    {"12a", false, "13a"}, {"1'", false, "2'"},   {"3 b", false, "4b"},
        {"N1", false, "N2"},   {"C12", false, "C13"}, {"H9", false, "H10"},  {"b", false, "c"},
        {"A'", false, "B'"},   {"ab", false, ""},     {"*", false, ""},      {"", false, ""},
        {"a", true, "b"},      {"x", true, "o"},      {"w", true, "A"},      {"W", true, ""},
        {"j", true, ""},       {"z", false, "{"},      {"99999999999999999999x", false, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ObjectTag_NextAtomNumber(c.last, c.symbol), c.next) << c.last;
}
