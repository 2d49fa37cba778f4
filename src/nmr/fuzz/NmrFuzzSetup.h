// Set-up shared by the NMR fuzz targets: the element table, loaded once from
// the file named by SKELVANE_ISOTOPES_TABLE at build time, and the shipped
// data of both nuclei, read once for the process from their text sources.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/kvIsotopes.h"
#include "nmr/NmrDataFiles.h"
#include "nmr/NmrStatus.h"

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

// The data sources: named by the build, or found from this file's place in
// the source tree when a target is built on its own.
inline std::string DataFolder() {
#ifdef SKELVANE_NMR_DATA_SOURCES
    return SKELVANE_NMR_DATA_SOURCES;
#else
    const std::string file = __FILE__;
    return file.substr(0, file.rfind("/src/")) + "/data/nmr";
#endif
}

inline std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The shipped data of a nucleus, read on first use and kept for the process,
// as the program keeps the data it loads; the targets that predict share
// them. A source that cannot be read stops the process.
inline const NmrDataSet& ShippedData(int16_t nucleus) {
    static NmrDataSet data[2];
    NmrDataSet& d = data[nucleus == kNmrNucleusC13 ? 1 : 0];
    if (d.nucleus == 0) {
        const std::string folder = DataFolder();
        const std::string suffix = NMR_NucleusSuffix(nucleus);
        d.nucleus = nucleus;
        if (NMR_ReadSubstructureText(ReadWhole(folder + "/substr." + suffix), d) != kNmrOk ||
            NMR_ReadIncrementText(ReadWhole(folder + "/increm." + suffix), d) != kNmrOk) {
            std::fprintf(stderr, "cannot read the NMR data sources in %s\n", folder.c_str());
            std::abort();
        }
    }
    return d;
}

} // namespace nmr_fuzz
