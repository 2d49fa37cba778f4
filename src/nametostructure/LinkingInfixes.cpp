// Linking infixes written after a group (benzyloxy): the group bonds to the
// infix, which then stands as one substituent with the infix's other free
// valence.
#include "nametostructure/InfixJoins.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

// The linking atom of an infix such as oxy: one atom, one free valence of
// order 2 that stands for two bonds.
bool IsLinkingAtom(const LigandNode* r) {
    return IsInfix(r) && r->subtype == kSubInfix && r->AtomCount() == 1 && r->freeValences.size() == 1 &&
           r->FirstFreeValenceOrder() == 2 && r->count == 1;
}

// A one-atom sulfanyl, selanyl or tellanyl group with its hydrogen (the SH of sulfanyl).
bool IsHeavyChalcogenGroup(LigandNode* p) {
    if (!IsRootLike(p) || p->AtomCount() != 1 || p->freeValences.size() != 1 || p->FirstFreeValenceOrder() != 1)
        return false;
    const int e = p->AtomElement(0);
    return (e == 16 || e == 34 || e == 52) && p->AtomCharge(0) == 0 && p->FreeHydrogens(0, false) > 0;
}

// A multiplier after the infix that counts parents it links (oxydianiline),
// not the hydro prefixes of one parent (hexyloxytetrahydropyran).
bool MultipliedParentAfter(const LigandNode* r) {
    return IsMultiplier(r->next) && !IsHydroRoot(r->next->next);
}

// A two-ended linking group such as azo or a chain of repeated units
// (trithio): one single free valence on each of its two end atoms.
bool IsLinkingPair(const LigandNode* r) {
    return IsInfix(r) && r->subtype == kSubInfix && r->AtomCount() >= 2 && r->count == 1 && r->HasTwoSingleEnds();
}

// The locants written before the group name atoms of the parent after the
// linking group (4-benzyloxyphenol: 4 is the phenol's; 4-benzyloxy-phenyl:
// the phenyl's): they stay for the joined group to be placed by.
bool LocantsServeParent(LigandNode* written, LigandNode* r) {
    LigandNode* parent = r->next ? ParentOfPrefixes(r->next) : nullptr;
    // A linking group written after the parent joins it later
    // (3-benzyloxy-1-fluoro-propenylsulfinyl): the locants are the parent's.
    if (parent && IsInfix(parent) && parent->prev != r && IsRootLike(parent->prev)) parent = parent->prev;
    bool onParent = IsRootLike(parent);
    for (LigandNode* l = written->prev; IsLocant(l) && onParent; l = l->prev)
        onParent = parent->FindLocant(l->name, false, false) >= 0;
    if (onParent) return true;
    // ... or of the ring group right after the linking group, itself a
    // prefix of the parent ((3-benzyloxy-isoxazol-5-ylmethyl)benzene), also
    // past the ring's hydro prefixes (3-benzyloxy-4,5-dihydro-isoxazol-5-yl).
    // ... and past further linking groups of the same chain
    // (4-phenoxycarbonylamino-cyclohexylmethyl: the 4 is the cyclohexyl's).
    LigandNode* group = r->next;
    while (group && group != parent &&
           (IsLocant(group) || IsMultiplier(group) || IsHydroRoot(group) || (IsInfix(group) && group->count == 1)))
        group = group->next;
    // ... or past a chain group between them (3-benzyloxymethyl-cyclobutylmethyl: the 3 is the
    // cyclobutyl's), which may itself be taken for the parent (benzoic acid
    // 3-benzoyloxymethyl-cyclobutyl ester).
    if (group && (group != parent || IsSubstituent(parent)) && IsRootLike(group) && IsSubstituent(group) &&
        group->count == 1 &&
        group->RingCount() == 0 &&
        group->next && group->next != parent && IsRootLike(group->next) && group->next->RingCount() > 0)
        group = group->next;
    // ... or past several such groups with their locants, multipliers and hydro prefixes
    // (4-benzyloxy-2-methyl-tetrahydro-pyran-3-ylmethyl, 9-benzoyloxy-7-isopropenyl-1,4a-dimethyl-
    // octahydro-phenanthren-1-ylmethyl: the 4 and the 9 are the ring's).
    if (group && group != parent && IsRootLike(group) && IsSubstituent(group) && group->RingCount() == 0) {
        LigandNode* ring = group->next;
        while (ring && ring != parent &&
               (IsLocant(ring) || IsMultiplier(ring) || IsHydroRoot(ring) ||
                (IsRootLike(ring) && IsSubstituent(ring) && ring->RingCount() == 0)))
            ring = ring->next;
        if (ring && ring != parent && IsRootLike(ring) && IsSubstituent(ring) && ring->count == 1 &&
            ring->RingCount() > 0)
            group = ring;
    }
    // ... or of a chain group right before a substituent parent, where the locants name the
    // chain's atoms (2-benzoyloxy-ethylcarbamoyl, 2-propionyloxy-ethylsulfanyl: the 2 is the ethyl's).
    const bool chainOfSubstituent = group && group != parent && IsRootLike(group) && IsSubstituent(group) &&
                                    group->count == 1 && group->RingCount() == 0 && group->next == parent &&
                                    IsRootLike(parent) && IsSubstituent(parent);
    if (group == parent || !IsRootLike(group) || !IsSubstituent(group) ||
        (group->RingCount() == 0 && !chainOfSubstituent))
        return false;
    for (LigandNode* l = written->prev; IsLocant(l); l = l->prev)
        if (group->FindLocant(l->name, false, false) < 0) return false;
    return true;
}

