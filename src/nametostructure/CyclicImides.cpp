// Cyclic imides: the imide word closes a ring through its nitrogen between
// the two acid carbons of the diacid before it (succinimide, phthalimide).
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

// True when the imide word runs on into an acid ending (ic acid, ous acid or an -ate), in which
// case BuildCyclicImides closes no ring.
bool FollowedByAcidWord(const LigandNode* p) {
    const LigandNode* x = p->next;
    return IsIcAcidWord(x) || IsOusAcidWord(x) || (x && x->type == kTypeAcid && x->subtype == kSubAte);
}

// Tests the nodes ahead of p only, never p itself; a caller that wants p included passes the node
// after it.
bool AnyBefore(const LigandNode* p, bool (*test)(const LigandNode*)) {
    for (const LigandNode* n = p->prev; n; n = n->prev)
        if (test(n)) return true;
    return false;
}

bool IsLoverAcidNode(const LigandNode* n) { return n->type == kTypeLoverAcid; }
bool IsMetalRootNode(const LigandNode* n) { return n->type == kTypeRoot && n->subtype == kSubMetal; }
bool IsPositiveNode(const LigandNode* n) { return n->NetCharge() > 0; }

} // namespace

void nomTree::BuildCyclicImides() {
    for (LigandNode* p = root; p;) {
        if (!IsImide(p)) {
            p = p->next;
            continue;
        }
        LigandNode* d = p->prev;
        // d->value is the atom index of the second acid carbon, the first being atom 0, so it has
        // to lie within the diacid's atoms before the ring can be closed on it.
        if (!IsDiacidParent(d) || FollowedByAcidWord(p) || d->value < 0 || d->value >= d->AtomCount()) {
            p = ReplaceByAlternative(p)->next;
            continue;
        }
        MergeAmbigs(p);
        if (p->AtomCount() == 0) {
            p = ReplaceByAlternative(p)->next;
            continue;
        }
        // After a metal or a cation the imide is the anion of the salt.
        if (PreviousParent(d) && !AnyBefore(p, IsLoverAcidNode) &&
            (AnyBefore(p, IsMetalRootNode) || AnyBefore(p->next ? p->next : p, IsPositiveNode)))
            p->SetAtomCharge(0, -1);
        MergeAmbigs(d);
        const int16_t second = static_cast<int16_t>(d->value);
        // Read before the bridge is added: a diacid with atoms 0 to 5 gets its nitrogen as atom 6.
        const int16_t nitrogen = static_cast<int16_t>(d->AtomCount());
        LigandNode group(*p);
        group.locants.clear();
        d->BridgeAtoms(group, 0, second);
        // Set before the lookup below, so that a written 1 or n finds the nitrogen.
        d->SetLocant("1", nitrogen);
        d->SetLocant("n", nitrogen);
        LigandNode* locant = d->prev;
        // Only a locant that names the nitrogen of a substituent imide is absorbed into the name;
        // one for another atom stays in the tree.
        if (IsLocant(locant) && IsSubstituent(d) && d->FindLocant(locant->name, false, false) == nitrogen) {
            d->name = locant->name + "-" + d->name;
            Remove(locant);
        }
        d->name += p->name;
        d->subtype = kSubRoot;
        d->DropTildeLocant();
        // Taken before p is removed, since the loop goes on from here.
        LigandNode* after = p->next;
        Remove(p);
        changed = true;
        p = after;
    }
}
