// Set-up shared by the format fuzz targets: loads the element and isotope
// table once from the file named by SKELVANE_ISOTOPES_TABLE at build time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/kvIsotopes.h"
#include "core/kvPeriodicTable.h"

namespace formats_fuzz {

inline int16_t ReadIsotopesTable(bool* force, std::string* text)
{
    if (*force || text->empty()) {
        std::ifstream in(SKELVANE_ISOTOPES_TABLE, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        *text = all.str();
    }
    *force = true;
    return 0;
}

inline void LoadElements()
{
    if (kvPeriodicTable::Instance().Count() <= 0) kvPeriodicTable::Instance().LoadBuiltIn();
    kvIsotopeTableHost host;
    host.readIfNewer = ReadIsotopesTable;
    Elements_SetHost(host);
    if (Elements_Load() != 0) {
        std::fprintf(stderr, "cannot load the isotope table %s\n", SKELVANE_ISOTOPES_TABLE);
        std::abort();
    }
}

} // namespace formats_fuzz
