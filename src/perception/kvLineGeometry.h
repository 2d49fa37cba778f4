// Intersections of 2-D lines and segments given as a point and a direction
// vector (P + t d), and perpendicular feet. Inline: the layout's overlap
// potential calls them for every pair of bonds it measures.
#pragma once

#include "core/kvPoint.h"

#include <cmath>

// The intersection of P + t d1 and Q + u d2; false (nothing written) when the
// directions are parallel. point, t and u are optional outputs.
inline bool kvLineIntersect(const kvPoint2& P, const kvPoint2& d1, const kvPoint2& Q, const kvPoint2& d2,
                            kvPoint2* point = nullptr, double* t = nullptr, double* u = nullptr) {
    constexpr double kParallel = 1e-7;
    // The plane's cross products have only a z part: the same products and quotient as in
    // space, without the terms that are zero.
    const double cz = d2.y * d1.x - d1.y * d2.x;
    if (std::fabs(cz) < kParallel) return false;
    const double ex = Q.x - P.x, ey = Q.y - P.y;
    const double tt = ((d2.y * ex - ey * d2.x) * cz) / (cz * cz);
    if (t) *t = tt;
    const kvPoint2 X(P.x + tt * d1.x, P.y + tt * d1.y);
    if (u) *u = std::fabs(d2.x) >= std::fabs(d2.y) ? (X.x - Q.x) / d2.x : (X.y - Q.y) / d2.y;
    if (point) *point = X;
    return true;
}

// The lines meet with t and u both within [-tolerance, 1 + tolerance].
inline bool kvSegmentsCross(const kvPoint2& P, const kvPoint2& d1, const kvPoint2& Q, const kvPoint2& d2,
                            kvPoint2* point = nullptr, double tolerance = 0.0) {
    double t = 0.0, u = 0.0;
    kvPoint2 X;
    if (!kvLineIntersect(P, d1, Q, d2, &X, &t, &u)) return false;
    if (point) *point = X;
    const double lo = -tolerance, hi = 1.0 + tolerance;
    return lo <= t && t <= hi && lo <= u && u <= hi;
}

// The vector from A to the foot of its perpendicular onto P + t d, (0, 0)
// when there is none; foot, t and u are optional outputs.
inline kvPoint2 kvPerpendicularFoot(const kvPoint2& A, const kvPoint2& P, const kvPoint2& d,
                                    kvPoint2* foot = nullptr, double* t = nullptr, double* u = nullptr) {
    kvPoint2 X;
    if (!kvLineIntersect(P, d, A, kvPoint2(d.y, -d.x), &X, t, u)) return {0.0, 0.0};
    if (foot) *foot = X;
    return X - A;
}

// The foot of A on P + t d lies within the segment (t in [-tolerance,
// 1 + tolerance]); *near tells whether A lies (almost) on the line.
inline bool kvFootOnSegment(const kvPoint2& A, const kvPoint2& P, const kvPoint2& d, kvPoint2* foot = nullptr,
                            bool* near = nullptr, double tolerance = 0.0) {
    if (near) *near = false;
    double t = 0.0, u = 0.0;
    if (!kvLineIntersect(P, d, A, kvPoint2(d.y, -d.x), foot, &t, &u)) return false;
    if (near) *near = std::fabs(u) < 0.005 * d.Length();
    return -tolerance <= t && t <= 1.0 + tolerance;
}
