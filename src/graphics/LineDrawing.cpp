// Wide and dashed wide lines and pen widths in document units.
#include "graphics/LineDrawing.h"

#include <algorithm>
#include <cmath>

#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "drawing/portable/BondPieces.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"

namespace {

// A missing view or a zero scale counts as 1, so callers can divide by the result.
double ScaleOf(const SVDrawing& drawing) {
    const double s = drawing.View() ? drawing.View()->scale : 1.0;
    return s != 0 ? s : 1.0;
}

// Mirrors the rounding for negatives, 2.5 to 3 and -2.5 to -3, so opposite offsets stay symmetric.
double RoundAway(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

// Pulls both ends toward each other along each axis on which the segment extends noticeably.
void InsetSegmentEnds(double& x1, double& y1, double& x2, double& y2, double inset) {
    const double h = std::fabs(x1 - x2), m = std::fabs(y1 - y2);
    const auto pull = [inset](double& a, double& b) {
        const double step = a > b ? -inset : inset;
        a += step;
        b -= step;
    };
    // An axis is pulled when it extends more than half as far as the other: 100 by 30 shortens
    // only x, 100 by 80 shortens both, each by the full inset.
    if (h > m / 2) pull(x1, x2);
    if (m > h / 2) pull(y1, y2);
}

Point ToPixel(const SVDrawing& drawing, double x, double y) {
    return Point{View_DocToPixelY(*drawing.View(), y), View_DocToPixelX(*drawing.View(), x)};
}

} // namespace

void Drawing_SetPortPenWidth(const SVDrawing& drawing, VwPort* port, double width) {
    if (!port) return;
    // Tips exact halves downward in print: at scale 20 a width of 30 gives 1.5 and rounds to 2,
    // but 29.9999 rounds to 1.
    if (Port_IsPrinting(port)) width -= 0.0001;
    const double pixels = RoundAway(width / ScaleOf(drawing));
    port->PenSize(std::max(1, static_cast<int32_t>(pixels)));
}

void Drawing_DrawWideLine(const SVDrawing& drawing, VwPort* port, double x1, double y1, double x2, double y2,
                          double width) {
    if (!port || !drawing.View()) return;
    const double s = ScaleOf(drawing);
    port->PenSize(1);
    if (1.5 * s >= width) {
        Drawing_MoveToDoc(drawing, port, x1, y1);
        Drawing_LineToDoc(drawing, port, x2, y2);
        return;
    }
    // DPoint takes the vertical value first, hence y before x. The offset is rounded in half
    // pixels and scaled back: at scale 20 an x offset of 33 becomes 3 half pixels, so dx is 30.
    const DPoint o = Bond_Perp(DPoint{y1, x1}, DPoint{y2, x2}, width);
    double tx = RoundAway(2 * o.x / s), ty = RoundAway(2 * o.y / s);
    // Keeps the quadrilateral from collapsing onto its centre line when both parts round to zero:
    // the larger part gets one half pixel, and a tie goes to y.
    if (tx == 0 && ty == 0) {
        if (std::fabs(o.y) >= std::fabs(o.x)) ty = o.y < 0 ? -1 : 1;
        else tx = o.x < 0 ? -1 : 1;
    }
    const double dx = tx * s / 2, dy = ty * s / 2;
    double cx1 = x1, cy1 = y1, cx2 = x2, cy2 = y2;
    InsetSegmentEnds(cx1, cy1, cx2, cy2, 1.5 * s);
    Drawing_MoveToDoc(drawing, port, cx1 - s / 2, cy1 - s / 2);
    Drawing_LineToDoc(drawing, port, cx2 - s / 2, cy2 - s / 2);
    VwPolygon polygon;
    // The first corner is repeated at the end to close the outline.
    for (const Point& p : {ToPixel(drawing, x1 - dx, y1 - dy), ToPixel(drawing, x2 - dx, y2 - dy),
                           ToPixel(drawing, x2 + dx, y2 + dy), ToPixel(drawing, x1 + dx, y1 + dy),
                           ToPixel(drawing, x1 - dx, y1 - dy)})
        polygon.points.push_back(DPoint{double(p.v), double(p.h)});
    Port_PaintPoly(port, &polygon);
}

void Drawing_DrawDashedWideLine(const SVDrawing& drawing, VwPort* port, double x1, double y1, double x2,
                                double y2, double width, double dashLength) {
    const double length = std::hypot(x2 - x1, y2 - y1);
    // Also guards the divisions below by the length and the dash length.
    if (length == 0 || dashLength <= 0) return;
    const double sx = (x2 - x1) / length * dashLength, sy = (y2 - y1) / length * dashLength;
    // Walk by whole steps; even steps start a dash, odd ones end it.
    const int32_t steps = static_cast<int32_t>(length / dashLength);
    for (int32_t i = 0; i <= steps; i += 2) {
        const double ax = x1 + sx * i, ay = y1 + sy * i;
        // With dashes of 30, a length of 80 has 2 whole steps, so the dash from 60 is cut at 80; a
        // length of 100 has 3, and its last dash runs from 60 to 90.
        const bool last = i + 1 > steps;
        const double bx = last ? x2 : x1 + sx * (i + 1), by = last ? y2 : y1 + sy * (i + 1);
        // A length of exactly two steps would otherwise add an empty dash at the end point.
        if (ax == bx && ay == by) continue;
        Drawing_DrawWideLine(drawing, port, ax, ay, bx, by, width);
    }
}