// Counted groups before a linking infix with no locants (dibenzyloxymethane)
// make as many joined groups when the parent after the infix has a hydrogen
// for each of them.
bool CountedGroupsFitParent(LigandNode* p, LigandNode* r) {
    LigandNode* parent = r->next;
    return !IsLocant(p->prev) && p->count > 1 && IsRootLike(parent) && !IsSubstituent(parent) &&
           parent->freeValences.empty() && parent->TotalFreeHydrogens() >= p->count;
}

// A linking group whose one atom takes both bonds (carbonyl, sulfonyl):
// one free valence of order 2 on a group of several atoms.
bool IsLinkingGroup(const LigandNode* r) {
    return IsInfix(r) && r->subtype == kSubInfix && r->AtomCount() > 1 && r->freeValences.size() == 1 &&
           r->FirstFreeValenceOrder() == 2 && r->count == 1;
}

// A joinable linking atom or group (thio, sulfonyl, carbonyl) read as one:
// it links from here on as a plain infix.
bool ReadAsLinkingAtom(LigandNode* r) {
    if (!IsInfix(r) || !IsDoubleBondableOrCarbonyl(r)) return false;
    const int subtype = r->subtype;
    r->subtype = kSubInfix;
    if (IsLinkingAtom(r) || IsLinkingGroup(r)) return true;
    r->subtype = subtype;
    return false;
}

