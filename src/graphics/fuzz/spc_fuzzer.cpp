// libFuzzer target of the Galactic SPC reader: any bytes through the format test, the count and
// the first five spectra, as the import asks for them. Every spectrum returned must hold at least
// two points and ordered peak ranges; nothing may read outside the data.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/fuzz/SpectrumInvariants.h"
#include "graphics/spectra/GalacticSpcReader.h"
#include "graphics/spectra/Spectrum.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so that an over-read is seen by the sanitizers.
    const std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
    std::copy(data, data + size, bytes.get());
    GalacticSpcReader::IsGalacticSpc(bytes.get(), size);
    GalacticSpcReader reader;
    reader.Open(bytes.get(), size);
    const int32_t count = reader.GetCount();
    for (int32_t index = 0; index < 6 && index <= count; ++index) {
        const std::unique_ptr<Spectrum> spectrum = reader.GetSpectrum(index);
        if (!spectrum) continue;
        Fuzz_CheckSpectrum(*spectrum);
        spectrum->Clone();
    }
    return 0;
}
