/*
 * Turns a spectrum's values into a trace inside a box of four axes, and turns document points back
 * into peak indexes. Layout splits the owner's frame into the plot and the axis bands and sets the
 * output ends of both scales; AutoScale sets their input ends from the spectrum, and mapping a
 * value needs both. The axes keep no scale of their own but read the view's, so they follow a
 * change at once. Drawing works relative to the frame and leaves offsets to the plot context,
 * while RangeRect and the rectangles built on it include the frame's position.
 */
#include "graphics/spectra/SpectrumView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "drawing/portable/PostScriptSink.h"

namespace {

constexpr int32_t kChunk = 100; // points of one path of the trace

// The four axes: the bottom and top ones follow the x scale, the others the y scale.
class SXAxisX : public SXAxis {
public:
    explicit SXAxisX(SpectrumView& view) : SXAxis(view, true, 1) {}
    const SXScale& GetScale() const override { return view_.XScale(); }
    double Length() const override { return rect.right - rect.left; }
    void Draw(SXPlotContext& context, int32_t part) const override;
};

// The top and right axes draw one line along the edge they share with the plot, closing the box
// that the bottom and left axes begin. They have no ticks or labels, so part 1 draws nothing.
class SXAxisTopX : public SXAxis {
public:
    explicit SXAxisTopX(SpectrumView& view) : SXAxis(view, false, 3) {}
    const SXScale& GetScale() const override { return view_.XScale(); }
    double Length() const override { return rect.right - rect.left; }
    void Draw(SXPlotContext& context, int32_t part) const override {
        if (part == 0) context.MoveTo(rect.left, rect.bottom), context.LineTo(rect.right, rect.bottom, false);
    }
};

class SXAxisY : public SXAxis {
public:
    explicit SXAxisY(SpectrumView& view) : SXAxis(view, true, 2) {}
    const SXScale& GetScale() const override { return view_.YScale(); }
    double Length() const override { return rect.bottom - rect.top; }
    void Draw(SXPlotContext& context, int32_t part) const override;
};

class SXAxisRightY : public SXAxis {
public:
    explicit SXAxisRightY(SpectrumView& view) : SXAxis(view, false, 4) {}
    const SXScale& GetScale() const override { return view_.YScale(); }
    double Length() const override { return rect.bottom - rect.top; }
    void Draw(SXPlotContext& context, int32_t part) const override {
        if (part == 0) context.MoveTo(rect.left, rect.top), context.LineTo(rect.left, rect.bottom, false);
    }
};

// With such a scale all ticks would fall on one spot. A new view is in this state, as Layout has
// set the output ends but AutoScale no input ends; a flat spectrum's y scale stays in it.
bool EmptyRanges(const SXScale& s) {
    return s.in0 == s.in1 || s.out0 == s.out1 || s.factor == 0.0;
}

// The axis lies on the top edge of its band, which is the bottom of the plot; ticks and text go
// down from there.
void SXAxisX::Draw(SXPlotContext& context, int32_t part) const {
    const SXScale& scale = GetScale();
    const double l = TickLength();
    if (part == 0) {
        context.MoveTo(rect.left, rect.top);
        context.LineTo(rect.right, rect.top, false);
        // Checked after the line is drawn, so a view without usable ranges still shows its box.
        if (EmptyRanges(scale)) return;
        const SXScale::Ticks ticks = scale.ComputeTicks();
        for (const double v : scale.TickValues(ticks)) {
            context.MoveTo(scale.Map(v), rect.top);
            // An axis 2000 units long has a tick length of 65: major ticks get 65, minor ones 39.
            context.LineTo(scale.Map(v), rect.top + (SXScale::IsMajor(v, ticks.major) ? l : 0.6 * l), false);
        }
        return;
    }
    if (!labelsShown || EmptyRanges(scale)) return;
    // Has to come before the texts: DrawText and AscentDocument both measure with the size set
    // here.
    context.SetTextSize(LabelSize());
    const SXScale::Ticks ticks = scale.ComputeTicks();
    for (const double v : scale.TickValues(ticks))
        if (SXScale::IsMajor(v, ticks.major))
            context.DrawText(scale.Map(v), 2, rect.top + 1.2 * l, 4, Num_FormatTickLabel(v, ticks.decimals));
    // Labels hang from 1.2 tick lengths below the axis and the title from 1.4 plus one ascent,
    // which puts it under the row of numbers. It is centred on the scale's output ends.
    if (!title.empty())
        context.DrawText((scale.out0 + scale.out1) / 2, 2, rect.top + 1.4 * l + context.AscentDocument(), 4, title);
}

// The counterpart of the bottom axis: the line runs along the right edge of the band, where the
// plot begins, and ticks go left. Labels are right-aligned, so numbers of different widths all end
// 1.2 tick lengths from the line.
void SXAxisY::Draw(SXPlotContext& context, int32_t part) const {
    const SXScale& scale = GetScale();
    const double l = TickLength();
    if (part == 0) {
        context.MoveTo(rect.right, rect.top);
        context.LineTo(rect.right, rect.bottom, false);
        if (EmptyRanges(scale)) return;
        const SXScale::Ticks ticks = scale.ComputeTicks();
        for (const double v : scale.TickValues(ticks)) {
            context.MoveTo(rect.right, scale.Map(v));
            context.LineTo(rect.right - (SXScale::IsMajor(v, ticks.major) ? l : 0.6 * l), scale.Map(v), false);
        }
        return;
    }
    if (!labelsShown || EmptyRanges(scale)) return;
    context.SetTextSize(LabelSize());
    const SXScale::Ticks ticks = scale.ComputeTicks();
    for (const double v : scale.TickValues(ticks))
        if (SXScale::IsMajor(v, ticks.major))
            context.DrawText(rect.right - 1.2 * l, 3, scale.Map(v), 2, Num_FormatTickLabel(v, ticks.decimals));
}

// Rounds because a quotient of x values can come out just below a whole number: 2.9999999 has to
// give point 3, where a plain cast would give 2.
int32_t RoundIndex(double v) {
    return static_cast<int32_t>(std::lround(v));
}

double Distance(double x1, double y1, double x2, double y2) {
    return std::hypot(x1 - x2, y1 - y2);
}

} // namespace

