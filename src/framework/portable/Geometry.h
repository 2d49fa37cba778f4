// Plain geometry records of the toolbox layer and the small pure routines on them: integer
// rectangles and points in port pixels, records of doubles in document units (twips), and a
// two-dimensional affine transform. Vertical comes before horizontal, y before x, everywhere.
#pragma once

#include <cstddef>
#include <cstdint>

// Rectangle in port pixels: top, left, bottom, right (not the Windows order). All four zero is
// the empty rectangle.
struct Rect {
    int32_t top = 0;
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t right = 0;
};

// Point in port pixels: v (vertical) then h (horizontal).
struct Point {
    int32_t v = 0;
    int32_t h = 0;
};

// Point and rectangle in screen pixels, as exchanged with the window layer.
struct ShortPoint {
    int16_t v = 0;
    int16_t h = 0;
};

struct ShortRect {
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;
};

// Point in document units: y then x.
struct DPoint {
    double y = 0.0;
    double x = 0.0;
};

// Rectangle in document units: top and bottom are y values, left and right x values.
struct DRect {
    double top = 0.0;
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
};

// Affine transform: (x, y) -> (a*x + c*y + tx, b*x + d*y + ty).
struct VwTransform {
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double tx = 0.0;
    double ty = 0.0;
};

inline bool operator==(const Rect& p, const Rect& q) {
    return p.top == q.top && p.left == q.left && p.bottom == q.bottom && p.right == q.right;
}
inline bool operator==(const Point& p, const Point& q) {
    return p.v == q.v && p.h == q.h;
}
inline bool operator==(const DPoint& p, const DPoint& q) {
    return p.y == q.y && p.x == q.x;
}
inline bool operator==(const DRect& p, const DRect& q) {
    return p.top == q.top && p.left == q.left && p.bottom == q.bottom && p.right == q.right;
}

// The sum and the difference of two points, and a point scaled by a factor.
inline DPoint DPoint_Add(const DPoint& p, const DPoint& q) {
    return DPoint{p.y + q.y, p.x + q.x};
}
inline DPoint DPoint_Subtract(const DPoint& p, const DPoint& q) {
    return DPoint{p.y - q.y, p.x - q.x};
}
inline DPoint DPoint_Scale(const DPoint& p, double k) {
    return DPoint{p.y * k, p.x * k};
}

// Every routine that produces a record writes it into the caller's record (the first argument)
// and returns it; that record may also be an input.
Rect& Rect_Clear(Rect& r);
Rect& Rect_Inflate(Rect& r, int32_t margin);
Rect& Rect_Union(Rect& out, const Rect& a, const Rect& b);
Rect& Rect_Intersect(Rect& out, const Rect& a, const Rect& b);
bool Rect_IsEmpty(const Rect& r); // all four fields zero

// Rounded quotient (halves away from zero), clamped to the 16-bit range; a divisor of 0 counts as 1.
int32_t Math_RoundDivToShort(int32_t value, int16_t divisor);

// Squared distance of p from the unbounded line through a and b (from a when a and b nearly meet).
double Geom_LineDistanceSquared(const DPoint& p, const DPoint& a, const DPoint& b);

// Bounding rectangle of a list of points; a point exactly at (0, 0) never widens a box that
// holds other points; an empty list gives the all-zero rectangle.
DRect& PointList_GetBounds(DRect& out, const DPoint* points, size_t count);

VwTransform& Transform_SetIdentity(VwTransform& t);
VwTransform& Transform_Translate(VwTransform& t, double dx, double dy);
VwTransform& Transform_Scale(VwTransform& t, double s);
VwTransform& Transform_ScaleXY(VwTransform& t, double sx, double sy);
VwTransform& Transform_Rotate(VwTransform& t, double radians);
VwTransform& Transform_Concat(VwTransform& t, const VwTransform& u); // t, then u
DPoint& Transform_MapPoint(const VwTransform& t, DPoint& out, const DPoint& in);
DRect& Transform_MapRect(const VwTransform& t, DRect& out, const DRect& in); // corners not reordered
// The similarity that carries segment p0-p1 onto q0-q1; when p0 and p1 coincide there is no such
// similarity and the identity is answered.
VwTransform& Transform_FromSegments(VwTransform& t, DPoint p0, DPoint p1, DPoint q0, DPoint q1);
void Transform_GetScaleFactors(const VwTransform& t, double& sx, double& sy);
bool Transform_IsScaling(const VwTransform& t);

// The alert position of a rectangle inside an area: centred across, its top at a third of the free
// height, never left of or above the screen's origin; the size is kept.
void Rect_PlaceAtAlertPosition(ShortRect& rect, const ShortRect& area);
