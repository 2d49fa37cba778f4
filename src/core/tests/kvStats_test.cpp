/*
 * Checks hashes, a prime search, value statistics and the scaling of coordinates against fixed
 * numbers. The last two are linked: kvStats objects, built directly or from a molecule's atoms, go
 * into kvCoordScale::Compute, which settles an offset and a scale for each axis, and Apply then
 * changes a point in place. Compute has to run before the offsets and scales are read.
 */
#include "core/kvCoordScale.h"
#include "core/kvHash.h"
#include "core/kvStats.h"

#include "core/kvAtom.h"
#include "core/kvMolecule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

TEST(kvHash, SumXorAndShiftOfSmallBlocks)
{
    const unsigned char bytes[] = {1, 2, 3, 4, 5};
    const uint32_t word = 67305985;  // 04 03 02 01
    // The first four bytes form one little-endian word, and the leftover byte 5 is added as the
    // tail.
    EXPECT_EQ(word + 5, kvHashSum(bytes, 5));
    EXPECT_EQ(word ^ 5, kvHashXor(bytes, 5));
    // The word 0x04030201 rotated left by 13 bits is 0x60402080; with the tail 5 it becomes
    // 0x60402085 = 1614815365.
    EXPECT_EQ(1614815365u, kvHashShift(bytes, 5));
    EXPECT_EQ((word + 5) % 1000, kvHashSum(bytes, 5, 1000));
    // A modulus of 0 means no reduction: the sum is the plain word 67305985, which leaves 10 here.
    EXPECT_EQ(10u, kvHashSum(bytes, 4, 0) % 67305975) << "a whole word has no tail";

    EXPECT_EQ(0u, kvHashSum(bytes, 0));
    EXPECT_EQ(0u, kvHashXor(bytes, 0));
    EXPECT_EQ(0u, kvHashShift(bytes, 0));
}

