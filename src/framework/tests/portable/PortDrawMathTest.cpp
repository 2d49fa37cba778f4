// Points on arcs, scroll strips and pattern rows.
#include "framework/portable/PortDrawMath.h"

#include <gtest/gtest.h>

namespace {

// Checks drawing arithmetic against fixed results: points on an ellipse, the strips a scroll
// uncovers, and pattern rows. No port or window is involved. Rectangles are given as top, left,
// bottom, right and points as v, h.
TEST(PortArcPoint, AnglesClockwiseFromTwelve) {
    const Rect r{0, 0, 100, 100};
    // At 45 degrees the radius 50 gives offsets of 35.36, so v = 50 - 35.36 = 14 and h = 50 +
    // 35.36 = 85 after truncation. Angles outside 0 to 359 wrap: 450 acts as 90.
    struct Case {
        int16_t angle;
        Point want;
    } cases[] = {
        {0, {0, 50}},   {90, {50, 100}},  {180, {100, 50}}, {270, {50, 0}}, {45, {14, 85}},
        {-90, {50, 0}}, {450, {50, 100}}, {-1, {0, 49}},    {359, {0, 49}}, {135, {85, 85}},
    };
    for (const auto& c : cases) {
        const Point p = Port_ArcPoint(c.angle, r);
        EXPECT_EQ(p, c.want) << "angle " << c.angle << ": got v " << p.v << " h " << p.h;
    }
}

TEST(PortArcPoint, OddRectangleCentreTruncatesTowardZero) {
    const Point p = Port_ArcPoint(180, Rect{-5, -5, 0, 0});
    EXPECT_EQ(p, (Point{0, -2})) << "(-5 + 0) / 2 is -2";
}

TEST(PortScrollStrips, ExposedStripsOfThePortRectangle) {
    const Rect port{0, 0, 200, 300};
    struct Case {
        const char* name;
        int32_t dh, dv, count;
        Rect first, second;
    } cases[] = {
        {"up by 10", 0, -10, 1, {190, 0, 200, 300}, {}},
        {"down by 10", 0, 10, 1, {0, 0, 10, 300}, {}},
        {"left by 5", -5, 0, 1, {0, 295, 200, 300}, {}},
        {"right and up", 7, -3, 2, {197, 0, 200, 300}, {0, 0, 200, 7}},
        {"no move", 0, 0, 0, {}, {}},
    };
    for (const auto& c : cases) {
        Rect strips[2];
        // The strip for the vertical move comes first. Both span the full port, so for "right and
        // up" they overlap in the bottom left corner.
        ASSERT_EQ(Port_ScrollStrips(port, c.dh, c.dv, strips), c.count) << c.name;
        if (c.count > 0) {
            EXPECT_EQ(strips[0], c.first) << c.name;
        }
        if (c.count > 1) {
            EXPECT_EQ(strips[1], c.second) << c.name;
        }
    }
}

TEST(PatternRows, StoredComplementedAndReadBackAsStored) {
    uint8_t rows[16];
    Pattern_RowsFromBytes(kPatternGray, rows);
    uint8_t back[8];
    // Row i starts at rows[2 * i] with its padding byte after it, hence the stride of 2.
    Pattern_BytesFromRows(rows, 2, back);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(rows[2 * i + 1], 0) << "padding byte of row " << i;
        EXPECT_EQ(back[i], i % 2 ? 0xAA : 0x55) << "row " << i;
    }
}

} // namespace
