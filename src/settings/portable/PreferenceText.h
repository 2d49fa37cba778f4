// The numbers kept as text in the preferences: a leading decimal number, and the four
// comma-separated integers of a saved window rectangle. Preference values come from the
// user's registry, which anyone may edit, so every text either parses or is refused whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A signed decimal number at the start of the text (white space skipped); none when the text
// does not begin with one or it does not fit 32 bits.
std::optional<int32_t> Prefs_ParseLeadingInt(std::string_view text);

// Exactly four integers separated by commas, blanks allowed after each number, nothing else;
// each within half the 32-bit range, so that differences and sums of two stay in range.
bool Prefs_ParseFourIntegers(std::string_view text, int32_t (&out)[4]);
