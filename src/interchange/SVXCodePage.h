// Conversion of interchange texts between the Windows code pages they are
// stored in and the UTF-8 of the XML form.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The code page that in-memory texts use by default (1252 unless set).
int SVXAnsiCodePage();
// Sets it; false (and no change) for a code page without a table.
bool SVXSetAnsiCodePage(int codePage);
// Whether the library can convert this code page.
bool SVXHasCodePage(int codePage);

// Code page bytes to UTF-16 units and back. The encoder writes `replacement`
// for units the code page lacks and counts them in *replaced when given.
std::vector<uint16_t> SVXCodePageToUTF16(int codePage, const std::string& text);
std::string SVXUTF16ToCodePage(int codePage, const std::vector<uint16_t>& units, char replacement,
                               size_t* replaced = nullptr);

// Text in the ANSI code page to UTF-8.
std::string SVXConvertToUTF8(const std::string& text);
// UTF-8 to text in the first candidate code page that holds every character
// (the one with the fewest replacements otherwise), with that code page.
std::pair<std::string, int> SVXConvertFromUTF8(const std::string& utf8);
std::string SVXConvertFromUTF8Text(const std::string& utf8);