// --- Scales -------------------------------------------------------------------------------------

void SXScale::SetOutputRange(double a, double b) {
    out0 = a;
    out1 = b;
    // Without an input range the old factor stays, which is 0 in a new scale, so Layout may run
    // before there is a spectrum.
    if (in1 - in0 != 0.0) factor = (out1 - out0) / (in1 - in0);
}

// The first end may be the larger one; the factor then turns negative, which is how a descending
// axis is made. Input 10 to 0 on output 800 to 2800 gives -200: value 10 maps to 800 and value 0
// to 2800.
void SXScale::SetInputRange(double a, double b) {
    in0 = a;
    in1 = b;
    // A range without width (a flat spectrum) keeps the map constant rather than dividing by 0.
    factor = b - a != 0.0 ? (out1 - out0) / (b - a) : 0.0;
}

// Rounds down to 1, 2 or 5 times a power of ten: 300 gives 200, 0.07 gives 0.05. Zero, negative
// and NaN input gives 0, which callers take as no ticks.
double SXScale::NiceStep(double x) {
    if (!(x > 0.0)) return 0.0;
    const double p = std::pow(10.0, std::floor(std::log10(x)));
    if (x < 2 * p) return p;
    if (x < 5 * p) return 2 * p;
    if (x < 10 * p) return 5 * p;
    // Reached only if rounding in log10 made p a decade too small.
    return 10 * p;
}

// Input 0 to 10 over 6000 units aims at 4 major steps of 2.5, which becomes 2. The minor step is
// then 1, the labels need no decimals and the first tick is 0.
SXScale::Ticks SXScale::ComputeTicks() const {
    Ticks t;
    // One major step per 1500 document units, but at least two. NiceStep rounds the step down, so
    // more may result.
    const double n = std::max(2.0, std::floor(std::fabs(out0 - out1) / 1500.0));
    t.major = NiceStep(std::fabs(in0 - in1) / n);
    if (t.major <= 0.0) return t;
    const double lg = std::floor(std::log10(t.major));
    // Just enough decimals to tell major ticks apart: a step of 0.05 has lg -2 and gets 2.
    t.decimals = lg < 0 ? static_cast<int32_t>(std::min(-lg, 10.0)) : 0;
    long q = std::lround(t.major / std::pow(10.0, lg));
    if (q == 10) q = 1;
    // A step starting with 5 is split into five and the others into two, so 5 gives minor ticks
    // every 1 and 2 also every 1.
    t.minor = q == 5 ? t.major / 5 : t.major / 2;
    // The first multiple of the minor step not below the lower input end: 0.3 with a step of 0.5
    // starts at 0.5.
    t.first = std::ceil(std::min(in0, in1) / t.minor) * t.minor;
    return t;
}

