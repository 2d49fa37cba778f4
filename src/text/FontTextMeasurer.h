// The text layout's measurer over the framework's font manager: widths measured at a large
// reference size and scaled, font metrics and glyph ink extents, all turned into document
// units (a run's size in document units is twentieths of a point). A bitmap family is measured
// in the font that draws it (text/RunFonts.h).
#pragma once

#include "text/portable/TextMeasurer.h"

class FontTextMeasurer : public TextMeasurer {
public:
    double StringWidth(const TextFontKey& key, const char* text, int32_t length) override;
    TextFontMetrics Metrics(const TextFontKey& key) override;
    bool GlyphExtents(const TextFontKey& key, const char* text, int32_t length, double& top,
                      double& bottom) override;
    bool CharABC(const TextFontKey& key, char character, double& left, double& ink, double& right) override;
};
