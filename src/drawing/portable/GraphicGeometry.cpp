// The pure geometry of graphic drawing.
#include "drawing/portable/GraphicGeometry.h"

#include <cmath>

namespace {

// Computes points, angles and colours for brackets, braces, parentheses, arcs with arrowheads and
// shaded rectangles. Brackets and braces take their side from the direction a to b through
// RightNormal, so swapping the ends mirrors the shape. Points are built y first, with y growing
// down the page, and angles count clockwise from twelve o'clock. Nothing is kept between calls.
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kParenthesisDepth = 0.1339745962155614; // (2 - sqrt 3) / 2
// Measured from the corner: a handle at 0.44803 of the offset lies 0.55197 of it from the anchor,
// as for a quarter circle.
constexpr double kHandle = 0.44803;

// The unit perpendicular to the right of a -> b (zero for coincident points).
DPoint RightNormal(const DPoint& a, const DPoint& b) {
    const DPoint n{b.x - a.x, a.y - b.y};
    const double l = std::sqrt(n.x * n.x + n.y * n.y);
    return l != 0 ? DPoint_Scale(n, 1.0 / l) : DPoint{};
}

double Length(const DPoint& a, const DPoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

} // namespace

// A length of 120 gives 8, and a length of 0 still gives 0.5.
double Bracket_SerifLength(double length) { return (length + 8) * 0.0625; }

// A 60 degree arc whose radius equals its chord bulges by 1 - cos 30 degrees of it: height 100
// gives 13.4.
double Parenthesis_Inset(double height) { return height * kParenthesisDepth; }

std::vector<DPoint> SquareBracket_Points(const DPoint& a, const DPoint& b) {
    // With a above b the serifs point left, with a below b they point right.
    const DPoint serif = DPoint_Scale(RightNormal(a, b), Bracket_SerifLength(Length(a, b)));
    return {DPoint_Add(a, serif), a, b, DPoint_Add(b, serif)};
}

std::vector<DPoint> Brace_ControlPoints(const DPoint& a, const DPoint& b) {
    const double l = Length(a, b);
    // A brace of length 160 reaches 10 to the right of a to b at its ends and 10 to the left at
    // its middle tip.
    const DPoint o = DPoint_Scale(RightNormal(a, b), l / 16);
    const DPoint n = DPoint_Scale(DPoint_Subtract(b, a), 1.0 / 16);
    const DPoint m = DPoint_Scale(DPoint_Add(a, b), 0.5);
    const double q = kHandle;
    return {DPoint_Add(b, o), DPoint_Add(b, o), DPoint_Add(b, DPoint_Scale(o, q)),
            DPoint_Subtract(b, DPoint_Scale(n, q)), DPoint_Subtract(b, n), DPoint_Subtract(b, n),
            DPoint_Add(m, n), DPoint_Add(m, n), DPoint_Add(m, DPoint_Scale(n, q)),
            DPoint_Subtract(m, DPoint_Scale(o, q)), DPoint_Subtract(m, o), DPoint_Subtract(m, DPoint_Scale(o, q)),
            DPoint_Subtract(m, DPoint_Scale(n, q)), DPoint_Subtract(m, n), DPoint_Subtract(m, n),
            DPoint_Add(a, n), DPoint_Add(a, n), DPoint_Add(a, DPoint_Scale(n, q)),
            DPoint_Add(a, DPoint_Scale(o, q)), DPoint_Add(a, o), DPoint_Add(a, o)};
}

ParenthesisArc Parenthesis_Arc(const DPoint& a, const DPoint& b) {
    const double angle = 1.0471975511965976; // 60 degrees, clockwise on the page
    const double vx = b.x - a.x, vy = b.y - a.y;
    ParenthesisArc arc;
    // Turning b - a by 60 degrees makes a, b and the centre an equilateral triangle, hence the
    // radius |b - a|.
    arc.centre = DPoint{a.y + vx * std::sin(angle) + vy * std::cos(angle),
                        a.x + vx * std::cos(angle) - vy * std::sin(angle)};
    arc.radius = Length(a, b);
    // atan2 counts from +x, so 90 moves zero to twelve o'clock, and 0.5 rounds before the cast.
    // With b 100 straight below a the angle is -30 and the start 60.
    arc.start = static_cast<int32_t>(
        std::atan2(a.y - arc.centre.y, a.x - arc.centre.x) * kDegreesPerRadian + 90.5);
    return arc;
}

int32_t Rect_PointToAngle(const Rect& r, const Point& p) {
    const int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    if (w == 0 || h == 0) return 0;
    // Dividing by the sides measures the angle as if the rectangle were a square. For a point
    // directly left of the centre a is 180, and 90 - 180 becomes 270.
    const int32_t a = static_cast<int32_t>(
        std::atan2(static_cast<double>(cy - p.v) / h, static_cast<double>(p.h - cx) / w) * kDegreesPerRadian);
    const int32_t result = 90 - a;
    return result < 0 ? result + 360 : result;
}

void Arc_StartInsideHead(int32_t headBase, int32_t& start, int32_t& sweep) {
    const int32_t a = headBase;
    // Puts start and base on the same side of 0, so that their difference is the short way round.
    // Base 350, start 10 and sweep 90 give start 355 and sweep 105, with the arc's end unmoved.
    if (a > 270 && start < 90)
        start += 360;
    else if (a < 90 && start > 270)
        start -= 360;
    const int32_t moved = a + (start - a) / 4;
    sweep += start - moved;
    start = moved;
}

std::vector<ShadeStep> Shade_Steps(const Rect& r, const RGBColor& fore, const RGBColor& back) {
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    int32_t n;
    double fx, fy;
    if (w > h) {
        n = w / 2;
        fx = 0.875;
        fy = 0.875 * h / w;
    } else {
        n = h / 2;
        fx = h != 0 ? 0.875 * w / h : 0.875;
        fy = 0.875;
    }
    const int32_t steps = n > 31 ? 32 : (n <= 0 ? 1 : n);
    // The rectangles go from largest to smallest, so each has to be drawn over those before it.
    std::vector<ShadeStep> out{ShadeStep{r, fore}};
    const auto channel = [](uint16_t b, uint16_t f, double t) {
        // Squaring t makes the colour leave fore quickly: at t 0.5 only a quarter of it remains.
        return static_cast<uint16_t>(b + (static_cast<double>(f) - b) * t * t);
    };
    for (int32_t i = 1; i < steps; ++i) {
        const double t = 1.0 - static_cast<double>(i) / steps;
        const int32_t dv = static_cast<int32_t>(i * n * fy / steps);
        const int32_t dh = static_cast<int32_t>(i * n * fx / steps);
        Rect ri{r.top + dv, r.left + dh, r.bottom - dv, r.right - dh};
        // Moves the centre from the middle up and left toward a quarter of the size. In a 100 by
        // 100 rectangle at 0, step 16 of 32 spans 21 to 79 and is moved to 8 to 66.
        const double f = (t + 1) / 4;
        const int32_t cv = (ri.top + ri.bottom) / 2, ch = (ri.left + ri.right) / 2;
        const int32_t toV = r.top + static_cast<int32_t>(h * f), toH = r.left + static_cast<int32_t>(w * f);
        ri.top += toV - cv;
        ri.bottom += toV - cv;
        ri.left += toH - ch;
        ri.right += toH - ch;
        out.push_back(ShadeStep{ri, RGBColor{channel(back.red, fore.red, t), channel(back.green, fore.green, t),
                                             channel(back.blue, fore.blue, t)}});
    }
    return out;
}
