// libFuzzer target of the measured-shift set reader of the table fit and its
// accuracy report: any bytes as an SD file; every record read is predicted
// in both nuclei over the shipped data, its shifts paired with the estimates.
#include <cstddef>
#include <cstdint>
#include <string>

#include "nmr/fuzz/NmrFuzzSetup.h"
#include "../../../tools/nmr-fit/NmrMeasuredSet.h"

namespace {

NmrDataSet& Data(int16_t nucleus) {
    static NmrDataSet data[2];
    NmrDataSet& d = data[nucleus == kNmrNucleusC13 ? 1 : 0];
    if (d.definitions.empty()) {
        const std::string folder = SKELVANE_NMR_DATA_SOURCES;
        const std::string suffix = NMR_NucleusSuffix(nucleus);
        d.nucleus = nucleus;
        NMR_ReadSubstructureText(nmrfit::ReadWholeFile(folder + "/substr." + suffix), d);
        NMR_ReadIncrementText(nmrfit::ReadWholeFile(folder + "/increm." + suffix), d);
    }
    return d;
}

} // namespace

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
            nmrfit::PredictMeasured(set[i], Data(nucleus), &uses);
        }
    return 0;
}
