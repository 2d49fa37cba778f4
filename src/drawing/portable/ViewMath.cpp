// The arithmetic of the view transform.
#include "drawing/portable/ViewMath.h"

#include <algorithm>

// Halves go away from zero on both sides, so distances mirror each other: at scale 15, 22.5 gives
// 2 and -22.5 gives -2. The sign comes from the distance, not the quotient, which relies on a
// scale that is not negative.
int32_t View_RoundToPixels(double distance, double scale) {
    const double half = distance < 0 ? -0.5 : 0.5;
    const double q = scale != 0 ? distance / scale : distance;
    return static_cast<int32_t>(q + half);
}

int32_t View_DocToViewX(const ViewValues& v, double x) { return View_RoundToPixels(x - v.originX, v.scale); }
int32_t View_DocToViewY(const ViewValues& v, double y) { return View_RoundToPixels(y - v.originY, v.scale); }
// The offset is added after rounding, so a nested drawing shifts by whole pixels and its shape
// does not change.
int32_t View_DocToPixelX(const ViewValues& v, double x) { return v.offset.h + View_DocToViewX(v, x); }
int32_t View_DocToPixelY(const ViewValues& v, double y) { return v.offset.v + View_DocToViewY(v, y); }

double View_PixelToDocX(const ViewValues& v, int32_t h) {
    return static_cast<double>(h - v.offset.h) * v.scale + v.originX;
}

double View_PixelToDocY(const ViewValues& v, int32_t row) {
    return static_cast<double>(row - v.offset.v) * v.scale + v.originY;
}

// Edges are rounded one by one, so rectangles that share a document edge share the pixel edge too.
// The price is a size that depends on position: at scale 15 and origin 0, a width of 22 covers one
// pixel from 0 but two from 7.
Rect View_DocRectToPixels(const ViewValues& v, const DRect& r) {
    return Rect{View_DocToPixelY(v, r.top), View_DocToPixelX(v, r.left), View_DocToPixelY(v, r.bottom),
                View_DocToPixelX(v, r.right)};
}

Rect View_DocRectToView(const ViewValues& v, const DRect& r) {
    return Rect{View_DocToViewY(v, r.top), View_DocToViewX(v, r.left), View_DocToViewY(v, r.bottom),
                View_DocToViewX(v, r.right)};
}

DRect View_PixelRectToDoc(const ViewValues& v, const Rect& r) {
    return DRect{View_PixelToDocY(v, r.top), View_PixelToDocX(v, r.left), View_PixelToDocY(v, r.bottom),
                 View_PixelToDocX(v, r.right)};
}

Rect View_RectToScreenScale(const Rect& r, double scale, double screenScale) {
    // Equal scales must return early, not only to save work: the 0.5 below would turn a field of
    // -3 into -2.
    if (scale == screenScale || screenScale == 0) return r;
    const auto f = [&](int32_t value) {
        return static_cast<int32_t>(value * scale / screenScale + 0.5);
    };
    return Rect{f(r.top), f(r.left), f(r.bottom), f(r.right)};
}

// The reference leads to one shared static, so assigning through it changes both rectangle
// conversions below from their next call.
double& Drawing_ScreenScale() {
    static double scale = 15.0;
    return scale;
}

Rect Rect_FromDocRect(const DRect& r) {
    const double s = Drawing_ScreenScale();
    // The fraction of the scale is dropped here but kept in Rect_ToDocRect, so the two are exact
    // inverses only for whole scales. At 14.4, 100 pixels become 1440 units, which come back as
    // 1440 / 14, or 103.
    const int16_t divisor = static_cast<int16_t>(std::clamp(s, -32768.0, 32767.0));
    const auto f = [divisor](double value) {
        // Tested first because std::clamp would let a NaN through to the integer cast.
        if (value != value) return Math_RoundDivToShort(0, divisor); // not a number
        const double t = std::clamp(value, -2147483648.0, 2147483647.0);
        return Math_RoundDivToShort(static_cast<int32_t>(t), divisor);
    };
    return Rect{f(r.top), f(r.left), f(r.bottom), f(r.right)};
}

DRect Rect_ToDocRect(const Rect& r) {
    const double s = Drawing_ScreenScale();
    return DRect{r.top * s, r.left * s, r.bottom * s, r.right * s};
}

// The area is a square, not a circle: with tolerance 5, a point 5 off on both axes still counts. A
// NaN coordinate fails the comparisons and gives 0.
int32_t Geom_PointNear(double x, double y, double centreX, double centreY, double tolerance) {
    return centreX - tolerance <= x && x <= centreX + tolerance && centreY - tolerance <= y &&
                   y <= centreY + tolerance
               ? 1
               : 0;
}

bool DocRect_Equal(const DRect& a, const DRect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

DRect DocRect_Intersect(const DRect& a, const DRect& b) {
    DRect out;
    out.top = std::max(a.top, b.top);
    out.left = std::max(a.left, b.left);
    // Needs top and left already set, since they are the lower bounds here. Spans 0..10 and 20..30
    // give top 20 and bottom 20.
    out.bottom = std::max(std::min(a.bottom, b.bottom), out.top);
    out.right = std::max(std::min(a.right, b.right), out.left);
    return out;
}
