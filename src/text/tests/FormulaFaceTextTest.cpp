// Formulas drawn into dialog items: counts lowered in the smaller size, letters on the baseline.
#include <gtest/gtest.h>

#include <windows.h>

#include "framework/BitMap.h"
#include "framework/PortDraw.h"
#include "text/FormulaFaceText.h"
#include "text/portable/TextStyleMaps.h"

namespace {

// The lowest and highest inked rows of an 8-bit offscreen port (-1 when nothing is inked).
void InkRows(VwPort* port, int32_t& top, int32_t& bottom) {
    // A read that fails or yields no bytes leaves both rows at -1, because they are set before the
    // early return.
    VwPixels pixels;
    std::vector<RGBColor> colors;
    top = bottom = -1;
    if (BitMap_ReadPixels(port, pixels, colors) != noErr || pixels.bytes.empty()) return;
    // The top left pixel stands for the background, so a drawing must leave that corner blank to
    // be measured correctly.
    const uint8_t background = pixels.bytes[0];
    const int32_t rows = static_cast<int32_t>(pixels.bytes.size()) / pixels.rowBytes;
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < pixels.rowBytes; ++x)
            if (pixels.bytes[static_cast<size_t>(y * pixels.rowBytes + x)] != background) {
                // Rows are scanned from the top down, so the first inked one fixes top and each
                // later one moves bottom.
                if (top < 0) top = y;
                bottom = y;
            }
}

void Draw(const FormulaFaceText& formula, int32_t& top, int32_t& bottom) {
    const Rect item{0, 0, 40, 120};
    VwPort* port = BitMap_NewPort(nullptr, 8, item);
    // ASSERT macros return from a void function, which is why the rows come back through
    // references.
    ASSERT_NE(port, nullptr);
    formula.DrawInItem(port, item, true);
    InkRows(port, top, bottom);
    BitMap_DisposePort(port);
}

TEST(FormulaFaceTextTest, CountsSinkAndChargesRise) {
    int32_t plainTop = 0, plainBottom = 0, countTop = 0, countBottom = 0, chargeTop = 0, chargeBottom = 0;
    Draw(FormulaFaceText{"CH", {0x60, 0x60}}, plainTop, plainBottom);
    Draw(FormulaFaceText{"C6H6", {0x60, 0x60, 0x60, 0x60}}, countTop, countBottom);
    Draw(FormulaFaceText{"CH+", {0, 0, TextFace::Superscript}}, chargeTop, chargeBottom);
    // A blank port would give -1 here, and the comparisons below would then mean nothing.
    ASSERT_GE(plainTop, 0);
    // Row numbers grow downwards, so lowered digits end on a larger row and a raised charge starts
    // on a smaller one.
    EXPECT_GT(countBottom, plainBottom) << "the digits are lowered below the baseline";
    EXPECT_NEAR(countTop, plainTop, 2) << "the letters stay on the baseline";
    EXPECT_LT(chargeTop, plainTop) << "a superscript is raised";
}

} // namespace
