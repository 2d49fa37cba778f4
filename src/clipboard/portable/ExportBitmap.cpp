/*
 * Turns arrays of 0x00RRGGBB colours into 8-bit palette bitmaps. Both conversions count distinct
 * colours first and keep them exactly while 256 entries suffice. Beyond that, the plain conversion
 * maps to a fixed palette, while the smooth one goes from colour counts to inks, from inks to a
 * blend palette, and from there to the nearest entry for each pixel. Only the blended result is
 * then compacted, because exact palettes are already numbered by first appearance. Rows are padded
 * to a multiple of four bytes with index 0.
 */
#include "clipboard/portable/ExportBitmap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

// Works in one pass: -1 in the table marks a value not met yet, so the 16-bit type is needed
// beside indices up to 255. Pixels 5, 5, 2 become 0, 0, 1. The new palette is built apart because
// the old one is still being read.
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
            // Each pixel value has its palette entry compared once, however many pixels share it.
            if (seen[value]) continue;
            seen[value] = true;
            const ExportRGB& entry = bitmap.palette[value];
            if (entry.red == colour.red && entry.green == colour.green && entry.blue == colour.blue) return value;
        }
    }
    return -1;
}

uint32_t ExportBitmap_PixelsPerMetre(double pixelsPerInch) {
    // The negated test also turns away NaN, and the upper bound keeps the result within 32 bits.
    // 300 pixels per inch gives 11811.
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
    // The greys run from 6 to 249; black and white are already in the colour cube.
    for (int i = 0; n < palette.size(); ++i) {
        const auto grey = static_cast<uint8_t>(std::lround((i + 1) * 255.0 / 41));
        palette[n++] = ExportRGB{grey, grey, grey};
    }
    return palette;
}

