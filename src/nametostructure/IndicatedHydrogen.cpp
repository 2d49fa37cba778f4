// Indicated hydrogen: a locant with the H word after it (1H-indole, 2H-pyran)
// becomes one hydro locant, placed on the aromatic parent that follows or
// turned into a hydro prefix when it belongs to no parent of its own.
#include <set>
#include <string>

#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

void nomTree::MakeHydroLocants() {
    for (LigandNode* n = root; n; n = n->next) {
        if (n->type != kTypeHydroH || !IsLocant(n->prev)) continue;
        LigandNode* locant = n->prev;
        n->name = locant->name;
        n->type = kTypeHydroLocant;
        n->separator = locant->separator;
        Remove(locant);
        changed = true;
    }
    // Before a ring assembly (1H,1'H-2,2'-biimidazole) a primed indicated
    // hydrogen repeats the unprimed one on the next copy of the ring, which
    // the assembly copies with it.
    for (LigandNode* n = root; n;) {
        LigandNode* next = n->next;
        if (IsHydroLocant(n) && n->name.size() > 1 && n->name.back() == '\'') {
            const std::string base = n->name.substr(0, n->name.find('\''));
            bool repeated = false;
            for (LigandNode* h = n->prev; IsHydroLocant(h) && !repeated; h = h->prev)
                repeated = h->name == base;
            LigandNode* after = next;
            while (IsHydroLocant(after) || IsLocant(after))
                after = after->next;
            if (repeated && IsRingMultiplier(after)) {
                Remove(n);
                changed = true;
            }
        }
        n = next;
    }
}

namespace {

// The hydro locant written for the parent, past hydro prefixes (each with
// its multiplier); none when the word before is something else.
// Before a ring assembly (1H,1'H-[1,2']biindenyl, whose primed repeat is
// gone) an unprimed one is the ring's, placed before the ring is copied so
// that every copy has it; a primed one belongs to one copy only.
LigandNode* HydroLocantBefore(LigandNode* parent) {
    LigandNode* n = parent->prev;
    bool assembly = false;
    if (IsRingMultiplier(n)) {
        assembly = true;
        n = n->prev;
        while (IsLocant(n))
            n = n->prev;
    }
    while (IsHydroRoot(n)) {
        n = n->prev;
        if (IsMultiplier(n)) n = n->prev;
    }
    if (!IsHydroLocant(n)) return nullptr;
    if (assembly)
        for (LigandNode* h = n; IsHydroLocant(h); h = h->prev)
            if (h->name.find('\'') != std::string::npos) return nullptr;
    return n;
}

// A parent whose lexicon form already has its indicated hydrogen there
// (the NH of phenothiazine): a ring carbon with two hydrogens or a ring
// nitrogen with one, without multiple bonds, a carbon whose hydrogens a
// doubly bonded group of a suffix took, or a ring atom of a lambda term
// with hydrogens and no multiple bond (the sulfur of
// 5H-5lambda6-phenothiazine, whose oxo groups take them).
bool HoldsIndicatedHydrogen(LigandNode& p, int16_t atom) {
    const int element = p.AtomElement(atom);
    if (p.AtomValence(atom) != 0 && p.IsRingAtom(atom) && p.CountBondsOfOrder(atom, 6) == 0 &&
        p.CountBondsOfOrder(atom, 2) == 0 && p.CountBondsOfOrder(atom, 3) == 0)
        return p.FreeHydrogens(atom, true) > 0;
    if ((element != 6 && element != 7) || !p.IsRingAtom(atom) || p.CountBondsOfOrder(atom, 6) > 0) return false;
    const int doubles = p.CountBondsOfOrder(atom, 2);
    if (doubles == 0) return p.FreeHydrogens(atom, true) >= (element == 6 ? 2 : 1);
    return element == 6 && doubles == 1 && p.NeighbourByBond(atom, 0, 2, 1) >= 0;
}

// A substituent locant naming a ring nitrogen of an aromatic parent that has
// no hydrogen in the lexicon's tautomer implies the indicated hydrogen there
// (9-methyladenine is 9-methyl-9H-adenine): the atom named by the first
// such locant before the parent's prefixes, when another ring nitrogen holds
// the hydrogen that moves (none in pyridine).
bool IsAromaticRingNitrogen(LigandNode* p, int16_t atom) {
    return p->AtomElement(atom) == 7 && p->AtomCharge(atom) == 0 && p->CountBondsOfOrder(atom, 6) == 2 &&
           p->NeighbourCount(atom) == 2;
}

int16_t ImpliedHydrogenAtom(LigandNode* p) {
    // A bracketed group's prefixes are inside it: the words before it place
    // it on a later parent (3-(1H-imidazol-4-ylmethyl)piperazine).
    if (p->subtype == kSubClosed) return -1;
    bool held = false;
    for (int16_t i = 0; i < p->AtomCount() && !held; ++i)
        held = IsAromaticRingNitrogen(p, i) && p->FreeHydrogens(i, false) > 0;
    if (!held) return -1;
    for (LigandNode* n = p->prev; n && (IsLocant(n) || IsSubstituent(n) || IsMultiplier(n)); n = n->prev) {
        if (!IsLocant(n) || !IsSubstituent(n->next)) continue;
        const int16_t atom = LigandNode::AtomAtLocantToken(p, n, false);
        if (atom >= 0 && IsAromaticRingNitrogen(p, atom) && p->AtomValence(atom) == 0 &&
            p->FreeHydrogens(atom, false) == 0)
            return atom;
    }
    return -1;
}

// Two substituents at one aromatic ring carbon of a parent written without
// indicated hydrogen or hydro prefixes, or one by a double bond at a carbon
// no hydro prefix names, put the indicated hydrogen there (5,5-dimethyl-1,4,2-oxathiazole is
// 5,5-dimethyl-5H-1,4,2-oxathiazole, 2-cyclohexylidene-1,3-dithiole the
// 2H-1,3-dithiole's): the atom named by the first such locant before the
// parent.
// A group that bonds by one double bond: its free valence (methylene) or an
// ylidene ending on a chain (ethylidene, propylidene) that no group after it
// takes (the cyclohexylidene of 2-cyclohexylidenemethyl-thiazole is the
// methyl's).
bool BondsByDoubleBond(const LigandNode* g) {
    if (!g->freeValences.empty()) return g->FirstFreeValenceOrder() == 2 && !IsSubstituent(g->next);
    const LigandNode* s = g->suffixes;
    return s && !s->next && s->type == kTypeSuffix && s->subtype == kSubYl && s->value == 2 && s->count == 1 &&
           !IsSubstituent(g->next);
}

// Whether the group word right after the group that the locant l stands
// before, itself before the parent p, has that locant: the doubled locants are
// that group's (2,2-dimethylhydrazinobenzene), not two groups on one ring atom
// of p (5,5-dimethyl-3-phenyl-1,4,2-oxathiazole).
bool LocantsOfNextGroup(const LigandNode* l, const LigandNode* p) {
    const LigandNode* g = l->next;
    while (g && g != p && (IsLocant(g) || IsMultiplier(g)))
        g = g->next;
    const LigandNode* w = g && g != p ? g->next : nullptr;
    return w && w != p && IsSubstituent(w) && w->separator != ' ' && w->locants.count(l->name);
}

int16_t GeminalHydrogenAtom(LigandNode* p, bool doubledLocants) {
    // A group before another parent leaves the locants before it to that
    // parent (3-phenyl-5,5-dimethyl-...); a group that ends its bracket
    // has its own (the azulen-6-yl of [2-ylidene-...-azulen-6-yl]methanol).
    if (p->subtype == kSubClosed) return -1;
    for (LigandNode* n = p->next; n && IsSubstituent(p); n = n->next)
        if (IsParentOrInfix(n)) return -1;
    int16_t found = -1;
    std::set<std::string> hydro; // the locants of the hydro prefixes
    for (LigandNode* n = p->prev; n && (IsLocant(n) || IsSubstituent(n) || IsMultiplier(n) || IsHydroRoot(n));
         n = n->prev) {
        if (!IsHydroRoot(n)) continue;
        doubledLocants = false;
        for (LigandNode* l = IsMultiplier(n->prev) ? n->prev->prev : n->prev; IsLocant(l); l = l->prev)
            hydro.insert(l->name);
    }
    for (LigandNode* n = p->prev; n && (IsLocant(n) || IsSubstituent(n) || IsMultiplier(n) || IsHydroRoot(n));
         n = n->prev) {
        const bool doubled = doubledLocants && IsLocant(n) && IsLocant(n->prev) && n->prev->name == n->name;
        const bool ylidene = IsLocant(n) && !IsLocant(n->prev) && IsSubstituent(n->next) &&
                             n->next->count == 1 && BondsByDoubleBond(n->next) && !hydro.count(n->name);
        if (!doubled && !ylidene) continue;
        if (doubled && LocantsOfNextGroup(n, p)) continue;
        const int16_t atom = LigandNode::AtomAtLocantToken(p, n, false);
        if (atom >= 0 && p->AtomElement(atom) == 6 && p->AtomValence(atom) == 0 && p->CountBondsOfOrder(atom, 6) > 0)
            found = atom;
    }
    return found;
}

} // namespace

