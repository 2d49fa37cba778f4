// Order and display codes of document bonds from the kind properties of interchange bonds.
#include <gtest/gtest.h>

#include "docio/portable/BondTypeFromInterchange.h"

// Runs a table of order, display, second display and position values through
// BondTypeFromInterchange and compares both returned codes. For single bonds the expected display
// is the input plus one, so 10 gives 11, while 11 is out of range and falls back to 1.
TEST(BondTypeFromInterchange, Table) {
    struct Case {
        const char* name;
        int16_t order;
        int32_t display, display2, position;
        SVBondCodes expected;
    };
    // For double bonds the expected display is a set of bits. Position 0 gives 0x02, 1 gives 0x00
    // and 2 gives 0x01; adding 256 to the position adds 0x08, so 258 = 256 + 2 gives 0x09. A
    // dashed second line adds 0x04.
    const Case cases[] = {
        {"single solid", 1, 0, 0, 0, {1, 1}},
        {"single dash", 1, 1, 0, 0, {1, 2}},
        {"single hollow wedge end", 1, 10, 0, 0, {1, 11}},
        {"single, display out of range", 1, 11, 0, 0, {1, 1}},
        {"double centred", 2, 0, 0, 0, {2, 0x02}},
        {"double right", 2, 0, 0, 1, {2, 0x00}},
        {"double, user left", 2, 0, 0, 258, {2, 0x09}},
        {"double, user right", 2, 0, 0, 257, {2, 0x08}},
        {"double, second line dashed", 2, 0, 1, 1, {2, 0x04}},
        {"double bold", 2, 5, 0, 1, {2, 0x10}},
        {"double wavy", 2, 8, 0, 1, {2, 0x20}},
        {"1.5 dash", 128, 1, 0, 0, {2, 0x40 | 0x02}},
        {"1.5 with dashed second line", 128, 0, 1, 2, {2, 0x04 | 0x01}},
        {"1.5 hash", 128, 2, 0, 0, {1, 3}},
        {"2.5 solid solid", 256, 0, 0, 0, {2, 1}},
        {"2.5 solid dash", 256, 0, 1, 0, {3, 1}},
        {"3.5 solid", 512, 0, 0, 0, {3, 1}},
        {"3.5 dash", 512, 1, 0, 0, {4, 1}},
        {"triple", 4, 0, 0, 0, {3, 1}},
        {"quadruple", 8, 0, 0, 0, {4, 1}},
        {"any", -1, 0, 0, 0, {1, 14}},
        {"single or double", 3, 0, 0, 0, {1, 15}},
        {"double or aromatic", 130, 0, 0, 0, {1, 16}},
        {"single or aromatic", 129, 0, 0, 0, {1, 17}},
        {"dative", 4096, 3, 0, 0, {1, 12}},
        {"hydrogen", 0, 3, 0, 0, {1, 1}},
        {"ionic and others", 16384, 0, 0, 0, {1, 1}},
    };
    for (const Case& c : cases) {
        const SVBondCodes codes = BondTypeFromInterchange(c.order, c.display, c.display2, c.position);
        // The row name is printed on failure, since the rows share these two checks.
        EXPECT_EQ(codes.order, c.expected.order) << c.name;
        EXPECT_EQ(codes.display, c.expected.display) << c.name;
    }
}
