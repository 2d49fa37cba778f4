// Short text of up to N 8-bit characters: a length byte and room for N
// characters, as the records of the property engine hold them. Assigning a
// longer text keeps its first N characters.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace propengine {

template <int N> class ShortText {
    static_assert(N >= 1 && N <= 255, "a short text holds 1 to 255 characters");

public:
    constexpr ShortText() = default;
    constexpr ShortText(std::string_view text) { Assign(text); }

    constexpr void Assign(std::string_view text)
    {
        m_length = static_cast<uint8_t>(std::min<size_t>(text.size(), N));
        for (int i = 0; i < m_length; ++i) m_chars[i] = text[i];
    }
    constexpr void Clear() { m_length = 0; }

    constexpr int Length() const { return m_length; }
    constexpr bool Empty() const { return m_length == 0; }
    constexpr std::string_view View() const { return std::string_view(m_chars, m_length); }
    std::string Str() const { return std::string(View()); }
    constexpr char operator[](int i) const { return m_chars[i]; }

    friend constexpr bool operator==(const ShortText& a, const ShortText& b) { return a.View() == b.View(); }
    friend constexpr bool operator==(const ShortText& a, std::string_view b) { return a.View() == b; }

private:
    uint8_t m_length = 0;
    char m_chars[N] = {};
};

} // namespace propengine
