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
    bitmap.transparentIndex = bitmap.pixels.empty() ? -1 : bitmap.pixels[0];
}
