// Hydro and perhydro prefixes saturate positions of aromatic parents.
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

bool HasAromaticBond(LigandNode* r, int16_t atom) {
    return atom >= 0 && r->CountBondsOfOrder(atom, 6) > 0;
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

void nomTree::ApplyHydroPrefixTo(LigandNode* parent, int pass) {
    LigandNode* r = parent;
    while (r && !((IsRootLike(r) || IsInfix(r)) && r->count == 1 && r->CountSaturableAromaticAtoms(true) > 1))
        r = r->prev;
    if (!r) return;
    LigandNode* h = PreviousParentOrPermult(r);
    if (!h || h->subtype != kSubHydroRoot || (h->type != kTypeRoot && h->type != kTypePermult)) return;
    const int aromatic = r->CountSaturableAromaticAtoms(true);
    if (!IsLocant(h->prev) && h->count > 1 && h->count >= aromatic - 1) {
        h->type = kTypePermult;
        h->count = 1;
    }
    if (h->type == kTypePermult) {
        for (int16_t b = 0; b < r->fragment.GetNB(); ++b) {
            if (r->BondOrder(b) != 6) continue;
            const kvBond* bond = r->fragment.GetBond(b);
            const int16_t a1 = bond->GetAtom1(), a2 = bond->GetAtom2();
            r->SetBondOrder(b, 1);
            r->SetAtomValence(a1, 0);
            r->SetAtomValence(a2, 0);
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
