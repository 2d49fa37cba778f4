// Rings named with -oline (2-oxazoline, 3-pyrroline): the one double bond of
// the ring from the locant written before the name to the next ring atom.
// Without one, a group written on the ring atom where the bond would start
// (3-methyloxazoline, 1-methylpyrroline) moves the bond on to the next atom.
#include <string>

#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

bool IsFiveRing(LigandNode* p) {
    if (p->RingCount() != 1) return false;
    int inRing = 0;
    for (int16_t a = 0; a < p->AtomCount(); ++a)
        inRing += p->RingCountOfAtom(a) > 0;
    return inRing == 5;
}

bool IsCarbon(LigandNode* p, int16_t atom) { return p->AtomElement(atom) - p->AtomCharge(atom) == 6; }

// The atom where the bond of an unlocanted five-ring starts: 2 when it is a
// heteroatom with hydrogens to spare, else 3, unless that is a CH2; -1 when
// there is none.
int DefaultStart(LigandNode* p) {
    int16_t atom = p->FindLocant("2", false, false);
    if (atom >= 0 && p->FreeHydrogens(atom, false) > 1 && !IsCarbon(p, atom)) return 2;
    atom = p->FindLocant("3", false, false);
    if (atom < 0 || (p->FreeHydrogens(atom, false) > 1 && IsCarbon(p, atom))) return -1;
    return 3;
}

// Whether a locant written before p, back to its parent word, names the atom.
bool LocantNamesAtom(LigandNode* p, int16_t atom) {
    for (LigandNode* n = p->prev; n; n = n->prev) {
        if (IsRootLike(n) && !IsSubstituent(n)) break;
        if (IsLocant(n) && p->FindLocant(n->name, false, false) == atom) return true;
    }
    return false;
}

} // namespace

void nomTree::ApplyOlineRings() {
    for (LigandNode* p = root; p; p = p->next) {
        if (p->subtype != kSubOline) continue;
        MergeAmbigs(p);
        LigandNode* locant = IsLocant(p->prev) && p->FindLocant(p->prev->name, false, false) >= 0 &&
                                     p->FindNextLocant(p->prev->name) >= 0
                                 ? p->prev
                                 : nullptr;
        int start = -1;
        if (!locant && IsFiveRing(p)) {
            start = DefaultStart(p);
            if (start >= 0 && !LocantNamesAtom(p, p->FindLocant(std::to_string(start), false, false))) start = -1;
            // A group on atom 1, where the bond would otherwise start
            // (1-methylpyrroline), leaves the ring's first atom no bond to
            // spare: the bond moves on to 2,3.
            const int16_t first = p->FindLocant("1", false, false);
            if (start < 0 && first >= 0 && LocantNamesAtom(p, first)) start = 1;
        }
        const std::string at = start >= 0 ? std::to_string(start + 1) : locant ? locant->name : std::string();
        LigandNode ene("ene", kTypeSuffix, kSubBondChange, "2");
        p->SetBondOrderAtLocants(ene, *this, at, std::string());
        if (locant) {
            p->name = locant->name + "-" + p->name;
            if (p->separator == 'a' || p->separator == '-') p->separator = locant->separator;
            Remove(locant);
        }
        p->subtype = kSubHeterocyc;
        changed = true;
    }
}
