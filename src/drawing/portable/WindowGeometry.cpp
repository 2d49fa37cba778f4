/*
 * Turns plain window, page and scale numbers into layout values, keeping no state between calls.
 * The scroll origin works on a drawing rectangle from which pane, bars and rulers are already
 * taken. Page extent and page grid limit their page counts through the same helper, so they agree
 * on how many pages there are. The scale limit takes its floor from the minimum-scale function,
 * and the tick list walks the spacing and label counts that the ruler scale returns.
 */
#include "drawing/portable/WindowGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kInchesPerCentimetre = 0.39370078740157477;
constexpr double kPixelBudget = 3100000.0;

int32_t ClampPages(int32_t pages) {
    return std::clamp(pages, 1, kMaxPagesPerAxis);
}

// One axis of the scroll origin.
int32_t OriginAxis(int32_t spare, bool hasBar, int32_t barValue, int32_t current, int32_t pane) {
    // Centring wins over a bar that is also present; a spare of exactly 0 leaves the choice to the
    // bar. An area of 500 with a page of 300 gives -100 before pane and rulers.
    if (spare > 0) return -(spare / 2) - pane;
    if (hasBar) return barValue - pane;
    return current;
}

void ReplaceFirst(std::string& text, const char* code, const std::string& by) {
    // The replaced length is fixed at 2, so codes must be two characters long. Later occurrences
    // of the same code stay in the text.
    const size_t at = text.find(code);
    if (at != std::string::npos) text.replace(at, 2, by);
}

} // namespace

Rect WindowGeometry_DrawingRect(const Rect& portRect, int32_t paneHeight, bool hBarVisible, bool vBarVisible,
                                bool rulers) {
    Rect r = portRect;
    r.top += paneHeight;
    if (hBarVisible) r.bottom -= kScrollBarBand;
    if (vBarVisible) r.right -= kScrollBarBand;
    if (rulers) {
        r.top += kRulerBand;
        r.left += kRulerBand;
    }
    // Done after all deductions, so a tiny window gives an empty rectangle: with a height of 20, a
    // ruler moves top to 16 and a bar moves bottom to 5, which is then raised to 16.
    r.bottom = std::max(r.bottom, r.top);
    r.right = std::max(r.right, r.left);
    return r;
}

Point WindowGeometry_ScrollOrigin(const ScrollOriginInput& in) {
    const int32_t spareW = (in.drawingRect.right - in.drawingRect.left) - in.pageWidth;
    const int32_t spareH = (in.drawingRect.bottom - in.drawingRect.top) - in.pageHeight;
    Point origin;
    // The pane takes height only, hence 0 for the horizontal axis.
    origin.h = OriginAxis(spareW, in.hasHBar, in.hValue, in.current.h, 0);
    origin.v = OriginAxis(spareH, in.hasVBar, in.vValue, in.current.v, in.paneHeight);
    if (in.rulers) {
        origin.h -= kRulerBand;
        origin.v -= kRulerBand;
    }
    return origin;
}

DRect WindowGeometry_PageExtent(const PageExtentInput& in) {
    DRect extent;
    if (!in.usePrinterPage) {
        extent.bottom = in.ownHeight;
        extent.right = in.ownWidth;
        return extent;
    }
    double height = 14400.0, width = 10800.0;
    if (in.havePrintRecord) {
        // A resolution of 0 counts as 1 to avoid dividing by zero, and the double type keeps the
        // divisions below from truncating.
        const double resV = std::max(in.resolutionV, 1), resH = std::max(in.resolutionH, 1);
        double marginsV = in.margins[0] + in.margins[2];
        double marginsH = in.margins[1] + in.margins[3];
        if (in.pageScale != 0) {
            marginsV /= in.pageScale;
            marginsH /= in.pageScale;
        }
        height = in.pageHeightPixels / resV * kTwipsPerInch - marginsV;
        width = in.pageWidthPixels / resH * kTwipsPerInch - marginsH;
    }
    const int32_t down = ClampPages(in.pagesDown), across = ClampPages(in.pagesAcross);
    // Neighbouring pages share one overlap: 3 pages of 14400 with an overlap of 720 give 43200 -
    // 1440 = 41760.
    extent.bottom = down * height - (down - 1) * in.overlap;
    extent.right = across * width - (across - 1) * in.overlap;
    return extent;
}

double WindowGeometry_MinimumScale(double screenScale, double largerSide) {
    // The negated tests also catch NaN. The 0 returned means no lower limit to the caller below.
    if (!(largerSide > 0) || !(screenScale > 0)) return 0;
    // The divisor is the largest whole magnification percentage within the budget. For screen
    // scale 15 and a side of 14400 it is 3229, so the scale is about 0.4645 and the side takes
    // about 30,998 pixels.
    const double divisor = std::max(1.0, std::floor(kPixelBudget * screenScale / largerSide));
    return screenScale * 100.0 / divisor;
}

double WindowGeometry_LimitScale(double scale, double screenScale, double largerSide, bool& clamped) {
    if (scale > screenScale * 1000.0) {
        scale = screenScale;
        clamped = false;
    }
    // Runs after the reset, so a very large extent can still raise the screen scale and set the
    // flag. If neither limit applies, the flag keeps the caller's value.
    const double minimum = WindowGeometry_MinimumScale(screenScale, largerSide);
    if (minimum > scale) {
        scale = minimum;
        clamped = true;
    }
    return scale;
}

