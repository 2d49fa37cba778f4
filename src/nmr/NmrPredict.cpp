// The entry point of the shift prediction and its pipeline: read the
// molfile, build the graph, load the data (once, while their files stay the
// same), find rings, substructures and increments, symmetry, write the
// estimates back and build the result document; the message for the user is
// the text of the final status or the last warning of the run.
#include "nmr/NmrPrediction.h"
#include "nmr/NmrRings.h"
#include "nmr/NmrStatus.h"

#include <new>

namespace {

// The data folder of the last call, with a path separator at its end.
std::string& Folder() {
    static std::string folder;
    return folder;
}

bool UsesCyclohexaneBase(const NmrRun& run) {
    for (const NmrEstimate& e : run.graph.estimates) {
        const int16_t row = e.entries[0].id;
        if (e.sum != kNmrNoValue && run.HasRow(row) && run.Row(row).name == "cyclohexane") return true;
    }
    return false;
}

// The files of the current folder that replaced the shipped data.
std::string ReplacedData(const NmrDataSet& data) {
    std::string files;
    for (const std::string* source : {&data.substructureSource, &data.incrementSource}) {
        if (source->find(" (current folder)") == std::string::npos) continue;
        files += (files.empty() ? "" : ", ") + *source;
    }
    return files;
}

int16_t FinishResults(NmrMolecule& molecule, NmrRun& run, int16_t status) {
    molecule.status = status;
    if (status >= 0) NMR_WriteEstimates(molecule, run);
    molecule.message = status != 0 ? NMR_ErrorString(status, run.nucleus) : "Prediction finished";
    return status;
}

int16_t Steps(NmrMolecule& molecule, NmrRun& run) {
    if (molecule.atoms.empty()) return kNmrNoMolecule;
    int16_t status = NMR_BuildGraph(molecule, run.graph, run.nucleus);
    if (status != kNmrOk) return status;
    if (run.graph.atoms.empty()) return kNmrNotPossible;
    if (!run.data) {
        status = NMR_LoadDataOnce(molecule.folder, run.nucleus, run.data);
        if (status != kNmrOk) return status;
        molecule.replacedData = ReplacedData(*run.data);
    }
    status = NMR_PerceiveRings(run.graph, run.nucleus);
    if (status != kNmrOk) return status;
    status = NMR_FindSubstructures(run);
    if (status != kNmrOk) return status;
    status = NMR_TopologicalSymmetry(run);
    if (status != kNmrOk) return status;
    if (run.nucleus == kNmrNucleusH1 && UsesCyclohexaneBase(run)) return kNmrNoteChair;
    return kNmrOk;
}

} // namespace

int16_t NMR_Predict(NmrMolecule& molecule, NmrRun& run) {
    run.nucleus = molecule.nucleus;
    return FinishResults(molecule, run, Steps(molecule, run));
}

namespace {

std::string Run(std::string_view molfile, std::string_view folder, int carbon13, std::string& document) {
    // A folder that does not fit is not copied: loading then reports the
    // data files as missing.
    std::string& kept = Folder();
    kept.clear();
    if (folder.size() < kNmrMaxFolder) {
        kept.assign(folder);
        if (!kept.empty() && kept.back() != '/' && kept.back() != '\\') kept += '/';
    }
    std::string sink;
    try {
        sink.reserve(10000);
    } catch (const std::bad_alloc&) {
        return "Out of memory!"; // the caller's bytes stay as they were
    }
    NMR_ClearMessage();
    document.clear();

    NmrMolecule molecule;
    molecule.nucleus = carbon13 == 1 ? kNmrNucleusC13 : kNmrNucleusH1;
    molecule.folder = folder.size() < kNmrMaxFolder ? kept : std::string(folder);
    int16_t status = NMR_ReadMolfile(molecule, std::string(molfile.substr(0, molfile.find('\0'))));
    NmrRun run;
    if (status != kNmrOk) {
        molecule.message = NMR_ErrorString(status, molecule.nucleus);
    } else {
        status = NMR_Predict(molecule, run);
        if (status == kNmrOk) {
            NMR_BuildResultDocument(molecule, sink, molecule.nucleus);
            document = std::move(sink);
            return NMR_PendingMessage();
        }
    }
    if (status != kNmrMessageSet) NMR_SetMessage(molecule.message);
    if (status >= 0) {
        NMR_BuildResultDocument(molecule, sink, molecule.nucleus);
        document = std::move(sink);
    }
    return NMR_PendingMessage();
}

} // namespace

std::string NMR_PredictShifts(std::string_view molfile, std::string_view folder, int carbon13,
                              std::string& document) {
    try {
        return Run(molfile, folder, carbon13, document);
    } catch (const std::bad_alloc&) {
        // Whatever the run had built is gone with its records.
        document.clear();
        NMR_SetMessage(NMR_ErrorString(kNmrNoMemory, carbon13 == 1 ? kNmrNucleusC13 : kNmrNucleusH1));
        return NMR_PendingMessage();
    }
}
