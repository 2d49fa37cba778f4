// The data of the increment method, per nucleus: substructure definitions
// (small connection tables whose observed atoms carry a base shift and an
// increment-column letter) and their increment tables (rows of substituents
// with one value per column), in a text form and a packed little-endian
// binary form. The binary form is written from the text form by the
// project's data compiler.
#pragma once

#include "nmr/NmrMolecule.h"
#include "nmr/NmrSubstituent.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t kNmrMaxDefinitionName = 31;
constexpr size_t kNmrMaxRowName = 47;
constexpr size_t kNmrMaxRelatedName = 51;
constexpr int kNmrMaxRelatedPositions = 5;
constexpr int kNmrMaxColumns = 15;
constexpr size_t kNmrMaxFolder = 255;

// Record sizes of the binary files.
constexpr size_t kNmrSubHeaderSize = 82;
constexpr size_t kNmrSubAtomSize = 41;
constexpr size_t kNmrIncHeaderSize = 78;
constexpr size_t kNmrIncRowSize = 78;

// Additivity models.
enum : int16_t {
    kNmrModelStandard = 0,
    kNmrModelAlphaBeta = 1,
    kNmrModelAlphaDelta = 3,
    kNmrModelEthylene = 4,
    kNmrModelCyclohexane = 6,
};

struct NmrSubstructureAtom {
    int16_t code = 0;
    int16_t valence = 0; // the free valence once the bonds are read
    int16_t neighbourCount = 0;
    int16_t neighbours[6] = {};
    int16_t orders[6] = {};
    int16_t conjugation = 0;
    int16_t ringCount = 0;
    int16_t smallestRing = 0;
    char column = 0; // 'a' the first column; 0 when the atom is not observed
    int16_t base = 5000;
    int16_t base2 = 0; // second chair position (cyclohexane model)

    bool operator==(const NmrSubstructureAtom&) const = default;
};

struct NmrIncrementRow {
    std::string name;
    int16_t values[kNmrMaxColumns] = {};

    bool operator==(const NmrIncrementRow&) const = default;
};

// A table row's substituent as parsed for the increments; kept only when the
// parse succeeded and set no message (state 1), so that a row whose parse
// says something is parsed, and says it, every time (state 2).
struct NmrParsedRow {
    uint8_t state = 0; // 0 not parsed yet
    NmrSubstituent substituent;
};

struct NmrIncrementTable {
    int16_t columns = 0;
    std::vector<NmrIncrementRow> rows;

    bool operator==(const NmrIncrementTable&) const = default;
};

struct NmrSubstructure {
    std::string name;
    int16_t bondCount = 0;
    int16_t ringCount = 0;
    int16_t bang = 0;
    int16_t model = kNmrModelStandard;
    int16_t attachment = -1;
    std::vector<std::string> relatedNames;                  // text form
    int16_t relatedPositions[kNmrMaxRelatedPositions] = {}; // binary form, 0 none
    std::vector<NmrSubstructureAtom> atoms;
    std::optional<NmrIncrementTable> increments;

    int16_t AtomCount() const { return int16_t(atoms.size()); }
};

struct NmrDataSet {
    int16_t nucleus = 0;
    std::vector<NmrSubstructure> definitions;
    int firstRingFree = -1;         // index of the first ring-free definition
    std::string substructureSource; // the files read, for the protocol
    std::string incrementSource;
    int errorLine = 0; // where a text reader stopped, for data authors

    // For the matching: the other definitions and the environment
    // definitions grouped by the forms of their observed atom and its
    // neighbours, as indices in list order; made on first use after a
    // reading (the readers clear it).
    struct EnvironmentGroup {
        int32_t form = 0;
        std::vector<int32_t> neighbours; // sorted, without "R"
        std::vector<size_t> definitions;
    };
    struct EnvironmentIndex {
        bool made = false;
        std::vector<size_t> others;
        std::vector<EnvironmentGroup> groups; // sorted by form
        // Per definition, for the environments: the sorted forms of the
        // atoms other than "R" two bonds from the observed one.
        std::vector<std::vector<int32_t>> second;
        std::vector<uint8_t> environment; // per definition: whether it is one
    };
    mutable EnvironmentIndex environmentIndex;
    // For the increments: the parsed rows of each definition's table, by
    // definition and row, made on first use (the readers clear them).
    mutable std::vector<std::vector<NmrParsedRow>> parsedRows;

