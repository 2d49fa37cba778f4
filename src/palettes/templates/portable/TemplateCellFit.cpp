/*
 * Computes a template cell's drawing scale and the cell-sized rectangle placed around the scaled
 * drawing.
 */
#include "palettes/templates/portable/TemplateCellFit.h"

#include <algorithm>

namespace {

double AxisScale(double extent, int32_t cell) {
    // An extent of 120 in a cell of 64 gives 120 / 60 + 1 = 3; tiny cells divide by 1, not by zero
    // or less.
    return std::max(extent, 0.0) / std::max(cell - 4, 1) + 1;
}

} // namespace

double TemplateCell_Scale(double width, double height, int32_t cellWidth, int32_t cellHeight, double minimum) {
    return std::max({AxisScale(width, cellWidth), AxisScale(height, cellHeight), minimum});
}

Rect TemplateCell_PictureRect(const Rect& bounds, int32_t cellWidth, int32_t cellHeight) {
    Rect r;
    r.top = bounds.top;
    r.left = bounds.left;
    const int32_t height = bounds.bottom - bounds.top, width = bounds.right - bounds.left;
    // Bounds 40 high in a cell of 64 move up by 12; larger bounds keep their corner.
    if (height < cellHeight) r.top -= (cellHeight - height) / 2;
    if (width < cellWidth) r.left -= (cellWidth - width) / 2;
    r.bottom = r.top + cellHeight;
    r.right = r.left + cellWidth;
    return r;
}
