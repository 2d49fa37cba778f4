// Multiplying prefixes (di, tri, bis ...) become the count of the word they
// multiply.
#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

void nomTree::ApplyMultipliers() {
    for (LigandNode* c = root; c;) {
        LigandNode* o = c->next;
        // "per" before a group that fills every hydrogen of its parent
        // (perfluoro): the group becomes the whole-structure prefix.
        if (IsMultiplier(c) && c->subtype == kSubPermult) {
            if (IsRootLike(o) && o->FreeValenceCount() == 1 && o->TotalFreeHydrogens() == 0) {
                o->type = kTypePermult;
                Remove(c);
            } else {
                o = ReplaceByAlternative(c)->next;
            }
            c = o;
            continue;
        }
        // The last multiplier of a run multiplies the word after it; locants
        // between them belong to later steps, but a normal-chain mark joins
        // its chain (di-n-butyl).
        if (IsMultiplier(c) && IsLocant(o) && JoinNormalChainMark(o->next)) o = c->next;
        if (!IsMultiplier(c) || c->subtype == kSubPermult || c->subtype == kSubRingMult || !o ||
            IsMultiplier(o) || IsLocant(o)) {
            c = o;
            continue;
        }
        if (o->count != 1 || o->countGiven)
            throw ChemNameExceptionVerbose(1, "Could not interpret doubled repeatcount");
        o->count = c->value;
        o->countedByKis = c->subtype == kSubKis;
        if (c->value == 1) o->countGiven = 1;
        Remove(c);
        c = o->next;
    }
}

// "hexa", "penta" ... before the locants of ene or yne endings are the chain
// stems, not multipliers: hexa-1,3-diene, octa-1,3,5,7-tetraen-1-ol.
void nomTree::ReadChainStemsBeforeBondEndings() {
    if (!lexicon) return;
    for (LigandNode* c = root; c; c = c->next) {
        if (!IsMultiplier(c) || c->subtype == kSubPermult || c->subtype == kSubRingMult) continue;
        LigandNode* ending = c->next;
        if (!ending || !IsLocant(ending)) continue;
        while (ending && IsLocant(ending))
            ending = ending->next;
        if (ending && IsMultiplier(ending)) ending = ending->next;
        if (!ending || ending->type != kTypeSuffix || ending->subtype != kSubBondChange) continue;
        const nomToken* stem = lexicon->FindAlternative(c);
        if (!stem || stem->type != kTypeRoot || stem->subtype != kSubAlkane) continue;
        c = ReplaceByAlternative(c);
    }
}

// A counted parent of subtype ketone is a chain of that many copies, each
// bonded at the first atom with hydrogen of the chain so far.
void nomTree::ChainRepeatedUnits() {
    for (LigandNode* p = root; p; p = p->next) {
        if (!IsRootLike(p) || p->subtype != kSubKetone || p->count < 2) continue;
        MergeAmbigs(p);
        const LigandNode unit(static_cast<const LigandNode&>(*p));
        for (int i = 1; i < p->count; ++i) {
            LigandNode copy(unit);
            p->AttachAtFirstHydrogen(copy);
        }
        p->count = 1;
        changed = true;
    }
}
