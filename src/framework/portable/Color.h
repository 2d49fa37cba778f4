// Colours of the toolbox layer: 16-bit-per-channel RGB values, their HSL form and
// the conversions to and from Windows colour references (0x00bbggrr).
#pragma once

#include <cstdint>

struct RGBColor {
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
    friend bool operator==(const RGBColor&, const RGBColor&) = default;
};

// Hue, saturation and lightness, each 0..65535 standing for 0..1 (hue: a full turn).
struct HSLColor {
    uint16_t hue = 0;
    uint16_t saturation = 0;
    uint16_t lightness = 0;
    friend bool operator==(const HSLColor&, const HSLColor&) = default;
};

// A Windows colour reference 0x00bbggrr; 0x02bbggrr asks for the nearest palette entry.
using ColorRef = uint32_t;
constexpr ColorRef kColorRefBlack = 0x000000;
constexpr ColorRef kColorRefWhite = 0xFFFFFF;
constexpr ColorRef kColorRefPaletteFlag = 0x02000000;

constexpr ColorRef Color_MakeRef(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<ColorRef>(r) | (static_cast<ColorRef>(g) << 8) | (static_cast<ColorRef>(b) << 16);
}
constexpr uint8_t Color_RefRed(ColorRef c) {
    return static_cast<uint8_t>(c & 0xFF);
}
constexpr uint8_t Color_RefGreen(ColorRef c) {
    return static_cast<uint8_t>((c >> 8) & 0xFF);
}
constexpr uint8_t Color_RefBlue(ColorRef c) {
    return static_cast<uint8_t>((c >> 16) & 0xFF);
}

// Each 8-bit channel of the reference times 257; the palette flag byte is ignored.
RGBColor& Color_FromColorRef(RGBColor& out, ColorRef colorRef);
// The high byte of each 16-bit channel.
ColorRef Color_ToColorRef(const RGBColor& color);
// The same as a palette-relative reference (0x02bbggrr).
ColorRef Color_ToPaletteRef(const RGBColor& color);
// Lightness, saturation and hue of a colour, each truncated to 16 bits.
HSLColor& Color_RGBToHSL(const RGBColor& color, HSLColor& out);
