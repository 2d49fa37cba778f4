// The unsigned 32-bit flag word of atoms, bonds and molecules: single-bit flags
// and small bit fields.
#pragma once

#include <cstdint>

class kvFlags {
public:
    constexpr kvFlags() = default;
    constexpr kvFlags(uint32_t word) : m_word(word) {}

    // The bit must be 0 to 31, since shifting a 32-bit word by 32 or more is undefined.
    constexpr bool TestBit(int bit) const { return (m_word >> bit) & 1u; }
    constexpr void SetBit(int bit, bool on) {
        if (on)
            m_word |= 1u << bit;
        else
            m_word &= ~(1u << bit);
    }
    constexpr uint32_t GetField(int shift, uint32_t mask) const { return (m_word >> shift) & mask; }
    // The mask is given unshifted and clears the old field. The value is not masked, so it must
    // already fit: SetField(4, 2, 3) clears bits 4 and 5, then sets bit 5.
    constexpr void SetField(int shift, uint32_t value, uint32_t mask) {
        m_word = (m_word & ~(mask << shift)) | (value << shift);
    }

    constexpr uint32_t Word() const { return m_word; }
    constexpr kvFlags& operator=(uint32_t word) {
        m_word = word;
        return *this;
    }
    constexpr bool operator==(const kvFlags& other) const { return m_word == other.m_word; }
    constexpr bool operator==(uint32_t word) const { return m_word == word; }

private:
    uint32_t m_word = 0;
};
