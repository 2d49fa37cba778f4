// Infrared spectra: axis words, y scale test and the region scan of their peaks.
#include "graphics/spectra/SpectrumIR.h"

#include <algorithm>

namespace {
// Settles how an infrared spectrum is scanned and named. Y types 2 and 3 have peaks that dip from
// the top of the range, so FindPeaks scans them downwards and other types upwards; the y type must
// therefore be set before the points.
constexpr bool IsTransmittance(uint32_t yType) { return yType == 2 || yType == 3; }
}

std::unique_ptr<Spectrum> SpectrumIR::Clone() const {
    auto copy = std::make_unique<SpectrumIR>();
    copy->Assign(*this);
    return copy;
}

void SpectrumIR::FindPeaks() { ScanRegions(0.1, IsTransmittance(YType()), false); }

// A single value outside -500 to 1000 turns the scale off; a spectrum without points has one.
bool SpectrumIR::HasYScale() const {
    return std::all_of(Points().begin(), Points().end(), [](double v) { return v >= -500.0 && v <= 1000.0; });
}

std::string_view SpectrumIR::XUnitName() const {
    static const UnitWord kWords[] = {{1, "Wavenumbers"}, {2, "Microns"}, {6, ""}};
    return HasXAxisLabel() ? std::string_view(XAxisLabel()) : WordOf(kWords, XType());
}

std::string_view SpectrumIR::YUnitName() const {
    static const UnitWord kWords[] = {{1, "Absorbance"}, {2, "Transmittance"}, {3, "% Transmittance"}, {4, ""}};
    return HasYAxisLabel() ? std::string_view(YAxisLabel()) : WordOf(kWords, YType());
}
