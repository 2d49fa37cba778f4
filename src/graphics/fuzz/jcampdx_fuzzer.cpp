// libFuzzer target of the JCAMP-DX reader and its ordinate decoding: any text through the spectrum
// file front, the count and the first six spectra. Every spectrum returned must hold at least two
// points, ascend in x and keep its peak ranges ordered.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "graphics/fuzz/SpectrumInvariants.h"
#include "graphics/spectra/JcampDxReader.h"
#include "graphics/spectra/Spectrum.h"
#include "graphics/spectra/SpectrumFile.h"

namespace {

// The count and the first six spectra of an open reader (the spectrum file front or the reader itself).
template <typename Reader>
void CheckSpectra(Reader& reader) {
    const int32_t count = reader.GetCount();
    for (int32_t index = 0; index < 6 && index <= count; ++index) {
        const std::unique_ptr<Spectrum> spectrum = reader.GetSpectrum(index);
        if (!spectrum) continue;
        Fuzz_CheckSpectrum(*spectrum);
    }
    reader.GetErrorText();
}

}  // namespace

// Each input is read once: through the spectrum file front when that takes it as JCAMP-DX (a
// TITLE record near the start), else by the reader itself, which looks for the first TITLE
// anywhere.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
    std::copy(data, data + size, bytes.get());
    const std::string_view start(reinterpret_cast<const char*>(bytes.get()), std::min<size_t>(size, 200));
    if (start.find("##TITLE") != std::string_view::npos) {
        SpectrumFile file;
        if (file.Open(bytes.get(), size)) CheckSpectra(file);
        file.GetErrorText();
        return 0;
    }
    JcampDxReader reader;
    if (reader.Open(bytes.get(), size)) CheckSpectra(reader);
    SpectrumFile file;
    if (file.Open(bytes.get(), size)) file.GetSpectrum(file.GetCount() > 0 ? 0 : 1);
    return 0;
}
