// The band around a path: the two edges of a closed and of an open path, the mitred corners and
// the paths too short for a band.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "drawing/portable/PointListOutline.h"

namespace {

TEST(PointListOutline, AClosedSquareGivesAnOuterAndAnInnerRingWithMitredCorners) {
    const std::vector<DPoint> square{{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}};
    const auto rings = PointList_Outline(square, true, 10);
    ASSERT_EQ(rings.size(), 2u);
    ASSERT_EQ(rings[0].size(), 4u) << "the closing repeat of the first point counts once";
    const double a = PointList_BoundsWidth(rings[0]), b = PointList_BoundsWidth(rings[1]);
    EXPECT_DOUBLE_EQ(std::max(a, b), 110);
    EXPECT_DOUBLE_EQ(std::min(a, b), 90);
    for (const auto& ring : rings)
        for (const DPoint& corner : ring) {
            EXPECT_NEAR(std::fabs(corner.x - 50), std::fabs(corner.y - 50), 1e-9) << "corners on the diagonals";
        }
}

TEST(PointListOutline, AnOpenPathGivesItsTwoEdgesFromEndToEnd) {
    const std::vector<DPoint> line{{50, 0}, {50, 0}, {50, 200}};
    const auto edges = PointList_Outline(line, false, 8);
    ASSERT_EQ(edges.size(), 2u);
    ASSERT_EQ(edges[0].size(), 2u);
    EXPECT_DOUBLE_EQ(edges[0][0].y, 46) << "the left edge lies above a path going right";
    EXPECT_DOUBLE_EQ(edges[1][1].y, 54);
    EXPECT_DOUBLE_EQ(edges[1][1].x, 200);
    // A hairpin is cut at four half-widths instead of reaching out far beyond the turn.
    const auto hairpin = PointList_Outline({{0, 0}, {0, 100}, {1, 0}}, false, 2);
    ASSERT_EQ(hairpin.size(), 2u);
    EXPECT_LE(hairpin[0][1].x, 104 + 1e-9);
}

TEST(PointListOutline, NoBandForTooShortPathsOrNoWidth) {
    EXPECT_TRUE(PointList_Outline({}, false, 10).empty());
    EXPECT_TRUE(PointList_Outline({{5, 5}, {5, 5}}, false, 10).empty());
    EXPECT_TRUE(PointList_Outline({{0, 0}, {0, 10}}, true, 10).empty()) << "a ring needs three corners";
    EXPECT_TRUE(PointList_Outline({{0, 0}, {0, 10}}, false, 0).empty());
    EXPECT_DOUBLE_EQ(PointList_BoundsWidth({}), 0);
}

} // namespace
