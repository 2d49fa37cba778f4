// Graphic geometry: arrowheads and shaft ends, offsets, bounds of symbols and arcs, oval outlines
// and shadows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "graphics/portable/ArrowGeometry.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// DPoint lists y before x, so {0, 100} is a point 100 to the right, not 100 down. Sweep is left at
// its default; the arc tests set it themselves.
ArrowGeometryInput Input(int32_t code, DPoint p1, DPoint p2, double lineWidth = 1) {
    ArrowGeometryInput in;
    in.code = code;
    in.p1 = p1;
    in.p2 = p2;
    in.lineWidth = lineWidth;
    in.boldWidth = 4;
    in.labelSize = 40;
    in.scale = 1;
    return in;
}

// The expected outline runs tip, corner, shaft end, corner, tip. The shaft ends at 7/8 of the head
// length, 0.875 * 15 = 13.125, while the corners lie at the full 15, so the back of the head is
// notched.
TEST(ArrowHeads, MediumSolidArrowAlongX) {
    const ArrowGeometry g = Arrow_BuildGeometry(Input(1, {0, 0}, {0, 100}));
    EXPECT_DOUBLE_EQ(g.shaftEnd.x, 13.125) << "seven eighths of u = 15";
    ASSERT_EQ(g.outlines.size(), 1u);
    const GraphicOutline& head = g.outlines[0];
    ASSERT_EQ(head.size(), 5u);
    EXPECT_EQ(head[0], (DPoint{0, 0})) << "the tip";
    EXPECT_EQ(head[4], (DPoint{0, 0})) << "closed";
    EXPECT_EQ(head[1], (DPoint{-5.75, 15})) << "the corner on the negative side, one pixel wider";
    EXPECT_EQ(head[3], (DPoint{4.75, 15}));
    EXPECT_EQ(head[2], g.shaftEnd);
}

TEST(ArrowHeads, HeadLengthLimits) {
    // The arrow is only 12 long, and 7 is seven eighths of the reduced head length 8.
    EXPECT_DOUBLE_EQ(Arrow_BuildGeometry(Input(1, {0, 0}, {0, 12})).shaftEnd.x, 7) << "u cut to 8";
    const ArrowGeometry bold = Arrow_BuildGeometry(Input(3, {0, 0}, {0, 1000}, 2));
    EXPECT_DOUBLE_EQ(bold.shaftEnd.x, 0.875 * 90) << "bold large: factor 180";
    EXPECT_TRUE(Arrow_BuildGeometry(Input(58, {0, 0}, {0, 100})).outlines.empty()) << "a line has no head";
    EXPECT_TRUE(Arrow_BuildGeometry(Input(10, {0, 0}, {0, 100})).outlines.empty()) << "outline arrows";

    // An arrow shorter than a pixel (a click, or points from a file) has no head.
    for (const DPoint p2 : {DPoint{5, 7}, DPoint{5, 7.5}, DPoint{5.6, 7.6}}) {
        // One code each of the solid, bold, one-sided and resonance arrows. The first point pair
        // has zero length, where a direction can't be formed by dividing; the last is 0.6 by 0.6,
        // about 0.85 long and still under a pixel.
        for (int32_t code : {1, 3, 21, 68}) {
            const ArrowGeometry g = Arrow_BuildGeometry(Input(code, {5, 7}, p2));
            EXPECT_TRUE(g.outlines.empty()) << code;
            EXPECT_EQ(g.shaftEnd, (DPoint{5, 7})) << code;
            EXPECT_TRUE(std::isfinite(g.bounds.top) && std::isfinite(g.bounds.right)) << code;
        }
    }
    EXPECT_FALSE(Arrow_BuildGeometry(Input(1, {5, 7}, {5, 8})).outlines.empty()) << "a pixel long has one";
}

