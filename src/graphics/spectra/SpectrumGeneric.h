// SpectrumGeneric: a spectrum of any other kind; it finds no peaks.
#pragma once

#include "graphics/spectra/Spectrum.h"

class SpectrumGeneric : public Spectrum {
public:
    SpectrumGeneric() = default;
    SpectrumGeneric(const SpectrumGeneric& other) : Spectrum(other) {}

    std::unique_ptr<Spectrum> Clone() const override;
    int32_t SpectrumClass() const override { return 0; }
    bool HasYScale() const override { return false; }
    std::string_view XUnitName() const override;
    std::string_view YUnitName() const override;
};
