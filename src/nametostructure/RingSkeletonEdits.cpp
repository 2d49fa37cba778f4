// Skeleton edits that build ring parents out of parts: an atom of the
// skeleton replaced by a heteroatom, two components joined at one atom
// (spiro unions), and one ring component fused onto another along a bond or
// a path of atoms (benzo and fusion prefixes).
#include <string>
#include <vector>

#include "core/kvAtom.h"
#include "core/kvCTab.h"
#include "nametostructure/NameTokens.h"

namespace {

// The atom of a locant text: first one with hydrogen to spare, then any.
int16_t AnyAtomOf(LigandNode& n, const std::string& locant) {
    const int16_t atom = n.FindLocant(locant, false, false);
    return atom >= 0 ? atom : n.FindLocant(locant, true, true);
}

int16_t BondBetween(kvMolecule& m, int16_t a, int16_t b) {
    const kvCTab* table = m.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
    return table ? table->BondBetween(a, b) : -1;
}

} // namespace

// Only atom 0 of r is used: its element, charge and locant names pass to the chosen atom, and no
// atom is added. An empty r or a locant that finds nothing throws before the skeleton is touched.
void LigandNode::ReplaceAtom(LigandNode& r, const std::string& locant, int v) {
    if (r.AtomCount() == 0) throw ChemNameExceptionVerbose(2, "Could not identify locant '" + locant + "'");
    int16_t d = -1;
    if (!locant.empty()) {
        d = AnyAtomOf(*this, locant);
    } else {
        // Without a locant the first carbon whose bonds the heteroatom can carry is taken. If h is
        // 2, a carbon with a bond order sum of 3 passes and one with 4 does not. Iodine (53) has h
        // fixed at 3 and so accepts sums up to 4.
        const int h = r.AtomElement(0) == 53 ? 3 : r.FreeHydrogens(0, false);
        for (int16_t i = 0; i < AtomCount() && d < 0; ++i)
            if (AtomElement(i) == 6 && BondOrderSum(i) <= h + 1) d = i;
    }
    if (d < 0) throw ChemNameExceptionVerbose(2, "Could not identify locant '" + locant + "'");
    DropNitrogenLocants(r);
    SetAtomElement(d, r.AtomElement(0));
    SetAtomCharge(d, r.AtomCharge(0));
    // The stored valence is one above the bonding number, so lambda 4 is kept as 5; 0 stands for
    // no explicit valence.
    if (v > 0) {
        CheckBondingNumber(r.AtomElement(0), v, "l" + std::to_string(v));
        SetAtomValence(d, v + 1);
    }
    MergeLocantNames(r, d);
}

bool LigandNode::ReplaceOxygenByChalcogen(const LigandNode& r, const std::string& locant) {
    if (r.AtomCount() == 0) return false;
    int16_t c = -1;
    // A locant may name the oxygen itself or the atom that bears it; in the second case a
    // neighbouring oxygen is looked for. Without a locant the oxygen of lowest index is taken.
    // False means that no oxygen was found and nothing has changed.
    if (!locant.empty()) {
        c = FindLocant(locant, false, false);
        if (c < 0) return false;
        if (AtomElement(c) != 8) {
            int16_t o = NeighbourByBond(c, 8, 1, 2);
            if (o < 0) o = NeighbourByBond(c, 8, 2, 1);
            c = o;
        }
    } else {
        for (int16_t i = 0; i < AtomCount() && c < 0; ++i)
            if (AtomElement(i) == 8) c = i;
    }
    if (c < 0) return false;
    const int element = r.AtomElement(0);
    SetAtomElement(c, element);
    // An O- locant for the ester group now names the new chalcogen.
    if (FindLocant("o", false, false) == c) {
        // The name o goes whatever the new element is, but s, se or te is given only for elements
        // 16, 34 and 52, and only if no atom has that name yet.
        RemoveLocantName("o");
        const char* name = element == 16 ? "s" : element == 34 ? "se" : element == 52 ? "te" : nullptr;
        if (name && FindLocant(name, false, false) < 0) AddLocant(name, c);
    }
    return true;
}

