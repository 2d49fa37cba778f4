// Set-up shared by the NMR fuzz targets: the element table, loaded once from
// the file named by SKELVANE_ISOTOPES_TABLE at build time.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/kvIsotopes.h"

namespace nmr_fuzz {

inline int16_t ReadIsotopesTable(bool* force, std::string* text) {
    std::ifstream in(SKELVANE_ISOTOPES_TABLE, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    *force = true;
    return 0;
}

inline void LoadElements() {
    Elements_SetHost({ReadIsotopesTable, nullptr});
    if (Elements_Load() != 0) {
        std::fprintf(stderr, "cannot load the isotope table %s\n", SKELVANE_ISOTOPES_TABLE);
        std::abort();
    }
}

} // namespace nmr_fuzz
