// Small value types of the interchange format: points, rectangles, text styles
// and colours, all in the units the format stores (16.16 points, 1/20 point).
#pragma once

#include <cstdint>

// A 2-D position, x then y, in 16.16 fixed-point points (y grows downward).
struct SVXPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const SVXPoint&) const = default;
};

// A 3-D position: three 16.16 values kept in the order the stream holds them.
struct SVXPoint3D {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    bool operator==(const SVXPoint3D&) const = default;
};

// A rectangle in 16.16 fixed-point points, in the format's field order.
struct SVXRect {
    int32_t top = 0;
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t right = 0;
    bool operator==(const SVXRect&) const = default;
};

// The style of a label or caption: font ID, face bits, size in 1/20 point and
// colour-table index. 0xFFFF in the font or colour field means "not set".
struct SVXTextStyle {
    uint16_t font = 0xFFFF;
    uint16_t face = 0;
    uint16_t size = 0;
    uint16_t color = 0xFFFF;
    bool operator==(const SVXTextStyle&) const = default;
};

// One colour-table entry: three 16-bit components.
struct SVXColor {
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
    bool operator==(const SVXColor&) const = default;
};