    // The first definition of that exact name from index from on, or -1.
    int Find(std::string_view name, size_t from = 0) const;
    // The names of a definition's related substructures, whichever form.
    std::vector<std::string> RelatedNames(const NmrSubstructure& definition) const;
};

// The parsed substituent of a row of the table of definition (its index in
// data, which is def's), with the status of the parse: kept with the data
// after the first parse that succeeds and sets no message; otherwise, and
// for a def that is not that definition of data, parsed into scratch again.
const NmrSubstituent& NMR_RowSubstituent(const NmrDataSet& data, const NmrSubstructure& def, int definition,
                                         size_t row, NmrSubstituent& scratch, int16_t& status);

// Readers of the two forms (steps of the loading below, exposed for the data
// compiler and the tests). Messages (cut names, tables without definition)
// go to the pending user message and do not stop the reading.
int16_t NMR_ReadSubstructureText(std::string_view text, NmrDataSet& data);    // 0, -9, -10
int16_t NMR_ReadSubstructureBinary(std::string_view bytes, NmrDataSet& data); // 0, -7, -29, -10
int16_t NMR_ReadIncrementText(std::string_view text, NmrDataSet& data);       // 0, -15, -16
int16_t NMR_ReadIncrementBinary(std::string_view bytes, NmrDataSet& data);    // 0, -23, -16

// Writers of the binary form; false with a reason when the data cannot be
// written (a related name that names no later definition, more than five).
bool NMR_WriteSubstructureBinary(const NmrDataSet& data, std::string& bytes, std::string& error);
bool NMR_WriteIncrementBinary(const NmrDataSet& data, std::string& bytes, std::string& error);

// Whether two data sets hold the same definitions and tables (related
// substructures compared by name); the first difference otherwise.
bool NMR_SameData(const NmrDataSet& a, const NmrDataSet& b, std::string* difference);

// The text forms in the process's current folder ("substr.h1", "increm.h1",
// ...) replace the data folder's binary files only while this developer
// switch is on; it is off unless a data author turns it on.
void NMR_SetTextDataFromCurrentFolder(bool on);
bool NMR_TextDataFromCurrentFolder();

// The rings of a definition, walked from its atom 0: their number, or -1
// with its message when the walk goes too deep.
int FindSubRings(const NmrSubstructure& definition, std::vector<NmrRing>& rings);

// Reads one data set of a nucleus from the text form (under the switch below)
// or the folder's binary file; the loading runs the two in turn.
int16_t NMR_ReadSubstructures(std::string_view folder, int16_t nucleus, NmrDataSet& data);
int16_t NMR_ReadIncrements(std::string_view folder, int16_t nucleus, NmrDataSet& data);

// Loads the substructures and then the increment tables of a nucleus: the
// text forms (under the switch above) or the binary files of the folder,
// which ends with a path separator. -6 / -12 also for a path that does not
// fit 255 characters.
int16_t NMR_LoadData(std::string_view folder, int16_t nucleus, NmrDataSet& data);
// The data of the nucleus, read once and kept for the calls that follow
// while the files they came from are unchanged (the same folder, the same
// text switch, files of the same size and time of change); a failed reading
// keeps nothing and is tried again on the next call. The messages of the
// reading are given again on every use.
int16_t NMR_LoadDataOnce(std::string_view folder, int16_t nucleus, const NmrDataSet*& data);
// Drops the kept data of both nuclei.
void NMR_ForgetLoadedData();
