// Rectangle rules, rounded division, distances, bounds and transforms.
#include "framework/portable/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <vector>

// Googletest uses these operators to print rectangles when a comparison fails. They stand outside
// the unnamed namespace so that its templates can find them by the argument's type. The order
// printed, top, left, bottom, right, is also that of the braces in the cases.
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << '{' << r.top << ',' << r.left << ',' << r.bottom << ',' << r.right << '}';
}
std::ostream& operator<<(std::ostream& os, const DRect& r) {
    return os << '{' << r.top << ',' << r.left << ',' << r.bottom << ',' << r.right << '}';
}

namespace {

struct RectCase {
    const char* name;
    Rect a, b, expected;
};

TEST(GeometryTest, RectUnionTreatsOnlyAllZeroAsEmpty) {
    // Only {0,0,0,0} is left out of a union. The rectangle {3,3,3,3} has no area either, yet it
    // pulls the result's top left corner to 3,3.
    const RectCase cases[] = {
        {"empty and rect", {0, 0, 0, 0}, {5, 5, 10, 10}, {5, 5, 10, 10}},
        {"rect and empty", {5, 5, 10, 10}, {0, 0, 0, 0}, {5, 5, 10, 10}},
        {"zero area, not all zero", {3, 3, 3, 3}, {5, 5, 10, 10}, {3, 3, 10, 10}},
        {"overlapping", {0, 2, 4, 6}, {1, -1, 8, 3}, {0, -1, 8, 6}},
    };
    for (const RectCase& c : cases) {
        Rect out;
        EXPECT_EQ(Rect_Union(out, c.a, c.b), c.expected) << c.name;
    }
}

TEST(GeometryTest, RectIntersectCollapsesEachAxisOnItsOwn) {
    // Where an axis has no overlap, its far edge is set to its near edge. With 0 to 10 against 20
    // to 30 the top becomes 20 and the bottom follows to 20, while the horizontal overlap 5 to 8
    // survives. The all-zero rectangle gets no special treatment here, unlike in the union.
    const RectCase cases[] = {
        {"vertical gap keeps horizontal overlap", {0, 0, 10, 10}, {20, 5, 30, 8}, {20, 5, 20, 8}},
        {"horizontal gap keeps vertical overlap", {0, 0, 10, 10}, {2, 20, 8, 30}, {2, 20, 8, 20}},
        {"overlap", {0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}},
        {"with empty", {0, 0, 0, 0}, {5, 5, 10, 10}, {5, 5, 5, 5}},
    };
    for (const RectCase& c : cases) {
        Rect out;
        EXPECT_EQ(Rect_Intersect(out, c.a, c.b), c.expected) << c.name;
    }
}

TEST(GeometryTest, OutputMayBeAnInput) {
    Rect a{0, 0, 10, 10};
    const Rect b{5, 5, 15, 15};
    // The output is the first input here and the second in the union below, so neither function
    // may write a field before it has finished reading what depends on it.
    Rect_Intersect(a, a, b);
    EXPECT_EQ(a, (Rect{5, 5, 10, 10}));
    Rect c{5, 5, 10, 10};
    Rect_Union(c, Rect{0, 0, 1, 1}, c);
    EXPECT_EQ(c, (Rect{0, 0, 10, 10}));
}

TEST(GeometryTest, RectInflateDoesNotNormalise) {
    Rect r{0, 0, 4, 4};
    // The rectangle is changed in place, so the second call starts from the inverted {3,3,1,1}.
    // Growing that by 5 gives 3-5=-2 and 1+5=6, which would come out differently had the first
    // result been put in order.
    EXPECT_EQ(Rect_Inflate(r, -3), (Rect{3, 3, 1, 1}));
    EXPECT_EQ(Rect_Inflate(r, 5), (Rect{-2, -2, 6, 6}));
}

TEST(GeometryTest, RoundDivToShort) {
    struct Case {
        int32_t value;
        int16_t divisor;
        int32_t expected;
    };
    // Halves round away from zero: 5/2 gives 3 and -5/2 gives -3, while 7/3 gives 2. A divisor of
    // 0 returns the value undivided. Results are held to the range of 16 bits, and the cases at
    // the ends of the 32-bit range check that rounding does not overflow first.
    const Case cases[] = {
        {7, 0, 7},
        {100000, 1, 32767},
        {-100000, 1, -32768},
        {5, 2, 3},
        {-5, 2, -3},
        {7, 3, 2},
        {4, 3, 1},
        {0, 5, 0},
        {INT32_MAX, 1, 32767},
        {INT32_MIN, 1, -32768},
        {INT32_MAX, 2, 32767},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Math_RoundDivToShort(c.value, c.divisor), c.expected) << c.value << " / " << c.divisor;
}

TEST(GeometryTest, LineDistanceSquared) {
    const DPoint p{3, 4}; // y 3, x 4
    EXPECT_DOUBLE_EQ(Geom_LineDistanceSquared(p, DPoint{0, 0}, DPoint{0, 10}), 9.0) << "line along x";
    EXPECT_DOUBLE_EQ(Geom_LineDistanceSquared(p, DPoint{0, 100}, DPoint{0, 110}), 9.0) << "line is unbounded";
    // Ends this close count as a single point, so the result is 3*3+4*4=25. Measured to the line
    // through them, which runs along y, it would be 4*4=16.
    EXPECT_DOUBLE_EQ(Geom_LineDistanceSquared(p, DPoint{0, 0}, DPoint{0.05, 0}), 25.0)
        << "ends 0.05 apart: distance to a";
}

TEST(GeometryTest, PointListBounds) {
    struct Case {
        const char* name;
        std::vector<DPoint> points;
        DRect expected;
    };
    // Points at exactly 0,0 are skipped wherever they stand, so {0,0} with {5,5} gives {5,5,5,5}.
    // One zero coordinate is not enough to be skipped: {0,2} widens the bounds. With no points
    // left the result is all zero.
    const Case cases[] = {
        {"empty", {}, {0, 0, 0, 0}},
        {"origin alone", {{0, 0}}, {0, 0, 0, 0}},
        {"origin first", {{0, 0}, {5, 5}}, {5, 5, 5, 5}},
        {"origin last", {{5, 5}, {0, 0}}, {5, 5, 5, 5}},
        {"spread", {{1, 2}, {-3, 7}, {4, -1}}, {-3, -1, 4, 7}},
        {"axis point widens", {{5, 5}, {0, 2}}, {0, 2, 5, 5}},
    };
    for (const Case& c : cases) {
        // Starting from nines shows whether the function really writes the result when the list is
        // empty.
        DRect out{9, 9, 9, 9};
        EXPECT_EQ(PointList_GetBounds(out, c.points.data(), c.points.size()), c.expected) << c.name;
    }
}

void ExpectNear(const DPoint& actual, const DPoint& expected, const char* what) {
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
}

TEST(GeometryTest, TransformsComposeAndMap) {
    VwTransform t;
    // The inner call runs first and hands on t. The point y 3, x 5 is doubled to 6, 10, then x
    // gains 1 and y loses 1, which gives 5, 11. The shift takes x before y, while points list y
    // first.
    Transform_Translate(Transform_Scale(t, 2.0), 1.0, -1.0); // scale, then shift
    DPoint p;
    ExpectNear(Transform_MapPoint(t, p, DPoint{3, 5}), DPoint{5, 11}, "scale then translate");

    VwTransform r;
    Transform_Rotate(r, std::numbers::pi / 2);
    ExpectNear(Transform_MapPoint(r, p, DPoint{0, 1}), DPoint{1, 0}, "a quarter turn takes x to y");

    VwTransform s;
    // The shift comes first, so both coordinates are 2 when scaling starts: y becomes 2*3=6 and x
    // 2*2=4.
    Transform_ScaleXY(Transform_Translate(s, 1, 1), 2, 3);
    ExpectNear(Transform_MapPoint(s, p, DPoint{1, 1}), DPoint{6, 4}, "ScaleXY scales the shift too");

    VwTransform u{1, 1, 0, 1, 2, 0}; // a shear with a shift
    VwTransform squared = u;
    // Output and input are the same object, so the product must not be built from elements already
    // overwritten. The shear and shift are there to make such a mix-up visible.
    Transform_Concat(squared, squared);
    DPoint once, twice, direct;
    Transform_MapPoint(u, once, DPoint{2, 3});
    Transform_MapPoint(u, twice, once);
    ExpectNear(Transform_MapPoint(squared, direct, DPoint{2, 3}), twice, "concat with itself squares");
}

TEST(GeometryTest, MapRectKeepsCornersInPlace) {
    const VwTransform mirror{-1, 0, 0, 1, 0, 0};
    DRect out;
    Transform_MapRect(mirror, out, DRect{0, 1, 2, 3});
    // Each edge is mapped by itself: left 1 becomes -1 and right 3 becomes -3. A caller that needs
    // left below right has to sort the edges.
    EXPECT_EQ(out, (DRect{0, -1, 2, -3}));
    EXPECT_GT(out.left, out.right) << "a mirroring transform is not reordered";
}

TEST(GeometryTest, FromSegmentsCarriesOneSegmentOntoTheOther) {
    const DPoint p0{1, 1}, p1{1, 3}, q0{5, 5}, q1{9, 5}; // length 2 along x onto length 4 along y
    VwTransform t;
    Transform_FromSegments(t, p0, p1, q0, q1);
    DPoint out;
    ExpectNear(Transform_MapPoint(t, out, p0), q0, "p0 onto q0");
    ExpectNear(Transform_MapPoint(t, out, p1), q1, "p1 onto q1");
    double sx, sy;
    Transform_GetScaleFactors(t, sx, sy);
    // Length 2 is carried onto length 4, so both factors are 4/2=2; the turn from x to y does not
    // affect them.
    EXPECT_NEAR(sx, 2.0, 1e-12);
    EXPECT_NEAR(sy, 2.0, 1e-12);
}

TEST(GeometryTest, FromSegmentsOfAPointIsTheIdentity) {
    // The threes would show any element the function leaves unset. A source segment of length 0
    // gives no scale or angle, so the result is the plain identity, without even a shift towards
    // the target.
    VwTransform t{3, 3, 3, 3, 3, 3};
    Transform_FromSegments(t, DPoint{2, 2}, DPoint{2, 2}, DPoint{0, 0}, DPoint{5, 5});
    const VwTransform identity;
    EXPECT_TRUE(t.a == identity.a && t.b == 0 && t.c == 0 && t.d == 1 && t.tx == 0 && t.ty == 0);
    EXPECT_TRUE(std::isfinite(t.a) && std::isfinite(t.tx));
}

TEST(GeometryTest, IsScaling) {
    struct Case {
        const char* name;
        VwTransform t;
        bool expected;
    };
    // After a turn by 0.7 the axis lengths may miss 1 by a rounding error, so the test for scaling
    // has to allow for that.
    VwTransform rotated;
    Transform_Translate(Transform_Rotate(rotated, 0.7), 10, 20);
    // What counts is whether an axis changes its length. A mirror turns a into -1 but keeps the
    // length at 1, so it is not a scaling; a change along one axis alone is enough to be one.
    const Case cases[] = {
        {"identity", VwTransform{}, false},
        {"rotation and shift", rotated, false},
        {"uniform scale", VwTransform{2, 0, 0, 2, 0, 0}, true},
        {"x only", VwTransform{1.5, 0, 0, 1, 0, 0}, true},
        {"y only", VwTransform{1, 0, 0, 0.5, 0, 0}, true},
        {"mirror", VwTransform{-1, 0, 0, 1, 0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Transform_IsScaling(c.t), c.expected) << c.name;
}

} // namespace
