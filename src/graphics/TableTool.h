// The table tool's press in a drawing: row and column selection in the bands beside a table,
// boundary, edge and corner drags, and new tables drawn by their bottom-right corner.
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"

class SVDrawing;

// The press of the table tool at a document point of the drawing (extend: Shift held).
void TableTool_MouseDown(SVDrawing& drawing, const DPoint& press, bool extend);

// The Insert Table dialog for a click at a document point; OK places a table of the chosen rows
// and columns there.
void TableTool_RunInsertDialog(SVDrawing& drawing, const DPoint& point);
// Where a new table of rows × columns goes for a click at point within the visible part of the
// page: at the click, kept inside, at least three line widths a row and a column (and one more).
DRect TableTool_PlacedBounds(const DRect& visible, const DPoint& point, double lineWidth, int32_t rows,
                             int32_t columns);

// Hands the press to the mouse-down dispatcher of the tools (at start-up).
void TableTool_Install();
