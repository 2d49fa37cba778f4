// The port's smooth renderer on offscreen images: grey edges on slanted lines, polygon edges and
// every curved shape, GDI's pixel rules kept for straight lines and rectangles, and GDI itself
// wherever a raster operation other than a plain copy is in force; the clip and the origin of
// the port honoured.
#include "PortTestSupport.h"

#include "framework/BitMap.h"
#include "framework/PortCairo.h"
#include "framework/PortDraw.h"
#include "framework/portable/TransferModes.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr ColorRef kSmoothWhite = 0xFFFFFF;
constexpr ColorRef kSmoothBlack = 0x000000;

class PortCairoTest : public ::testing::Test {
protected:
    void SetUp() override {
        was = Port_SmoothDrawing();
        Port_SmoothDrawing() = true;
        port = MakeOffscreen(kBounds);
        ASSERT_TRUE(port);
    }
    void TearDown() override {
        port.reset();
        Port_SmoothDrawing() = was;
    }
    // Pixels of the rectangle neither black nor white.
    int32_t Grey(const Rect& r) {
        return Area(r) - CountPixels(port.get(), r, kSmoothWhite) - CountPixels(port.get(), r, kSmoothBlack);
    }
    void Line(int32_t h1, int32_t v1, int32_t h2, int32_t v2) {
        port->MoveTo(h1, v1);
        port->LineTo(h2, v2);
    }
    const Rect kBounds{0, 0, 60, 80};
    OffscreenPort port;
    bool was = false;
};

TEST_F(PortCairoTest, ASlantedLineHasGreyEdgesOnlyWhileSmoothDrawingIsOn) {
    Line(5, 10, 70, 45);
    EXPECT_GT(Grey(kBounds), 40) << "smooth";
    Port_SmoothDrawing() = false;
    port = MakeOffscreen(kBounds);
    ASSERT_TRUE(port);
    Line(5, 10, 70, 45);
    EXPECT_EQ(Grey(kBounds), 0) << "GDI's line is black and white";
    EXPECT_GT(CountPixels(port.get(), kBounds, kSmoothBlack), 60);
}

TEST_F(PortCairoTest, StraightLinesKeepGdisPixelsAndLeaveOutTheirLastPixel) {
    Line(10, 20, 40, 20);
    Line(50, 5, 50, 30);
    EXPECT_EQ(Grey(kBounds), 0) << "no grey beside a horizontal or vertical line";
    EXPECT_EQ(CountPixels(port.get(), Rect{20, 10, 21, 40}, kSmoothBlack), 30) << "from its first pixel";
    EXPECT_EQ(PixelAt(port.get(), 40, 20), kSmoothWhite) << "its last pixel left out, as GDI does";
    EXPECT_EQ(CountPixels(port.get(), Rect{5, 50, 30, 51}, kSmoothBlack), 25);
    EXPECT_EQ(PixelAt(port.get(), 50, 30), kSmoothWhite);
}

// A wide upright line covers whole pixels across it as GDI's pen does: an odd width centred on
// the pixels of its points, an even one on the boundary after them, never two half-grey rows.
TEST_F(PortCairoTest, WideUprightLinesCoverTheRowsGdisPenCovers) {
    for (const int32_t width : {2, 3, 4}) {
        for (const bool horizontal : {true, false}) {
            std::vector<ColorRef> across[2];
            for (const bool smooth : {true, false}) {
                Port_SmoothDrawing() = smooth;
                port = MakeOffscreen(kBounds);
                ASSERT_TRUE(port);
                port->PenSize(width);
                if (horizontal)
                    Line(10, 30, 70, 30);
                else
                    Line(40, 5, 40, 55);
                for (int32_t k = -5; k <= 5; ++k)
                    across[smooth].push_back(horizontal ? PixelAt(port.get(), 40, 30 + k) : PixelAt(port.get(), 40 + k, 30));
            }
            EXPECT_EQ(across[1], across[0]) << "width " << width << (horizontal ? ", horizontal" : ", vertical");
        }
    }
}

TEST_F(PortCairoTest, AnXorLineDrawnTwiceLeavesTheImageAsItWas) {
    Port_PenMode(port.get(), kPenXor);
    Line(5, 10, 70, 45);
    EXPECT_GT(CountPixels(port.get(), kBounds, kSmoothBlack), 60) << "drawn";
    EXPECT_EQ(Grey(kBounds), 0) << "XOR feedback stays crisp";
    Line(5, 10, 70, 45);
    EXPECT_EQ(CountPixels(port.get(), kBounds, kSmoothWhite), Area(kBounds)) << "and undoes itself";
}

