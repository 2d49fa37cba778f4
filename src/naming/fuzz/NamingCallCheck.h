// The checks of a naming call made by the fuzz targets, with the staged
// dictionary: every input ends in a name (result 0) or in its "ERR-" text and
// an empty message, within the host's buffers.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>

#include "naming/NamingCall.h"

inline void NameAndCheck(const std::string& structure, const char* format) {
    const std::string dictionary = SKELVANE_NAMING_DICTIONARY;
    const std::string folder = dictionary.substr(0, dictionary.find_last_of("\\/") + 1);
    char name[601] = {}, second[601] = {}, notes[801] = {}, message[241] = {};
    const int32_t result =
        tavlex::NameStructure(structure.c_str(), format, folder.c_str(), name, second, notes, message, "");
    const size_t length = strnlen(name, sizeof name);
    if (length > 255 || second[0] || notes[0]) std::abort();
    const bool error = std::strncmp(name, "ERR-", 4) == 0;
    if ((result != 0) != error) std::abort();
    if (error && message[0]) std::abort();
    if (result == 310) std::abort(); // the staged dictionary is there
}
