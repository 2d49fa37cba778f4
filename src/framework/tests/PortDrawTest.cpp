// Drawing primitives on offscreen ports, checked pixel by pixel.
#include "PortTestSupport.h"

#include "framework/PortDraw.h"
#include "framework/ToolboxShims.h"

namespace {

// Draws with the Port_ calls onto a white offscreen image and reads the result back as single
// pixels or as counts of a colour in a rectangle. The fixture prepares the standard patterns and
// then makes a new port for every test, so no ink or pen state carries over. A count of white
// equal to the whole area proves that nothing was drawn. Two tests make a port of their own
// because they need a larger image or another origin.
constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kBlack = 0x000000;
class DrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        Pattern_InitStandard();
        port = MakeOffscreen(kBounds);
        ASSERT_TRUE(port);
    }
    // Rectangles run top, left, bottom, right, so the image is 40 rows by 60 columns; PixelAt
    // takes the column first.
    const Rect kBounds{0, 0, 40, 60};
    OffscreenPort port;
};

TEST_F(DrawTest, PaintOvalNeedsHeightAndWidth) {
    // The first box has no height (10 to 10), the second no width (20 to 20).
    Port_PaintOval(port.get(), Rect{10, 10, 10, 50});
    Port_PaintOval(port.get(), Rect{5, 20, 35, 20});
    EXPECT_EQ(CountPixels(port.get(), kBounds, kWhite), Area(kBounds)) << "nothing drawn";
    Port_PaintOval(port.get(), Rect{10, 10, 30, 50});
    EXPECT_EQ(PixelAt(port.get(), 30, 20), kBlack) << "centre of a real oval";
}

TEST_F(DrawTest, HiliteTwiceRestoresWhiteAndThePenState) {
    Port_SetForeColor(port.get(), kPureRed);
    // Red and mode 1 differ from a new port's state, so a highlight that reset the pen to its
    // defaults instead of restoring it would fail below.
    Port_PenMode(port.get(), 1);
    VwPenState before;
    Port_GetPenState(port.get(), before);
    const Rect r{5, 5, 20, 30};
    Port_HiliteRect(port.get(), r);
    const ColorRef hilite = Color_ToColorRef(Color_GetHiliteColor());
    if (hilite != kWhite) {
        EXPECT_EQ(PixelAt(port.get(), 10, 10), hilite) << "first call paints the highlight colour";
    }
    Port_HiliteRect(port.get(), r);
    EXPECT_EQ(CountPixels(port.get(), kBounds, kWhite), Area(kBounds)) << "second call undoes the first";
    VwPenState after;
    Port_GetPenState(port.get(), after);
    EXPECT_EQ(after.penMode, before.penMode);
    EXPECT_EQ(after.rasterOp, before.rasterOp);
    EXPECT_EQ(after.foreColor, before.foreColor);
    EXPECT_EQ(after.penRecord.elpWidth, before.penRecord.elpWidth);
}

TEST_F(DrawTest, FillWithGrayUsesStockBrushOnBlackAndPatternOtherwise) {
    const Rect r{0, 0, 8, 8};
    Port_FillRect(port.get(), r, Pattern_Gray());
    const ColorRef stockGray = PixelAt(port.get(), 0, 0);
    EXPECT_EQ(PixelAt(port.get(), 1, 0), stockGray) << "the stock gray brush is one colour";
    EXPECT_NE(stockGray, kWhite);

    Port_SetForeColor(port.get(), kPureRed);
    // Nothing is erased between the two fills, so this one must write all 64 pixels: any stock
    // gray left over would spoil the two counts of 32.
    Port_FillRect(port.get(), r, Pattern_Gray());
    EXPECT_EQ(CountPixels(port.get(), r, kPureRed), 32) << "red fore colour: the gray pattern's set bits";
    EXPECT_EQ(CountPixels(port.get(), r, kWhite), 32) << "and the back colour in the clear bits";
    EXPECT_NE(PixelAt(port.get(), 0, 0), PixelAt(port.get(), 1, 0)) << "alternating pixels";
}

TEST_F(DrawTest, EraseAndInvert) {
    Port_SetForeColor(port.get(), kBlack);
    Port_PaintRect(port.get(), kBounds);
    Port_EraseRect(port.get(), Rect{0, 0, 10, 10});
    EXPECT_EQ(CountPixels(port.get(), {0, 0, 10, 10}, kWhite), 100);
    // Ten rows by twenty columns: the left half was just erased and turns black, the right half
    // still holds black paint and turns white.
    Port_InvertRect(port.get(), Rect{0, 0, 10, 20});
    EXPECT_EQ(CountPixels(port.get(), {0, 0, 10, 10}, kBlack), 100);
    EXPECT_EQ(CountPixels(port.get(), {0, 10, 10, 20}, kWhite), 100);
}

TEST_F(DrawTest, ArcsAndRegions) {
    Port_PaintArc(port.get(), Rect{0, 0, 40, 40}, 90, 90); // the lower right quarter
    EXPECT_EQ(PixelAt(port.get(), 28, 28), kBlack) << "inside the pie";
    EXPECT_EQ(PixelAt(port.get(), 10, 10), kWhite) << "outside the pie";
    // CreateRectRgn takes left, top, right, bottom, so this is Rect{5, 45, 15, 55}. It starts
    // right of the pie's box, which ends at column 40, so the pie cannot disturb the counts.
    HRGN rgn = CreateRectRgn(45, 5, 55, 15);
    Port_PaintRgn(port.get(), rgn);
    EXPECT_EQ(CountPixels(port.get(), {5, 45, 15, 55}, kBlack), 100);
    Port_EraseRgn(port.get(), rgn);
    EXPECT_EQ(CountPixels(port.get(), {5, 45, 15, 55}, kWhite), 100);
    Port_FrameRgn(port.get(), rgn);
    EXPECT_EQ(PixelAt(port.get(), 45, 5), kBlack) << "frame on the edge";
    EXPECT_EQ(PixelAt(port.get(), 50, 10), kWhite) << "frame leaves the inside";
    DeleteObject(rgn);
}

