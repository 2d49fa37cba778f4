/*
 * Computes points, strips and pattern rows from its arguments alone, with no state kept between
 * calls; Port_ArcPoint first reduces its angle with Port_NormalizeAngle so that the quarter turns
 * can be matched exactly.
 */
#include "framework/portable/PortDrawMath.h"

#include <cmath>
#include <cstdlib>

const uint8_t kPatternGray[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
const uint8_t kPatternLightGray[8] = {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22};
const uint8_t kPatternDarkGray[8] = {0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD};

int32_t Port_NormalizeAngle(int32_t angle) {
    // The remainder of a negative number is not positive in C++, hence the mirrored form: -90
    // gives 359 - 449 % 360 = 270, and -360 gives 0.
    if (angle < 0) return 359 - (359 - angle) % 360;
    return angle % 360;
}

Point Port_ArcPoint(int16_t angle, const Rect& r) {
    const int32_t a = Port_NormalizeAngle(angle);
    const int32_t cx = (r.left + r.right) / 2;
    const int32_t cy = (r.top + r.bottom) / 2;
    // Quarter turns land exactly on the edges. The formula below can fall short: with left 0 and
    // right 101, cx is 50 and 100.5 truncates to 100.
    switch (a) {
    case 0:
        return Point{r.top, cx};
    case 90:
        return Point{cy, r.right};
    case 180:
        return Point{r.bottom, cx};
    case 270:
        return Point{cy, r.left};
    default:
        break;
    }
    // Degrees to radians with pi taken as 3.1415926, as the drawing code always has.
    const double rad = a * 0.017453292222222222;
    const double x = cx + std::sin(rad) * (r.right - r.left) / 2.0;
    const double y = cy - std::cos(rad) * (r.bottom - r.top) / 2.0;
    return Point{static_cast<int32_t>(y), static_cast<int32_t>(x)};
}

int32_t Port_ScrollStrips(const Rect& p, int32_t dh, int32_t dv, Rect strips[2]) {
    int32_t n = 0;
    if (dv < 0)
        strips[n++] = Rect{p.bottom + dv, p.left, p.bottom, p.right};
    else if (dv > 0)
        strips[n++] = Rect{p.top, p.left, p.top + dv, p.right};
    // This strip spans the full height, so after a vertical strip the two overlap in a corner.
    if (dh < 0)
        strips[n++] = Rect{p.top, p.right + dh, p.bottom, p.right};
    else if (dh > 0)
        strips[n++] = Rect{p.top, p.left, p.bottom, p.left + dh};
    return n;
}

void Pattern_RowsFromBytes(const uint8_t bytes[8], uint8_t rows[16]) {
    for (int i = 0; i < 8; ++i) {
        rows[2 * i] = static_cast<uint8_t>(~bytes[i]);
        rows[2 * i + 1] = 0;
    }
}

void Pattern_BytesFromRows(const uint8_t* rows, int32_t rowBytes, uint8_t bytes[8]) {
    // The complement is not undone: 0xAA stored by Pattern_RowsFromBytes comes back as 0x55.
    for (int i = 0; i < 8; ++i)
        bytes[i] = rows[i * rowBytes];
}
