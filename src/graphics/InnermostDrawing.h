// The drawing a window point finally lies in: through the cells of tables (nested ones too) down
// to the innermost cell drawing under the point.
#pragma once

#include "document/SVDrawing.h"
#include "framework/portable/Geometry.h"

// The innermost drawing under the window point, starting from `drawing`: a table cell's drawing
// when the point is inside one of its tables' cells, with `out` the point in that drawing's
// units. A point within six screen pixels of a table's row or column line stays in the drawing
// that holds the table.
SVDrawing* Drawing_FindInnermostAt(SVDrawing& drawing, const Point& pixel, DPoint& out);

// The same descent, and then `out` becomes the position of a text of the drawing reached that
// lies at the point. With `ignoreGrid` a point near a table's lines goes into the cell as well.
SVDrawing* Drawing_FindTextAt(SVDrawing& drawing, const Point& pixel, DPoint& out, bool ignoreGrid);
