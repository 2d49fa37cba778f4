// Text helpers of the JCAMP-DX reader: comparisons ignoring case, list items of comma-separated
// values, and numbers read the way the records write them (leading spaces skipped, reading stops
// at the first character that does not fit, nothing read gives 0).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

std::string JcampText_Lower(std::string_view text);
bool JcampText_EqualsNoCase(std::string_view a, std::string_view b);
bool JcampText_ContainsNoCase(std::string_view text, std::string_view part);
// Item i of a comma-separated text, untrimmed; empty when there is no such item.
std::string_view JcampText_ListItem(std::string_view text, int32_t i);
// Spaces removed at both ends.
std::string_view JcampText_Trim(std::string_view text);
double JcampText_Decimal(std::string_view text);
// Clamped to the 64-bit range.
int64_t JcampText_Integer(std::string_view text);
