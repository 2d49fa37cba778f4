// Multiplying prefixes (di, tri, bis ...) become the count of the word they
// multiply.
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

void nomTree::ApplyMultipliers() {
    for (LigandNode* c = root; c;) {
        LigandNode* o = c->next;
        // The last multiplier of a run multiplies the word after it; locants
        // between them belong to later steps.
        if (!IsMultiplier(c) || c->subtype == kSubPermult || c->subtype == kSubRingMult || !o ||
            IsMultiplier(o) || IsLocant(o)) {
            c = o;
            continue;
        }
        if (o->count != 1 || o->countGiven)
            throw ChemNameExceptionVerbose(1, "Could not interpret doubled repeatcount");
        o->count = c->value;
        if (c->value == 1) o->countGiven = 1;
        Remove(c);
        c = o->next;
    }
}
