/*
 * Maps points and rectangles linearly from a source rectangle to a target one and keeps corners in
 * order. Integer maps go through kvMapCoord, which rounds once per coordinate; double maps go
 * through kvMapScalar and stay unrounded. Rect_Map and Rect_Fit write their result in place
 * through Rect_Normalize, so it has left <= right and top <= bottom.
 */
#include "perception/kvRect.h"

#include "core/kvRound.h"

#include <algorithm>
#include <cmath>

void kvRect::Set(int32_t l, int32_t t, int32_t r, int32_t b) {
    *this = Rect_Normalize(l, t, r, b);
}

bool kvRect::IsEmpty() const {
    return Rect_Width(*this) <= 0 || Rect_Height(*this) <= 0;
}

void kvRect::Inflate(int32_t dx, int32_t dy) {
    Set(left - dx, top - dy, right + dx, bottom + dy);
}

void kvRect::Union(const kvRect& other) {
    // An empty receiver has no extent to keep, so it takes over other; otherwise a zeroed
    // rectangle would pull the origin into the union.
    if (IsEmpty()) {
        Set(other.left, other.top, other.right, other.bottom);
        return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

int32_t kvMapCoord(int32_t v, int32_t srcSize, int32_t dstSize, int32_t srcOrigin, int32_t dstOrigin) {
    const double q = srcSize == 0 ? 0.0 : static_cast<double>(dstSize) / static_cast<double>(srcSize);
    // Widened to 64 bits before the subtraction, since the difference of two int32_t values can
    // overflow 32 bits.
    const double offset = static_cast<double>(static_cast<int64_t>(v) - srcOrigin);
    return dstOrigin + kvRound(q * offset);
}

double kvMapScalar(double v, double srcSize, double dstSize, double srcOrigin, double dstOrigin) {
    if (std::fabs(srcSize) < 0.001) return dstOrigin;
    return dstOrigin + (v - srcOrigin) * (dstSize / srcSize);
}

kvRect Rect_Normalize(int32_t l, int32_t t, int32_t r, int32_t b) {
    return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

kvIntPoint Point_Map(const kvIntPoint& point, const kvRect& src, const kvRect& dst) {
    return {kvMapCoord(point.x, Rect_Width(src), Rect_Width(dst), src.left, dst.left),
            kvMapCoord(point.y, Rect_Height(src), Rect_Height(dst), src.top, dst.top)};
}

void Rect_Map(kvRect& rect, const kvRect& src, const kvRect& dst) {
    // Both corners are computed before rect is written, so rect may be the same object as src or
    // dst.
    const kvIntPoint topLeft = Point_Map({rect.left, rect.top}, src, dst);
    const kvIntPoint bottomRight = Point_Map({rect.right, rect.bottom}, src, dst);
    rect = Rect_Normalize(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

kvPoint2 Point_MapToRect(const kvPoint2& point, const kvPoint2& topLeft, const kvPoint2& bottomRight,
                         const kvRect& dst) {
    return {kvMapScalar(point.x, bottomRight.x - topLeft.x, Rect_Width(dst), topLeft.x, dst.left),
            kvMapScalar(point.y, bottomRight.y - topLeft.y, Rect_Height(dst), topLeft.y, dst.top)};
}

void Rect_Fit(kvRect& rect, const kvRect& dst, bool centreHorizontally, bool centreVertically) {
    const double ws = Rect_Width(rect), hs = Rect_Height(rect);
    const double wd = Rect_Width(dst), hd = Rect_Height(dst);
    double newW = wd, newH = hd;
    // The flatter shape decides: 200 x 100 into 60 x 60 has 2 > 1, so the width limits, newH = 60
    // * 100 / 200 = 30, and vertical centring adds 15. Zero heights take the else branch, which
    // avoids dividing by them.
    if (hs != 0.0 && hd != 0.0 && ws / hs <= wd / hd)
        newW = hd * ws / hs; // the height limits
    else
        newH = ws != 0.0 ? wd * hs / ws : hs; // the width limits
    int32_t l = dst.left, t = dst.top;
    if (centreHorizontally) l += kvRound((wd - newW) * 0.5);
    if (centreVertically) t += kvRound((hd - newH) * 0.5);
    rect = Rect_Normalize(l, t, l + kvRound(newW), t + kvRound(newH));
}
