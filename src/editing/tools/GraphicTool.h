// The graphic tool: a press draws a new graphic of the current tool's type code out from the
// press point; a Shift-press on an existing graphic drags the end under the pointer. The drag
// follows the fixed-angle and fixed-length aids, snaps to the fixed end, to the axes and to the
// ends of other lines, keeps boxes square with Shift, and places charge symbols around the atom
// they belong to. A graphic that ends without a shape is removed; a click gives arrows and
// brackets a default shape.
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"

class SVArrow;
class SVAtom;
class SVDrawing;
class SVObject;

void Tool_ArrowPress(SVDrawing* drawing, const DPoint& point, SVObject* graphic, bool shift);

// Drags one point of the graphic while the button is down (the second when moveSecond); true when
// the graphic was drawn out to a usable shape and still exists.
bool Tool_DragGraphicPoint(SVArrow* graphic, SVAtom* startAtom, bool moveSecond);

// "To use this tool with the Shift key pressed, you must click an existing arrow, ..."
constexpr int16_t kAlertShiftNeedsGraphic = 604;

// Fills the pen tool's curve services and the selection's graphic type query with the drawing's
// real curves and graphics (once, at start-up).
void GraphicTools_Install();
