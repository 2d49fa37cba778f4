// libFuzzer target of the whole prediction: any bytes as the molfile of a
// proton and a carbon-13 prediction over the shipped data (read once from
// their text sources), and the result document written for every run that
// completes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "nmr/NmrDataFiles.h"
#include "nmr/NmrPrediction.h"
#include "nmr/NmrStatus.h"
#include "nmr/fuzz/NmrFuzzSetup.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    nmr_fuzz::LoadElements();
    nmr_fuzz::ShippedData(kNmrNucleusH1);
    nmr_fuzz::ShippedData(kNmrNucleusC13);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    for (const int16_t nucleus : {kNmrNucleusH1, kNmrNucleusC13}) {
        const NmrDataSet& data = nmr_fuzz::ShippedData(nucleus);
        NmrMolecule molecule;
        molecule.nucleus = data.nucleus;
        if (NMR_ReadMolfile(molecule, text) != kNmrOk) return 0;
        NmrRun run;
        run.data = &data;
        if (NMR_Predict(molecule, run) < 0) continue;
        std::string document;
        NMR_BuildResultDocument(molecule, document, molecule.nucleus);
    }
    return 0;
}
