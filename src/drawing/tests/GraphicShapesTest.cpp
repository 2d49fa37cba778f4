// Graphics drawn to a port by their type codes: which pixels each shape inks, its colour when
// highlighted, nothing when hidden, one solid fill for shading in black-and-white output.
#include <gtest/gtest.h>

#include "graphics/GraphicDrawing.h"
#include "drawing/tests/DrawingFixture.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"

using drawfix::DrawingTest;

namespace {

// Document (0, 0) at pixel (100, 100), 15 units a pixel.
class GraphicShapesTest : public DrawingTest {
protected:
    // With 15 units a pixel, an origin of -1500 puts document 0 at (0 + 1500) / 15 = 100, and the
    // ±600 used below at 60 and 140. The shared pixel expectations all depend on this origin.
    GraphicShapesTest() {
        page()->View()->originX = -1500;
        page()->View()->originY = -1500;
        Clear();
    }
    // DPoint takes y before x, so {0, 600} lies 40 pixels right of the centre. Only the new
    // graphic is sent to the port, so graphics left on the page by earlier calls add no ink.
    SVArrow* Draw(int32_t code, DPoint first, DPoint second) {
        SVArrow* g = Drawing_CreateGraphic(page(), code);
        g->SetPoints(first, second);
        Graphic_DrawToPort(*g, port());
        return g;
    }
    bool InkAt(int32_t h, int32_t v) { return PixelAt(port(), h, v) != kColorRefWhite; }
    // Rect is top, left, bottom, right with the last two exclusive, which makes this the 3 x 3
    // block around the pixel. It forgives an outline that lands one pixel off.
    bool InkNear(int32_t h, int32_t v) { return Inked(Rect{v - 1, h - 1, v + 2, h + 2}) > 0; }
};

TEST_F(GraphicShapesTest, ShapesInkWhereTheyAre) {
    const struct {
        const char* name;
        int32_t code;
        DPoint first, second;
        Point inked[2];  // (v, h) pixels that must be inked (near)
        Point blank;     // a pixel that must stay white
    } cases[] = {
        {"circle: the ring, not the centre", 46, {0, 600}, {0, 0}, {{100, 140}, {60, 100}}, {100, 100}},
        {"filled circle: the centre too", 83, {0, 600}, {0, 0}, {{100, 100}, {100, 139}}, {100, 150}},
        {"box: its sides", 42, {-600, -600}, {600, 600}, {{100, 60}, {140, 100}}, {100, 100}},
        {"filled box", 81, {-600, -600}, {600, 600}, {{100, 100}, {70, 70}}, {30, 30}},
        {"oval along x: 40 across, 16 down", 48, {0, 600}, {0, 0}, {{100, 140}, {116, 100}}, {100, 100}},
        {"arrow: head at the first point", 1, {0, 900}, {0, -900}, {{100, 157}, {100, 60}}, {108, 157}},
        {"square bracket pair: both sides", 39, {-600, -600}, {600, 600}, {{100, 60}, {100, 140}}, {100, 100}},
        {"line", 58, {0, -600}, {600, 600}, {{100, 60}, {120, 100}}, {70, 130}},
        {"plus: both bars", 77, {0, 0}, {0, 900}, {{100, 110}, {90, 100}}, {90, 90}},
        {"radical dot", 63, {0, 0}, {0, 900}, {{100, 100}, {100, 100}}, {100, 112}},
    };
    // The port is cleared for each case because the shapes overlap: the filled circle inks (100,
    // 100), which the box after it needs blank. Inked points get the 3 x 3 tolerance, blank ones
    // are tested exactly.
    for (const auto& c : cases) {
        Clear();
        Draw(c.code, c.first, c.second);
        for (const Point& p : c.inked) EXPECT_TRUE(InkNear(p.h, p.v)) << c.name << " at " << p.v << "," << p.h;
        EXPECT_FALSE(InkAt(c.blank.h, c.blank.v)) << c.name << " blank at " << c.blank.v << "," << c.blank.h;
    }
}

TEST_F(GraphicShapesTest, DashedLineHasGaps) {
    SVArrow* g = Drawing_CreateGraphic(page(), 60);
    // The line runs from pixel 40 to 160. Dashes and gaps of 10 pixels each would give 120 / 20 =
    // 6 runs, so asking for 5 leaves room at the ends.
    g->SetPoints({0, -900}, {0, 900});
    g->SetSetting(SVSettingId::HashSpacing, SVSettingValue::FromDouble(150)); // 10 pixels
    Graphic_DrawToPort(*g, port());
    int32_t runs = 0;
    bool was = false;
    for (int32_t h = 40; h < 160; ++h) {
        // Three rows are read so that a line rounded to a neighbouring row still counts.
        const bool ink = InkAt(h, 100) || InkAt(h, 99) || InkAt(h, 101);
        if (ink && !was) ++runs;
        was = ink;
    }
    EXPECT_GE(runs, 5) << "dashes and gaps of HashSpacing";
}

// Dashed circles and boxes, and the brace, are temporary curves of the graphic: broken into
// dashes of HashSpacing along the shape, in the graphic's colour and red while it is highlighted.
TEST_F(GraphicShapesTest, DashedShapesAndTheBraceAreCurvesOfTheGraphic) {
    // Each strip follows the top side, at pixel row 60. The circle's reaches down to row 66
    // because 20 columns from the centre the ring has dropped to about row 65.
    const struct {
        const char* name;
        int32_t code;
        DPoint first, second;
        Rect strip; // along one side: its columns alternate between dashes and gaps
        int32_t dashes;
    } cases[] = {
        {"dashed circle", 101, {0, 600}, {0, 0}, {56, 80, 67, 121}, 2},
        {"dashed box", 104, {-600, -600}, {600, 600}, {56, 65, 64, 136}, 3},
        {"dashed rounded box", 103, {-600, -600}, {600, 600}, {56, 75, 64, 126}, 2},
        {"brace", 61, {600, 0}, {-600, 0}, {0, 0, 0, 0}, 0},
    };
    // Counts changes from a blank column to an inked one, so a dash already under way at the
    // strip's left edge counts too.
    const auto dashes = [this](const Rect& strip) {
        int32_t runs = 0;
        bool was = false;
        for (int32_t h = strip.left; h < strip.right; ++h) {
            const bool ink = Inked(Rect{strip.top, h, strip.bottom, h + 1}) > 0;
            runs += ink && !was ? 1 : 0;
            was = ink;
        }
        return runs;
    };
    const Rect all{0, 0, 200, 200};
    for (const auto& c : cases) {
        Clear();
        SVArrow* g = Drawing_CreateGraphic(page(), c.code);
        g->SetPoints(c.first, c.second);
        g->SetSetting(SVSettingId::HashSpacing, SVSettingValue::FromDouble(150)); // 10 pixels
        Graphic_DrawToPort(*g, port());
        EXPECT_GT(Inked(all), 20) << c.name;
        // A count of 0 marks a shape with no dashes to look for, here the brace.
        if (c.dashes) {
            EXPECT_GE(dashes(c.strip), c.dashes) << c.name << ": dashes and gaps";
        }
        // Black ink left from the first drawing would be counted as other below.
        Clear();
        g->put_Highlighted(VARIANT_TRUE);
        Graphic_DrawToPort(*g, port());
        // Red, or red blended with the white page along a smooth edge; no grey of black ink.
        int32_t red = 0, other = 0;
        for (int32_t v = all.top; v < all.bottom; ++v)
            for (int32_t h = all.left; h < all.right; ++h) {
                const ColorRef p = PixelAt(port(), h, v);
                if (p == kColorRefWhite) continue;
                // Half-covered red on white is about (255, 128, 128) and passes, while grey (128,
                // 128, 128) fails on r. Inside this loop g is the green channel, not the graphic.
                const int r = GetRValue(p), g = GetGValue(p), b = GetBValue(p);
                (r == 255 && g == b ? red : other) += 1;
            }
        // Without this minimum, a highlighted shape that drew nothing would pass the check for
        // other colours.
        EXPECT_GT(red, 20) << c.name << ": red while highlighted";
        EXPECT_EQ(other, 0) << c.name << ": nothing in its own colour";
    }
}

TEST_F(GraphicShapesTest, HighlightedDrawsRedAndHiddenDrawsNothing) {
    SVArrow* g = Drawing_CreateGraphic(page(), 81);
    g->SetPoints({-600, -600}, {600, 600});
    g->put_Highlighted(VARIANT_TRUE);
    Graphic_DrawToPort(*g, port());
    EXPECT_EQ(PixelAt(port(), 100, 100), RGB(255, 0, 0));
    // The red box must go first, or its pixels would count against the hidden drawing.
    Clear();
    g->put_Highlighted(VARIANT_FALSE);
    g->ApplyVisibility(false);
    Graphic_DrawToPort(*g, port());
    EXPECT_EQ(Inked(Rect{0, 0, 200, 200}), 0);
}

TEST_F(GraphicShapesTest, ShadedCircleInBlackAndWhiteIsOneSolidFill) {
    BlackAndWhiteOutput() = 1;
    Draw(47, {0, 600}, {0, 0});
    EXPECT_EQ(PixelAt(port(), 100, 100), kColorRefBlack);
    EXPECT_EQ(PixelAt(port(), 90, 90), kColorRefBlack);
    // The same circle is drawn again in colour. Clearing removes the solid fill, which would
    // otherwise still cover (90, 90), a point about 14 pixels from the centre and well inside the
    // radius of 40.
    BlackAndWhiteOutput() = 0;
    Clear();
    Draw(47, {0, 600}, {0, 0});
    EXPECT_NE(PixelAt(port(), 90, 90), kColorRefBlack) << "in colour the highlight is lighter";
}

} // namespace
