// Joins of a linking infix with the words around it, made by the
// linking-infix walk before its other patterns.
#include "nametostructure/InfixJoins.h"

#include <algorithm>
#include <cctype>

#include "core/kvText.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

bool NamesAtom(LigandNode* node, const LigandNode* locant, bool siteFlag = false) {
    return node && locant && node->FindLocant(locant->name, siteFlag, false) >= 0;
}

// A counted group before the infix whose locants are written before its
// multiplier but do not all name atoms of the infix (2,4-dimethyl before a
// silyl): the locants place the groups on a later parent, so the groups are
// not the infix's.
bool LocantsPlaceGroupsElsewhere(LigandNode* p, LigandNode* r, int hydrogens) {
    LigandNode* m = p->prev;
    if (!IsMultiplier(m) || m->value <= 1) return false;
    const int v = m->value;
    return LocantCountBefore(m) >= v && hydrogens >= v && !HasLocantChain(v, m, r);
}

// The first word of the groups that belong to the infix: the locants before
// the group when they all name its atoms, the locants before its multiplier
// when they all name the infix's atoms, or the multiplier.
LigandNode* FirstWordOfGroups(LigandNode* p, LigandNode* r, int hydrogens) {
    if (IsLocant(p->prev)) {
        LigandNode* earliest = nullptr;
        LigandNode* l = p->prev;
        for (int k = 0; k < p->count && IsLocant(l); ++k, l = l->prev) {
            if (!NamesAtom(p, l)) return p;
            earliest = l;
        }
        return earliest ? earliest : p;
    }
    if (!IsMultiplier(p->prev)) return p;
    LigandNode* m = p->prev;
    if (static_cast<int>(r->sites.size()) + hydrogens < m->value) return p;
    LigandNode* earliest = m;
    LigandNode* l = m->prev;
    for (int k = 0; k < m->value; ++k, l = l->prev) {
        if (!IsLocant(l) || !NamesAtom(r, l, true)) return m;
        earliest = l;
    }
    return earliest;
}

// Locants before the groups that name atoms of the infix go with them
// (1,1-dimethyl before the silyl); a letter locant of a one-atom infix
// with one hydrogen stays for the parent after it.
LigandNode* WithInfixLocants(LigandNode* q, LigandNode* r) {
    auto needed = [&](const LigandNode* first) {
        return IsMultiplier(first) ? std::max(r->count, first->value) : r->count;
    };
    while (q->prev && LocantCountBefore(q) >= needed(q) && HasLocantChain(r->count, q, r))
        q = q->prev;
    const int one = static_cast<int>(r->sites.size()) + r->TotalFreeHydrogens();
    if (r->AtomCount() == 1 && r->FreeValenceCount() == 1 && one == 1)
        while (q != r && IsLocant(q) && !q->name.empty() &&
               std::isalpha(static_cast<unsigned char>(q->name[0])) && NamesAtom(r, q))
            q = q->next;
    return q;
}

// The group just before the infix bonds through a free valence; one without
// takes it at the locant written before it or at its default atom.
void GiveGroupFreeValence(nomTree& tree, LigandNode*& q, LigandNode* n, LigandNode* r) {
    if (!n || n->FreeValenceCount() > 0 || !IsParentOrInfix(n)) return;
    LigandNode* l = n->prev;
    const bool chainOrTrivial = IsAcyclicChainRoot(n) || IsTrivialParent(n);
    if (IsLocant(l) && (!kvIsIntegerText(l->name.c_str()) || !chainOrTrivial) && NamesAtom(n, l)) {
        const bool alphaOfChain =
            IsGreekLocant(l) && chainOrTrivial &&
            n->FindLocant(l->name, false, false) == n->FindLocant("alpha", false, false);
        const bool ringBeforeParent = n->RingCount() > 0 && IsParentOrInfix(r->next);
        if (!alphaOfChain && !ringBeforeParent) {
            n->AddFreeValence(n->FindLocant(l->name, false, false), 1);
            n->name = l->name + "-" + n->name;
            if (q == l) q = n;
            tree.Remove(l);
            return;
        }
    }
    if (IsAcyclicChainRoot(n) && n->FreeHydrogens(0, false) > 0)
        n->AddFreeValence(0, 1);
    else
        n->AddFreeValence(n->FindAtomWithHydrogens(1, 0, -1), 1);
}

