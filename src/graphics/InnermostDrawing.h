// The drawing a window point finally lies in: through the cells of tables (nested ones too) down
// to the innermost cell drawing under the point.
#pragma once

#include "document/SVDrawing.h"
#include "framework/portable/Geometry.h"

// The drawing under the window point, starting from `drawing`: a table cell's drawing when the
// point is inside one of its tables' cells, and in `out` the point in that drawing's units, or the
// position of a text of that drawing lying at the point. Unless `ignoreGrid`, a point within six
// screen pixels of a table's row or column line stays in the drawing that holds the table.
SVDrawing* Drawing_FindTextAt(SVDrawing& drawing, const Point& pixel, DPoint& out, bool ignoreGrid);
