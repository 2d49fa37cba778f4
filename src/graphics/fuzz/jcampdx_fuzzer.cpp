// libFuzzer target of the JCAMP-DX reader and its ordinate decoding: any text through the spectrum
// file front, the count and the first five spectra. Every spectrum returned must hold at least two
// points, ascend in x and keep its peak ranges ordered.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "graphics/fuzz/SpectrumInvariants.h"
#include "graphics/spectra/JcampDxReader.h"
#include "graphics/spectra/Spectrum.h"
#include "graphics/spectra/SpectrumFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
    std::copy(data, data + size, bytes.get());
    JcampDxReader reader;
    if (!reader.Open(bytes.get(), size)) return 0;
    const int32_t count = reader.GetCount();
    for (int32_t index = 0; index < 6 && index <= count; ++index) {
        const std::unique_ptr<Spectrum> spectrum = reader.GetSpectrum(index);
        if (!spectrum) continue;
        Fuzz_CheckSpectrum(*spectrum);
    }
    SpectrumFile file;
    if (file.Open(bytes.get(), size)) file.GetSpectrum(file.GetCount() > 0 ? 0 : 1);
    file.GetErrorText();
    return 0;
}
