/*
 * Solves P + t d1 = Q + u d2 in the plane by lifting the vectors to z = 0 and taking cross
 * products. The segment test bounds the resulting t and u, while the foot functions intersect the
 * line with a perpendicular through A. Parallel or zero directions fail in the shared routine, and
 * its callers return false or (0, 0).
 */
#include "perception/kvLineGeometry.h"

#include <cmath>

namespace {
constexpr double kParallel = 1e-7;

kvPoint3 Lift(const kvPoint2& p) {
    return {p.x, p.y, 0.0};
}
} // namespace

bool kvLineIntersect(const kvPoint2& P, const kvPoint2& d1, const kvPoint2& Q, const kvPoint2& d2,
                     kvPoint2* point, double* t, double* u) {
    const kvPoint3 c = Lift(d1).Cross(Lift(d2));
    if (std::fabs(c.x) < kParallel && std::fabs(c.y) < kParallel && std::fabs(c.z) < kParallel) return false;
    // With P (0, 0), d1 (2, 0), Q (1, -1) and d2 (0, 2), c.z is 4 and tt is 2 * 4 / 16 = 0.5.
    const double tt = (Lift(Q) - Lift(P)).Cross(Lift(d2)).Dot(c) / c.Dot(c);
    if (t) *t = tt;
    const kvPoint2 X(P.x + tt * d1.x, P.y + tt * d1.y);
    // Dividing by the larger component avoids a zero divisor, as a zero d2 has already been
    // rejected.
    if (u) *u = std::fabs(d2.x) >= std::fabs(d2.y) ? (X.x - Q.x) / d2.x : (X.y - Q.y) / d2.y;
    if (point) *point = X;
    return true;
}

bool kvSegmentsCross(const kvPoint2& P, const kvPoint2& d1, const kvPoint2& Q, const kvPoint2& d2,
                     kvPoint2* point, double tolerance) {
    double t = 0.0, u = 0.0;
    kvPoint2 X;
    if (!kvLineIntersect(P, d1, Q, d2, &X, &t, &u)) return false;
    if (point) *point = X;
    const double lo = -tolerance, hi = 1.0 + tolerance;
    return lo <= t && t <= hi && lo <= u && u <= hi;
}

kvPoint2 kvPerpendicularFoot(const kvPoint2& A, const kvPoint2& P, const kvPoint2& d, kvPoint2* foot,
                             double* t, double* u) {
    kvPoint2 X;
    if (!kvLineIntersect(P, d, A, kvPoint2(d.y, -d.x), &X, t, u)) return {0.0, 0.0};
    if (foot) *foot = X;
    return X - A;
}

bool kvFootOnSegment(const kvPoint2& A, const kvPoint2& P, const kvPoint2& d, kvPoint2* foot, bool* near,
                     double tolerance) {
    // Cleared first so that the early return leaves a defined value.
    if (near) *near = false;
    double t = 0.0, u = 0.0;
    if (!kvLineIntersect(P, d, A, kvPoint2(d.y, -d.x), foot, &t, &u)) return false;
    if (near) *near = std::fabs(u) < 0.005 * d.Length();
    return -tolerance <= t && t <= 1.0 + tolerance;
}
