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
bool LocantsServeParent(LigandNode* p, LigandNode* r) {
    LigandNode* parent = NextParent(r, false);
    if (!IsRootLike(parent) || IsSubstituent(parent)) return false;
    for (LigandNode* l = p->prev; IsLocant(l); l = l->prev)
        if (parent->FindLocant(l->name, false, false) < 0) return false;
    return true;
}

} // namespace

void nomTree::LinkInfixes() {
    for (LigandNode* r = root; r; r = r->next) {
        LigandNode* p = r->prev;
        // Before a multiplied parent the infix links its copies instead.
        const bool pair = IsLinkingPair(r);
        if (!(IsLinkingAtom(r) || pair) || !p || !IsSubstituent(p) || p->count != 1 || p->FreeValenceCount() != 1 ||
            IsMultiplier(r->next) || (IsLocant(p->prev) && !LocantsServeParent(p, r)) || IsMultiplier(p->prev))
            continue;
        MergeAmbigs(p);
        MergeAmbigs(r);
        if (!pair) {
            const int16_t atom = r->FirstFreeValenceAtom();
            r->freeValences.clear();
            r->AddFreeValence(atom, 1);
            r->AddFreeValence(atom, 1);
        }
        LigandNode group(static_cast<const nomToken&>(*p));
        group.ClearLocantNames();
        r->AttachPrefix(group, std::string(), false);
        r->name = p->name + r->name;
        r->separator = p->separator;
        r->type = kTypeRoot;
        r->subtype = kSubRoot;
        Remove(p);
        changed = true;
    }
}
