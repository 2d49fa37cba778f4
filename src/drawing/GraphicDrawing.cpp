// Graphic drawing helpers of the drawing layer.
#include "drawing/GraphicDrawing.h"

#include "document/SVDrawing.h"
#include "drawing/DrawServices.h"
#include "drawing/portable/GraphicGeometry.h"
#include "framework/PortDraw.h"

namespace {

void PaintShape(VwPort* port, const Rect& r, double corner, int32_t cornerPixels) {
    // A negative corner selects an oval, zero a plain rectangle and a positive one a rounded
    // rectangle.
    if (corner < 0)
        Port_PaintOval(port, r);
    else if (corner == 0)
        Port_PaintRect(port, r);
    else
        Port_PaintRoundRect(port, r, cornerPixels, cornerPixels);
}

} // namespace

void Port_ShadeShape(const SVDrawing* drawing, VwPort* port, const Rect& r, double corner) {
    if (!port) return;
    const double s = drawing ? drawing->View()->scale : 0;
    // Dividing by the scale gives pixels, and adding 0.5 rounds: corner 5 at scale 2 becomes 3. A
    // scale of 0 leaves the corner undivided.
    const int32_t cornerPixels = static_cast<int32_t>((s != 0 ? corner / s : corner) + 0.5);
    if (BlackAndWhiteOutput() > 0) {
        PaintShape(port, r, corner, cornerPixels);
        return;
    }
    RGBColor fore, back;
    Color_FromColorRef(fore, port->foreColor);
    Color_FromColorRef(back, port->backColor);
    for (const ShadeStep& step : Shade_Steps(r, fore, back)) {
        port->SetForeRGB(step.color);
        PaintShape(port, step.rect, corner, cornerPixels);
    }
    // The steps overwrite the fore colour, so the one read at the start is put back.
    port->SetForeRGB(fore);
}
