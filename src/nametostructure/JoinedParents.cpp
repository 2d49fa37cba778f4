// Parents written one after the other with locants between them: the
// locants name atoms of the first parent, and one it lacks is an error of
// the name.
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

void nomTree::JoinAdjacentParents() {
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
