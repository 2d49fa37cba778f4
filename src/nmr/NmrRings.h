// Rings, conjugation classes and aromaticity of the molecule graph, of
// substructure definitions and of parsed substituents, and the axial and
// equatorial hydrogen positions of cyclohexane rings drawn as a chair.
#pragma once

#include "nmr/NmrMolecule.h"

#include <cstdint>
#include <vector>

// The atom fields the ring code reads and writes; the graph, substructure and
// substituent atoms all carry them under these names.
struct NmrRingAtomView {
    int16_t code;
    int16_t neighbourCount;
    const int16_t* neighbours;
};

enum class NmrRingWalk { Done, TooManyRings, PathTooLong, TooMuchWork };

// The backtracking ring walk: from start, or from every atom that lies in no
// stored ring yet (start -1). The path may hold pathLimit positions; more
// than maxRings rings, a longer path or a walk beyond the work budget stops
// it. Rings are kept once per set of atoms.
NmrRingWalk NMR_WalkRings(const std::vector<NmrRingAtomView>& atoms, int start, size_t pathLimit,
                          size_t maxRings, std::vector<NmrRing>& rings);

// Which form a conjugation or aromaticity step works on: substructure
// definitions and substituents also let "R" and class 200 qualify and know
// aromatic rings of 17 and 18 atoms.
enum class NmrRingForm { Molecule, Pattern };

template <class Atom> void NMR_ConjugationClass(Atom* atoms, int index) {
    Atom& atom = atoms[index];
    int highest = 0;
    int partner = -1;
    for (int j = 0; j < atom.neighbourCount; ++j) {
        const int order = atom.orders[j];
        const int other = atom.neighbours[j];
        if (order > highest) {
            highest = order;
            partner = other;
        } else if (order == 2 && (highest == 2 || highest == 3) && partner >= 0 &&
                   atoms[other].code > atoms[partner].code) {
            partner = other;
        }
    }
    if (highest < 1) highest = 1;
    int value = 100 * highest;
    if ((highest == 2 || highest == 3) && partner >= 0) value += atoms[partner].code;
    atom.conjugation = int16_t(value);
}

// Counts per atom the rings that hold it and the size of the smallest.
template <class Atom> void NMR_RingMembership(Atom* atoms, int count, const std::vector<NmrRing>& rings) {
    for (int i = 0; i < count; ++i) {
        atoms[i].ringCount = 0;
        atoms[i].smallestRing = 0;
    }
    for (const NmrRing& ring : rings)
        for (int16_t a : ring.atoms) {
            Atom& atom = atoms[a];
            ++atom.ringCount;
            if (atom.smallestRing == 0 || ring.Size() < atom.smallestRing) atom.smallestRing = ring.Size();
        }
}

bool NMR_IsAromaticRingSize(int size, NmrRingForm form);

template <class Atom>
bool NMR_RingAtomQualifies(const Atom* atoms, const NmrRing& ring, int16_t index, NmrRingForm form) {
    const Atom& atom = atoms[index];
    const int c = atom.conjugation;
    if (c == 400) return true;
    if (c == 100 && atom.smallestRing == 5 &&
        (atom.code == 10 || atom.code == 13 || atom.code == 23 ||
         (form == NmrRingForm::Pattern && atom.code == 0)))
        return true;
    if (c == 207 || c == 210 || c == 211 || (form == NmrRingForm::Pattern && c == 200)) {
        for (int j = 0; j < atom.neighbourCount; ++j) {
            if (atom.orders[j] != 2) continue;
            for (int16_t member : ring.atoms)
                if (member == atom.neighbours[j]) return true;
        }
    }
    return false;
}

template <class Atom> void NMR_SetOrderBetween(Atom* atoms, int16_t a, int16_t b, int16_t order) {
    for (int j = 0; j < atoms[a].neighbourCount; ++j)
        if (atoms[a].neighbours[j] == b) atoms[a].orders[j] = order;
}

// Makes the ring aromatic (classes 400, ring bonds of order 4) when every
// atom qualifies; returns whether it did.
template <class Atom> bool NMR_PerceiveAromaticRing(Atom* atoms, const NmrRing& ring, NmrRingForm form) {
    if (!NMR_IsAromaticRingSize(ring.Size(), form)) return false;
    for (int16_t a : ring.atoms)
        if (!NMR_RingAtomQualifies(atoms, ring, a, form)) return false;
    const size_t n = ring.atoms.size();
    for (size_t k = 0; k < n; ++k) {
        const int16_t a = ring.atoms[k];
        const int16_t b = ring.atoms[(k + 1) % n];
        atoms[a].conjugation = 400;
        NMR_SetOrderBetween(atoms, a, b, 4);
        NMR_SetOrderBetween(atoms, b, a, 4);
    }
    return true;
}

template <class Atom> std::vector<NmrRingAtomView> NMR_RingViews(const Atom* atoms, int count) {
    std::vector<NmrRingAtomView> views(size_t(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i)
        views[size_t(i)] = {atoms[i].code, atoms[i].neighbourCount, atoms[i].neighbours};
    return views;
}

// The ring step of a prediction on the molecule graph: conjugation classes,
// all rings (-41 past 500 rings or the work budget, -100 with its message for
// an overlong path), ring membership, aromatic rings and chair positions
// (estimates of chair hydrogens for 1H).
int16_t NMR_PerceiveRings(NmrGraph& graph, int16_t nucleus);
int16_t FindAllRings(NmrGraph& graph);
void NMR_ChairPositions(NmrGraph& graph, int16_t nucleus);

// The most rings of a molecule graph.
constexpr size_t kNmrMaxRings = 500;
