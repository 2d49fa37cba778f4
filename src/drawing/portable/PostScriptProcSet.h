// The "skeldict30" procedure set that PostScript pictures rely on, as the two string lists the
// prolog writes: each string is one line of PostScript ending in CR LF, at most 77 characters long
// so that the sink never cuts it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int16_t kPostScriptProcSetList = 257;     // definers, short names, variables, drawing procedures
constexpr int16_t kPostScriptProcSetTextList = 263; // page setup, encoding, fonts and text blocks

// The strings of a list; empty for any other id.
const std::vector<std::string>& PostScript_StringList(int16_t id);
