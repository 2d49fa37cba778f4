// SpectrumIR: an infrared spectrum, drawn with x falling to the right; its peaks are where the smoothed
// curve leaves the outer tenth of its range (downwards for transmittance).
#pragma once

#include "graphics/spectra/Spectrum.h"

class SpectrumIR : public Spectrum {
public:
    SpectrumIR() = default;
    SpectrumIR(const SpectrumIR& other) : Spectrum(other) {}

    std::unique_ptr<Spectrum> Clone() const override;
    int32_t SpectrumClass() const override { return 2; }
    void FindPeaks() override;
    bool IsXAxisAscending() const override { return false; }
    bool HasYScale() const override;
    std::string_view XUnitName() const override;
    std::string_view YUnitName() const override;
};
