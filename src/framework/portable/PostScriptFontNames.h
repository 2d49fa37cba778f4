// PostScript font names of the common families, by face name and style, for PostScript output
// when no type manager can be asked.
#pragma once

#include <cstdint>
#include <string>

// The PostScript name of the face (compared ignoring case) in the style (bit 1 bold, bit 2
// italic). A face not in the table takes the names of its kind of family, the high four bits of
// its pitch-and-family byte: Helvetica for a sans-serif face (0x20), Courier for a fixed-pitch
// one (0x30), the Times names for any other.
std::string Font_PostScriptNameFromTable(const std::string& faceName, uint8_t style, uint8_t pitchAndFamily = 0);
