// PostScript font names of the common families, by face name and style, for PostScript output
// when no type manager can be asked.
#pragma once

#include <cstdint>
#include <string>

// The PostScript name of the face (compared ignoring case) in the style (bit 1 bold, bit 2
// italic); a face not in the table gives the Times names.
std::string Font_PostScriptNameFromTable(const std::string& faceName, uint8_t style);
