// The dash walk of a dashed curve along its pixel polyline: dashes and gaps of one length, in
// hundredths of a pixel, alternating from a dash at the first point, a dash or gap left unfinished
// at a corner carried on into the next step, the fractions of pixels carried per axis so that
// slanted dashes keep their length.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/portable/Geometry.h"

// One pen move: to the pixel, drawing a line (a dash) or only moving (a gap).
struct DashMove {
    Point to;
    bool draw = false;
};

// The pen moves of the walk from the polyline's first point (where the pen starts); none for a
// polyline of fewer than two points or a dash length that is not above 0.
std::vector<DashMove> Curve_DashWalk(const std::vector<Point>& polyline, int32_t dash);

// The dash length in hundredths of a pixel: the hash spacing over the view scale, times bold width
// over line width for a bold curve (truncated); at most 50 means the curve is drawn solid.
int32_t Curve_DashLength(double hashSpacing, double scale, bool bold, double boldWidth, double lineWidth);