std::vector<double> SXScale::TickValues(const Ticks& ticks) const {
    std::vector<double> values;
    if (ticks.minor <= 0.0) return values;
    const double high = std::max(in0, in1);
    // Each value is computed from the first one rather than added up, so rounding errors don't
    // accumulate. The limit ends the loop even when the step is too small to move the value.
    for (int64_t k = 0; k < 10000; ++k) {
        const double v = ticks.first + static_cast<double>(k) * ticks.minor;
        if (v >= high) break;
        values.push_back(v);
    }
    return values;
}

// --- Axes ---------------------------------------------------------------------------------------

double SXAxis::TickLength() const {
    const double n = Length();
    if (n < 400) return 25;
    if (n >= 4000) return 115;
    // Meets both fixed lengths without a jump: 400 gives 25 and 4000 gives 115.
    return 0.025 * n + 15;
}

// The depth an axis takes from the frame. Only Layout reads it, so a title set later changes the
// bottom band at the next Layout.
double SXAxis::BandSize() const {
    const DRect frame = view_.Owner().Frame();
    if (primary_ && side_ == 1) {
        const double h = frame.bottom - frame.top;
        const double band = h < 750 ? 150 : h < 1500 ? 250 : h < 3000 ? 550 : 600;
        // Without a title the band needs less room: a frame 1000 high gives 175 instead of 250.
        return title.empty() ? band * 0.7 : band;
    }
    if (primary_ && side_ == 2 && view_.HasYScale()) {
        const double w = frame.right - frame.left;
        return w < 750 ? 100 : w < 1500 ? 200 : w < 3000 ? 450 : 800;
    }
    // For the top and right axes, and for a left axis without a y scale. This depends on Length,
    // so on the rectangle the axis had before the Layout now running.
    return std::max(20.0, 1.2 * TickLength());
}

// Grows from 2 to 10 with the axis length; 2000 units give 6. The size is then corrected for the
// owner's scale: at half the screen scale, 6 becomes 12.
int32_t SXAxis::LabelSize() const {
    const double n = Length();
    int32_t s = n < 500 ? 2 : n >= 4000 ? 10 : 2 + static_cast<int32_t>(n) / 500;
    const double scale = view_.Owner().ViewScale();
    const double screen = Drawing_ScreenScale();
    if (scale > 0 && scale != screen) s = static_cast<int32_t>(std::lround(s * screen / scale));
    return s;
}

// --- The plot context ---------------------------------------------------------------------------

void SXPlotContext::MoveTo(double x, double y) {
    if (!sink_) return PortMoveTo(x + xOffset_, y + yOffset_);
    sink_->EmitMatrix(Point{View_DocToPixelY(view_, y + yOffset_), View_DocToPixelX(view_, x + xOffset_)});
    sink_->EmitOperator(18);
}

void SXPlotContext::LineTo(double x, double y, bool continuing) {
    if (!sink_) return PortLineTo(x + xOffset_, y + yOffset_);
    sink_->EmitMatrix(Point{View_DocToPixelY(view_, y + yOffset_), View_DocToPixelX(view_, x + xOffset_)});
    sink_->EmitOperator(19);
    // The operator EndPath also emits: a line that isn't continued finishes its own path, so axis
    // lines and ticks need no BeginPath. The port side ignores the flag.
    if (!continuing) sink_->EmitOperator(16);
    sink_->EmitChar('\r');
}

void SXPlotContext::BeginPath() {
    if (sink_) sink_->EmitOperator(17);
}

void SXPlotContext::EndPath() {
    if (sink_) sink_->EmitOperator(16);
}

void SXPlotContext::SetPen(int16_t colorIndex) {
    if (!sink_) return;
    sink_->SetColorIndex(colorIndex);
    sink_->EmitReal(5);
    sink_->EmitOperator(35);
}

