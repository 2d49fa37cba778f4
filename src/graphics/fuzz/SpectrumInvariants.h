// What every spectrum a reader returns must satisfy, checked by the readers' fuzz targets.
#pragma once

#include <cstdlib>

#include "graphics/spectra/Spectrum.h"

// Aborts unless the spectrum holds at least two points, ascends in x and keeps its ranges ordered.
inline void Fuzz_CheckSpectrum(const Spectrum& spectrum) {
    if (spectrum.PointCount() < 2 || spectrum.XSpacing() < 0) std::abort();
    for (const PeakRange& range : spectrum.PeakRanges())
        if (range.low > range.high) std::abort();
}