void nomTree::ApplyHydroLocants() {
    for (LigandNode* p = root; p; p = p->next) {
        if (!IsParentOrInfix(p) || p->count != 1) continue;
        const bool hydrogenWritten = HydroLocantBefore(p) != nullptr;
        for (LigandNode* h = HydroLocantBefore(p); h; h = HydroLocantBefore(p)) {
            const int16_t atom = LigandNode::AtomAtLocantToken(p, h, false);
            if (atom < 0) break;
            if (p->CountBondsOfOrder(atom, 6) > 0)
                p->PlaceIndicatedHydrogen(h);
            else if (!HoldsIndicatedHydrogen(*p, atom))
                break;
            Remove(h);
            changed = true;
        }
        const int16_t geminal = p->RingCount() > 0 ? GeminalHydrogenAtom(p, !hydrogenWritten) : -1;
        if (geminal >= 0) {
            p->SetAtomValence(geminal, p->BondOrderSum(geminal) + 2);
            changed = true;
        }
        const int16_t implied = p->RingCount() > 0 ? ImpliedHydrogenAtom(p) : -1;
        if (implied >= 0) {
            p->SetAtomValence(implied, p->BondOrderSum(implied) + 2);
            changed = true;
        }
    }
    for (LigandNode* h = root; h; h = h->next) {
        if (!IsHydroLocant(h) || !NextParent(h, false)) continue;
        LigandNode* before = PreviousParent(h);
        if (before && !IsSubstituent(before) && before->subtype != kSubHydroRoot) continue;
        auto* locant = new LigandNode(h->name, kTypeUnknown, kSubUnknown, "");
        locant->separator = h->separator;
        InsertBefore(locant, h);
        h->name = "hydro";
        h->type = kTypeRoot;
        h->subtype = kSubHydroRoot;
        changed = true;
    }
}
