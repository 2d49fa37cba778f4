// Gradient shading on a port: from the fore colour at the rim toward the back colour, and one
// solid fill in black-and-white output.
#include <gtest/gtest.h>

#include "graphics/GraphicDrawing.h"
#include "drawing/tests/DrawingFixture.h"

using drawfix::DrawingTest;

namespace {

class ShadingTest : public DrawingTest {
protected:
    ShadingTest() { Clear(); }
};

TEST_F(ShadingTest, ShadedRectangleRunsFromRimToHighlight) {
    const Rect r{20, 20, 60, 120}; // 100 x 40 pixels
    Port_ShadeShape(page(), port(), r, 0);
    EXPECT_EQ(PixelAt(port(), 118, 58), kColorRefBlack) << "the rim away from the highlight in the fore colour";
    const ColorRef highlight = PixelAt(port(), 20 + 26, 20 + 10);
    EXPECT_NE(highlight, kColorRefBlack) << "lighter toward the highlight";
    EXPECT_EQ(port()->foreColor, kColorRefBlack) << "the fore colour is put back";
}

TEST_F(ShadingTest, BlackAndWhiteOutputPaintsOneSolidFill) {
    BlackAndWhiteOutput() = 1;
    const Rect r{20, 20, 60, 120};
    Port_ShadeShape(page(), port(), r, 0);
    EXPECT_EQ(CountPixels(port(), r, kColorRefBlack), Area(r));
}

} // namespace