void LigandNode::FuseAtAtoms(LigandNode& n, int16_t a, int16_t b) {
    // The offset must be read before AddComponent appends the atoms of n: with 6 atoms here, atom
    // 2 of n becomes atom 8.
    const int16_t offset = static_cast<int16_t>(AtomCount());
    AddComponent(n);
    MergeAtomInto(a, static_cast<int16_t>(offset + b));
}

void LigandNode::FuseAtLocants(LigandNode& n, const std::string& p, const std::string& q) {
    const int16_t a = p.empty() ? FindAtomWithHydrogens(2, 0, n.atomOffset) : AnyAtomOf(*this, p);
    const int16_t b = q.empty() ? n.FindAtomWithHydrogens(2, 0, n.atomOffset) : AnyAtomOf(n, q);
    // Both atoms are settled before anything is joined, so a failed lookup leaves the two
    // components as they were.
    if (a < 0 || b < 0 || b >= n.AtomCount())
        throw ChemNameExceptionVerbose(2, "Could not identify locant '" + (a < 0 ? p : q) + "'");
    FuseAtAtoms(n, a, b);
}

void LigandNode::FuseAtEndBond(LigandNode& n) {
    const int count = AtomCount();
    const int16_t c = FindLocant(std::to_string(count), false, false);
    const int16_t d = FindLocant(std::to_string(count - 1), false, false);
    if (c < 0 || d < 0 || n.AtomCount() < 3)
        throw ChemNameExceptionVerbose(3, "Contradictory pericyclic definition");
    // In a parent of seven atoms, 6 becomes 5a and 7 becomes 9a. That leaves the four numbers 6 to
    // 9 between them for the atoms a six-membered ring still has after two are merged.
    AddLocant(std::to_string(count - 2) + "a", d);
    AddLocant(std::to_string(count + 2) + "a", c);
    RemoveLocantName(std::to_string(count));
    RemoveLocantName(std::to_string(count - 1));
    n.ClearLocantNames();
    n.NumberAtoms(0, 9999, count - 4);
    const int16_t offset = static_cast<int16_t>(AtomCount());
    AddComponent(n);
    // The bond between c and d stays as the shared one, so the matching bond of n has to go before
    // the atoms are merged.
    RemoveBond(offset, static_cast<int16_t>(offset + 1));
    MergeAtomInto(c, offset);
    // The same index is right twice: the first merge removes the atom at offset, and the next atom
    // of n moves down into its place.
    MergeAtomInto(d, offset);
}

void LigandNode::FusePericyclic(LigandNode& n, const std::vector<int16_t>& path,
                                const std::vector<int16_t>& other) {
    // The two paths correspond atom by atom, path in this component and other in n, and need at
    // least two atoms, that is one shared bond.
    if (path.size() != other.size() || path.size() < 2)
        throw ChemNameExceptionVerbose(3, "Contradictory pericyclic definition");
    for (int16_t atom : other)
        if (atom < 0 || atom >= n.AtomCount()) throw ChemNameExceptionVerbose(3, "Contradictory pericyclic definition");
    const int16_t offset = static_cast<int16_t>(AtomCount());
    AddComponent(n);
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const int16_t bond = BondBetween(fragment, path[i], path[i + 1]);
        if (bond < 0 || path[i] >= offset || path[i + 1] >= offset)
            throw ChemNameExceptionVerbose(3, "Contradictory pericyclic definition");
        // Order 6 marks a delocalised bond; the shared bonds all get it, whatever order they had.
        if (BondOrder(bond) != 6) SetBondOrder(bond, 6);
    }
    std::vector<int16_t> incoming(other);
    for (size_t i = 0; i + 1 < incoming.size(); ++i)
        RemoveBond(static_cast<int16_t>(offset + incoming[i]), static_cast<int16_t>(offset + incoming[i + 1]));
    for (size_t i = 0; i < incoming.size(); ++i) {
        MergeAtomInto(path[i], static_cast<int16_t>(offset + incoming[i]));
        // Each merge deletes an atom, so later indices above it drop by one: with other = {2, 5},
        // the 5 becomes 4 after the first merge. The atoms of path lie below offset and need no
        // such correction.
        for (size_t j = i + 1; j < incoming.size(); ++j)
            if (incoming[j] > incoming[i]) --incoming[j];
    }
}
