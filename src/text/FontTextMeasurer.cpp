#include "text/FontTextMeasurer.h"

#include "framework/AppFrame.h"
#include "framework/FontManager.h"
#include "text/RunFonts.h"

namespace {

constexpr double kReferencePoints = 64.0;

// The font manager's style bits of a face: bold, italic and underline.
uint8_t StyleOf(uint8_t face) { return face & (kStyleBold | kStyleItalic | kStyleUnderline); }

double PointsOf(const TextFontKey& key) { return key.size / 20.0; }

VwFontRecord* ReferenceFont(const TextFontKey& key) {
    return Text_LookupRunFont(key.font, kReferencePoints, StyleOf(key.face), 0);
}

// Document units of one pixel of the reference font, for the key's size.
double ReferenceScale(const TextFontKey& key) { return PointsOf(key) / kReferencePoints * App_TwipsPerPixel(); }

} // namespace

double FontTextMeasurer::StringWidth(const TextFontKey& key, const char* text, int32_t length) {
    VwFontRecord* record = ReferenceFont(key);
    const int32_t width = record ? Font_MeasureText(record, text, 0, length) : -1;
    return width > 0 ? width * ReferenceScale(key) : 0.0;
}

TextFontMetrics FontTextMeasurer::Metrics(const TextFontKey& key) {
    VwFontRecord* record = ReferenceFont(key);
    if (!record) return TextFontMetrics{0.8 * key.size, 0.2 * key.size, 0.7 * key.size};
    const double scale = ReferenceScale(key);
    return TextFontMetrics{Font_GetAscent(record) * scale, Font_GetDescent(record) * scale,
                           Font_GetCapHeight(record) * scale};
}

bool FontTextMeasurer::GlyphExtents(const TextFontKey& key, const char* text, int32_t length, double& top,
                                    double& bottom) {
    VwTextStyle style;
    style.fontNumber = Text_RunFontNumber(key.font, StyleOf(key.face));
    style.size = PointsOf(key);
    style.style = StyleOf(key.face);
    int32_t ascent = 0, descent = 0;
    const OSErr status = Font_MeasureGlyphs(style, length, text, &ascent, &descent, nullptr, nullptr, nullptr);
    top = ascent * App_TwipsPerPixel();
    bottom = descent * App_TwipsPerPixel();
    return status == noErr;
}

bool FontTextMeasurer::CharABC(const TextFontKey& key, char character, double& left, double& ink, double& right) {
    VwTextStyle style;
    style.fontNumber = Text_RunFontNumber(key.font, StyleOf(key.face));
    style.size = kReferencePoints;
    style.style = StyleOf(key.face);
    double a = 0, b = 0, c = 0;
    if (Font_GetCharABC(style, character, &a, &b, &c) != noErr || b <= 0) return false;
    const double scale = ReferenceScale(key);
    left = a * scale, ink = b * scale, right = c * scale;
    return true;
}
