// Spiro unions of whole ring components: two components joined at one atom
// each (spiro[cyclohexane-1,1'-indene]; the second component's locants are
// primed), or one component joined with a copy of itself (9,9'-spirobi
// [fluorene]).
#include <string>

#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

// The node when it is a locant whose text up to its apostrophe names an
// atom of the component.
LigandNode* LocantOf(LigandNode* n, LigandNode* component) {
    return IsLocant(n) && component->FindLocant(n->BaseName(), true, true) >= 0 ? n : nullptr;
}

// The text of a locant up to its apostrophe, empty when there is none.
std::string BaseOf(const LigandNode* n) { return n ? n->BaseName() : std::string(); }

} // namespace

void nomTree::BuildSpiroUnions() {
    for (LigandNode* s = root; s;) {
        if (!IsSpiro(s) || !NextParent(s, false)) {
            s = s->next;
            continue;
        }
        bool joined = true;
        for (int repetition = 0; repetition < s->count; ++repetition) {
            LigandNode* l = s->next;
            const bool doubled = IsRingMultiplier(l);
            LigandNode* q = NextParent(s, false);
            LigandNode* r = doubled ? q : (q ? NextParent(q->next, false) : nullptr);
            if (!r) r = PreviousParent(s);
            if (!q || !r || q->RingCount() < 1 || r->RingCount() < 1) {
                joined = false;
                continue;
            }
            if (q == r) {
                LigandNode* x = LocantOf(s->prev, q);
                LigandNode* y = x ? LocantOf(x->prev, q) : nullptr;
                MergeAmbigs(q);
                LigandNode copy(*q);
                q->FuseAtLocants(copy, BaseOf(x), BaseOf(y));
                q->name = s->name + l->name + "[" + q->name;
                if (y) q->name = y->name + "-" + q->name;
                if (x) q->name = x->name + "-" + q->name;
                q->name += "]";
                for (LigandNode* n : {l, x, y})
                    if (n) Remove(n);
                continue;
            }
            LigandNode* x = LocantOf(q->next, q);
            LigandNode* y = nullptr;
            if (x && IsHydroLocant(x->next) && LocantOf(x->next->next, r)) {
                y = x->next->next;
                q->PlaceIndicatedHydrogen(x->next);
                Remove(x->next);
            } else if (x) {
                y = LocantOf(x->next, r);
            }
            r->PrimeAllLocants();
            MergeAmbigs(r);
            q->FuseAtLocants(*r, BaseOf(x), y ? y->BaseName() + "'" : std::string());
            q->name = s->name + "[" + q->name + "-" + (x ? x->name + "-" : "") + (y ? y->name + "-" : "") + r->name + "]";
            for (LigandNode* n : {r, x, y})
                if (n) Remove(n);
        }
        LigandNode* next = s->next;
        if (joined) {
            Remove(s);
            changed = true;
        }
        s = next;
    }
}
