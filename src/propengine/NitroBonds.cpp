// The nitro rule of the estimation methods: the N=O bonds of a nitro group
// drawn with two double bonds get BondTypes 6, so that the nitro predicates
// and counters see the group.
#include "propengine/AtomTypes.h"
#include "propengine/Molecule.h"

namespace propengine {

void CBaseFunc::MarkNitroBonds(uint8_t m)
{
    auto elementOf = [&](int32_t a) { return AtomTypeTable[Atom(a).AtomType].TypeAtomicNumber; };
    for (int32_t a = FirstAtom(m); a <= LastAtom(m); ++a) {
        AtomRecord& atom = Atom(a);
        if (elementOf(a) != 7 || atom.NeighbourCount != 3) continue;
        int orders = 0;
        for (int k = 1; k <= 3; ++k) orders += atom.BondOrders[k];
        if (orders != 5) continue;
        for (int k = 1; k <= 3; ++k) {
            const int32_t o = atom.Neighbours[k];
            if (atom.BondOrders[k] != 2 || elementOf(o) != 8) continue;
            atom.BondTypes[k] = 6;
            Atom(o).BondTypes[1] = 6;
        }
    }
}

} // namespace propengine
