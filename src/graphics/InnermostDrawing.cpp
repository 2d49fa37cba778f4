/*
 * Converts the window pixel to document units once, with the outer drawing's view, then follows
 * tables inward and remaps the point at each cell it enters. Both lookups share this descent; the
 * text lookup then searches only the drawing reached. The outer drawing must have a view, since
 * the conversion depends on it.
 */
#include "graphics/InnermostDrawing.h"

#include <cmath>
#include <vector>

#include "drawing/HitTesting.h"
#include "drawing/ViewTransform.h"
#include "drawing/portable/ViewMath.h"
#include "framework/AppFrame.h"
#include "graphics/SVTable.h"

namespace {

// Boundaries are offsets from the table's origin: with origin 1000, offset 500 and reach 90,
// positions strictly between 1410 and 1590 count as near.
bool NearLine(const std::vector<double>& offsets, double origin, double at, double reach) {
    for (double offset : offsets)
        if (std::abs(at - (origin + offset)) < reach) return true;
    return false;
}

// Down through the tables under the point, each time into the cell that holds it.
SVDrawing* Descend(SVDrawing& drawing, const Point& pixel, DPoint& out, bool ignoreGrid) {
    const SVViewTransform& view = *drawing.View();
    out = DPoint{View_PixelToDocY(view, pixel.v), View_PixelToDocX(view, pixel.h)};
    SVDrawing* reached = &drawing;
    const double reach = 6 * App_TwipsPerPixel();
    while (auto* table = static_cast<SVTable*>(Drawing_FindTableAt(*reached, out))) {
        const DPoint origin = table->Origin();
        if (!ignoreGrid && (NearLine(table->ColumnBoundaries(), origin.x, out.x, reach) ||
                            NearLine(table->RowBoundaries(), origin.y, out.y, reach)))
            break;
        const int32_t cell = table->CellAt(out);
        // Leaving before the remapping keeps `out` in the units of the drawing returned.
        if (cell < 0 || !table->Cell(cell)) break;
        out = table->MapPointToCell(cell, out);
        reached = table->Cell(cell);
    }
    return reached;
}

} // namespace

SVDrawing* Drawing_FindInnermostAt(SVDrawing& drawing, const Point& pixel, DPoint& out) {
    return Descend(drawing, pixel, out, false);
}

SVDrawing* Drawing_FindTextAt(SVDrawing& drawing, const Point& pixel, DPoint& out, bool ignoreGrid) {
    SVDrawing* reached = Descend(drawing, pixel, out, ignoreGrid);
    const double tolerance = SVObject::PickTolerance() * reached->View()->scale;
    // The first text within tolerance wins; if there is none, `out` keeps the descended point.
    for (SVObject* text : reached->KindList(SVObjectKind::Text)) {
        DPoint at;
        text->GetPosition(at);
        if (Geom_PointNear(out.x, out.y, at.x, at.y, tolerance)) {
            out = at;
            break;
        }
    }
    return reached;
}
