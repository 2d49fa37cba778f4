// The display of a spectrum object: a trace in a plot area with four axes around it, ticks and
// number labels on a nice-step rule, the rectangles of peak ranges, the peak under a point and the
// text of selected ranges. Coordinates are document units relative to the owner's frame, y down.
// What the owner (the spectrum object of a drawing) and the drawing surface supply comes through
// the two interfaces below, so that the display draws the same to a port or a PostScript sink.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawing/portable/ViewMath.h"
#include "framework/portable/Color.h"
#include "framework/portable/Geometry.h"
#include "graphics/spectra/Spectrum.h"

class PostScriptSink;

// A linear map from values to document coordinates.
struct SXScale {
    double out0 = 0.0, out1 = 0.0, in0 = 0.0, in1 = 0.0, factor = 0.0;
    double Map(double v) const { return (v - in0) * factor + out0; }
    double Inverse(double c) const { return factor == 0.0 ? in0 : (c - out0) / factor + in0; }
    void SetOutputRange(double a, double b);
    void SetInputRange(double a, double b);

    struct Ticks {
        double first = 0.0, minor = 0.0, major = 0.0;
        int32_t decimals = 0;
    };
    Ticks ComputeTicks() const;
    // Every tick value from the first up to, not including, the larger input end.
    std::vector<double> TickValues(const Ticks& ticks) const;
    static bool IsMajor(double v, double major) { return v - std::floor(v / major) * major < 0.1 * major; }
    static double NiceStep(double x);
};

// What the display needs of its owner.
class SpectrumViewOwner {
public:
    virtual ~SpectrumViewOwner() = default;
    virtual DRect Frame() const = 0;       // document units
    virtual double ViewScale() const = 0;  // document units per pixel of the owner's drawing
    virtual const std::vector<int32_t>& SelectedPeaks() const = 0;
    virtual bool AllPeaksSelected() const = 0;
    virtual int32_t CurrentPeak() const = 0; // -1 for none
    virtual int16_t ColorIndex() const = 0;
};

// One drawing pass: the offsets of the owner's frame and where the lines and texts go. A port
// surface overrides the pen operations; with a sink the context writes PostScript itself.
class SXPlotContext {
public:
    SXPlotContext(double yOffset, double xOffset, const ViewValues& view, PostScriptSink* sink)
        : yOffset_(yOffset), xOffset_(xOffset), view_(view), sink_(sink) {}
    virtual ~SXPlotContext() = default;

    void MoveTo(double x, double y);
    void LineTo(double x, double y, bool continuing);
    // Horizontal alignment 1 left, 2 centred, 3 right; vertical 0 or 4 baseline below the point
    // by three quarters of the ascent, 2 centred on it, 5 baseline at it.
    void DrawText(double x, int32_t horizontal, double y, int32_t vertical, const std::string& text);
    void BeginPath();
    void EndPath();
    // The colour and the 1-unit pen of the axes and the trace.
    virtual void SetPen(int16_t colorIndex);
    virtual void SetTextSize(int32_t size) { textSize_ = size; }
    // A rectangle framed in a colour on the window (document units relative to the frame).
    virtual void FrameRect(const DRect&, const RGBColor&) {}

    // The label font's ascent in document units.
    double AscentDocument() const { return AscentPixels() * (view_.scale > 0 ? view_.scale : 1.0); }
    PostScriptSink* Sink() const { return sink_; }
    const ViewValues& View() const { return view_; }
    int32_t TextSize() const { return textSize_; }

protected:
    // The port side: pen moves and lines in document units (offsets added), strings at a point.
    virtual void PortMoveTo(double, double) {}
    virtual void PortLineTo(double, double) {}
    virtual void PortDrawString(double, double, const std::string&) {}
    virtual double StringWidthPixels(const std::string& text) const;
    virtual double AscentPixels() const;
    // The font a PostScript text is set in (the drawing's label font and face).
    virtual void SelectPostScriptFont();

private:
    double yOffset_, xOffset_;
    ViewValues view_;
    PostScriptSink* sink_;
    int32_t textSize_ = 10;
};

class SpectrumView;

class SXAxis {
public:
    SXAxis(SpectrumView& view, bool primary, int32_t side) : view_(view), primary_(primary), side_(side) {}
    virtual ~SXAxis() = default;
    virtual const SXScale& GetScale() const = 0;
    virtual double Length() const = 0;
    virtual double BandSize() const;
    // part 0: the line and ticks; part 1: the labels and title.
    virtual void Draw(SXPlotContext& context, int32_t part) const = 0;

    double TickLength() const;
    int32_t LabelSize() const;
    DRect rect;
    bool labelsShown = true;
    std::string title;

protected:
    SpectrumView& view_;
    bool primary_;
    int32_t side_; // 1 bottom, 2 left, 3 top, 4 right
};

class SpectrumView {
public:
    explicit SpectrumView(SpectrumViewOwner& owner, const Spectrum* copy = nullptr);
    ~SpectrumView();
    SpectrumView(const SpectrumView&) = delete;
    SpectrumView& operator=(const SpectrumView&) = delete;

    void SetSpectrum(std::unique_ptr<Spectrum> spectrum);
    const Spectrum* GetSpectrum() const { return spectrum_.get(); }
    bool HasYScale() const;
    void Layout();
    void AutoScale();
    // pass 0 geometry, 1 labels, 2 both; mode 1 draws the axes only when all peaks are selected
    // and leaves the current peak's frame out.
    void Draw(SXPlotContext& context, int32_t pass, int32_t mode) const;
    void DrawTrace(SXPlotContext& context, int32_t mode) const;
    DRect RangeRect(double x1, double x2) const;
    DRect PeakRangeRect(int32_t index) const;
    DRect SelectionBounds() const;
    std::string SelectedRangesText() const;
    int32_t PeakAt(const DPoint& point) const;

    const SXScale& XScale() const { return xScale_; }
    const SXScale& YScale() const { return yScale_; }
    const DRect& Plot() const { return plot_; }
    SXAxis& Bottom() { return *axes_[0]; }
    SXAxis& Left() { return *axes_[1]; }
    SXAxis& Top() { return *axes_[2]; }
    SXAxis& Right() { return *axes_[3]; }
    SpectrumViewOwner& Owner() const { return owner_; }

private:
    double PointX(int32_t i) const;
    double PointY(int32_t i) const;
    void TraceRange(SXPlotContext& context, int32_t from, int32_t to) const;

    SpectrumViewOwner& owner_;
    std::unique_ptr<Spectrum> spectrum_;
    std::unique_ptr<SXAxis> axes_[4]; // bottom, left, top, right
    SXScale xScale_, yScale_;
    DRect plot_;
};

// The standard six-significant-digit stream form of a value.
std::string SpectrumView_FormatValue(double v);
// A tick label: fixed notation with the decimals, at most 30 characters.
std::string Num_FormatTickLabel(double v, int32_t decimals);
