// Fixtures shared by the port, drawing and bitmap tests: offscreen ports that are disposed at the
// end of a test, and pixel reads in local coordinates.
#pragma once

#include "framework/BitMap.h"
#include "framework/Port.h"

#include <gtest/gtest.h>

#include <memory>

// Pure red, as a colour reference.
constexpr ColorRef kPureRed = 0x0000FF;

struct OffscreenPortDeleter {
    void operator()(VwPort* port) const { BitMap_DisposePort(port); }
};
using OffscreenPort = std::unique_ptr<VwPort, OffscreenPortDeleter>;

// A colour offscreen port of the bounds (depth 0 gives one compatible with the screen).
inline OffscreenPort MakeOffscreen(const Rect& bounds, int32_t depth = 0) {
    return OffscreenPort(BitMap_NewPort(nullptr, depth, bounds));
}

inline ColorRef PixelAt(VwPort* port, int32_t h, int32_t v) {
    return GetPixel(port->dc, h, v) & 0xFFFFFF;
}

// Number of pixels of a rectangle that have the colour.
inline int32_t CountPixels(VwPort* port, const Rect& r, ColorRef color) {
    int32_t n = 0;
    for (int32_t v = r.top; v < r.bottom; ++v)
        for (int32_t h = r.left; h < r.right; ++h)
            n += PixelAt(port, h, v) == color;
    return n;
}

inline int32_t Area(const Rect& r) {
    return (r.bottom - r.top) * (r.right - r.left);
}
