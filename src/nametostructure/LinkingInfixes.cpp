// Linking infixes written after a group (benzyloxy): the group bonds to the
// infix, which then stands as one substituent with the infix's other free
// valence.
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

// The linking atom of an infix such as oxy: one atom, one free valence of
// order 2 that stands for two bonds.
bool IsLinkingAtom(const LigandNode* r) {
    return IsInfix(r) && r->subtype == kSubInfix && r->AtomCount() == 1 && r->freeValences.size() == 1 &&
           r->FirstFreeValenceOrder() == 2 && r->count == 1;
}

// A two-ended linking group such as azo: one single free valence on each of
// its two atoms.
bool IsLinkingPair(const LigandNode* r) {
    if (!IsInfix(r) || r->subtype != kSubInfix || r->AtomCount() != 2 || r->freeValences.size() != 2 ||
        r->count != 1)
        return false;
    for (const auto& [atom, order] : r->freeValences)
        if (order != 1) return false;
    return r->freeValences.begin()->first != r->freeValences.rbegin()->first;
}

// The locants written before the group name atoms of the parent after the
// linking group (4-benzyloxyphenol: 4 is the phenol's): they stay for the
// joined group to be placed by.
bool LocantsServeParent(LigandNode* written, LigandNode* r) {
    LigandNode* parent = r->next ? ParentOfPrefixes(r->next) : nullptr;
    if (!IsRootLike(parent) || IsSubstituent(parent)) return false;
    for (LigandNode* l = written->prev; IsLocant(l); l = l->prev)
        if (parent->FindLocant(l->name, false, false) < 0) return false;
    return true;
}

} // namespace

void nomTree::LinkInfixes() {
    for (LigandNode* r = root; r; r = r->next) {
        LigandNode* p = r->prev;
        // Before a multiplied parent the infix links its copies instead.
        const bool pair = IsLinkingPair(r);
        // A counted group before the infix (2,4-dibenzyloxy) makes as many
        // joined groups, placed at the parent's locants; the multiplier then
        // counts the joined group.
        LigandNode* m = p && IsMultiplier(p->prev) ? p->prev : nullptr;
        LigandNode* written = m ? m : p;
        if (!(IsLinkingAtom(r) || pair) || !p || !IsSubstituent(p) || p->FreeValenceCount() != 1 ||
            IsMultiplier(r->next) || ((m || p->count != 1) && (!IsLocant(written->prev) || r->count != 1)) ||
            (m && p->count != 1) || (IsLocant(written->prev) && !LocantsServeParent(written, r)))
            continue;
        const int groups = p->count;
        MergeAmbigs(p);
        MergeAmbigs(r);
        if (!pair) {
            const int16_t atom = r->FirstFreeValenceAtom();
            r->freeValences.clear();
            r->AddFreeValence(atom, 1);
            r->AddFreeValence(atom, 1);
        }
        LigandNode group(static_cast<const nomToken&>(*p));
        // At the end of its list (a bracketed group) the joined group keeps
        // the group's locants for the prefixes written before it
        // ((4-chlorobenzyloxy)); before a parent they name the parent's atoms.
        if (r->next) group.ClearLocantNames();
        r->AttachPrefix(group, std::string(), false);
        r->name = p->name + r->name;
        r->separator = p->separator;
        r->type = kTypeRoot;
        r->subtype = kSubRoot;
        r->count = groups;
        r->countGiven = p->countGiven;
        Remove(p);
        changed = true;
    }
}
