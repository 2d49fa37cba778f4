// Graphic geometry: brackets, parentheses and braces, angles in pixel rectangles, arcs that end in
// a head and the steps of the gradient shading.
#include <gtest/gtest.h>

#include <cmath>

#include "drawing/portable/GraphicGeometry.h"

namespace {

TEST(Brackets, SquareBracketSerifsPointRight) {
    EXPECT_DOUBLE_EQ(Bracket_SerifLength(100), 6.75);
    // From A (y 100) up to B (y 0) on x 0: to the right of an upward direction is +x.
    const auto points = SquareBracket_Points(DPoint{100, 0}, DPoint{0, 0});
    ASSERT_EQ(points.size(), 4u);
    EXPECT_NEAR(points[0].x, 6.75, 1e-12);
    EXPECT_NEAR(points[0].y, 100, 1e-12);
    EXPECT_EQ(points[1], (DPoint{100, 0}));
    EXPECT_EQ(points[2], (DPoint{0, 0}));
    EXPECT_NEAR(points[3].x, 6.75, 1e-12);
}

TEST(Brackets, ParenthesisChordsInsideAndArcReachesTheSideAtMidHeight) {
    // The inset is 100 * (1 - sqrt(3) / 2), about 13.3975: the height of an arc above its chord
    // when radius and chord are equal.
    EXPECT_NEAR(Parenthesis_Inset(100), 13.397, 5e-4);
    // The left element of a pair over {0, 0, 100, 50}: from (100, k) up to (0, k).
    const double k = Parenthesis_Inset(100);
    // Chord and radius are both 100, so the centre forms an equilateral triangle with A and B,
    // 86.6 from the chord. Inset plus 86.6 puts the centre at x 100, and the arc spans 60 degrees,
    // from 240 at A to 300 at B.
    const ParenthesisArc arc = Parenthesis_Arc(DPoint{100, k}, DPoint{0, k});
    EXPECT_NEAR(arc.radius, 100, 1e-9);
    EXPECT_NEAR(arc.centre.y, 50, 1e-9);
    EXPECT_NEAR(arc.centre.x, k + 100 * std::sqrt(3.0) / 2, 1e-9) << "centre to the right of the chord";
    EXPECT_NEAR(arc.centre.x - arc.radius, 0, 1e-9) << "the arc touches the box side";
    EXPECT_EQ(arc.start, 240) << "clockwise from A (lower left) to B";
}

TEST(Brackets, BraceTipsAndPoint) {
    const auto points = Brace_ControlPoints(DPoint{160, 0}, DPoint{0, 0});
    // The 21 points are seven triples with the anchor in the middle, so indexes 1, 10 and 19 are
    // the first, middle and last anchors. With L = 160, L / 16 is 10.
    ASSERT_EQ(points.size(), 21u);
    EXPECT_NEAR(points[1].x, 10, 1e-9) << "each tip turns in by L / 16";
    EXPECT_NEAR(points[10].x, -10, 1e-9) << "the point stands out by L / 16";
    EXPECT_NEAR(points[10].y, 80, 1e-9);
    EXPECT_NEAR(points[19].x, 10, 1e-9);
}

TEST(ArcAngles, PointToAngleClockwiseFromTwelve) {
    // The rectangle is 100 high and 200 wide, and angles are measured as if it were stretched to a
    // square: the top right corner gives 45, not the true 63 degrees.
    const Rect r{0, 0, 100, 200};
    const struct {
        Point p;
        int32_t angle;
    } cases[] = {{{0, 100}, 90 - 90}, {{50, 200}, 90}, {{100, 100}, 180}, {{50, 0}, 270}, {{0, 200}, 45}};
    for (const auto& c : cases)
        EXPECT_EQ(Rect_PointToAngle(r, c.p), c.angle) << c.p.v << "," << c.p.h;
    EXPECT_EQ(Rect_PointToAngle(Rect{5, 5, 5, 50}, Point{0, 0}), 0) << "no height";
}

TEST(ArcAngles, ArcStartsInsideTheHead) {
    const struct {
        int32_t tip, base, start, sweepGrowth;
    } cases[] = {{30, 10, 15, 15}, {5, 350, 353, 12}, {350, 5, 2, -12}};
    for (const auto& c : cases) {
        int32_t start = c.tip, sweep = 90;
        Arc_StartInsideHead(c.base, start, sweep);
        EXPECT_EQ(start, c.start) << "tip " << c.tip << " base " << c.base;
        EXPECT_EQ(sweep - 90, c.sweepGrowth) << "tip " << c.tip << " base " << c.base;
    }
}

TEST(Shading, StepsOfAHundredByForty) {
    const RGBColor fore{0, 0, 0}, back{0xFFFF, 0xFFFF, 0xFFFF};
    const Rect r{0, 0, 40, 100};
    const auto steps = Shade_Steps(r, fore, back);
    // n is half the longer side, 100 / 2 = 50 here and 10 / 2 = 5 in the small shape below.
    ASSERT_EQ(steps.size(), 32u) << "n = 50 gives 32 steps";
    EXPECT_EQ(steps[0].rect, r);
    EXPECT_EQ(steps[0].color, fore);
    const Rect& last = steps.back().rect;
    EXPECT_EQ(last.right - last.left, 100 - 2 * 42) << "inset 42 left and right";
    EXPECT_EQ(last.bottom - last.top, 40 - 2 * 16) << "inset 16 top and bottom";
    // Its centre lies toward the top-left: f = (1/32 + 1) / 4.
    const double f = (1.0 / 32 + 1) / 4;
    EXPECT_EQ((last.top + last.bottom) / 2, static_cast<int32_t>(40 * f));
    EXPECT_EQ((last.left + last.right) / 2, static_cast<int32_t>(100 * f));
    EXPECT_GT(steps.back().color.red, steps[1].color.red) << "lighter toward the highlight";
    EXPECT_EQ(Shade_Steps(Rect{0, 0, 1, 1}, fore, back).size(), 1u) << "E = 1: only the full shape";
    EXPECT_EQ(Shade_Steps(Rect{0, 0, 10, 6}, fore, back).size(), 5u) << "n = 5 steps for a small shape";
}

} // namespace
