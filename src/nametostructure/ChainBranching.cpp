// The branched chain words tert-, sec-, iso- and neo- written before a
// straight chain: the chain's last atoms are moved onto its first atoms
// (tert-butyl, sec-butyl, isobutyl, neopentyl).
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

struct Branching {
    int subtype;
    int16_t least;     // the shortest chain the word can branch
    int removed;       // bonds (a-1, a-2) and, with 2, (a-2, a-3) are removed
    int added[2][2];   // bonds added, as offsets from the chain's end (0 for atom 0)
};

// An offset k > 0 names atom a - k; 0 names atom 0.
constexpr Branching kBranchings[] = {
    {kSubTert, 4, 2, {{0, 1}, {0, 2}}},
    {kSubSec, 3, 1, {{0, 1}, {-1, -1}}},
    {kSubIso, 3, 1, {{1, 3}, {-1, -1}}},
    {kSubNeo, 5, 2, {{1, 4}, {2, 4}}},
};

int16_t AtomAt(int offset, int16_t a) { return static_cast<int16_t>(offset == 0 ? 0 : a - offset); }

} // namespace

void nomTree::ApplyChainBranching() {
    for (LigandNode* t = root; t;) {
        LigandNode* r = t->next;
        if (!IsTert(t)) {
            t = r;
            continue;
        }
        const Branching* kind = nullptr;
        for (const Branching& b : kBranchings)
            if (b.subtype == t->subtype) kind = &b;
        const int16_t a = static_cast<int16_t>(r ? r->AtomCount() : 0);
        if (!kind || !r || !(IsAcyclicChainRoot(r) || (IsTrivialParent(r) && t->subtype == kSubIso)) ||
            a < t->value || a < kind->least) {
            t = ReplaceByAlternative(t)->next;
            continue;
        }
        r->RemoveBond(a - 1, a - 2);
        if (kind->removed == 2) r->RemoveBond(a - 2, a - 3);
        for (const auto& bond : kind->added)
            if (bond[0] >= 0) r->AddBond(AtomAt(bond[0], a), AtomAt(bond[1], a), 1);
        r->name = t->name + "-" + r->name;
        r->type = kTypeRoot;
        r->separator = t->separator;
        if (t->subtype != kSubIso || a < 4) r->ClearLocantNames();
        Remove(t);
        r->DropChainEndNames();
        if (r->subtype != kSubTrivial) r->subtype = kSubBranchedAlk;
        t = r->next;
    }
}
