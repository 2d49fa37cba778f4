// Character classes of a text's layout: which characters are set as subscripts (0x20) or
// superscripts (0x40). Runs with one script bit set their characters so; runs in the formula
// face (both bits) are read as chemical formulas, whose counts sink and whose charges rise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/portable/TextStyleRun.h"

namespace CharClass {
constexpr uint8_t Normal = 0;
constexpr uint8_t Subscript = 0x20;
constexpr uint8_t Superscript = 0x40;
} // namespace CharClass

// Hyphen, en dash and em dash of the Windows Latin-1 code page.
bool IsDash(uint8_t c);
// Bullet and middle dot.
bool IsDot(uint8_t c);

// Tells whether a byte leads a double-byte character of the text's code page.
using LeadBytePredicate = bool (*)(uint8_t c);

// One class per character of text under runs (sorted by start, the first at 0); decimal is
// the locale's decimal separator; isLead may be none for single-byte text.
std::vector<uint8_t> Text_ClassifyCharacters(const std::string& text, const std::vector<TextStyleRun>& runs,
                                             char decimal, LeadBytePredicate isLead = nullptr);
