// Polygons and polylines as point lists: mapping between rectangles, the even-odd containment
// test, the difference of two polygons and the two side lines of a widened polyline.
//
// A point's first coordinate is y, its second x (document units). A polygon is closed
// implicitly: when its last point differs from its first, the edge back to the first belongs to
// it.
#pragma once

#include <vector>

#include "framework/portable/Geometry.h"

class PointList;
using PointListSet = std::vector<PointList>;

class PointList {
public:
    PointList() = default;
    explicit PointList(std::vector<DPoint> points, const void* drawing = nullptr)
        : points(std::move(points)), drawing(drawing) {}

    // Maps every point from the source rectangle onto the target rectangle, each coordinate on
    // its own (top and bottom for y, left and right for x).
    void MapRect(const DRect& source, const DRect& target);
    // Even-odd rule; an empty list contains nothing, and an edge whose ends share the point's y
    // never counts.
    bool Contains(const DPoint& point) const;
    // What remains of this polygon when the other is cut away: rings repeat their first point at
    // the end; pieces of fewer than 2 points are dropped.
    PointListSet Subtract(const PointList& other) const;
    // The left and right side lines at distance w from the polyline; closed ones when it is
    // closed. Fewer than 2 points give an empty set.
    PointListSet WidenOutline(double w) const;

    std::vector<DPoint> points;
    const void* drawing = nullptr; // the drawing the points belong to, for the callers' units
};
