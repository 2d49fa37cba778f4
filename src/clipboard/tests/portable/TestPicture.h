// A picture for the reader and writer tests: an 8-bit bitmap of the given size whose pixel values
// come from a function of the position, with a palette that tells every index apart.
#pragma once

#include <cstddef>
#include <cstdint>

#include "clipboard/portable/ExportBitmap.h"

template <typename F>
ExportBitmap Picture(int32_t width, int32_t height, int32_t colours, F value) {
    ExportBitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.rowBytes = (width + 3) / 4 * 4;
    bitmap.pixels.assign(size_t(bitmap.rowBytes) * size_t(height), 0);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            bitmap.pixels[size_t(y) * size_t(bitmap.rowBytes) + size_t(x)] = static_cast<uint8_t>(value(x, y));
    bitmap.colourCount = colours;
    for (size_t i = 0; i < 256; ++i)
        bitmap.palette[i] = ExportRGB{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7)};
    return bitmap;
}
