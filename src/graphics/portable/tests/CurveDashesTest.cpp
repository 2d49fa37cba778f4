// The dash walk: dashes and gaps along a row, a dash carried round a corner, slanted dashes that
// keep their length, and the dash length with its bold scaling.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/portable/CurveDashes.h"

namespace {

TEST(CurveDashes, DashesAndGapsAlternateAlongARowFromADash) {
    const auto moves = Curve_DashWalk({Point{0, 0}, Point{0, 100}}, 1000);
    ASSERT_EQ(moves.size(), 10u);
    for (size_t i = 0; i < moves.size(); ++i) {
        EXPECT_EQ(moves[i].to.h, 10 * static_cast<int32_t>(i + 1));
        EXPECT_EQ(moves[i].to.v, 0);
        EXPECT_EQ(moves[i].draw, i % 2 == 0) << i;
    }
}

TEST(CurveDashes, AGapUnfinishedAtACornerGoesOnAroundIt) {
    // A dash of 10 to h 10, a gap from there: 5 pixels of it are left at the corner (0, 15) and
    // are walked down the column before the next dash.
    const auto moves = Curve_DashWalk({Point{0, 0}, Point{0, 15}, Point{15, 15}}, 1000);
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_TRUE(moves[0].draw);
    EXPECT_EQ(moves[1].to, (Point{0, 15}));
    EXPECT_FALSE(moves[1].draw);
    EXPECT_EQ(moves[2].to, (Point{5, 15}));
    EXPECT_FALSE(moves[2].draw);
    EXPECT_EQ(moves[3].to, (Point{15, 15}));
    EXPECT_TRUE(moves[3].draw);
}

TEST(CurveDashes, SlantedDashesStayWithinHalfAPixelOfTheLine) {
    const auto moves = Curve_DashWalk({Point{0, 0}, Point{100, 300}}, 700);
    const double length = std::hypot(100.0, 300.0);
    ASSERT_EQ(moves.size(), static_cast<size_t>(std::ceil(length / 7)));
    for (size_t i = 0; i + 1 < moves.size(); ++i) {
        const double at = 7.0 * (i + 1) / length;
        EXPECT_LE(std::fabs(moves[i].to.h - 300 * at), 0.5 + 1e-9) << i;
        EXPECT_LE(std::fabs(moves[i].to.v - 100 * at), 0.5 + 1e-9) << i;
    }
    EXPECT_EQ(moves.back().to, (Point{100, 300}));
}

TEST(CurveDashes, DashLengthAndNoWalkWithoutAPath) {
    EXPECT_EQ(Curve_DashLength(150, 15, false, 60, 15), 1000);
    EXPECT_EQ(Curve_DashLength(150, 15, true, 60, 15), 4000) << "bold dashes by bold width over line width";
    EXPECT_EQ(Curve_DashLength(5, 15, false, 60, 15), 33) << "at most 50: drawn solid";
    EXPECT_TRUE(Curve_DashWalk({Point{3, 3}}, 1000).empty());
    EXPECT_TRUE(Curve_DashWalk({Point{0, 0}, Point{0, 10}}, 0).empty());
}

} // namespace
