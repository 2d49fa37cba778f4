// SpectrumNMR: an NMR spectrum; a stick spectrum, or the regions above the lowest 2 % of the
// smoothed range. Drawn with x falling to the right when x is in parts per million.
#pragma once

#include "graphics/spectra/Spectrum.h"

class SpectrumNMR : public Spectrum {
public:
    SpectrumNMR() = default;
    SpectrumNMR(const SpectrumNMR& other) : Spectrum(other) {}

    std::unique_ptr<Spectrum> Clone() const override;
    int32_t SpectrumClass() const override { return 6; }
    void FindPeaks() override;
    bool IsXAxisAscending() const override { return XType() != 5; }
    bool HasYScale() const override { return false; }
    std::string_view XUnitName() const override;
    std::string_view YUnitName() const override;
};
