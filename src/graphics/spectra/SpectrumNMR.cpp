// NMR spectra: axis words and their peaks (sticks, or regions above 2 % of the smoothed range).
#include "graphics/spectra/SpectrumNMR.h"

std::unique_ptr<Spectrum> SpectrumNMR::Clone() const {
    auto copy = std::make_unique<SpectrumNMR>();
    copy->Assign(*this);
    return copy;
}

void SpectrumNMR::FindPeaks() {
    if (FindStickPeaks()) return;
    ScanRegions(0.02, false, true);
}

std::string_view SpectrumNMR::XUnitName() const {
    static const UnitWord kWords[] = {{3, "Hz"}, {5, "PPM"}, {6, ""}};
    return HasXAxisLabel() ? std::string_view(XAxisLabel()) : WordOf(kWords, XType());
}

std::string_view SpectrumNMR::YUnitName() const {
    static const UnitWord kWords[] = {{4, ""}, {5, "Arbitrary Units"}};
    return HasYAxisLabel() ? std::string_view(YAxisLabel()) : WordOf(kWords, YType());
}