double SXPlotContext::StringWidthPixels(const std::string& text) const {
    // Counts bytes, so "1000" at size 10 is taken as 24 pixels wide.
    return 0.6 * textSize_ * static_cast<double>(text.size()); // a plain estimate without a port
}

double SXPlotContext::AscentPixels() const {
    return 0.8 * textSize_;
}

void SXPlotContext::SelectPostScriptFont() {}

// Moves the given point to the left end of the baseline, then hands the text to the port or the
// sink. At size 10 and scale 1 a centred "1000" starts 12 units left of x, and vertical 4 puts the
// baseline 6 units below y.
void SXPlotContext::DrawText(double x, int32_t horizontal, double y, int32_t vertical, const std::string& text) {
    // Text is measured in pixels but placed in document units; a scale of zero or less counts as
    // 1.
    const double scale = view_.scale > 0 ? view_.scale : 1.0;
    const double w = StringWidthPixels(text) * scale, t = AscentPixels() * scale;
    double px = x + xOffset_;
    if (horizontal == 2) px -= w / 2;
    if (horizontal == 3) px -= w;
    double py = y + yOffset_;
    if (vertical == 0 || vertical == 4) py += 0.75 * t;
    if (vertical == 2) py += t / 2;
    if (!sink_) return PortDrawString(px, py, text);
    const PostScriptGraphicsState state = sink_->GSave();
    sink_->EmitReal(0);
    sink_->EmitMatrix(Point{View_DocToPixelY(view_, py), View_DocToPixelX(view_, px)});
    sink_->EmitOperator(28);
    SelectPostScriptFont();
    sink_->EmitString(text);
    sink_->EmitOperator(46);
    sink_->EmitOperator(1); // the text block's own save
    sink_->GRestore(state);
}

// --- The view -----------------------------------------------------------------------------------

SpectrumView::SpectrumView(SpectrumViewOwner& owner, const Spectrum* copy) : owner_(owner) {
    axes_[0] = std::make_unique<SXAxisX>(*this);
    axes_[1] = std::make_unique<SXAxisY>(*this);
    axes_[2] = std::make_unique<SXAxisTopX>(*this);
    axes_[3] = std::make_unique<SXAxisRightY>(*this);
    if (copy) spectrum_ = copy->Clone();
    Layout();
}

SpectrumView::~SpectrumView() = default;

// Takes ownership of the spectrum; null is ignored and the current one stays.
void SpectrumView::SetSpectrum(std::unique_ptr<Spectrum> spectrum) {
    if (!spectrum) return;
    spectrum_ = std::move(spectrum);
    AutoScale();
    // Copied into a string of the axis, since the unit name is only a view of text held elsewhere.
    Bottom().title = std::string(spectrum_->XUnitName());
    if (HasYScale())
        Left().title = std::string(spectrum_->YUnitName());
    else
        Left().labelsShown = false;
}

bool SpectrumView::HasYScale() const {
    return spectrum_ && spectrum_->HasYScale();
}

void SpectrumView::Layout() {
    const DRect frame = owner_.Frame();
    const double fw = frame.right - frame.left, fh = frame.bottom - frame.top;
    const double a = Left().BandSize(), b = Right().BandSize(), g = Bottom().BandSize(), h = Top().BandSize();
    // DRect is top, left, bottom, right. A frame 3000 wide and 2000 high with bands of 800 left,
    // 30 right, 550 bottom and 30 top gives a plot from 30 to 1450 down and from 800 to 2970
    // across.
    plot_ = DRect{h, a, h + (fh - h - g), a + (fw - a - b)};
    Bottom().rect = DRect{plot_.bottom, a, plot_.bottom + g, plot_.right};
    Left().rect = DRect{h, 0, plot_.bottom, a};
    Top().rect = DRect{0, a, h, plot_.right};
    Right().rect = DRect{h, plot_.right, plot_.bottom, plot_.right + b};
    xScale_.SetOutputRange(plot_.left, plot_.right);
    // The plot's bottom comes first because y grows downwards: larger values must map to smaller
    // y.
    yScale_.SetOutputRange(plot_.bottom, plot_.top);
}

