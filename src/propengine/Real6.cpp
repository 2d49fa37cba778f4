/*
 * Packs a long double into the six-byte format and unpacks it; From builds exponent, fraction and
 * sign, and Value reverses the same steps.
 */
#include "propengine/Real6.h"

#include "propengine/EngineErrors.h"

#include <cmath>

namespace propengine {

namespace {
constexpr int kBias = 129;
constexpr int kFractionBits = 39;
} // namespace

// For 1.5 the biased exponent is 129 and the fraction 0.5 * 2^39, so byte 0 is 129 and byte 5 is
// 0x40; -1.5 gives 0xC0 there.
Real6 Real6::From(long double value)
{
    Real6 r;
    if (value == 0) return r;
    if (!std::isfinite(value)) throw EMathError("Invalid floating point operation");
    const bool negative = value < 0;
    int exponent = 0;
    // value = m * 2^exponent with 0.5 <= m < 1, so value = (2m) * 2^(exponent - 1).
    const long double mantissa = std::frexp(std::fabs(value), &exponent);
    long double fraction = std::rint(std::ldexp(2 * mantissa - 1, kFractionBits));
    int biased = exponent - 1 + kBias;
    // Rounding can carry to a full 2^39, as for 1.9999999999999, which becomes fraction 0 with the
    // exponent one higher, exactly 2.
    if (fraction >= std::ldexp(1.0L, kFractionBits)) {
        fraction = 0;
        ++biased;
    }
    if (biased < 1) return r;
    if (biased > 255) throw EMathError("Floating point overflow");
    uint64_t bits = static_cast<uint64_t>(fraction);
    r.bytes[0] = static_cast<uint8_t>(biased);
    for (int i = 1; i <= 5; ++i) {
        r.bytes[i] = static_cast<uint8_t>(bits & 0xFF);
        bits >>= 8;
    }
    if (negative) r.bytes[5] |= 0x80;
    return r;
}

long double Real6::Value() const
{
    if (bytes[0] == 0) return 0;
    uint64_t bits = 0;
    for (int i = 5; i >= 1; --i) bits = (bits << 8) | bytes[i];
    // Drops the sign, which sits above the 39 fraction bits in byte 5.
    bits &= (uint64_t{1} << kFractionBits) - 1;
    const long double magnitude =
        std::ldexp(1 + std::ldexp(static_cast<long double>(bits), -kFractionBits), bytes[0] - kBias);
    return (bytes[5] & 0x80) ? -magnitude : magnitude;
}

} // namespace propengine
