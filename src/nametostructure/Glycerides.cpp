// Glycerides: acyl chains esterified onto the oxygens of glycerol at the
// locants before them (1,2,3-tristearoylglycerol).
#include "core/kvAtom.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

bool IsIgnoredSuffix(const LigandNode* n) { return IsSuffix(n) && n->subtype == kSubIgnore; }

// Without locants the chains go on the free oxygens in locant order.
std::string FreeOxygen(LigandNode& g) {
    for (const char* locant : {"1", "2", "3"}) {
        const int16_t atom = g.FindLocant(locant, true, true);
        if (atom >= 0 && g.AtomElement(atom) == 8 && g.FreeHydrogens(atom, false) > 0) return locant;
    }
    return "";
}

// An acyl group the lexicon gives whole (oleoyl): one free valence, at a
// carbon that carries a double-bonded oxygen.
bool IsReadyAcyl(LigandNode* s) {
    if (!s || s->freeValences.size() != 1 || s->FirstFreeValenceOrder() != 1) return false;
    const int16_t c = s->FirstFreeValenceAtom();
    return s->AtomElement(c) == 6 && s->NeighbourByBond(c, 8, 2, 1) >= 0;
}

bool IsChainAcyl(LigandNode* s) { return s && s->locants.count("omega") && s->locants.count("1"); }

// A further acyl word before the glycerol with its own locant (the
// 1-palmitoyl-2-oleoyl-3-stearoyl names of mixed glycerides).
LigandNode* FurtherAcyl(LigandNode* g) {
    LigandNode* s = g->prev;
    if (IsIgnoredSuffix(s)) s = s->prev;
    if (!s || !IsLocant(s->prev) || g->FindLocant(s->prev->name, true, true) < 0) return nullptr;
    return IsReadyAcyl(s) || IsChainAcyl(s) ? s : nullptr;
}

} // namespace

void nomTree::BuildGlycerides() {
    for (LigandNode* g = root; g; g = g->next) {
        if (g->type != kTypeGlycerin) continue;
        LigandNode* s = g->prev;
        if (IsIgnoredSuffix(s)) s = s->prev;
        LigandNode* before = s ? s->prev : nullptr;
        const bool applies = (IsChainAcyl(s) || IsReadyAcyl(s)) && before &&
                             ((IsMultiplier(before) && before->value < 4) ||
                              (IsLocant(before) && g->FindLocant(before->name, true, true) >= 0));
        if (!applies) {
            // An operator before the word has already worked on this fragment (1-thioglycerol):
            // the lexicon holds no other reading of the changed word, and the fragment stands
            // as built.
            if (g->AtomCount() > 0 && !(lexicon && lexicon->FindAlternative(g))) {
                g->type = kTypeRoot;
                changed = true;
                continue;
            }
            g = ReplaceByAlternative(g);
            continue;
        }
        EsterifyAcyl(g, s);
        std::string acyls = s->name;
        Remove(s);
        // The acyl words written before it, each at its own locant.
        while (LigandNode* further = FurtherAcyl(g)) {
            EsterifyAcyl(g, further);
            acyls = further->name + "-" + acyls;
            Remove(further);
        }
        g->name = acyls + g->name;
        g->type = kTypeRoot;
        changed = true;
    }
}

// The acyl chain S on the oxygens of G at the locants before it (or on the
// free ones in order); S's text takes the locants and the ignored ending.
void nomTree::EsterifyAcyl(LigandNode* g, LigandNode* s) {
    if (IsChainAcyl(s)) {
        const int16_t one = s->FindLocant("1", true, true);
        if (s->FreeHydrogens(one, false) > 2) {
            // The acyl carbonyl.
            const int16_t oxygen = s->fragment.AddAtom(kvAtom::Create(8, 0, 0));
            s->fragment.DiscardPerception();
            s->AddBond(one, oxygen, 2);
        }
        s->AddFreeValence(one, 1);
    }
    if (IsMultiplier(s->prev)) {
        s->count = s->prev->value;
        s->name = s->prev->name + s->name;
        Remove(s->prev);
    }
    MergeAmbigs(s);
    for (int k = 0; k < s->count; ++k) {
        LigandNode* l = LocantBefore(s, g, 1, false);
        LigandNode acyl(*s);
        acyl.count = 1;
        g->AttachSubstituent(acyl, l ? l->name : FreeOxygen(*g), false);
        if (l) {
            s->name = l->name + (k == 0 ? "-" : ",") + s->name;
            Remove(l);
        }
    }
    if (IsIgnoredSuffix(g->prev)) {
        s->name += g->prev->name;
        Remove(g->prev);
    }
}
