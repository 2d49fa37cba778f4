// Strings of the program's resources: string-table entries with "^0".."^3" replaced by
// arguments, and the Mac-style string lists kept as custom "STRI" resources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/portable/Status.h"

// The string-table entry of the id (at most 254 characters) with every "^k" whose argument is
// not empty replaced by it (inserted text is not searched again); empty when there is none.
std::string& Rsrc_GetString(std::string& out, int16_t id, const std::string& a0 = "",
                            const std::string& a1 = "", const std::string& a2 = "",
                            const std::string& a3 = "");
// The index-th (from 1) string of an "STRI" resource, or empty (resource error -50 when the
// index is out of range).
std::string& Rsrc_GetIndString(std::string& out, int16_t id, int16_t index);
// A list of strings, as a string-list resource holds them.
using VwStringList = std::vector<std::string>;
// All strings of an "STRI" resource of the length-byte layout; empty when it is missing.
VwStringList& Rsrc_GetStringList(VwStringList& out, int16_t id);
// The resource error (0, a status or a system error), then cleared.
OSErr Rsrc_Error();
void Rsrc_SetError(OSErr error);

// The placeholder replacement alone, for texts that do not come from resources.
std::string Rsrc_ReplaceArguments(const std::string& text, const std::string& a0, const std::string& a1,
                                  const std::string& a2, const std::string& a3);
// Parses an "STRI" resource image: its index-th string (from 1), false when there is none.
bool Rsrc_StringListEntry(const uint8_t* data, size_t size, int16_t index, std::string& out);
