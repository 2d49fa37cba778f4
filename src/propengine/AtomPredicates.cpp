// Questions about one atom and its neighbours that atom typing asks.
#include "propengine/AtomTypes.h"
#include "propengine/Molecule.h"

namespace propengine {

namespace {
bool IsCarOrC2(const AtomRecord& atom) { return atom.AtomType == kTypeCAR || atom.AtomType == kTypeC2; }
} // namespace

bool CBaseFunc::Are_connected(int32_t a, int32_t b) const
{
    const AtomRecord& atom = Atom(a);
    for (int k = 1; k <= atom.NeighbourCount; ++k)
        if (atom.Neighbours[k] == b) return true;
    return false;
}

uint8_t CBaseFunc::Double_bond_O_is_connected(int32_t a) const
{
    const AtomRecord& atom = Atom(a);
    uint8_t count = 0;
    for (int k = 1; k <= atom.NeighbourCount; ++k)
        if (atom.BondTypes[k] == 2 && Atom(atom.Neighbours[k]).Symbol == "O") ++count;
    return count;
}

uint8_t CBaseFunc::Carbonyl_group_is_connected(uint8_t, int32_t a, int32_t& found) const
{
    found = 0;
    uint8_t count = 0;
    const AtomRecord& atom = Atom(a);
    for (int k = 1; k <= atom.NeighbourCount; ++k) {
        const int32_t x = atom.Neighbours[k];
        const AtomRecord& neighbour = Atom(x);
        if (neighbour.AtomType != kTypeC2) continue;
        for (int j = 1; j <= neighbour.NeighbourCount; ++j) {
            if (Atom(neighbour.Neighbours[j]).AtomType != kTypeO2) continue;
            ++count;
            found = x;
        }
    }
    return count;
}

bool CBaseFunc::Pyrrol_Nitrogen(int32_t n) const
{
    // p and q end as the last pair of CAR or C2 neighbours the scan meets; with
    // two or more such neighbours both end as the last of them.
    const AtomRecord& atom = Atom(n);
    int32_t p = 0;
    int32_t q = 0;
    for (int i = 1; i <= atom.NeighbourCount; ++i) {
        if (!IsCarOrC2(Atom(atom.Neighbours[i]))) continue;
        p = atom.Neighbours[i];
        for (int j = i + 1; j <= atom.NeighbourCount; ++j)
            if (IsCarOrC2(Atom(atom.Neighbours[j]))) q = atom.Neighbours[j];
    }
    if (p == 0 || q == 0) return false;
    const AtomRecord& first = Atom(p);
    const AtomRecord& second = Atom(q);
    for (int i = 1; i <= first.NeighbourCount; ++i) {
        const int32_t s = first.Neighbours[i];
        if (!IsCarOrC2(Atom(s))) continue;
        for (int j = 1; j <= second.NeighbourCount; ++j) {
            const int32_t t = second.Neighbours[j];
            if (IsCarOrC2(Atom(t)) && Are_connected(s, t)) return true;
        }
    }
    return false;
}

} // namespace propengine
