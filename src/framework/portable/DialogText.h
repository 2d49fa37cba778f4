// Text rules of dialog items that need no window: substitution of the strings given to
// VwDialog::ParamText, the number format of real items and the characters numeric edits take.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Numeric formats of an edit item: 0 none, 1 string binding, 2 integer binding, 3 real binding.
enum : int32_t { kFormatNone = 0, kFormatString = 1, kFormatInteger = 2, kFormatReal = 3 };

// Replaces "^" and the character '0' + n by string n of the list; a caret whose next character
// names no string is dropped with it, a caret at the end is dropped; inserted strings are not
// scanned again.
std::string Text_SubstituteParams(const std::string& text, const std::vector<std::string>& strings);
// Fixed notation with the decimals, then without trailing zeros and a trailing point.
std::string Dialog_FormatDouble(double value, int32_t decimals);
// Whether a numeric format takes the character (control characters always pass).
bool Dialog_FormatAllowsChar(int32_t format, char character);