TEST_F(DrawTest, FrameArcDrawsTheClockwiseSweep) {
    // Ink is any pixel that is not white: a smooth arc is black and grey.
    const auto ink = [this](const Rect& r) { return Area(r) - CountPixels(port.get(), r, kWhite); };
    // The box is centred on 20, 20. The rectangles for the empty quarters stop a pixel short of
    // that centre, at 19 and 21, to leave room for the pen at the arc's ends.
    Port_FrameArc(port.get(), Rect{0, 0, 40, 40}, 0, 90); // twelve to three o'clock
    EXPECT_GT(ink({0, 20, 20, 40}), 10) << "upper right quarter";
    EXPECT_EQ(ink({21, 0, 40, 19}), 0) << "lower left quarter";
    EXPECT_EQ(ink({0, 0, 19, 19}), 0) << "upper left quarter";
}

TEST_F(DrawTest, PolygonsNeedTwoPoints) {
    VwPolygon one;
    one.points = {DPoint{5.9, 5.9}};
    Port_FramePoly(port.get(), &one);
    Port_PaintPoly(port.get(), &one);
    EXPECT_EQ(CountPixels(port.get(), kBounds, kWhite), Area(kBounds));
    VwPolygon triangle;
    // Points are {v, h}, so the long side runs from column 30.9 in the top row to row 30.9 in the
    // first column. Column plus row is 10 at the black test pixel, well inside, and 50 at the
    // white one, well outside.
    triangle.points = {DPoint{0.0, 0.0}, DPoint{0.0, 30.9}, DPoint{30.9, 0.0}};
    Port_PaintPoly(port.get(), &triangle);
    EXPECT_EQ(PixelAt(port.get(), 5, 5), kBlack);
    EXPECT_EQ(PixelAt(port.get(), 25, 25), kWhite);
    // A null polygon must simply be survived; no pixel is checked afterwards.
    Port_PaintPoly(port.get(), nullptr);
}

TEST_F(DrawTest, ScrollReturnsTheExposedStrip) {
    auto big = MakeOffscreen({0, 0, 200, 300});
    Port_SetForeColor(big.get(), kBlack);
    Port_PaintRect(big.get(), Rect{10, 0, 20, 300});
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    // Scrolling up by 10 moves the black band from rows 10 to 20 to rows 0 to 10 and uncovers rows
    // 190 to 200, which the call reports in the caller's region.
    Port_ScrollRect(big.get(), Rect{0, 0, 200, 300}, 0, -10, update);
    RECT box{};
    GetRgnBox(update, &box);
    EXPECT_EQ((Rect{box.top, box.left, box.bottom, box.right}), (Rect{190, 0, 200, 300}));
    EXPECT_EQ(PixelAt(big.get(), 5, 5), kBlack) << "pixels moved up by 10";
    EXPECT_EQ(PixelAt(big.get(), 5, 15), kWhite);
    DeleteObject(update);
}

TEST_F(DrawTest, PatternBytesAreReadBackAsStored) {
    const uint8_t bytes[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    VwPattern pattern = Pattern_New(bytes);
    ASSERT_NE(pattern, nullptr);
    uint8_t back[8] = {};
    Pattern_GetBytes(pattern, back);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(back[i], i % 2 ? 0xAA : 0x55) << "row " << i;
    Pattern_Dispose(pattern);
}

TEST_F(DrawTest, DrawStringAdvancesThePen) {
    port->MoveTo(2, 20);
    SIZE tab{};
    // Measured on the port's own context, so the expected advance uses the same font as the
    // drawing.
    GetTextExtentPoint32A(port->dc, "\t", 1, &tab);
    port->DrawString("\t");
    EXPECT_EQ(port->penLocation.h, 2 + tab.cx) << "a lone tab advances by its measured width";
    SIZE word{};
    GetTextExtentPoint32A(port->dc, "Hi", 2, &word);
    const int32_t start = port->penLocation.h;
    port->DrawString("Hi");
    EXPECT_EQ(port->penLocation.h, start + word.cx);
    EXPECT_LT(CountPixels(port.get(), kBounds, kWhite), Area(kBounds)) << "text drawn";
    // With recording set the pen must stay at start + word.cx; a further advance would give start
    // + 2 * word.cx.
    port->recording = 1;
    port->DrawString("Hi");
    EXPECT_EQ(port->penLocation.h, start + word.cx) << "no advance while a picture is recorded";
    port->recording = 0;
}

TEST_F(DrawTest, DrawingOriginMovesLocalCoordinates) {
    auto shifted = MakeOffscreen({100, 200, 110, 210});
    Port_SetForeColor(shifted.get(), kBlack);
    // Top 100 and left 200 name the image's first pixel, so this paints the 2 by 2 corner, and
    // column 201, row 101 is its last pixel.
    Port_PaintRect(shifted.get(), Rect{100, 200, 102, 202});
    EXPECT_EQ(CountPixels(shifted.get(), {100, 200, 110, 210}, kBlack), 4);
    EXPECT_EQ(PixelAt(shifted.get(), 201, 101), kBlack);
}

} // namespace
