// The substituent notation of increment-table rows: element symbols, bond
// signs "-", "=", "+" (triple) and "*" (aromatic), branches in parentheses
// and ring labels 0-9; atom 0 is bonded to the substitution position. And the
// matching of a parsed substituent at the substitution positions of a match.
#pragma once

#include "nmr/NmrMolecule.h"

#include <cstdint>
#include <string_view>
#include <vector>

constexpr int kNmrSubstituentAtoms = 16;
constexpr int kNmrSubstituentBonds = 16;
constexpr int kNmrSubstituentRings = 4;

struct NmrSubstituentAtom {
    int16_t code = 0;
    int16_t freeValence = 0;
    int16_t neighbourCount = 0;
    int16_t neighbours[kNmrMaxNeighbours] = {};
    int16_t orders[kNmrMaxNeighbours] = {};
    int16_t conjugation = 0;
    int16_t ringCount = 0;
    int16_t smallestRing = 0;
};

// A bond as written; from -1 is the substitution position.
struct NmrSubstituentBond {
    int16_t order = 1;
    int16_t from = -1;
    int16_t to = 0;
};

struct NmrSubstituent {
    int16_t atomCount = 0;
    int16_t bondCount = 0;
    int16_t ringCount = 0;
    NmrSubstituentAtom atoms[kNmrSubstituentAtoms];
    NmrSubstituentBond bonds[kNmrSubstituentBonds];
    std::vector<NmrRing> rings;
};

// Parses a notation: 0; -15 with its message set for a notation that cannot
// be read; -5 with its message when the ring search goes too deep.
int16_t NMR_ParseSubstituent(std::string_view notation, NmrSubstituent& substituent);

// The rings of a parsed substituent, walked from atom 0 along at most 15
// path positions: their number (0 with its message past four rings), or -1
// with its message when the walk goes too deep.
int FindXRings(NmrSubstituent& substituent);

// Matches the substituent at the positions not yet matched (molecule atoms,
// matched[k] set for those done) and returns at how many it matched; those
// are marked matched. Atoms flagged in unusable (the atoms of the current
// match) take no part. The alpha-to-delta form skips the class tests, checks
// only the code of atom 0 at the position and flags the atoms of every
// match it makes in unusable.
int NMR_MatchSubstituent(const NmrGraph& graph, const NmrSubstituent& substituent, const int16_t* positions,
                         uint8_t* matched, int positionCount, std::vector<uint8_t>& unusable,
                         bool alphaDelta);
