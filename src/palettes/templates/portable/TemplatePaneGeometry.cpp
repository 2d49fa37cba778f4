/*
 * Does the arithmetic of the grid pane: hit tests, scroll range and the limits of drags. Cells are
 * laid out in the unscrolled grid, so the hit tests add scroll to the point or take it off the
 * grid's bottom edge. The functions keep no state; the caller passes in the values each time.
 */
#include "palettes/templates/portable/TemplatePaneGeometry.h"

#include <algorithm>

bool TemplatePane_HitCorner(const TemplatePaneGrid& grid, int32_t scroll, int32_t v, int32_t h) {
    const int32_t right = grid.columns * grid.cellWidth, bottom = grid.rows * grid.cellHeight - scroll;
    return h >= right - 5 && h < right && v >= bottom - 5 && v < bottom;
}

int16_t TemplatePane_CursorAt(const TemplatePaneGrid& grid, int32_t scroll, int32_t v, int32_t h) {
    // The band is tested first, so it wins where the corner square lies beneath it.
    if (v >= grid.paneHeight - kTemplateSplitterBand) return kCursorTemplateSplitter;
    return TemplatePane_HitCorner(grid, scroll, v, h) ? kCursorTemplateCorner : 0;
}

int32_t TemplatePane_CellAt(const TemplatePaneGrid& grid, int32_t scroll, int32_t v, int32_t h) {
    if (grid.rows <= 0 || grid.columns <= 0 || grid.cellWidth <= 0 || grid.cellHeight <= 0) return -1;
    const int32_t y = v + scroll;
    if (h < 0 || y < 0 || h >= grid.cellWidth * grid.columns || y >= grid.cellHeight * grid.rows) return -1;
    const int32_t column = std::min(h / grid.cellWidth, grid.columns - 1);
    const int32_t row = std::min(y / grid.cellHeight, grid.rows - 1);
    return column + grid.columns * row;
}

int32_t TemplatePane_ScrollMaximum(const TemplatePaneGrid& grid) {
    // Five rows of 64 in a pane of 200 give 320 - 200 + 5 = 125.
    return std::max(grid.rows * grid.cellHeight - grid.paneHeight + kTemplateSplitterBand, 0);
}

int32_t TemplatePane_PageStep(const TemplatePaneGrid& grid) {
    if (grid.cellHeight <= 0) return 1;
    const int32_t cells = (grid.paneHeight - grid.cellHeight - kTemplateSplitterBand) / grid.cellHeight;
    return grid.cellHeight * std::max(cells, 1);
}

int32_t TemplatePane_DraggedPaneHeight(int32_t paneHeight, int32_t v, int32_t to, int32_t portTop, int32_t portBottom) {
    // In a short port highest is raised to lowest, because std::clamp needs its limits in order.
    const int32_t lowest = portTop + 61, highest = std::max(lowest, portBottom - 72);
    return std::clamp(paneHeight + (to - v), lowest, highest);
}

int32_t TemplatePane_DraggedCellSize(int32_t edge, int32_t cells) {
    if (cells <= 0) return kTemplateSmallestCell;
    // Adding half the cells rounds to the nearest: edge 207 over 4 cells gives 52.
    return std::max((edge + cells / 2) / cells, kTemplateSmallestCell);
}
