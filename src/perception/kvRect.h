// Integer and double rectangles of the geometry kit and the scalar and point
// maps between rectangles (used by reaction arrangement and the layout).
#pragma once

#include "core/kvPoint.h"

#include <cstdint>

struct kvIntPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// Left, top, right, bottom; width = right - left, height = bottom - top.
struct kvRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    void SetZero() { left = top = right = bottom = 0; }
    // The four values through Rect_Normalize (smaller coordinates first).
    void Set(int32_t l, int32_t t, int32_t r, int32_t b);
    void Copy(const kvRect& other) { *this = other; }
    // True when the width or the height is not positive.
    bool IsEmpty() const;
    void Inflate(int32_t dx, int32_t dy);
    void Union(const kvRect& other);
};

inline int32_t Rect_Width(const kvRect& r) {
    return r.right - r.left;
}
inline int32_t Rect_Height(const kvRect& r) {
    return r.bottom - r.top;
}

// Doubles in the order left, right, top, bottom (unlike kvRect).
struct kvRectD {
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;

    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
};

inline void kvKeepMin(double& target, double value) {
    if (value < target) target = value;
}
inline void kvKeepMax(double& target, double value) {
    if (value > target) target = value;
}

// dstOrigin + kvRound(q (v - srcOrigin)), q = dstSize / srcSize (0 when srcSize is 0).
int32_t kvMapCoord(int32_t v, int32_t srcSize, int32_t dstSize, int32_t srcOrigin, int32_t dstOrigin);
// dstOrigin + (v - srcOrigin) dstSize / srcSize; dstOrigin when |srcSize| < 0.001.
double kvMapScalar(double v, double srcSize, double dstSize, double srcOrigin, double dstOrigin);

kvRect Rect_Normalize(int32_t l, int32_t t, int32_t r, int32_t b);
// Maps an integer point from rectangle src to rectangle dst.
kvIntPoint Point_Map(const kvIntPoint& point, const kvRect& src, const kvRect& dst);
// Maps both corners of rect from src to dst, in place.
void Rect_Map(kvRect& rect, const kvRect& src, const kvRect& dst);
// Maps a point of the frame given by its corners into rectangle dst.
kvPoint2 Point_MapToRect(const kvPoint2& point, const kvPoint2& topLeft, const kvPoint2& bottomRight,
                         const kvRect& dst);
// Scales rect into dst keeping its proportions, optionally centred, in place.
void Rect_Fit(kvRect& rect, const kvRect& dst, bool centreHorizontally, bool centreVertically);