// The groups written before an infix that has hydrogens or sites bond to it
// (trimethyl before silyl), so that the infix links as one group: a group
// right before it is attached, several (a multiplier, locants) are built
// with it as a list of their own. False when the words do not fit.
bool JoinGroupsOnce(nomTree& tree, LigandNode*& r, int16_t lastGroup, bool lastGlued) {
    LigandNode* p = r ? r->prev : nullptr;
    if (!IsInfix(r) || !p || !(IsRootLike(p) || IsInfix(p)) || p->FreeValenceCount() >= 2) return false;
    // Only groups of the infix's own word are its (not the metal before
    // "tetracarbonyl"); a bracketed infix has all its groups already
    // (chloro-(benzylamino)-methyl: the chlorine is the methyl's).
    if (r->separator == ' ' || r->subtype == kSubClosed || r->wordClosed) return false;
    const int hydrogens = r->TotalFreeHydrogens();
    if (r->sites.empty() && hydrogens == 0) return false;
    if (LocantsPlaceGroupsElsewhere(p, r, hydrogens)) return false;
    const int16_t d = r->FindAtomWithHydrogens(1, 0, -1);
    if (r->FreeHydrogens(d, false) == 0 && !r->IsSite(d)) return false;
    if (IsDoubleBondableOrCarbonyl(r)) r->subtype = kSubInfix;
    if (p->locants.count("omega") && r->FindLocant("omega", false, false) == 0) r->DropChainEndNames();

    LigandNode* q = WithInfixLocants(FirstWordOfGroups(p, r, hydrogens), r);
    r->type = kTypeRoot;
    GiveGroupFreeValence(tree, q, r->prev, r);
    tree.changed = true;
    if (q == r->prev && q->FreeValenceCount() == 1 && q->count == 1 && r->count == 1) {
        tree.MergeAmbigs(q);
        // Once the infix's own atom is full, a group written before the last
        // one joined is that group's (chloro before methyl in
        // chloromethyl-(propyl)-amino), not the infix's other groups'.
        static const std::string kJoined = "~joined";
        std::string target;
        // So is a group written against the last one joined where a hyphen sets the infix off
        // from them (chloromethyl-amino, carboxymethyl-amino: the chlorine and the carboxy group
        // are the methyl's), as a group with a hyphen before it is the infix's (ethyl-methyl-amino).
        const int16_t link = r->FirstFreeValenceAtom();
        const bool gluedToLast = lastGlued && r->afterHyphen;
        if (lastGroup >= 0 && link >= 0 && (gluedToLast || (r->FreeHydrogens(link, false) == 0 && r->sites.empty())))
            for (int16_t a = lastGroup; a < r->AtomCount() && target.empty(); ++a)
                if (r->FreeHydrogens(a, false) > 0) {
                    r->SetLocant(kJoined, a);
                    target = kJoined;
                }
        r->AttachSubstituent(*q, target, true);
        if (!target.empty()) r->RemoveLocantName(kJoined);
        if (q->afterHyphen && !r->afterHyphen) r->wordClosed = true;
        r->name = q->name + r->name;
        tree.Remove(q);
    } else if (q->count > static_cast<int>(r->sites.size()) + hydrogens) {
        r->subtype = kSubRoot;
        return false;
    } else {
        // The groups and the infix are built on their own, as one word; the
        // infix's own lists are built into it first, so that the sub-list
        // does not evaluate them again.
        tree.MergeAmbigs(r);
        LigandNode* built = tree.TransformPart(q, r);
        r = built ? built : tree.root;
        if (!r) return true;
    }
    LigandNode* w = r->prev;
    if (!IsCarbeth(w)) {
        r->type = kTypeInfix;
    } else if (IsSubstituent(r)) {
        tree.MergeAmbigs(r);
        w->AttachSubstituent(*r, std::string(), false);
        w->type = kTypeRoot;
        w->name += r->name;
        tree.Remove(r);
        r = w;
    } else {
        // An infix that is no group cannot be the carbeth word's: that word
        // is read another way.
        tree.ReplaceByAlternative(w);
    }
    return true;
}

} // namespace

