// The word basic after a salt's anion, with its multiplier, says how many of
// the anion's acid positions carry a metal: the others keep their hydrogen
// (sodium phosphate dibasic is disodium hydrogen phosphate).
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"

void nomTree::ApplyBasicGroups() {
    for (LigandNode* p = root; p;) {
        LigandNode* q = p->prev;
        if (p->type != kTypeBasic || !q || static_cast<int64_t>(q->sites.size()) < p->count) {
            p = p->next;
            continue;
        }
        MergeAmbigs(p);
        const auto kept = static_cast<int64_t>(q->sites.size()) - p->count;
        for (int64_t i = 0; i < kept; ++i) {
            LigandNode hydrogen(*p);
            q->AttachSubstituent(hydrogen, "", false);
            q->name += " " + p->name;
        }
        LigandNode* after = p->next;
        Remove(p);
        p = after;
    }
}
