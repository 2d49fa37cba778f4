/*
 * Chooses a port's colours against its palette background and draws two-tone frames, each helper
 * doing nothing without a port. The first leaves its colours set on the port, while the frame
 * helper puts the fore colour back.
 */
#include "graphics/PortColorHelpers.h"

#include <algorithm>

#include "framework/ColorTable.h"
#include "framework/Port.h"
#include "framework/ToolBarItems.h"

namespace {

constexpr int32_t kBackgroundEntry = 2;
constexpr uint16_t kDarkBelow = 32769;

} // namespace

void Port_SelectBackgroundColor(VwPort* port) {
    if (!port || port->GetDepth() <= 1 || !port->palette) return;
    RGBColor background;
    Palette_GetEntry(port->palette, kBackgroundEntry, background);
    // Only the strongest channel counts, so a pure blue background is bright and gets fore entry
    // 0.
    const uint16_t brightness = std::max({background.red, background.green, background.blue});
    port->SetForeIndex(brightness < kDarkBelow ? 1 : 0);
    Port_SetBackColorIndex(port, kBackgroundEntry);
}

void Port_DrawBevel(VwPort* port, int32_t style, const Rect& r) {
    if (!port) return;
    VwPortDC scope(port);
    if (!scope.Get()) return;
    const ColorRef saved = port->foreColor;
    const auto light = static_cast<ColorRef>(kPaletteHighlight), dark = static_cast<ColorRef>(kPaletteShadow);
    const bool own = style != kBevelRaised && style != kBevelSunken;
    const ColorRef first = own ? saved : style == kBevelRaised ? light : dark;
    const ColorRef second = own ? saved : style == kBevelRaised ? dark : light;
    Port_SetForeColor(port, first);
    // One continuous path from the bottom left, up, right, down and back: the colour changes at
    // the top right corner without moving the pen, so the order of the calls matters.
    port->MoveTo(r.left, r.bottom - 1);
    port->LineTo(r.left, r.top);
    port->LineTo(r.right, r.top);
    Port_SetForeColor(port, second);
    port->LineTo(r.right, r.bottom);
    port->LineTo(r.left, r.bottom);
    Port_SetForeColor(port, saved);
}
