// The run records the text object exchanges with the styled text engine and the typing undo,
// and the style scrap that imported text carries, with the conversion of a scrap into runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/portable/Color.h"

// One run of the engine: bytes start to end of the text (the last run ends at 0x7FFFFFFF).
struct EditorStyleRun {
    int32_t start = 0;
    int32_t end = 0x7FFFFFFF;
    int32_t lineHeight = 0; // pixels
    int32_t ascent = 0;     // pixels
    int16_t font = 0;
    uint8_t face = 0;
    int32_t reserved = 0;
    double size = 0.0;      // document units
    RGBColor color;
};

// One element of a style scrap (20 bytes as stored).
struct TextStyleScrapElement {
    int32_t start = 0;
    int16_t lineHeight = 0;
    int16_t ascent = 0;
    int16_t font = 0;
    uint8_t face = 0;
    uint8_t filler = 0;
    int16_t size = 0;
    RGBColor color;
};

// One engine run per element, each ending before the next element's start.
std::vector<EditorStyleRun> Text_EditorRunsFromScrap(const std::vector<TextStyleScrapElement>& scrap);
