// ByteSet: a set of the integers 0 to 255 in 32 bytes; member n is bit n mod 8
// of byte n div 8.
#pragma once

#include <array>
#include <cstdint>

namespace propengine {

struct ByteSet {
    std::array<uint8_t, 32> bytes{};

    bool Contains(int n) const { return n >= 0 && n <= 255 && (bytes[n >> 3] >> (n & 7)) & 1; }
    void Include(int n)
    {
        if (n >= 0 && n <= 255) bytes[n >> 3] = static_cast<uint8_t>(bytes[n >> 3] | (1u << (n & 7)));
    }
    void Exclude(int n)
    {
        if (n >= 0 && n <= 255) bytes[n >> 3] = static_cast<uint8_t>(bytes[n >> 3] & ~(1u << (n & 7)));
    }
    void Clear() { bytes.fill(0); }
    friend bool operator==(const ByteSet& a, const ByteSet& b) { return a.bytes == b.bytes; }
};

} // namespace propengine