// A group written before the joined ones (tert-butyl before dimethylsilyl)
// joins the infix in turn, as long as the list gets shorter.
bool JoinGroupsBeforeInfix(nomTree& tree, LigandNode*& r) {
    // Where the group joined last begins among the infix's atoms.
    auto atoms = [](const LigandNode* n) { return n ? static_cast<int16_t>(n->AtomCount()) : int16_t(-1); };
    int16_t lastGroup = atoms(r);
    // Whether the group joined last was written against the word before it, without a hyphen
    // (methyl in chloromethyl, not a bracketed group).
    auto glued = [](const LigandNode* n) {
        return n && n->prev && !n->afterHyphen && n->subtype != kSubClosed && !n->prev->endsBracket &&
               IsRootLike(n->prev) && n->prev->subtype != kSubClosed;
    };
    bool lastGlued = glued(r ? r->prev : nullptr);
    if (!JoinGroupsOnce(tree, r, -1, false)) return false;
    for (int size = tree.Size(); r && IsInfix(r);) {
        LigandNode* joined = r;
        const int16_t before = atoms(r);
        const bool nextGlued = glued(r->prev);
        if (!JoinGroupsOnce(tree, joined, lastGroup, lastGlued) || tree.Size() >= size) break;
        lastGlued = nextGlued;
        lastGroup = before;
        r = joined;
        size = tree.Size();
    }
    return true;
}

bool JoinLocantBeforeInfix(nomTree& tree, LigandNode*& r) {
    if (!IsInfix(r) || !IsLocant(r->prev) || r->separator == ' ') return false;
    LigandNode* l = r->prev;
    LigandNode* n = l->prev;
    // The locant is written in the parent's word (naphthalene-2-oxy), not
    // at the start of a word of its own.
    if (!IsRootLike(n) || IsSubstituent(n) || l->separator == ' ') return false;
    const int16_t atom = n->FindLocant(l->name, false, false);
    if (atom < 0) return false;
    n->name += "-" + l->name;
    n->AddFreeValence(atom, 1);
    tree.Remove(l);
    tree.changed = true;
    r = n;
    return true;
}

bool JoinRemainingInfix(nomTree& tree, LigandNode*& r) {
    // Copies bond one to the next only where every free valence is one bond
    // (silyl); oxy and thio, whose one free valence stands for both bonds,
    // would make a double bond between copies.
    if (!IsInfix(r) || r->count < 2 || r->next || !r->FreeValencesSingle()) return false;
    LigandNode* before = r->prev;
    if (IsRootLike(before) && before->FreeValenceCount() > 1) return false;
    tree.MergeAmbigs(r);
    const LigandNode unit(static_cast<const LigandNode&>(*r));
    for (int k = 1; k < unit.count; ++k) {
        LigandNode copy(unit);
        copy.count = 1;
        r->AttachSubstituent(copy, std::string(), false);
        r->name += unit.name;
    }
    r->count = 1;
    r->countGiven = 0;
    tree.changed = true;
    if (r->FreeHydrogens(0, false) > 0 && IsRootLike(before) && before->FreeValenceCount() == 1) {
        r = before;
        return true;
    }
    r->type = kTypeRoot;
    return true;
}
