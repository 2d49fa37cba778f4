// A prediction run over data given as text, for the tests of matching,
// increments, symmetry, write-back and the result document.
#pragma once

#include "NmrTestSupport.h"

#include "nmr/NmrDataFiles.h"
#include "nmr/NmrPrediction.h"

#include <memory>

namespace nmrtest {

struct Prediction {
    NmrMolecule molecule;
    NmrRun run;
    NmrDataSet data;
    int16_t status = 0;

    const NmrGraphAtom& Node(int molfileIndex) const {
        return run.graph.atoms[size_t(run.graph.graphIndex[size_t(molfileIndex)])];
    }
    const NmrEstimate& EstimateOf(int molfileIndex) const {
        return run.graph.estimates[size_t(Node(molfileIndex).estimate)];
    }
    // The texts of an estimate's increment notes, in entry order.
    std::vector<std::string> Notes(const NmrEstimate& e) const {
        std::vector<std::string> texts;
        for (int k = 1; k < kNmrEstimateEntries && e.entries[k].id != -1; ++k)
            texts.push_back(run.notes[size_t(e.entries[k].id)].text);
        return texts;
    }
};

inline std::unique_ptr<Prediction> Predict(const std::string& molfile, const std::string& substructures,
                                           const std::string& increments, int16_t nucleus = kNmrNucleusH1) {
    auto p = std::make_unique<Prediction>();
    NMR_ClearMessage();
    p->data.nucleus = nucleus;
    EXPECT_EQ(NMR_ReadSubstructureText(substructures, p->data), kNmrOk) << NMR_PendingMessage();
    EXPECT_EQ(NMR_ReadIncrementText(increments, p->data), kNmrOk) << NMR_PendingMessage();
    p->molecule.nucleus = nucleus;
    EXPECT_EQ(NMR_ReadMolfile(p->molecule, molfile), kNmrOk);
    p->run.data = &p->data;
    p->status = NMR_Predict(p->molecule, p->run);
    return p;
}

// A prediction over data loaded once for many molecules; the data must
// outlive the prediction.
inline std::unique_ptr<Prediction> PredictWith(const std::string& molfile, const NmrDataSet& data) {
    auto p = std::make_unique<Prediction>();
    NMR_ClearMessage();
    p->molecule.nucleus = data.nucleus;
    EXPECT_EQ(NMR_ReadMolfile(p->molecule, molfile), kNmrOk);
    p->run.data = &data;
    p->status = NMR_Predict(p->molecule, p->run);
    return p;
}

// The data read from the text of the definitions and of the tables.
inline NmrDataSet ReadData(const std::string& substructures, const std::string& increments, int16_t nucleus) {
    NmrDataSet data;
    data.nucleus = nucleus;
    EXPECT_EQ(NMR_ReadSubstructureText(substructures, data), kNmrOk) << NMR_PendingMessage();
    EXPECT_EQ(NMR_ReadIncrementText(increments, data), kNmrOk) << NMR_PendingMessage();
    return data;
}

// The shipped text sources of a nucleus, read once for the whole program:
// the cases that predict with them share the set (and the matching index it
// makes on first use), as the program shares the data it loads once. The
// statuses of the two readers and the message they left stay with it.
struct ShippedSources {
    NmrDataSet data;
    int16_t substructureStatus = 0, incrementStatus = 0;
    std::string message;
};

inline const ShippedSources& ShippedSourcesOf(int16_t nucleus) {
    static std::unique_ptr<ShippedSources> kept[2];
    std::unique_ptr<ShippedSources>& sources = kept[nucleus == kNmrNucleusC13 ? 1 : 0];
    if (!sources) {
        sources = std::make_unique<ShippedSources>();
        const std::string folder = std::string(SKELVANE_NMR_DATA_SOURCES) + "/";
        const char* suffix = NMR_NucleusSuffix(nucleus);
        NMR_ClearMessage();
        sources->data.nucleus = nucleus;
        sources->substructureStatus =
            NMR_ReadSubstructureText(ReadFile(folder + "substr." + suffix), sources->data);
        sources->incrementStatus =
            NMR_ReadIncrementText(ReadFile(folder + "increm." + suffix), sources->data);
        sources->message = NMR_PendingMessage();
    }
    return *sources;
}

// The shipped data of a nucleus for a prediction; both readers succeeded.
inline const NmrDataSet& ShippedData(int16_t nucleus) {
    const ShippedSources& sources = ShippedSourcesOf(nucleus);
    EXPECT_EQ(sources.substructureStatus, kNmrOk) << sources.message;
    EXPECT_EQ(sources.incrementStatus, kNmrOk) << sources.message;
    return sources.data;
}

// The proton definitions and tables of a few methyl and methylene
// compounds (shifts in 0.01 ppm).
inline const char* kMethylDefinitions = R"(methyl
1 1 0 standard
C a23
0 1 1
-
hydroxy
1 1 0 standard
O a150
0 1 1
-
)";

inline const char* kMethylIncrements = R"(methyl
1
O   316
Cl  282
Br  _
C    63
*
)";

} // namespace nmrtest