void SpectrumView::AutoScale() {
    if (!spectrum_) return;
    if (spectrum_->IsXAxisAscending())
        xScale_.SetInputRange(spectrum_->XLow(), spectrum_->XHigh());
    else
        xScale_.SetInputRange(spectrum_->XHigh(), spectrum_->XLow());
    const auto& points = spectrum_->Points();
    if (points.empty()) return;
    const auto [lo, hi] = std::minmax_element(points.begin(), points.end());
    // Leaves 5 % free above and below the trace: values 0 to 100 give a scale from -5 to 105. A
    // flat spectrum gets no margin, and all its points map to the plot's bottom.
    const double m = 0.05 * (*hi - *lo);
    yScale_.SetInputRange(*lo - m, *hi + m);
}

double SpectrumView::PointX(int32_t i) const {
    return xScale_.Map(i * spectrum_->XSpacing() + spectrum_->XLow());
}

double SpectrumView::PointY(int32_t i) const {
    return yScale_.Map(spectrum_->Points()[static_cast<size_t>(i)]);
}

void SpectrumView::Draw(SXPlotContext& context, int32_t pass, int32_t mode) const {
    if (pass == 0 || pass == 2) {
        if (mode == 0 || mode == 2 || (mode == 1 && owner_.AllPeaksSelected())) {
            // Saved and restored around the axes so that their pen doesn't carry over to what the
            // sink gets next.
            PostScriptGraphicsState state;
            if (context.Sink()) state = context.Sink()->GSave();
            context.SetPen(owner_.ColorIndex());
            axes_[0]->Draw(context, 0);
            axes_[2]->Draw(context, 0);
            axes_[1]->Draw(context, 0);
            axes_[3]->Draw(context, 0);
            if (context.Sink()) context.Sink()->GRestore(state);
        }
        DrawTrace(context, mode);
    }
    if (pass == 1 || pass == 2) {
        context.SetPen(owner_.ColorIndex());
        axes_[0]->Draw(context, 1);
        axes_[1]->Draw(context, 1);
    }
}

// Draws the points from and to, both included, in paths of at most kChunk new points. The caller
// must keep both within the spectrum's points, as PointY doesn't check.
void SpectrumView::TraceRange(SXPlotContext& context, int32_t from, int32_t to) const {
    const auto& points = spectrum_->Points();
    const double zero = yScale_.Map(0.0);
    for (int32_t start = from; start <= to; start += kChunk) {
        const int32_t end = std::min(to, start + kChunk - 1);
        context.BeginPath();
        // Later paths begin at the last point of the one before, or a gap would show between them:
        // points 0 to 249 give paths 0-99, 99-199 and 199-249.
        const int32_t lead = start > from ? start - 1 : start;
        context.MoveTo(PointX(lead), PointY(lead));
        for (int32_t i = start; i <= end; ++i) {
            const size_t k = static_cast<size_t>(i);
            // A lone value between two zeros is a stick. Joined like other points it would become
            // a triangle, so it is drawn straight up from the zero line, and the pen returns to
            // its foot. The first and last points lack a neighbour and never count.
            const bool stick = i > 0 && k + 1 < points.size() && points[k] != 0.0 && points[k - 1] == 0.0 &&
                               points[k + 1] == 0.0;
            if (stick) {
                context.LineTo(PointX(i), zero, true);
                context.LineTo(PointX(i), PointY(i), true);
                context.MoveTo(PointX(i), zero);
            } else {
                context.LineTo(PointX(i), PointY(i), true);
            }
        }
        context.EndPath();
    }
}

