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
    bool Empty() const
    {
        for (uint8_t b : bytes)
            if (b != 0) return false;
        return true;
    }
    // Every member of this set is also a member of other.
    bool SubsetOf(const ByteSet& other) const
    {
        for (int i = 0; i < 32; ++i)
            if ((bytes[i] & ~other.bytes[i]) != 0) return false;
        return true;
    }
    friend bool operator==(const ByteSet& a, const ByteSet& b) { return a.bytes == b.bytes; }
    friend ByteSet operator|(const ByteSet& a, const ByteSet& b) { return Combine(a, b, [](int x, int y) { return x | y; }); }
    friend ByteSet operator&(const ByteSet& a, const ByteSet& b) { return Combine(a, b, [](int x, int y) { return x & y; }); }
    // The symmetric difference.
    friend ByteSet operator^(const ByteSet& a, const ByteSet& b) { return Combine(a, b, [](int x, int y) { return x ^ y; }); }
    // The members of a that are not members of b.
    friend ByteSet operator-(const ByteSet& a, const ByteSet& b) { return Combine(a, b, [](int x, int y) { return x & ~y; }); }

private:
    template <typename Op> static ByteSet Combine(const ByteSet& a, const ByteSet& b, Op op)
    {
        ByteSet r;
        for (int i = 0; i < 32; ++i) r.bytes[i] = static_cast<uint8_t>(op(a.bytes[i], b.bytes[i]));
        return r;
    }
};

} // namespace propengine
