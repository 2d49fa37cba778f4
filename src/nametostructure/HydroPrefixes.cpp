// Hydro and perhydro prefixes saturate positions of aromatic parents.
#include <functional>
#include <vector>

#include "core/kvBond.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

bool HasAromaticBond(LigandNode* r, int16_t atom) {
    return atom >= 0 && r->CountBondsOfOrder(atom, 6) > 0;
}

// Whether a ring atom of the mancude parent can take one of its double bonds: a carbon, or a
// nitrogen or other pnictogen with two neighbours, not yet saturated and without a double
// bond of its own.
bool TakesRingDoubleBond(LigandNode* r, int16_t atom) {
    if (!HasAromaticBond(r, atom) || r->AtomValence(atom) != 0 || r->AtomCharge(atom) != 0 ||
        r->CountBondsOfOrder(atom, 2) > 0 || r->HasDoubleFreeValence(atom))
        return false;
    const int element = r->AtomElement(atom);
    if (element == 6) return true;
    return (element == 7 || element == 15 || element == 33) && r->NeighbourCount(atom) <= 2;
}

// The number of double bonds the parent's mancude form holds among its aromatic bonds: the
// largest set of such bonds no two of which share an atom (augmenting paths).
int MancudeDoubleBonds(LigandNode* r) {
    const int16_t n = static_cast<int16_t>(r->AtomCount());
    std::vector<std::vector<int16_t>> next(static_cast<size_t>(n));
    std::vector<bool> takes(static_cast<size_t>(n));
    for (int16_t a = 0; a < n; ++a)
        takes[static_cast<size_t>(a)] = TakesRingDoubleBond(r, a);
    for (int16_t b = 0; b < r->fragment.GetNB(); ++b) {
        if (r->BondOrder(b) != 6) continue;
        const kvBond* bond = r->fragment.GetBond(b);
        const int16_t a1 = bond->GetAtom1(), a2 = bond->GetAtom2();
        if (!takes[static_cast<size_t>(a1)] || !takes[static_cast<size_t>(a2)]) continue;
        next[static_cast<size_t>(a1)].push_back(a2);
        next[static_cast<size_t>(a2)].push_back(a1);
    }
    std::vector<int16_t> mate(static_cast<size_t>(n), -1);
    std::vector<bool> seen;
    // One augmenting path from a along alternating bonds (the ring graphs of a name are small).
    std::function<bool(int16_t)> augment = [&](int16_t a) {
        for (int16_t b : next[static_cast<size_t>(a)]) {
            if (seen[static_cast<size_t>(b)]) continue;
            seen[static_cast<size_t>(b)] = true;
            const int16_t m = mate[static_cast<size_t>(b)];
            if (m < 0 || augment(m)) {
                mate[static_cast<size_t>(b)] = a;
                mate[static_cast<size_t>(a)] = b;
                return true;
            }
        }
        return false;
    };
    int doubles = 0;
    for (int16_t a = 0; a < n; ++a) {
        if (mate[static_cast<size_t>(a)] >= 0 || next[static_cast<size_t>(a)].empty()) continue;
        seen.assign(static_cast<size_t>(n), false);
        seen[static_cast<size_t>(a)] = true;
        doubles += augment(a);
    }
    return doubles;
}

// A heteroatom whose lambda term set a valence above the usual (the sulfur of
// tetrahydro-1lambda6-thiophene) keeps it when the ring is saturated: its oxo groups need it.
bool KeepsLambdaValence(LigandNode* r, int16_t atom) {
    const int element = r->AtomElement(atom);
    return element != 6 && element != 7 && element != 8 && r->AtomValence(atom) > 4;
}

} // namespace

void nomTree::ApplyHydroPrefixes() {
    for (LigandNode* parent = FirstPrefixParent(root); parent; parent = ParentOfPrefixes(parent->next)) {
        if (parent->subtype == kSubHydrochloride) continue;
        for (int pass = 0; pass < 2; ++pass)
            ApplyHydroPrefixTo(parent, pass);
    }
    // Hydro prefixes with their locants right before a ring group that is itself a prefix of a
    // parent written after it without brackets (2,3-dihydro-indol-1-yl-benzene) are the group's:
    // no parent takes them, and they were dropped.
    for (LigandNode* r = root; r; r = r->next) {
        if (!IsRootLike(r) || !IsSubstituent(r) || r->count != 1 || r->CountSaturableAromaticAtoms(true) <= 1)
            continue;
        const LigandNode* h = PreviousParentOrPermult(r);
        if (h && h->subtype == kSubHydroRoot && h->type == kTypeRoot && IsLocant(h->prev))
            ApplyHydroPrefixTo(r, 0);
    }
}