void SpectrumView::DrawTrace(SXPlotContext& context, int32_t mode) const {
    if (!spectrum_ || spectrum_->PointCount() <= 0) return;
    const int32_t count = static_cast<int32_t>(spectrum_->Points().size());
    PostScriptGraphicsState state;
    if (context.Sink()) state = context.Sink()->GSave();
    const auto& selected = owner_.SelectedPeaks();
    // No selection and a full selection both draw the whole trace; otherwise only the selected
    // ranges are drawn.
    if (selected.empty() || owner_.AllPeaksSelected()) {
        TraceRange(context, 0, count - 1);
    } else {
        const auto& ranges = spectrum_->PeakRanges();
        for (const int32_t index : selected) {
            if (index < 0 || static_cast<size_t>(index) >= ranges.size() || spectrum_->XSpacing() == 0.0) continue;
            // Turns x values into point numbers: with XLow 10 and spacing 0.5, a range from 12 to
            // 14 covers points 4 to 8.
            int32_t a = RoundIndex((ranges[static_cast<size_t>(index)].low - spectrum_->XLow()) / spectrum_->XSpacing());
            int32_t b = RoundIndex((ranges[static_cast<size_t>(index)].high - spectrum_->XLow()) / spectrum_->XSpacing());
            // TraceRange counts upwards, so the ends must be in order; clamping then keeps them
            // inside the data.
            if (a > b) std::swap(a, b);
            a = std::clamp(a, 0, count - 1);
            b = std::clamp(b, 0, count - 1);
            TraceRange(context, a, b);
        }
    }
    if (context.Sink()) context.Sink()->GRestore(state);
    const int32_t current = owner_.CurrentPeak();
    if (mode != 1 && current != -1) {
        DRect r = PeakRangeRect(current);
        const DRect frame = owner_.Frame();
        // PeakRangeRect includes the frame's position but FrameRect expects coordinates relative
        // to the frame, so it is taken off again.
        r = DRect{r.top - frame.top, r.left - frame.left, r.bottom - frame.top, r.right - frame.left};
        context.FrameRect(r, RGBColor{0xFFFF, 0, 0});
    }
}

// The box around the trace between two x values, with the frame's position added. Its height comes
// from the lowest and highest point of the range, its width from x1 and x2 themselves.
DRect SpectrumView::RangeRect(double x1, double x2) const {
    const DRect frame = owner_.Frame();
    DRect r;
    if (spectrum_ && spectrum_->XSpacing() != 0.0 && !spectrum_->Points().empty()) {
        const auto& points = spectrum_->Points();
        const int32_t n = static_cast<int32_t>(points.size());
        const int32_t i0 = std::clamp(RoundIndex((x1 - spectrum_->XLow()) / spectrum_->XSpacing()), 0, n - 1);
        const int32_t c = RoundIndex((x2 - x1) / spectrum_->XSpacing());
        // With XLow 10 and spacing 0.5, x from 12 to 14 gives i0 4 and c 4, so points 4 to 7 set
        // the height. A range of one step or less uses point i0 alone.
        const int32_t last = std::clamp(c <= 1 ? i0 : i0 + c - 1, i0, n - 1);
        double hi = points[static_cast<size_t>(i0)], lo = hi;
        for (int32_t i = i0; i <= last; ++i) {
            hi = std::max(hi, points[static_cast<size_t>(i)]);
            lo = std::min(lo, points[static_cast<size_t>(i)]);
        }
        r = DRect{yScale_.Map(hi), xScale_.Map(x1), yScale_.Map(lo), xScale_.Map(x2)};
        // On a descending axis the larger x lies further left.
        if (r.left > r.right) std::swap(r.left, r.right);
    }
    // Five pixels on each side, in document units, so even a single stick gets a box with some
    // width.
    const double grow = 5 * owner_.ViewScale();
    return DRect{r.top - grow + frame.top, r.left - grow + frame.left, r.bottom + grow + frame.top,
                 r.right + grow + frame.left};
}

DRect SpectrumView::PeakRangeRect(int32_t index) const {
    // An invalid index doesn't give an empty rectangle but the box for x 0 to 0, margin included.
    if (!spectrum_ || index < 0 || static_cast<size_t>(index) >= spectrum_->PeakRanges().size())
        return RangeRect(0, 0);
    const PeakRange& range = spectrum_->PeakRanges()[static_cast<size_t>(index)];
    return RangeRect(range.low, range.high);
}

