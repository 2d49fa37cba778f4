// RGB to HSL conversion and colour-reference conversions.
#include "framework/portable/Color.h"

#include <gtest/gtest.h>

namespace {

// Runs the colour conversions against fixed answers: a few named colours that are easy to work out
// by hand, then a stored grid that catches rounding differences. Channels, hue, saturation and
// lightness all use the range 0 to 65535, and results must match exactly.
struct HslCase {
    const char* name;
    RGBColor rgb;
    HSLColor hsl;
};

TEST(ColorRGBToHSL, NamedColours) {
    const HslCase cases[] = {
        {"red", {65535, 0, 0}, {0, 65535, 32767}},
        {"white", {65535, 65535, 65535}, {0, 0, 65535}},
        {"black", {0, 0, 0}, {0, 0, 0}},
        {"green", {0, 65535, 0}, {21845, 65535, 32767}},
        {"blue", {0, 0, 65535}, {43690, 65535, 32767}},
        {"magenta wraps below zero", {65535, 0, 65535}, {54612, 65535, 32767}},
        {"mid gray", {32768, 32768, 32768}, {0, 0, 32768}},
    };
    // Green's hue is a third of the circle, 65535 / 3 = 21845. Magenta comes out at minus a sixth
    // and wraps to five sixths, 54612.
    for (const auto& c : cases) {
        HSLColor out{};
        Color_RGBToHSL(c.rgb, out);
        EXPECT_EQ(out, c.hsl) << c.name << ": got " << out.hue << "," << out.saturation << ","
                              << out.lightness;
    }
}

struct ReferenceRow {
    uint16_t r, g, b, h, s, l;
};

// Answers of an independent implementation (Python's colorsys), stored by a script.
const ReferenceRow kReference[] = {
#include "data/hsl_reference.inc"
};

TEST(ColorRGBToHSL, MatchesStoredReferenceGrid) {
    int mismatches = 0;
    for (const auto& row : kReference) {
        HSLColor out{};
        Color_RGBToHSL({row.r, row.g, row.b}, out);
        const HSLColor want{row.h, row.s, row.l};
        // Every mismatch is counted, but only the first ten are printed.
        if (out != want && ++mismatches <= 10)
            ADD_FAILURE() << "rgb " << row.r << "," << row.g << "," << row.b << ": got " << out.hue << ","
                          << out.saturation << "," << out.lightness << " want " << row.h << "," << row.s
                          << "," << row.l;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(ColorRef, ChannelsScaleBy257AndBackByHighByte) {
    RGBColor c{};
    // A COLORREF holds red in its low byte: here red 01, green 80, blue FF.
    Color_FromColorRef(c, 0x02FF8001);
    EXPECT_EQ(c, (RGBColor{0x0101, 0x8080, 0xFFFF})) << "palette flag byte ignored, each channel times 257";
    // Low bytes are dropped, not rounded: 0x01FF gives 01.
    EXPECT_EQ(Color_ToColorRef({0x01FF, 0x80FE, 0xFF00}), 0x00FF8001u) << "high byte of each channel";
    EXPECT_EQ(Color_ToPaletteRef({0xFFFF, 0, 0}), 0x020000FFu);
}

} // namespace
