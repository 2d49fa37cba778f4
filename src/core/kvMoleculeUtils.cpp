/*
 * Expands a molecule's superatoms one after another and answers small questions about rings, query
 * features and hydrogens. An expansion renumbers atoms and bonds, so after each step the caller's
 * maps, sets and records, and the atoms waiting for layout, are carried over to the new numbers
 * before the next superatom is sought. The layout is requested once, after the last step. The
 * remaining functions work on the molecule directly or through its connection table.
 */
#include "core/kvMoleculeUtils.h"

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvGlobals.h"
#include "core/kvMolecule.h"
#include "core/kvSuperatomExpand.h"
#include "core/kvPerceptionEngine.h"

#include <vector>

namespace {
using Renumbering = std::vector<int16_t>;

// Any number outside the map, -1 included, gives -1, so an atom once removed stays removed through
// later steps.
int16_t Apply(const Renumbering& r, int m) {
    return m >= 0 && static_cast<size_t>(m) < r.size() ? r[m] : int16_t(-1);
}

// The set of r[m] over the members m of set, leaving out the removed ones.
kvSet Image(const kvSet& set, const Renumbering& r) {
    kvSet image(set.GetSize());
    for (int16_t m = set.FirstMember(); m != -1; m = set.NextMember(m)) {
        const int16_t to = Apply(r, m);
        if (to >= 0) image.Add(to);
    }
    return image;
}

// Composes a run's renumbering with the one of the latest step.
void Follow(Renumbering& map, const Renumbering& step) {
    // An empty map means no step has been followed yet, so the step is the whole mapping. Later,
    // {0, -1, 1} followed by {1, 0} becomes {1, -1, 0}.
    if (map.empty()) {
        map = step;
        return;
    }
    for (int16_t& k : map)
        k = Apply(step, k);
}

int16_t LowestSuperatom(const kvMolecule& m) {
    for (int16_t i = 0; i < m.GetNA(); ++i)
        if (const kvAtom* a = m.GetAtom(i); a && a->IsSuperatom()) return i;
    return -1;
}

// Reads the map backwards: with {0, -1, 1}, the atom now numbered 1 was number 2 at the start. An
// atom created during the run has no entry and gives -1.
int16_t StartNumber(const Renumbering& map, int16_t s) {
    if (map.empty()) return s;
    for (size_t k = 0; k < map.size(); ++k)
        if (map[k] == s) return static_cast<int16_t>(k);
    return -1;
}
} // namespace

bool kvMolecule::ExpandAllSuperatoms(std::vector<int16_t>* atomMap, std::vector<int16_t>* bondMap,
                                     kvSet* atomSet, kvSet* bondSet,
                                     std::vector<kvExpansionRecord>* expansions, bool layout,
                                     int32_t layoutOption) {
    kvSet toLayOut(0);
    Renumbering privateMap;
    // A record's start number comes from the running map, so a private one is kept when the caller
    // wants records but no map.
    if (expansions && !atomMap) atomMap = &privateMap;
    bool expanded = false;
    // The search begins again from atom 0 each time, because an expansion changes the numbering
    // and can bring in further superatoms.
    for (int16_t s = LowestSuperatom(*this); s != -1; s = LowestSuperatom(*this)) {
        kvExpansionRecord record;
        // Read before Follow adds this step: s still has the number it had before the expansion,
        // as do the map's values.
        record.m_atom = atomMap ? StartNumber(*atomMap, s) : s;
        Renumbering RA, RB;
        kvSet NA, NB, stepLayOut(0);
        ExpandSuperatom(s, &RA, &RB, nullptr, &NA, &NB, layout, 0, true, layoutOption, &stepLayOut);
        // Atoms gathered for the layout follow the molecule's renumbering.
        toLayOut = Image(toLayOut, RA) | stepLayOut;
        if (expansions) {
            // Earlier records are renumbered before the new one joins them, since NA and NB
            // already carry the numbers valid after this step and must not be mapped twice.
            for (kvExpansionRecord& earlier : *expansions) {
                earlier.m_newAtoms = Image(earlier.m_newAtoms, RA);
                earlier.m_newBonds = Image(earlier.m_newBonds, RB);
            }
            record.m_newAtoms = NA;
            record.m_newBonds = NB;
            expansions->push_back(std::move(record));
        }
        // Members the caller put in beforehand are kept under their new numbers, unless the
        // expansion removed them.
        if (atomSet) *atomSet = Image(*atomSet, RA) | NA;
        if (bondSet) *bondSet = Image(*bondSet, RB) | NB;
        if (atomMap) Follow(*atomMap, RA);
        if (bondMap) Follow(*bondMap, RB);
        expanded = true;
    }
    if (!toLayOut.IsEmpty()) RequestLayout(toLayOut, layoutOption);
    return expanded;
}

