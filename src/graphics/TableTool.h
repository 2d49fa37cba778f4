// The table tool's press in a drawing: row and column selection in the bands beside a table,
// boundary, edge and corner drags, and new tables drawn by their bottom-right corner.
#pragma once

#include "framework/portable/Geometry.h"

class SVDrawing;

// The press of the table tool at a document point of the drawing (extend: Shift held).
void TableTool_MouseDown(SVDrawing& drawing, const DPoint& press, bool extend);

// Hands the press to the mouse-down dispatcher of the tools (at start-up).
void TableTool_Install();