TEST_F(PortCairoTest, TheClipAndTheOriginOfThePortAreHonoured) {
    Port_SetOrigin(port.get(), 100, 200);
    Port_ClipRect(port.get(), Rect{200, 100, 260, 140});
    Line(105, 210, 175, 250);
    const Rect local{200, 100, 260, 180};
    EXPECT_GT(Grey(Rect{200, 100, 260, 140}), 10) << "drawn inside the clip, in local coordinates";
    EXPECT_EQ(CountPixels(port.get(), Rect{200, 140, 260, 180}, kSmoothWhite), 60 * 40)
        << "nothing beyond the clip";
    EXPECT_LT(CountPixels(port.get(), local, kSmoothWhite), Area(local));
}

// The renderer keeps its context on the image from one call to the next: a clip or an origin
// changed between two calls must hold for the second.
TEST_F(PortCairoTest, AClipOrOriginChangedBetweenCallsHoldsForTheNextLine) {
    const Rect top{0, 0, 30, 80}, bottom{30, 0, 60, 80};
    struct Case {
        const char* name;
        Rect clip;
        int32_t originH, lineH; // the port's origin; where the line starts on the image
        Rect inked, blank;
    };
    const Case cases[] = {
        {"top half", top, 0, 0, top, bottom},
        {"bottom half", bottom, 0, 0, bottom, top},
        {"whole image", kBounds, 0, 0, kBounds, Rect{}},
        {"origin moved", kBounds, 40, 40, Rect{0, 40, 60, 80}, Rect{0, 0, 60, 38}},
        {"top half again", top, 0, 0, top, bottom},
    };
    for (const Case& c : cases) {
        Port_SetOrigin(port.get(), 0, 0);
        Port_ClipRect(port.get(), kBounds);
        Port_EraseRect(port.get(), kBounds);
        Port_SetOrigin(port.get(), c.originH, 0);
        Port_ClipRect(port.get(),
                      Rect{c.clip.top, c.clip.left + c.originH, c.clip.bottom, c.clip.right + c.originH});
        Line(c.originH + c.lineH, 0, c.originH + c.lineH + 40, 59);
        Port_SetOrigin(port.get(), 0, 0);
        EXPECT_GT(Grey(c.inked), 10) << c.name;
        EXPECT_EQ(CountPixels(port.get(), c.blank, kSmoothWhite), Area(c.blank)) << c.name;
    }
}

TEST_F(PortCairoTest, APaintedPolygonIsSolidInsideWithGreyAlongItsSlantedEdges) {
    VwPolygon triangle;
    triangle.points = {DPoint{5, 5}, DPoint{55, 10}, DPoint{10, 75}, DPoint{5, 5}}; // {v, h}
    Port_PaintPoly(port.get(), &triangle);
    EXPECT_EQ(PixelAt(port.get(), 15, 20), kSmoothBlack) << "inside";
    EXPECT_EQ(PixelAt(port.get(), 70, 50), kSmoothWhite) << "outside";
    EXPECT_GT(Grey(kBounds), 20) << "its slanted edge";
}

// Each curved shape: drawn with grey along its edges while smooth drawing is on, inked only
// within the box or the part of the oval it names, the pen inside the box; in black and white
// alone while it is off.
struct CurvedShape {
    const char* name;
    void (*draw)(VwPort*);
    Rect inked; // {top, left, bottom, right}
};

const CurvedShape kCurvedShapes[] = {
    {"framed rounded rectangle",
     [](VwPort* p) {
         Port_FrameRoundRect(p, Rect{10, 10, 50, 50}, 24, 24);
     },
     Rect{10, 10, 50, 50}},
    {"painted rounded rectangle",
     [](VwPort* p) {
         Port_PaintRoundRect(p, Rect{10, 10, 50, 50}, 24, 24);
     },
     Rect{10, 10, 50, 50}},
    {"framed oval",
     [](VwPort* p) {
         Port_FrameOval(p, Rect{10, 10, 50, 50});
     },
     Rect{10, 10, 50, 50}},
    {"framed arc, twelve to three o'clock",
     [](VwPort* p) {
         Port_FrameArc(p, Rect{10, 10, 50, 50}, 0, 90);
     },
     Rect{10, 29, 31, 50}},
    {"painted pie, three to six o'clock",
     [](VwPort* p) {
         Port_PaintArc(p, Rect{10, 10, 50, 50}, 90, 90);
     },
     Rect{29, 29, 50, 50}},
    {"framed arc, six to nine o'clock, thick pen",
     [](VwPort* p) {
         p->PenSize(2);
         Port_FrameArc(p, Rect{10, 10, 50, 50}, 180, 90);
     },
     Rect{29, 10, 50, 31}},
};

