// The pointer shapes of the selection tool and of the pen tool over a drawing: what a press at
// the point would do (scale or rotate by a handle, move the selection, select by lasso or
// marquee; drag, extend or cut a curve in editing).
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"

class SVDrawing;
class SVObject;

// Cursor ids of the "CURS" resources used over drawings.
constexpr int16_t kCursorCross = 2;
constexpr int16_t kCursorOpenHand = 128;
constexpr int16_t kCursorOpenHandPlus = 129;
constexpr int16_t kCursorLassoPlus = 130;
constexpr int16_t kCursorMarquee = 132;
constexpr int16_t kCursorMarqueePlus = 133;
constexpr int16_t kCursorRotate = 134;
constexpr int16_t kCursorResize = 135;
constexpr int16_t kCursorFourWay = 136;
constexpr int16_t kCursorLasso = 300;
constexpr int16_t kCursorEraser = 301;
constexpr int16_t kCursorItalicBeam = 303;
constexpr int16_t kCursorTextBeam = 304;
constexpr int16_t kCursorWidth = 306;
constexpr int16_t kCursorPointingHand = 317;

// The selection tool at a point (where in window pixels, point the same in document units):
// the cursor, and the object to hover (none on the frame's handles, over a selected object
// without Shift and over empty space). The object found gets its part at the point as hot part.
void SelectTool_CursorAt(SVDrawing* drawing, Point where, const DPoint& point, bool shift, bool alt, bool ctrl,
                         SVObject*& object, int16_t& cursor);
// The pen tool at a document point, by what a press would do to the curve in editing.
int16_t PenTool_CursorAt(SVDrawing* drawing, const DPoint& point, bool shift, bool alt);
