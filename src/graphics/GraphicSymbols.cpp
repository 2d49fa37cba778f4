// Graphic drawing of the small symbols: electron dots with their signs, circled and plain
// charge signs, daggers and the frames of stereo flags.
#include <algorithm>
#include <cmath>

#include "graphics/GraphicDrawingSteps.h"
#include "framework/Port.h"
#include "document/SVDrawing.h"
#include "graphics/GraphicDrawing.h"
#include "drawing/ViewTransform.h"
#include "framework/FontManager.h"
#include "framework/PortDraw.h"
#include "graphics/GraphicClasses.h"
#include "graphics/LineDrawing.h"
#include "graphics/SVArrow.h"

namespace {

// Dots of 3 pixels or less get an explicit pixel so that they never vanish.
void PaintDot(const GraphicDrawContext& c, const Rect& r) {
    if (r.right <= r.left + 3 || r.bottom <= r.top + 3) {
        c.port->MoveTo(r.left, r.top);
        c.port->Line(1, 0);
    }
    Port_PaintOval(c.port, r);
}

// A ring is drawn for codes 66 and 67, and a vertical stroke for 66 and 77; the horizontal stroke
// is common to all. So 66 is a circled plus, 67 a circled minus, 77 a plain plus, and any other
// code passed on by GraphicStep_Sign a plain minus.
void DrawChargeSign(const GraphicDrawContext& c) {
    const SVArrow& g = c.graphic;
    const int32_t p = std::max(1, c.Px(0.8 * c.w));
    const int32_t size = c.Px(4 * c.d / 9), hp = p / 2;
    const Point centre = c.ToPixel(g.first);
    // The box is 2 * size + p across and starts hp early, which spreads the pen's thickness around
    // the centre. With p = 3, size = 8 and centre.v = 100, top is 91 and bottom 110.
    const int32_t top = centre.v - size - hp, left = centre.h - size - hp;
    const int32_t bottom = top + 2 * size + p, right = left + 2 * size + p;
    c.port->PenSize(p);
    if (g.code == 66 || g.code == 67) Port_FrameOval(c.port, Rect{top, left, bottom, right});
    const double half = size / 2.0;
    // Taking off hp puts the pen's upper edge here, not its middle: in the example above, 201 / 2
    // - 1 = 99.
    const int32_t row = (top + bottom) / 2 - hp;
    c.port->MoveTo(static_cast<int32_t>(left + half - hp), row);
    c.port->LineTo(static_cast<int32_t>(right - half - hp), row);
    if (g.code == 66 || g.code == 77) {
        const int32_t column = (left + right) / 2 - hp;
        c.port->MoveTo(column, static_cast<int32_t>(top + half - hp));
        c.port->LineTo(column, static_cast<int32_t>(bottom - half - hp));
    }
}

void DrawDagger(const GraphicDrawContext& c) {
    const SVArrow& g = c.graphic;
    const int32_t u = c.Px(0.2 * c.d);
    int32_t p = c.Px(0.8 * c.w);
    if (p == 0) p = 1;
    const int32_t hp = p / 2;
    c.port->PenSize(p);
    const Point centre = c.ToPixel(g.first);
    c.port->MoveTo(centre.h, centre.v - 2 * u);
    c.port->LineTo(centre.h, centre.v + 2 * u + 1);
    for (int32_t row : {centre.v - u, centre.v + u}) {
        // Both codes get the upper bar; only 76 goes on to the lower one.
        if (row != centre.v - u && g.code != 76) break;
        c.port->MoveTo(centre.h - u - hp, row);
        c.port->LineTo(centre.h + u - hp + p, row);
    }
}

} // namespace

void GraphicStep_Dots(const GraphicDrawContext& c) {
    const SVArrow& g = c.graphic;
    const double rr = (g.code == 63 ? 1 : 2) * c.d * 0.1111111111111111;
    Rect r{c.Y(g.first.y - rr), c.X(g.first.x - rr), c.Y(g.first.y + rr), c.X(g.first.x + rr)};
    PaintDot(c, r);
    if (g.code == 62) {
        // The second dot is the first one's pixel box shifted, not converted afresh, so rounding
        // cannot make the two differ in size.
        const int32_t dv = c.Px(g.second.y - g.first.y), dh = c.Px(g.second.x - g.first.x);
        PaintDot(c, Rect{r.top + dv, r.left + dh, r.bottom + dv, r.right + dh});
    } else if (g.code == 64 || g.code == 65) {
        const double h = c.s / 2, q = 4 * c.d / 9, bar = 0.8 * c.w;
        const DPoint& p2 = g.second;
        // The bar is 2 * q + h long. Code 65 stops here as a minus; 64 adds an upright of equal
        // length for a plus.
        Drawing_DrawWideLine(c.drawing, c.port, p2.x - q - h, p2.y - h, p2.x + q, p2.y - h, bar);
        if (g.code == 64) Drawing_DrawWideLine(c.drawing, c.port, p2.x - h, p2.y - q - h, p2.x - h, p2.y + q, bar);
    }
}

void GraphicStep_Sign(const GraphicDrawContext& c) {
    const int32_t code = c.graphic.code;
    if (code == 75 || code == 76) return DrawDagger(c);
    if (code >= 98) {
        c.SetPenWidth(0.8 * c.w);
        // The floor of 1 keeps the corner size k - 1 from falling below 0.
        const int32_t k = std::max(1, c.Px(c.d));
        return Port_FrameRoundRect(c.port, c.PixelRect(c.graphic.bounds), k - 1, k - 1);
    }
    DrawChargeSign(c);
}

void Graphic_DrawStereoFlagText(SVArrow& graphic, VwPort* port) {
    const SVDrawing* drawing = graphic.GetDrawing();
    if (!port || !drawing || !drawing->View()) return;
    const double scale = drawing->View()->scale != 0 ? drawing->View()->scale : 1.0;
    // The distance between the two points sets the text size, whatever their direction.
    const double distance = std::hypot(graphic.first.x - graphic.second.x, graphic.first.y - graphic.second.y);
    const int32_t size = std::max(1, View_RoundToPixels(distance, scale));
    Port_SetFont(port, static_cast<int16_t>(graphic.GetSetting(SVSettingId::CaptionFont).intValue), size, 0);
    const char* text = Graphic_StereoFlagText(graphic.code);
    // The width depends on the font, so Port_SetFont must come first. Multiplying by scale gives
    // document units: 40 pixels at scale 15 start the text 300 units left of first.x.
    const int32_t width = Port_StringWidth(port, text);
    Drawing_MoveToDoc(*drawing, port, graphic.first.x - width * scale / 2, graphic.first.y);
    port->DrawString(text);
}
