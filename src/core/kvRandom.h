// kvRandom: the library's small pseudo-random generator of integers in
// [low, high]; the same linear congruential sequence as the C runtime's
// rand() after srand(seed), so that a seed gives the same numbers everywhere.
#pragma once

#include <cstdint>

class kvRandom {
public:
    kvRandom(int32_t low, int32_t high, uint32_t seed) : m_seed(seed), m_low(low), m_high(high) {}
    // The next integer in [low, high].
    int32_t Next();
    uint32_t Seed() const { return m_seed; }

private:
    uint32_t m_seed;
    int32_t m_low;
    int32_t m_high;
};
