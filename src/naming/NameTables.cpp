// The name tables, written into the engine state at the start of each call.
#include "naming/NameTables.h"

#include <cstdint>

#include "naming/EngineState.h"

namespace tavlex {

namespace {

// Copies constant word lists, and the atomic number that goes with each replacement prefix, into
// the shared engine state. The arrays count from 0 and the state's slots from 1, so entry k - 1
// lands in slot k and slot 0 is left untouched. The loop bounds repeat the array sizes as plain
// numbers, so an array and its loop must change together.
struct Replacement {
    const char* prefix;
    uint8_t element;
};

// Seniority order of heteroatoms in replacement nomenclature.
constexpr Replacement kReplacements[19] = {
    {"fluora", 9},  {"chlora", 17}, {"broma", 35},   {"ioda", 53},    {"oxa", 8},
    {"thia", 16},   {"selena", 34}, {"tellura", 52}, {"aza", 7},      {"phospha", 15},
    {"arsa", 33},   {"stiba", 51},  {"bisma", 83},   {"sila", 14},    {"germa", 32},
    {"stanna", 50}, {"plumba", 82}, {"bora", 5},     {"mercura", 80},
};

constexpr const char* kAssemblyMultipliers[8] = {" ",       "bi",   "ter",   "quater",
                                                 "quinque", "sexi", "septi", "octi"};

// Slot k holds the numeral for k: kNumerals[1], "di", goes to slot 2 and the last entry to slot
// 44. Inserting or dropping a word shifts the later numerals.
constexpr const char* kNumerals[44] = {
    "o",
    "di",
    "tri",
    "tetra",
    "penta",
    "hexa",
    "hepta",
    "octa",
    "nona",
    "deca",
    "undeca",
    "dodeca",
    "trideca",
    "tetradeca",
    "pentadeca",
    "hexadeca",
    "heptadeca",
    "octadeca",
    "nonadeca",
    "icosa",
    "henicosa",
    "docosa",
    "tricosa",
    "tetracosa",
    "pentacosa",
    "hexacosa",
    "heptacosa",
    "octacosa",
    "nonacosa",
    "triaconta",
    "hentriaconta",
    "dotriaconta",
    "tritriaconta",
    "tetratriaconta",
    "pentatriaconta",
    "hexatriaconta",
    "heptatriaconta",
    "octatriaconta",
    "nonatriaconta",
    "tetraconta",
    "hentetraconta",
    "dotetraconta",
    "tritetraconta",
    "tetratetraconta",
};

constexpr const char* kAlkaneStems[4] = {"meth", "eth", "prop", "but"};

} // namespace

// Overwrites its slots on every call and reads nothing back, so calling it again gives the same
// state.
void LoadNameTables() {
    EngineState& s = Engine();
    for (int k = 1; k <= 19; ++k) {
        s.ReplacementPrefix[k].Assign(kReplacements[k - 1].prefix);
        s.ReplacementElement[k] = kReplacements[k - 1].element;
    }
    for (int k = 1; k <= 8; ++k)
        s.AssemblyMultiplier[k].Assign(kAssemblyMultipliers[k - 1]);
    for (int k = 1; k <= 44; ++k)
        s.NumeralPrefix[k].Assign(kNumerals[k - 1]);
    for (int k = 1; k <= 4; ++k)
        s.AlkaneStem[k].Assign(kAlkaneStems[k - 1]);
    s.StereoBondSeen = 0;
    s.MessageFlags.fill(0);
}

} // namespace tavlex
