// Graphic drawing helpers of the drawing layer: the gradient shading of ovals, rectangles and
// rounded rectangles.
#pragma once

#include "framework/portable/Geometry.h"

class SVDrawing;
class VwPort;

// Shades the oval in the rectangle (corner < 0), the rectangle (corner 0) or the rounded
// rectangle whose corner ellipse is the corner in document units, from the port's fore colour at
// the rim to its back colour at a highlight; in black-and-white output one solid fill.
void Port_ShadeShape(const SVDrawing* drawing, VwPort* port, const Rect& r, double corner);
