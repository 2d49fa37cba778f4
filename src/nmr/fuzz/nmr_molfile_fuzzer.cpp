// libFuzzer target of the NMR molecule input: any bytes either read as a
// molfile or give a status; what reads is typed and its rings perceived, for
// both nuclei.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "nmr/NmrMolecule.h"
#include "nmr/NmrRings.h"
#include "nmr/NmrStatus.h"
#include "nmr/fuzz/NmrFuzzSetup.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    nmr_fuzz::LoadElements();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int16_t nucleus : {kNmrNucleusH1, kNmrNucleusC13}) {
        NmrMolecule molecule;
        if (NMR_ReadMolfile(molecule, text) != kNmrOk) return 0;
        NmrGraph graph;
        if (NMR_BuildGraph(molecule, graph, nucleus) == kNmrOk) NMR_PerceiveRings(graph, nucleus);
    }
    return 0;
}
