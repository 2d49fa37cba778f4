/*
 * Builds the index map from a stream's colour table to a palette, growing the palette as it goes.
 * The first four indexes map to themselves without comparing colours. Each later colour is looked
 * up, then appended, then matched to its nearest, and since appended colours are found by later
 * lookups, a repeated file colour shares one entry.
 */
#include "docio/portable/ColorMapping.h"

#include <cstddef>
#include <limits>

namespace {

constexpr int32_t kFixedEntries = 4;

int64_t DistanceSquared(const RGBColor& a, const RGBColor& b) {
    const int64_t r = int64_t{a.red} - b.red, g = int64_t{a.green} - b.green, bl = int64_t{a.blue} - b.blue;
    return r * r + g * g + bl * bl;
}

// Answers the lowest matching index, or -1. The caller starts at entry 4, so a colour equal to a
// fixed entry still gets its own.
int16_t FindFrom(const std::vector<RGBColor>& palette, const RGBColor& color, size_t first) {
    for (size_t i = first; i < palette.size(); ++i)
        if (palette[i] == color) return static_cast<int16_t>(i);
    return -1;
}

int16_t Nearest(const std::vector<RGBColor>& palette, const RGBColor& color) {
    int16_t best = kFixedEntries - 1;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < palette.size(); ++i) {
        const int64_t d = DistanceSquared(palette[i], color);
        // The strict comparison gives ties to the lowest index. Fixed entries take part here.
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int16_t>(i);
        }
    }
    return best;
}

} // namespace

std::vector<int16_t> ColorMap_Build(const std::vector<RGBColor>& fileColors, std::vector<RGBColor>& palette) {
    std::vector<int16_t> map;
    if (palette.size() < static_cast<size_t>(kFixedEntries)) return map;
    map.reserve(fileColors.size());
    for (size_t i = 0; i < fileColors.size(); ++i) {
        if (i < static_cast<size_t>(kFixedEntries)) {
            map.push_back(static_cast<int16_t>(i));
            continue;
        }
        const RGBColor& color = fileColors[i];
        int16_t entry = FindFrom(palette, color, kFixedEntries);
        if (entry < 0 && palette.size() < static_cast<size_t>(kMaxColorTableEntries)) {
            palette.push_back(color);
            entry = static_cast<int16_t>(palette.size() - 1);
        }
        // A full palette keeps the colours its objects already use.
        map.push_back(entry >= 0 ? entry : Nearest(palette, color));
    }
    return map;
}
