// Onia prefixes: "onia" after a replacement prefix makes its atom a cation
// (azonia, phosphonia: 1-azoniabicyclo[2.2.2]octane), and the prefix then
// replaces a ring or chain atom as before, or stands as a parent or infix.
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

void nomTree::ApplyOniaPrefixes() {
    for (LigandNode* c = root; c; c = c->next) {
        if (!IsChargeGiver(c) || (c->subtype != kSubRoot && c->subtype != kSubInfix && c->subtype != kSubReplacement))
            continue;
        LigandNode* q = c->prev;
        if (!IsReplacement(q) || q->AtomCount() < 1) {
            c = ReplaceByAlternative(c);
            continue;
        }
        q->SetAtomCharge(0, q->AtomCharge(0) + c->value);
        q->name += c->name;
        if (c->subtype == kSubRoot) {
            q->type = kTypeRoot;
            q->subtype = kSubRoot;
        } else if (c->subtype == kSubInfix) {
            q->type = kTypeInfix;
            q->subtype = kSubInfix;
            q->AddFreeValence(0, 1);
        }
        Remove(c);
        changed = true;
        c = q;
    }
}
