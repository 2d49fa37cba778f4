/*
 * Steps a size by first cutting it into units, then moving a unit count whose step doubles as the
 * size grows. Nothing is stored, so the unit is worked out anew from the size on each call.
 */
#include "drawing/portable/TextSizes.h"

namespace {

// Sizes up to four pixels step by one unit; larger ones by whole pixels.
int32_t StepUnit(int32_t size, double twipsPerPixel) {
    if (4.0 * twipsPerPixel >= size) return 1;
    const int32_t unit = static_cast<int32_t>(twipsPerPixel);
    return unit > 0 ? unit : 1;
}

} // namespace

int32_t Text_LargerSize(int32_t size, double twipsPerPixel) {
    const int32_t unit = StepUnit(size, twipsPerPixel);
    int32_t n = size / unit;
    if (n < 2) n = 2;
    int32_t d = 1;
    // The step is 1 below 10 units, 2 from 10, 4 from 20 and 8 from 40: at 15 units per pixel, 600
    // is n = 40 and becomes 15 * 48 = 720.
    for (int32_t c = n / 10; c != 0; c /= 2) d *= 2;
    return unit * (n + d);
}

int32_t Text_SmallerSize(int32_t size, double twipsPerPixel) {
    const int32_t unit = StepUnit(size, twipsPerPixel);
    int32_t n = size / unit;
    if (n < 3) n = 3;
    int32_t e = 1;
    if (n >= 10 && n < 20) {
        e = n < 12 ? 1 : 2;
    } else if (n >= 20) {
        // Undoes the upward step. f ends at 24 for n of 20 to 39 and 48 for 40 to 79, the first
        // counts a full step up reaches; below f the half step applies, so 48 goes to 40 but 40
        // goes to 36.
        int32_t g = n / 10, f = 6;
        do {
            g /= 2;
            f *= 2;
            e *= 2;
        } while (g != 0);
        if (n < f) e /= 2;
    }
    return unit * (n - e);
}

int32_t Text_ScriptSize(int32_t size, double twipsPerPixel) {
    // The second step picks its own unit: at 15 units per pixel, 75 goes to 60 by a whole pixel,
    // then to 52 in single units.
    return Text_SmallerSize(Text_SmallerSize(size, twipsPerPixel), twipsPerPixel);
}
