// The shared part of every spectrum: points, axis kinds and labels, smoothing and the peak scans.
#include "graphics/spectra/Spectrum.h"

#include <algorithm>
#include <map>
#include <utility>

#include "graphics/spectra/SpectrumGeneric.h"
#include "graphics/spectra/SpectrumIR.h"
#include "graphics/spectra/SpectrumMS.h"
#include "graphics/spectra/SpectrumNMR.h"

namespace {
// Holds the evenly spaced series shared by the spectrum kinds and the scans that turn it into peak
// ranges. SetPoints stores the values and calls the virtual FindPeaks, where a subclass picks
// ScanRegions or FindStickPeaks; both report through AddRange. The scans compute x from the start
// and spacing, so these, and the y type where a subclass consults it, must be set before the
// points.
constexpr int32_t kHalfWindow = 10;
}

// Keeps a running sum, so each point is added once and subtracted at most once whatever the window
// width. Near the ends the divisor shrinks with the window: in a long series index 0 averages 11
// points, index 10 the full 21.
std::vector<double> Spectrum_Smooth(const std::vector<double>& points) {
    const int64_t n = static_cast<int64_t>(points.size());
    std::vector<double> smoothed(points.size());
    double sum = 0.0;
    int64_t first = 0;
    int64_t last = -1;  // the window is points[first..last]
    for (int64_t i = 0; i < n; ++i) {
        const int64_t wantLast = std::min(n - 1, i + kHalfWindow);
        while (last < wantLast) sum += points[static_cast<size_t>(++last)];
        const int64_t wantFirst = std::max<int64_t>(0, i - kHalfWindow);
        while (first < wantFirst) sum -= points[static_cast<size_t>(first++)];
        smoothed[static_cast<size_t>(i)] = sum / static_cast<double>(last - first + 1);
    }
    return smoothed;
}

// During construction this virtual call runs the base Assign, even for a subclass that overrides
// it.
Spectrum::Spectrum(const Spectrum& other) { Assign(other); }

Spectrum::~Spectrum() = default;

int32_t Spectrum::SpectrumClass() const { return 0; }

void Spectrum::FindPeaks() {}

bool Spectrum::IsXAxisAscending() const { return true; }

bool Spectrum::HasYScale() const { return true; }

// The view may point into the label string, so setting a new label can invalidate it.
std::string_view Spectrum::XUnitName() const { return HasXAxisLabel() ? std::string_view(xAxisLabel_) : "Unknown"; }

std::string_view Spectrum::YUnitName() const { return HasYAxisLabel() ? std::string_view(yAxisLabel_) : "Unknown"; }

bool Spectrum::HasXAxisLabel() const { return !xAxisLabel_.empty(); }

bool Spectrum::HasYAxisLabel() const { return !yAxisLabel_.empty(); }

void Spectrum::SetXAxisLabel(std::string_view label) { xAxisLabel_ = label; }

void Spectrum::SetYAxisLabel(std::string_view label) { yAxisLabel_ = label; }

// The peak ranges are copied, not searched again, so copying never depends on the subclass's
// FindPeaks.
void Spectrum::Assign(const Spectrum& other) {
    if (&other == this) return;
    pointCount_ = other.pointCount_;
    xSpacing_ = other.xSpacing_;
    xLow_ = other.xLow_;
    xType_ = other.xType_;
    yType_ = other.yType_;
    points_ = other.points_;
    peakRanges_ = other.peakRanges_;
}

void Spectrum::SetPoints(std::vector<double> points) {
    points_ = std::move(points);
    pointCount_ = static_cast<int32_t>(points_.size());
    FindPeaks();
}

// Three points from x 10 with spacing -2 become a series from 6 with spacing 2. Peak ranges hold x
// values, not indices, so they stay correct.
void Spectrum::MakeAscending() {
    if (xSpacing_ >= 0.0 || pointCount_ == 0) return;
    std::reverse(points_.begin(), points_.end());
    // Needs the old negative spacing, so it must come before the sign change.
    xLow_ = XAt(pointCount_ - 1);
    xSpacing_ = -xSpacing_;
}

void Spectrum::AddRange(double a, double b) {
    // Ends arrive reversed when the spacing is negative, or when shifted ends cross on a one-point
    // region.
    if (a > b) std::swap(a, b);
    peakRanges_.push_back({a, b});
}

void Spectrum::ScanRegions(double fraction, bool peaksDown, bool shiftEnds) {
    if (pointCount_ == 0) return;
    const std::vector<double> smoothed = Spectrum_Smooth(points_);
    const auto [lowest, highest] = std::minmax_element(smoothed.begin(), smoothed.end());
    const double span = *highest - *lowest;
    // With smoothed values from 0 to 100 and a fraction of 0.1, peaks lie below 90 when they point
    // down, above 10 otherwise.
    const double threshold = peaksDown ? *highest - fraction * span : *lowest + fraction * span;
    const int32_t last = pointCount_ - 1;
    bool open = false;
    double start = 0.0;
    for (int32_t i = 0; i <= last; ++i) {
        const double v = smoothed[static_cast<size_t>(i)];
        const bool inside = peaksDown ? v < threshold : v > threshold;
        // Not simply the opposite of inside: a value equal to the threshold neither opens nor
        // closes a range, so a flat series gives none.
        const bool outside = peaksDown ? v > threshold : v < threshold;
        if (!open && inside) {
            open = true;
            start = XAt(shiftEnds && i > 0 ? std::min(i + 1, last) : i);
        } else if (open && outside) {
            open = false;
            AddRange(start, XAt(shiftEnds ? std::max(i - 1, 0) : i));
        }
    }
    // A region still open at the end closes on the last point, without a shift.
    if (open) AddRange(start, XAt(last));
}

// Accepts the series as sticks only when about nine tenths of the values are the same; that value
// is the baseline. False adds no ranges, so the caller can fall back to the region scan.
bool Spectrum::FindStickPeaks() {
    const int32_t n = pointCount_;
    if (n == 0) return false;
    std::map<double, int32_t> counts;
    for (double v : points_) ++counts[v];
    double baseline = 0.0;
    int32_t most = -1;
    // The map is ordered, so on a tie the lowest value becomes the baseline.
    for (const auto& [value, count] : counts)
        if (count > most) {
            most = count;
            baseline = value;
        }
    if (most < static_cast<int32_t>(0.9 * n)) return false;
    const auto at = [this](int32_t k) { return points_[static_cast<size_t>(k)]; };
    for (int32_t k = 1; k < n - 1; ++k) {
        if (at(k) == baseline) continue;
        while (k < n - 1 && at(k + 1) > at(k)) ++k;
        // After the climb k is the top of the stick. With x starting at 0, spacing 1 and the top
        // at index 2, the range is 0.5 to 2.
        AddRange(XAt(k) - 1.5 * xSpacing_, XAt(k));
        // Skips the falling side down to the baseline, so a second top on the way adds no range of
        // its own.
        if (at(k) > baseline) {
            while (k < n - 1 && at(k + 1) > baseline) ++k;
            if (k < n - 1) ++k;
        }
    }
    return true;
}

// An unknown code gives a generic spectrum, so the result is never null.
std::unique_ptr<Spectrum> Spectrum_NewOfClass(int32_t classCode) {
    switch (classCode) {
        case 2: return std::make_unique<SpectrumIR>();
        case 6: return std::make_unique<SpectrumNMR>();
        case 5: return std::make_unique<SpectrumMS>();
        default: return std::make_unique<SpectrumGeneric>();
    }
}
