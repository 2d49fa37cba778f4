// The values behind the export option dialogs: the end-of-line choice and the resolution lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 0 carriage return, 1 line feed, 2 carriage return and line feed; any other value leaves the
// end-of-line string of the text exports unchanged.
void ExportOptions_SetEOL(int32_t value);
// The current end-of-line string.
const std::string& ExportOptions_EOL();

// The entry of a resolution list to preselect for a value: the entry whose text is the value in
// decimal, else the last entry for values above 1440 and the first one otherwise (-1 for an
// empty list).
int32_t ExportOptions_ResolutionIndex(const std::vector<std::string>& entries, int32_t value);
// A chosen entry read as a decimal number and kept within 72..1440.
int32_t ExportOptions_ResolutionFromText(const std::string& text);