TEST_F(PortCairoTest, CurvedShapesHaveGreyEdgesWithinTheirBoxOnlyWhileSmooth) {
    const Rect kOutside[] = {{0, 0, 10, 80}, {50, 0, 60, 80}, {0, 0, 60, 10}, {0, 50, 60, 80}};
    for (const CurvedShape& shape : kCurvedShapes) {
        for (const bool smooth : {true, false}) {
            Port_SmoothDrawing() = smooth;
            port = MakeOffscreen(kBounds);
            ASSERT_TRUE(port);
            shape.draw(port.get());
            const int32_t inked = Area(kBounds) - CountPixels(port.get(), kBounds, kSmoothWhite);
            const int32_t within = Area(shape.inked) - CountPixels(port.get(), shape.inked, kSmoothWhite);
            EXPECT_GT(inked, 20) << shape.name << (smooth ? ", smooth" : ", GDI") << ": drawn";
            if (!smooth) {
                // (GDI's own wide pen reaches a pixel or two past the box.)
                EXPECT_EQ(Grey(kBounds), 0) << shape.name << ": GDI's shape is black and white";
                continue;
            }
            EXPECT_EQ(within, inked) << shape.name << ": only where it belongs";
            for (const Rect& r : kOutside)
                EXPECT_EQ(CountPixels(port.get(), r, kSmoothWhite), Area(r))
                    << shape.name << ": nothing outside its box";
            EXPECT_GT(Grey(kBounds), 8) << shape.name << ": grey along its curved edges";
        }
    }
}

TEST_F(PortCairoTest, RectanglesKeepGdisPixels) {
    // An upright frame lies on whole pixels: the same pixels smooth or not, thin or thick.
    std::vector<ColorRef> pixels[2];
    for (const bool smooth : {true, false}) {
        Port_SmoothDrawing() = smooth;
        port = MakeOffscreen(kBounds);
        ASSERT_TRUE(port);
        Port_FrameRect(port.get(), Rect{10, 10, 30, 40});
        port->PenSize(3);
        Port_FrameRect(port.get(), Rect{35, 45, 55, 75});
        for (int32_t v = 0; v < 60; ++v)
            for (int32_t h = 0; h < 80; ++h)
                pixels[smooth].push_back(PixelAt(port.get(), h, v));
    }
    EXPECT_EQ(pixels[1], pixels[0]);
    EXPECT_EQ(Grey(kBounds), 0);
}

TEST_F(PortCairoTest, ABezierCurveIsSmoothOnlyWithAPlainCopy) {
    const POINT curve[] = {{5, 55}, {10, 0}, {50, 0}, {55, 55}};
    EXPECT_TRUE(PortCairo_PolyBezier(port->dc, curve, 4));
    EXPECT_GT(Grey(kBounds), 40) << "grey along the curve";
    EXPECT_EQ(PixelAt(port.get(), 30, 10), kSmoothWhite) << "below its control points, not on them";
    EXPECT_FALSE(PortCairo_PolyBezier(port->dc, curve, 3)) << "three points make no segment";
    Port_PenMode(port.get(), kPenXor);
    EXPECT_FALSE(PortCairo_PolyBezier(port->dc, curve, 4)) << "XOR feedback is left to GDI";
}

