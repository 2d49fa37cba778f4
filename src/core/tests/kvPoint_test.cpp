// The 2-D point and 3-D vector value types.
#include "core/kvPoint.h"

#include "core/kvAtom.h"

#include <gtest/gtest.h>

namespace {

TEST(kvPointTest, TwoDimensionalLengthAndDirection) {
    EXPECT_EQ(kvPoint2(-3, 0).Length(), 3.0);
    EXPECT_EQ(kvPoint2(0, -2).Length(), 2.0);
    EXPECT_DOUBLE_EQ(kvPoint2(3, 4).Length(), 5.0);
    EXPECT_DOUBLE_EQ(kvPoint2(0, 1).Direction(), 1.5707963267948966);
    // The lift is 6.2831854, not a full-precision 2 * pi: the two differ by about 9e-8, far more
    // than EXPECT_DOUBLE_EQ forgives, so the expected value must use the same short constant.
    EXPECT_DOUBLE_EQ(kvPoint2(0, -1).Direction(), 6.2831854 - 1.5707963267948966)
        << "negative angles are lifted by the library's turn";
    bool degenerate = false;
    EXPECT_EQ(kvDirection(0.00005, -0.00005, &degenerate), 0.0);
    EXPECT_TRUE(degenerate);
    // A vector along positive x must come out above 0, which keeps it distinct from the 0 returned
    // for a degenerate one.
    EXPECT_GT(kvDirection(0.0002, 0.0, &degenerate), 0.0);
    EXPECT_FALSE(degenerate);
}

TEST(kvPointTest, SetLengthScalesOrZeroesTinyVectors) {
    kvPoint2 p(3, 4);
    p.SetLength(10);
    EXPECT_DOUBLE_EQ(p.x, 6.0);
    EXPECT_DOUBLE_EQ(p.y, 8.0);
    // Too short to give a direction, so it becomes the zero vector instead of being scaled to 1.
    kvPoint2 tiny(1e-31, 0);
    tiny.SetLength(1);
    EXPECT_EQ(tiny, kvPoint2());

    kvPoint3 v(0, 0, 2);
    EXPECT_TRUE(v.SetLengthOrFail(1));
    EXPECT_EQ(v, kvPoint3(0, 0, 1));
    kvPoint3 zero;
    EXPECT_FALSE(zero.SetLengthOrFail(1));
    EXPECT_EQ(zero, kvPoint3());
}

TEST(kvPointTest, ThreeDimensionalAlgebra) {
    const kvPoint3 x(1, 0, 0), y(0, 1, 0);
    EXPECT_EQ(x.Cross(y), kvPoint3(0, 0, 1));
    EXPECT_EQ(y.Cross(x), kvPoint3(0, 0, -1));
    EXPECT_EQ(kvPoint3(1, 2, 3).Dot(kvPoint3(4, -5, 6)), 12.0);
    EXPECT_EQ(kvPoint3(2, 4, 8).Divided(2), kvPoint3(1, 2, 4));
    EXPECT_EQ(kvPoint3(1, -2, 3).Negated(), kvPoint3(-1, 2, -3));
}

TEST(kvPointTest, PositionsOfAtoms) {
    kvAtom a(6, 1, 2), b(6, 4, 6);
    // Between gives second minus first: (4 - 1, 6 - 2, 2 - 0) = (3, 4, 2), with a left at its
    // initial z of 0.
    b.SetZ(2);
    EXPECT_EQ(kvPoint2::Between(a, b), kvPoint2(3, 4));
    EXPECT_EQ(kvPoint3::Between(a, b), kvPoint3(3, 4, 2));
    EXPECT_EQ(kvPoint3::Of(b), kvPoint3(4, 6, 2));
}

} // namespace
