// Mass spectra: axis words and their peaks (sticks, or regions above a tenth of the smoothed range).
#include "graphics/spectra/SpectrumMS.h"

std::unique_ptr<Spectrum> SpectrumMS::Clone() const {
    auto copy = std::make_unique<SpectrumMS>();
    copy->Assign(*this);
    return copy;
}

void SpectrumMS::FindPeaks() {
    if (FindStickPeaks()) return;
    ScanRegions(0.1, false, false);
}

std::string_view SpectrumMS::XUnitName() const {
    static const UnitWord kWords[] = {{4, "m/e"}, {5, "ppm"}, {6, ""}};
    return HasXAxisLabel() ? std::string_view(XAxisLabel()) : WordOf(kWords, XType());
}

std::string_view SpectrumMS::YUnitName() const {
    static const UnitWord kWords[] = {{4, ""}, {5, "Arbitrary Units"}};
    return HasYAxisLabel() ? std::string_view(YAxisLabel()) : WordOf(kWords, YType());
}
