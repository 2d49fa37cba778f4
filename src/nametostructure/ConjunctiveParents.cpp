// Ring parents written together with a chain that carries a characteristic
// group (benzenemethanol, cyclohexaneacetic acid, 2-furanmethanol,
// 3-pyridinemethanol): the chain replaces a hydrogen of the ring at the
// locant written between or before them, bonding through its carbon at the
// far end from the group.
#include <string>

#include "core/kvCTab.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

// A whole ring parent: no free valences, no charge, not counted.
bool IsRingParent(LigandNode* s) {
    return IsRootLike(s) && !IsSubstituent(s) && s->freeValences.empty() && s->NetCharge() == 0 &&
           s->count == 1 && s->RingCount() > 0;
}

// Whether all the atom's neighbours are carbon.
bool HasOnlyCarbonNeighbours(LigandNode* p, int16_t atom) {
    const kvCTab* table = p->fragment.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
    if (!table) return false;
    for (int j = 0; j < table->NumNeighbours(atom); ++j)
        if (p->AtomElement(table->NeighbourAtom(atom, j)) != 6) return false;
    return true;
}

// The chain atom a chain with a characteristic group bonds to a ring by:
// its highest numbered carbon (the C-2 of ethanol and acetic acid), else
// its only carbon (methanol), else its first carbon with hydrogen away from
// the group (acetonitrile); -1 when the node is no such chain.
int16_t ConjunctiveChainAtom(LigandNode* p) {
    if (!p || !IsRootLike(p) || IsSubstituent(p) || !p->freeValences.empty() || p->NetCharge() != 0 ||
        p->count != 1 || p->separator == ' ' || p->RingCount() > 0)
        return -1;
    int carbons = 0, others = 0;
    for (int16_t a = 0; a < p->AtomCount(); ++a) {
        const int e = p->AtomElement(a);
        carbons += e == 6;
        others += e != 6 && e != 1;
    }
    if (carbons == 0 || others == 0) return -1;
    const int highest = p->HighestNumericLocant();
    int16_t atom = highest > 0 ? p->FindLocant(std::to_string(highest), false, false) : -1;
    for (int16_t a = 0; a < p->AtomCount() && atom < 0; ++a)
        if (p->AtomElement(a) == 6 && p->FreeHydrogens(a, false) > 0 &&
            (carbons == 1 || HasOnlyCarbonNeighbours(p, a)))
            atom = a;
    if (atom < 0 || p->AtomElement(atom) != 6 || p->FreeHydrogens(atom, false) < 1) return -1;
    return atom;
}

} // namespace

void nomTree::JoinConjunctiveParents() {
    for (LigandNode* s = root; s && s->next; s = s->next) {
        if (!IsRingParent(s)) continue;
        LigandNode* between = IsLocant(s->next) && s->next->separator != ' ' ? s->next : nullptr;
        LigandNode* p = between ? between->next : s->next;
        if (!p || (between && IsLocant(p))) continue;
        MergeAmbigs(p);
        const int16_t chainAtom = ConjunctiveChainAtom(p);
        if (chainAtom < 0) continue;
        MergeAmbigs(s);
        if (between) PlaceRingDoubleBond(s);
        LigandNode* locant = between ? between : (IsLocant(s->prev) ? s->prev : nullptr);
        const int16_t ringAtom = locant ? s->FindLocant(locant->name, false, false)
                                        : s->FindAtomWithHydrogens(1, 0, -1);
        if (ringAtom < 0 || !s->IsRingAtom(ringAtom) || s->FreeHydrogens(ringAtom, false) < 1) continue;
        LigandNode chain(*p);
        chain.ClearLocantNames();
        chain.AddFreeValence(chainAtom, 1);
        s->AttachSubstituent(chain, locant ? locant->name : std::string(), false);
        if (between)
            s->name += "-" + between->name + "-";
        else if (locant)
            s->name = locant->name + "-" + s->name;
        s->name += p->name;
        if (locant) Remove(locant);
        Remove(p);
        changed = true;
    }
}