// An image whose maker asked for it is drawn as asked whatever the switch says: smoothly, a line
// and a run of text with grey edges, the text's glyphs side by side as wide as GDI sets them;
// crisp, the same line and text by GDI alone.
TEST_F(PortCairoTest, AnImageDrawnAsItsMakerAskedIgnoresTheSwitch) {
    Port_SmoothDrawing() = false;
    const Rect bounds{0, 0, 60, 160};
    HFONT font = CreateFontA(-28, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_TT_ONLY_PRECIS,
                             CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, "Arial");
    ASSERT_NE(font, nullptr);
    // The columns holding ink and the pixels neither black nor white, for the text and the line.
    struct Drawn {
        int32_t left = -1, right = -1, grey = 0;
    };
    const auto draw = [&](bool smooth, bool text) {
        OffscreenPort image(BitMap_NewImagePort(nullptr, bounds, smooth));
        EXPECT_TRUE(image);
        Drawn out;
        if (!image) return out;
        HDC dc = image->dc;
        if (text) {
            HGDIOBJ old = SelectObject(dc, font);
            SetBkMode(dc, TRANSPARENT);
            SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
            SetTextColor(dc, RGB(0, 0, 0));
            SIZE extent{};
            GetTextExtentPoint32A(dc, "HHHH", 4, &extent);
            EXPECT_GT(extent.cx, 60);
            if (!PortCairo_TextOut(dc, 10, 40, "HHHH", 4)) TextOutA(dc, 10, 40, "HHHH", 4);
            SelectObject(dc, old);
        } else {
            image->MoveTo(5, 10);
            image->LineTo(150, 50);
        }
        for (int32_t h = 0; h < bounds.right; ++h)
            for (int32_t v = 0; v < bounds.bottom; ++v) {
                const ColorRef c = PixelAt(image.get(), h, v);
                if (c == kSmoothWhite) continue;
                if (out.left < 0) out.left = h;
                out.right = h;
                out.grey += c != kSmoothBlack ? 1 : 0;
            }
        return out;
    };
    for (bool text : {false, true}) {
        SCOPED_TRACE(text ? "text" : "line");
        const Drawn smooth = draw(true, text), crisp = draw(false, text);
        EXPECT_GT(smooth.grey, 40);
        EXPECT_EQ(crisp.grey, 0);
        EXPECT_LE(std::abs(smooth.left - crisp.left), 1);
        EXPECT_LE(std::abs(smooth.right - crisp.right), 2) << "as wide as GDI's";
    }
    DeleteObject(font);
}

// Glyph outlines are kept from one text to the next: each font must still draw its own glyphs
// (their ink within three pixels of where GDI's own glyphs of the font lie), whatever fonts
// were drawn before.
TEST_F(PortCairoTest, EachFontDrawsItsOwnGlyphsWhateverWasDrawnBefore) {
    struct Case {
        const char* name;
        int height, width, weight;
        BOOL italic;
    };
    const Case cases[] = {
        {"plain", -20, 0, FW_NORMAL, FALSE},  {"larger", -28, 0, FW_NORMAL, FALSE},
        {"wider", -20, 20, FW_NORMAL, FALSE}, {"bold", -20, 0, FW_BOLD, FALSE},
        {"italic", -20, 0, FW_NORMAL, TRUE},
    };
    // The box of the pixels that are not white, drawn smoothly or by GDI.
    const auto inkBox = [this](const Case& c, bool smooth) {
        Port_SmoothDrawing() = smooth;
        port = MakeOffscreen(kBounds);
        HFONT font =
            CreateFontA(c.height, c.width, 0, 0, c.weight, c.italic, 0, 0, ANSI_CHARSET, OUT_TT_ONLY_PRECIS,
                        CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, "Arial");
        HGDIOBJ old = SelectObject(port->dc, font);
        SetBkMode(port->dc, TRANSPARENT);
        SetTextAlign(port->dc, TA_BASELINE | TA_LEFT);
        if (smooth)
            EXPECT_TRUE(PortCairo_TextOut(port->dc, 4, 40, "N", 1)) << c.name;
        else
            TextOutA(port->dc, 4, 40, "N", 1);
        SelectObject(port->dc, old);
        DeleteObject(font);
        Rect box{kBounds.bottom, kBounds.right, kBounds.top, kBounds.left};
        for (int32_t v = kBounds.top; v < kBounds.bottom; ++v)
            for (int32_t h = kBounds.left; h < kBounds.right; ++h)
                if (PixelAt(port.get(), h, v) != kSmoothWhite)
                    box = Rect{std::min(box.top, v), std::min(box.left, h), std::max(box.bottom, v + 1),
                               std::max(box.right, h + 1)};
        Port_SmoothDrawing() = true;
        return box;
    };
    for (int pass = 0; pass < 2; ++pass) // the second after every font's outlines are kept
        for (const Case& c : cases) {
            const Rect smooth = inkBox(c, true), crisp = inkBox(c, false);
            EXPECT_LE(std::abs(smooth.top - crisp.top), 3) << c.name << " pass " << pass;
            EXPECT_LE(std::abs(smooth.bottom - crisp.bottom), 3) << c.name << " pass " << pass;
            EXPECT_LE(std::abs(smooth.left - crisp.left), 3) << c.name << " pass " << pass;
            EXPECT_LE(std::abs(smooth.right - crisp.right), 3) << c.name << " pass " << pass;
        }
}

} // namespace