// Repeated units of a linking group (dithio, dicarbonyl): copies of its
// fragment bonded one after the other, each at its linking atom. The chain
// is a link with one single bond at each end: between counted parents
// (2,2'-dithiodibenzoic acid) and between a group and its parent
// (methyldithiomethane is the disulfide; one free valence of two bonds on
// the first atom gave that sulfur three neighbours). False, with nothing
// changed, when the pattern does not fit.
bool ChainRepeatedLinkUnits(nomTree& tree, LigandNode* r) {
    if (!IsInfix(r) || !IsDoubleBondableOrCarbonyl(r) || r->freeValences.size() != 1) return false;
    LigandNode* m = IsMultiplier(r->prev) && r->prev->value > 1 ? r->prev : nullptr;
    const int units = m ? m->value : r->count;
    LigandNode* written = m ? m : r;
    LigandNode* before = PreviousParent(written);
    LigandNode* after = r->next;
    while (after && !IsRootLike(after) && !IsInfix(after) && !IsMultiplier(after))
        after = after->next;
    if (units < 2 || (m && r->count != 1)) return false;
    // Before counted parents with nothing before it the chain links them.
    const bool links = !before && r->next && (IsMultiplier(r->next) || r->next->count > 1);
    if (!links &&
        ((before && before->FreeValenceCount() != 1) || (after && after->count != 1) ||
         IsMultiplier(r->next) || IsLocant(written->prev) || (r->next && written->separator != 'a')))
        return false;
    if (m) {
        r->name = m->name + r->name;
        tree.Remove(m);
    }
    const int16_t atom = r->FirstFreeValenceAtom();
    r->freeValences.clear();
    tree.MergeAmbigs(r);
    const LigandNode unit(static_cast<const LigandNode&>(*r));
    // Each copy bonds to the one before it, so that three or more units
    // make a chain (trithio), not a branched atom.
    int16_t last = atom;
    for (int k = 1; k < units; ++k) {
        const auto offset = static_cast<int16_t>(r->AtomCount());
        LigandNode copy(unit);
        r->AddComponent(copy);
        r->AddBond(last, static_cast<int16_t>(offset + atom), 1);
        last = static_cast<int16_t>(offset + atom);
    }
    r->AddFreeValence(atom, 1);
    r->AddFreeValence(last, 1);
    static const char* const kCounted[] = {"", "", "di", "tri", "tetra"};
    if (!m && units < 5) r->name = kCounted[units] + r->name;
    r->count = 1;
    r->countGiven = 0;
    r->subtype = kSubInfix;
    tree.changed = true;
    return true;
}

} // namespace

