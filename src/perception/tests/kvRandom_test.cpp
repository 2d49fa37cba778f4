/*
 * Pins the exact numbers kvRandom draws for a seed, their scaling into a range that includes both
 * ends, and, on Windows, step by step agreement with the runtime's own rand().
 */
#include "core/kvRandom.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
// The C runtime's well-known rand() sequence after srand(1).
TEST(kvRandom, FullRangeFollowsTheRuntimeSequence) {
    const struct {
        uint32_t seed;
        int32_t values[5];
    } cases[] = {
        {1, {41, 18467, 6334, 26500, 19169}},
    };
    for (const auto& c : cases) {
        kvRandom random(0, 32767, c.seed);
        for (int32_t expected : c.values)
            EXPECT_EQ(random.Next(), expected) << "seed " << c.seed;
    }
}

TEST(kvRandom, ScaledIntoTheRange) {
    kvRandom small(0, 20, 1);
    // A range of 0 to 20 has 21 values. The second draw, 18467, gives 21 * 18467 / 32768 = 11.8,
    // cut to 11.
    const int32_t expected[] = {0, 11, 4, 16, 12}; // floor(21 r / 32768)
    for (int32_t e : expected)
        EXPECT_EQ(small.Next(), e);
    kvRandom shifted(-5, 5, 7);
    for (int i = 0; i < 1000; ++i) {
        const int32_t v = shifted.Next();
        ASSERT_TRUE(v >= -5 && v <= 5) << v;
    }
    kvRandom single(3, 3, 99);
    EXPECT_EQ(single.Next(), 3);
}

#ifdef _WIN32
// Built against the Windows C runtime: compare with its own rand().
TEST(kvRandom, EqualsTheWindowsRuntime) {
    // The last seed exceeds the signed 32-bit range, so seeds must be handled as unsigned.
    for (uint32_t seed : {0u, 1u, 42u, 4000000000u}) {
        std::srand(seed);
        kvRandom random(0, 32767, seed);
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(random.Next(), std::rand()) << "seed " << seed << " step " << i;
    }
}
#endif
} // namespace
