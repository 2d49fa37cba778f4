// Ring corner points and the ring circle.
#include "drawing/RingGeometry.h"

#include <cmath>

#include "drawing/portable/ViewMath.h"

namespace {

// Walks round a ring from its first edge: points 0 and 1 come from the caller, and Ring_NextPoint
// adds each further corner by turning the edge before it. Ring_Points picks one constant turn for
// regular rings or a table of turns for the chairs. The edge vector is carried from call to call,
// so corners must be made in order from 2 upwards.
constexpr double kPi = 3.14159265358979323846;

// Negated sine and cosine of the turns of the two chairs.
constexpr double kChairNegSin[2][6] = {{-0.9645, 0.5096, -0.6953, -0.9645, 0.5096, -0.6953},
                                       {-0.6953, 0.5096, -0.9645, -0.6953, 0.5096, -0.9645}};
constexpr double kChairCos[2][6] = {{-0.2642, -0.8604, 0.71875, -0.2642, -0.8604, 0.71875},
                                    {0.71875, -0.8604, -0.2642, 0.71875, -0.8604, -0.2642}};

} // namespace

double& Ring_PixelLength() {
    return Drawing_ScreenScale();
}

// With point 0 at x 0, point 1 at x 1, both at y 0, and a right-angle turn (negSin -1, cos 0), the
// vector (-1, 0) turns to (0, -1) and point 2 lands at x 1, y -1.
void Ring_NextPoint(RingVector& vector, std::vector<DPoint>& points, int32_t i, double negSin, double cos) {
    if (i < 2 || static_cast<size_t>(i) >= points.size()) return;
    if (i == 2) vector = RingVector{points[0].x - points[1].x, points[0].y - points[1].y};
    const double s = -negSin;
    const double nx = cos * vector.dx - s * vector.dy;
    const double ny = s * vector.dx + cos * vector.dy;
    DPoint& p = points[i];
    p.x = points[i - 1].x + nx;
    p.y = points[i - 1].y + ny;
    // Points from the new corner back to the one before, as at i = 2. It is taken before the
    // snapping below, so snaps do not bend later turns.
    vector = RingVector{-nx, -ny};
    const double tolerance = Ring_PixelLength();
    for (int32_t j = i - 1; j >= 0; --j) {
        if (std::fabs(p.x - points[j].x) < tolerance)
            p.x = points[j].x;
        else if (std::fabs(p.y - points[j].y) < tolerance)
            p.y = points[j].y;
    }
}

void Ring_RegularPoints(int32_t n, std::vector<DPoint>& points) {
    if (n < 3) n = 3;
    points.resize(static_cast<size_t>(n), DPoint{0.0, 0.0});
    const double theta = (n - 2) * kPi / n;
    RingVector vector;
    for (int32_t i = 2; i < n; ++i) Ring_NextPoint(vector, points, i, -std::sin(theta), std::cos(theta));
}

void Ring_ChairPoints(std::vector<DPoint>& points, int32_t chairIndex, bool flip) {
    const int32_t c = chairIndex == 1 ? 1 : 0;
    points.resize(6, DPoint{0.0, 0.0});
    RingVector vector;
    for (int32_t i = 2; i < 6; ++i) {
        // The turns repeat every three entries; flip enters that cycle one entry later.
        const int32_t at = (flip ? 1 : 0) + i - 2;
        Ring_NextPoint(vector, points, i, kChairNegSin[c][at], kChairCos[c][at]);
    }
}

int32_t Ring_AtomCount(int32_t kind) {
    return kind >= 3 && kind <= 8 ? kind : 6;
}

void Ring_Points(int32_t kind, std::vector<DPoint>& points, bool flip) {
    if (kind == 9 || kind == 10)
        Ring_ChairPoints(points, kind - 9, flip);
    else
        Ring_RegularPoints(Ring_AtomCount(kind), points);
}

void Ring_CircleGeometry(double spacing, const std::vector<DPoint>& points, DPoint& centre, double& radius) {
    const size_t n = points.size();
    if (n < 2) {
        centre = n ? points[0] : DPoint{};
        radius = 4 * spacing;
        return;
    }
    double sy = 0.0, sx = 0.0;
    for (const DPoint& p : points) {
        sy += p.y - points[0].y;
        sx += p.x - points[0].x;
    }
    centre = DPoint{sy / n + points[0].y, sx / n + points[0].x};
    const double e = std::hypot(points[1].x - points[0].x, points[1].y - points[0].y);
    // Apothem less four thirds of the spacing: six points with edge 30 and spacing 0.12 give about
    // 25.98 - 4.8 = 21.18.
    radius = e * std::cos(kPi / n) / (2 * std::sin(kPi / n)) - spacing * e * 4.0 / 3.0;
    if (radius <= 0) radius = 4 * spacing;
}
