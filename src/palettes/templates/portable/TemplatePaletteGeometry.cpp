/*
 * Maps between cell numbers and pixels for the palettes and lays out the list of palettes. Row and
 * column counts round up, so a partly filled last row or column still counts.
 * TemplatePalette_CellAt and TemplatePalette_CellRect must number cells alike, in the order inRows
 * chooses.
 */
#include "palettes/templates/portable/TemplatePaletteGeometry.h"

namespace {

int32_t CeilDiv(int32_t a, int32_t b) {
    return b < 1 || a <= 0 ? 0 : (a + b - 1) / b;
}

} // namespace

int32_t TemplatePalette_Columns(const TemplatePaletteGrid& grid) {
    return CeilDiv(grid.width, grid.cellWidth);
}

int32_t TemplatePalette_Rows(const TemplatePaletteGrid& grid) {
    return CeilDiv(grid.height, grid.cellHeight);
}

int32_t TemplatePalette_CellAt(const TemplatePaletteGrid& grid, int32_t v, int32_t h) {
    if (grid.pullOut) v -= kTemplatePullOutStrip;
    const int32_t columns = TemplatePalette_Columns(grid), rows = TemplatePalette_Rows(grid);
    // Zero counts also cover cell sizes below 1, so the divisions below are not by zero.
    if (columns == 0 || rows == 0 || v < 0 || h < 0 || v >= grid.height || h >= grid.width) return -1;
    if (grid.inRows) return columns * (v / grid.cellHeight) + h / grid.cellWidth + 1;
    return rows * (h / grid.cellWidth) + v / grid.cellHeight + 1;
}

Rect TemplatePalette_CellRect(const TemplatePaletteGrid& grid, int32_t n) {
    const int32_t columns = TemplatePalette_Columns(grid), rows = TemplatePalette_Rows(grid);
    if (n < 1 || columns == 0 || rows == 0) return Rect{};
    const int32_t row = grid.inRows ? (n - 1) / columns : (n - 1) % rows;
    const int32_t column = grid.inRows ? (n - 1) % columns : (n - 1) / rows;
    const int32_t left = grid.cellWidth * column;
    const int32_t top = grid.cellHeight * row + (grid.pullOut ? kTemplatePullOutStrip : 0);
    return Rect{top, left, top + grid.cellHeight - 1, left + grid.cellWidth - 1};
}

TemplatesListLayout TemplatesList_Layout(int32_t entries, int32_t room) {
    // 31 rows of room become 21, while 30 stay 30.
    int32_t perColumn = room > 30 ? room - 10 : room;
    if (perColumn < 10) perColumn = 10;
    TemplatesListLayout layout;
    if (entries <= 0) return layout;
    layout.columns = CeilDiv(entries, perColumn);
    // Dividing again evens the columns: 25 entries at 20 per column make columns of 13 and 12, not
    // 20 and 5.
    layout.rows = CeilDiv(entries, layout.columns);
    return layout;
}
