/*
 * Checks the plane geometry helpers on small figures whose answers can be worked out by hand.
 * Lines and segments are given as a start point and a direction, and results come back through
 * optional pointers. The line test accepts a meeting point anywhere, while the segment tests also
 * require it to lie within the ends, give or take a tolerance.
 */
#include "perception/kvLineGeometry.h"

#include <gtest/gtest.h>

namespace {
TEST(kvLineGeometry, LineIntersect) {
    // The nines are sentinels: a failed call must leave them as they were.
    kvPoint2 x(9, 9);
    double t = 9.0, u = 9.0;
    EXPECT_FALSE(kvLineIntersect({0, 0}, {1, 0}, {0, 5}, {2, 0}, &x, &t, &u)) << "parallel";
    EXPECT_EQ(x, kvPoint2(9, 9)) << "nothing written";
    EXPECT_EQ(t, 9.0);
    // (0,0)+t(1,1) meets (4,0)+u(0,1) at (4,4), so both parameters are 4, far beyond a segment's
    // end at 1.
    ASSERT_TRUE(kvLineIntersect({0, 0}, {1, 1}, {4, 0}, {0, 1}, &x, &t, &u));
    EXPECT_DOUBLE_EQ(x.x, 4.0);
    EXPECT_DOUBLE_EQ(x.y, 4.0);
    EXPECT_DOUBLE_EQ(t, 4.0);
    EXPECT_DOUBLE_EQ(u, 4.0);
}

TEST(kvLineGeometry, SegmentsCross) {
    // In the tolerance case the second segment runs from y -2.1 to -0.1 and stops just short of
    // the x axis, which 0.1 allows.
    const struct {
        const char* name;
        kvPoint2 P, d1, Q, d2;
        double tolerance;
        bool cross;
    } cases[] = {
        {"crossing in the middles", {0, 0}, {2, 0}, {1, -1}, {0, 2}, 0.0, true},
        {"second segment too short", {0, 0}, {2, 0}, {1, -3}, {0, 2}, 0.0, false},
        {"short, within tolerance", {0, 0}, {2, 0}, {1, -2.1}, {0, 2}, 0.1, true},
        {"beyond the first end", {0, 0}, {2, 0}, {3, -1}, {0, 2}, 0.0, false},
        {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 0}, 1.0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kvSegmentsCross(c.P, c.d1, c.Q, c.d2, nullptr, c.tolerance), c.cross) << c.name;
    kvPoint2 at;
    ASSERT_TRUE(kvSegmentsCross({0, 0}, {2, 0}, {1, -1}, {0, 2}, &at, 0.0));
    EXPECT_EQ(at, kvPoint2(1, 0));
}

TEST(kvLineGeometry, PerpendicularFoot) {
    kvPoint2 foot;
    double t = 0.0, u = 0.0;
    // The returned vector runs from the point to its foot. t is the foot's place along the
    // segment, and u matches the distance 1 over the length 2.
    const kvPoint2 v = kvPerpendicularFoot({1, 1}, {0, 0}, {2, 0}, &foot, &t, &u);
    EXPECT_EQ(foot, kvPoint2(1, 0));
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_DOUBLE_EQ(u, 0.5);
    EXPECT_EQ(v, kvPoint2(0, -1));
    // A direction this short counts as none, and the result is the zero vector.
    EXPECT_EQ(kvPerpendicularFoot({1, 1}, {0, 0}, {0.0001, 0}), kvPoint2(0, 0)) << "no direction";

    bool near = false;
    // The near flag tells whether the point practically lies on the line, separately from whether
    // its foot falls within the segment.
    EXPECT_TRUE(kvFootOnSegment({1, 0.001}, {0, 0}, {2, 0}, nullptr, &near, 0.0));
    EXPECT_TRUE(near);
    EXPECT_TRUE(kvFootOnSegment({1, 1}, {0, 0}, {2, 0}, nullptr, &near, 0.0));
    EXPECT_FALSE(near);
    EXPECT_FALSE(kvFootOnSegment({3, 1}, {0, 0}, {2, 0}, nullptr, &near, 0.0)) << "beyond the end";
    EXPECT_TRUE(kvFootOnSegment({2.1, 1}, {0, 0}, {2, 0}, nullptr, nullptr, 0.1));
}
} // namespace
