// Anhydride names: the acid (propanoic anhydride; its two acid groups in a
// ring: glutaric anhydride; two rings: a dianhydride) or the two acids
// (acetic formic anhydride) named before the word "anhydride" lose one
// hydroxy oxygen each and are joined through one oxygen.
#include "core/kvSet.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

bool IsAnhydrideWord(const LigandNode* n) {
    return n && n->type == kTypePart2Acid && n->subtype == kSubAnhydride;
}

// A whole acid word: a built parent with no open valence.
bool IsAcidWord(LigandNode* n) {
    return IsRootLike(n) && !IsSubstituent(n) && n->count == 1 && n->freeValences.empty();
}

// The acid centres of an organic acid (carboxylic, sulfonic: the centre a
// carbon or bonded to one) that still carry a hydroxy oxygen. The anhydrides
// of the inorganic acids are oxides (sulfuric anhydride is SO3), not built.
kvSet HydroxyCentres(LigandNode* n) {
    kvSet centres = n->AcidCentres();
    for (int16_t x = centres.FirstMember(); x >= 0; x = centres.NextMember(x))
        if (n->NeighbourByBond(x, 8, 1, 1) < 0 ||
            (n->AtomElement(x) != 6 && n->NeighbourByBond(x, 6, 1, 4) < 0 && n->NeighbourByBond(x, 6, 6, 4) < 0))
            centres.Remove(x);
    return centres;
}

// One acid: its own acid groups close the rings when it has two for each
// anhydride, else two molecules of it are joined.
bool JoinOneAcid(LigandNode* acid, LigandNode* word, int rings) {
    const int centres = HydroxyCentres(acid).Count();
    if (centres >= 2 * rings) {
        for (int k = 0; k < rings; ++k) {
            kvSet set = HydroxyCentres(acid);
            if (!acid->BridgeAcidCentres(*word, set)) return false;
        }
        return true;
    }
    if (rings != 1 || centres != 1) return false;
    const int16_t first = HydroxyCentres(acid).FirstMember();
    LigandNode copy(*acid);
    const int offset = acid->AtomCount();
    acid->AddComponent(copy);
    kvSet set;
    set.Add(first);
    set.Add(first + offset);
    return acid->BridgeAcidCentres(*word, set);
}

// Two acids: the first acid group of each.
bool JoinTwoAcids(LigandNode* first, LigandNode* second, LigandNode* word) {
    const int16_t x = HydroxyCentres(first).FirstMember(), y = HydroxyCentres(second).FirstMember();
    if (x < 0 || y < 0) return false;
    const int offset = first->AtomCount();
    first->AddComponent(*second);
    kvSet set;
    set.Add(x);
    set.Add(y + offset);
    return first->BridgeAcidCentres(*word, set);
}

} // namespace

void nomTree::BuildAnhydrides() {
    for (LigandNode* s = root; s; s = s->next) {
        if (!IsAnhydrideWord(s) || s->next) continue;
        LigandNode* multiplier = IsMultiplier(s->prev) && s->separator != ' ' ? s->prev : nullptr;
        const int rings = multiplier ? multiplier->value : s->count;
        LigandNode* acid = multiplier ? multiplier->prev : s->prev;
        if (!IsAcidWord(acid) || rings < 1) continue;
        LigandNode* first = IsAcidWord(acid->prev) && acid->separator == ' ' && rings == 1 ? acid->prev : nullptr;
        if (first && first->prev) continue;
        if (!first && acid->prev) continue;
        if (first) MergeAmbigs(first);
        MergeAmbigs(acid);
        MergeAmbigs(s);
        const bool joined = first ? JoinTwoAcids(first, acid, s) : JoinOneAcid(acid, s, rings);
        if (!joined) continue;
        LigandNode* kept = first ? first : acid;
        if (first) {
            first->name += " " + acid->name;
            Remove(acid);
        }
        kept->name += " " + (multiplier ? multiplier->name : std::string()) + s->name;
        if (multiplier) Remove(multiplier);
        Remove(s);
        changed = true;
        return;
    }
}
