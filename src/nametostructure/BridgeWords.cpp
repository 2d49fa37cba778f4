// Bridge prefixes made of a chain stem and the bridge ending "ano"
// (pent + ano: the five-carbon bridge of 9,10-dihydro-9,10-pentanoanthracene).
// The stem becomes a bridge word with a free valence at each end, counted
// by a multiplier before it. The bridge words of the lexicon (methano,
// epoxy, etheno ...) are whole words; a multiplier before one counts it the
// same way (1,4:5,8-dimethanonaphthalene).
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

// A lactone ending after the stem's locants closes the ring itself
// (the chain keeps its ends for the lactone). The lactone word is itself a
// plain word like a locant, so the walk stops at it.
bool LactoneFollows(const LigandNode* m) {
    const LigandNode* f = m->next;
    while (f && (IsLocant(f) || IsHydroLocant(f)) && f->subtype != kSubLactone)
        f = f->next;
    return f && f->subtype == kSubLactone;
}

// The multiplier before a bridge word gives its count.
void TakeBridgeCount(nomTree& tree, LigandNode* bridge) {
    LigandNode* multiplier = bridge->prev;
    if (!IsMultiplier(multiplier)) return;
    bridge->count = multiplier->value;
    tree.Remove(multiplier);
}

// A whole bridge word of the lexicon, before a ring parent it bridges.
bool IsCountableBridgeWord(const LigandNode* n) {
    return IsRootLike(n) && n->subtype == kSubMethanoBridge && n->freeValences.empty() && n->count == 1 &&
           IsMultiplier(n->prev) && n->prev->subtype != kSubKis && n->prev->value > 1 && IsRootLike(n->next) &&
           const_cast<LigandNode*>(n->next)->RingCount() > 0;
}

} // namespace

void nomTree::BuildBridgeWords() {
    for (LigandNode* m = root; m; m = m->next) {
        if (IsCountableBridgeWord(m)) {
            TakeBridgeCount(*this, m);
            continue;
        }
        LigandNode* n = m->prev;
        if (!IsMethanoMaker(m) || !IsAcyclicChainRoot(n) || n->AtomCount() < 1) continue;
        n->name += m->name;
        if (!LactoneFollows(m)) {
            n->AddFreeValence(0, 1);
            n->AddFreeValence(static_cast<int16_t>(n->AtomCount() - 1), 1);
        }
        n->subtype = kSubMethanoBridge;
        Remove(m);
        TakeBridgeCount(*this, n);
        m = n;
    }
}
