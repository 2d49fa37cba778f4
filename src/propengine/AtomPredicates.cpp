// Questions about one atom and its neighbours: aromatic and functional-group
// tests, the environment code, neighbour groups, short atom codes and the bond
// statistics of a molecule.
#include "propengine/AtomTypes.h"
#include "propengine/Molecule.h"

#include <algorithm>
#include <utility>

namespace propengine {

namespace {
// Takes both carbon types, so a ring carbon passes whether it was typed as aromatic or as a
// double-bond carbon.
bool IsCarOrC2(const AtomRecord& atom) { return atom.AtomType == kTypeCAR || atom.AtomType == kTypeC2; }
} // namespace

// ---- single-atom predicates ------------------------------------------------

bool CBaseFunc::Atom_is_aromatic(int32_t a) const
{
    // Codes 4 and 5 both count, because BondTypes may carry either for an aromatic bond. Code 6
    // does not, so a nitro nitrogen is not aromatic through its N-O bonds.
    const AtomRecord& atom = Atom(a);
    for (int k = 1; k <= atom.NeighbourCount; ++k)
        if (atom.BondTypes[k] == 4 || atom.BondTypes[k] == 5) return true;
    return false;
}

bool CBaseFunc::Carbon_is_olefinic(int32_t a) const
{
    // The element at the other end is not looked at, so a carbonyl carbon passes too.
    // Assign_Code_of_Atom depends on its later tests to tell the two apart.
    const AtomRecord& atom = Atom(a);
    for (int k = 1; k <= atom.NeighbourCount; ++k)
        if (atom.BondTypes[k] == 2) return true;
    return false;
}

bool CBaseFunc::Carbon_is_in_carbonyl(int32_t a) const
{
    // Both the bond code and the neighbour's type must fit: a type O2 oxygen reached by a bond
    // marked with another code does not count.
    const AtomRecord& atom = Atom(a);
    for (int k = 1; k <= atom.NeighbourCount; ++k)
        if (atom.BondTypes[k] == 2 && Atom(atom.Neighbours[k]).AtomType == kTypeO2) return true;
    return false;
}

// The shared test never looks at the element of a, so it finds N=O when given a nitrogen; the
// caller must know what a is.
bool CBaseFunc::Nitrogen_is_in_nitroso(int32_t a) const { return Carbon_is_in_carbonyl(a); }

bool CBaseFunc::Carbon_is_in_cyano(int32_t a) const
{
    // Needs a working code of 3, whereas Carbon_in_Nitril goes by the neighbour's type and accepts
    // any bond to it.
    const AtomRecord& atom = Atom(a);
    for (int k = 1; k <= atom.NeighbourCount; ++k)
        if (atom.BondTypes[k] == 3 && Atom(atom.Neighbours[k]).AtomType == kTypeN1) return true;
    return false;
}

bool CBaseFunc::Carbon_in_Nitril(int32_t a) const
{
    const AtomRecord& atom = Atom(a);
    for (int k = 1; k <= atom.NeighbourCount; ++k)
        if (Atom(atom.Neighbours[k]).AtomType == kTypeN1) return true;
    return false;
}

bool CBaseFunc::Nitrogen_is_in_nitro(int32_t a) const
{
    const AtomRecord& atom = Atom(a);
    // Exactly two bonds of code 6 are required, so a nitro group whose N-O bonds carry other codes
    // is not recognised.
    int count = 0;
    for (int k = 1; k <= atom.NeighbourCount; ++k)
        if (atom.BondTypes[k] == 6) ++count;
    return count == 2;
}

bool CBaseFunc::Oxygen_is_in_hydroxy(int32_t a) const
{
    // The element of a is not checked: any atom with a hydrogen neighbour passes, so a must be an
    // oxygen. Water passes as well.
    const AtomRecord& atom = Atom(a);
    for (int k = 1; k <= atom.NeighbourCount; ++k)
        if (Atom(atom.Neighbours[k]).AtomType == kTypeH) return true;
    return false;
}

bool CBaseFunc::Are_connected(int32_t a, int32_t b) const
{
    // Looks through the slots of a alone, so the answer relies on a bond being listed at both of
    // its ends.
    const AtomRecord& atom = Atom(a);
    for (int k = 1; k <= atom.NeighbourCount; ++k)
        if (atom.Neighbours[k] == b) return true;
    return false;
}

uint8_t CBaseFunc::Double_bond_O_is_connected(int32_t a) const
{
    // Tests the element symbol, not the atom type, so an oxygen of any type counts. A sulfone
    // sulfur with two S=O bonds of code 2 gives 2.
    const AtomRecord& atom = Atom(a);
    uint8_t count = 0;
    for (int k = 1; k <= atom.NeighbourCount; ++k)
        if (atom.BondTypes[k] == 2 && Atom(atom.Neighbours[k]).Symbol == "O") ++count;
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
    // A zero means that fewer than two CAR or C2 neighbours were found, since q is set only when a
    // second one follows the first.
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

// ---- predicates of an atom of a molecule -----------------------------------

bool CBaseFunc::Atom_in_cycle(uint8_t m, int32_t a) const
{
    // Rings hold atom numbers relative to the molecule: if the molecule before m ends at atom 12,
    // atom 15 is looked up as 3. The mask keeps the number within one byte. Rings are not stored
    // per molecule, so the answer holds only when they were found for m.
    const int relative = (a - MoleculeEnds[m - 1]) & 0xFF;
    // The second bound keeps the index within the 40 rings these methods read, even if RingCount
    // is larger.
    for (int r = 1; r <= RingCount && r <= 40; ++r)
        if (Rings[r].Contains(relative)) return true;
    return false;
}

bool CBaseFunc::Atom_is_in_hydroxy_group(uint8_t, int32_t a) const { return Oxygen_is_in_hydroxy(a); }

uint8_t CBaseFunc::Number_of_connected_Hydrogens(uint8_t, int32_t a) const
{
    const AtomRecord& atom = Atom(a);
    // Counts hydrogens present as atoms in the neighbour list; hydrogens that are merely implied
    // add nothing.
    uint8_t count = 0;
    for (int k = 1; k <= atom.NeighbourCount; ++k)
        if (Atom(atom.Neighbours[k]).AtomType == kTypeH) ++count;
    return count;
}

bool CBaseFunc::Atom_is_connected_to_aromatic_cycle(uint8_t, int32_t a) const
{
    // The neighbour needs just one aromatic bond. An atom inside an aromatic ring passes as well,
    // through its own ring neighbours.
    const AtomRecord& atom = Atom(a);
    for (int k = 1; k <= atom.NeighbourCount; ++k)
        if (Atom_is_aromatic(atom.Neighbours[k])) return true;
    return false;
}

bool CBaseFunc::Atom_is_in_pyridine(uint8_t m, int32_t a) const
{
    // The cheap bond test settles non-aromatic atoms before any ring is searched. Past it, any
    // atom of a fitting ring qualifies, carbon or nitrogen: in quinoline the two fusion carbons
    // pass because they also belong to the nitrogen ring.
    if (!Atom_is_aromatic(a)) return false;
    const int relative = (a - MoleculeEnds[m - 1]) & 0xFF;
    for (int r = 1; r <= RingCount && r <= 40; ++r)
        if (Rings[r].Contains(relative) && Cycle_is_pyridine(m, static_cast<uint8_t>(r))) return true;
    return false;
}

bool CBaseFunc::Cycle_is_pyridine(uint8_t m, uint8_t r) const
{
    if (r < 1 || r > 40) return false;
    int atoms = 0;
    int nitrogens = 0;
    // The ring is read by testing every atom of the molecule for membership, and one non-aromatic
    // member rejects it at once. An empty ring ends with 0 atoms and fails.
    for (int32_t i = FirstAtom(m); i <= LastAtom(m); ++i) {
        if (!Rings[r].Contains((i - MoleculeEnds[m - 1]) & 0xFF)) continue;
        if (!Atom_is_aromatic(i)) return false;
        ++atoms;
        if (Atom(i).AtomicNumber == 7) ++nitrogens;
    }
    // Six members with one nitrogen are needed, so benzene fails with no nitrogen, pyrimidine with
    // two and pyrrole with five members.
    return atoms == 6 && nitrogens == 1;
}

bool CBaseFunc::Carbon_is_in_Carbonyl_Group(uint8_t, int32_t a, int32_t& found) const
{
    // Reads the perceived BondOrders, unlike Carbon_is_in_carbonyl, so changes to the working
    // codes do not affect it. The first match is put in found; on false, found keeps what the
    // caller had in it.
    const AtomRecord& atom = Atom(a);
    for (int k = 1; k <= atom.NeighbourCount; ++k)
        if (atom.BondOrders[k] == 2 && Atom(atom.Neighbours[k]).AtomType == kTypeO2) {
            found = atom.Neighbours[k];
            return true;
        }
    return false;
}

bool CBaseFunc::Carbon_is_in_Thio_Group(uint8_t, int32_t a, int32_t& found) const
{
    // The thio counterpart, with type S2 in place of O2 and the same treatment of found.
    const AtomRecord& atom = Atom(a);
    for (int k = 1; k <= atom.NeighbourCount; ++k)
        if (atom.BondOrders[k] == 2 && Atom(atom.Neighbours[k]).AtomType == kTypeS2) {
            found = atom.Neighbours[k];
            return true;
        }
    return false;
}

void CBaseFunc::Okolie_atomu(uint8_t, int32_t a, std::string& code) const
{
    // Builds three characters per neighbour, the bond order and the atomic number in two places,
    // and sorts them so that slot order does not matter. The carbon of methanol has three entries
    // "1 1" and one "1 8", which join to "1 11 11 11 8".
    const AtomRecord& atom = Atom(a);
    std::string entries[kMaxNeighbours];
    const int n = atom.NeighbourCount;
    for (int k = 1; k <= n; ++k) {
        std::string entry(1, std::to_string(atom.BondOrders[k])[0]);
        std::string number = std::to_string(Atom(atom.Neighbours[k]).AtomicNumber);
        // The leading blank keeps entries equally wide and sorts before any digit, so oxygen ("
        // 8") comes ahead of chlorine ("17") at the same bond order.
        if (number.size() < 2) number.insert(0, 1, ' ');
        entry += number.substr(0, 2);
        entries[k - 1] = entry;
    }
    // Only the n entries filled above are sorted; including the unused empty ones would bring them
    // to the front.
    std::sort(entries, entries + n);
    code.clear();
    for (int k = 0; k < n; ++k) code += entries[k];
    // 18 characters hold six neighbours; entries beyond these are dropped after sorting.
    if (code.size() > 18) code.resize(18);
}

void CBaseFunc::Numbers_of_bonds(uint8_t m, int32_t& bonds, int32_t& singles, int32_t& doubles, int32_t& triples,
                                 int32_t& code5, int32_t& code6, int32_t& carbons, int32_t& hydrogens) const
{
    bonds = singles = doubles = triples = code5 = code6 = carbons = hydrogens = 0;
    for (int32_t i = FirstAtom(m); i <= LastAtom(m); ++i) {
        const AtomRecord& atom = Atom(i);
        for (int k = 1; k <= atom.NeighbourCount; ++k) {
            // A bond is listed at both ends, so it is counted from the atom with the lower number
            // only.
            if (i >= atom.Neighbours[k]) continue;
            ++bonds;
            switch (atom.BondTypes[k]) {
            case 1: ++singles; break;
            case 2: ++doubles; break;
            case 3: ++triples; break;
            case 5: ++code5; break;
            case 6: ++code6; break;
            // Other codes, such as 4, add to bonds but to none of the separate counts, so those
            // counts need not add up to bonds.
            default: break;
            }
        }
    }
    for (int32_t i = FirstAtom(m); i <= LastAtom(m); ++i) {
        if (Atom(i).AtomicNumber == 1) ++hydrogens;
        if (Atom(i).AtomicNumber == 6) ++carbons;
    }
}

// ---- neighbour groups ------------------------------------------------------

namespace {
// Walks the neighbours X of a; count(X) says how many to add for X (0 for
// none); found ends as the last X that added something.
template <typename Count>
uint8_t CountNeighbours(const CBaseFunc& mol, int32_t a, int32_t& found, Count count)
{
    // found is written only when something is added, so a caller that wants 0 for "none" must
    // clear it first. The slot is passed along with the neighbour so that a test can also look at
    // the bond from a.
    const AtomRecord& atom = mol.Atom(a);
    uint8_t total = 0;
    for (int k = 1; k <= atom.NeighbourCount; ++k) {
        const int32_t x = atom.Neighbours[k];
        const int added = count(mol.Atom(x), k);
        if (added == 0) continue;
        total = static_cast<uint8_t>(total + added);
        found = x;
    }
    return total;
}

int NeighboursOfType(const CBaseFunc& mol, const AtomRecord& x, uint8_t type)
{
    // The atom from which the search began is not left out, so it counts too if it has the type
    // asked for.
    int n = 0;
    for (int j = 1; j <= x.NeighbourCount; ++j)
        if (mol.Atom(x.Neighbours[j]).AtomType == type) ++n;
    return n;
}

// Slots of x with the given bond order to a neighbour passing the test.
template <typename Test> int BondsOfOrder(const CBaseFunc& mol, const AtomRecord& x, uint8_t order, Test test)
{
    // Uses perceived orders, not working codes. A bond back to the starting atom is included when
    // it fits, which lets Vinyl_is_connected count a C2 atom that is itself the other end of the
    // double bond.
    int n = 0;
    for (int j = 1; j <= x.NeighbourCount; ++j)
        if (x.BondOrders[j] == order && test(mol.Atom(x.Neighbours[j]))) ++n;
    return n;
}
} // namespace

uint8_t CBaseFunc::Nitroso_group_is_connected(uint8_t, int32_t a, int32_t& found) const
{
    // Clears found, as the carbonyl search does and the other group searches do not.
    found = 0;
    // Adds the number of type O2 oxygens on the nitrogen, so one N2 neighbour holding two of them
    // counts as 2.
    return CountNeighbours(*this, a, found, [&](const AtomRecord& x, int) {
        return x.AtomType == kTypeN2 ? NeighboursOfType(*this, x, kTypeO2) : 0;
    });
}

uint8_t CBaseFunc::Carbonyl_group_is_connected(uint8_t, int32_t a, int32_t& found) const
{
    found = 0;
    // The oxygens are recognised by type alone, without a look at the bond order; a neighbouring
    // acetyl or carboxyl carbon with one O2 oxygen adds 1.
    return CountNeighbours(*this, a, found, [&](const AtomRecord& x, int) {
        return x.AtomType == kTypeC2 ? NeighboursOfType(*this, x, kTypeO2) : 0;
    });
}

uint8_t CBaseFunc::Hydroxy_group_is_connected(uint8_t, int32_t a, int32_t& found) const
{
    // Adds hydrogens, not oxygens: an O3 neighbour carrying two hydrogens would add 2.
    // COOH_is_connected compares this total with 1.
    return CountNeighbours(*this, a, found, [&](const AtomRecord& x, int) {
        return x.AtomType == kTypeO3 ? NeighboursOfType(*this, x, kTypeH) : 0;
    });
}

uint8_t CBaseFunc::NH_group_is_connected(uint8_t, int32_t a, int32_t& found) const
{
    // Among the three neighbours of the nitrogen exactly one may be a hydrogen; a itself is
    // another of the three.
    return CountNeighbours(*this, a, found, [&](const AtomRecord& x, int) {
        return x.AtomicNumber == 7 && x.NeighbourCount == 3 && NeighboursOfType(*this, x, kTypeH) == 1 ? 1 : 0;
    });
}

uint8_t CBaseFunc::NH2_group_is_connected(uint8_t, int32_t a, int32_t& found) const
{
    return CountNeighbours(*this, a, found, [&](const AtomRecord& x, int) {
        return x.AtomicNumber == 7 && x.NeighbourCount == 3 && NeighboursOfType(*this, x, kTypeH) == 2 ? 1 : 0;
    });
}

uint8_t CBaseFunc::N_SP3_is_connected(uint8_t, int32_t a, int32_t& found) const
{
    // Goes by the neighbour count alone, so amide and nitro nitrogens with three neighbours pass
    // as well. The NH, NH2 and N group searches divide these nitrogens by their hydrogens.
    return CountNeighbours(*this, a, found, [](const AtomRecord& x, int) {
        return x.AtomicNumber == 7 && x.NeighbourCount == 3 ? 1 : 0;
    });
}

uint8_t CBaseFunc::N_group_is_connected(uint8_t, int32_t a, int32_t& found) const
{
    return CountNeighbours(*this, a, found, [&](const AtomRecord& x, int) {
        return x.AtomicNumber == 7 && x.NeighbourCount == 3 && NeighboursOfType(*this, x, kTypeH) == 0 ? 1 : 0;
    });
}

uint8_t CBaseFunc::N_SP2_is_connected(uint8_t, int32_t a, int32_t& found) const
{
    const AtomRecord& atom = Atom(a);
    // Atoms without exactly two neighbours answer 0 before found is touched. The bond tested below
    // is the one from a to the neighbour, taken from the slot the walk passes in.
    if (atom.NeighbourCount != 2) return 0;
    return CountNeighbours(*this, a, found, [&](const AtomRecord& x, int slot) {
        const uint8_t order = atom.BondOrders[slot];
        const bool element = x.AtomicNumber == 7 || x.AtomicNumber == 11 || x.AtomicNumber == 37;
        return (order == 1 || order == 5) && element ? 1 : 0;
    });
}

uint8_t CBaseFunc::C_SP3_is_connected(uint8_t, int32_t a, int32_t& found) const
{
    return CountNeighbours(*this, a, found, [](const AtomRecord& x, int) {
        return x.AtomicNumber == 6 && x.NeighbourCount == 4 ? 1 : 0;
    });
}

uint8_t CBaseFunc::O_SP3_is_connected(uint8_t, int32_t a, int32_t& found) const
{
    // Two neighbours and no hydrogen: ether and ester oxygens pass, a hydroxy oxygen does not.
    return CountNeighbours(*this, a, found, [&](const AtomRecord& x, int) {
        return x.AtomicNumber == 8 && x.NeighbourCount == 2 && NeighboursOfType(*this, x, kTypeH) == 0 ? 1 : 0;
    });
}

uint8_t CBaseFunc::C_aromatic_N_group_is_connected(uint8_t, int32_t a, int32_t& found) const
{
    return CountNeighbours(*this, a, found, [&](const AtomRecord& x, int) {
        if (x.AtomicNumber != 6) return 0;
        // Adds one for each bond of perceived order 5 to a nitrogen, so the carbon of a
        // 2-pyrimidinyl group counts as 2, not 1.
        return BondsOfOrder(*this, x, 5, [](const AtomRecord& y) { return y.AtomicNumber == 7; });
    });
}

uint8_t CBaseFunc::C_double_bond_N_group_is_connected(uint8_t, int32_t a, int32_t& found) const
{
    return CountNeighbours(*this, a, found, [&](const AtomRecord& x, int) {
        if (x.AtomType != kTypeC2) return 0;
        // Both ends are checked by type and the bond by order, so a C2 carbon joined to an N2
        // nitrogen by a single bond adds nothing.
        return BondsOfOrder(*this, x, 2, [](const AtomRecord& y) { return y.AtomType == kTypeN2; });
    });
}

uint8_t CBaseFunc::Vinyl_is_connected(uint8_t, int32_t a, int32_t& found) const
{
    return CountNeighbours(*this, a, found, [&](const AtomRecord& x, int) {
        if (x.AtomType != kTypeC2) return 0;
        return BondsOfOrder(*this, x, 2, [](const AtomRecord& y) { return y.AtomType == kTypeC2; });
    });
}

uint8_t CBaseFunc::COOH_is_connected(uint8_t m, int32_t a, int32_t&) const
{
    const AtomRecord& atom = Atom(a);
    uint8_t count = 0;
    // Receives the atoms the two helpers report; they are not passed on, and the caller's variable
    // is never set.
    int32_t scratch = 0;
    for (int k = 1; k <= atom.NeighbourCount; ++k) {
        const int32_t x = atom.Neighbours[k];
        if (Atom(x).AtomType != kTypeC2) continue;
        // The hydroxy total must be exactly 1. An ester carbon fails with 0, and a carbon bearing
        // two hydroxy groups fails with 2.
        if (Carbon_is_in_Carbonyl_Group(m, x, scratch) && Hydroxy_group_is_connected(m, x, scratch) == 1) ++count;
    }
    return count;
}

uint8_t CBaseFunc::NO2_group_is_connected(uint8_t, int32_t a, int32_t& found) const
{
    // Atom a must have three neighbours, as the ring carbon of nitrobenzene has; the
    // four-neighbour carbon of nitromethane answers 0.
    if (Atom(a).NeighbourCount != 3) return 0;
    return CountNeighbours(*this, a, found, [&](const AtomRecord& x, int) {
        if (x.AtomicNumber != 7) return 0;
        // Looks for order 6 in the perceived BondOrders, whereas Nitrogen_is_in_nitro looks for
        // code 6 in the working BondTypes.
        return BondsOfOrder(*this, x, 6, [](const AtomRecord&) { return true; }) == 2 ? 1 : 0;
    });
}

uint8_t CBaseFunc::SO2_group_is_connected(uint8_t, int32_t a, int32_t& found) const
{
    if (Atom(a).NeighbourCount != 3) return 0;
    return CountNeighbours(*this, a, found, [&](const AtomRecord& x, int) {
        if (x.AtomicNumber != 16) return 0;
        // Exactly two S=O bonds make the group, so a sulfoxide with one does not count.
        return BondsOfOrder(*this, x, 2, [](const AtomRecord& y) { return y.AtomicNumber == 8; }) == 2 ? 1 : 0;
    });
}

uint8_t CBaseFunc::CH2_is_connected(uint8_t m, int32_t previous, int32_t a, int32_t& found) const
{
    // Serves for walking along a chain: the count includes previous, but found does not take it.
    // In the middle of a chain of CH2 groups the answer is 2 and found is the next atom; at the
    // end found keeps its old value.
    const AtomRecord& atom = Atom(a);
    uint8_t count = 0;
    for (int k = 1; k <= atom.NeighbourCount; ++k) {
        const int32_t x = atom.Neighbours[k];
        const AtomRecord& candidate = Atom(x);
        if (candidate.AtomicNumber != 6 || candidate.NeighbourCount != 4 ||
            Number_of_connected_Hydrogens(m, x) != 2)
            continue;
        ++count;
        if (x != previous) found = x;
    }
    return count;
}

// ---- atom codes ------------------------------------------------------------

void CBaseFunc::Assign_Code_of_Atom(int32_t a, std::string& code) const
{
    // Remains for types without a case below.
    code = "XXX";
    switch (Atom(a).AtomType) {
    case kTypeC3: case kTypeC22: code = "C  "; break;
    case kTypeH: code = "H  "; break;
    case kTypeCAR: case kTypeC2:
        code = "C  ";
        // The tests run from general to specific and a later match overwrites an earlier one, so
        // their order matters. A ketone carbon is first set to "COL" by its double bond and then
        // to "CO "; with these two lines exchanged it would end as "COL".
        if (Atom_is_aromatic(a)) code = "CAR";
        if (Carbon_is_olefinic(a)) code = "COL";
        if (Carbon_is_in_carbonyl(a)) code = "CO ";
        if (Carbon_is_in_cyano(a)) code = "CN ";
        break;
    case kTypeC1:
        code = "CTR";
        // A type C1 carbon is taken as an alkyne carbon unless it has a type N1 neighbour.
        if (Carbon_in_Nitril(a)) code = "CN ";
        break;
    case kTypeN3: case kTypeN2: case kTypeN1: case kTypeNAR: case kTypeNAM: case kTypeNPL3:
        code = "N  ";
        if (Atom_is_aromatic(a)) code = "NAR";
        // A nitrogen that meets more than one test takes the last: a nitroso match replaces "NO2"
        // or "NAR".
        if (Nitrogen_is_in_nitro(a)) code = "NO2";
        if (Nitrogen_is_in_nitroso(a)) code = "NIT";
        break;
    case kTypeO3: case kTypeO2:
        code = "O  ";
        if (Atom_is_aromatic(a)) code = "OAR";
        // Tested last, so an oxygen with a hydrogen reads "OH " even if it also has an aromatic
        // bond.
        if (Oxygen_is_in_hydroxy(a)) code = "OH ";
        break;
    case kTypeS3: case kTypeS2: case kTypeSO: case kTypeSO2:
        code = "S  ";
        if (Atom_is_aromatic(a)) code = "SAR";
        break;
    case kTypeP3: case kTypeP3DMinus: case kTypeP4: case kTypeP3D2: code = "P  "; break;
    case 23: code = "F  "; break;
    case 24: code = "Cl "; break;
    case 25: code = "Br "; break;
    case 26: code = "I  "; break;
    default: break;
    }
}

void CBaseFunc::UsporiadanieRetazca(int16_t n, ShortText<2>* codes)
{
    // Orders by the first differing character, compared as unsigned so that characters above 127
    // sort last; when one text begins the other, the shorter comes first.
    auto greater = [](const ShortText<2>& x, const ShortText<2>& y) {
        const int common = std::min(x.Length(), y.Length());
        for (int k = 0; k < common; ++k) {
            const auto p = static_cast<unsigned char>(x[k]);
            const auto q = static_cast<unsigned char>(y[k]);
            if (p != q) return p > q;
        }
        return x.Length() > y.Length();
    };
    // Sorts the first n codes in place in ascending order by exchange: "O", "C", "Cl" become "C",
    // "Cl", "O". The array is counted from 0, and an n of 0 or 1 changes nothing.
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j)
            if (greater(codes[i], codes[j])) std::swap(codes[i], codes[j]);
}

} // namespace propengine