DRect SpectrumView::SelectionBounds() const {
    const auto& selected = owner_.SelectedPeaks();
    if (selected.empty() || !spectrum_) return owner_.Frame();
    // Starts inside out, so the first rectangle replaces all four sides. It has to be lowest(),
    // since min() of a double is the smallest positive value.
    DRect bounds{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                 std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    for (const int32_t index : selected) {
        const DRect r = PeakRangeRect(index);
        bounds = DRect{std::min(bounds.top, r.top), std::min(bounds.left, r.left), std::max(bounds.bottom, r.bottom),
                       std::max(bounds.right, r.right)};
    }
    return bounds;
}

// Ranges follow in the order of the selection, each with a comma after it, the last one too: 1 to
// 2.5 and 7 to 8 give "1-2.5,7-8,". Invalid indexes are left out.
std::string SpectrumView::SelectedRangesText() const {
    std::string text;
    if (!spectrum_) return text;
    const auto& ranges = spectrum_->PeakRanges();
    for (const int32_t index : owner_.SelectedPeaks()) {
        if (index < 0 || static_cast<size_t>(index) >= ranges.size()) continue;
        const PeakRange& r = ranges[static_cast<size_t>(index)];
        text += SpectrumView_FormatValue(r.low) + "-" + SpectrumView_FormatValue(r.high) + ",";
    }
    return text;
}

// Finds the spot of the trace nearest to the point and returns the first peak range containing
// that spot's x, or -1 if the trace is over five pixels away or the spot is in no range.
int32_t SpectrumView::PeakAt(const DPoint& point) const {
    if (!spectrum_ || spectrum_->Points().empty()) return -1;
    const DRect frame = owner_.Frame();
    const double x = point.x - frame.left, y = point.y - frame.top;
    if (x < plot_.left || x >= plot_.right || y < plot_.top || y >= plot_.bottom) return -1;
    const double e = 5 * owner_.ViewScale();
    const int32_t n = static_cast<int32_t>(spectrum_->Points().size());
    auto indexAt = [&](double px) {
        const double v = xScale_.Inverse(px);
        const double i = spectrum_->XSpacing() != 0.0 ? (v - spectrum_->XLow()) / spectrum_->XSpacing() : 0.0;
        // Clamped as a double first, because casting a value that doesn't fit in int32_t is
        // undefined.
        return std::clamp(static_cast<int32_t>(std::clamp(i, -1.0, static_cast<double>(n))), 0, n - 1);
    };
    int32_t i = indexAt(x - e), j = indexAt(x + e);
    // On a descending axis the left side of the window has the higher point number.
    if (i > j) std::swap(i, j);
    double best = std::numeric_limits<double>::max(), bestX = x;
    for (int32_t k = i; k <= j; ++k) {
        const double vx = PointX(k), vy = PointY(k);
        if (const double d = Distance(x, y, vx, vy); d < best) best = d, bestX = vx;
        // Must stay ahead of the next line, which would read past the last point when j is the
        // final one.
        if (k == j) break;
        const double wx = PointX(k + 1), wy = PointY(k + 1);
        const double dx = wx - vx, dy = wy - vy, len2 = dx * dx + dy * dy;
        if (len2 <= 0.0) continue;
        // Where the perpendicular from the point meets the segment, as a fraction of its length.
        // For a segment from (0,0) to (10,0) and the point (4,3), t is 0.4, the foot is (4,0) and
        // the distance 3. Outside 0 to 1 an end point is nearer, and those are measured on their
        // own.
        const double t = ((x - vx) * dx + (y - vy) * dy) / len2;
        if (t <= 0.0 || t >= 1.0) continue;
        const double fx = vx + t * dx, fy = vy + t * dy;
        if (const double d = Distance(x, y, fx, fy); d < best) best = d, bestX = fx;
    }
    if (best > e) return -1;
    // Uses the x of the trace, not of the given point, so a click slightly beside a stick still
    // finds its range.
    const double v = xScale_.Inverse(bestX);
    const auto& ranges = spectrum_->PeakRanges();
    // A range's ends belong to it: each stick of a mass spectrum ends its own range, and the
    // nearest point of a stick lies on the stick. The slack covers the rounding of the scales.
    const double slack = 1e-6 * std::fabs(spectrum_->XSpacing());
    for (size_t r = 0; r < ranges.size(); ++r)
        if (ranges[r].low - slack <= v && v <= ranges[r].high + slack) return static_cast<int32_t>(r);
    return -1;
}

std::string SpectrumView_FormatValue(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string Num_FormatTickLabel(double v, int32_t decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 10), v);
    std::string s(text);
    // A small negative value can round to zero and keep its sign: -0.04 with one decimal prints as
    // "-0.0" and becomes "0.0".
    if (s == "-0" || (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos)) s.erase(0, 1);
    return s.substr(0, 30);
}
