// The band around a path: its two edges at half a width on either side, mitred at the corners.
// A closed path gives two closed rings, the outer and the inner; an open path the two edges
// from end to end.
#pragma once

#include <vector>

#include "framework/portable/Geometry.h"

// The two edges of the band of the given width along the points (repeated points count once);
// none for a path of fewer than two distinct points or a width that is not above 0.
std::vector<std::vector<DPoint>> PointList_Outline(const std::vector<DPoint>& points, bool closed, double width);

// The width of a point list's bounding box (0 for an empty list).
double PointList_BoundsWidth(const std::vector<DPoint>& points);
