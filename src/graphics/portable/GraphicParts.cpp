// Parts and handle points of graphics.
#include "graphics/portable/GraphicParts.h"

#include <cmath>

namespace {

constexpr double kPartsPi = 3.14159265358979323846;

// Tests a square, not a circle, and strictly: a distance of exactly t does not count.
bool Near(const DPoint& a, const DPoint& b, double t) { return std::fabs(a.x - b.x) < t && std::fabs(a.y - b.y) < t; }

// Numbers match Graphic_HandlePoint: corners 0 to 3, middles of sides 4 to 7. The x tests come
// first so that corners win over the sides 5 and 7.
int32_t RectanglePart(int32_t code, const DPoint& p1, const DPoint& p2, const DPoint& at, double t) {
    const bool y1 = std::fabs(p1.y - at.y) < t, y2 = std::fabs(p2.y - at.y) < t;
    if (std::fabs(p2.x - at.x) < t) return y2 ? 1 : y1 ? 2 : 6;
    if (std::fabs(p1.x - at.x) < t) return y1 ? 0 : y2 ? 3 : 4;
    // Bracket pairs have no parts on the sides along y1 and y2 away from the corners.
    if (GraphicType_Flags(code) & GraphicFlag::BracketPair) return -1;
    return y1 ? 5 : y2 ? 7 : -1;
}

int32_t CirclePart(const DPoint& p1, const DPoint& p2, const DPoint& at, double t) {
    const double radius = std::hypot(p1.x - p2.x, p1.y - p2.y);
    if (std::fabs(std::hypot(at.x - p2.x, at.y - p2.y) - radius) >= t) return -1;
    // The angle in whole degrees plus two full turns lies between 540 and 900, clear of the small
    // part numbers. A point at 90 degrees gives 810, and Graphic_HandlePoint can use that directly
    // as an angle.
    return 720 + static_cast<int32_t>(std::atan2(at.y - p2.y, at.x - p2.x) * 180 / kPartsPi);
}

} // namespace

int32_t Graphic_PartAt(GraphicClass cls, int32_t code, const DPoint& p1, const DPoint& p2, const DPoint& at,
                       double t) {
    // p1 reflected through the centre p2, the same point as handle 8.
    const DPoint opposite{2 * p2.y - p1.y, 2 * p2.x - p1.x};
    switch (cls) {
    case GraphicClass::Straight:
        return Near(p1, at, t) ? 0 : Near(p2, at, t) ? 1 : -1;
    case GraphicClass::Arc:
        return Near(p1, at, t) ? 0 : -1;
    case GraphicClass::Charge:
        if (Near(p1, at, t)) return 0;
        return (code == 62 || code == 64 || code == 65) && Near(p2, at, t) ? 1 : -1;
    case GraphicClass::Oval:
        return Near(p1, at, t) ? 0 : Near(opposite, at, t) ? 8 : -1;
    case GraphicClass::Orbital:
        if (Near(p1, at, t)) return 0;
        return (code == 55 || code == 85) && Near(opposite, at, t) ? 8 : -1;
    case GraphicClass::Circle:
        return CirclePart(p1, p2, at, t);
    case GraphicClass::Rectangle:
        return RectanglePart(code, p1, p2, at, t);
    }
    return -1;
}

// The counterpart of Graphic_PartAt: turns a part number back into a point. Part -1, no part, is
// treated like p1.
DPoint Graphic_HandlePoint(const DPoint& p1, const DPoint& p2, int32_t part) {
    switch (part) {
    case -1:
    case 0: return p1;
    case 1: return p2;
    case 2: return DPoint{p1.y, p2.x};
    case 3: return DPoint{p2.y, p1.x};
    case 4: return DPoint{(p1.y + p2.y) / 2, p1.x};
    case 5: return DPoint{p1.y, (p1.x + p2.x) / 2};
    case 6: return DPoint{(p1.y + p2.y) / 2, p2.x};
    case 7: return DPoint{p2.y, (p1.x + p2.x) / 2};
    case 8: return DPoint{2 * p2.y - p1.y, 2 * p2.x - p1.x};
    default: break;
    }
    // Numbers that are neither a listed handle nor a circle angle give a default point.
    if (part < 360) return DPoint{};
    const double r = std::hypot(p1.x - p2.x, p1.y - p2.y), a = part * kPartsPi / 180;
    return DPoint{p2.y + r * std::sin(a), p2.x + r * std::cos(a)};
}
