#include "clipboard/portable/ExportBitmap.h"

#include <array>
#include <cmath>
#include <unordered_map>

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

uint32_t ExportBitmap_PixelsPerMetre(double pixelsPerInch) {
    if (!(pixelsPerInch > 0) || pixelsPerInch > 1e6) return 0;
    return static_cast<uint32_t>(std::lround(pixelsPerInch / 0.0254));
}

namespace {

ExportRGB RGBOf(uint32_t colour) {
    return ExportRGB{static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour)};
}

// 216 colours of six levels a channel, then 40 greys between them.
std::array<ExportRGB, 256> FixedPalette() {
    std::array<ExportRGB, 256> palette{};
    size_t n = 0;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                palette[n++] = ExportRGB{uint8_t(r * 51), uint8_t(g * 51), uint8_t(b * 51)};
    for (int i = 0; n < palette.size(); ++i) {
        const auto grey = static_cast<uint8_t>(std::lround((i + 1) * 255.0 / 41));
        palette[n++] = ExportRGB{grey, grey, grey};
    }
    return palette;
}

uint8_t NearestFixed(const std::array<ExportRGB, 256>& palette, uint32_t colour) {
    const ExportRGB c = RGBOf(colour);
    int best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < palette.size(); ++i) {
        const long dr = long(palette[i].red) - c.red, dg = long(palette[i].green) - c.green,
                   db = long(palette[i].blue) - c.blue;
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return static_cast<uint8_t>(best);
}

} // namespace

void ExportBitmap_FromColours(const std::vector<uint32_t>& colours, int32_t width, int32_t height, ExportBitmap& out) {
    out = ExportBitmap{};
    if (width <= 0 || height <= 0 || colours.size() < size_t(width) * size_t(height)) return;
    out.width = width;
    out.height = height;
    out.rowBytes = (width + 3) / 4 * 4;
    out.pixels.assign(size_t(out.rowBytes) * size_t(height), 0);
    std::unordered_map<uint32_t, uint8_t> index;
    bool fits = true;
    for (size_t i = 0; i < size_t(width) * size_t(height) && fits; ++i) {
        const auto found = index.find(colours[i]);
        if (found != index.end()) continue;
        if (index.size() == 256) {
            fits = false;
            break;
        }
        out.palette[index.size()] = RGBOf(colours[i]);
        index.emplace(colours[i], static_cast<uint8_t>(index.size()));
    }
    if (!fits) {
        out.palette = FixedPalette();
        index.clear();
    }
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t colour = colours[size_t(y) * size_t(width) + size_t(x)];
            uint8_t value;
            if (fits) {
                value = index[colour];
            } else {
                const auto found = index.find(colour);
                value = found != index.end() ? found->second : index.emplace(colour, NearestFixed(out.palette, colour)).first->second;
            }
            out.pixels[size_t(y) * size_t(out.rowBytes) + size_t(x)] = value;
        }
    out.colourCount = fits ? static_cast<int32_t>(index.size()) : 256;
}
