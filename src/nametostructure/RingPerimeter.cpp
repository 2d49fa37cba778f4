// Perimeter cycles of ring systems and the cycle operations that orient
// them for numbering.
#include "nametostructure/RingPerimeter.h"

#include <algorithm>

#include "core/kvCTab.h"
#include "core/kvMolecule.h"
#include "core/kvSet.h"
#include "perception/kvPerception.h"

// Toggling each ring's bonds in turn cancels a bond shared by two rings: for naphthalene, 6 + 6
// ring bonds less the fusion bond counted twice leave the 10 outer ones.
kvSet PerimeterBonds(kvMolecule& molecule) {
    kvPerception* perception = molecule.PerceiveOrThrow();
    const kvRingInfo& rings = perception->GetRingInfo();
    kvSet bonds(molecule.GetNB());
    const kvSet& fundamental = rings.FundRings();
    for (int16_t r = fundamental.FirstMember(); r >= 0; r = fundamental.NextMember(r))
        bonds.ExclusiveOr(rings.RingBonds(r));
    return bonds;
}

void WalkPerimeter(AtomCycle& cycle, kvMolecule& molecule, kvSet atoms, const kvSet& bonds) {
    cycle.clear();
    const kvCTab* ctab = molecule.GetCTab();
    int16_t current = atoms.FirstMember();
    while (current >= 0) {
        cycle.push_back(current);
        atoms.Remove(current);
        int16_t next = -1;
        // The bond is tested as well as the atom, since two perimeter atoms may be joined by a
        // fusion bond, which would cut across the system.
        for (int j = 0; j < ctab->NumNeighbours(current) && next < 0; ++j) {
            const int16_t neighbour = ctab->NeighbourAtom(current, j);
            if (atoms.Contains(neighbour) && bonds.Contains(ctab->NeighbourBond(current, j)))
                next = neighbour;
        }
        // At a dead end the walk jumps to the lowest atom left, so consecutive entries need not be
        // bonded.
        current = next >= 0 ? next : atoms.FirstMember();
    }
}

void RingPerimeter(AtomCycle& cycle, kvMolecule& molecule) {
    const kvSet bonds = PerimeterBonds(molecule);
    WalkPerimeter(cycle, molecule, molecule.GetCTab()->AtomsOfBonds(bonds), bonds);
}

int CycleIndexOf(const AtomCycle& cycle, int16_t atom) {
    const auto found = std::find(cycle.begin(), cycle.end(), atom);
    return found == cycle.end() ? -1 : int(found - cycle.begin());
}

bool RotateCycle(AtomCycle& cycle, int16_t atom) {
    const int b = CycleIndexOf(cycle, atom);
    if (b > 0) std::rotate(cycle.begin(), cycle.begin() + b, cycle.end());
    return true;
}

bool OrientCycle(AtomCycle& cycle, int16_t first, int16_t second) {
    const int b = CycleIndexOf(cycle, first);
    const int c = CycleIndexOf(cycle, second);
    if (b < 0 || c < 0) return false;
    const int n = int(cycle.size());
    // Steps forward from second to first, then folded to the shorter way. With n = 6 and b = 0, c
    // = 5 gives g = 1 and reverses; c = 1 also folds to 1 but does not. Exactly opposite atoms (c
    // = 3) reverse too.
    int g = (n + b - c) % n;
    if (g > n / 2) g = n - g;
    if (b == (c + g) % n) std::reverse(cycle.begin(), cycle.end());
    // The reversal moves the atoms, so the index is looked up afresh instead of using b.
    return RotateCycle(cycle, first);
}

void SortCycles(CycleList& list) {
    if (list.size() >= 2) std::sort(list.begin(), list.end());
}

void RemoveRepeatedCycles(CycleList& list) {
    // Only adjacent equals are dropped, so sort first; rotations of one ring count as different.
    list.erase(std::unique(list.begin(), list.end()), list.end());
}