void nomTree::LinkInfixes() {
    for (LigandNode* r = root; r; r = r->next) {
        if (JoinGroupsBeforeInfix(*this, r) || JoinLocantBeforeInfix(*this, r) ||
            JoinRemainingInfix(*this, r)) {
            if (!r) break;
            continue;
        }
        if (ChainRepeatedLinkUnits(*this, r)) continue;
        LigandNode* p = r->prev;
        // Two locants before a repeated link of one element with no group before them
        // (2,3-disulfanyl-propan-1-ol) count its unit as a group on the parent: two sulfanyl
        // groups, not the link.
        if (IsLinkingPair(r) && lexicon && r->name.size() > 2 && r->name.compare(0, 2, "di") == 0 &&
            r->AtomCount() == 2 && r->AtomElement(0) == r->AtomElement(1) && LocantCountBefore(r) == 2 &&
            IsRootLike(r->next) && r->next->count == 1 && !(IsLocant(r->prev) && r->prev->prev && IsLocant(r->prev->prev) &&
                                                             r->prev->prev->prev && IsSubstituent(r->prev->prev->prev))) {
            const nomToken* unit = lexicon->FindExact(r->name.substr(2));
            if (unit && unit->type == kTypeRoot && unit->FreeValenceCount() == 1) {
                auto* group = new LigandNode(*unit);
                group->count = 2;
                group->separator = r->separator;
                group->afterHyphen = r->afterHyphen;
                InsertAfter(group, r);
                Remove(r);
                r = group;
                changed = true;
                continue;
            }
        }
        // A two-ended link with no group before it on one parent after it
        // (disulfanylbenzene) is the group its other reading names (-SSH),
        // not a link with an open end.
        if (IsLinkingPair(r) && !(p && IsSubstituent(p)) && IsRootLike(r->next) && r->next->count == 1 &&
            lexicon) {
            const nomToken* group = lexicon->FindAlternative(r);
            if (group && group->type == kTypeRoot) {
                r = ReplaceByAlternative(r);
                changed = true;
                continue;
            }
        }
        if (p && IsSubstituent(p) && !MultipliedParentAfter(r)) ReadAsLinkingAtom(r);
        // Before a multiplied parent the infix links its copies instead.
        const bool pair = IsLinkingPair(r);
        // "n" directly before the group (4-n-pentyloxy) marks a normal chain
        // unless it alone names a nitrogen of the parent (N-pentyloxyaniline);
        // a counted group keeps it where it is.
        if (p && (IsLinkingAtom(r) || IsLinkingGroup(r) || pair) && p->prev && !IsMultiplier(p->prev->prev) &&
            (IsLocant(p->prev->prev) || !r->next || r->next->FindLocant("n", false, false) < 0))
            JoinNormalChainMark(p);
        // A counted group before the infix (2,4-dibenzyloxy) makes as many
        // joined groups, placed at the parent's locants; the multiplier then
        // counts the joined group.
        LigandNode* m = p && IsMultiplier(p->prev) ? p->prev : nullptr;
        LigandNode* written = m ? m : p;
        if (!(IsLinkingAtom(r) || IsLinkingGroup(r) || pair) || !p || !IsSubstituent(p) ||
            p->FreeValenceCount() != 1 || MultipliedParentAfter(r) ||
            ((m || p->count != 1) && (!(IsLocant(written->prev) || CountedGroupsFitParent(p, r)) || r->count != 1)) ||
            (m && p->count != 1) ||
            (IsLocant(written->prev) && !LocantsServeParent(written, r))) {
            if (!ChainInfixes(r)) SettleRepeatedUnit(r);
            continue;
        }
        const int groups = p->count;
        MergeAmbigs(p);
        MergeAmbigs(r);
        // A group written against a sulfanyl, selanyl or tellanyl group before the link is that
        // group's (cyclohexylsulfanylcarbonylamino: the S-cyclohexyl thiocarbamate), as in
        // cyclohexylsulfanyl standing alone; joined later it would take the link's far end.
        if (LigandNode* g = p->prev; groups == 1 && IsHeavyChalcogenGroup(p) && g && IsRootLike(g) &&
                                     IsSubstituent(g) && g->count == 1 && g->subtype != kSubClosed &&
                                     !p->afterHyphen && g->FreeValenceCount() == 1 && g->freeValences.size() == 1) {
            MergeAmbigs(g);
            LigandNode chalcogenGroup(static_cast<const nomToken&>(*g));
            chalcogenGroup.ClearLocantNames();
            p->AttachSubstituent(chalcogenGroup, std::string(), false);
            p->name = g->name + p->name;
            p->separator = g->separator;
            p->afterHyphen = g->afterHyphen;
            Remove(g);
        }
        if (!pair) {
            const int16_t atom = r->FirstFreeValenceAtom();
            r->freeValences.clear();
            r->AddFreeValence(atom, 1);
            r->AddFreeValence(atom, 1);
        }
        LigandNode group(static_cast<const nomToken&>(*p));
        // At the end of its list (a bracketed group) the joined group keeps
        // the group's locants for the prefixes written before it
        // ((4-chlorobenzyloxy)); before a parent they name the parent's atoms.
        // The chain end stays named: a group written before the joined one
        // goes there (trifluoromethanesulfonyloxy).
        // Groups with locants written before the group are its own (4-chloro-phenyloxy): the
        // group keeps its locants for them.
        const LigandNode* prefix = written->prev;
        const LigandNode* before = prefix ? prefix->prev : nullptr;
        if (before && IsMultiplier(before) && before->separator != ' ') before = before->prev;
        const bool ownPrefixes = group.AtomCount() > 1 && IsSubstituent(prefix) && IsLocant(before) &&
                                 prefix->separator != ' ' && written->separator != ' ';
        if (r->next && !ownPrefixes) {
            const auto omega = group.locants.find("omega");
            int16_t end = omega != group.locants.end() ? omega->second : -1;
            // A one-atom hetero group with hydrogen left (the amino of aminooxy, aminocarbonyl)
            // is where a group written before the joined one goes (isopropylideneaminooxy).
            if (end < 0 && group.AtomCount() == 1 && group.AtomElement(0) != 6 && group.FreeHydrogens(0, false) > 1)
                end = 0;
            group.ClearLocantNames();
            if (end >= 0) group.AddLocant("omega", end);
        }
        r->AttachPrefix(group, std::string(), false);
        r->name = p->name + r->name;
        r->separator = p->separator;
        r->type = kTypeRoot;
        r->subtype = kSubRoot;
        r->count = groups;
        r->countGiven = p->countGiven;
        r->countedByKis = p->countedByKis;
        Remove(p);
        changed = true;
    }
}
