// Graph walks of ring perception that the splitting into molecules also uses:
// the bond count of a molecule and the breadth-first marking of what one atom
// reaches.
#include "propengine/Molecule.h"

namespace propengine {

int32_t CBaseFunc::Pocet_vazieb_v_molekule(uint8_t m) const
{
    int32_t count = 0;
    for (int32_t i = FirstAtom(m); i <= LastAtom(m); ++i) {
        const AtomRecord& atom = Atom(i);
        for (int k = 1; k <= atom.NeighbourCount; ++k)
            if (i < atom.Neighbours[k]) ++count;
    }
    return count;
}

void CBaseFunc::Prechod_cez_graf(int32_t start, int32_t& count)
{
    count = 0;
    if (start == 0) return;
    // The lists grow with the structure: every atom enters one list at most once.
    std::vector<int32_t> current;
    std::vector<int32_t> next;
    Atom(start).Mark = 1;
    count = 1;
    current.push_back(start);
    while (!current.empty()) {
        next.clear();
        for (int32_t atom : current) {
            const AtomRecord& record = Atom(atom);
            for (int k = 1; k <= record.NeighbourCount; ++k) {
                AtomRecord& neighbour = Atom(record.Neighbours[k]);
                if (neighbour.Mark != 0) continue;
                neighbour.Mark = 1;
                ++count;
                next.push_back(record.Neighbours[k]);
            }
        }
        current.swap(next);
    }
}

} // namespace propengine
