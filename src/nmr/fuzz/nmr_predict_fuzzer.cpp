// libFuzzer target of the whole prediction: any bytes as the molfile of a
// proton and a carbon-13 prediction over the shipped data (read once from
// their text sources), and the result document written for every run that
// completes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "nmr/NmrDataFiles.h"
#include "nmr/NmrPrediction.h"
#include "nmr/NmrStatus.h"
#include "nmr/fuzz/NmrFuzzSetup.h"

#include <fstream>
#include <sstream>

namespace {

NmrDataSet g_data[2];

// The data sources: named by the build, or found from this file's place in
// the source tree when the target is built on its own.
std::string DataFolder() {
#ifdef SKELVANE_NMR_DATA_SOURCES
    return SKELVANE_NMR_DATA_SOURCES;
#else
    const std::string file = __FILE__;
    return file.substr(0, file.rfind("/src/")) + "/data/nmr";
#endif
}

void LoadData(NmrDataSet& data, int16_t nucleus) {
    const std::string suffix = NMR_NucleusSuffix(nucleus);
    const std::string folder = DataFolder();
    data.nucleus = nucleus;
    std::ifstream substructures(folder + "/substr." + suffix, std::ios::binary);
    std::ifstream increments(folder + "/increm." + suffix, std::ios::binary);
    std::ostringstream s, i;
    s << substructures.rdbuf();
    i << increments.rdbuf();
    if (NMR_ReadSubstructureText(s.str(), data) != kNmrOk || NMR_ReadIncrementText(i.str(), data) != kNmrOk) {
        std::fprintf(stderr, "cannot read the NMR data sources in %s\n", folder.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    nmr_fuzz::LoadElements();
    LoadData(g_data[0], kNmrNucleusH1);
    LoadData(g_data[1], kNmrNucleusC13);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    for (int k = 0; k < 2; ++k) {
        NmrMolecule molecule;
        molecule.nucleus = g_data[k].nucleus;
        if (NMR_ReadMolfile(molecule, text) != kNmrOk) return 0;
        NmrRun run;
        run.data = &g_data[k];
        if (NMR_Predict(molecule, run) < 0) continue;
        std::string document;
        NMR_BuildResultDocument(molecule, document, molecule.nucleus);
    }
    return 0;
}
