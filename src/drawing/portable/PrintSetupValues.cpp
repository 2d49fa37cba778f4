/*
 * Keeps a printer's measurements usable and derives the page and paper rectangles from them.
 * Measuring replaces unusable figures with fallbacks, and a rectangle set explicitly takes
 * precedence over the measured one. Setting a rectangle can also fill in missing resolutions, so
 * the first one set may decide the pixels that later ones are scaled to. The margins are computed
 * from whichever rectangles are then in force.
 */
#include "drawing/portable/PrintSetupValues.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// A scaled coordinate: truncated toward zero and kept in 32 bits (a 2400 dpi sheet is wider than
// 16 bits hold; the stored record clamps where it writes its 16-bit words).
int32_t ScaledToPrinter(int32_t value, double factor) {
    const double scaled = std::trunc(value * factor);
    // Only NaN differs from itself. It must be caught here because the clamp would let it through,
    // and converting it to an integer is undefined.
    if (!(scaled == scaled)) return 0;
    return static_cast<int32_t>(std::clamp(scaled, double(INT32_MIN), double(INT32_MAX)));
}

// A rectangle given at resolutions h and v: a record without resolutions takes those (at least 1
// dot per inch), and the rectangle is scaled to the record's own; unusable resolutions leave it
// unscaled.
Rect ScaledRect(PrintSetupValues& values, int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t h,
                int32_t v) {
    // Filled in before the factors are computed, so a record that just took a positive h or v
    // scales by 1. Otherwise a value of 2400 given at 300 becomes 4800 in a 600 dpi record.
    if (values.horizontalResolution < 2) values.horizontalResolution = std::max(h, 1);
    if (values.verticalResolution < 2) values.verticalResolution = std::max(v, 1);
    const double fy = v >= 1 ? static_cast<double>(values.verticalResolution) / v : 1.0;
    const double fx = h >= 1 ? static_cast<double>(values.horizontalResolution) / h : 1.0;
    return Rect{ScaledToPrinter(top, fy), ScaledToPrinter(left, fx), ScaledToPrinter(bottom, fy), ScaledToPrinter(right, fx)};
}

int32_t AtLeastOne(int32_t resolution) {
    return resolution < 2 ? 1 : resolution;
}

} // namespace

Rect PrintSetupValues::PageRect() const {
    if (pageRectSet) return pageRect;
    return Rect{0, 0, verticalSize, horizontalSize};
}

Rect PrintSetupValues::PaperRect() const {
    if (paperRectSet) return paperRect;
    // The origin is the printable area's corner, so the paper starts at negative coordinates: an
    // offset of 50 on a sheet 5100 wide gives -50 to 5050.
    return Rect{-physicalOffsetY, -physicalOffsetX, physicalHeight - physicalOffsetY,
                physicalWidth - physicalOffsetX};
}

void PrintSetupValues::SetPageRect(int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t h,
                                   int32_t v) {
    pageRect = ScaledRect(*this, top, left, bottom, right, h, v);
    pageRectSet = true;
}

void PrintSetupValues::SetPaperRect(int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t h,
                                    int32_t v) {
    paperRect = ScaledRect(*this, top, left, bottom, right, h, v);
    paperRectSet = true;
}

uint32_t PrintSetupValues::Measure(const PrinterCapabilities& caps) {
    uint32_t fellBack = 0;
    physicalOffsetX = caps.physicalOffsetX;
    physicalOffsetY = caps.physicalOffsetY;
    // One negative offset discards both.
    if (physicalOffsetX < 0 || physicalOffsetY < 0) {
        physicalOffsetX = physicalOffsetY = 0;
        fellBack |= kFellBackOffset;
    }
    verticalResolution = caps.logPixelsY;
    if (verticalResolution <= 0) {
        verticalResolution = 72;
        fellBack |= kFellBackResolutionV;
    }
    horizontalResolution = caps.logPixelsX;
    if (horizontalResolution <= 0) {
        horizontalResolution = 72;
        fellBack |= kFellBackResolutionH;
    }
    // Needs the resolutions settled above. Multiplying before dividing keeps the half inch in
    // integers: 72 dpi gives 612 by 792.
    const int32_t letterWidth = horizontalResolution * 85 / 10, letterHeight = 11 * verticalResolution;
    verticalSize = caps.verticalRes;
    if (verticalSize <= 0) {
        verticalSize = letterHeight;
        fellBack |= kFellBackSizeV;
    }
    horizontalSize = caps.horizontalRes;
    if (horizontalSize <= 0) {
        horizontalSize = letterWidth;
        fellBack |= kFellBackSizeH;
    }
    physicalWidth = caps.physicalWidth;
    physicalHeight = caps.physicalHeight;
    // Width and height are replaced as a pair, unlike the printable sizes above, which fall back
    // one by one.
    if (physicalWidth <= 0 || physicalHeight <= 0) {
        physicalWidth = letterWidth;
        physicalHeight = letterHeight;
        fellBack |= kFellBackPhysical;
    }
    return fellBack;
}

DRect PrintSetup_PrintableMargins(const PrintSetupValues& values, int32_t scalePercent) {
    const Rect page = values.PageRect(), paper = values.PaperRect();
    // At 100 percent this is 1440 units an inch divided by the resolution: 4.8 units a pixel at
    // 300 dpi, so a 75-pixel border measures 360.
    const double v = scalePercent * 14.4 / AtLeastOne(values.verticalResolution);
    const double h = scalePercent * 14.4 / AtLeastOne(values.horizontalResolution);
    return DRect{(page.top - paper.top) * v, (page.left - paper.left) * h, (paper.bottom - page.bottom) * v,
                 (paper.right - page.right) * h};
}
