// Region wrappers: toolbox field order, none regions and combinations.
#include "framework/Region.h"

#include <gtest/gtest.h>

namespace {

// Checks the region wrappers on small rectangles and one triangle, reading each result back
// through bounds and hit tests. Coordinates go vertical first, in rectangles as in points. The
// tests own the regions they create and dispose of each one, including the empty region that
// stands in for a polygon without points.
TEST(RegionTest, NoneRegionsAreEmptyAndIgnored) {
    EXPECT_TRUE(Rgn_IsEmpty(nullptr));
    EXPECT_FALSE(Region_PtIn(0, 0, nullptr));
    EXPECT_FALSE(Region_RectIn(Rect{0, 0, 5, 5}, nullptr));
    EXPECT_EQ(Region_GetBounds(nullptr), Rect{});
    Region_SetRect(nullptr, Rect{0, 0, 1, 1});
    Region_SetEmpty(nullptr);
    Region_Dispose(nullptr);
}

TEST(RegionTest, RectanglesKeepTheToolboxOrder) {
    HRGN r = Region_NewRect(Rect{10, 20, 30, 60}); // top 10, left 20, bottom 30, right 60
    EXPECT_EQ(Region_GetBounds(r), (Rect{10, 20, 30, 60}));
    EXPECT_TRUE(Region_PtIn(15, 50, r)) << "v 15, h 50";
    EXPECT_FALSE(Region_PtIn(50, 15, r)) << "v 50, h 15";
    // The first offset is horizontal and the second vertical: left 20 becomes 25 and top 10
    // becomes 5.
    Region_Offset(r, 5, -5);
    EXPECT_EQ(Region_GetBounds(r), (Rect{5, 25, 25, 65}));
    Region_SetEmpty(r);
    EXPECT_TRUE(Rgn_IsEmpty(r));
    Region_Dispose(r);
}

TEST(RegionTest, CombinationsAndCopies) {
    HRGN a = Region_NewRect(Rect{0, 0, 10, 10});
    HRGN b = Region_NewRect(Rect{5, 5, 15, 15});
    HRGN out = Region_New();
    EXPECT_TRUE(Rgn_IsEmpty(out));
    Region_Union(a, b, out);
    EXPECT_EQ(Region_GetBounds(out), (Rect{0, 0, 15, 15}));
    // The output region is reused, so each combination must replace what the previous one left
    // there.
    Region_Intersect(a, b, out);
    EXPECT_EQ(Region_GetBounds(out), (Rect{5, 5, 10, 10}));
    Region_Difference(a, b, out);
    EXPECT_TRUE(Region_PtIn(2, 2, out));
    EXPECT_FALSE(Region_PtIn(7, 7, out));
    Region_CopyTo(b, out);
    EXPECT_EQ(Region_GetBounds(out), (Rect{5, 5, 15, 15}));
    // Overlap is enough: the rectangle shares just the cell at 5, 5 with the region and is not
    // contained in it.
    EXPECT_TRUE(Region_RectIn(Rect{0, 0, 6, 6}, out));
    for (HRGN r : {a, b, out})
        Region_Dispose(r);
}

TEST(RegionTest, PolygonsAndTheirFallback) {
    const Point triangle[] = {{0, 0}, {0, 20}, {20, 0}}; // v, h
    HRGN t = Region_NewPolygon(triangle, 3);
    EXPECT_TRUE(Region_PtIn(2, 2, t));
    // The point 18, 18 lies within the bounds but beyond the slanted edge, where v + h is 20.
    EXPECT_FALSE(Region_PtIn(18, 18, t));
    Region_Dispose(t);
    HRGN none = Region_NewPolygon(nullptr, 0);
    ASSERT_NE(none, nullptr) << "an empty region stands in";
    EXPECT_TRUE(Rgn_IsEmpty(none));
    Region_Dispose(none);
}

} // namespace
