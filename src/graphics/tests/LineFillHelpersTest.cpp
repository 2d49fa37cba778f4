// The line and fill helpers on a screen-compatible offscreen port: wide lines are plain one-pixel
// lines up to 1.5 pixels and filled bands beyond, dashed wide lines, and the graded fill of a
// polygon from the fore colour at its outside to the back colour at its upper-left highlight, a
// plain fill in black-and-white output. The shaded square goes under the build folder
// (graphics-shots).
#include <gtest/gtest.h>

#include "document/tests/StructureStandIns.h"
#include "drawing/DrawServices.h"
#include "drawing/portable/BondPieces.h"
#include "framework/PortDraw.h"
#include "framework/tests/PortTestSupport.h"
#include "framework/tests/WindowShot.h"
#include "framework/ColorTable.h"
#include "graphics/LineDrawing.h"
#include "graphics/PortColorHelpers.h"
#include "graphics/ShadedPolygon.h"

namespace {

class LineFillHelpersTest : public standin::StructureTest {
protected:
    LineFillHelpersTest() : port(MakeOffscreen(Rect{0, 0, 120, 120})) {
        page()->View()->scale = 15; // one pixel is 15 units
        Clear();
    }
    ~LineFillHelpersTest() override { BlackAndWhiteOutput() = 0; }
    void Clear() {
        Port_SetForeColor(port.get(), kColorRefWhite);
        Port_PaintRect(port.get(), Rect{0, 0, 120, 120});
        Port_SetForeColor(port.get(), kColorRefBlack);
    }
    // Inked pixels of the column at x, top to bottom.
    int32_t InkedRowsAt(int32_t x) {
        int32_t n = 0;
        for (int32_t y = 0; y < 120; ++y) n += PixelAt(port.get(), x, y) != kColorRefWhite;
        return n;
    }
    WindowPixels Pixels() {
        WindowPixels shot;
        shot.width = shot.height = 120;
        for (int32_t y = 0; y < 120; ++y)
            for (int32_t x = 0; x < 120; ++x) {
                const ColorRef c = PixelAt(port.get(), x, y);
                shot.pixels.push_back(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
            }
        return shot;
    }
    static int32_t Grey(ColorRef c) { return static_cast<int32_t>(c & 0xFF); }

    OffscreenPort port;
};

TEST_F(LineFillHelpersTest, WideLinesArePlainUpToOneAndAHalfPixelsAndBandsBeyond) {
    const struct {
        const char* name;
        double width;
        int32_t lo, hi; // inked rows across a horizontal line
    } cases[] = {
        {"1.5 pixels: a plain line", 1.5 * 15, 1, 1},
        {"a little more: a band", 1.5 * 15 + 1, 2, 3},
        {"6 pixels", 6 * 15, 6, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        Drawing_DrawWideLine(*page(), port.get(), 10 * 15, 60 * 15, 110 * 15, 60 * 15, c.width);
        const int32_t rows = InkedRowsAt(60);
        EXPECT_GE(rows, c.lo);
        EXPECT_LE(rows, c.hi);
        EXPECT_EQ(InkedRowsAt(5), 0) << "nothing before the first point";
    }
    // Coincident points: the offset is 1000 units to the right, rescaled to half the width.
    const DPoint o = Bond_Perp(DPoint{600, 600}, DPoint{600, 600}, 90);
    EXPECT_DOUBLE_EQ(o.x, 45);
    EXPECT_DOUBLE_EQ(o.y, 0);
    // A dashed line shorter than one dash is one dash to its end.
    Clear();
    Drawing_DrawDashedWideLine(*page(), port.get(), 10 * 15, 30 * 15, 20 * 15, 30 * 15, 4 * 15, 40 * 15);
    EXPECT_GT(InkedRowsAt(15), 0);
    EXPECT_EQ(InkedRowsAt(25), 0) << "it ends at its end point";
}

TEST_F(LineFillHelpersTest, ShadingRunsFromTheForeColourOutsideToTheBackColourAtTheHighlight) {
    VwPolygon square;
    square.points = {{10, 10}, {10, 110}, {110, 110}, {110, 10}, {10, 10}};
    Port_SetForeColor(port.get(), kColorRefBlack);
    port->backColor = kColorRefWhite;
    Port_PaintShadedPoly(square, port.get(), 32);
    EXPECT_TRUE(Window_SavePng(Pixels(), SKELVANE_GRAPHICS_SHOTS, "shaded-square"));
    EXPECT_EQ(PixelAt(port.get(), 5, 5), kColorRefWhite) << "nothing outside the polygon";
    EXPECT_LT(Grey(PixelAt(port.get(), 108, 108)), 0x20) << "the fore colour at the lower-right edge";
    EXPECT_LT(Grey(PixelAt(port.get(), 60, 108)), 0x20) << "and at the bottom edge";
    // The lightest point lies toward the upper left of the centre, near the back colour.
    int32_t lightest = -1, lx = 0, ly = 0;
    for (int32_t y = 10; y < 110; ++y)
        for (int32_t x = 10; x < 110; ++x)
            if (Grey(PixelAt(port.get(), x, y)) > lightest) lightest = Grey(PixelAt(port.get(), x, y)), lx = x, ly = y;
    EXPECT_GT(lightest, 0xD0);
    EXPECT_LT(lx, 60);
    EXPECT_LT(ly, 60);
    EXPECT_LT(Grey(PixelAt(port.get(), 60, 100)), Grey(PixelAt(port.get(), 60, 60))) << "darker toward the edge";

    // Black-and-white output: a plain fill in the fore colour.
    Clear();
    BlackAndWhiteOutput() = 1;
    Port_PaintShadedPoly(square, port.get(), 32);
    EXPECT_EQ(CountPixels(port.get(), Rect{12, 12, 108, 108}, kColorRefBlack), 96 * 96);
}

// Against a dark background (palette entry 2) the fore colour becomes entry 1, against a light
// one entry 0, and the back colour entry 2; a 1-bit port keeps its colours.
TEST_F(LineFillHelpersTest, TheForeColourStandsOutAgainstTheBackground) {
    VwPalette* palette = Palette_New(4, nullptr);
    Palette_SetEntry(palette, 0, RGBColor{0, 0, 0});
    Palette_SetEntry(palette, 1, RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
    const struct {
        const char* name;
        RGBColor background;
        ColorRef fore;
    } cases[] = {
        {"dark blue", RGBColor{0, 0, 0x8000}, kColorRefWhite},
        {"just light enough", RGBColor{0x8001, 0, 0}, kColorRefBlack},
        {"pale yellow", RGBColor{0xFFFF, 0xFFFF, 0xC000}, kColorRefBlack},
    };
    port->palette = palette;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Palette_SetEntry(palette, 2, c.background);
        Port_SetForeColor(port.get(), 0x00808080);
        Port_SelectBackgroundColor(port.get());
        Port_PaintRect(port.get(), Rect{0, 0, 10, 10});
        EXPECT_EQ(PixelAt(port.get(), 5, 5), c.fore);
        RGBColor back;
        Color_FromColorRef(back, port->backColor);
        EXPECT_EQ(back.red >> 8, c.background.red >> 8);
        EXPECT_EQ(back.blue >> 8, c.background.blue >> 8);
    }
    port->palette = nullptr;
    OffscreenPort mono = MakeOffscreen(Rect{0, 0, 8, 8}, 1);
    mono->palette = palette;
    const ColorRef fore = mono->foreColor, back = mono->backColor;
    Port_SelectBackgroundColor(mono.get());
    EXPECT_EQ(mono->foreColor, fore) << "1 bit";
    EXPECT_EQ(mono->backColor, back) << "1 bit";
    mono->palette = nullptr;
    Palette_Dispose(palette);
}

// A raised bevel is light at its left and top and dark at its right and bottom, a sunken one the
// other way round; another style draws all four edges in the fore colour.
TEST_F(LineFillHelpersTest, BevelsAreLightAndDarkOnOppositeSides) {
    const ColorRef light = 0xFFFFFF, dark = 0x909090, grey = 0x404040;
    const struct {
        int32_t style;
        ColorRef leftTop, rightBottom;
    } cases[] = {{kBevelRaised, light, dark}, {kBevelSunken, dark, light}, {7, kColorRefBlack, kColorRefBlack}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        Port_SetForeColor(port.get(), grey);
        Port_PaintRect(port.get(), Rect{0, 0, 120, 120});
        Port_SetForeColor(port.get(), kColorRefBlack);
        Port_DrawBevel(port.get(), c.style, Rect{10, 20, 50, 80}); // top, left, bottom, right
        EXPECT_EQ(PixelAt(port.get(), 20, 30), c.leftTop) << "left edge";
        EXPECT_EQ(PixelAt(port.get(), 50, 10), c.leftTop) << "top edge";
        EXPECT_EQ(PixelAt(port.get(), 80, 30), c.rightBottom) << "right edge";
        EXPECT_EQ(PixelAt(port.get(), 50, 50), c.rightBottom) << "bottom edge";
        EXPECT_EQ(PixelAt(port.get(), 50, 30), grey) << "inside untouched";
        EXPECT_EQ(port->foreColor, kColorRefBlack) << "the fore colour is given back";
    }
}

} // namespace
