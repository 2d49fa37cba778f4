// Bezier paths of ellipses, arcs and wavy lines, and their flattening.
#include <gtest/gtest.h>

#include <cmath>

#include "drawing/portable/BezierPoints.h"

namespace {

// Small figures with values that can be worked out by hand are given to the path builders, and
// single points of the result are checked. A path is a list of triples, incoming handle, anchor,
// outgoing handle, so the anchors are at 1, 4, 7 and so on, and a segment runs from one anchor to
// the next by way of the two handles between them. DPoint is written y first: {0, 50} lies to the
// right. The builders replace what the vector held, while the flattening tests clear it before
// each further call.
constexpr double kPi = 3.14159265358979323846;

TEST(BezierPoints, CircleStartsLeftAndRunsDown) {
    std::vector<DPoint> points;
    Ellipse_BezierPoints({0, 0}, {0, 50}, 1, points);
    ASSERT_EQ(points.size(), 12u);
    EXPECT_NEAR(points[1].x, -50, 1e-12);
    EXPECT_NEAR(points[4].y, 50, 1e-12) << "then the bottom";
    EXPECT_NEAR(points[7].x, 50, 1e-12);
    EXPECT_NEAR(points[10].y, -50, 1e-12);
    EXPECT_NEAR(points[2].y, 0.55197 * 50, 1e-12) << "handle factor";
    // The ratio 0.4 makes the other semi-axis 0.4 * 50 = 20; the given one stays 50 and now
    // appears at the second anchor.
    Ellipse_BezierPoints({0, 0}, {0, 50}, 0.4, points);
    EXPECT_NEAR(points[1].y, 20, 1e-12) << "the other semi-axis, a quarter turn on";
    EXPECT_NEAR(points[4].x, 50, 1e-12);
}

TEST(BezierPoints, ArcKeepsItsQuartersAndRefitsTheLast) {
    std::vector<DPoint> points;
    Arc_BezierPoints({0, 0}, {0, 100}, -90, 90, points);
    ASSERT_EQ(points.size(), 6u);
    // The last anchor and its incoming handle. A quarter sweep gives 4/3 * tan(22.5 degrees) * 100
    // = 55.228, a little more than the circle's own 55.197.
    const double w = std::hypot(points[3].x - points[4].x, points[3].y - points[4].y);
    EXPECT_NEAR(w, 4.0 / 3.0 * std::tan(kPi / 8) * 100, 1e-9) << "(4/3) tan(sweep / 4) of the radius";
    Arc_BezierPoints({0, 0}, {0, 100}, 0, 200, points);
    // 200 degrees are two quarters and a rest of 20: three segments, four anchors, 12 points. 300
    // degrees need one segment more.
    EXPECT_EQ(points.size(), 12u);
    Arc_BezierPoints({0, 0}, {0, 100}, 0, 300, points);
    EXPECT_EQ(points.size(), 15u);
    Arc_BezierPoints({0, 0}, {0, 100}, 0, 450, points);
    EXPECT_EQ(points.size(), 12u) << "beyond a turn: the full circle";
}

// Every segment of an arc has its midpoint on the circle it follows: the whole quarters within the
// circle's own handle error, the last segment exactly, at any sweep and start.
TEST(BezierPoints, ArcSegmentMidpointsLieOnTheCircle) {
    // Away from the origin and with unlike coordinates, so a forgotten centre or swapped axes
    // would show.
    const DPoint centre{40, -25};
    const double r = 500;
    for (double start : {-90.0, 0.0, 37.0}) {
        for (double sweep : {10.0, 45.0, 90.0, 120.0, 180.0, 200.0, 270.0, 300.0, -135.0}) {
            std::vector<DPoint> points;
            Arc_BezierPoints(centre, {centre.y, centre.x + r}, start, sweep, points);
            ASSERT_GE(points.size(), 6u);
            // An open path has one segment less than it has triples.
            const size_t segments = points.size() / 3 - 1;
            for (size_t k = 0; k < segments; ++k) {
                const DPoint& p0 = points[3 * k + 1];
                const DPoint& p1 = points[3 * k + 2];
                const DPoint& p2 = points[3 * k + 3];
                const DPoint& p3 = points[3 * k + 4];
                // A cubic curve at its middle weighs its four points 1, 3, 3, 1 over 8.
                const double my = (p0.y + 3 * p1.y + 3 * p2.y + p3.y) / 8;
                const double mx = (p0.x + 3 * p1.x + 3 * p2.x + p3.x) / 8;
                const double radius = std::hypot(my - centre.y, mx - centre.x);
                // With the factor 0.55197 the middle of a whole quarter lies about 0.083 inside a
                // radius of 500, within the 0.125 allowed; the refitted last segment gets 5e-7.
                const double tolerance = k + 1 == segments ? 1e-9 * r : 2.5e-4 * r;
                EXPECT_NEAR(radius, r, tolerance) << "start " << start << " sweep " << sweep << " segment " << k;
                EXPECT_NEAR(std::hypot(p3.y - centre.y, p3.x - centre.x), r, 1e-9 * r) << "anchor on the circle";
            }
        }
    }
}

TEST(BezierPoints, WavyLineFitsWholeHalfWaves) {
    std::vector<DPoint> points;
    Geom_WavyLinePoints({0, 0}, {0, 105}, {0, 20}, points);
    // 105 / 20 rounds to 5 half-waves of 21: 6 anchors on the line, 5 peaks.
    ASSERT_EQ(points.size(), 3u * 11);
    EXPECT_EQ(points[1], (DPoint{0, 0}));
    EXPECT_NEAR(points.back().x, 105 + 0, 1e-9);
    EXPECT_NEAR(points[points.size() - 2].x, 105, 1e-9) << "ends on the end point";
    // Anchors on the line and peaks take turns: 1 is the start, 4 a peak, 7 the line again at 21.
    // A peak stands half a half-wave off the line, 21 / 2 = 10.5.
    EXPECT_NEAR(points[4].y, 10.5, 1e-9) << "first bulge to the right of travel (+y for +x)";
    EXPECT_NEAR(points[10].y, -10.5, 1e-9) << "then the other side";
    EXPECT_NEAR(points[7].x, 21, 1e-9);
    std::vector<DPoint> none;
    Geom_WavyLinePoints({0, 0}, {0, 0}, {0, 20}, none);
    EXPECT_TRUE(none.empty());
}

TEST(BezierPoints, FlatteningSteps) {
    std::vector<DPoint> out;
    Bezier_Flatten({{0, -1}, {0, 0}, {0, 1}}, false, 20, out);
    EXPECT_EQ(out.size(), 1u) << "one open triple: its anchor";
    out.clear();
    Bezier_Flatten({{0, -1}, {0, 0}, {0, 1}, {0, 9}, {0, 10}, {0, 11}}, false, 20, out);
    // The control polygon is 10 long, too short for more than the least number of steps, 8; the
    // start anchor makes 9 points.
    EXPECT_EQ(out.size(), 9u) << "a short segment in 8 steps";
    out.clear();
    Bezier_Flatten({{0, -1}, {0, 0}, {0, 100}, {0, 900}, {0, 1000}, {0, 1001}}, false, 20, out);
    // 100 + 800 + 100 = 1000 units make 50 steps, plus the start. The outer handles at -1 and 1001
    // do not count.
    EXPECT_EQ(out.size(), 51u) << "one step per 20 units of control polygon";
    out.clear();
    Bezier_Flatten({{0, -1}, {0, 0}, {0, 1}}, true, 20, out);
    EXPECT_EQ(out.size(), 9u) << "a closed triple runs back to itself";
}


TEST(BezierPoints, RoundedRectAndLobe) {
    std::vector<DPoint> points;
    Outline_RoundedRect(DRect{0, 0, 100, 200}, 0, points);
    // Eight triples, two for each corner, even when the radius is 0 and they fall together.
    ASSERT_EQ(points.size(), 24u);
    for (const DPoint& p : points)
        EXPECT_TRUE((p.y == 0 || p.y == 100) && (p.x == 0 || p.x == 200)) << "radius 0: the corners";
    Outline_RoundedRect(DRect{0, 0, 100, 200}, 10, points);
    EXPECT_EQ(points[4], (DPoint{10, 0})) << "up the left side to the top corner's arc";
    // The handle before the anchor at x = 10 reaches back by 0.55197 of the radius, to 4.4803.
    EXPECT_NEAR(points[6].x, 10 - 5.5197, 1e-9);

    Shape_LobeCurve(0, 0, 100, 0, false, points);
    ASSERT_EQ(points.size(), 12u);
    EXPECT_EQ(points[1], (DPoint{0, 0})) << "the pointed end at the tip";
    EXPECT_EQ(points[7], (DPoint{0, 100})) << "the round end one axis further";
    EXPECT_NEAR(points[4].y, -29.124, 1e-9) << "the side bulge";
    Shape_LobeCurve(0, 0, 100, 0, true, points);
    // The handle falls on its anchor, so the curve has no rounding there.
    EXPECT_EQ(points[0], points[1]) << "a narrow lobe comes to a point";
}

} // namespace
