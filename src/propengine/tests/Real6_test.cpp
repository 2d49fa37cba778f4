#include "propengine/EngineErrors.h"
#include "propengine/Real6.h"
#include "propengine/ShortText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace propengine;

TEST(Real6, RoundTripsAreExact)
{
    const long double values[] = {0.0L, 1.0L, -1.0L, 0.5L, 1.00794L, -3.14159L, 15.9994L,
                                  1e-30L, -1e30L, 123456.789L, std::ldexp(1.0L, -128)};
    for (long double v : values) {
        const Real6 r = Real6::From(v);
        EXPECT_EQ(Real6::From(r.Value()), r) << static_cast<double>(v);
        EXPECT_NEAR(static_cast<double>(r.Value()), static_cast<double>(v), std::fabs(static_cast<double>(v)) * 1e-11)
            << static_cast<double>(v);
    }
}

TEST(Real6, Layout)
{
    const Real6 zero = Real6::From(0);
    EXPECT_EQ(zero.bytes[0], 0);
    EXPECT_TRUE(zero.IsZero());

    const Real6 one = Real6::From(1);
    EXPECT_EQ(one.bytes[0], 129);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(one.bytes[i], 0) << i;

    const Real6 minusThree = Real6::From(-3);
    EXPECT_EQ(minusThree.bytes[0], 130);
    EXPECT_EQ(minusThree.bytes[5], 0x80 | 0x40); // sign bit and the fraction's top bit (1.5)
    EXPECT_EQ(minusThree.Value(), -3.0L);
}

TEST(Real6, RoundsToNearest)
{
    // The fraction keeps 39 bits: 1 + 2^-39 is the next value after 1.
    const long double step = std::ldexp(1.0L, -39);
    EXPECT_EQ(Real6::From(1 + step * 0.75L).Value(), 1 + step);
    EXPECT_EQ(Real6::From(1 + step * 0.25L).Value(), 1.0L);
    EXPECT_EQ(Real6::From(-(1 + step * 0.75L)).Value(), -(1 + step));
    // Rounding up past the fraction moves to the next power of two.
    EXPECT_EQ(Real6::From(2 - step * 0.25L).Value(), 2.0L);
}

TEST(Real6, OutOfRange)
{
    EXPECT_THROW(Real6::From(std::ldexp(1.0L, 130)), EMathError);
    EXPECT_THROW(Real6::From(INFINITY), EMathError);
    EXPECT_THROW(Real6::From(NAN), EMathError);
    EXPECT_TRUE(Real6::From(std::ldexp(1.0L, -140)).IsZero());
}

TEST(ShortText, KeepsItsFirstCharacters)
{
    ShortText<3> text("ABCDE");
    EXPECT_EQ(text.Length(), 3);
    EXPECT_EQ(text.View(), "ABC");
    text.Assign("");
    EXPECT_TRUE(text.Empty());
}
