/*
 * Turns preference text into bounded integers. Both parsers rely on ReadSignedDigits, which limits
 * the magnitude while it reads; the caller chooses the limit and decides what may surround the
 * number.
 */
#include "settings/portable/PreferenceText.h"

#include <limits>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// An optionally signed run of digits at text[at]; advances at past it. The magnitude is
// bounded by limit.
std::optional<int64_t> ReadSignedDigits(std::string_view text, size_t& at, int64_t limit) {
    size_t i = at;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // A sign without a digit is refused, and at stays where it was.
    if (i >= text.size() || !IsDigit(text[i])) return std::nullopt;
    int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        // Checked after each digit, so value stays small enough for the next multiplication
        // however long the run is.
        if (value > limit) return std::nullopt;
    }
    at = i;
    return negative ? -value : value;
}

} // namespace

std::optional<int32_t> Prefs_ParseLeadingInt(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    // The limit is 2147483648 so that "-2147483648" passes; the next line refuses that magnitude
    // without the minus. Text after the digits is ignored: "12px" gives 12.
    const auto value = ReadSignedDigits(text, at, int64_t{std::numeric_limits<int32_t>::max()} + 1);
    if (!value || *value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(*value);
}

// On failure, out may already hold the earlier numbers.
bool Prefs_ParseFourIntegers(std::string_view text, int32_t (&out)[4]) {
    constexpr int64_t kLimit = std::numeric_limits<int32_t>::max() / 2;
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        while (at < text.size() && IsSpace(text[at]))
            ++at;
        const auto value = ReadSignedDigits(text, at, kLimit);
        if (!value || *value < -kLimit) return false;
        out[i] = static_cast<int32_t>(*value);
        while (at < text.size() && text[at] == ' ')
            ++at;
        if (i < 3) {
            if (at >= text.size() || text[at] != ',') return false;
            ++at;
        }
    }
    // Anything left after the fourth number fails the whole text, so "1,2,3,4,5" is refused.
    return at == text.size();
}
