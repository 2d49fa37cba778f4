// Precise character widths and glyph metrics: measured on a 64-pixel rendition of the font (or
// with glyph outlines scaled 64 times) and scaled back, so that small sizes suffer no rounding.
#include "framework/FontManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "core/kvRound.h"
#include "framework/AppFrame.h"
#include "framework/Port.h"

namespace {

// Reaching this many fonts empties the whole cache before the next font goes in, which bounds its
// growth without tracking use.
constexpr size_t kGlyphFontLimit = 32;

// The rendition that is 64 pixels high.
double ReferenceSize() {
    // CreateRecordFont divides a size by 0.05 times the twips per pixel, so the factor cancels
    // out: with 15 twips per pixel, 48 / 0.75 = 64.
    return 3.2 * App_TwipsPerPixel();
}

class FrameDC {
public:
    // window_ must stay declared before dc_, because members are initialised in that order and
    // GetDC reads it. Without a frame port the window is null and GetDC answers the screen's
    // context.
    FrameDC() : window_(App_FramePort() ? App_FramePort()->window : nullptr), dc_(GetDC(window_)) {}
    ~FrameDC() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    FrameDC(const FrameDC&) = delete;
    FrameDC& operator=(const FrameDC&) = delete;
    HDC Get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// Selects a font for a scope.
class FontSelection {
public:
    // Must be declared after the FrameDC it uses: it is then destroyed first and puts the old font
    // back before the context is released.
    FontSelection(HDC dc, HFONT font) : dc_(dc), old_(dc && font ? SelectObject(dc, font) : nullptr) {}
    ~FontSelection() {
        if (old_) SelectObject(dc_, old_);
    }
    FontSelection(const FontSelection&) = delete;
    FontSelection& operator=(const FontSelection&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// Only the diagonal of the matrix is part of the key, which is enough for pure scaling such as
// Font_MeasureGlyphs uses. A matrix that rotates or shears needs more fields here.
struct GlyphKey {
    HFONT font;
    uint32_t character;
    FIXED m11, m22;
    bool operator<(const GlyphKey& o) const {
        return std::tie(font, character, m11.value, m11.fract, m22.value, m22.fract) <
               std::tie(o.font, o.character, o.m11.value, o.m11.fract, o.m22.value, o.m22.fract);
    }
};

struct GlyphCache {
    std::set<HFONT> fonts;
    std::map<GlyphKey, GLYPHMETRICS> metrics;
};

GlyphCache& Glyphs() {
    static GlyphCache cache;
    return cache;
}

FIXED Fixed(int16_t value) {
    FIXED f{};
    f.value = value;
    return f;
}

} // namespace

OSErr Font_GetCharWidths(const VwTextStyle& style, int32_t count, const char* characters, double* widths) {
    const double reference = ReferenceSize();
    HFONT font = Font_HandleOf(Font_Lookup(style.fontNumber, reference, style.style, 0));
    if (!font || !characters || !widths || count < 0) return -1;
    FrameDC dc;
    FontSelection selection(dc.Get(), font);
    for (int32_t i = 0; i < count; ++i) {
        // The cast keeps characters above 127 from turning into huge values by sign extension.
        // Each byte is measured alone, so double-byte characters are not joined here.
        const UINT c = static_cast<uint8_t>(characters[i]);
        INT width = 0;
        if (!GetCharWidth32A(dc.Get(), c, c, &width)) return -1;
        // A width of 32 pixels at reference size 48 gives 8 for size 12. The result is not
        // rounded. If a later character fails, the widths already written remain.
        widths[i] = width * style.size / reference;
    }
    return noErr;
}

OSErr Font_GetCharABC(const VwTextStyle& style, char character, double* a, double* b, double* c) {
    const double reference = ReferenceSize();
    HFONT font = Font_HandleOf(Font_Lookup(style.fontNumber, reference, style.style, 0));
    if (!font) return -1;
    FrameDC dc;
    FontSelection selection(dc.Get(), font);
    const UINT ch = static_cast<uint8_t>(character);
    ABC abc{};
    // Windows gives these widths only for TrueType fonts. For others the whole advance counts as
    // the middle part, with no space on either side, so the three still add up to the character's
    // width.
    if (!GetCharABCWidthsA(dc.Get(), ch, ch, &abc)) {
        INT width = 0;
        if (!GetCharWidth32A(dc.Get(), ch, ch, &width)) return -1;
        abc = {0, static_cast<UINT>(width), 0};
    }
    if (a) *a = abc.abcA * style.size / reference;
    if (b) *b = abc.abcB * style.size / reference;
    if (c) *c = abc.abcC * style.size / reference;
    return noErr;
}

// The caller must already have selected font into dc: GDI measures the selected font, and the
// parameter serves only as part of the key. A cached glyph answers 1 and a new one GDI's own
// result, so callers should test only for a negative value.
int32_t Font_GetGlyphMetrics(HDC dc, HFONT font, uint32_t character, GLYPHMETRICS& out, const MAT2& matrix) {
    GlyphCache& cache = Glyphs();
    if (!cache.fonts.count(font)) {
        if (cache.fonts.size() >= kGlyphFontLimit) {
            // Both containers are emptied together; otherwise metrics would remain for fonts no
            // longer counted.
            cache.fonts.clear();
            cache.metrics.clear();
        }
        cache.fonts.insert(font);
    }
    const GlyphKey key{font, character, matrix.eM11, matrix.eM22};
    if (auto found = cache.metrics.find(key); found != cache.metrics.end()) {
        out = found->second;
        return 1;
    }
    const DWORD result = GetGlyphOutlineA(dc, character, GGO_METRICS, &out, 0, nullptr, &matrix);
    if (result == GDI_ERROR) return -1;
    cache.metrics.emplace(key, out);
    return static_cast<int32_t>(result);
}

OSErr Font_MeasureGlyphs(const VwTextStyle& style, int32_t count, const char* text, int32_t* ascent,
                         int32_t* descent, int32_t* advances, int32_t* bearings, GlyphBox* inkBoxes) {
    // Sizes above 64 are measured at 64 and scaled up through ratio. Size 128 gives 0.5 * 64 = 32
    // and size 12 gives 64, and dividing a metric by ratio brings it back to the wanted size. A
    // size of zero or less gives ratio 0 and takes the failure path.
    const double measuring = std::min(style.size, 64.0);
    HFONT font = Font_HandleOf(Font_Get(style.fontNumber, measuring, style.style));
    const double ratio = style.size > 0 ? (measuring / style.size) * 64.0 : 0.0;
    OSErr status = (font && text && count >= 0 && ratio > 0) ? noErr : -1;
    int32_t highest = INT32_MIN, lowest = INT32_MAX;
    if (status == noErr) {
        FrameDC dc;
        FontSelection selection(dc.Get(), font);
        MAT2 matrix{Fixed(64), Fixed(0), Fixed(0), Fixed(64)};
        // i counts bytes and slot counts characters, so the output arrays are filled without gaps
        // when the text holds double-byte characters.
        for (int32_t i = 0, slot = 0; i < count; ++slot) {
            uint32_t character = static_cast<uint8_t>(text[i]);
            // A lead byte at the very end has no partner and is measured as a single character.
            if (i + 1 < count && IsDBCSLeadByte(static_cast<BYTE>(text[i]))) {
                character = (character << 8) | static_cast<uint8_t>(text[i + 1]);
                ++i;
            }
            ++i;
            GLYPHMETRICS gm{};
            if (Font_GetGlyphMetrics(dc.Get(), font, character, gm, matrix) < 0) {
                status = -1;
                break;
            }
            // A carriage return counts as a point on the baseline, so whatever glyph the font has
            // for it cannot stretch the run.
            if (character == '\r') gm.gmptGlyphOrigin.y = 0, gm.gmBlackBoxY = 0;
            const int32_t top = gm.gmptGlyphOrigin.y;
            // Heights are counted upwards from the baseline, so a part below it is negative and
            // the descent comes out negative too. The cast keeps the subtraction signed, since
            // gmBlackBoxY is unsigned.
            const int32_t bottom = top - static_cast<int32_t>(gm.gmBlackBoxY);
            highest = std::max(highest, top);
            lowest = std::min(lowest, bottom);
            if (advances) advances[slot] = kvRound(gm.gmCellIncX / ratio);
            if (bearings) bearings[slot] = kvRound(gm.gmptGlyphOrigin.x / ratio);
            // The box is filled as top, left, bottom, right, with top and bottom in the same
            // upward direction.
            if (inkBoxes)
                inkBoxes[slot] = {kvRound(top / ratio), kvRound(gm.gmptGlyphOrigin.x / ratio),
                                  kvRound(bottom / ratio),
                                  kvRound((gm.gmptGlyphOrigin.x + static_cast<int32_t>(gm.gmBlackBoxX)) / ratio)};
        }
    }
    // On failure the style's fallback values are given, and array slots filled before the failure
    // stay filled. An empty run succeeds with ascent and descent 0.
    if (status != noErr || highest == INT32_MIN) {
        if (status != noErr) {
            if (ascent) *ascent = static_cast<int32_t>(style.fallbackAscent);
            if (descent) *descent = static_cast<int32_t>(style.fallbackDescent);
            return status;
        }
        highest = lowest = 0;
    }
    int32_t runAscent = kvRound(highest / ratio), runDescent = kvRound(lowest / ratio);
    if (ascent && descent) {
        const int32_t d = static_cast<int32_t>(std::trunc((runAscent - runDescent) * ratio - (highest - lowest)));
        if (d > ratio / 2) ++runAscent;
        if (d < -ratio / 2) --runAscent;
    }
    if (ascent) *ascent = runAscent;
    if (descent) *descent = runDescent;
    return noErr;
}
