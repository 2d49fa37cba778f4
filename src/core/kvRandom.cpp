/*
 * Advances the seed modulo 2^32 and scales its bits 16 to 30 onto the range from low to high.
 */
#include "core/kvRandom.h"

int32_t kvRandom::Next() {
    m_seed = m_seed * 214013u + 2531011u;
    const int64_t r = (m_seed >> 16) & 0x7FFF;
    const int64_t product = (static_cast<int64_t>(m_high) - m_low + 1) * r;
    int64_t q = product / 32768; // floor, also for an inverted range
    // Division truncates towards zero, so a negative inexact quotient needs one less.
    if (product % 32768 != 0 && product < 0) --q;
    return static_cast<int32_t>(m_low + q);
}
