// Moving the edit to a neighbouring caption (Tab, Shift+Tab, and the arrows and Return with the
// document window's modifier), with the searches for the nearest text in each direction.
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"

class SVDrawing;
class SVText;

// Keys 28 left, 29 right, 30 up, 31 down; others do nothing.
void Drawing_MoveEditToNeighbour(SVDrawing* drawing, int32_t key);
// The nearest caption in that direction of the pixel box, never the text to skip; none when
// there is none within the visible area or 144 pixels.
SVText* Drawing_FindTextLeft(SVDrawing* drawing, const SVText* skip, const Rect& box);
SVText* Drawing_FindTextRight(SVDrawing* drawing, const SVText* skip, const Rect& box);
SVText* Drawing_FindTextAbove(SVDrawing* drawing, const SVText* skip, const Rect& box);
SVText* Drawing_FindTextBelow(SVDrawing* drawing, const SVText* skip, const Rect& box);
// A new caption takes the template's first run, justification, wrap width and line height and
// is placed at the point.
void Text_CopyLayoutFrom(SVText* text, const SVText* templ, const DPoint& at);
