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
        // An azo word with nothing after it is left as it is: read on as a
        // linking group after the groups of other words it would join them
        // wrongly (diethyl azodicarboxylate), so the name is refused.
        if (!p) continue;
        if (!IsRootLike(p) || IsSubstituent(p)) {
            r = ReplaceByAlternative(r);
            continue;
        }
        if (p->count == 1 && !p->countGiven) p->count = 2;
        r = ReplaceByAlternative(r);
        changed = true;
    }
}
