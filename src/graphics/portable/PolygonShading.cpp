// Graded fills of polygons: highlight and steps.
#include "graphics/portable/PolygonShading.h"

#include <algorithm>
#include <cmath>

ShadeHighlight Shade_ComputeHighlight(const std::vector<DPoint>& points) {
    ShadeHighlight h;
    if (points.empty()) return h;
    DRect b;
    PointList_GetBounds(b, points.data(), points.size());
    for (const DPoint& p : points) h.centre.y += p.y, h.centre.x += p.x;
    h.centre.y /= double(points.size());
    h.centre.x /= double(points.size());
    // The direction from the centre to the bounds' upper left corner, and how far the outline
    // reaches that way: the largest projection of a vertex on it.
    const double fy = b.top - h.centre.y, fx = b.left - h.centre.x;
    const double length = std::hypot(fx, fy);
    if (length == 0) return h;
    double reach = 0;
    for (const DPoint& p : points)
        reach = std::max(reach, ((p.y - h.centre.y) * fy + (p.x - h.centre.x) * fx) / length);
    const double k = reach / std::sqrt(2.0) / length;
    h.offset = DPoint{std::trunc(fy * k), std::trunc(fx * k)};
    return h;
}

std::vector<DPoint> Shade_StepOutline(const std::vector<DPoint>& points, const ShadeHighlight& h, int32_t step,
                                      int32_t steps) {
    const double f = steps > 0 ? double(step) / steps : 0;
    const double shrink = 1 - 0.875 * f;
    std::vector<DPoint> out;
    out.reserve(points.size());
    for (const DPoint& p : points)
        out.push_back(DPoint{h.centre.y + h.offset.y * f + (p.y - h.centre.y) * shrink,
                             h.centre.x + h.offset.x * f + (p.x - h.centre.x) * shrink});
    return out;
}

int32_t Shade_LevelCount(double size) {
    const double n = std::trunc(size);
    return n < 1 ? 1 : n > 32 ? 32 : static_cast<int32_t>(n);
}
