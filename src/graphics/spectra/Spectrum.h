// Spectrum: the numeric model of a spectrum in a drawing. Evenly spaced y values over an x axis,
// the kinds of both axes, optional axis labels, and the peak ranges found when the points are set.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// An x interval of one peak, low <= high.
struct PeakRange {
    double low = 0.0;
    double high = 0.0;
};

// The most points a spectrum file may announce; larger counts are refused by the readers.
inline constexpr int32_t kSpectrumMaxPoints = 1 << 22;

// Moving average over 21 points (10 each side), the window clamped at both ends.
std::vector<double> Spectrum_Smooth(const std::vector<double>& points);

class Spectrum {
public:
    Spectrum() = default;
    Spectrum(const Spectrum& other);
    Spectrum& operator=(const Spectrum&) = delete;
    virtual ~Spectrum();

    virtual std::unique_ptr<Spectrum> Clone() const = 0;
    virtual int32_t SpectrumClass() const;
    virtual void FindPeaks();
    virtual bool FindStickPeaks();
    virtual bool IsXAxisAscending() const;
    virtual bool HasYScale() const;
    virtual std::string_view XUnitName() const;
    virtual std::string_view YUnitName() const;
    virtual bool HasXAxisLabel() const;
    virtual bool HasYAxisLabel() const;
    virtual void SetXAxisLabel(std::string_view label);
    virtual void SetYAxisLabel(std::string_view label);
    // Copies everything but the axis labels; the receiver keeps its class and labels.
    virtual void Assign(const Spectrum& other);

    void SetXSpacing(double spacing) { xSpacing_ = spacing; }
    void SetXLow(double x) { xLow_ = x; }
    void SetXType(int32_t type) { xType_ = type; }
    void SetYType(int32_t type) { yType_ = static_cast<uint32_t>(type); }
    // Takes the y values and finds the peak ranges.
    void SetPoints(std::vector<double> points);
    // Reverses a series of negative spacing so that x grows with the index.
    void MakeAscending();

    int32_t PointCount() const { return pointCount_; }
    const std::vector<double>& Points() const { return points_; }
    double XSpacing() const { return xSpacing_; }
    double XLow() const { return xLow_; }
    double XHigh() const { return xLow_ + pointCount_ * xSpacing_; }
    int32_t XType() const { return xType_; }
    uint32_t YType() const { return yType_; }
    const std::vector<PeakRange>& PeakRanges() const { return peakRanges_; }
    const std::string& XAxisLabel() const { return xAxisLabel_; }
    const std::string& YAxisLabel() const { return yAxisLabel_; }

protected:
    double XAt(int32_t i) const { return xLow_ + i * xSpacing_; }
    void AddRange(double a, double b);
    // The region scan of the smoothed series: a range while values lie beyond the threshold
    // (above it, or below it when peaksDown). shiftEnds puts the low end one point after the
    // opening point and the high end one point before the closing point.
    void ScanRegions(double fraction, bool peaksDown, bool shiftEnds);
    // The unit word of a kind from a class's table, or "Unknown".
    struct UnitWord {
        int32_t code;
        const char* word;
    };
    template <size_t N>
    static std::string_view WordOf(const UnitWord (&table)[N], int64_t code) {
        for (const UnitWord& entry : table)
            if (entry.code == code) return entry.word;
        return "Unknown";
    }

private:
    int32_t pointCount_ = 0;
    double xSpacing_ = 0.0;
    double xLow_ = 0.0;
    std::vector<double> points_;
    std::string xAxisLabel_;
    std::string yAxisLabel_;
    uint32_t yType_ = 0;
    int32_t xType_ = 0;
    std::vector<PeakRange> peakRanges_;
};

// A new spectrum of the class that a class code names (infrared 2, NMR 6, mass 5, generic otherwise).
std::unique_ptr<Spectrum> Spectrum_NewOfClass(int32_t classCode);
