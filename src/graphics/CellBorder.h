// The borders of table cells: the default border of a new cell, applying a border value that may
// leave fields unchanged, and merging the borders of several cells into one shown value.
#pragma once

#include "document/SVDrawing.h"

// Sides of a cell as the table numbers them (the same as its neighbour lookup).
enum CellSide : int32_t { kCellTop = 0, kCellLeft = 1, kCellBottom = 2, kCellRight = 3 };

// Values of a border field that mean "mixed: leave the cell's field as it is".
constexpr int32_t kBorderStyleMixed = 2;
constexpr double kBorderWidthMixed = -1.0;
constexpr int32_t kBorderColorMixed = -1;

// Style 1 (solid), the drawing's line width, colour 3, not changed.
SVCellBorder CellBorder_Init(const SVDrawing& drawing);

// Copies each field of the value that is not "mixed" into the target and marks the target changed.
void CellBorder_Apply(SVCellBorder& target, const SVCellBorder& value);

// Several borders seen as one: fields on which they differ become "mixed".
struct CellBorderAccumulator {
    SVCellBorder border;
    bool holds = false;
};
void CellBorder_Merge(CellBorderAccumulator& accumulator, const SVCellBorder& border);

// The slot of a side in a cell drawing's border array (left, top, right, bottom); -1 for no side.
int32_t CellBorder_Slot(int32_t side);
