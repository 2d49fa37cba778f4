// The graded fill of a polygon: from the port's fore colour at the outline to its back colour at
// a highlight toward the upper left; a plain fill in black-and-white output.
#pragma once

struct VwPolygon;
class VwPort;

// The polygon is in port pixels (no drawing); levels is the number of colour steps wanted.
void Port_PaintShadedPoly(const VwPolygon& polygon, VwPort* port, double levels);
