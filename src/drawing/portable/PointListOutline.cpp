// The band around a path.
#include "drawing/portable/PointListOutline.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMiterLimit = 4; // a sharper corner is cut at four half-widths from its point

// The unit normal to the left of the step from a to b (y grows downwards, so "left" as seen on
// the screen).
DPoint NormalOf(const DPoint& a, const DPoint& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
    return DPoint{-dx / l, dy / l};
}

} // namespace

std::vector<std::vector<DPoint>> PointList_Outline(const std::vector<DPoint>& points, bool closed, double width) {
    std::vector<DPoint> p;
    for (const DPoint& q : points)
        if (p.empty() || q.x != p.back().x || q.y != p.back().y) p.push_back(q);
    if (closed && p.size() > 1 && p.front().x == p.back().x && p.front().y == p.back().y) p.pop_back();
    const size_t n = p.size();
    if (n < 2 || !(width > 0) || (closed && n < 3)) return {};
    const double half = width / 2;
    std::vector<DPoint> left(n), right(n);
    for (size_t i = 0; i < n; ++i) {
        const bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
        const DPoint before = hasPrev ? NormalOf(p[(i + n - 1) % n], p[i]) : NormalOf(p[i], p[i + 1]);
        const DPoint after = hasNext ? NormalOf(p[i], p[(i + 1) % n]) : before;
        DPoint m{before.y + after.y, before.x + after.x};
        const double ml = std::hypot(m.x, m.y);
        m = ml > 1e-12 ? DPoint{m.y / ml, m.x / ml} : after;
        const double cosine = m.x * after.x + m.y * after.y;
        const double reach = std::min(half / std::max(cosine, 1e-12), kMiterLimit * half);
        left[i] = DPoint{p[i].y + m.y * reach, p[i].x + m.x * reach};
        right[i] = DPoint{p[i].y - m.y * reach, p[i].x - m.x * reach};
    }
    return {left, right};
}

double PointList_BoundsWidth(const std::vector<DPoint>& points) {
    if (points.empty()) return 0;
    const auto [lo, hi] = std::minmax_element(points.begin(), points.end(),
                                              [](const DPoint& a, const DPoint& b) { return a.x < b.x; });
    return hi->x - lo->x;
}
