// Azo compounds: the azo word before a parent joins two copies of it through
// -N=N- (azobenzene, 2,2'-azopyridine); the azo group and its parent are
// built into one node at once, so that groups written before the azo word
// (4-aminoazobenzene) go on the assembly. Where the pattern does not fit,
// the word is read as the linking group.
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

LigandNode* NextParentOrInfix(LigandNode* r) {
    for (LigandNode* p = r->next; p; p = p->next)
        if (IsRootLike(p) || IsInfix(p)) return p;
    return nullptr;
}

// The locant before the azo word may belong to the group or to its parent.
bool LocantFits(LigandNode* r, LigandNode* p) {
    LigandNode* before = r->prev;
    return !IsLocant(before) || IsLocant(before->prev) || p->FindLocant(before->name, false, false) >= 0;
}

bool FirstFreeValenceInRing(LigandNode* q) {
    const int16_t atom = q->FirstFreeValenceAtom();
    return atom >= 0 && q->RingCountOfAtom(atom) > 0;
}

} // namespace

void nomTree::BuildAzoCompounds() {
    for (LigandNode* r = root; r; r = r->next) {
        if (!IsAzo(r)) continue;
        LigandNode* p = NextParentOrInfix(r);
        if (!p) {
            // Without a parent after it the azo word links the one group
            // before it (phenylazo); standing alone, or after groups it
            // cannot link (diethyl azo), it is left as it is.
            if ((!r->next || r->next->count < 2) && (r == root || !IsSubstituent(r->prev) || r->prev->count != 1))
                continue;
            r = ReplaceByAlternative(r);
            if (r->next && r->next->count >= 2 && !IsRootLike(r) && !IsInfix(r)) r = ReplaceByAlternative(r);
            continue;
        }
        if (IsSubstituent(p) || !LocantFits(r, p)) {
            r = ReplaceByAlternative(r);
            continue;
        }
        LigandNode* q = PreviousParent(r);
        const bool build = !q || !IsRootLike(q) || IsMultiplier(p->prev) ||
                           (q->prev && (!IsSubstituent(q) || !MergeAmbigs(q) || !FirstFreeValenceInRing(q)));
        if (!build) {
            r = ReplaceByAlternative(r);
            continue;
        }
        if (p->count == 1 && !IsMultiplier(p->prev)) p->count = 2;
        r = ReplaceByAlternative(r);
        if (!IsRootLike(r) && !IsInfix(r)) r = ReplaceByAlternative(r);
        changed = true;
        // The locants before the azo word are the group's (2,2'-azopyridine);
        // before azobenzene only a locant 1 is.
        LigandNode* e = r->prev;
        if (p->name != "benzene" || !e || e->name == "1")
            while (IsLocant(e))
                e = e->prev;
        while (IsCounterion(p->next))
            p = p->next;
        nomTree group = SplitAfter(e);
        nomTree rest = group.SplitAfter(p);
        group.ApplyMultipliers();
        group.BuildMultipliedParents();
        LigandNode* first = group.root;
        AppendTree(group);
        AppendTree(rest);
        r = first;
        if (!r) break;
    }
}
