// Where things lie in the grid pane of a template document: the corner square that resizes the
// cells, the splitter band below the pane, the cell under a press, the pane's scroll range and
// steps, and the limits of the splitter and corner drags. Points are window pixels {v, h}.
#pragma once

#include <cstdint>

struct TemplatePaneGrid {
    int32_t paneHeight = 0; // the splitter included
    int32_t rows = 0, columns = 0, cellWidth = 0, cellHeight = 0;
};

constexpr int32_t kTemplateSplitterBand = 5;
constexpr int32_t kTemplatePaneBarWidth = 15;
constexpr int16_t kCursorTemplateCorner = 135;
constexpr int16_t kCursorTemplateSplitter = 305;
constexpr int32_t kTemplateSmallestCell = 16;

// The 5 x 5 square inside the grid's bottom-right corner, the pane scrolled by scroll pixels.
bool TemplatePane_HitCorner(const TemplatePaneGrid& grid, int32_t scroll, int32_t v, int32_t h);
// The pointer over the pane: the corner cursor on the corner square, the arrow elsewhere above the
// splitter, the splitter cursor on the band or below.
int16_t TemplatePane_CursorAt(const TemplatePaneGrid& grid, int32_t scroll, int32_t v, int32_t h);
// The index of the cell under a press above the splitter; -1 right of or below the grid.
int32_t TemplatePane_CellAt(const TemplatePaneGrid& grid, int32_t scroll, int32_t v, int32_t h);
// The largest scroll position of the pane: the grid's height less what the pane shows, at least 0.
int32_t TemplatePane_ScrollMaximum(const TemplatePaneGrid& grid);
// A page of the pane's scroll bar: the whole cells that fit in the pane below one cell, at least 1.
int32_t TemplatePane_PageStep(const TemplatePaneGrid& grid);
// The pane height after the splitter, pressed at row v, is let go at row to: between the port's
// top + 61 and its bottom - 72.
int32_t TemplatePane_DraggedPaneHeight(int32_t paneHeight, int32_t v, int32_t to, int32_t portTop, int32_t portBottom);
// The cell size along one axis when the grid's far edge is dragged to edge: the nearest whole
// share of the cells, never below 16.
int32_t TemplatePane_DraggedCellSize(int32_t edge, int32_t cells);
