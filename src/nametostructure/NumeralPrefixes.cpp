// Numerical terms written as several words that stand for one number: the
// units before the tens before the hundreds of a long chain (hen + triaconta
// = 31), a count before "kis", and the ring and spiro counts (bi + cyclo,
// di + spiro).
#include <cmath>

#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

int Magnitude(int value) { return value > 0 ? static_cast<int>(std::floor(std::log10(value) + 1e-9)) : 0; }

// A term that can stand before a higher one in a combined number: the
// chainable terms and the plain units tri to nona, which the lexicon holds
// once, as multiplying prefixes. The unit 2 is "do" (dotriacontane): "di"
// before a term multiplies the group (ditriacontyl ether).
bool IsNumeralTerm(const nomToken* n) {
    return IsChainableMultiplier(n) ||
           (IsMultiplier(n) && n->subtype == kSubPrefix && n->value > 2 && n->value < 10);
}

bool FollowedByLocantOrNothing(const LigandNode* c) { return !c->next || IsLocant(c->next); }

} // namespace

void nomTree::CombineNumeralPrefixes() {
    for (LigandNode* p = Last(); p; p = p->prev) {
        if (IsChainableMultiplier(p) && IsNumeralTerm(p->prev)) {
            int m = Magnitude(p->value);
            for (LigandNode* r = p->prev; m > 0 && IsNumeralTerm(r) && m > std::log10(r->value); r = p->prev) {
                p->value += r->value;
                p->name = r->name + p->name;
                m = Magnitude(r->value);
                Remove(r);
            }
            p->subtype = kSubPrefix;
        }
        LigandNode* c = p->next;
        const bool counts = IsChainableMultiplier(p) || (IsMultiplier(p) && p->value == 2);
        if (IsChainableMultiplier(p) && c && c->subtype == kSubKis) {
            p->name += c->name;
            p->subtype = kSubKis;
            Remove(c);
        } else if (counts && IsCyclo(c) && c->value == 1 && FollowedByLocantOrNothing(c)) {
            c->name = p->name + c->name;
            c->value = p->value;
            Remove(p);
            p = c;
        } else if (counts && IsSpiro(c)) {
            c->name = p->name + c->name;
            c->count = p->value;
            Remove(p);
            p = c;
        } else if (IsChainableMultiplier(p)) {
            p->subtype = kSubPrefix;
        }
    }
}