TEST(ArrowHeads, CurvedHeadOnATightArcIsLimitedBySweep) {
    ArrowGeometryInput in = Input(9, {0, 1}, {0, 0}, 10); // radius 1, chord 67.5
    in.sweep = 90;
    const ArrowGeometry g = Arrow_BuildGeometry(in);
    // The head's share of the sweep is 90 * 0.116355, about 10.47 degrees. With the centre at the
    // origin and the tip at angle 0 on the unit circle, the shaft end is at (cos e, sin e), and
    // reversing the sweep flips only y.
    const double e = 90 * 0.116355 * kPi / 180;
    EXPECT_NEAR(g.shaftEnd.x, std::cos(e), 1e-12);
    EXPECT_NEAR(g.shaftEnd.y, std::sin(e), 1e-12) << "turned toward the sweep";
    in.sweep = -90;
    EXPECT_NEAR(Arrow_BuildGeometry(in).shaftEnd.y, -std::sin(e), 1e-12);
}

TEST(ArrowHeads, OneSidedOffsetDependsOnDirection) {
    // Tip right of the tail with a thin line: no offset, the tip is the arrow's point.
    const ArrowGeometry right = Arrow_BuildGeometry(Input(22, {0, 100}, {0, 0}, 1));
    // ASSERT rather than EXPECT, because the next check indexes the outline and must not run if
    // there is none.
    ASSERT_EQ(right.outlines.size(), 1u);
    EXPECT_EQ(right.outlines[0][0], (DPoint{0, 100}));
    // Pointing the other way: the exact half line width across the shaft.
    const ArrowGeometry left = Arrow_BuildGeometry(Input(22, {0, 0}, {0, 100}, 1));
    // The absolute value fixes the size of the offset and leaves its side open.
    EXPECT_DOUBLE_EQ(std::fabs(left.outlines[0][0].y), 0.5);
    EXPECT_EQ(left.outlines[0].size(), 4u);
}

TEST(ArrowHeads, ResonanceAndEquilibriumShapes) {
    const ArrowGeometry resonance = Arrow_BuildGeometry(Input(69, {0, 0}, {0, 100}));
    ASSERT_EQ(resonance.outlines.size(), 1u);
    // Two heads of five points in one outline: 0 to 4 at the first tip and 5 to 9 at the second,
    // so point 7 matches point 2 of the first head.
    ASSERT_EQ(resonance.outlines[0].size(), 10u);
    EXPECT_EQ(resonance.outlines[0][5], (DPoint{0, 100})) << "the second tip";
    EXPECT_DOUBLE_EQ(resonance.outlines[0][7].x, 100 - 13.125) << "mirrored shaft end";
    const ArrowGeometry equilibrium = Arrow_BuildGeometry(Input(72, {0, 0}, {0, 100}, 4));
    ASSERT_EQ(equilibrium.outlines.size(), 2u);
    // The product is negative only if both tips are off the axis and on different sides of it.
    EXPECT_LT(equilibrium.outlines[0][0].y * equilibrium.outlines[1][0].y, 0) << "half heads on opposite sides";
}

TEST(ArrowGeometry, PerpendicularOffsetSnapsToHalfPixels) {
    EXPECT_EQ(Arrow_PerpendicularOffset({0, 0}, {0, 100}, 1.5, 1), (DPoint{}));
    const DPoint o = Arrow_PerpendicularOffset({0, 0}, {0, 100}, 3.3, 1);
    EXPECT_DOUBLE_EQ(o.y, 1.5) << "1.65 to the nearest half pixel";
    EXPECT_DOUBLE_EQ(o.x, 0);
    // The last argument is the document units per pixel, so a width of 16 at scale 20 is 0.8
    // pixels and rounds to no offset.
    const DPoint tiny = Arrow_PerpendicularOffset({0, 0}, {0, 100}, 16, 20); // 0.8 px wide
    EXPECT_DOUBLE_EQ(tiny.y, 0) << "at most 1.5 pixels";
    // Half of 31 is 15.5 units, or 0.775 pixels. That is 1.55 half pixels, which round to 2, one
    // full pixel or 20 units.
    const DPoint small = Arrow_PerpendicularOffset({0, 0}, {0, 100}, 31, 20);
    EXPECT_DOUBLE_EQ(small.y, 20) << "0.775 px -> 2 half pixels";
}

