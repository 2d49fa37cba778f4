// Rectangle fitting and the polygon operations.
#include <gtest/gtest.h>

#include "clipboard/portable/PointList.h"
#include "clipboard/portable/RectFit.h"

#include <algorithm>
#include <cmath>

namespace {

TEST(RectFitTest, FitsIntoTheRequestedBox) {
    struct Case {
        double resolution;
        int32_t width, height;
        Rect in;
        bool ok;
        double fitted;
        Rect out;
    };
    const Case cases[] = {
        // Smaller: centred in a box of exactly the size, resolution kept.
        {72, 200, 200, {0, 0, 50, 100}, true, 72, {-75, -50, 125, 150}},
        // Wider: the resolution grows with the width factor, the height grows about the centre.
        {72, 200, 200, {0, 0, 100, 400}, true, 144, {-150, 0, 250, 400}},
        // Taller: the width grows.
        {100, 100, 100, {10, 10, 310, 110}, true, 300, {10, -90, 310, 210}},
        // Ties change the height.
        {72, 100, 50, {0, 0, 100, 200}, true, 144, {0, 0, 100, 200}},
        {72, 0, 200, {0, 0, 50, 100}, false, -1, {0, 0, 50, 100}},
        {72, 200, -1, {0, 0, 50, 100}, false, -1, {0, 0, 50, 100}},
        {0, 200, 200, {0, 0, 50, 100}, false, -1, {0, 0, 50, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fitted);
        Rect rect = c.in;
        double fitted = -1;
        EXPECT_EQ(Rect_FitInto(c.resolution, c.width, c.height, rect, fitted), c.ok);
        EXPECT_DOUBLE_EQ(fitted, c.fitted);
        EXPECT_EQ(rect.top, c.out.top);
        EXPECT_EQ(rect.left, c.out.left);
        EXPECT_EQ(rect.bottom, c.out.bottom);
        EXPECT_EQ(rect.right, c.out.right);
    }
}

PointList Square(double top, double left, double size, bool closed) {
    std::vector<DPoint> p = {{top, left}, {top, left + size}, {top + size, left + size}, {top + size, left}};
    if (closed) p.push_back(p.front());
    return PointList(p);
}

bool Near(const DPoint& a, const DPoint& b) {
    return std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.x - b.x) < 1e-9;
}

bool SamePoints(const PointList& list, const std::vector<DPoint>& expected) {
    if (list.points.size() != expected.size()) return false;
    for (size_t i = 0; i < expected.size(); ++i)
        if (!Near(list.points[i], expected[i])) return false;
    return true;
}

TEST(PointListTest, ContainsByTheEvenOddRule) {
    const PointList square = Square(0, 0, 10, false);
    // A triangle whose edge from (0, 0) to (10, 0) is vertical in the first coordinate's sense.
    const PointList triangle({{0, 0}, {10, 0}, {10, 10}});
    struct Case {
        const PointList* list;
        DPoint point;
        bool inside;
    };
    const PointList empty;
    const Case cases[] = {
        {&square, {5, 5}, true},      {&square, {5, 15}, false},  {&square, {-1, 5}, false},
        {&square, {5, -0.5}, false},  {&triangle, {8, 2}, true},  {&triangle, {2, 8}, false},
        {&triangle, {10, 5}, false},  // level with the edge whose ends share y = 10: it never counts
        {&empty, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.y << "," << c.point.x);
        EXPECT_EQ(c.list->Contains(c.point), c.inside);
    }
}

TEST(PointListTest, MapRectMapsEachCoordinate) {
    PointList list({{0, 0}, {10, 20}, {5, 5}});
    list.MapRect({0, 0, 10, 20}, {100, 200, 120, 240});
    EXPECT_TRUE(SamePoints(list, {{100, 200}, {120, 240}, {110, 210}}));
}

TEST(PointListTest, SubtractCutsAwayTheOtherPolygon) {
    const PointList a = Square(0, 0, 10, false);
    // Disjoint: A comes back as one ring, its first point repeated.
    PointListSet apart = a.Subtract(Square(50, 50, 5, false));
    ASSERT_EQ(apart.size(), 1u);
    EXPECT_TRUE(SamePoints(apart[0], {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}));
    // Covered: nothing remains.
    EXPECT_TRUE(a.Subtract(Square(-5, -5, 20, false)).empty());
    // The right half cut away: one ring of the left half.
    PointListSet half = a.Subtract(PointList({{-5, 5}, {-5, 20}, {15, 20}, {15, 5}}));
    ASSERT_EQ(half.size(), 1u);
    const PointList& left = half[0];
    ASSERT_GE(left.points.size(), 5u);
    EXPECT_TRUE(Near(left.points.front(), left.points.back()));
    for (const DPoint& p : left.points) EXPECT_LE(p.x, 5 + 1e-9);
    EXPECT_TRUE(std::any_of(left.points.begin(), left.points.end(), [](const DPoint& p) { return Near(p, {0, 5}); }));
    EXPECT_TRUE(std::any_of(left.points.begin(), left.points.end(), [](const DPoint& p) { return Near(p, {10, 5}); }));
    // Crossing within 0.01 of a vertex in both coordinates makes no new point there.
    PointListSet corner = a.Subtract(PointList({{10.005, 10.005}, {10.005, 30}, {30, 30}, {30, 10.005}}));
    ASSERT_EQ(corner.size(), 1u);
    EXPECT_EQ(corner[0].points.size(), 5u);
}

TEST(PointListTest, WidenOutlineGivesTheTwoSideLines) {
    // A straight line: two parallel lines at distance w.
    PointListSet line = PointList({{0, 0}, {0, 10}}).WidenOutline(2);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_TRUE((SamePoints(line[0], {{2, 0}, {2, 10}}) && SamePoints(line[1], {{-2, 0}, {-2, 10}})) ||
                (SamePoints(line[0], {{-2, 0}, {-2, 10}}) && SamePoints(line[1], {{2, 0}, {2, 10}})));
    // A closed square: one closed square w outside and one w inside.
    PointListSet square = Square(0, 0, 10, true).WidenOutline(1);
    ASSERT_EQ(square.size(), 2u);
    const std::vector<DPoint> outside = {{-1, -1}, {-1, 11}, {11, 11}, {11, -1}, {-1, -1}};
    const std::vector<DPoint> inside = {{1, 1}, {1, 9}, {9, 9}, {9, 1}, {1, 1}};
    EXPECT_TRUE((SamePoints(square[0], outside) && SamePoints(square[1], inside)) ||
                (SamePoints(square[0], inside) && SamePoints(square[1], outside)));
    // A bend: the corner of the offset lines, mirrored through the vertex on the other side.
    PointListSet bend = PointList({{0, 0}, {0, 10}, {10, 10}}).WidenOutline(1);
    ASSERT_EQ(bend.size(), 2u);
    EXPECT_EQ(bend[0].points.size(), 3u);
    EXPECT_TRUE(Near(bend[0].points[1], {-bend[1].points[1].y + 0, 20 - bend[1].points[1].x}));
    EXPECT_TRUE(PointList({{3, 3}}).WidenOutline(1).empty());
}

} // namespace
