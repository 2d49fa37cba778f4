// The molecule model of one prediction run: the atom and bond records read
// from the molfile (the result document is written from them), the
// heavy-atom graph on which rings, matching and increments work, and the
// estimate records of the observed atoms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int kNmrMaxNeighbours = 6;
constexpr int kNmrEstimateEntries = 15;
constexpr int kNmrMaxLabel = 8; // characters of a molfile label or alias
constexpr float kNmrNoPosition = 5000.0f;

struct NmrAtom {
    int16_t number = 0; // 1-based molfile atom number; -1 for a placed hydrogen
    char label[kNmrMaxLabel + 2] = {};
    float x = 0, y = 0, z = 0;
    int16_t element = 0;
    int16_t directionCount = 0;
    float directions[8] = {};
    float directionGaps[8] = {};
    int16_t charge = 0;
    float shift = 0;
    int16_t quality = 0;
    int16_t protonCount = 0;
    int16_t hydrogenCount = 0;
    std::string protocol;
    int16_t isotope = 0;
};

struct NmrBond {
    int16_t atom1 = 0; // atom indices, the lower first
    int16_t atom2 = 0;
    int16_t order = 0; // 1, 2, 3, or 4 aromatic
    int16_t stereo = 0;
};

struct NmrMolecule {
    int16_t nucleus = 0;
    std::string folder;
    std::vector<NmrAtom> atoms;
    std::vector<NmrBond> bonds;
    int16_t status = 0;
    std::string message;
    // The data files read, when the text forms of the current folder replaced
    // the shipped data (the protocol names them); empty otherwise.
    std::string replacedData;

    int16_t AtomCount() const { return int16_t(atoms.size()); }
    int16_t BondCount() const { return int16_t(bonds.size()); }
};

struct NmrEstimateEntry {
    int16_t id = -1; // gSubList row (entry 0) or increment note index; -1 ends
    int16_t value = 0;
};

// One observed atom's estimate; a second hydrogen position of the same atom
// gets a second record right behind the first.
struct NmrEstimate {
    int16_t atom = 0; // graph atom index
    int16_t kind = 0; // 0 ordinary, 3 gamma-corrected, 4/5 cis/trans, 6/7 axial/equatorial
    char column = 0;
    int16_t sum = 5000;
    NmrEstimateEntry entries[kNmrEstimateEntries];
    int16_t missing = 0;
    int16_t missing2 = 0;
    float x = kNmrNoPosition, y = kNmrNoPosition;
    int16_t protonCount = 1;
};

enum : int16_t {
    kNmrEstimateOrdinary = 0,
    kNmrEstimateGamma = 3,
    kNmrEstimateCis = 4,
    kNmrEstimateTrans = 5,
    kNmrEstimateAxial = 6,
    kNmrEstimateEquatorial = 7,
};

struct NmrGraphAtom {
    int16_t code = 0;
    float x = 0, y = 0;
    float x2 = 0, y2 = 0; // axial point of a chair-ring atom
    int16_t hydrogens = 0;
    int16_t neighbourCount = 0;
    int16_t neighbours[kNmrMaxNeighbours] = {};
    int16_t orders[kNmrMaxNeighbours] = {};
    int16_t conjugation = 0;
    int16_t symmetry = 0;
    int16_t ringCount = 0;
    int16_t smallestRing = 0;
    int16_t chair = 0;
    int16_t baseMatch = 0;
    int16_t lastMatch = 0;
    int16_t lastBangMatch = 0;
    int16_t open = 0;
    int16_t estimate = -1; // index into NmrGraph::estimates, -1 none
    int16_t molfileIndex = 0;
};

// A ring: its atoms in path order.
struct NmrRing {
    std::vector<int16_t> atoms;
    int16_t Size() const { return int16_t(atoms.size()); }
};

struct NmrGraph {
    std::vector<NmrGraphAtom> atoms;
    int16_t bondCount = 0;
    std::vector<NmrRing> rings;
    std::vector<NmrEstimate> estimates;
    // Per molfile atom its graph index, -1 for a hydrogen atom.
    std::vector<int16_t> graphIndex;

    int16_t AtomCount() const { return int16_t(atoms.size()); }
    int16_t RingCount() const { return int16_t(rings.size()); }
    // Puts a copy-free second estimate for the same atom right behind the
    // estimate at index (kind 0, no value, no entries, no position) and
    // returns its index; the indices held by the atoms move along.
    int16_t InsertEstimateAfter(int16_t index, const NmrEstimate& estimate);
    // The estimate right behind the atom's first one when it is the same atom's.
    NmrEstimate* SecondEstimate(int16_t atom);
    NmrEstimate* EstimateOf(int16_t atom);
};

// Reads the molfile text into the atom and bond records: 0, -34, -35, -38
// or -10. Bond atoms become 0-based indices. Nothing is kept on failure.
int16_t NMR_ReadMolfile(NmrMolecule& molecule, std::string_view text);

// The graph steps of a prediction: typing the atoms (-50 for an atom list,
// -100 with its message for an unknown label), neighbours, hydrogen counts
// and estimate records (-100 for an unsupported valence, -35 for more than
// six heavy neighbours), and the normalisation of charge-separated nitro
// groups.
int16_t NMR_BuildGraph(NmrMolecule& molecule, NmrGraph& graph, int16_t nucleus);
