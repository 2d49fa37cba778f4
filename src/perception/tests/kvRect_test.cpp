/*
 * Checks the integer and floating-point rectangle helpers against values worked out by hand. Most
 * cases sit at the edges: zero sizes, swapped corners, empty rectangles and halves that must be
 * rounded.
 */
#include "perception/kvRect.h"

#include <gtest/gtest.h>

namespace {
::testing::AssertionResult IsRect(const kvRect& r, int32_t l, int32_t t, int32_t rr, int32_t b) {
    if (r.left == l && r.top == t && r.right == rr && r.bottom == b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

// The smaller of the two scales wins: 100 x 50 into 200 x 200 doubles to 200 x 100, and centring
// puts the top at (200 - 100) / 2 = 50. With a zero width or height the scale comes from the other
// side alone.
TEST(kvRect, FitKeepsProportions) {
    const struct {
        const char* name;
        kvRect rect, dst;
        bool centreH, centreV;
        kvRect expect;
    } cases[] = {
        {"wide into square, centred", {0, 0, 100, 50}, {0, 0, 200, 200}, true, true, {0, 50, 200, 150}},
        {"wide into square, top", {0, 0, 100, 50}, {0, 0, 200, 200}, true, false, {0, 0, 200, 100}},
        {"tall into square, centred",
         {10, 10, 20, 50},
         {100, 100, 300, 300},
         true,
         true,
         {175, 100, 225, 300}},
        {"zero width", {0, 0, 0, 50}, {0, 0, 200, 100}, false, false, {0, 0, 0, 100}},
        {"zero height", {0, 0, 40, 0}, {0, 0, 200, 100}, false, true, {0, 50, 200, 50}},
    };
    for (const auto& c : cases) {
        // Rect_Fit changes its argument in place, and the table is const.
        kvRect r = c.rect;
        Rect_Fit(r, c.dst, c.centreH, c.centreV);
        EXPECT_TRUE(IsRect(r, c.expect.left, c.expect.top, c.expect.right, c.expect.bottom)) << c.name;
    }
}

TEST(kvRect, SetInflateAndUnionNormalise) {
    kvRect r;
    r.Set(10, 20, 0, 5);
    EXPECT_TRUE(IsRect(r, 0, 5, 10, 20));
    // Left becomes 0 + 8 = 8 and right 10 - 8 = 2, which are then swapped.
    r.Inflate(-8, 0); // shrinks past itself: still normalised
    EXPECT_TRUE(IsRect(r, 2, 5, 8, 20));
    EXPECT_FALSE(r.IsEmpty());

    kvRect empty;
    EXPECT_TRUE(empty.IsEmpty());
    // Taking plain minima and maxima with a zero rectangle would wrongly keep 0 as left and top.
    empty.Union({30, 40, 10, 20});
    EXPECT_TRUE(IsRect(empty, 10, 20, 30, 40)) << "an empty rectangle takes the other's values";
    r.Union({-5, 0, 3, 30});
    EXPECT_TRUE(IsRect(r, -5, 0, 8, 30));
    EXPECT_EQ(Rect_Width(r), 13);
    EXPECT_EQ(Rect_Height(r), 30);
}

TEST(kvRect, CoordinateMaps) {
    // Arguments are value, source size, target size, source origin, target origin: (5 - 0) * 100 /
    // 10 + 1000 = 1050. A zero source size yields the target origin.
    EXPECT_EQ(kvMapCoord(5, 10, 100, 0, 1000), 1050);
    EXPECT_EQ(kvMapCoord(5, 0, 100, 0, 1000), 1000) << "zero source size";
    EXPECT_EQ(kvMapCoord(1, 4, 10, 0, 0), 3) << "2.5 rounds away from zero";
    EXPECT_EQ(kvMapCoord(-1, 4, 10, 0, 0), -3);
    EXPECT_DOUBLE_EQ(kvMapScalar(2.0, 4.0, 10.0, 1.0, 5.0), 7.5);
    EXPECT_DOUBLE_EQ(kvMapScalar(2.0, 0.0005, 10.0, 1.0, 5.0), 5.0) << "tiny source size";

    const kvRect src{0, 0, 10, 10}, dst{100, 200, 120, 220};
    const kvIntPoint p = Point_Map({5, 10}, src, dst);
    EXPECT_EQ(p.x, 110);
    EXPECT_EQ(p.y, 220);
    // Top and bottom start out swapped; the mapped result must come back in order.
    kvRect r{0, 10, 10, 0};
    Rect_Map(r, src, dst);
    EXPECT_TRUE(IsRect(r, 100, 200, 120, 220));
    // The third argument is the opposite corner, not a size: x is 100 + (1.5 - 1) / (2 - 1) * 20 =
    // 110.
    const kvPoint2 q = Point_MapToRect({1.5, 3.0}, {1.0, 2.0}, {2.0, 4.0}, dst);
    EXPECT_DOUBLE_EQ(q.x, 110.0);
    EXPECT_DOUBLE_EQ(q.y, 210.0);
}

TEST(kvRect, KeepMinMaxAndDoubleRect) {
    double lo = 5.0, hi = 5.0;
    kvKeepMin(lo, 3.0);
    kvKeepMin(lo, 4.0);
    kvKeepMax(hi, 9.0);
    kvKeepMax(hi, 7.0);
    EXPECT_EQ(lo, 3.0);
    EXPECT_EQ(hi, 9.0);
    // Unlike kvRect, which goes left, top, right, bottom. Read in that order these numbers would
    // give width 1 and height 3.
    const kvRectD d{1.0, 4.0, 2.0, 7.0}; // left, right, top, bottom
    EXPECT_EQ(d.Width(), 3.0);
    EXPECT_EQ(d.Height(), 5.0);
}
} // namespace
