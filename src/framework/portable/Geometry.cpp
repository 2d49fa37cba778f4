// Rectangles, rounded division, distances, bounds and affine transforms.
#include "framework/portable/Geometry.h"

#include <algorithm>
#include <cmath>

Rect& Rect_Clear(Rect& r) {
    r = Rect{};
    return r;
}

// Moves every edge outward, so width and height each grow by twice the margin; a negative margin
// shrinks the rectangle and may carry opposite edges past each other. The all-zero rectangle gets
// no special treatment: inflated by 2 it becomes (-2, -2, 2, 2), which Rect_IsEmpty no longer
// accepts.
Rect& Rect_Inflate(Rect& r, int32_t margin) {
    r.top -= margin;
    r.left -= margin;
    r.bottom += margin;
    r.right += margin;
    return r;
}

bool Rect_IsEmpty(const Rect& r) {
    return r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0;
}

// An empty operand adds nothing; without that test its zeros would pull the origin into the
// result. The union of (0, 0, 0, 0) and (10, 10, 20, 20) is therefore (10, 10, 20, 20). The result
// is built in a local because out may be a or b.
Rect& Rect_Union(Rect& out, const Rect& a, const Rect& b) {
    Rect result;
    if (Rect_IsEmpty(a)) {
        result = b;
    } else if (Rect_IsEmpty(b)) {
        result = a;
    } else {
        result = {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                  std::max(a.right, b.right)};
    }
    out = result;
    return out;
}

Rect& Rect_Intersect(Rect& out, const Rect& a, const Rect& b) {
    Rect result;
    result.top = std::max(a.top, b.top);
    result.left = std::max(a.left, b.left);
    // Rectangles that do not meet give zero height or width, not a negative one: tops 0 and 20
    // with bottoms 10 and 30 give top 20 and bottom 20. Such a result keeps its position, so
    // Rect_IsEmpty can still answer false for it.
    result.bottom = std::max(std::min(a.bottom, b.bottom), result.top);
    result.right = std::max(std::min(a.right, b.right), result.left);
    out = result;
    return out;
}

int32_t Math_RoundDivToShort(int32_t value, int16_t divisor) {
    // Worked in 64 bits so that adding half the divisor to a value near the 32-bit limit cannot
    // overflow. Division truncates toward zero, hence the push away from zero first: 7 / 2 becomes
    // 8 / 2 = 4, and -7 / 2 becomes -8 / 2 = -4.
    const int64_t d = divisor == 0 ? 1 : divisor;
    const int64_t half = d >> 1;
    const int64_t moved = value >= 0 ? int64_t{value} + half : int64_t{value} - half;
    const int64_t quotient = moved / d;
    return static_cast<int32_t>(std::clamp<int64_t>(quotient, -32768, 32767));
}

double Geom_LineDistanceSquared(const DPoint& p, const DPoint& a, const DPoint& b) {
    const double dy = b.y - a.y;
    const double dx = b.x - a.x;
    const double lengthSquared = dx * dx + dy * dy;
    // The limit applies to the squared length, so segments shorter than 0.1 take this path, which
    // also keeps the division below away from zero.
    if (lengthSquared < 0.01) return (a.x - p.x) * (a.x - p.x) + (a.y - p.y) * (a.y - p.y);
    // The cross product is the distance times the segment's length. With a at the origin, b at x =
    // 10 and p at x = 4, y = 3 it is 30, and 900 / 100 gives 9, the square of 3.
    const double cross = (p.y - a.y) * dx - (p.x - a.x) * dy;
    return std::fabs(cross * cross / lengthSquared);
}

namespace {

bool DRect_IsEmpty(const DRect& r) {
    return r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0;
}

// Union of rectangles of doubles: an all-zero rectangle counts as empty.
DRect DRect_Union(const DRect& a, const DRect& b) {
    if (DRect_IsEmpty(a)) return b;
    if (DRect_IsEmpty(b)) return a;
    return {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
            std::max(a.right, b.right)};
}

// Distance of two points, exact when they share a coordinate.
double PointDistance(const DPoint& p, const DPoint& q) {
    if (p.x == q.x) return std::fabs(p.y - q.y);
    if (p.y == q.y) return std::fabs(p.x - q.x);
    return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y));
}

} // namespace

DRect& PointList_GetBounds(DRect& out, const DPoint* points, size_t count) {
    DRect box;
    for (size_t i = 0; i < count; ++i) {
        const DRect point{points[i].y, points[i].x, points[i].y, points[i].x};
        // The first point replaces the default box. When that point is (0, 0) the box is still all
        // zero, and DRect_Union then takes the next point alone.
        box = i == 0 ? point : DRect_Union(box, point);
    }
    out = box;
    return out;
}

VwTransform& Transform_SetIdentity(VwTransform& t) {
    t = VwTransform{};
    return t;
}

// Acts after what t already does, so the offset is not scaled or turned by it: scaling by 2 and
// then translating by 5 gives 2x + 5, the other order 2x + 10.
VwTransform& Transform_Translate(VwTransform& t, double dx, double dy) {
    t.tx += dx;
    t.ty += dy;
    return t;
}

