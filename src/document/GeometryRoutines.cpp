// Small geometry routines on DPoint and DRect, the largest-gap search and the chain side.
#include <algorithm>
#include <cmath>

#include "document/AtomGeometry.h"

namespace {
constexpr double kGeometryTwoPi = 6.283185307179586;
constexpr double kGeometryPi = 3.141592653589793;
constexpr double kNearTie = 0.05235987755982988; // 3 degrees
} // namespace

double Geom_Distance(const DPoint& p, const DPoint& q) {
    if (p.x == q.x) return std::fabs(p.y - q.y);
    if (p.y == q.y) return std::fabs(p.x - q.x);
    const double dx = p.x - q.x, dy = p.y - q.y;
    return std::sqrt(dx * dx + dy * dy);
}

static double SquaredLength(const DPoint& p, const DPoint& q) {
    const double dx = p.x - q.x, dy = p.y - q.y;
    return dx * dx + dy * dy;
}

double Geom_PointSegmentDistanceSquared(const DPoint& p, const DPoint& a, const DPoint& b) {
    const double A = SquaredLength(p, a), B = SquaredLength(p, b), S = SquaredLength(b, a);
    if (B + S < A) return B;
    if (B > A + S) return A;
    return Geom_LineDistanceSquared(p, a, b);
}

double Geom_PointSegmentDistance(const DPoint& p, const DPoint& a, const DPoint& b) {
    const double L = SquaredLength(b, a), B = SquaredLength(b, p), A = SquaredLength(a, p);
    if (L == 0) return std::sqrt(B);
    if (B + L < A) return std::sqrt(B);
    if (B > L + A) return std::sqrt(A);
    return std::sqrt(Geom_LineDistanceSquared(p, a, b));
}

double Geom_PointRectDistanceSquared(const DPoint& p, const DRect& r) {
    const double dx = p.x < r.left ? r.left - p.x : (p.x > r.right ? p.x - r.right : 0.0);
    const double dy = p.y < r.top ? r.top - p.y : (p.y > r.bottom ? p.y - r.bottom : 0.0);
    return dx * dx + dy * dy;
}

double Geom_PointIntRectDistanceSquared(const Point& p, const Rect& r) {
    const DRect d{double(r.top), double(r.left), double(r.bottom), double(r.right)};
    return Geom_PointRectDistanceSquared(DPoint{double(p.v), double(p.h)}, d);
}

void Geom_PlaceAtDistance(DPoint& p, const DPoint& origin, double distance) {
    if (DPoint_Equals(p, origin)) {
        p = DPoint{origin.y - distance, origin.x};
        return;
    }
    const double length = Geom_Distance(p, origin);
    const bool sameX = p.x == origin.x, sameY = p.y == origin.y;
    p.x = sameX ? origin.x : origin.x + distance * (p.x - origin.x) / length;
    p.y = sameY ? origin.y : origin.y + distance * (p.y - origin.y) / length;
}

bool Geom_LineIntersection(double ay, double ax, double by, double bx, double cy, double cx, double dy,
                           double dx, DPoint& out) {
    const double ux = bx - ax, uy = by - ay, vx = dx - cx, vy = dy - cy;
    const double cross = ux * vy - uy * vx;
    if (cross == 0) return false;
    const double wx = cx - ax, wy = cy - ay;
    const double t = (wx * vy - wy * vx) / cross;
    const double s = (wx * uy - wy * ux) / cross;
    out = DPoint{ay + t * uy, ax + t * ux};
    const double lo = -1e-9, hi = 1.000000001;
    return t >= lo && t <= hi && s >= lo && s <= hi;
}

bool Geom_IsNear(const DPoint& p, const DPoint& q, double tolerance) {
    return std::fabs(p.x - q.x) < tolerance && std::fabs(p.y - q.y) < tolerance;
}

DPoint DRect_Centre(const DRect& r) {
    return DPoint{(r.top + r.bottom) / 2, (r.left + r.right) / 2};
}
DPoint DPoint_Divide(const DPoint& p, double k) {
    return DPoint{p.y / k, p.x / k};
}
bool DPoint_Equals(const DPoint& p, const DPoint& q) {
    return p.y == q.y && p.x == q.x;
}

bool DRect_IsZero(const DRect& r) {
    return r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0;
}

DRect DRect_Union(const DRect& a, const DRect& b) {
    if (DRect_IsZero(a)) return b;
    if (DRect_IsZero(b)) return a;
    return DRect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                 std::max(a.right, b.right)};
}

bool DRect_Overlap(const DRect& a, const DRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// --- Largest gap -----------------------------------------------------------------------------

namespace {

bool PreferredInside(const std::vector<double>& preferred, double lo, double hi) {
    for (double q : preferred) {
        double o = q + kGeometryPi;
        if (o > kGeometryTwoPi) o -= kGeometryTwoPi;
        if (lo < o && o < hi) return true;
    }
    return false;
}

bool PointsUpRatherThan(double lo, double hi, double chosenLo, double chosenHi) {
    const double beta = (lo + hi) / 2 + kGeometryTwoPi;
    const double chosen = (chosenLo + chosenHi) / 2 + kGeometryTwoPi;
    const long long k = static_cast<long long>(std::floor(beta / kGeometryPi));
    const long long kc = static_cast<long long>(std::floor(chosen / kGeometryPi));
    return (k % 2 != 0) && (kc % 2 == 0) && std::fabs(std::sin(chosen)) > 0.0001;
}

} // namespace

double Angles_LargestGap(double* gap, std::vector<double>& angles, const std::vector<double>* preferred) {
    if (angles.empty()) return 0.0;
    std::sort(angles.begin(), angles.end());
    angles.push_back(angles.front() + kGeometryTwoPi);
    const bool havePreferred = preferred && !preferred->empty();
    size_t chosen = 0;
    bool any = false;
    double g = 0.0;
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const double lo = angles[i], hi = angles[i + 1], d = hi - lo;
        bool take;
        if (!any)
            take = true; // the first pair (a zero-width one only stands until a real gap)
        else if (std::fabs(d - g) >= kNearTie)
            take = d > g;
        else if (havePreferred)
            take = PreferredInside(*preferred, lo, hi);
        else
            take = PointsUpRatherThan(lo, hi, angles[chosen], angles[chosen + 1]);
        if (take) {
            chosen = i;
            g = d;
            any = true;
        }
    }
    double result = (angles[chosen] + angles[chosen + 1]) / 2;
    if (result >= kGeometryTwoPi) result -= kGeometryTwoPi;
    if (result < 0) result += kGeometryTwoPi;
    if (gap) *gap = g;
    return result;
}

int32_t& Chain_Side() {
    static int32_t side = 1;
    return side;
}

int32_t Chain_ToggleSide() {
    return Chain_Side() = -Chain_Side();
}
