// GalacticSpcReader: evenly spaced spectra of the Galactic SPC format held in memory, in its newer
// little-endian header form ('K') and its older form ('M').
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class Spectrum;

class GalacticSpcReader {
public:
    // The format test: at least 256 bytes and a version byte with a plausible experiment type.
    static bool IsGalacticSpc(const uint8_t* data, size_t length);

    // The data must stay valid while the reader is used.
    bool Open(const uint8_t* data, size_t length);
    // The subfile count of a newer file, 1 for an older file, 0 with the error text otherwise.
    int32_t GetCount();
    // A new spectrum of subfile index (from 0), or none with the error text set.
    std::unique_ptr<Spectrum> GetSpectrum(int32_t index);
    const std::string& GetErrorText() const { return errorText_; }

private:
    // Where and how the y values of one subfile are stored.
    struct ValueLayout {
        size_t offset = 0;
        int8_t exponent = 0;
        bool sixteenBit = false;
        bool wordsHighFirst = false;
    };

    // False when the data is shorter than the header of its version.
    bool HoldsHeader(uint8_t version) const;
    std::unique_ptr<Spectrum> ReadNewer(int32_t index);
    std::unique_ptr<Spectrum> ReadOlder(int32_t index);
    std::unique_ptr<Spectrum> Fail(std::string text);
    // Sets the axis and the points; false with the error text when the data cannot hold them.
    bool ReadPoints(Spectrum& spectrum, int64_t n, double firstX, double lastX, const ValueLayout& layout);

    const uint8_t* data_ = nullptr;
    size_t length_ = 0;
    std::string errorText_;
};