VwTransform& Transform_Scale(VwTransform& t, double s) {
    t.a *= s;
    t.b *= s;
    t.c *= s;
    t.d *= s;
    t.tx *= s;
    t.ty *= s;
    return t;
}

// a, c and tx make up the new x, b, d and ty the new y; the offsets are scaled too because the
// scaling follows the existing mapping.
VwTransform& Transform_ScaleXY(VwTransform& t, double sx, double sy) {
    t.a *= sx;
    t.c *= sx;
    t.tx *= sx;
    t.b *= sy;
    t.d *= sy;
    t.ty *= sy;
    return t;
}

VwTransform& Transform_Rotate(VwTransform& t, double radians) {
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    // Follows t with the turn (x, y) -> (x cos - y sin, x sin + y cos). Each new field needs old
    // values of two fields, so t is replaced only once all six are ready.
    const VwTransform r{t.a * cs - t.b * sn, t.a * sn + t.b * cs,   t.c * cs - t.d * sn,
                        t.c * sn + t.d * cs, t.tx * cs - t.ty * sn, t.tx * sn + t.ty * cs};
    t = r;
    return t;
}

VwTransform& Transform_Concat(VwTransform& t, const VwTransform& u) {
    // With t a shift by 5 and u a scaling by 2, tx becomes 2 * 5 + 0 = 10. The local result lets t
    // and u be the same record.
    const VwTransform r{u.a * t.a + u.c * t.b,          u.b * t.a + u.d * t.b,
                        u.a * t.c + u.c * t.d,          u.b * t.c + u.d * t.d,
                        u.a * t.tx + u.c * t.ty + u.tx, u.b * t.tx + u.d * t.ty + u.ty};
    t = r;
    return t;
}

DPoint& Transform_MapPoint(const VwTransform& t, DPoint& out, const DPoint& in) {
    // DPoint stores y first, so the y row of the transform leads. The local point allows out and
    // in to be one record, as Transform_MapRect needs.
    const DPoint p{t.b * in.x + t.d * in.y + t.ty, t.a * in.x + t.c * in.y + t.tx};
    out = p;
    return out;
}

// Maps just two corners, so under a rotation the result is not the bounding box: a quarter turn
// takes right 2, bottom 1 to x = -1, y = 2, leaving right less than left.
DRect& Transform_MapRect(const VwTransform& t, DRect& out, const DRect& in) {
    DPoint topLeft{in.top, in.left};
    DPoint bottomRight{in.bottom, in.right};
    Transform_MapPoint(t, topLeft, topLeft);
    Transform_MapPoint(t, bottomRight, bottomRight);
    out = {topLeft.y, topLeft.x, bottomRight.y, bottomRight.x};
    return out;
}

VwTransform& Transform_FromSegments(VwTransform& t, DPoint p0, DPoint p1, DPoint q0, DPoint q1) {
    const double from = PointDistance(p0, p1);
    if (from == 0.0) return Transform_SetIdentity(t);
    const double s = PointDistance(q0, q1) / from;
    const double theta = std::atan2(q1.y - q0.y, q1.x - q0.x) - std::atan2(p1.y - p0.y, p1.x - p0.x);
    t.a = s * std::cos(theta);
    t.b = s * std::sin(theta);
    // With c = -b and d = a the matrix is a pure turn and uniform scale, without reflection; tx
    // and ty are then whatever is left to bring p0 onto q0.
    t.c = -t.b;
    t.d = t.a;
    t.tx = q0.x - (t.a * p0.x + t.c * p0.y);
    t.ty = q0.y - (t.b * p0.x + t.d * p0.y);
    return t;
}

// Lengths of the x row and the y row, so never negative: a mirrored axis reports the same factor
// as an unmirrored one.
void Transform_GetScaleFactors(const VwTransform& t, double& sx, double& sy) {
    sx = std::sqrt(t.a * t.a + t.c * t.c);
    sy = std::sqrt(t.b * t.b + t.d * t.d);
}

bool Transform_IsScaling(const VwTransform& t) {
    // Compares squared factors with 1, which needs no square root. Turns, shifts and mirrorings
    // alone do not count as scaling.
    if (std::fabs(t.b * t.b + t.d * t.d - 1.0) > 1e-6) return true;
    return std::fabs(t.a * t.a + t.c * t.c - 1.0) > 1e-6;
}

void Rect_PlaceAtAlertPosition(ShortRect& rect, const ShortRect& area) {
    const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
    // A 100 x 60 rectangle in an area of 640 x 480 at the origin gets left (640 - 100) / 2 = 270
    // and top (480 - 60) / 3 = 140.
    int32_t left = area.left + (area.right - width - area.left) / 2;
    int32_t top = area.top + (area.bottom - height - area.top) / 3;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    rect.left = static_cast<int16_t>(left);
    rect.top = static_cast<int16_t>(top);
    rect.right = static_cast<int16_t>(left + width);
    rect.bottom = static_cast<int16_t>(top + height);
}
