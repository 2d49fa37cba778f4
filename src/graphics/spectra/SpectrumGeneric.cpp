// Spectra of any other kind: axis words only.
#include "graphics/spectra/SpectrumGeneric.h"

// Names the axes by their label if set, else by the word for the axis type; clones go through
// Assign and so start without labels.
std::unique_ptr<Spectrum> SpectrumGeneric::Clone() const {
    auto copy = std::make_unique<SpectrumGeneric>();
    copy->Assign(*this);
    return copy;
}

std::string_view SpectrumGeneric::XUnitName() const {
    // Type 6 is known but wordless: it gives an empty name, not "Unknown".
    static const UnitWord kWords[] = {{6, ""}};
    return HasXAxisLabel() ? std::string_view(XAxisLabel()) : WordOf(kWords, XType());
}

std::string_view SpectrumGeneric::YUnitName() const {
    static const UnitWord kWords[] = {{4, ""}, {5, "Arbitrary Units"}};
    return HasYAxisLabel() ? std::string_view(YAxisLabel()) : WordOf(kWords, YType());
}
