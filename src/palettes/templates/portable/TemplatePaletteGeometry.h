// The grid of a template palette: how many rows and columns of cells its picture holds, the cell
// under a point and the rectangle of a cell. Cells are numbered from 1, row by row, or column by
// column for the list of palettes; a pull-out palette has a 10-pixel drag strip above its grid.
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"

struct TemplatePaletteGrid {
    int32_t width = 0, height = 0; // the grid picture's frame
    int32_t cellWidth = 0, cellHeight = 0;
    bool pullOut = false;
    bool inRows = true;
};

constexpr int32_t kTemplatePullOutStrip = 10;

// ceil(width / cell width) and ceil(height / cell height); 0 for a cell size below 1.
int32_t TemplatePalette_Columns(const TemplatePaletteGrid& grid);
int32_t TemplatePalette_Rows(const TemplatePaletteGrid& grid);
// The cell under a point of the grid item (v, h); -1 outside the frame (its right and bottom
// edges are outside) or without cells.
int32_t TemplatePalette_CellAt(const TemplatePaletteGrid& grid, int32_t v, int32_t h);
// The rectangle of cell n, its right and bottom the last pixels inside.
Rect TemplatePalette_CellRect(const TemplatePaletteGrid& grid, int32_t n);

// The "Templates" list: its entries run down columns like a menu. Room is the number of rows that
// fit in the front window (or the screen); above 30 it loses 10, below 10 it becomes 10.
struct TemplatesListLayout {
    int32_t rows = 0, columns = 0;
};
TemplatesListLayout TemplatesList_Layout(int32_t entries, int32_t room);
