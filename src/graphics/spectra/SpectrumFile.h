// SpectrumFile: the one entry to the spectrum file readers. Given a file's content in memory, it
// picks the JCAMP-DX or the Galactic SPC reader, then reports the count of spectra and builds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/spectra/GalacticSpcReader.h"
#include "graphics/spectra/JcampDxReader.h"

class Spectrum;

class SpectrumFile {
public:
    // The data belongs to the caller and must stay valid while the file is used.
    bool Open(const uint8_t* data, size_t length);
    int32_t GetCount();
    // A new spectrum for the index (from 0), or none.
    std::unique_ptr<Spectrum> GetSpectrum(int32_t index);
    // The front's own last error, else the open reader's.
    std::string GetErrorText() const;

private:
    std::unique_ptr<GalacticSpcReader> spcReader_;
    std::unique_ptr<JcampDxReader> jcampReader_;
    const uint8_t* data_ = nullptr;
    size_t length_ = 0;
    std::string errorText_;
};
