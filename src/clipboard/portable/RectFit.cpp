/*
 * Both outcomes of the fit go through Resize, which widens a span evenly about its middle; only
 * the larger-rectangle case touches the resolution.
 */
#include "clipboard/portable/RectFit.h"

#include <cstdint>

namespace {

// Gives the span [start, end) the new extent, moving start by half the difference.
void Resize(int32_t& start, int32_t& end, int64_t extent) {
    const int64_t old = static_cast<int64_t>(end) - start;
    // The halving truncates, so an odd pixel falls on the end side: 10 grown to 13 moves start by
    // 1 and end by 2.
    const int64_t newStart = start - (extent - old) / 2;
    start = static_cast<int32_t>(newStart);
    end = static_cast<int32_t>(newStart + extent);
}

} // namespace

bool Rect_FitInto(double resolution, int32_t width, int32_t height, Rect& rect, double& fittedResolution) {
    if (width <= 0 || height <= 0 || !(resolution > 0)) return false;
    fittedResolution = resolution;
    const int64_t rectHeight = static_cast<int64_t>(rect.bottom) - rect.top;
    const int64_t rectWidth = static_cast<int64_t>(rect.right) - rect.left;
    if (rectHeight <= height && rectWidth <= width) {
        Resize(rect.top, rect.bottom, height);
        Resize(rect.left, rect.right, width);
        return true;
    }
    const double fh = static_cast<double>(rectHeight) / height;
    const double fw = static_cast<double>(rectWidth) / width;
    // A rectangle 300 high and 100 wide for a 100 x 100 box gives fh 3 and fw 1: the width becomes
    // 300 and resolution 72 becomes 216.
    if (fh > fw) {
        fittedResolution = resolution * fh;
        Resize(rect.left, rect.right, static_cast<int64_t>(fh * width));
    } else {
        fittedResolution = resolution * fw;
        Resize(rect.top, rect.bottom, static_cast<int64_t>(fw * height));
    }
    return true;
}
