// The rows of a picture-like object's PostScript image: the bytes one row of pixels gives in the
// EPS colour mode (one bit, grey, RGB or CMYK) and the lines of hexadecimal digits that carry them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The EPS colour modes of the "Colors" preference.
enum class ImageColorMode : int32_t { OneBit = 1, Grey = 2, RGB = 3, CMYK = 4 };

// A pixel's colour, 8 bits a channel.
struct ImagePixel {
    uint8_t red = 0, green = 0, blue = 0;
};

// Components per pixel: 3 for RGB, 4 for CMYK, 1 otherwise.
int32_t ImageRows_Components(ImageColorMode mode);
// Bytes of a row of the width: width x components, (width + 7) / 8 for one bit a pixel.
int32_t ImageRows_RowBytes(ImageColorMode mode, int32_t width);
// Bits per component: 1 for one bit a pixel, else 8.
int32_t ImageRows_BitsPerComponent(ImageColorMode mode);
// The bytes of one row. One bit a pixel: the first pixel in the highest bit, 1 (white) when
// red + green + blue exceeds 689, the bits after the row's end 0.
std::string ImageRows_Encode(ImageColorMode mode, const std::vector<ImagePixel>& row);
// The bytes as lower-case hexadecimal digits, two a byte, cut into lines of 48 digits.
std::vector<std::string> ImageRows_HexLines(const std::string& bytes);
// The colour mode of a stored preference value; anything outside 1 to 4 is one bit a pixel.
ImageColorMode ImageRows_ModeOf(int32_t stored);
