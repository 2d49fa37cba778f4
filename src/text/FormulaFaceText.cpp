#include "text/FormulaFaceText.h"

#include <windows.h>

#include <cmath>

#include "framework/AppFrame.h"
#include "framework/FontManager.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "drawing/portable/TextSizes.h"
#include "text/portable/TextStyleMaps.h"

namespace {

// Counts and charges: characters of one script face, and digits of the formula face.
bool IsScripted(uint8_t face, char c) {
    return face == TextFace::Subscript || face == TextFace::Superscript ||
           (face == TextFace::Formula && c >= '0' && c <= '9');
}

} // namespace

void FormulaFaceText::DrawInItem(VwPort* port, const Rect& item, bool enabled) const {
    if (!port) return;
    VwPenState pen;
    Port_GetPenState(port, pen);
    Port_SetForeColor(port, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    Port_SetBackColor(port, GetSysColor(COLOR_BTNFACE));
    const double twips = App_TwipsPerPixel();
    const double size = 0.6 * twips;
    const double small = Text_SmallerSize(Text_SmallerSize(static_cast<int32_t>(size), twips), twips);
    VwFontRecord* previous = Port_SetFontRecord(port, Font_GetSystemFont());
    const double ascent = Port_GetFontAscent(port);
    Port_EraseRect(port, item);
    int32_t h = item.left;
    const int32_t v = item.top + static_cast<int32_t>(1.5 * ascent);
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t face = i < faces.size() ? faces[i] : 0;
        const char c = text[i];
        if (IsScripted(face, c)) {
            const int32_t d = static_cast<int32_t>(ascent * 0.5);
            Port_SetTextSize(port, small);
            port->MoveTo(h, face == TextFace::Superscript ? v - d : v + d);
            Port_DrawChar(port, c);
            h += Port_CharWidth(port, c);
            Port_SetTextSize(port, size);
        } else {
            port->MoveTo(h, v);
            Port_DrawChar(port, c);
            h += Port_CharWidth(port, c);
        }
    }
    if (previous) Port_SetFontRecord(port, previous);
    Port_SetPenState(port, pen);
}
