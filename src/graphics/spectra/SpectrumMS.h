// SpectrumMS: a mass spectrum; a stick spectrum, or the regions above the lowest tenth of the
// smoothed range.
#pragma once

#include "graphics/spectra/Spectrum.h"

class SpectrumMS : public Spectrum {
public:
    SpectrumMS() = default;
    SpectrumMS(const SpectrumMS& other) : Spectrum(other) {}

    std::unique_ptr<Spectrum> Clone() const override;
    int32_t SpectrumClass() const override { return 5; }
    void FindPeaks() override;
    bool HasYScale() const override { return false; }
    std::string_view XUnitName() const override;
    std::string_view YUnitName() const override;
};
