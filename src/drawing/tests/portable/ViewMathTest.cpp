// The view transform's rounding rule and conversions, screen-scale rectangles and the helpers.
#include <gtest/gtest.h>

#include "drawing/portable/ViewMath.h"

namespace {

TEST(ViewRounding, HalvesAwayFromZeroAtScreenScale) {
    const ViewValues v; // origin (0, 0), scale 15, no offset
    const struct {
        double x;
        // The inputs are halves and near-halves of a pixel: 22.5 / 15 = 1.5 gives 2, and 7.5 / 15
        // = 0.5 gives 1, where rounding halves to even would give 0.
        int32_t pixel;
    } cases[] = {{22.5, 2}, {-22.5, -2}, {7.4, 0}, {7.5, 1}, {0.0, 0}, {-7.5, -1}, {-7.4, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(View_DocToPixelX(v, c.x), c.pixel) << "x " << c.x;
        EXPECT_EQ(View_DocToPixelY(v, c.x), c.pixel) << "y " << c.x;
    }
}

TEST(ViewRounding, ScaleZeroIsOneUnitPerPixel) {
    ViewValues v;
    v.scale = 0;
    EXPECT_EQ(View_DocToPixelX(v, 22.5), 23);
    EXPECT_EQ(View_DocToPixelX(v, -22.4), -22);
    EXPECT_EQ(View_DocToPixelY(v, 3.0), 3);
}

TEST(ViewConversions, OffsetOnlyInPixelForms) {
    ViewValues v;
    v.originX = 150;
    v.originY = -30;
    // Point holds v before h, so 7 is added to the y pixels and 11 to the x pixels.
    v.offset = Point{7, 11};
    EXPECT_EQ(View_DocToPixelX(v, 300), 11 + 10);
    EXPECT_EQ(View_DocToViewX(v, 300), 10);
    EXPECT_EQ(View_DocToPixelY(v, 0), 7 + 2);
    EXPECT_EQ(View_DocToViewY(v, 0), 2);
    // The way back removes the offset first: (21 - 11) * 15 + 150 = 300.
    EXPECT_DOUBLE_EQ(View_PixelToDocX(v, 21), 300.0);
    EXPECT_DOUBLE_EQ(View_PixelToDocY(v, 7), -30.0);
    const Rect r = View_DocRectToPixels(v, DRect{0, 300, -60, 150});
    EXPECT_EQ(r, (Rect{9, 21, 5, 11})) << "no normalisation: top stays below bottom";
    EXPECT_EQ(View_DocRectToView(v, DRect{0, 300, -60, 150}), (Rect{2, 10, -2, 0}));
}

TEST(ViewConversions, PixelToDocToPixelGivesThePixelBack) {
    for (double scale : {15.0, 7.5, 3.3, 30.0, 0.7}) {
        ViewValues v;
        v.scale = scale;
        v.originX = 12.25;
        v.offset = Point{0, 5};
        // Runs over both sides of zero, because rounding away from zero is mirrored there, and
        // over scales such as 0.7 that a double cannot hold exactly.
        for (int32_t h = -40; h <= 40; ++h)
            ASSERT_EQ(View_DocToPixelX(v, View_PixelToDocX(v, h)), h) << "scale " << scale << " h " << h;
    }
}

TEST(ViewConversions, RectToScreenScale) {
    const Rect r{10, 11, -3, 5};
    // The factor is 7.5 / 15 = 0.5. Here -3 becomes -1.5 and then -1, whereas View_DocToPixelX
    // turns -1.5 into -2, so the two roundings must not be exchanged.
    EXPECT_EQ(View_RectToScreenScale(r, 7.5, 15.0), (Rect{5, 6, -1, 3})) << "200 %";
    EXPECT_EQ(View_RectToScreenScale(r, 15.0, 15.0), r) << "unchanged at the screen scale";
    EXPECT_EQ(View_RectToScreenScale(Rect{10, 20, 30, 40}, 30.0, 15.0), (Rect{20, 40, 60, 80})) << "50 %";
}

TEST(ScreenScaleRects, FromDocRectRoundsAndClamps) {
    // The screen scale is shared by the whole process, so the last line puts 15 back for tests
    // that run later.
    Drawing_ScreenScale() = 15.0;
    const Rect r = Rect_FromDocRect(DRect{29.9, -22.5, 1e6, -1e7});
    // The fraction is dropped before half the scale is added, and the division truncates: 36 / 15
    // = 2.
    EXPECT_EQ(r.top, 2) << "(29 + 7) / 15";
    EXPECT_EQ(r.left, -1) << "(-22 - 7) / 15";
    EXPECT_EQ(r.bottom, 32767);
    EXPECT_EQ(r.right, -32768);
    EXPECT_EQ(Rect_FromDocRect(DRect{0, 1e300, -1e300, 0}).left, 32767) << "huge values clamp";
    EXPECT_EQ(Rect_ToDocRect(Rect{1, 2, 3, 4}), (DRect{15, 30, 45, 60}));
    Drawing_ScreenScale() = 0.0;
    EXPECT_EQ(Rect_FromDocRect(DRect{5, 6, 7, 8}), (Rect{5, 6, 7, 8})) << "a screen scale of 0 counts as 1";
    Drawing_ScreenScale() = 15.0;
}

TEST(PointNear, BoundsIncluded) {
    EXPECT_EQ(Geom_PointNear(13, 10, 10, 10, 3), 1) << "exactly at centre + tolerance";
    // (7, 13) is about 4.24 from the centre, yet it counts as near: the tolerance applies to each
    // axis, giving a square and not a circle.
    EXPECT_EQ(Geom_PointNear(7, 13, 10, 10, 3), 1);
    EXPECT_EQ(Geom_PointNear(13.0001, 10, 10, 10, 3), 0);
    EXPECT_EQ(Geom_PointNear(10, 6.9, 10, 10, 3), 0);
    EXPECT_EQ(Geom_PointNear(10, 10, 10, 10, 0), 1) << "tolerance 0 accepts the centre";
    EXPECT_EQ(Geom_PointNear(10, 10.5, 10, 10, 0), 0);
}

TEST(DocRects, IntersectionNeverNegative) {
    EXPECT_TRUE(DocRect_Equal(DocRect_Intersect(DRect{0, 0, 10, 10}, DRect{5, 5, 20, 20}), DRect{5, 5, 10, 10}));
    const DRect apart = DocRect_Intersect(DRect{0, 0, 10, 10}, DRect{20, 30, 40, 50});
    // Bottom and right are raised to the larger top and left, so the empty result sits at (20,
    // 30), the corner of the second rectangle.
    EXPECT_TRUE(DocRect_Equal(apart, DRect{20, 30, 20, 30})) << "empty, zero height and width";
    const DRect edge = DocRect_Intersect(DRect{0, 0, 10, 10}, DRect{0, 10, 10, 20});
    EXPECT_EQ(edge.right - edge.left, 0.0) << "touching along an edge";
    EXPECT_FALSE(DocRect_Equal(DRect{0, 0, 1, 1}, DRect{0, 0, 1, 2}));
}

} // namespace
