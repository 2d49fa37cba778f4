// Bezier control points of ellipses, arcs and wavy lines, and their flattening.
#include "drawing/portable/BezierPoints.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds cubic Bezier paths as flat point lists and turns such paths into polylines. PushTriple
// fixes the order incoming handle, anchor, outgoing handle, and Bezier_Flatten relies on it by
// reading the anchors at indexes 1, 4, 7 and so on. Arc_BezierPoints takes the circle of
// Ellipse_BezierPoints, cuts it short and turns it. DPoint is built with y before x, and y grows
// down the page. No state is shared; some functions replace the output vector while others append
// to it.
constexpr double kCircleHandle = 0.55197;
constexpr double kPi = 3.14159265358979323846;

double Length(const DPoint& v) { return std::hypot(v.x, v.y); }

void PushTriple(std::vector<DPoint>& out, const DPoint& in, const DPoint& anchor, const DPoint& outHandle) {
    out.push_back(in);
    out.push_back(anchor);
    out.push_back(outHandle);
}

// Turns the point about the centre; positive angles turn +x toward +y.
DPoint Turn(const DPoint& p, const DPoint& centre, double radians) {
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    const double c = std::cos(radians), s = std::sin(radians);
    return DPoint{centre.y + dx * s + dy * c, centre.x + dx * c - dy * s};
}

DPoint Cubic(const DPoint& p0, const DPoint& p1, const DPoint& p2, const DPoint& p3, double t) {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return DPoint{a * p0.y + b * p1.y + c * p2.y + d * p3.y, a * p0.x + b * p1.x + c * p2.x + d * p3.x};
}

} // namespace

void Ellipse_BezierPoints(const DPoint& a, const DPoint& b, double ratio, std::vector<DPoint>& out) {
    DPoint u = DPoint_Subtract(b, a);
    // With y first, this vector points straight down, and its quarter turn p then points left,
    // which makes the leftmost point the first anchor. For other ratios b itself is the second
    // anchor.
    if (ratio == 1) u = DPoint{Length(u), 0};
    const DPoint p = DPoint_Scale(DPoint{u.x, -u.y}, ratio);
    const DPoint ku = DPoint_Scale(u, kCircleHandle), kp = DPoint_Scale(p, kCircleHandle);
    out.clear();
    PushTriple(out, DPoint_Subtract(DPoint_Add(a, p), ku), DPoint_Add(a, p),
               DPoint_Add(DPoint_Add(a, p), ku));
    PushTriple(out, DPoint_Add(DPoint_Add(a, u), kp), DPoint_Add(a, u),
               DPoint_Subtract(DPoint_Add(a, u), kp));
    PushTriple(out, DPoint_Add(DPoint_Subtract(a, p), ku), DPoint_Subtract(a, p),
               DPoint_Subtract(DPoint_Subtract(a, p), ku));
    PushTriple(out, DPoint_Subtract(DPoint_Subtract(a, u), kp), DPoint_Subtract(a, u),
               DPoint_Add(DPoint_Subtract(a, u), kp));
}

void Arc_BezierPoints(const DPoint& a, const DPoint& b, double startDegrees, double sweepDegrees,
                      std::vector<DPoint>& out) {
    Ellipse_BezierPoints(a, b, 1, out);
    const double r = Length(DPoint_Subtract(b, a));
    const double s = std::fabs(sweepDegrees) * kPi / 180;
    // The circle starts at nine o'clock and runs toward six, so 90 more degrees bring its first
    // anchor to twelve o'clock for a start of 0.
    const double turn = (startDegrees + 90) * kPi / 180;
    if (s <= 2 * kPi) {
        // Each quarter begun needs one more anchor: a sweep of 100 degrees keeps three anchors, 9
        // points. Above 270 degrees a fifth anchor is needed, while the circle has four.
        const size_t keep = s <= kPi / 2 ? 6 : s <= kPi ? 9 : s <= 1.5 * kPi ? 12 : 15;
        if (keep == 15) out.insert(out.end(), out.begin(), out.begin() + 3);
        out.resize(keep);
        // Becomes the angle of the last segment: 100 degrees leave 10, while exactly 180 leave a
        // full 90 rather than 0.
        double th = s;
        while (th > kPi / 2) th -= kPi / 2;
        // The last segment's handles: the length that puts the segment's midpoint on the circle.
        const double w = r * 4.0 / 3.0 * std::tan(th / 4);
        const DPoint e{a.y + r * std::sin(s), a.x - r * std::cos(s)};
        // The anchor before the last; its outgoing handle still fits a full quarter and has to be
        // shortened for the new end.
        const DPoint q = out[keep - 5];
        const double qDir = std::atan2(q.y - a.y, q.x - a.x) - kPi / 2;
        out[keep - 4] = DPoint{q.y + w * std::sin(qDir), q.x + w * std::cos(qDir)};
        const double phi = s - kPi / 2;
        out[keep - 3] = DPoint{e.y + w * std::sin(phi), e.x - w * std::cos(phi)};
        out[keep - 2] = e;
        out[keep - 1] = DPoint{e.y - w * std::sin(phi), e.x + w * std::cos(phi)};
    }
    for (DPoint& point : out) point = Turn(point, a, turn);
}

