// Small value types of the naming engine: the 256-member atom set, the
// length-prefixed text of fixed maximum length, and the locant pair.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavlex {

// A bit set over 0..255; member k is atom k (member 0 is never used for atoms).
// Some services also use it as a set of bond codes.
struct AtomSet {
    std::array<uint8_t, 32> bits{};

    bool Has(int k) const { return k >= 0 && k < 256 && (bits[k >> 3] >> (k & 7)) & 1; }
    void Add(int k) {
        if (k >= 0 && k < 256) bits[k >> 3] |= uint8_t(1u << (k & 7));
    }
    void Remove(int k) {
        if (k >= 0 && k < 256) bits[k >> 3] &= uint8_t(~(1u << (k & 7)));
    }
    void Clear() { bits.fill(0); }
    bool Empty() const {
        for (uint8_t b : bits)
            if (b) return false;
        return true;
    }
    // Empty, or holding nothing but member 0.
    bool EmptyOfAtoms() const {
        if (bits[0] & 0xFE) return false;
        for (size_t i = 1; i < bits.size(); ++i)
            if (bits[i]) return false;
        return true;
    }
    // Lowest member, or -1 when empty.
    int Lowest() const {
        for (size_t i = 0; i < bits.size(); ++i)
            if (bits[i]) return int(i) * 8 + std::countr_zero(bits[i]);
        return -1;
    }
    int Count() const {
        int n = 0;
        for (uint8_t b : bits)
            n += std::popcount(b);
        return n;
    }
    // Every member is one of other's too.
    bool IsSubsetOf(const AtomSet& other) const {
        for (size_t i = 0; i < bits.size(); ++i)
            if (bits[i] & ~other.bits[i]) return false;
        return true;
    }
    bool operator==(const AtomSet&) const = default;
};

// A text of at most N bytes (N below 256), as the engine keeps its names,
// locants and paths. Any byte, NUL included, may stand in it; appending beyond
// the maximum cuts the text there.
template <size_t N> struct ShortText {
    static_assert(N < 256, "a length byte holds the length");
    static constexpr size_t kMax = N;
    uint8_t length = 0;
    std::array<uint8_t, N> bytes{};

    ShortText() = default;
    ShortText(std::string_view s) { Assign(s); }

    size_t Size() const { return length; }
    bool Empty() const { return length == 0; }
    void Clear() { length = 0; }
    uint8_t operator[](size_t i) const { return i < length ? bytes[i] : 0; }
    uint8_t& At(size_t i) { return bytes[i]; }
    uint8_t Back() const { return length ? bytes[length - 1] : 0; }
    void PopBack() {
        if (length) --length;
    }
    void Push(uint8_t c) {
        if (length < N) bytes[length++] = c;
    }
    void Append(std::string_view s) {
        for (char c : s)
            Push(uint8_t(c));
    }
    template <size_t M> void Append(const ShortText<M>& t) {
        for (size_t i = 0; i < t.Size(); ++i)
            Push(t[i]);
    }
    void Assign(std::string_view s) {
        Clear();
        Append(s);
    }
    // Keeps the first n bytes.
    void Truncate(size_t n) {
        if (n < length) length = uint8_t(n);
    }
    void Erase(size_t at, size_t count = 1) {
        if (at >= length) return;
        if (count > length - at) count = length - at;
        for (size_t i = at; i + count < length; ++i)
            bytes[i] = bytes[i + count];
        length = uint8_t(length - count);
    }
    // Inserts a byte before position at; the last byte falls off a full text.
    void Insert(size_t at, uint8_t c) {
        if (at > length) at = length;
        if (length < N) ++length;
        for (size_t i = length - 1; i > at; --i)
            bytes[i] = bytes[i - 1];
        if (at < length) bytes[at] = c;
    }
    std::string Str() const { return std::string(reinterpret_cast<const char*>(bytes.data()), length); }
    std::string_view View() const {
        return std::string_view(reinterpret_cast<const char*>(bytes.data()), length);
    }
    bool operator==(std::string_view s) const { return View() == s; }
    template <size_t M> bool operator==(const ShortText<M>& t) const { return View() == t.View(); }
};

// Byte-wise comparison of two texts, shorter first on a common start: -1, 0, 1.
template <size_t A, size_t B> int CompareTexts(const ShortText<A>& a, const ShortText<B>& b) {
    const size_t n = a.Size() < b.Size() ? a.Size() : b.Size();
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    if (a.Size() == b.Size()) return 0;
    return a.Size() < b.Size() ? -1 : 1;
}

// A locant: its number and its letter byte.
struct LocantPair {
    uint8_t number = 0;
    uint8_t letter = 0;
    bool operator==(const LocantPair&) const = default;
};

inline bool operator<(const LocantPair& a, const LocantPair& b) {
    return a.number != b.number ? a.number < b.number : a.letter < b.letter;
}

// Texts of at most 44 bytes: paths, numberings and locant sets (one byte each).
using AtomText = ShortText<44>;
// Texts of at most 16 bytes: one locant.
using LocantText = ShortText<16>;
// Texts of at most 200 bytes: a name part.
using NamePart = ShortText<200>;
// Texts of at most 255 bytes: a whole name.
using NameString = ShortText<255>;
// Up to 44 candidate numberings or locant sets; a list ends at its first empty slot.
using NumberingSlots = std::array<AtomText, 44>;

} // namespace tavlex
