// Chains of linking groups written one after another (oxymethyleneoxy,
// carbonyloxy): each group bonds to the one before it, and the chain stands
// as one bivalent bridge with a free valence at each end. Also the carbonyl,
// sulfonyl or thio that links on as a plain linking group when no repeated
// unit chain was made of it (phenylenedicarbonyl).
#include <iterator>

#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

bool IsRootLikeOrInfix(const LigandNode* n) { return IsRootLike(n) || IsInfix(n); }

// The pattern of a chain at r: a linking group of one unit without a hydrogen
// to spare, beside another bivalent group or linking group.
bool StartsInfixChain(LigandNode* r) {
    if (!IsInfix(r) || r->count != 1 || r->TotalFreeHydrogens() > 1) return false;
    LigandNode* p = r->prev;
    LigandNode* x = r->next;
    // A locant after a parent (4-oxy...) names the parent's atom instead.
    if (IsLocant(p) && IsRootLike(p->prev) && p->prev->freeValences.empty()) return false;
    return (IsRootLikeOrInfix(p) && p->FreeValenceCount() == 2) ||
           (IsInfix(x) && x->count == 1 && r->TotalFreeHydrogens() > 0) ||
           (IsInfix(p) && p->subtype == kSubInfix && p->TotalFreeHydrogens() == 1) ||
           (IsRootLike(x) && x->FreeValenceCount() >= 2 && x->count == 1);
}

// A one-atom linking group whose free valence stands for two bonds (oxy)
// takes them as two single ones before it joins a chain.
void SplitOneAtomValence(LigandNode* n) {
    if (n->AtomCount() == 1 && n->FirstFreeValenceOrder() > 1) n->SplitFreeValences();
}

// The receiver's last free valence becomes the site the group before it
// bonds to; its other free valence stays an end of the chain.
void LastFreeValenceToSite(LigandNode* n) {
    if (n->FreeValenceCount() <= 1) return;
    const auto last = std::prev(n->freeValences.end());
    const int16_t atom = last->first;
    if (last->second > 1) {
        --last->second;
    } else {
        n->freeValences.erase(last);
    }
    n->AddSite(atom);
}

// A linking group left with one free valence gets its second at its default
// atom, so that it still links on both sides.
void RestoreSecondEnd(LigandNode* n) {
    if (IsInfix(n) && n->FreeValenceCount() == 1) n->AddDefaultFreeValence();
}

} // namespace

bool nomTree::ChainInfixes(LigandNode*& current) {
    LigandNode* r = current;
    if (!StartsInfixChain(r)) return false;
    MergeAmbigs(r);
    SplitOneAtomValence(r);
    // The group written before the receiver bonds to it at the site its last
    // free valence leaves, so that the chain keeps one end on each side.
    const auto join = [this](LigandNode* group, LigandNode* receiver) {
        MergeAmbigs(group);
        MergeAmbigs(receiver);
        group->SplitFreeValences();
        receiver->SplitFreeValences();
        LastFreeValenceToSite(receiver);
        RestoreSecondEnd(group);
        receiver->AttachSubstituent(*group, std::string(), false);
        receiver->name = group->name + "-" + receiver->name;
        receiver->separator = group->separator;
        Remove(group);
    };
    // The bivalent groups before the linking group bond to it one by one.
    for (LigandNode* w = r->prev; w && (r->TotalFreeHydrogens() == 1 || r->FreeValenceCount() >= 2) &&
                                  w->FreeValenceCount() == 2 && w->count == 1;
         w = r->prev)
        join(w, r);
    // So do the groups after it, each taking the chain so far.
    if (!IsMultiplier(r->prev)) {
        for (LigandNode* x = r->next; x && x->count == 1 && IsSubstituent(r) &&
                                      (IsInfix(x) || (IsRootLike(x) && x->FreeValenceCount() == 2));
             x = r->next) {
            join(r, x);
            r = x;
        }
    }
    r->type = kTypeRoot;
    r->subtype = kSubBridge;
    changed = true;
    current = r;
    return true;
}

bool nomTree::SettleRepeatedUnit(LigandNode* r) {
    if (!IsInfix(r) || !IsDoubleBondableOrCarbonyl(r)) return false;
    // Before another linking group it links on as a plain one (carbonyloxy).
    if (IsInfix(r->next) && r->next->count == 1) {
        r->subtype = kSubInfix;
        changed = true;
        return true;
    }
    // Counted after a group with two free valences (phenylenedicarbonyl),
    // each unit links one of them on.
    LigandNode* m = IsMultiplier(r->prev) ? r->prev : nullptr;
    LigandNode* before = PreviousParent(m ? m : r);
    if (((m && m->value > 1) || r->count > 1) && before && before->FreeValenceCount() > 1) {
        r->subtype = kSubInfix;
        changed = true;
        return true;
    }
    return false;
}