ScrollBarSettings WindowGeometry_ScrollBar(int32_t content, int32_t windowSize, int32_t value) {
    ScrollBarSettings s;
    content = std::max(content, 0);
    s.maximum = content + 9;
    // With the minimum of -10, the range holds content + 20 positions, so the page never exceeds
    // the range.
    s.page = std::min(windowSize, content + 20);
    s.value = value;
    s.enabled = content >= 1;
    return s;
}

WheelSteps WindowGeometry_WheelSteps(int16_t distance) {
    WheelSteps steps;
    if (distance == 0) return steps;
    const int32_t magnitude = std::abs(static_cast<int32_t>(distance));
    // Rounds up so that the smallest turn still moves one line: 1 gives 1 step, 120 gives 3 and
    // -50 gives 2 down.
    steps.count = (magnitude + 39) / 40;
    steps.down = distance < 0;
    return steps;
}

RulerScale WindowGeometry_RulerScale(int32_t units, double viewScale, double pageScale) {
    double p = kTwipsPerInch / (viewScale != 0 ? viewScale : 1.0);
    if (pageScale != 0) p /= pageScale;
    if (units == kUnitsCentimetres) p *= kInchesPerCentimetre;
    RulerScale out;
    // Must come before the loops: halving infinity or doubling 0 would never end.
    if (!(p > 0) || !std::isfinite(p)) p = 1;
    if (units == kUnitsPoints || units == kUnitsPicas) {
        // A label marks an inch, which is 72 points or 6 picas. At 96 pixels an inch, 8 ticks of
        // 12 pixels lie between labels.
        out.labelStep = units == kUnitsPoints ? 72 : 6;
        // At least one tick a label, also when an inch is narrower than 12 pixels.
        out.ticksPerLabel = std::max(1, static_cast<int32_t>(p / 12));
        out.spacing = 12;
        return out;
    }
    // Brings the spacing into 15 to 30 pixels. 96 is halved twice to 24 with 4 ticks a label; 10
    // is doubled to 20 and every second unit is labelled. Only one of the two loops can run, as
    // halving a value above 30 leaves more than 15.
    while (p > 30) {
        out.ticksPerLabel *= 2;
        p /= 2;
    }
    while (p < 15) {
        out.labelStep *= 2;
        p *= 2;
    }
    out.spacing = p;
    return out;
}

std::vector<RulerTick> WindowGeometry_RulerTicks(const RulerScale& scale, int32_t low, int32_t high) {
    std::vector<RulerTick> ticks;
    const double p = scale.spacing;
    const int32_t s = std::max(scale.ticksPerLabel, 1);
    if (!(p > 0)) return ticks;
    // Index of the first tick right of low. If it is positive, the walk still starts at 1 so the
    // countdown n stays in phase, and ticks up to low are dropped at the end of the loop.
    const int64_t a = static_cast<int64_t>(std::ceil((low + 1) / p));
    int64_t i = 1;
    int32_t n = s;
    if (a <= 0) {
        i = a;
        // Sets the countdown so that it reaches 1 at multiples of s. With s = 4 and a = -2, n
        // starts at 3 and tick 0 gets the label.
        const int64_t m = ((1 - a) % s + s) % s;
        n = m == 0 ? s : static_cast<int32_t>(m);
    }
    const int64_t last = static_cast<int64_t>(high / p);
    for (; i <= last; ++i) {
        const int32_t x = static_cast<int32_t>(i * p);
        RulerTick tick;
        tick.position = x;
        tick.major = n == 1;
        if (n >= 2) {
            --n;
        } else {
            tick.labelled = true;
            // Exact, because a labelled index is a multiple of s: index 8 with 4 ticks a label and
            // step 1 reads 2.
            tick.label = static_cast<int32_t>((i * scale.labelStep) / s);
            n = s;
        }
        if (low < x) ticks.push_back(tick);
    }
    return ticks;
}

HeaderFooterParts WindowGeometry_ExpandHeaderFooter(const std::string& source, const HeaderFooterValues& values) {
    std::string text = source;
    ReplaceFirst(text, "&d", values.date);
    ReplaceFirst(text, "&t", values.time);
    ReplaceFirst(text, "&f", values.title);
    ReplaceFirst(text, "&p", values.page);
    const size_t n = text.size();
    // Searched only after the values are in, because the positions must fit the expanded text.
    const size_t c = text.find("&c"), r = text.find("&r");
    HeaderFooterParts parts;
    // npos is the largest size_t, so a missing code drops out of the minimum and the whole text is
    // left when both are missing.
    parts.left = text.substr(0, std::min({c, r, n}));
    if (c != std::string::npos) {
        // The codes may come in either order: "A&cB&rC" and "A&rC&cB" both give A, B and C.
        const size_t end = (r != std::string::npos && r > c) ? r : n;
        parts.centre = text.substr(c + 2, end - (c + 2));
    }
    if (r != std::string::npos) {
        const size_t end = (c != std::string::npos && c > r) ? c : n;
        parts.right = text.substr(r + 2, end - (r + 2));
    }
    return parts;
}

std::vector<PageCell> WindowGeometry_PageCells(double height, double width, int32_t across, int32_t down) {
    across = ClampPages(across);
    down = ClampPages(down);
    std::vector<PageCell> cells;
    const double h = height / down, w = width / across;
    // Cells are listed column by column although numbers run along rows: 2 across and 3 down gives
    // 1, 3, 5, 2, 4, 6.
    for (int32_t c = 0; c < across; ++c)
        for (int32_t r = 0; r < down; ++r)
            cells.push_back(PageCell{across * r + c + 1, DRect{r * h, c * w, r * h + h, c * w + w}});
    return cells;
}