TEST(ArrowBounds, SymbolsAndArcs) {
    // Both points coincide, so R is 0 and the first term is (1 + 0) / 9; a quarter of the label
    // size 40 adds the 10.
    ArrowGeometryInput radical = Input(63, {50, 50}, {50, 50});
    const DRect r = Arrow_BuildGeometry(radical).bounds;
    EXPECT_NEAR(r.top, 50 - 1.0 / 9 - 10, 1e-12) << "(LW + R) / 9, then LabelSize / 4";
    EXPECT_NEAR(r.right, 50 + 1.0 / 9 + 10, 1e-12);

    // Radius 100 about the origin, starting at the right; y grows downward, so a positive sweep
    // heads for the bottom.
    ArrowGeometryInput arc = Input(38, {0, 100}, {0, 0});
    arc.sweep = 90;
    DRect b = Arrow_BuildGeometry(arc).bounds;
    EXPECT_DOUBLE_EQ(b.bottom, 100 + 2) << "the end point, then LineWidth twice";
    EXPECT_NEAR(b.left, -2, 1e-9);
    // The end point is now at x = -50 and y = 86.6, yet the bottom stays at 102 because the arc
    // passes through 90 degrees on its way. The left side is -50 less two line widths.
    arc.sweep = 120;
    b = Arrow_BuildGeometry(arc).bounds;
    EXPECT_DOUBLE_EQ(b.bottom, 102) << "the bottom point as an axis extreme";
    EXPECT_NEAR(b.left, -52, 1e-9);
    arc.sweep = -90;
    EXPECT_DOUBLE_EQ(Arrow_BuildGeometry(arc).bounds.top, -102);
}

TEST(ArrowBounds, CirclesAndBrackets) {
    const DRect circle = Arrow_BuildGeometry(Input(46, {0, 50}, {0, 0}, 2)).bounds;
    EXPECT_DOUBLE_EQ(circle.left, -(50 + 1) - 2) << "R + L / 2, then LineWidth";
    const DRect bracket = Arrow_BuildGeometry(Input(74, {100, 0}, {0, 0})).bounds;
    EXPECT_GT(bracket.right, 6) << "the lips point right of the direction";
    const DRect pair = Arrow_BuildGeometry(Input(39, {0, 0}, {160, 100})).bounds;
    // The diagonal of 160 by 100 is about 188.7, and a sixteenth of it is 11.79. The limit is
    // 11.81, so the growth by R / 16 alone would not pass.
    EXPECT_LT(pair.left, -189.0 / 16) << "grows by R / 16";
}

TEST(ArrowOutlines, OvalOutlineAndShadow) {
    const ArrowGeometry oval = Arrow_BuildGeometry(Input(48, {0, 50}, {0, 0}));
    ASSERT_EQ(oval.outlines.size(), 1u);
    DRect b;
    PointList_GetBounds(b, oval.outlines[0].data(), oval.outlines[0].size());
    EXPECT_NEAR(b.left, -50, 1e-9);
    EXPECT_NEAR(b.right, 50, 1e-9);
    EXPECT_NEAR(b.top, -20, 0.1) << "the other semi-axis 0.4 as long";
    EXPECT_NEAR(b.bottom, 20, 0.1);
    EXPECT_TRUE(oval.secondOutlines.empty());

    // Line width 2 makes the shadow shift 4 * 2 = 8, the 8 added to the semi-axes 20 and 50 below.
    const ArrowGeometry shadowed = Arrow_BuildGeometry(Input(127, {0, 50}, {0, 0}, 2));
    ASSERT_EQ(shadowed.secondOutlines.size(), 1u);
    // From the upper right point (about y -7.4) clockwise through the bottom, and its copy
    // shifted by four line widths right and down.
    double top = 1e9, bottom = -1e9;
    for (const DPoint& p : shadowed.secondOutlines[0]) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    EXPECT_GT(top, -8) << "the top of the oval is left out";
    EXPECT_NEAR(bottom, 20 + 8, 0.1) << "the shifted bottom";
    EXPECT_GE(shadowed.bounds.right, 50 + 8) << "reaches the shifted copy";
}