namespace {

// Hydro prefixes before a whole-compound parent written with its double bonds
// in place (quercetin, flavone): each pair of locants names a double bond
// between two carbons, which becomes single (2,3-dihydroquercetin). Without
// such locants they are refused: left alone they were dropped without a word.
void SaturateWrittenDoubleBonds(nomTree& tree, LigandNode* parent) {
    if (!IsTrivialParent(parent) || parent->count != 1 || parent->CountSaturableAromaticAtoms(true) > 1) return;
    LigandNode* h = PreviousParentOrPermult(parent);
    if (!h || h->subtype != kSubHydroRoot || h->type != kTypeRoot || NextParent(h, false) != parent) return;
    const std::string what = "'" + h->name + "' on '" + parent->name + "'";
    std::vector<LigandNode*> locants;
    for (LigandNode* l = h->prev; IsLocant(l) && locants.size() < static_cast<size_t>(h->count); l = l->prev)
        locants.push_back(l);
    if (h->count < 2 || h->count % 2 != 0 || locants.size() != static_cast<size_t>(h->count))
        throw ChemNameExceptionVerbose(2, "Could not place " + what + ": the positions are not given");
    std::vector<int16_t> atoms;
    for (auto l = locants.rbegin(); l != locants.rend(); ++l)
        atoms.push_back(parent->FindLocant((*l)->name, true, true));
    for (size_t k = 0; k + 1 < atoms.size(); k += 2) {
        const int16_t a = atoms[k], b = atoms[k + 1];
        const int16_t bond = a >= 0 && b >= 0 ? parent->fragment.FindBond(a, b) : int16_t(-1);
        if (bond < 0 || parent->BondOrder(bond) != 2 || parent->AtomElement(a) != 6 || parent->AtomElement(b) != 6)
            throw ChemNameExceptionVerbose(2, "Could not place " + what + ": no double bond at those positions");
        parent->SetBondOrder(bond, 1);
    }
    std::string written;
    for (auto l = locants.rbegin(); l != locants.rend(); ++l)
        written += (written.empty() ? "" : ",") + (*l)->name;
    for (LigandNode* l : locants)
        tree.Remove(l);
    parent->name = written + "-" + h->name + parent->name;
    tree.Remove(h);
    tree.changed = true;
}

} // namespace

void nomTree::ApplyHydroPrefixTo(LigandNode* parent, int pass) {
    LigandNode* r = parent;
    while (r && !((IsRootLike(r) || IsInfix(r)) && r->count == 1 && r->CountSaturableAromaticAtoms(true) > 1))
        r = r->prev;
    if (!r) {
        if (pass == 1) SaturateWrittenDoubleBonds(*this, parent);
        return;
    }
    LigandNode* h = PreviousParentOrPermult(r);
    // Hydro prefixes written ahead of the parent's other prefixes, as in index names
    // (2,3-dihydro-5-methylfuran, 3,4-dihydro-2-methoxy-2H-pyran): passed over are groups
    // with no ring of their own to take them, with their locants and multipliers.
    for (LigandNode* q = h; q && q->subtype != kSubHydroRoot && IsSubstituent(q) && q->RingCount() == 0;) {
        LigandNode* before = q->prev;
        while (before && (IsLocant(before) || IsMultiplier(before)))
            before = before->prev;
        if (before && before->subtype == kSubHydroRoot && (before->type == kTypeRoot || before->type == kTypePermult))
            h = before;
        q = before;
    }
    if (!h || h->subtype != kSubHydroRoot || (h->type != kTypeRoot && h->type != kTypePermult)) return;
    const int aromatic = r->CountSaturableAromaticAtoms(true);
    // Without locants, hydro prefixes that saturate the whole parent (tetrahydropyran, or
    // tetrahydro-1,3,5,7-tetraoxanaphthalene, whose mancude form has two double bonds) are
    // perhydro.
    if (!IsLocant(h->prev) && h->count > 1 &&
        (h->count >= aromatic - 1 || h->count == 2 * MancudeDoubleBonds(r))) {
        h->type = kTypePermult;
        h->count = 1;
    }
    if (h->type == kTypePermult) {
        for (int16_t b = 0; b < r->fragment.GetNB(); ++b) {
            if (r->BondOrder(b) != 6) continue;
            const kvBond* bond = r->fragment.GetBond(b);
            const int16_t a1 = bond->GetAtom1(), a2 = bond->GetAtom2();
            r->SetBondOrder(b, 1);
            for (const int16_t a : {a1, a2})
                if (!KeepsLambdaValence(r, a)) r->SetAtomValence(a, 0);
        }
        r->name = h->name + r->name;
        Remove(h);
        return;
    }
    if (pass == 0 && !LocantBefore(h, r, -1, false)) return;
    for (int i = 0; i < h->count; ++i) {
        LigandNode* e = IsLocant(h->prev) ? h->prev : nullptr;
        int16_t atom = e ? r->FindLocant(e->name, true, true) : -1;
        if (e && !HasAromaticBond(r, atom)) {
            atom = r->FindLocant(e->name + "hydro", true, true);
            if (!HasAromaticBond(r, atom)) {
                h->subtype = kSubRoot;
                return;
            }
        }
        if (!e && pass == 0) return;
        r->PlaceIndicatedHydrogen(e);
        if (e) Remove(e);
    }
    r->name = h->name + r->name;
    Remove(h);
}
