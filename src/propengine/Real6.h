// Real6: the six-byte real in which the property engine stores every real
// value. Byte 0 is the exponent biased by 129 (0 means the value 0); bytes 1 to
// 5 hold a 39-bit fraction, least significant byte first, with the sign in the
// top bit of byte 5. Arithmetic happens in long double; storing rounds to nearest.
#pragma once

#include <array>
#include <cstdint>

namespace propengine {

struct Real6 {
    std::array<uint8_t, 6> bytes{};

    // Rounds to the nearest Real6; values too small for the format become 0.
    // Raises EMathError for infinities, NaNs and values too large to store.
    static Real6 From(long double value);
    // The exact value (every Real6 is also exactly a double).
    long double Value() const;

    bool IsZero() const { return bytes[0] == 0; }
    friend bool operator==(const Real6& a, const Real6& b) { return a.bytes == b.bytes; }
};

// The value rounded through a Real6: what a stored step of a computation keeps.
inline long double Stored(long double value) { return Real6::From(value).Value(); }

} // namespace propengine