void Geom_WavyLinePoints(const DPoint& start, const DPoint& end, const DPoint& step, std::vector<DPoint>& out) {
    const DPoint line = DPoint_Subtract(end, start);
    const double length = Length(line), stepLength = Length(step);
    if (length == 0 || stepLength == 0) return;
    const int32_t count = std::max<int32_t>(1, static_cast<int32_t>(std::lround(length / stepLength)));
    const DPoint s = DPoint_Scale(line, 1.0 / count);
    const DPoint n{s.x * 0.5, -s.y * 0.5}; // half the step, to the right of the direction
    // Both handles belong to a radius of half a step; n is already halved, s is not.
    const DPoint ks = DPoint_Scale(s, kCircleHandle / 2), kn = DPoint_Scale(n, kCircleHandle);
    double side = 1;
    // Runs once more than there are half-waves: the last pass adds only the end anchor, giving 2 *
    // count + 1 anchors.
    for (int32_t i = 0; i <= count; ++i) {
        const DPoint anchor = DPoint_Add(start, DPoint_Scale(s, i));
        // On the axis: the handles point to the side of the half-wave before and after.
        PushTriple(out, DPoint_Subtract(anchor, DPoint_Scale(kn, side)), anchor,
                   DPoint_Add(anchor, DPoint_Scale(kn, side)));
        if (i == count) break;
        const DPoint peak = DPoint_Add(DPoint_Add(anchor, DPoint_Scale(s, 0.5)), DPoint_Scale(n, side));
        PushTriple(out, DPoint_Subtract(peak, ks), peak, DPoint_Add(peak, ks));
        side = -side;
    }
}

// The output must be a different vector from controls, because p0 to p3 refer into controls while
// out grows.
void Bezier_Flatten(const std::vector<DPoint>& controls, bool closed, double stepLength, std::vector<DPoint>& out) {
    const size_t n = controls.size() / 3;
    if (n == 0) return;
    const size_t segments = closed ? n : n - 1;
    out.push_back(controls[1]);
    for (size_t k = 0; k < segments; ++k) {
        const DPoint& p0 = controls[3 * k + 1];
        const DPoint& p1 = controls[3 * k + 2];
        // The wrap takes the closing segment back to the first triple, which works only if the
        // size is a multiple of three.
        const DPoint& p2 = controls[(3 * k + 3) % controls.size()];
        const DPoint& p3 = controls[(3 * k + 4) % controls.size()];
        const double polygon = Length(DPoint_Subtract(p1, p0)) + Length(DPoint_Subtract(p2, p1)) +
                               Length(DPoint_Subtract(p3, p2));
        double dt = 0.125;
        // A control polygon of 80 with a step of 5 gives 1/16, so 15 inner points and the end
        // anchor. Short segments, and a step of 0 or less, use eighths.
        if (polygon >= stepLength && stepLength > 0) dt = std::min(0.125, stepLength / polygon);
        for (double t = dt; t < 1; t += dt) out.push_back(Cubic(p0, p1, p2, p3, t));
        // Added as given rather than evaluated at t = 1, so that neighbouring segments meet
        // exactly.
        out.push_back(p3);
    }
}

// Replaces out with eight anchors, two per corner. The radius is not limited here: above half the
// shorter side, anchors of neighbouring corners would pass each other.
void Outline_RoundedRect(const DRect& r, double radius, std::vector<DPoint>& out) {
    const double k = radius * kCircleHandle;
    const double t = r.top, l = r.left, b = r.bottom, rt = r.right, q = radius;
    out = {{b - q + k, l},  {b - q, l},      {b - q, l},      {t + q - k, l},  {t + q, l},      {t + q, l},
           {t, l + q - k},  {t, l + q},      {t, l + q},      {t, rt - q + k}, {t, rt - q},     {t, rt - q},
           {t + q - k, rt}, {t + q, rt},     {t + q, rt},     {b - q, rt},     {b - q, rt},     {b - q + k, rt},
           {b, rt - q + k}, {b, rt - q},     {b, rt - q},     {b, l + q},      {b, l + q},      {b, l + q - k}};
}

// The tip comes as y, x but the axis as dx, dy. Offsets are fractions of the axis: with dx 100, dy
// 0 and narrow false, the side anchors lie 66.75 along it and 29.124 to either side.
void Shape_LobeCurve(double ty, double tx, double dx, double dy, bool narrow, std::vector<DPoint>& out) {
    // With s at 0 both tip handles lie on the tip, which makes a corner; otherwise they lie on one
    // line through it and the tip is smooth.
    const double s = narrow ? 0 : 0.15625, p = narrow ? 0.35228 : 0.29124, w = narrow ? 0.35741 : 0.51;
    const double u = 0.6675, v = 0.86, q = 0.25;
    out = {{ty + s * dx, tx - s * dy},
           {ty, tx},
           {ty - s * dx, tx + s * dy},
           {ty + w * dy - p * dx, tx + w * dx + p * dy},
           {ty + u * dy - p * dx, tx + u * dx + p * dy},
           {ty + v * dy - p * dx, tx + v * dx + p * dy},
           {ty + dy - q * dx, tx + dx + q * dy},
           {ty + dy, tx + dx},
           {ty + dy + q * dx, tx + dx - q * dy},
           {ty + v * dy + p * dx, tx + v * dx - p * dy},
           {ty + u * dy + p * dx, tx + u * dx - p * dy},
           {ty + w * dy + p * dx, tx + w * dx - p * dy}};
}