void kvSelectionAtomsAndBonds(const kvMolecule& molecule, const kvSet* atomSet, kvSet& atoms, kvSet& bonds) {
    if (atomSet) {
        atoms = *atomSet;
        bonds = molecule.BondsWithin(*atomSet);
        return;
    }
    atoms.Fill(molecule.GetNA());
    bonds.Fill(molecule.GetNB());
}

bool kvHasMappedAtoms(const kvMolecule& molecule) {
    for (int16_t i = 0; i < molecule.GetNA(); ++i)
        if (const kvAtom* a = molecule.GetAtom(i); a && a->GetMappedAtom() != 0) return true;
    return false;
}

int kvRingCount(kvMolecule& molecule) {
    if (molecule.HasPerception()) {
        // A null perception is no error; the count then falls through to the circuit rank below.
        if (kvPerception* p = molecule.GetCTab(kvErr_Throw, kvErr_Discard)->GetPerception(false))
            return kvPerceptionEngine_Required().ringCount(*p);
    }
    if (molecule.IsEmpty()) return 0;
    const kvCTab* table = molecule.GetCTab(kvErr_Throw, kvErr_Discard);
    kvSet remaining(molecule.GetNA());
    for (int16_t i = 0; i < molecule.GetNA() && i < table->NumAtoms(); ++i)
        if (molecule.GetAtom(i)) remaining.Add(i);
    int rank = 0;
    for (int16_t a = remaining.FirstMember(); a != -1; a = remaining.FirstMember()) {
        kvSet piece = table->AtomsWithin(a, 100000);
        // With a itself in the piece, Subtract takes at least one atom out of remaining, which
        // guarantees that the loop ends.
        piece.Add(a);
        // Each connected piece adds bonds - atoms + 1: a lone atom 0 - 1 + 1 = 0, a six-membered
        // ring 6 - 6 + 1 = 1, two rings sharing a bond 11 - 10 + 1 = 2.
        rank += table->BondsOfAtoms(piece).Count() - piece.Count() + 1;
        remaining.Subtract(piece);
    }
    return rank;
}

bool kvIsQueryLikeAtom(const kvAtom& atom) {
    const kvGlobals& g = kvGlobals::Instance();
    return atom.IsQuery() || g.QueryTypes.Contains(atom.GetType()) || g.GenericTypes.Contains(atom.GetType());
}

bool kvIsQueryLikeBond(const kvBond& bond) {
    return bond.IsQuery() || bond.GetOrder() == 7 || bond.GetOrder() == 0;
}

kvSet kvQueryLikeAtoms(const kvMolecule& molecule) {
    kvSet atoms(molecule.GetNA());
    for (int16_t i = 0; i < molecule.GetNA(); ++i)
        if (const kvAtom* a = molecule.GetAtom(i); a && kvIsQueryLikeAtom(*a)) atoms.Add(i);
    return atoms;
}

kvSet kvQueryLikeBonds(const kvMolecule& molecule) {
    kvSet bonds(molecule.GetNB());
    for (int16_t i = 0; i < molecule.GetNB(); ++i)
        if (const kvBond* b = molecule.GetBond(i); b && kvIsQueryLikeBond(*b)) bonds.Add(i);
    return bonds;
}

bool kvIsRemovableHydrogen(kvMolecule& molecule, int16_t i) {
    const kvAtom* h = molecule.IsValidAtomIndex(i) ? molecule.GetAtom(i) : nullptr;
    if (!h || h->GetType() != 1 || h->GetMass() != 0 || h->GetCharge() != 0 || h->GetRadical() != 0)
        return false;
    const kvCTab* table = molecule.GetCTab(kvErr_Throw, kvErr_Discard);
    if (i >= table->NumAtoms() || table->NumNeighbours(i) != 1) return false;
    const int type = molecule.GetAtom(table->NeighbourAtom(i, 0))->GetType();
    // In a hydrogen molecule each atom's neighbour has type 1, so neither atom counts as
    // removable.
    return type != 1 && type != kvType_Deuterium && type != kvType_Tritium;
}