// Squared distance over the three channels; on a tie the lower index wins. 0x808080 lies between
// the greys 124 and 131 and takes 131, entry 236.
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
    // The output is already reset here, so bad dimensions or too few colours leave an empty
    // bitmap.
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
        // Reached only by a 257th distinct colour; exactly 256 still fit.
        if (index.size() == 256) {
            fits = false;
            break;
        }
        out.palette[index.size()] = RGBOf(colours[i]);
        index.emplace(colours[i], static_cast<uint8_t>(index.size()));
    }
    if (!fits) {
        out.palette = FixedPalette();
        // From here the map caches nearest entries of the fixed palette, so the numbers given for
        // the abandoned exact palette must go.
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

namespace {

struct Channels {
    double r, g, b;
};

Channels Difference(uint32_t a, uint32_t b) {
    return Channels{double(int(a >> 16 & 0xFF) - int(b >> 16 & 0xFF)), double(int(a >> 8 & 0xFF) - int(b >> 8 & 0xFF)),
                    double(int(a & 0xFF) - int(b & 0xFF))};
}

double Dot(const Channels& a, const Channels& b) {
    return a.r * b.r + a.g * b.g + a.b * b.b;
}

} // namespace

int32_t ExportBitmap_BlendPalette(uint32_t ground, const std::vector<uint32_t>& inks, std::array<ExportRGB, 256>& palette) {
    palette = {};
    size_t n = 0;
    palette[n++] = RGBOf(ground);
    for (uint32_t ink : inks)
        if (n < palette.size()) palette[n++] = RGBOf(ink);
    // Counts the inks that found room, not those passed in; with none, the division below would be
    // by zero.
    const size_t count = n - 1;
    if (count == 0) return static_cast<int32_t>(n);
    // Rounds down, so entries can stay unused: 16 inks leave 239 entries, 14 blends each, 241 in
    // all. Above 127 inks there are no blends.
    const size_t levels = (palette.size() - n) / count;
    const ExportRGB g = RGBOf(ground);
    for (size_t i = 0; i < count; ++i) {
        const ExportRGB ink = palette[i + 1];
        for (size_t j = 1; j <= levels; ++j) {
            // Stays strictly between 0 and 1, as ground and ink have their own entries. Black
            // alone on white gets 254 blends, which is every grey between them.
            const double t = double(j) / double(levels + 1);
            const auto mix = [t](uint8_t from, uint8_t to) {
                return static_cast<uint8_t>(std::lround(from + t * (double(to) - double(from))));
            };
            palette[n++] = ExportRGB{mix(g.red, ink.red), mix(g.green, ink.green), mix(g.blue, ink.blue)};
        }
    }
    return static_cast<int32_t>(n);
}

// The palette is held by reference and answers are remembered, so it must outlive this object and
// stay unchanged between lookups.
uint8_t ExportNearestColour::operator()(uint32_t colour) {
    const auto found = found_.find(colour);
    if (found != found_.end()) return found->second;
    const ExportRGB c = RGBOf(colour);
    int32_t best = 0;
    long bestDistance = -1;
    for (int32_t i = 0; i < count_ && i < 256; ++i) {
        const ExportRGB& p = palette_[static_cast<size_t>(i)];
        const long dr = long(p.red) - c.red, dg = long(p.green) - c.green, db = long(p.blue) - c.blue;
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    found_.emplace(colour, static_cast<uint8_t>(best));
    return static_cast<uint8_t>(best);
}

std::vector<uint32_t> ExportBitmap_Inks(const ExportColourCounts& counts, uint32_t ground) {
    constexpr size_t kMostInks = 16;
    constexpr double kNearGround = 24, kOffLine = 14;
    std::vector<std::pair<uint32_t, uint32_t>> byCount(counts.begin(), counts.end());
    // Ties are broken by colour value, so the result does not depend on the hash map's order.
    std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    std::vector<uint32_t> inks;
    for (const auto& [colour, count] : byCount) {
        // Counts are descending, so all remaining colours are single pixels too.
        if (count < 2) break;
        const Channels d = Difference(colour, ground);
        if (Dot(d, d) < kNearGround * kNearGround) continue;
        bool onLine = false;
        for (uint32_t& ink : inks) {
            const Channels k = Difference(ink, ground);
            // Position along the line from the ground (0) to the ink (1). On white with black ink,
            // 0x808080 gives about 0.5 and no offset, so it is a blend. The divisor cannot be
            // zero, since colours near the ground never become inks.
            const double t = Dot(d, k) / Dot(k, k);
            const Channels off{d.r - t * k.r, d.g - t * k.g, d.b - t * k.b};
            if (t <= 0 || Dot(off, off) > kOffLine * kOffLine) continue;
            // The blend was met before its ink: with 0x808080 listed, black gives about 2 and
            // takes its place.
            if (t > 1) ink = colour;
            onLine = true;
            break;
        }
        // The loop goes on after 16 inks because a later colour can still replace one.
        if (!onLine && inks.size() < kMostInks) inks.push_back(colour);
    }
    return inks;
}

int32_t ExportBitmap_SmoothPalette(const ExportColourCounts& counts, uint32_t ground, std::array<ExportRGB, 256>& palette) {
    ground &= 0xFFFFFF;
    if (counts.size() > 256) return ExportBitmap_BlendPalette(ground, ExportBitmap_Inks(counts, ground), palette);
    palette = {};
    std::vector<uint32_t> colours;
    for (const auto& entry : counts) colours.push_back(entry.first);
    // Sorted so that the numbering does not follow the hash map's order.
    std::sort(colours.begin(), colours.end());
    for (size_t i = 0; i < colours.size(); ++i) palette[i] = RGBOf(colours[i]);
    return static_cast<int32_t>(colours.size());
}

void ExportBitmap_FromSmoothColours(const std::vector<uint32_t>& colours, int32_t width, int32_t height, uint32_t ground,
                                    ExportBitmap& out) {
    out = ExportBitmap{};
    if (width <= 0 || height <= 0 || colours.size() < size_t(width) * size_t(height)) return;
    const size_t pixels = size_t(width) * size_t(height);
    // Counted a run of one colour at a time: most of a picture is runs of its ground.
    ExportColourCounts counts;
    for (size_t i = 0; i < pixels;) {
        size_t end = i + 1;
        while (end < pixels && colours[end] == colours[i]) ++end;
        counts[colours[i]] += static_cast<uint32_t>(end - i);
        i = end;
    }
    // Past this point there are more than 256 colours, so the palette below is always the blend
    // palette.
    if (counts.size() <= 256) return ExportBitmap_FromColours(colours, width, height, out);
    out.width = width;
    out.height = height;
    out.rowBytes = (width + 3) / 4 * 4;
    out.pixels.assign(size_t(out.rowBytes) * size_t(height), 0);
    const int32_t count = ExportBitmap_SmoothPalette(counts, ground, out.palette);
    ExportNearestColour nearest(out.palette, count);
    uint32_t last = colours[0];
    uint8_t index = nearest(last);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t colour = colours[size_t(y) * size_t(width) + size_t(x)];
            // The map is consulted only when the colour changes, also across row ends.
            if (colour != last) last = colour, index = nearest(colour);
            out.pixels[size_t(y) * size_t(out.rowBytes) + size_t(x)] = index;
        }
    out.colourCount = count;
    // Must follow the last lookup, as it rewrites the palette the lookup reads. Blends no pixel
    // took are dropped, but row padding keeps the ground's entry.
    ExportBitmap_CompactPalette(out);
}
