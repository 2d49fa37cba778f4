// The font name table: which Windows family stands for a Mac family named in a document, and
// back. It holds the six standard pairs, every family the font enumeration meets (mapped to
// itself) and every unknown Mac name looked up (mapped to "Arial").
#pragma once

#include <string>

// The Windows name of the first pair with that Mac name; with none, "Arial", and the pair
// {"Arial", name} is appended.
std::string& Font_NameMapToWindows(std::string& out, const std::string& macName);
// The Mac name of the first pair with that Windows name; with none, the name itself.
std::string& Font_NameMapToMac(std::string& out, const std::string& windowsName);
void Font_NameMapAdd(const std::string& windowsName, const std::string& macName);
// Appends the six standard pairs.
void Font_NameMapInit();
// Empties the table, registers its release with the exit procedures and fills it again.
void Font_NameMapReset();
// Number of pairs (for tests and diagnostics).
size_t Font_NameMapSize();