TEST(kvHash, JenkinsOverBlocksAndTails)
{
    struct Case {
        std::string text;
        uint32_t initial;
        uint32_t expected;
    };
    // The lengths 0, 1, 12 and 30 cover no data, a tail alone, one whole 12-byte block, and two
    // blocks with a tail of 6. The last row shows that the initial value enters the result.
    const Case cases[] = {
        {"", 0, 3175731469u},
        {"a", 0, 703514648u},
        {"abcdefghijkl", 0, 186334885u},
        {"Four score and seven years ago", 0, 1358053963u},
        {"Four score and seven years ago", 1, 2313072254u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, kvHashJenkins(c.text.data(), c.text.size(), c.initial))
            << "\"" << c.text << "\" from " << c.initial;
    EXPECT_EQ(1358053963u % 97, kvHashJenkins(cases[3].text.data(), cases[3].text.size(), 0, 97));
}

TEST(kvNextPrime, SmallestOddPrimeAtOrAbove)
{
    // Only odd results occur, so 2 gives 3, and 1 counts as a valid answer for 0 and 1. The last
    // row must end at the largest 32-bit int without stepping past it.
    const int cases[][2] = {{8, 11}, {9, 11}, {13, 13}, {24, 29}, {3, 3},
                            {2, 3},  {1, 1},  {0, 1},   {2147483646, 2147483647}};
    for (const auto& c : cases)
        EXPECT_EQ(c[1], kvNextPrime(c[0])) << c[0];
}

TEST(kvStats, SummaryOfValues)
{
    const kvStats stats({1, 2, 3});
    EXPECT_DOUBLE_EQ(2, stats.Mean());
    EXPECT_DOUBLE_EQ(1, stats.Min());
    EXPECT_DOUBLE_EQ(3, stats.Max());
    // The squared deviations sum to 2 and are divided by n - 1 = 2; dividing by n would give about
    // 0.816.
    EXPECT_DOUBLE_EQ(1, stats.StdDev()) << "sample standard deviation";
    EXPECT_FALSE(stats.TooFew());

    kvStats mixed;
    for (double v : {4.0, -2.5, 7.0, 0.0})
        mixed.Add(v);
    EXPECT_DOUBLE_EQ(-2.5, mixed.Min());
    EXPECT_DOUBLE_EQ(7, mixed.Max());
    // The minimum was already read above, so a remembered result would still say -2.5.
    mixed.Add(-9);
    EXPECT_DOUBLE_EQ(-9, mixed.Min()) << "adding a value recomputes";
    EXPECT_EQ(5, mixed.Count());
}

TEST(kvStats, FewValues)
{
    const kvStats one({4.5});
    EXPECT_TRUE(one.TooFew());
    EXPECT_DOUBLE_EQ(0, one.StdDev());
    EXPECT_DOUBLE_EQ(4.5, one.Mean());

    const kvStats none;
    EXPECT_TRUE(none.TooFew());
    EXPECT_DOUBLE_EQ(0, none.Mean());
    EXPECT_DOUBLE_EQ(0, none.Min());
}

namespace {

kvStats Values(std::initializer_list<double> values)
{
    return kvStats(std::vector<double>(values));
}

}  // namespace

TEST(kvCoordScale, SpreadKeptForTheDumpDividesByNSquaredLessOne)
{
    // n * sum(x^2) - sum(x)^2 = 3 * 14 - 36 = 6, divided by 3 * 3 - 1 = 8. A single value would
    // make that divisor 0, so it has to give 0 by a separate rule.
    EXPECT_DOUBLE_EQ(std::sqrt(6.0 / 8.0), kvCoordScale::ClusterSpread(Values({1, 2, 3})));
    EXPECT_DOUBLE_EQ(0, kvCoordScale::ClusterSpread(Values({5})));
}

TEST(kvCoordScale, OffsetAndScalePerAxis)
{
    struct Case {
        const char* name;
        kvStats values;
        bool shiftOnlyClusters, roomForSign;
        double offset, scale;
    };
    std::vector<double> wide = {10, 110};
    wide.insert(wide.end(), 100, 60.0);
    std::vector<double> clustered = {10, 11};
    clustered.insert(clustered.end(), 49, 10.43);
    // The scale is the power of ten that fits the largest value into three digits: 9.99 * 100 =
    // 999. Room for a sign costs one digit, so 5 gets 10 instead of 100. Clustered values are
    // shifted to start at 0 first: 10 to 110 with a spread near 7, under a tenth of the range,
    // becomes 0 to 100 and keeps scale 1.
    const Case cases[] = {
        {"0..9.99", Values({0, 4.2, 9.99}), true, false, 0, 100},
        {"10..99.9", Values({10, 55, 99.9}), true, false, 0, 10},
        {"all equal", Values({3.5, 3.5, 3.5}), true, false, 0, 1},
        {"one value", Values({42}), true, false, 0, 1},
        {"negative, shifting all", Values({-4, 1, 5}), false, false, 4, 100},
        {"negative, sign room", Values({-5, 5}), true, true, 0, 10},
        {"negative, no sign room", Values({-5, 5}), true, false, 0, 100},
        {"clustered in a wide range", kvStats(wide), true, false, -10, 1},
        // The correct standard deviation (0.1009) would not count this as
        // clustered; the dump's spread (0.09996) does.
        {"clustered by the dump's spread", kvStats(clustered), true, false, -10, 100},
    };
    for (const Case& c : cases) {
        kvCoordScale scale;
        scale.Compute(c.values, c.values, kvStats(), 3, c.shiftOnlyClusters, c.roomForSign);
        EXPECT_DOUBLE_EQ(c.offset, scale.Offset(kvCoordScale::X)) << c.name;
        EXPECT_DOUBLE_EQ(c.scale, scale.Scale(kvCoordScale::X)) << c.name;
        EXPECT_DOUBLE_EQ(c.scale, scale.Scale(kvCoordScale::Y)) << c.name;
        EXPECT_DOUBLE_EQ(1, scale.Scale(kvCoordScale::Z)) << c.name << ": no z values";
        EXPECT_TRUE(scale.IsComputed());
    }
    // Guards the last row: it tells the two spreads apart only while the sample deviation stays at
    // or above 0.1.
    EXPECT_GE(kvStats(clustered).StdDev(), 0.1);
}

TEST(kvCoordScale, MoleculeAxesAreScaledApart)
{
    kvMolecule molecule;
    const double xs[] = {2, 2, 2}, ys[] = {-3.5, 0, 4.25};
    for (int i = 0; i < 3; ++i)
        molecule.AddAtom(kvAtom::Create(6, xs[i], ys[i]));
    kvCoordScale scale;
    scale.Compute(molecule, 3, true, false);
    EXPECT_DOUBLE_EQ(1, scale.Scale(kvCoordScale::X)) << "equal x keeps scale 1";
    EXPECT_DOUBLE_EQ(0, scale.Offset(kvCoordScale::X));
    // The negative y is neither shifted nor given a digit, so 4.25 decides alone: 425 fits three
    // digits, 4250 would not.
    EXPECT_DOUBLE_EQ(100, scale.Scale(kvCoordScale::Y));

    kvPoint3 p(2, 4.25, 0);
    scale.Apply(p);
    EXPECT_DOUBLE_EQ(2, p.x);
    EXPECT_DOUBLE_EQ(425, p.y);
    EXPECT_DOUBLE_EQ(0, p.z);
}
