// The device-free arithmetic of document windows: drawing rectangle, scroll origin, page extent,
// magnification limits, scroll-bar settings, wheel steps, ruler ticks, header and footer codes
// and the numbering of pages.
#include <gtest/gtest.h>

#include "drawing/portable/WindowGeometry.h"

#include <string>

namespace {

TEST(WindowDrawingRect, LeavesOutPaneBarsAndRulers) {
    // Rect is top, left, bottom, right: 400 high and 500 wide. Scroll bars take 15 pixels from the
    // bottom and right, rulers 16 from the top and left, and the pane its height from the top, so
    // a pane of 40 with rulers starts at 56.
    const Rect port{0, 0, 400, 500};
    const struct {
        const char* name;
        int32_t pane;
        bool hBar, vBar, rulers;
        Rect expected;
    } cases[] = {
        {"bare", 0, false, false, false, Rect{0, 0, 400, 500}},
        {"both bars", 0, true, true, false, Rect{0, 0, 385, 485}},
        {"rulers", 0, false, false, true, Rect{16, 16, 400, 500}},
        {"pane, bars and rulers", 40, true, true, true, Rect{56, 16, 385, 485}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowGeometry_DrawingRect(port, c.pane, c.hBar, c.vBar, c.rulers), c.expected) << c.name;
    // Bottom and right would be 10 - 15 = -5, so they are raised to the top of 56 and the left of
    // 16.
    EXPECT_EQ(WindowGeometry_DrawingRect(Rect{0, 0, 10, 10}, 40, true, true, true), (Rect{56, 16, 56, 16}))
        << "a window smaller than its furniture is empty, never inside out";
}

TEST(WindowScrollOrigin, CentresASmallPageAndOtherwiseFollowsTheBars) {
    ScrollOriginInput in;
    in.drawingRect = Rect{0, 0, 300, 400};
    in.pageWidth = 300;
    in.pageHeight = 1000;
    in.hasVBar = true;
    in.vValue = 120;
    // Horizontally (300 - 400) / 2 = -50 centres the page. Vertically the page is taller than the
    // area, so the bar's value is used.
    EXPECT_EQ(WindowGeometry_ScrollOrigin(in), (Point{120, -50})) << "400 wide area, 300 wide page";
    in.rulers = true;
    EXPECT_EQ(WindowGeometry_ScrollOrigin(in), (Point{104, -66})) << "rulers move it 16 further";
    in.rulers = false;
    in.paneHeight = 30;
    in.pageHeight = 100;
    // The page now fits, so the bar's 120 no longer counts: (100 - 300) / 2 = -100, less the
    // pane's 30.
    EXPECT_EQ(WindowGeometry_ScrollOrigin(in), (Point{-100 - 30, -50})) << "centred below the pane";
    in.pageWidth = 900;
    in.current = Point{7, 9};
    EXPECT_EQ(WindowGeometry_ScrollOrigin(in).h, 9) << "no bar, no room: the current origin";
    in.hasHBar = true;
    in.hValue = 200;
    EXPECT_EQ(WindowGeometry_ScrollOrigin(in).h, 200);
}

TEST(WindowPageExtent, RepeatsThePageLessTheOverlaps) {
    PageExtentInput in;
    in.pagesDown = 2;
    in.pagesAcross = 3;
    in.overlap = 360;
    const DRect e = WindowGeometry_PageExtent(in);
    // Neighbouring pages share one overlap, so n pages lose n - 1 of them: one down the two rows,
    // two across the three columns.
    EXPECT_DOUBLE_EQ(e.bottom, 2 * 14400.0 - 360);
    EXPECT_DOUBLE_EQ(e.right, 3 * 10800.0 - 2 * 360);
    EXPECT_DOUBLE_EQ(e.top, 0);

    in.havePrintRecord = true;
    in.pageHeightPixels = 3300;
    in.pageWidthPixels = 2550;
    in.resolutionV = in.resolutionH = 300;
    // The margins follow the order top, left, bottom, right, so indexes 0 and 2 belong to the
    // height and 1 and 3 to the width.
    in.margins[0] = in.margins[2] = 720;
    in.margins[1] = in.margins[3] = 360;
    in.pageScale = 0.5;
    in.pagesDown = in.pagesAcross = 1;
    const DRect printer = WindowGeometry_PageExtent(in);
    // 3300 pixels at 300 dots per inch are 11 inches. The margins are divided by the page scale
    // and the sheet is not: 15840 - 2880 = 12960 units.
    EXPECT_DOUBLE_EQ(printer.bottom, 11 * 1440.0 - 1440 / 0.5);
    EXPECT_DOUBLE_EQ(printer.right, 8.5 * 1440.0 - 720 / 0.5);

    in.usePrinterPage = false;
    // With usePrinterPage off, the page's own size replaces the printer's, although the print
    // record is still present.
    in.ownHeight = 5000;
    in.ownWidth = 6000;
    EXPECT_DOUBLE_EQ(WindowGeometry_PageExtent(in).bottom, 5000);
    EXPECT_DOUBLE_EQ(WindowGeometry_PageExtent(in).right, 6000);
}

TEST(WindowPageExtent, PageCountsOutsideTheLimitsAreBounded) {
    PageExtentInput in;
    in.pagesDown = 0;
    in.pagesAcross = -4;
    // Counts below one are taken as one page, so the extent never becomes empty or negative.
    EXPECT_DOUBLE_EQ(WindowGeometry_PageExtent(in).bottom, 14400.0);
    EXPECT_DOUBLE_EQ(WindowGeometry_PageExtent(in).right, 10800.0);
    in.pagesDown = 32767;
    EXPECT_DOUBLE_EQ(WindowGeometry_PageExtent(in).bottom, kMaxPagesPerAxis * 14400.0);
}

TEST(WindowMagnification, LimitsTheScale) {
    const double base = 15.0;
    bool clamped = false;
    // The scale is in units per pixel, so a larger value shows a smaller picture. A scale past
    // this limit goes back to the base, not to the nearest allowed value, and leaves the flag
    // unset.
    EXPECT_DOUBLE_EQ(WindowGeometry_LimitScale(base * 1000.5, base, 14400, clamped), base) << "below 0.1 %";
    EXPECT_FALSE(clamped);
    EXPECT_DOUBLE_EQ(WindowGeometry_LimitScale(base, base, 14400, clamped), base);
    EXPECT_FALSE(clamped);
    // 100 pages down: m = 1,440,000, floor(3,100,000 * 15 / m) = 32, sMin = 1500 / 32.
    EXPECT_DOUBLE_EQ(WindowGeometry_LimitScale(1.0, base, 1440000, clamped), 1500.0 / 32);
    // The requested 1.0 was raised to 1500 / 32 = 46.875.
    EXPECT_TRUE(clamped) << "hitting the smallest scale sets the flag";
}

TEST(WindowMagnification, HugeExtentsNeverDivideByZero) {
    // m beyond 3,100,000 x the screen scale would make the divisor 0.
    EXPECT_DOUBLE_EQ(WindowGeometry_MinimumScale(15.0, 1e9), 1500.0);
    // An extent of zero sets no lower limit, so it is handled apart from the division.
    EXPECT_DOUBLE_EQ(WindowGeometry_MinimumScale(15.0, 0), 0);
}

TEST(WindowScrollBars, RangesFollowTheContent) {
    // The range has 10 pixels of slack at each end: -10 to 960 + 10 - 1 = 969. A Windows scroll
    // bar stops at maximum - page + 1, here 470, which shows the content's end plus 10.
    const ScrollBarSettings s = WindowGeometry_ScrollBar(960, 500, 30);
    EXPECT_EQ(s.minimum, -10);
    EXPECT_EQ(s.maximum, 969);
    EXPECT_EQ(s.page, 500);
    EXPECT_EQ(s.value, 30);
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(WindowGeometry_ScrollBar(100, 500, 0).page, 120) << "page no larger than the content + 20";
    EXPECT_FALSE(WindowGeometry_ScrollBar(0, 500, 0).enabled) << "an empty page disables the bar";
    EXPECT_FALSE(WindowGeometry_ScrollBar(-5, 500, 0).enabled);
}

TEST(WindowWheel, StepsOfFortyUnits) {
    const struct {
        int16_t distance;
        int32_t steps;
        bool down;
    } cases[] = {{120, 3, false}, {-1, 1, true}, {0, 0, false}, {-32768, 820, true}, {41, 2, false}, {-120, 3, true}};
    // Part of a step counts as a whole one: 41 / 40 gives 2, and 32768 / 40 = 819.2 gives 820. The
    // negation of -32768 does not fit in 16 bits, so the distance has to be widened first.
    for (const auto& c : cases) {
        const WheelSteps w = WindowGeometry_WheelSteps(c.distance);
        EXPECT_EQ(w.count, c.steps) << c.distance;
        // A distance of zero has no direction, so down is not checked for it.
        if (c.steps) {
            EXPECT_EQ(w.down, c.down) << c.distance;
        }
    }
}

// Writes each labelled tick as label@position and leaves out the others, so one string checks both
// where the labels fall and what they say.
std::string Labels(const std::vector<RulerTick>& ticks) {
    std::string out;
    for (const RulerTick& t : ticks)
        if (t.labelled) out += (out.empty() ? "" : " ") + std::to_string(t.label) + "@" + std::to_string(t.position);
    return out;
}

TEST(WindowRulers, InchesAtNinetySixDotsTickEveryQuarter) {
    const RulerScale s = WindowGeometry_RulerScale(kUnitsInches, 15.0, 1.0);
    // An inch is 1440 / 15 = 96 pixels, and a quarter of it is 24.
    EXPECT_DOUBLE_EQ(s.spacing, 24);
    EXPECT_EQ(s.ticksPerLabel, 4);
    const std::vector<RulerTick> ticks = WindowGeometry_RulerTicks(s, 16, 300);
    ASSERT_GE(ticks.size(), 4u);
    // The range starts at 16, but ticks stay on multiples of the spacing counted from the page's
    // edge, so the first is at 24.
    EXPECT_EQ(ticks[0].position, 24);
    EXPECT_FALSE(ticks[0].major);
    EXPECT_TRUE(ticks[3].major) << "the fourth tick is the inch";
    EXPECT_EQ(Labels(ticks), "1@96 2@192 3@288");
}

TEST(WindowRulers, SparseAndPointScales) {
    // 10 pixels an inch (a scale of 144): one tick per two inches, each labelled.
    const RulerScale sparse = WindowGeometry_RulerScale(kUnitsInches, 144.0, 1.0);
    EXPECT_DOUBLE_EQ(sparse.spacing, 20);
    EXPECT_EQ(sparse.labelStep, 2);
    EXPECT_EQ(Labels(WindowGeometry_RulerTicks(sparse, 0, 65)), "2@20 4@40 6@60");
    const RulerScale points = WindowGeometry_RulerScale(kUnitsPoints, 15.0, 1.0);
    EXPECT_EQ(points.ticksPerLabel, 8);
    // Eight ticks of 12 pixels make the inch of 96 pixels, and the label counts 72 points for each
    // inch.
    EXPECT_EQ(Labels(WindowGeometry_RulerTicks(points, 0, 200)), "72@96 144@192");
    EXPECT_EQ(WindowGeometry_RulerScale(kUnitsPoints, 1440.0, 1.0).ticksPerLabel, 1)
        << "an inch narrower than 12 pixels still labels every tick";
}

TEST(WindowRulers, ScrolledLeftOfThePageLabelsNegativeInches) {
    const RulerScale s = WindowGeometry_RulerScale(kUnitsInches, 15.0, 1.0);
    // The first tick in the range is number -8, at -192. Ticks are counted from the page's edge
    // and not from the start of the range, so the labels stay on whole inches while scrolling.
    const std::string labels = Labels(WindowGeometry_RulerTicks(s, -200, 100));
    EXPECT_EQ(labels, "-2@-192 -1@-96 0@0 1@96");
}

TEST(WindowHeaderFooter, CodesAndParts) {
    // The values are date, time, document name and page number, for the codes &d, &t, &f and &p.
    const HeaderFooterValues v{"12/17/26", "4:05 AM", "Untitled-1", "4"};
    const struct {
        const char* text;
        const char* left;
        const char* centre;
        const char* right;
    } cases[] = {
        {"Page &p of &p", "Page 4 of &p", "", ""},
        {"a&rb&cc", "a", "c", "b"},
        {"&cmiddle", "", "middle", ""},
        {"x&cy&rz", "x", "y", "z"},
        {"plain", "plain", "", ""},
        {"&f &d &t", "Untitled-1 12/17/26 4:05 AM", "", ""},
        {"", "", "", ""},
    };
    // The cases fix three rules: text before a section code goes to the left part, &c and &r may
    // come in either order, and only the first &p is replaced while a second one stays as typed.
    for (const auto& c : cases) {
        const HeaderFooterParts p = WindowGeometry_ExpandHeaderFooter(c.text, v);
        EXPECT_EQ(p.left, c.left) << c.text;
        EXPECT_EQ(p.centre, c.centre) << c.text;
        EXPECT_EQ(p.right, c.right) << c.text;
    }
}

TEST(WindowPages, NumberedRowByRow) {
    // The extent is given as height then width, but the counts as pages across then down.
    const std::vector<PageCell> cells = WindowGeometry_PageCells(2 * 14400.0, 3 * 10800.0, 3, 2);
    ASSERT_EQ(cells.size(), 6u);
    bool found = false;
    for (const PageCell& c : cells) {
        // The cell is looked up by its rectangle, so the test does not depend on the order of the
        // list. The found flag keeps the test from passing when no cell matches.
        if (c.rect.top == 14400.0 && c.rect.left == 0.0) {
            EXPECT_EQ(c.number, 4) << "second row, first column of three across";
            EXPECT_DOUBLE_EQ(c.rect.bottom, 28800.0);
            EXPECT_DOUBLE_EQ(c.rect.right, 10800.0);
            found = true;
        }
    }
    EXPECT_TRUE(found);
    // Counts of zero are taken as one page each way, so there is still one cell.
    EXPECT_EQ(WindowGeometry_PageCells(100, 100, 0, 0).size(), 1u);
}

} // namespace
