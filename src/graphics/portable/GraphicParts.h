// The parts of a graphic: which part a document point is on (its handles, the sides of a box,
// the angle on a circle) and the point of a part.
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"
#include "graphics/portable/GraphicTypes.h"

// The part of a graphic of the class and code at the point, -1 for none; near means both
// coordinate differences below the tolerance.
int32_t Graphic_PartAt(GraphicClass cls, int32_t code, const DPoint& p1, const DPoint& p2, const DPoint& at,
                       double tolerance);

// The document point of a part: the two points, the corners and side middles of the box they
// span, the point opposite the first, and for 360 and above a point on the circle about the
// second point at the part's angle in degrees; (0, 0) for parts 9 to 359.
DPoint Graphic_HandlePoint(const DPoint& p1, const DPoint& p2, int32_t part);
