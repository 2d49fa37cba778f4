// Parents written one after the other: locants between them name atoms of
// the first parent (one it lacks is an error of the name); a whole neutral
// parent after another as a word of its own is a further component of it
// (ethanamine borane), not a group bonded into it.
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

// A neutral parent standing whole; the first of a pair may still hold the
// sites its groups will take (dimethyl sulfide borane).
bool IsWholeNeutralParent(const LigandNode* n, bool sitesAllowed = false) {
    return IsRootLike(n) && !IsSubstituent(n) && n->NetCharge() == 0 && (sitesAllowed || n->sites.empty()) &&
           n->count == 1 && (n->subtype == kSubRoot || n->subtype == kSubTrivial || n->subtype == kSubAlkane);
}

int HeavyAtoms(const LigandNode* n) {
    int count = 0;
    for (int16_t a = 0; a < n->AtomCount(); ++a)
        count += n->AtomElement(a) != 1;
    return count;
}

} // namespace

void nomTree::JoinAdjacentParents() {
    for (LigandNode* s = root; s && s->next;) {
        LigandNode* p = s->next;
        if (p->separator != ' ' || p->next || !IsWholeNeutralParent(s, true) || !IsWholeNeutralParent(p)) {
            s = p;
            continue;
        }
        MergeAmbigs(s);
        MergeAmbigs(p);
        // Only a one-atom part or a chain is taken so (benzene after a parent is
        // no addend).
        if (!IsWholeNeutralParent(s, true) || !IsWholeNeutralParent(p) ||
            (HeavyAtoms(p) != 1 && !p->locants.count("omega"))) {
            s = p;
            continue;
        }
        s->AddComponent(*p);
        s->name += " " + p->name;
        Remove(p);
        changed = true;
    }
    for (LigandNode* s = root; s; s = s->next) {
        if (!IsRootLike(s) || IsSubstituent(s) || s->NetCharge() != 0 || !IsLocant(s->next) ||
            s->next->separator != ' ')
            continue;
        LigandNode* p = s->next;
        while (IsLocant(p))
            p = p->next;
        if (!p || !(IsRootLike(p) || IsInfix(p)) || IsSubstituent(p)) continue;
        for (LigandNode* l = s->next; l != p; l = l->next)
            if (s->FindLocant(l->name, false, false) < 0)
                throw ChemNameExceptionVerbose(2, "Could not identify locant");
    }
}
