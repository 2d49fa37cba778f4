// Reading the Galactic SPC format: the format test, class and axis kinds from the header, and the
// stored integers or floats turned into y values.
#include "graphics/spectra/GalacticSpcReader.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/spectra/Spectrum.h"

namespace {

constexpr size_t kMinimumLength = 256;
constexpr size_t kNewerHeader = 512;
constexpr size_t kSubfileHeader = 32;
constexpr size_t kOlderValues = 256;
constexpr uint8_t kFlagSixteenBit = 0x01;
constexpr uint8_t kFlagOwnXValues = 0x40;
constexpr uint8_t kFlagXArray = 0x80;
// Marks values stored as 32-bit floats instead of scaled integers.
constexpr int8_t kFloatExponent = -128;  // exponent byte 0x80

constexpr const char* kCantInterpretNewer = "Can't interpret x-axis type of a Galactic 4B-style spectrum.";
constexpr const char* kShortData = "The spectrum data is shorter than its header says.";
constexpr const char* kBadCount = "The spectrum's point count is out of range.";
constexpr const char* kBadAxis = "The spectrum's x range is not a number.";

// The class and kinds a code of the header chooses.
struct ClassChoice {
    int32_t code;
    int32_t classCode;
    int32_t xType;
    int32_t yType;
};

constexpr ClassChoice kByExperiment[] = {
    {4, 2, 1, 1}, {5, 2, 1, 1}, {11, 2, 1, 1}, {9, 5, 4, 0},  {10, 6, 3, 0}, {1, 0, 0, 0},
    {2, 0, 0, 0}, {3, 0, 0, 0}, {6, 0, 0, 0},  {12, 0, 0, 0}, {13, 0, 0, 0}, {14, 0, 0, 0},
};
// For experiment types 0, 7 and 8.
constexpr ClassChoice kByXUnits[] = {
    {1, 2, 1, 1}, {13, 2, 1, 1}, {4, 6, 6, 0}, {8, 6, 3, 0}, {9, 5, 4, 0}, {10, 6, 5, 0},
};
// Has no entries for 9 and 10: ReadOlder refuses 9 with its own message, and 10 ends as an
// uninterpretable axis.
constexpr ClassChoice kOlderByXUnits[] = {
    {1, 2, 1, 1}, {13, 2, 1, 1}, {4, 6, 6, 0}, {8, 6, 3, 0},
};

template <size_t N>
const ClassChoice* Choose(const ClassChoice (&table)[N], int32_t code) {
    for (const ClassChoice& choice : table)
        if (choice.code == code) return &choice;
    return nullptr;
}

std::unique_ptr<Spectrum> NewSpectrum(const ClassChoice& choice) {
    std::unique_ptr<Spectrum> spectrum = Spectrum_NewOfClass(choice.classCode);
    spectrum->SetXType(choice.xType);
    spectrum->SetYType(choice.yType);
    return spectrum;
}

// Bytes are combined one by one, so neither the host's byte order nor the alignment of p matters.
// The wider readers below build on this one.
uint16_t Uint16At(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The cast comes before the shift, as a high half of 0x8000 or more would not fit a signed int.
uint32_t Uint32At(const uint8_t* p) { return Uint16At(p) | static_cast<uint32_t>(Uint16At(p + 2)) << 16; }

float FloatAt(const uint8_t* p) {
    const uint32_t bits = Uint32At(p);
    float value;
    // memcpy moves the bit pattern without breaking the aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double DoubleAt(const uint8_t* p) {
    const uint64_t bits = Uint32At(p) | static_cast<uint64_t>(Uint32At(p + 4)) << 32;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

bool GalacticSpcReader::IsGalacticSpc(const uint8_t* data, size_t length) {
    if (!data || length < kMinimumLength) return false;
    if (data[1] == 'K' || data[1] == 'L') return data[2] <= 14;
    if (data[1] == 'M') {
        const int16_t word = static_cast<int16_t>(Uint16At(data + 2));
        return word >= 0 && word <= 14;
    }
    return false;
}

// Unknown versions pass, so that the callers go on to report an unrecognized format instead of
// short data.
bool GalacticSpcReader::HoldsHeader(uint8_t version) const {
    if (version == 'K') return length_ >= kNewerHeader;
    if (version == 'M') return length_ >= kMinimumLength;
    return true;
}

// Keeps the pointer without copying the data. Null counts as empty data, and unusable data shows
// up later, in GetCount or GetSpectrum, since this returns true in every case.
bool GalacticSpcReader::Open(const uint8_t* data, size_t length) {
    data_ = data;
    length_ = data ? length : 0;
    return true;
}

int32_t GalacticSpcReader::GetCount() {
    const uint8_t version = length_ >= 2 ? data_[1] : 0;
    if (!HoldsHeader(version)) {
        errorText_ = kShortData;
        return 0;
    }
    if (version == 'K') {
        const uint32_t count = Uint32At(data_ + 24);
        // The stored count is 32 bits unsigned and is capped to fit the return type.
        return count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count);
    }
    if (version == 'M') return 1;
    errorText_ = std::string("Unrecognized Galactic format ") + static_cast<char>(version);
    return 0;
}

std::unique_ptr<Spectrum> GalacticSpcReader::GetSpectrum(int32_t index) {
    const uint8_t version = length_ >= 2 ? data_[1] : 0;
    if (!HoldsHeader(version)) return Fail(kShortData);
    if (version == 'K') return ReadNewer(index);
    if (version == 'M') return ReadOlder(index);
    return Fail(std::string("Unrecognized Galactic format ") + static_cast<char>(version));
}

std::unique_ptr<Spectrum> GalacticSpcReader::Fail(std::string text) {
    errorText_ = std::move(text);
    return nullptr;
}

std::unique_ptr<Spectrum> GalacticSpcReader::ReadNewer(int32_t index) {
    const uint8_t flags = data_[0];
    if (flags & kFlagXArray) return Fail("Spectra with unevenly spaced x-axis points are not supported.");
    const uint8_t experiment = data_[2];
    const ClassChoice* choice = nullptr;
    // These types leave the choice to the x units at byte 28. With unknown units, type 0 falls
    // back to the generic spectrum, while 7 and 8 fail.
    if (experiment == 0 || experiment == 7 || experiment == 8) {
        choice = Choose(kByXUnits, data_[28]);
        // Static, as choice keeps pointing to it after this block ends.
        static constexpr ClassChoice kGeneric = {0, 0, 0, 0};
        if (!choice && experiment == 0) choice = &kGeneric;
    } else {
        choice = Choose(kByExperiment, experiment);
    }
    if (!choice) return Fail(kCantInterpretNewer);
    std::unique_ptr<Spectrum> spectrum = NewSpectrum(*choice);
    if (flags & kFlagOwnXValues) return Fail("Galactic 'stick'-style mass spectra are not supported.");

    const uint32_t n = Uint32At(data_ + 4);
    // The sign is tested first, since the cast would turn -1 into a huge unsigned number.
    if (index < 0 || static_cast<uint32_t>(index) >= Uint32At(data_ + 24))
        return Fail("Can't find spectrum " + std::to_string(index));
    ValueLayout layout;
    layout.sixteenBit = flags & kFlagSixteenBit;
    layout.exponent = static_cast<int8_t>(data_[3]);
    // Subfile k follows the k subfiles before it, each a header and n values.
    const uint64_t subfileSize = kSubfileHeader + static_cast<uint64_t>(n) * (layout.sixteenBit ? 2 : 4);
    // With n = 100 sixteen-bit values a subfile takes 32 + 200 = 232 bytes, so the values of
    // subfile 1 start at 512 + 232 + 32 = 776.
    const uint64_t offset = kNewerHeader + static_cast<uint64_t>(index) * subfileSize + kSubfileHeader;
    if (offset > length_) return Fail(kShortData);
    layout.offset = static_cast<size_t>(offset);
    if (!ReadPoints(*spectrum, n, DoubleAt(data_ + 8), DoubleAt(data_ + 16), layout)) return nullptr;
    return spectrum;
}

std::unique_ptr<Spectrum> GalacticSpcReader::ReadOlder(int32_t index) {
    const uint8_t xUnits = data_[16];
    if (xUnits == 9) return Fail("Mass spectra are not yet supported.");
    const ClassChoice* choice = Choose(kOlderByXUnits, xUnits);
    if (!choice) return Fail("Can't interpret 4D-style x-axis type.");
    if (index != 0) return Fail("Can't find spectrum " + std::to_string(index));
    // The count is stored as a float; adding 0.5 makes the later truncation round to the nearest
    // integer.
    const double announced = FloatAt(data_ + 4) + 0.5;
    // Written as a negated range so that NaN fails too and the conversion to int64_t stays
    // defined. A count of 0 or 1 passes here and is refused by ReadPoints.
    if (!(announced >= 0.0 && announced < static_cast<double>(kSpectrumMaxPoints) + 1.0)) return Fail(kBadCount);
    std::unique_ptr<Spectrum> spectrum = NewSpectrum(*choice);
    ValueLayout layout;
    layout.offset = kOlderValues;
    layout.exponent = static_cast<int8_t>(data_[225]);
    layout.sixteenBit = data_[0] & kFlagSixteenBit;
    layout.wordsHighFirst = true;
    if (!ReadPoints(*spectrum, static_cast<int64_t>(announced), FloatAt(data_ + 8), FloatAt(data_ + 12), layout))
        return nullptr;
    return spectrum;
}

// Checks count, length and axis before it touches the spectrum or reads a value, so a false return
// leaves the spectrum unchanged.
bool GalacticSpcReader::ReadPoints(Spectrum& spectrum, int64_t n, double firstX, double lastX,
                                   const ValueLayout& layout) {
    // Fail sets the text; the comma discards its null pointer and returns false. The lower bound
    // of 2 also keeps n - 1 from being zero below.
    if (n < 2 || n > kSpectrumMaxPoints) return Fail(kBadCount), false;
    const bool isFloat = layout.exponent == kFloatExponent;
    // A float takes four bytes even when the sixteen-bit flag is set.
    const size_t width = layout.sixteenBit && !isFloat ? 2 : 4;
    // The first test keeps the unsigned subtraction in the second from wrapping.
    if (layout.offset > length_ || static_cast<uint64_t>(n) > (length_ - layout.offset) / width)
        return Fail(kShortData), false;
    // A falling axis is turned into a rising one: from 4000 to 400 with 10 points, spacing is 400,
    // low is 400, and values[0] comes from stored value 9.
    const bool descending = firstX > lastX;
    const double spacing = (descending ? firstX - lastX : lastX - firstX) / static_cast<double>(n - 1);
    const double low = descending ? lastX : firstX;
    if (!std::isfinite(spacing) || !std::isfinite(low)) return Fail(kBadAxis), false;
    spectrum.SetXSpacing(spacing);
    spectrum.SetXLow(low);

    std::vector<double> values(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const uint8_t* p = data_ + layout.offset + static_cast<size_t>(descending ? n - 1 - i : i) * width;
        double y;
        // Integers are signed fractions of 2 to the exponent: sixteen-bit 16384 with exponent 1 is
        // 16384 * 2^(1 - 16) = 0.5. In the older form the bytes 01 00 02 00 give 0x00010002, high
        // word first with each word little-endian.
        if (isFloat)
            y = FloatAt(p);
        else if (width == 2)
            y = std::ldexp(static_cast<int16_t>(Uint16At(p)), layout.exponent - 16);
        else if (layout.wordsHighFirst)
            y = std::ldexp(static_cast<int32_t>(static_cast<uint32_t>(Uint16At(p)) << 16 | Uint16At(p + 2)),
                           layout.exponent - 32);
        else
            y = std::ldexp(static_cast<int32_t>(Uint32At(p)), layout.exponent - 32);
        values[static_cast<size_t>(i)] = y;
    }
    spectrum.SetPoints(std::move(values));
    return true;
}
