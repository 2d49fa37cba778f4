// Test helpers for the files the build stages: a file's bytes, and the shipped element table that
// the isotope host reads (SKELVANE_STAGED_ITEMS names the staged items folder).
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace shipped_test {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline int16_t ReadShippedTable(bool* force, std::string* text) {
    if (*force || text->empty()) *text = ReadFile(std::string(SKELVANE_STAGED_ITEMS) + "/Isotopes Table.txt");
    *force = true;
    return 0;
}

} // namespace shipped_test
