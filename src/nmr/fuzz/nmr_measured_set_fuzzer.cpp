// libFuzzer target of the measured-shift set reader of the table fit and its
// accuracy report: any bytes as an SD file; every record read is predicted
// in both nuclei over the shipped data, its shifts paired with the estimates.
#include <cstddef>
#include <cstdint>
#include <string>

#include "nmr/fuzz/NmrFuzzSetup.h"
#include "../../../tools/nmr-fit/NmrMeasuredSet.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    nmr_fuzz::LoadElements();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::vector<nmrfit::MeasuredMolecule> set =
        nmrfit::ParseMeasuredSet(std::string(reinterpret_cast<const char*>(bytes), size));
    for (size_t i = 0; i < set.size() && i < 4; ++i)
        for (int16_t nucleus : {kNmrNucleusH1, kNmrNucleusC13}) {
            std::vector<NmrValueUse> uses;
            nmrfit::PredictMeasured(set[i], nmr_fuzz::ShippedData(nucleus), &uses);
        }
    return 0;
}
