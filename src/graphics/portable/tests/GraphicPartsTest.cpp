// Parts of graphics under a point and the points of parts.
#include <gtest/gtest.h>

#include "graphics/portable/GraphicParts.h"

namespace {

TEST(GraphicParts, PartAtByClass) {
    // DPoint takes y before x, so p2 lies at y 100, x 200; the box cases depend on that order.
    const DPoint p1{0, 0}, p2{100, 200};
    const struct {
        const char* name;
        GraphicClass cls;
        int32_t code;
        DPoint first, second, at;
        // -1 means no part, 0 and 1 the two defining points, 2 and 3 the remaining box corners, 4
        // to 7 the box sides, and 8 the first point mirrored through the second. On a circle's rim
        // the code is 720 plus the angle from the right, so straight above, at -90 degrees, gives
        // 630.
        int32_t expected;
    } cases[] = {
        {"coincident points: the first wins", GraphicClass::Straight, 58, p1, p1, {1, 1}, 0},
        {"line second end", GraphicClass::Straight, 58, p1, p2, {101, 199}, 1},
        {"line middle", GraphicClass::Straight, 58, p1, p2, {50, 100}, -1},
        {"arc centre is no part", GraphicClass::Arc, 35, p1, p2, p2, -1},
        {"lone pair second dot", GraphicClass::Charge, 62, p1, p2, p2, 1},
        {"plus has no second handle", GraphicClass::Charge, 77, p1, p2, p2, -1},
        {"oval opposite end", GraphicClass::Oval, 48, p1, p2, {200, 400}, 8},
        {"dxy opposite lobe", GraphicClass::Orbital, 55, p1, p2, {200, 400}, 8},
        {"p orbital no opposite handle", GraphicClass::Orbital, 52, p1, p2, {200, 400}, -1},
        {"circle right of centre", GraphicClass::Circle, 46, {0, 100}, {0, 0}, {0, 100}, 720},
        {"circle above centre", GraphicClass::Circle, 46, {0, 100}, {0, 0}, {-100, 0}, 630},
        {"circle centre", GraphicClass::Circle, 46, {0, 100}, {0, 0}, {0, 0}, -1},
        {"box second corner", GraphicClass::Rectangle, 42, p1, p2, p2, 1},
        {"box corner (y1, x2)", GraphicClass::Rectangle, 42, p1, p2, {0, 200}, 2},
        {"box corner (y2, x1)", GraphicClass::Rectangle, 42, p1, p2, {100, 0}, 3},
        {"box left side", GraphicClass::Rectangle, 42, p1, p2, {50, 0}, 4},
        {"box top side", GraphicClass::Rectangle, 42, p1, p2, {0, 100}, 5},
        {"box right side", GraphicClass::Rectangle, 42, p1, p2, {50, 200}, 6},
        {"box bottom side", GraphicClass::Rectangle, 42, p1, p2, {100, 100}, 7},
        {"side line beyond the corners", GraphicClass::Rectangle, 42, p1, p2, {500, 0}, 4},
        {"bracket pair has no sides", GraphicClass::Rectangle, 39, p1, p2, {0, 100}, -1},
    };
    // The last argument is the reach: {101, 199} still counts as the line end at {100, 200}.
    for (const auto& c : cases)
        EXPECT_EQ(Graphic_PartAt(c.cls, c.code, c.first, c.second, c.at, 3), c.expected) << c.name;
}

TEST(GraphicParts, HandlePoints) {
    const DPoint p1{10, 20}, p2{30, 60};
    // Corner parts mix the coordinates of both points and side parts take midpoints: part 4 is
    // halfway from y 10 to y 30 at x 20. Part 8 is twice the second point minus the first, {60 -
    // 10, 120 - 20} = {50, 100}.
    const struct {
        int32_t part;
        DPoint expected;
    } cases[] = {{-1, p1}, {0, p1}, {1, p2}, {2, {10, 60}}, {3, {30, 20}}, {4, {20, 20}}, {5, {10, 40}},
                 {6, {20, 60}}, {7, {30, 40}}, {8, {50, 100}}, {9, {0, 0}}, {359, {0, 0}}};
    for (const auto& c : cases) {
        const DPoint p = Graphic_HandlePoint(p1, p2, c.part);
        EXPECT_DOUBLE_EQ(p.y, c.expected.y) << c.part;
        EXPECT_DOUBLE_EQ(p.x, c.expected.x) << c.part;
    }
    // Here the second point is the centre and the first sets the radius of 100; the tolerance
    // leaves room for floating-point rounding.
    const DPoint right = Graphic_HandlePoint(DPoint{0, 100}, DPoint{0, 0}, 720);
    EXPECT_NEAR(right.x, 100, 1e-9);
    EXPECT_NEAR(right.y, 0, 1e-9);
}

} // namespace
