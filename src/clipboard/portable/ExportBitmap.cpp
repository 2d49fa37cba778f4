#include "clipboard/portable/ExportBitmap.h"

#include <array>

void ExportBitmap_CompactPalette(ExportBitmap& bitmap) {
    std::array<int16_t, 256> renumbered;
    renumbered.fill(-1);
    std::array<ExportRGB, 256> palette{};
    int32_t count = 0;
    for (uint8_t& value : bitmap.pixels) {
        if (renumbered[value] < 0) {
            renumbered[value] = static_cast<int16_t>(count);
            palette[static_cast<size_t>(count++)] = bitmap.palette[value];
        }
        value = static_cast<uint8_t>(renumbered[value]);
    }
    bitmap.palette = palette;
    bitmap.colourCount = count;
    if (bitmap.transparentIndex >= 0 && bitmap.transparentIndex < 256)
        bitmap.transparentIndex = renumbered[static_cast<size_t>(bitmap.transparentIndex)];
    else
        bitmap.transparentIndex = -1;
}

int32_t ExportBitmap_IndexOfColour(const ExportBitmap& bitmap, const ExportRGB& colour) {
    std::array<bool, 256> seen{};
    for (int32_t y = 0; y < bitmap.height; ++y) {
        const size_t row = size_t(y) * size_t(bitmap.rowBytes);
        for (int32_t x = 0; x < bitmap.width && row + size_t(x) < bitmap.pixels.size(); ++x) {
            const uint8_t value = bitmap.pixels[row + size_t(x)];
            if (seen[value]) continue;
            seen[value] = true;
            const ExportRGB& entry = bitmap.palette[value];
            if (entry.red == colour.red && entry.green == colour.green && entry.blue == colour.blue) return value;
        }
    }
    return -1;
}
