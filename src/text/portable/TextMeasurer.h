// What the text layout asks of fonts: widths of short pieces of text, the metrics of a font and
// the ink extents of glyphs, all in document units for a font key whose size is in document
// units. The window layer answers through the font manager; tests answer with fixed widths.
// The width cache keeps every measured piece for the life of the program.
#pragma once

#include <cstdint>
#include <map>

struct TextFontKey {
    int16_t font = 0;
    double size = 0.0; // document units
    uint8_t face = 0;  // without the script bits
};

struct TextFontMetrics {
    double ascent = 0.0;
    double descent = 0.0;
    double capHeight = 0.0; // ascent less internal leading
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width of the characters set in the font.
    virtual double StringWidth(const TextFontKey& key, const char* text, int32_t length) = 0;
    virtual TextFontMetrics Metrics(const TextFontKey& key) = 0;
    // Highest ink above the baseline and lowest ink (below the baseline negative); false when
    // the glyphs cannot be measured.
    virtual bool GlyphExtents(const TextFontKey& key, const char* text, int32_t length, double& top,
                              double& bottom) = 0;
    // The left bearing, ink width and right bearing of one character; false when the font gives
    // none (the layout then estimates them from the character's width).
    virtual bool CharABC(const TextFontKey& key, char character, double& left, double& ink, double& right) {
        (void)key, (void)character, (void)left, (void)ink, (void)right;
        return false;
    }
};

// Key of a measured piece: font, size, face with script bits, and up to four character bytes.
struct TextWidthKey {
    int16_t font = 0;
    double size = 0.0;
    uint8_t face = 0;
    int8_t chars[4] = {0, 0, 0, 0};
};

// Orders by the four character bytes first (signed), then font, size and face.
struct TextWidthKeyLess {
    bool operator()(const TextWidthKey& a, const TextWidthKey& b) const;
};

using TextWidthCache = std::map<TextWidthKey, double, TextWidthKeyLess>;
