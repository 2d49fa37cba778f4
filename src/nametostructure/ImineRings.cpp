// Imine words: an imine after a divalent chain closes a ring through its
// nitrogen (ethylenimine is aziridine, pentamethyleneimine piperidine); in
// every other place the word is read as the imine suffix, which the suffix
// step attaches to its parent.
#include <algorithm>
#include <iterator>

#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

// A part of two free valences in two entries (a divalent group).
bool IsDivalentTwoEntries(const LigandNode* n) {
    return n && n->FreeValenceCount() == 2 && n->freeValences.size() == 2;
}

// The chain the imino nitrogen closes into a ring: two single free valences,
// the first on an atom outside any ring, and no infix or divalent group
// before it that would take those valences instead.
bool ClosesImineRing(LigandNode* q) {
    if (!IsDivalentTwoEntries(q)) return false;
    for (const auto& [atom, order] : q->freeValences)
        if (order != 1) return false;
    if (q->IsRingAtom(q->FirstFreeValenceAtom())) return false;
    const LigandNode* before = q->prev;
    return !(before && (IsInfix(before) || IsDivalentTwoEntries(before)));
}

// A carbonyl oxygen in the fragment: an oxygen whose only neighbour is a
// doubly bonded carbon.
bool HasCarbonyl(LigandNode& q) { return q.NextCarbonylAtom(8, -1) >= 0; }

// A part between q and p, not itself a parent, that holds an oxygen with a
// free valence of order 2 (an oxo group the imine would compete with).
bool OxoBetween(LigandNode* q, LigandNode* p) {
    for (LigandNode* n = q->next; n && n != p; n = n->next) {
        if (IsRootLike(n)) continue;
        for (const auto& [atom, order] : n->freeValences)
            if (order == 2 && n->fragment.IsValidAtomIndex(atom) && n->AtomElement(atom) == 8) return true;
    }
    return false;
}

} // namespace

void nomTree::ClassifyImines() {
    for (LigandNode* p = root; p; p = p ? p->next : nullptr) {
        if (!IsImine(p)) continue;
        LigandNode* q = PreviousParent(p);
        if (!q) {
            if (p->subtype == kSubInfix) p = ReplaceByAlternative(p);
            continue;
        }
        // The ring closure is decided here, while the suffix reading of the
        // word can still be taken by the suffix step.
        if (HasCarbonyl(*q) || OxoBetween(q, p) ||
            (p->subtype == kSubInfix && (p->count != 1 || !ClosesImineRing(q))))
            p = ReplaceByAlternative(p);
    }
}

void nomTree::AttachImines() {
    for (LigandNode* p = root; p;) {
        if (!IsImine(p) || p->subtype != kSubInfix) {
            p = p->next;
            continue;
        }
        LigandNode* q = PreviousParent(p);
        if (q) MergeAmbigs(q);
        if (!q || p->count != 1 || !ClosesImineRing(q) || p->AtomCount() == 0) {
            p = ReplaceByAlternative(p)->next;
            continue;
        }
        const int16_t first = q->FirstFreeValenceAtom();
        const int16_t second = std::prev(q->freeValences.end())->first;
        if (first == second) {
            p = ReplaceByAlternative(p)->next;
            continue;
        }
        q->AssignBondOrders();
        MergeAmbigs(p);
        LigandNode nitrogen(*p);
        nitrogen.locants.clear();
        nitrogen.freeValences.clear();
        const auto at = static_cast<int16_t>(q->AtomCount());
        q->BridgeAtoms(nitrogen, first, second);
        q->freeValences.clear();
        q->sites.clear();
        // The ring is numbered from its nitrogen: 1, then the chain's atoms.
        q->NumberAtoms(std::min(first, second), std::max(first, second), 1);
        q->SetLocant("1", at);
        q->SetLocant("n", at);
        q->name += p->name;
        q->type = kTypeRoot;
        q->subtype = kSubRoot;
        LigandNode* after = p->next;
        Remove(p);
        changed = true;
        p = after;
    }
}
