// The spectrum display: tick lengths and the nice-step tick rule, the layout of plot and axes,
// descending axes, the trace drawn in paths of at most 100 points with sticks from the zero line,
// range rectangles, the peak under a point and the text of selected ranges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/portable/PostScriptSink.h"
#include "graphics/spectra/SpectrumGeneric.h"
#include "graphics/spectra/SpectrumIR.h"
#include "graphics/spectra/SpectrumMS.h"
#include "graphics/spectra/SpectrumView.h"

namespace {

// This stands in for the window around the view. Its public members let a test change the
// selection between calls without building a new view.
class Owner : public SpectrumViewOwner {
public:
    DRect Frame() const override { return frame; }
    double ViewScale() const override { return 15.0; }
    const std::vector<int32_t>& SelectedPeaks() const override { return selected; }
    bool AllPeaksSelected() const override { return all; }
    int32_t CurrentPeak() const override { return current; }
    int16_t ColorIndex() const override { return 3; }
    // The order is top, left, bottom, right, so the frame is 6000 wide and 3000 high. At a view
    // scale of 15, one pixel is 15 of these units.
    DRect frame{1000, 2000, 1000 + 3000, 2000 + 6000};
    std::vector<int32_t> selected;
    bool all = false;
    int32_t current = -1;
};

// Records the port side's lines and texts.
class Recorder : public SXPlotContext {
public:
    // The null sink sends drawing to the port functions overridden below. The frame's origin is
    // passed in, so recorded coordinates include it, while the view's own scales do not.
    explicit Recorder(const Owner& owner) : SXPlotContext(owner.frame.top, owner.frame.left, ViewValues{}, nullptr) {}
    struct Segment {
        double x1, y1, x2, y2;
    };
    std::vector<Segment> lines;
    std::vector<std::string> texts;
    std::vector<DRect> frames;

protected:
    // DPoint takes y before x, the reverse of the argument order here.
    void PortMoveTo(double x, double y) override { pen = DPoint{y, x}; }
    void PortLineTo(double x, double y) override {
        // Each segment starts where the pen was left, so the pen must be moved after the segment
        // is stored.
        lines.push_back(Segment{pen.x, pen.y, x, y});
        pen = DPoint{y, x};
    }
    void PortDrawString(double, double, const std::string& text) override { texts.push_back(text); }
    void FrameRect(const DRect& r, const RGBColor&) override { frames.push_back(r); }
    DPoint pen;
};

class TextSink : public PostScriptSink {
public:
    void WriteText(const std::string& text) override { out += text; }
    // Leaving out the prolog makes the collected text start with the trace itself, which lets a
    // test check its first characters.
    void WriteProlog() override {}
    bool DrawsAttachedObjects() const override { return true; }
    std::string out;
};

// The default kind is a mass spectrum, which has an ascending x axis and no y scale. Tests that
// need a falling axis or labels on the left ask for another kind.
template <class Kind = SpectrumMS>
std::unique_ptr<Spectrum> Series(std::vector<double> points, double low = 0.0, double spacing = 1.0) {
    auto s = std::make_unique<Kind>();
    s->SetXLow(low);
    s->SetXSpacing(spacing);
    s->SetPoints(std::move(points));
    return s;
}

size_t Count(const std::string& text, const std::string& word) {
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

TEST(SpectrumViewTest, TickLengthsAndTheNiceStepRule) {
    Owner owner;
    SpectrumView view(owner);
    // The expected lengths follow 25 + (length - 400) / 40, for example 25 + 1600 / 40 = 65 at
    // 2000. Below 400 the tick stays at 25, which the value 399 checks.
    for (const auto& [length, tick] : std::vector<std::pair<double, double>>{{399, 25}, {400, 25}, {2000, 65}, {4000, 115}}) {
        view.Bottom().rect = DRect{0, 0, 100, length};
        EXPECT_DOUBLE_EQ(view.Bottom().TickLength(), tick) << length;
    }
    struct Case {
        double lo, hi, width, major, minor, first;
        int32_t decimals;
    };
    // The first tick is the lowest multiple of the minor step inside the range: for -3 to 97 with
    // a step of 10 that is 0. The decimals follow the major step, so 0.001 needs three even though
    // its minor step 0.0005 would need four.
    for (const Case& c : {Case{0, 100, 3000, 50, 10, 0, 0}, Case{0, 7, 9000, 1, 0.5, 0, 0},
                          Case{0.001, 0.004, 3000, 0.001, 0.0005, 0.001, 3}, Case{-3, 97, 3000, 50, 10, 0, 0}}) {
        SXScale s;
        s.SetOutputRange(0, c.width);
        s.SetInputRange(c.lo, c.hi);
        const SXScale::Ticks t = s.ComputeTicks();
        EXPECT_DOUBLE_EQ(t.major, c.major) << c.lo << ".." << c.hi;
        EXPECT_DOUBLE_EQ(t.minor, c.minor) << c.lo << ".." << c.hi;
        // A plain tolerance is used because the expected first tick is often 0, where a comparison
        // relative to the value leaves no room for rounding.
        EXPECT_NEAR(t.first, c.first, 1e-12) << c.lo << ".." << c.hi;
        EXPECT_EQ(t.decimals, c.decimals);
    }
    SXScale s;
    s.SetOutputRange(0, 3000);
    s.SetInputRange(0, 100);
    std::vector<double> majors;
    for (double v : s.TickValues(s.ComputeTicks()))
        if (SXScale::IsMajor(v, 50)) majors.push_back(v);
    EXPECT_EQ(majors, (std::vector<double>{0, 50})) << "up to, not including, the top of the range";
    // The label is rounded and not cut off, which would give 0.001.
    EXPECT_EQ(Num_FormatTickLabel(0.0015, 3), "0.002");
}

TEST(SpectrumViewTest, LayoutAndScales) {
    Owner owner;
    SpectrumView view(owner);
    // An infrared spectrum has a y scale and a descending x axis.
    view.SetSpectrum(Series<SpectrumIR>({0, 1, 5, 1, 0, 0, 2, 0}, 100, 10));
    view.Layout();
    // The left band by the frame's width 6000 is 800; the bottom band by its height 3000 is 600
    // (with the x unit as title); the others 1.2 tick lengths.
    EXPECT_DOUBLE_EQ(view.Left().BandSize(), 800);
    EXPECT_DOUBLE_EQ(view.Bottom().BandSize(), 600);
    // Plot and scales count from the frame's own corner, not from the port's origin: the left edge
    // is the band's 800, without the frame's 2000.
    EXPECT_DOUBLE_EQ(view.Plot().left, 800);
    // The axis reaches one spacing past the last point, to 100 + 8 * 10 = 180.
    EXPECT_DOUBLE_EQ(view.XScale().Map(180), view.Plot().left) << "highest x at the left";
    EXPECT_DOUBLE_EQ(view.XScale().Map(100), view.Plot().right);
    EXPECT_LT(view.YScale().Map(5), view.YScale().Map(0)) << "larger values higher";
    // The largest value is 5 and the smallest 0, so 5 % of the range adds 0.25.
    EXPECT_DOUBLE_EQ(view.YScale().Map(5.25), view.Plot().top) << "5 % margin above the largest value";

    SpectrumView ms(owner);
    ms.SetSpectrum(Series({1, 2, 3, 4}, 400, 10));
    ms.Layout();
    EXPECT_DOUBLE_EQ(ms.XScale().Map(400), ms.Plot().left) << "an ascending axis";
    EXPECT_FALSE(ms.Left().labelsShown) << "no y scale: no labels on the left";
}

TEST(SpectrumViewTest, TraceInShortPathsWithSticksFromTheZeroLine) {
    Owner owner;
    SpectrumView view(owner);
    std::vector<double> points(250, 0.0);
    // Both neighbours are zero here, unlike the pair at 120 and 121, which the trace can join to
    // each other.
    points[40] = 7; // isolated: a stick
    points[41] = 0;
    points[120] = 3, points[121] = 4;
    view.SetSpectrum(Series(points));
    Recorder port(owner);
    view.DrawTrace(port, 0);
    // The recorded lines are in port coordinates, so the frame's origin is added to the scale
    // values before comparing.
    const double zero = view.YScale().Map(0) + owner.frame.top, x40 = view.XScale().Map(40) + owner.frame.left;
    // The y coordinate grows downwards, so a stick that rises from the zero line has an end y
    // smaller than its start.
    bool stick = false;
    for (const auto& s : port.lines)
        stick = stick || (s.x1 == x40 && s.x2 == x40 && s.y1 == zero && s.y2 < zero);
    EXPECT_TRUE(stick) << "a vertical line up from the zero line";

    TextSink sink;
    // With a sink in place of null, the same drawing code writes PostScript, which lets the test
    // count the paths.
    SXPlotContext ps(owner.frame.top, owner.frame.left, ViewValues{0, 0, 15.0, Point{}}, &sink);
    view.DrawTrace(ps, 0);
    // The flush comes before the text is examined, so that nothing the sink may still hold is
    // missed.
    sink.FlushLine();
    EXPECT_EQ(Count(sink.out, "np"), 3u) << "250 points in paths of at most 100";
    EXPECT_EQ(sink.out.substr(0, 4), "gs\r\n");
}

TEST(SpectrumViewTest, SelectedPeaksRangesAndHits) {
    Owner owner;
    SpectrumView view(owner);
    std::vector<double> points(200, 0.0);
    // The values climb by 2 from index 45 and are capped at 10 from index 49 to 70, then fall back
    // to 2 at 74. The level top gives the hit test a known height in the middle of the range.
    for (int i = 45; i < 75; ++i) points[static_cast<size_t>(i)] = std::min(10.0, 2.0 * std::min(i - 44, 75 - i)); // a flat top
    // The second peak runs from 3.5 at index 140 up to 6 at 145 and down to 4 at 149.
    for (int i = 140; i < 150; ++i) points[static_cast<size_t>(i)] = 6 - std::abs(i - 145) * 0.5;
    view.SetSpectrum(Series(points, 0.0, 0.5));
    ASSERT_EQ(view.GetSpectrum()->PeakRanges().size(), 2u);
    owner.selected = {0, 1};
    const std::string text = view.SelectedRangesText();
    // Each range contributes one dash between its ends. No x value is negative, so no minus sign
    // can disturb the count, and the comma after the last range is kept.
    EXPECT_EQ(Count(text, "-"), 2u) << text;
    EXPECT_EQ(text.back(), ',');

    const DRect r = view.PeakRangeRect(0);
    const PeakRange& peak = view.GetSpectrum()->PeakRanges()[0];
    // Five pixels at 15 units each make the 75, and the frame's left edge turns the view's
    // coordinate into the port's.
    EXPECT_DOUBLE_EQ(r.left, view.XScale().Map(peak.low) - 75 + owner.frame.left) << "grown by 5 pixels";
    EXPECT_LT(r.top, view.YScale().Map(10) + owner.frame.top) << "above the highest point of the range";
    const DRect bounds = view.SelectionBounds();
    EXPECT_LE(bounds.left, r.left);
    EXPECT_GE(bounds.right, view.PeakRangeRect(1).right);

    // On the flat top of the first peak, and 6 pixels above it.
    const double mid = (peak.low + peak.high) / 2;
    // The middle of the range falls on the flat top, so the curve's height there is exactly 10 and
    // the distances tested below are purely vertical.
    const double x = view.XScale().Map(mid) + owner.frame.left, y = view.YScale().Map(10) + owner.frame.top;
    EXPECT_EQ(view.PeakAt(DPoint{y, x}), 0) << peak.low << ".." << peak.high;
    // Six pixels are 90 units, beyond the reach of the hit test, while four pixels are 60 and
    // still inside it.
    EXPECT_EQ(view.PeakAt(DPoint{y - 6 * 15.0, x}), -1);
    EXPECT_EQ(view.PeakAt(DPoint{y - 4 * 15.0, x}), 0) << "within 5 pixels";
    EXPECT_EQ(view.PeakAt(DPoint{owner.frame.top - 10, x}), -1) << "outside the plot";

    // With one of the two peaks selected, the trace is limited to that peak's range, and the
    // current peak adds the frame.
    owner.selected = {1};
    owner.current = 1;
    Recorder port(owner);
    view.DrawTrace(port, 0);
    ASSERT_EQ(port.frames.size(), 1u) << "the current peak framed";
    // Subtracting 1 from the range's low end allows two points of slack at a spacing of 0.5. Peak
    // 0 lies far to the left of that, so any segment drawn for it would fail.
    for (const auto& s : port.lines) EXPECT_GE(s.x2, view.XScale().Map(view.GetSpectrum()->PeakRanges()[1].low - 1) + owner.frame.left) << "only peak 1";
}

// Each stick of a mass spectrum has the range that ends at its own x: a click on the stick's top,
// or a few pixels above it, finds that peak (the nearest point lay exactly on the range's end,
// and a stick was never found).
TEST(SpectrumViewTest, AClickOnAMassSpectrumStickFindsItsPeak) {
    Owner owner;
    SpectrumView view(owner);
    std::vector<double> points(200, 0.0);
    points[50] = 8.0;
    points[120] = 5.0;
    view.SetSpectrum(Series(points, 0.0, 0.5));
    const auto& ranges = view.GetSpectrum()->PeakRanges();
    ASSERT_EQ(ranges.size(), 2u);
    // Each row gives the point's index, its height and the peak expected there. Multiplying the
    // index by the spacing of 0.5 places the sticks at x 25 and 60.
    const struct {
        int index;
        double value;
        int32_t peak;
    } sticks[] = {{50, 8.0, 0}, {120, 5.0, 1}};
    for (const auto& stick : sticks) {
        SCOPED_TRACE(stick.index);
        const double v = 0.5 * stick.index;
        // This precondition keeps the test meaningful: if ranges stopped ending at the stick, the
        // clicks below would no longer try the boundary.
        ASSERT_DOUBLE_EQ(ranges[size_t(stick.peak)].high, v) << "the range ends at the stick";
        const double x = view.XScale().Map(v) + owner.frame.left;
        const double top = view.YScale().Map(stick.value) + owner.frame.top;
        EXPECT_EQ(view.PeakAt(DPoint{top, x}), stick.peak) << "at its top";
        // Three pixels are 45 units, within the five-pixel reach.
        EXPECT_EQ(view.PeakAt(DPoint{top - 3 * 15.0, x}), stick.peak) << "3 pixels above it";
    }
}

TEST(SpectrumViewTest, AxesWithoutASpectrumDrawOnlyTheirLines) {
    Owner owner;
    SpectrumView view(owner);
    Recorder port(owner);
    view.Draw(port, 2, 0);
    EXPECT_EQ(port.lines.size(), 4u);
    EXPECT_TRUE(port.texts.empty());
    // The point is y 2000 and x 4000, well inside the frame, so the miss comes from there being no
    // spectrum and not from the position.
    EXPECT_EQ(view.PeakAt(DPoint{2000, 4000}), -1);
    // With nothing to enclose, the bounds still have a defined left edge, that of the frame.
    EXPECT_DOUBLE_EQ(view.SelectionBounds().left, owner.frame.left);
}

} // namespace
