// Azo compounds: the azo word before one parent joins two copies of it
// through -N=N- (azobenzene); before a counted parent the count stands.
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

void nomTree::BuildAzoCompounds() {
    for (LigandNode* r = root; r; r = r->next) {
        if (!IsAzo(r)) continue;
        LigandNode* p = r->next;
        if (!p) {
            // A lone azo word at the head of the list is left as it is.
            if (r != root) r = ReplaceByAlternative(r);
            continue;
        }
        if (!IsRootLike(p) || IsSubstituent(p)) {
            r = ReplaceByAlternative(r);
            continue;
        }
        if (p->count == 1 && !p->countGiven) p->count = 2;
        r = ReplaceByAlternative(r);
        changed = true;
    }
}
