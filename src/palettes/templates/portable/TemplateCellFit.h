// How a template cell shows its drawing: the scale that fits the drawing into the cell with two
// pixels to spare on each side, and the cell-sized rectangle that centres it.
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"

// The scale (document units per pixel) at which a drawing of the given extent in document units
// fits a cell of the given pixel size less 4: the larger of the two axes' scales, each + 1, and
// never below the minimum.
double TemplateCell_Scale(double width, double height, int32_t cellWidth, int32_t cellHeight, double minimum);

// The cell picture's rectangle for the drawing's pixel bounds at the cell scale: along each axis
// where the bounds are smaller than the cell they move back by half the slack; the rectangle is
// one cell large from that corner.
Rect TemplateCell_PictureRect(const Rect& bounds, int32_t cellWidth, int32_t cellHeight);
