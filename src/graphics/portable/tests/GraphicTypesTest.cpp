// The graphic type table: classes by code and the line-style changes.
#include <gtest/gtest.h>

#include <map>

#include "graphics/portable/GraphicTypes.h"

namespace {

// The expected counts add up to 129, one for each code from 0 to 128, so adding a type or moving
// one to another class makes a count fail here.
TEST(GraphicTypes, ClassesCountAsTheFactoriesRegisterThem) {
    std::map<GraphicClass, int> counts;
    for (int32_t code = 0; code < kGraphicTypeCount; ++code) ++counts[GraphicType_Class(code)];
    EXPECT_EQ(counts[GraphicClass::Straight], 32);
    EXPECT_EQ(counts[GraphicClass::Rectangle], 17);
    EXPECT_EQ(counts[GraphicClass::Arc], 32);
    EXPECT_EQ(counts[GraphicClass::Oval], 10);
    EXPECT_EQ(counts[GraphicClass::Circle], 10);
    EXPECT_EQ(counts[GraphicClass::Orbital], 15);
    EXPECT_EQ(counts[GraphicClass::Charge], 13);
}

// Ties two views of the table together: the class chosen for a code and the flag bits stored for
// it must not drift apart.
TEST(GraphicTypes, FlagWordsAgreeWithTheClasses) {
    for (int32_t code = 0; code < kGraphicTypeCount; ++code) {
        const uint32_t f = GraphicType_Flags(code);
        switch (GraphicType_Class(code)) {
        case GraphicClass::Arc: EXPECT_NE(f & GraphicFlag::SweepClass, 0u) << code; break;
        case GraphicClass::Rectangle: EXPECT_NE(f & GraphicFlag::Rectangle, 0u) << code; break;
        case GraphicClass::Circle: EXPECT_NE(f & GraphicFlag::Circle, 0u) << code; break;
        case GraphicClass::Oval: EXPECT_NE(f & GraphicFlag::Oval, 0u) << code; break;
        case GraphicClass::Orbital: EXPECT_NE(f & GraphicFlag::Orbital, 0u) << code; break;
        case GraphicClass::Charge:
            // Either bit will do, since the charge class holds both signs and electron marks.
            EXPECT_NE(f & (GraphicFlag::Sign | GraphicFlag::Electron), 0u) << code;
            break;
        // Straight types are checked by the absence of the sweep, rectangle and circle bits.
        case GraphicClass::Straight:
            EXPECT_EQ(f & (GraphicFlag::SweepClass | GraphicFlag::Rectangle | GraphicFlag::Circle), 0u) << code;
            break;
        }
    }
    // -1 and 129 lie just outside the codes 0 to 128 and must give an empty flag word.
    EXPECT_EQ(GraphicType_Flags(-1), 0u);
    EXPECT_EQ(GraphicType_Flags(129), 0u);
    EXPECT_EQ(GraphicType_HeadClass(1), 2) << "medium head";
    // Sweeps are signed degrees, so the sign carries the direction; codes without an arc, such as
    // 1 and 46, give 0.
    const struct {
        int32_t code, sweep;
    } sweeps[] = {{6, -270}, {9, -90}, {12, 270}, {14, 120}, {35, -270}, {38, -90}, {105, -270}, {1, 0}, {46, 0}};
    for (const auto& c : sweeps) EXPECT_EQ(GraphicType_ArcSweep(c.code), c.sweep) << c.code;
}

// Setting one style can drop others, because the result must be another code of the table. Filling
// the bold dashed circle 117 gives 83, and unfilling 83 gives the plain circle 46, so bold and
// dashes do not come back. Bold and dashed do combine, as 101 to 117 shows.
TEST(GraphicTypes, LineStyleChanges) {
    const struct {
        const char* name;
        int32_t code;
        GraphicStyle style;
        // True adds the style and false removes it; removing one the type lacks returns the same
        // code.
        bool on;
        int32_t expected;
    } cases[] = {
        {"filled bold dashed circle", 117, GraphicStyle::Filled, true, 83},
        {"unfilled filled circle", 83, GraphicStyle::Filled, false, 46},
        {"bold drops the shadow", 43, GraphicStyle::Bold, true, 112},
        {"unshaded plain circle unchanged", 46, GraphicStyle::Shaded, false, 46},
        {"bold keeps dashed", 101, GraphicStyle::Bold, true, 117},
        {"dashed keeps bold", 110, GraphicStyle::Dashed, true, 118},
        {"unbold bold dashed rounded box", 119, GraphicStyle::Bold, false, 103},
        {"unbold a shaded circle unchanged", 47, GraphicStyle::Bold, false, 47},
        {"shaded rounded box", 45, GraphicStyle::Shaded, true, 80},
        {"plain arc 120 bold", 37, GraphicStyle::Bold, true, 115},
        {"bold dashed arc 90 not dashed", 124, GraphicStyle::Dashed, false, 116},
        {"arc never filled", 35, GraphicStyle::Filled, true, 35},
        {"arrow unchanged", 1, GraphicStyle::Bold, true, 1},
        {"curved arrow unchanged", 6, GraphicStyle::Dashed, true, 6},
        {"bracket pair unchanged", 39, GraphicStyle::Filled, true, 39},
        {"orbital unchanged", 52, GraphicStyle::Shaded, true, 52},
        {"s orbital counts as a circle", 92, GraphicStyle::Bold, true, 109},
    };
    for (const auto& c : cases) EXPECT_EQ(GraphicType_Restyled(c.code, c.style, c.on), c.expected) << c.name;
}

TEST(GraphicTypes, BracketsAndSymbols) {
    for (int32_t code : {39, 40, 41, 61, 74, 75, 76, 98, 99, 100, 125, 62, 63, 64, 65, 66, 67, 77, 78})
        EXPECT_TRUE(GraphicType_IsBracketOrSymbol(code)) << code;
    // 42 directly follows the accepted 41, and 0 and 128 are the ends of the code range.
    for (int32_t code : {0, 42, 46, 58, 128}) EXPECT_FALSE(GraphicType_IsBracketOrSymbol(code)) << code;
}

} // namespace
