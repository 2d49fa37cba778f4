// The port's smooth renderer on offscreen images: grey edges on slanted lines and polygon
// edges, GDI's pixel rules kept for straight lines, and GDI itself wherever a raster operation
// other than a plain copy is in force; the clip and the origin of the port honoured.
#include "PortTestSupport.h"

#include "framework/PortCairo.h"
#include "framework/PortDraw.h"
#include "framework/portable/TransferModes.h"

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

TEST_F(PortCairoTest, APaintedPolygonIsSolidInsideWithGreyAlongItsSlantedEdges) {
    VwPolygon triangle;
    triangle.points = {DPoint{5, 5}, DPoint{55, 10}, DPoint{10, 75}, DPoint{5, 5}}; // {v, h}
    Port_PaintPoly(port.get(), &triangle);
    EXPECT_EQ(PixelAt(port.get(), 15, 20), kSmoothBlack) << "inside";
    EXPECT_EQ(PixelAt(port.get(), 70, 50), kSmoothWhite) << "outside";
    EXPECT_GT(Grey(kBounds), 20) << "its slanted edge";
}

} // namespace
