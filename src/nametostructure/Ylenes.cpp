// Ylene words (methylene, ethylene, 1,3-propylene): divalent groups whose two
// free valences stand where the locants before them say.
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

bool IsYleneWord(const LigandNode* n) { return IsParentOrInfix(n) && n->subtype == kSubYlene; }

// The atoms two locants written right before the ylene name (1,3-propylene);
// false unless both name different atoms of it and a third locant does not
// stand before them (they would then belong to a parent).
bool LocantPair(LigandNode* p, int16_t& first, int16_t& second) {
    LigandNode* b = p->prev;
    LigandNode* a = b ? b->prev : nullptr;
    if (!IsLocant(a) || !IsLocant(b) || IsLocant(a->prev) || p->AtomCount() < 2) return false;
    first = p->FindLocant(a->name, false, false);
    second = p->FindLocant(b->name, false, false);
    return first >= 0 && second >= 0 && first != second;
}

} // namespace

void nomTree::BuildYlenes() {
    for (LigandNode* p = root; p; p = p->next) {
        if (!IsYleneWord(p) || p->prefixes || p->suffixes) continue;
        int16_t first = -1, second = -1;
        if (!LocantPair(p, first, second)) continue;
        p->freeValences.clear();
        p->AddFreeValence(first, 1);
        p->AddFreeValence(second, 1);
        LigandNode* b = p->prev;
        LigandNode* a = b->prev;
        p->name = a->name + "," + b->name + "-" + p->name;
        if (p->separator == 'a' || p->separator == '-') p->separator = a->separator;
        Remove(a);
        Remove(b);
        p->DropTildeLocant();
        changed = true;
    }
}
