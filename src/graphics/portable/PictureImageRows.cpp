/*
 * Turns a row of RGB pixels into image bytes in one of four colour modes and spells bytes as
 * hexadecimal text. The length of an encoded row equals ImageRows_RowBytes for its pixel count, so
 * the component counts and the encoder must change together.
 */
#include "graphics/portable/PictureImageRows.h"

#include <algorithm>

namespace {

constexpr int32_t kWhiteThreshold = 689;
constexpr size_t kDigitsPerLine = 48;

// Black is 255 minus the largest channel, and the other inks are measured against that channel.
// The pixel (200, 100, 50) gives 0, 128, 191 and 55.
void AppendCMYK(std::string& out, const ImagePixel& p) {
    const int32_t r = p.red, g = p.green, b = p.blue;
    const int32_t m = std::max({r, g, b});
    // A black pixel has m = 0, so the test avoids a division by zero.
    const auto part = [m](int32_t c) { return m > 0 ? ((m - c) * 255 + 127) / m : 0; };
    out += static_cast<char>(part(r));
    out += static_cast<char>(part(g));
    out += static_cast<char>(part(b));
    out += static_cast<char>(255 - m);
}

std::string OneBitRow(const std::vector<ImagePixel>& row) {
    // Starting from zero bytes means only white pixels need a write. Pixel 10 sets mask 0x20 in
    // byte 1.
    std::string out(static_cast<size_t>(ImageRows_RowBytes(ImageColorMode::OneBit, static_cast<int32_t>(row.size()))),
                    '\0');
    for (size_t i = 0; i < row.size(); ++i) {
        const ImagePixel& p = row[i];
        if (p.red + p.green + p.blue > kWhiteThreshold)
            out[i / 8] = static_cast<char>(static_cast<uint8_t>(out[i / 8]) | (0x80 >> (i % 8)));
    }
    return out;
}

} // namespace

int32_t ImageRows_Components(ImageColorMode mode) {
    return mode == ImageColorMode::RGB ? 3 : mode == ImageColorMode::CMYK ? 4 : 1;
}

int32_t ImageRows_RowBytes(ImageColorMode mode, int32_t width) {
    return mode == ImageColorMode::OneBit ? (width + 7) / 8 : width * ImageRows_Components(mode);
}

int32_t ImageRows_BitsPerComponent(ImageColorMode mode) { return mode == ImageColorMode::OneBit ? 1 : 8; }

ImageColorMode ImageRows_ModeOf(int32_t stored) {
    return stored >= 1 && stored <= 4 ? static_cast<ImageColorMode>(stored) : ImageColorMode::OneBit;
}

std::string ImageRows_Encode(ImageColorMode mode, const std::vector<ImagePixel>& row) {
    if (mode == ImageColorMode::OneBit) return OneBitRow(row);
    std::string out;
    out.reserve(row.size() * static_cast<size_t>(ImageRows_Components(mode)));
    for (const ImagePixel& p : row) {
        switch (mode) {
        case ImageColorMode::Grey: out += static_cast<char>((p.red + p.green + p.blue) / 3); break;
        case ImageColorMode::RGB:
            out += static_cast<char>(p.red);
            out += static_cast<char>(p.green);
            out += static_cast<char>(p.blue);
            break;
        default: AppendCMYK(out, p); break;
        }
    }
    return out;
}

std::vector<std::string> ImageRows_HexLines(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::vector<std::string> lines;
    std::string line;
    for (const char c : bytes) {
        // Where char is signed, a byte of 0x80 or more would otherwise give a negative index.
        const auto b = static_cast<uint8_t>(c);
        line += kDigits[b >> 4];
        line += kDigits[b & 0xF];
        // A moved-from string has unspecified contents, hence the clear.
        if (line.size() == kDigitsPerLine) lines.push_back(std::move(line)), line.clear();
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}
