#include "framework/portable/Color.h"

#include <algorithm>

RGBColor& Color_FromColorRef(RGBColor& out, ColorRef colorRef) {
    out.red = static_cast<uint16_t>(Color_RefRed(colorRef) * 257);
    out.green = static_cast<uint16_t>(Color_RefGreen(colorRef) * 257);
    out.blue = static_cast<uint16_t>(Color_RefBlue(colorRef) * 257);
    return out;
}

ColorRef Color_ToColorRef(const RGBColor& color) {
    return Color_MakeRef(static_cast<uint8_t>(color.red >> 8), static_cast<uint8_t>(color.green >> 8),
                         static_cast<uint8_t>(color.blue >> 8));
}

ColorRef Color_ToPaletteRef(const RGBColor& color) {
    return Color_ToColorRef(color) | kColorRefPaletteFlag;
}

namespace {

uint16_t ToChannel16(double unit) {
    return static_cast<uint16_t>(unit * 65535.0);
}

// (g - b) / d and its cousins, written as differences of each channel's distance
// from the maximum: the same value, rounded the way common references round it.
double HueOf(double r, double g, double b, double max, double d) {
    const double rc = (max - r) / d, gc = (max - g) / d, bc = (max - b) / d;
    double h;
    if (r == max)
        h = bc - gc;
    else if (g == max)
        h = 2.0 + rc - bc;
    else
        h = 4.0 + gc - rc;
    h /= 6.0;
    return h < 0.0 ? h + 1.0 : h;
}

} // namespace

HSLColor& Color_RGBToHSL(const RGBColor& color, HSLColor& out) {
    const double r = color.red / 65535.0;
    const double g = color.green / 65535.0;
    const double b = color.blue / 65535.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double l = (max + min) / 2.0;
    double h = 0.0, s = 0.0;
    if (max != min) {
        const double d = max - min;
        // At a lightness of exactly one half both forms agree; the sum is exact there.
        s = l > 0.5 ? d / (2.0 - max - min) : d / (max + min);
        h = HueOf(r, g, b, max, d);
    }
    out.hue = ToChannel16(h);
    out.saturation = ToChannel16(s);
    out.lightness = ToChannel16(l);
    return out;
}
