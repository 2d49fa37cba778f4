// The process-wide cache of the font metrics that indicator texts are measured with: one record per
// (font number, size, face), made on first use and kept for the run. Sizes are document units, and
// so are the metrics.
#pragma once

#include <cstdint>
#include <string>

struct VwFontRecord;

struct FontMetricsRecord {
    VwFontRecord* font = nullptr; // none when the font manager has no such font
    double ascent = 0, descent = 0, leading = 0;
    double strokeWidth = 0; // (ascent x 3 + 2) x 0.2
    double LineHeight() const { return ascent + descent + leading; }
};

struct FontSpec {
    int16_t number = 0;
    double size = 0;
    uint8_t face = 0;
};

const FontMetricsRecord& FontMetrics_Lookup(int16_t number, double size, uint8_t face);
// The width of the text in the font (0 when the font cannot be made).
double FontMetrics_StringWidth(const FontSpec& spec, const std::string& text);
// The number of records made so far.
size_t FontMetrics_CacheSize();