TEST(ArrowOutlines, RectangleShadowOnTheFirstCorner) {
    const ArrowGeometry g = Arrow_BuildGeometry(Input(43, {0, 0}, {100, 200}, 2));
    ASSERT_EQ(g.outlines.size(), 1u);
    ASSERT_EQ(g.outlines[0].size(), 7u);
    EXPECT_EQ(g.outlines[0].front(), g.outlines[0].back());
    // The band is four line widths, 8, and the outer line width adds 2, which makes -10 on the top
    // and the left alike.
    EXPECT_DOUBLE_EQ(g.bounds.top, -8 - 2) << "the band above the top side, then LineWidth";
    EXPECT_DOUBLE_EQ(g.bounds.left, -10);
    ASSERT_EQ(g.secondOutlines.size(), 1u);
    EXPECT_EQ(g.secondOutlines[0][1], (DPoint{100, 200})) << "the edges at the second corner";
}

TEST(ArrowOutlines, AngularRangeStartsPastTheRangeAndWraps) {
    const GraphicOutline square{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}; // 0, 90, 180, 270 degrees
    // The range runs from 45 to 225 degrees, so just the points at 90 and 180 fall inside.
    const GraphicOutline range = Outline_AngularRange({0, 0}, square, kPi / 4, kPi / 4 + kPi);
    ASSERT_EQ(range.size(), 2u);
    EXPECT_EQ(range[0], (DPoint{1, 0}));
    EXPECT_EQ(range[1], (DPoint{0, -1}));
    EXPECT_EQ(Outline_AngularRange({0, 0}, square, 0, 2 * kPi).size(), 4u) << "nothing past: all";
}

} // namespace

namespace {

TEST(ArrowOutlines, OrbitalLobesByType) {
    // The counts are of outlines and second outlines. Code 55 has them the other way round from
    // its neighbours, two and one.
    const struct {
        int32_t code;
        size_t first, second;
    } cases[] = {{50, 1, 1}, {52, 1, 2}, {53, 1, 2}, {54, 1, 2}, {55, 2, 1}, {56, 1, 2}, {91, 1, 2}};
    // EXPECT lets the loop go on after a mismatch, and the streamed code names the case that
    // failed.
    for (const auto& c : cases) {
        const ArrowGeometry g = Arrow_BuildGeometry(Input(c.code, {0, 300}, {0, 0}));
        EXPECT_EQ(g.outlines.size(), c.first) << c.code;
        EXPECT_EQ(g.secondOutlines.size(), c.second) << c.code;
    }
    // The p orbital: a lobe on each side of the nucleus, the bounds over both.
    const ArrowGeometry p = Arrow_BuildGeometry(Input(52, {0, 300}, {0, 0}));
    EXPECT_LT(p.bounds.left, -300);
    EXPECT_GT(p.bounds.right, 300);
    // The small back lobe of an sp3 hybrid reaches 0.4 as far.
    const ArrowGeometry sp3 = Arrow_BuildGeometry(Input(54, {0, 300}, {0, 0}));
    DRect small;
    PointList_GetBounds(small, sp3.outlines[0].data(), sp3.outlines[0].size());
    // 0.4 * 300 = 120, to the left because the main direction points right.
    EXPECT_NEAR(small.left, -120, 1) << "the filled part is the back lobe";
}

} // namespace
