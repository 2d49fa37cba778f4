// The walk over the ring-system bonds of the molecule under ring perception,
// in the order that numbers them: atoms ascending, neighbour slots in order,
// each bond once from its lower atom, both atoms left unmarked by pruning.
#pragma once

#include "propengine/LibraryState.h"
#include "propengine/Molecule.h"

namespace propengine {

template <typename Visit> void CBaseFunc::ForEachRingBond(Visit visit)
{
    BondCounter = 0;
    for (int32_t i = RingMoleculeStart + 1; i <= RingMoleculeEnd; ++i) {
        const AtomRecord& atom = Atom(i);
        if (atom.Mark != 0) continue;
        for (int k = 1; k <= atom.NeighbourCount; ++k) {
            const int32_t nb = atom.Neighbours[k];
            if (i >= nb || Atom(nb).Mark != 0) continue;
            ++BondCounter;
            visit(i, k, nb, BondCounter);
        }
    }
}

} // namespace propengine
