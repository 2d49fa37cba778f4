// One shift prediction: the run state that its steps share (the graph, the
// loaded data, the match table and the increment notes), the steps of the
// pipeline, and the entry point that turns a molfile into a message and a
// result document.
#pragma once

#include "nmr/NmrDataFiles.h"
#include "nmr/NmrMolecule.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t kNmrMaxNote = 55;
constexpr int kNmrMaxPositions = 6;
// Related substructures are searched around a match, and again around their
// own matches; this many levels deep at most.
constexpr int kNmrMaxRelatedDepth = 8;
// Steps of one substructure search (mappings tried) before it gives up.
constexpr long kNmrMatchBudget = 4000000;

// The text printed beside an increment, and the match row that owns it (0 for
// the symmetry correction).
struct NmrIncrementNote {
    int16_t index = 0;
    std::string text; // at most kNmrMaxNote characters
    int16_t owner = 0;
};

// One row of the match table: a definition found in the molecule.
struct NmrMatch {
    std::string name;
    std::vector<int16_t> atoms; // molecule atoms in the definition's atom order
    int16_t model = 0;
    int16_t attachment = -1;
    int16_t positions[kNmrMaxPositions] = {-1, -1, -1, -1, -1, -1};
    uint8_t matched[kNmrMaxPositions] = {};
    int16_t positionCount = 0;
    int16_t missing = 0;
    int16_t definition = -1; // index in the data set

    bool Contains(int16_t atom) const;
};

// A table value that an estimate received: the estimate's graph atom, the
// value's place in the loaded data and the multiplicity. Recorded only when
// a caller asks for them (the fitting of the tables to measured shifts).
struct NmrValueUse {
    int16_t atom = 0;
    const int16_t* value = nullptr;
    int16_t multiplicity = 1;
};

struct NmrRun {
    int16_t nucleus = 1;
    NmrGraph graph;
    const NmrDataSet* data = nullptr;
    std::vector<NmrMatch> rows;               // row 0 unused
    std::vector<std::vector<int16_t>> rowsAt; // per graph atom the rows attached there
    size_t capacity = 0;                      // rows the table holds
    std::vector<NmrIncrementNote> notes;
    long budget = 0;
    std::vector<NmrValueUse>* valueUses = nullptr; // recorded when set

    const NmrMatch& Row(int16_t row) const { return rows[size_t(row)]; }
    NmrMatch& Row(int16_t row) { return rows[size_t(row)]; }
    bool HasRow(int16_t row) const { return row > 0 && size_t(row) < rows.size(); }
};

// Notes: "%i %s" of a multiplicity and a name, bounded.
int16_t NMR_NewNote(NmrRun& run, std::string text, int16_t owner);
void NMR_AppendNote(NmrRun& run, int16_t note, std::string_view words);

// Adds n x value to the estimate under the note (a value of 5000 counts n
// missing increments, in the second missing count when second is set).
void NMR_ReceiveIncrement(NmrRun& run, NmrEstimate& estimate, int16_t value, int n, int16_t note,
                          bool second = false);
// Records the table value an estimate received when the run records them.
inline void NMR_RecordValueUse(NmrRun& run, const NmrEstimate& estimate, const int16_t& value, int n) {
    if (run.valueUses) run.valueUses->push_back({estimate.atom, &value, int16_t(n)});
}
// The estimates fed by a match row: open atoms whose last match is the row.
std::vector<int16_t> NMR_OpenEstimates(const NmrRun& run, int16_t row);

// Matching of the definitions, with base values and related substructures.
int16_t NMR_FindSubstructures(NmrRun& run);
// The increments of a match row by its definition's additivity model;
// unidentified receives the positions no table row identified.
int16_t NMR_ApplyIncrements(NmrRun& run, const NmrSubstructure& definition, int16_t row, int& unidentified);
int16_t NMR_ApplyAlphaDelta(NmrRun& run, const NmrSubstructure& definition, int16_t row);
// Symmetry classes and the averaging of equivalent shifts: 0, 3 or -10.
int16_t NMR_TopologicalSymmetry(NmrRun& run);

// Quality class of an estimate, 0 (good) to 4 (none).
int16_t NMR_QualityClass(const NmrRun& run, const NmrEstimate& estimate);
// Writes the estimates into the atom records and appends placed hydrogens.
void NMR_WriteEstimates(NmrMolecule& molecule, NmrRun& run);
// The protocol lines of one estimate.
std::string NMR_EstimateProtocol(const NmrRun& run, const NmrEstimate& estimate);
// The protocol of a finished molecule (carriage returns) and its line count.
std::string NMR_BuildProtocol(const NmrMolecule& molecule, int16_t nucleus, int& lines);
// The result document of a finished molecule in the binary interchange form.
void NMR_BuildResultDocument(const NmrMolecule& molecule, std::string& sink, int16_t nucleus);

// The pipeline over a read molecule. With run.data set the data are taken
// from there, else from the molecule's folder, read once and kept while its
// files stay unchanged (NMR_LoadDataOnce).
int16_t NMR_Predict(NmrMolecule& molecule, NmrRun& run);

// The entry point: the molfile text, the data folder (a separator is added
// when it has none) and the carbon-13 flag (1 selects carbon-13). Returns
// the message for the user; document receives the result document, empty
// when there is none.
std::string NMR_PredictShifts(std::string_view molfile, std::string_view folder, int carbon13,
                              std::string& document);
