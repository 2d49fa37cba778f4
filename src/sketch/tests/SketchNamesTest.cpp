/*
 * Checks the lookups between sketch names and numeric codes, both ways, and the choice of an
 * atom's next valence. A name must match in full, colon and letter case included; an unmatched one
 * gives 0, and an unmatched code gives a placeholder name.
 */
#include <gtest/gtest.h>

#include "sketch/SketchNames.h"

namespace {

TEST(SketchNames, PropertyCodesAndNames)
{
    // Two spellings share code 19, but the reverse lookup gives back just "$BegSketch:".
    struct Case {
        const char* name;
        int32_t code;
    } cases[] = {
        {"$Begsketch:", 19}, {"$BegSketch:", 19}, {"$Endsketch:", 20}, {"$Obj:", 3},
        {"$Atom_exact_change", 79}, {"$Atom_exact_change:", 0}, {"$Atom_rgroupAtLow:", 257},
        {"$DataSgrpTagAlign:", 255}, {"$obj:", 0}, {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SketchPropertyCodeOf(c.name), c.code) << c.name;

    struct NameCase {
        int32_t code;
        const char* name;
    } names[] = {
        {19, "$BegSketch:"}, {20, "$EndSketch:"}, {100, "$Unknown:"}, {0, "$Unknown:"},
        {235, "$Atom_can_reverse"}, {258, "$Unknown:"}, {-1, "$Unknown:"},
    };
    for (const NameCase& c : names) EXPECT_EQ(SketchPropertyNameOf(c.code), c.name) << c.code;
}

TEST(SketchNames, ObjectTypes)
{
    EXPECT_EQ(SketchObjectTypeOf("rect"), 2);
    EXPECT_EQ(SketchObjectTypeOf("Rect"), 0);
    EXPECT_EQ(SketchObjectTypeOf("3D_atompair_data"), 65);
    EXPECT_EQ(SketchObjectTypeName(1), "unknown");
    EXPECT_EQ(SketchObjectTypeName(12), "mol");
    EXPECT_EQ(SketchObjectTypeName(33), "atom");
}

TEST(SketchNames, NextAllowedValence)
{
    // The first byte counts the values behind it; the result is the first value not below the sum,
    // or -1. With 3 and 5 allowed, a sum of 4 gives 5 and 6 gives -1.
    const std::string threeFive("\x02\x03\x05", 3);
    struct Case {
        int32_t sum;
        int32_t expected;
    } cases[] = {{4, 5}, {3, 3}, {6, -1}, {0, 3}, {5, 5}};
    for (const Case& c : cases) EXPECT_EQ(NextAllowedValence(threeFive, c.sum), c.expected) << c.sum;
    EXPECT_EQ(NextAllowedValence(std::string(1, '\0'), 0), -1);
    EXPECT_EQ(NextAllowedValence("", 0), -1);
    // A count beyond the bytes present reads only the values there.
    EXPECT_EQ(NextAllowedValence(std::string("\x7F\x02", 2), 1), 2);
}

} // namespace
