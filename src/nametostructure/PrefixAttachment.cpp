// Substituent prefixes attached to the parent they stand before, at their
// locants or, without locants, by default once the parent is merged.
#include <vector>

#include "core/kvCTab.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

bool IsReceiver(const LigandNode* n) {
    return n && (IsRootLike(n) || IsInfix(n)) && n->count == 1;
}

bool InOneWord(const LigandNode* first, const LigandNode* last) {
    for (const LigandNode* n = first ? first->next : nullptr; n; n = n->next) {
        if (n->separator == ' ') return false;
        if (n == last) return true;
    }
    return false;
}

bool IsChalcogen(int element) {
    return element == 8 || element == 16 || element == 34 || element == 52;
}

// A nitrogen locant ("n", "n'"): the nitrogen it names may come with a
// suffix of the parent that is not attached yet (N-methylethanamine).
bool IsNitrogenLocant(const LigandNode* n) {
    return IsLocant(n) && !n->name.empty() && n->name[0] == 'n' &&
           n->name.find_first_not_of('\'', 1) == std::string::npos;
}

// A suffix waiting in the parent's list that brings a nitrogen with
// hydrogen (carboxamide, amine): an unprimed N locant names that nitrogen,
// not one of the parent's own (N-phenylhydrazinecarboxamide is
// PhNH-CO-NH-NH2; the hydrazine nitrogens are 1 and 2).
bool SuffixBringsNitrogen(const LigandNode* y) {
    for (LigandNode* s = y->suffixes; s; s = s->next)
        for (int16_t atom = 0; atom < s->AtomCount(); ++atom)
            if (s->AtomElement(atom) == 7 && s->FreeHydrogens(atom, false) > 0) return true;
    return false;
}

// An ylene prefix on a parent with two sites (ethylene carbonate) bonds its
// second free valence to the second site: the ring the class name means.
void CloseYleneRing(LigandNode* y, int16_t firstNew) {
    const auto valence = y->freeValences.lower_bound(firstNew);
    const int16_t site = y->FirstSite();
    if (valence == y->freeValences.end() || valence->second != 1 || site < 0 || site >= firstNew) return;
    const int16_t atom = valence->first;
    y->freeValences.erase(valence);
    y->sites.erase(y->sites.find(site));
    y->AddBond(site, atom, 1);
}

// A diacid's acyl group at one locant (N-phthaloylglycine) bonds its second
// acid carbon to the same atom when that atom has a hydrogen left: the
// cyclic imide.
void CloseImideRing(LigandNode* y, int16_t atom, int16_t firstNew) {
    const auto valence = y->freeValences.lower_bound(firstNew);
    if (atom < 0 || valence == y->freeValences.end() || valence->second != 1 || y->FreeHydrogens(atom, false) < 1)
        return;
    const int16_t carbon = valence->first;
    y->freeValences.erase(valence);
    y->AddBond(atom, carbon, 1);
}

// A prefix without a locant on a linking group whose bonding atom has no
// hydrogen left (butoxy on carbonyl, tert-butoxycarbonyl), or on a group
// with several free valences and no hydrogen (diphenylphosphoryl), takes one
// of the group's free valences: that bond becomes the site the prefix bonds
// to. Whether the group lends is decided before its first prefix bonds.
// A bonding atom of phosphorus or a heavier element without hydrogen lends on
// after a first group brought hydrogens of its own (methyl(phenyl)phosphoryl:
// the methyl went on the ring); a nitrogen keeps its hydrogens' reading
// (phenylhydrazone).
bool LendsFreeValence(LigandNode* y) {
    if (!(y->type == kTypeInfix || IsSubstituent(y)) || !y->sites.empty() || y->freeValences.empty() ||
        y->FreeValenceCount() < 2)
        return false;
    const int16_t atom = y->FirstFreeValenceAtom();
    return y->TotalFreeHydrogens() == 0 || (y->AtomElement(atom) > 9 && y->FreeHydrogens(atom, false) == 0);
}

void LendFreeValence(LigandNode* y) {
    if (!y->sites.empty() || y->freeValences.empty() || y->FreeValenceCount() < 2) return;
    const auto first = y->freeValences.begin();
    const int16_t atom = first->first;
    const int order = first->second;
    y->freeValences.erase(first);
    if (order > 1) y->AddFreeValence(atom, order - 1);
    y->AddSite(atom);
}

// The amino group as a prefix, or the phosphino or phosphinoyl group: one
// nitrogen or phosphorus (with its oxo) with its free valence.
bool IsAminoPrefix(LigandNode* a) {
    const bool single = a->AtomCount() == 1 && (a->AtomElement(0) == 7 || a->AtomElement(0) == 15);
    const bool phosphinoyl = a->AtomCount() == 2 && a->AtomElement(0) == 15 && a->AtomElement(1) == 8;
    return IsSubstituent(a) && (single || phosphinoyl) && a->freeValences.size() == 1 &&
           a->freeValences.begin()->first == 0 &&
           a->FirstFreeValenceOrder() == 1 && a->NetCharge() == 0;
}

// A counted group word before a linking group that takes exactly that many
// groups (trimethylsilyl before acetylene, diethyl before amino) fills the
// linking group before it bonds to the parent: trimethylsilylacetylene, not
// methyl groups on both; diethylaminoethanol, not ethyl groups on carbon.
// One locant before the alkyl word of an amino group is the amino group's
// (4-diethylaminobenzaldehyde).
void FillLinkingGroup(nomTree& tree, LigandNode* a) {
    LigandNode* q = a->prev;
    const bool bare = IsSubstituent(a) && a->sites.empty() && a->TotalFreeHydrogens() == 0 &&
                      a->FreeValenceCount() >= 2;
    if ((a->type != kTypeInfix && !IsAminoPrefix(a) && !bare) || !IsParentOrInfix(q) || !IsSubstituent(q) || q->count < 2 ||
        q->freeValences.size() != 1 || q->FirstFreeValenceOrder() != 1 ||
        (IsLocant(q->prev) && (!IsAminoPrefix(a) || IsLocant(q->prev->prev))) ||
        IsMultiplier(q->prev))
        return;
    // A group without hydrogen (phosphoryl) keeps one free valence for the
    // parent and lends the others (diethoxyphosphorylbenzene).
    const bool lends = bare && q->count == a->FreeValenceCount() - 1;
    if (q->count != a->TotalFreeHydrogens() && !lends) return;
    tree.MergeAmbigs(q);
    if (lends) a->SplitFreeValences();
    for (int i = 0; i < q->count; ++i) {
        LigandNode group(static_cast<const nomToken&>(*q));
        group.count = 1;
        if (lends) LendFreeValence(a);
        a->AttachSubstituent(group, std::string(), false);
    }
    a->name = q->name + a->name;
    tree.Remove(q);
}

// A straight alkyl group: no ring, carbon only, single bonds.
bool IsAcyclicAlkylGroup(LigandNode* a) {
    return IsSaturatedHydrocarbonGroup(a) && a->RingCount() == 0;
}

// Two groups without locants before a ring parent, the second an alkyl group
// in the same word as the first (chloromethylbenzene, hydroxyethylpiperazine,
// phenylmethylbenzene): the first is the alkyl group's own substituent, as
// the name is read; two alkyl groups (methylethylbenzene) stay two groups
// of the ring. The first group, none when the name does not read so.
LigandNode* UnlocantedNestedGroup(LigandNode* y, LigandNode* a) {
    LigandNode* b = a->prev;
    // The parent's rings come last: counting them perceives the whole parent
    // again after every group it took.
    if (a->next != y || a->count != 1 || a->separator == ' ' || y->separator == ' ' || !IsAcyclicAlkylGroup(a) ||
        !IsSubstituent(b) || !IsParentOrInfix(b) || IsLocant(b->prev) || IsMultiplier(b->prev) ||
        b->type == kTypePermult || y->RingCount() == 0)
        return nullptr;
    if (b->pending) return b;
    return b->freeValences.empty() || IsAcyclicAlkylGroup(b) ? nullptr : b;
}

// A halogen or pseudohalogen group (chloro, azido, cyano, isocyanato): on an
// oxoacid anion it takes the place of an acid oxygen.
bool ReplacesAcidOxygen(LigandNode* a) {
    const int16_t c = a->FirstFreeValenceAtom();
    const int e = a->AtomElement(c);
    if (e == 9 || e == 17 || e == 35 || e == 53) return true;
    if (a->FreeHydrogens(c, false) > 0) return false;
    return (e == 7 && a->CountBondsOfOrder(c, 2) > 0) || (e == 6 && a->CountBondsOfOrder(c, 3) > 0);
}

// On an oxoacid anion without hydrogens (phosphate, sulfate, carbonate,
// phosphite) such a group bonds to the central atom in place of one of its
// acid oxygens, which is removed (diethyl chlorophosphate is the
// phosphorochloridate, ethyl chlorocarbonate the chloroformate). The central
// atom, -1 when the parent has no such oxygen.
int16_t TakeAcidOxygen(LigandNode* y) {
    if (y->TotalFreeHydrogens() > 0) return -1;
    for (const auto& site : y->sites) {
        const int16_t atom = site.first;
        if (y->AtomElement(atom) != 8 || y->NeighbourCount(atom) != 1 || y->CountBondsOfOrder(atom, 1) != 1 ||
            y->AtomCharge(atom) != 0)
            continue;
        const int16_t centre = y->AcidCentreNeighbour(atom);
        if (centre < 0 || y->IsRingAtom(centre)) continue;
        y->sites.erase(atom);
        y->RemoveAtom(atom);
        return static_cast<int16_t>(centre > atom ? centre - 1 : centre);
    }
    return -1;
}

// The nitrogen with hydrogen of a whole acyclic amide (acetamide,
// formamide): alkyl words without locants before the amide are its N-alkyl
// groups (dimethylacetamide, diethylacetamide), -1 when there is none.
int16_t AmideNitrogen(LigandNode* y) {
    if (IsSubstituent(y) || y->subtype != kSubTrivial || !y->freeValences.empty() || !y->sites.empty() ||
        y->RingCount() > 0)
        return -1;
    const kvCTab* table = y->fragment.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
    for (int16_t n = 0; table && n < y->AtomCount(); ++n) {
        if (y->AtomElement(n) != 7 || y->FreeHydrogens(n, false) < 1) continue;
        for (int j = 0; j < table->NumNeighbours(n); ++j) {
            const int16_t c = table->NeighbourAtom(n, j);
            if (y->AtomElement(c) == 6 && y->NeighbourByBond(c, 8, 2, 1) >= 0) return n;
        }
    }
    return -1;
}

// An unprimed number that names no atom of the parent while its primed form
// does: a ring position of a parent numbered on its chain and, with primes,
// on its ring (4 of acetophenone is 4').
bool NamesOnlyPrimed(const LigandNode* y, const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos && !y->locants.count(text) &&
           y->locants.count(text + "'");
}

bool HasPrimedForm(const LigandNode* y, const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos && y->locants.count(text + "'");
}

// Ring positions written without primes on such a parent (2,4-dichloro-
// acetophenone is 2',4'-dichloroacetophenone): a run of locants of one group
// that holds such a number is read on the ring as a whole. When another
// group's unprimed locants could be either (2-bromo-4-chloroacetophenone),
// the name is refused: which group is on the ring cannot be told.
void PrimeRingLocants(LigandNode* y) {
    std::vector<std::vector<LigandNode*>> runs;
    for (LigandNode* n = y->prev; n && !(IsRootLike(n) && !IsSubstituent(n));) {
        if (!IsLocant(n)) {
            n = n->prev;
            continue;
        }
        std::vector<LigandNode*> run;
        for (; IsLocant(n); n = n->prev)
            run.push_back(n);
        runs.push_back(run);
    }
    bool primed = false, eitherWay = false;
    for (const auto& run : runs) {
        bool ring = false, either = true;
        for (const LigandNode* l : run) {
            ring = ring || NamesOnlyPrimed(y, l->name);
            either = either && HasPrimedForm(y, l->name);
        }
        if (!ring) {
            eitherWay = eitherWay || either;
            continue;
        }
        primed = true;
        for (LigandNode* l : run)
            if (HasPrimedForm(y, l->name)) l->name += "'";
    }
    if (primed && eitherWay)
        throw ChemNameException(0, "Locants without primes name chain and ring positions of " + y->name +
                                       "; write the ring's with primes (4')");
}

} // namespace

void nomTree::AttachPrefixes() {
    LigandNode* parent = FirstPrefixParent(root);
    // A bracket group that ends in a substituent whose yl suffix is still to
    // come ((2,3-dimethyl-but-1-enylidene), (2-methyl-propylidene)) takes the
    // prefixes before it at their locants, also when a locant stands before
    // the first of them; left as loose words, the outer name misplaced them.
    LigandNode* last = Last();
    if ((!parent || (IsLocant(parent->prev) && IsSubstituent(parent))) && last && last != root &&
        IsParentOrInfix(last) && last->count == 1 && FindByTypeAndSubtype(last->suffixes, kTypeSuffix, kSubYl))
        parent = last;
    if (!parent) return;
    LigandNode* before = parent->prev;
    if (IsLocant(before) && before->name != "d" && before->name != "l" && before->name != "dl" &&
        IsSubstituent(parent))
        return;
    while (parent) {
        if (parent->subtype != kSubHydrochloride) PrimeRingLocants(parent);
        if (parent->subtype != kSubHydrochloride)
            for (int pass = 0; pass < 2; ++pass)
                AttachPrefixesTo(parent, pass);
        parent = ParentOfPrefixes(parent->next);
    }
}

void nomTree::AttachPrefixesTo(LigandNode* parent, int pass) {
    for (int guard = 0; guard < 1000; ++guard) {
        LigandNode* y = parent;
        while (y && !IsReceiver(y))
            y = y->prev;
        if (!y) return;
        LigandNode* a = PreviousParentOrPermult(y);
        if (IsMethanoBridge(a) && a->AtomCount() == 1 && a->freeValences.empty()) {
            if (!AttachBridgingPrefix(y, a)) return;
            continue;
        }
        // Multiplied whole-structure prefixes ("per") are not taken here.
        if (!a || !IsSubstituent(a) || a->type == kTypePermult || !IsParentOrInfix(a)) return;
        if (!y->sites.empty() && y->TotalFreeHydrogens() == 0)
            for (auto it = y->sites.begin(); it != y->sites.end();)
                it = IsChalcogen(y->AtomElement(it->first)) ? std::next(it) : y->sites.erase(it);
        MergeAmbigs(a);
        ApplyIsotopeTerms(a, nullptr, 0);
        if (a->freeValences.empty()) return;
        if (LigandNode* b = UnlocantedNestedGroup(y, a)) {
            MergeAmbigs(b);
            ApplyIsotopeTerms(b, nullptr, 0);
            if (!b->freeValences.empty() && !IsAcyclicAlkylGroup(b)) {
                FillLinkingGroup(*this, b);
                if (!AttachCopies(a, b, 1, false)) return;
                continue;
            }
        }
        FillLinkingGroup(*this, a);
        bool z =
            (y->sites.empty() || y->TotalFreeHydrogens() > 0) && (y->separator != ' ' || InOneWord(a, y));
        if (!AttachCopies(y, a, pass, z)) return;
    }
}

bool nomTree::AttachBridgingPrefix(LigandNode* y, LigandNode* a) {
    LigandNode* second = LocantBefore(a, y, 1, false);
    LigandNode* first = second ? LocantBefore(second, y, 1, false) : nullptr;
    if (!first || a->count != 1) return false;
    const int16_t one = y->FindLocant(first->name, true, true), other = y->FindLocant(second->name, true, true);
    if (one < 0 || other < 0 || one == other || y->FreeHydrogens(one, false) < 1 ||
        y->FreeHydrogens(other, false) < 1)
        return false;
    MergeAmbigs(a);
    const auto bridge = static_cast<int16_t>(y->AtomCount());
    LigandNode piece(static_cast<const nomToken&>(*a));
    y->AddComponent(piece);
    y->AddBond(one, bridge, 1);
    y->AddBond(other, bridge, 1);
    y->name = first->name + "," + second->name + "-" + a->name + y->name;
    Remove(first);
    Remove(second);
    Remove(a);
    return true;
}

bool nomTree::AttachCopies(LigandNode* y, LigandNode* a, int pass, bool z) {
    std::string attached;
    const int copies = a->count;
    bool lends = false;
    const bool suffixNitrogen = y->pending && SuffixBringsNitrogen(y);
    for (int j = 0; j < copies; ++j) {
        LigandNode* locant = LocantBefore(a, y, a->FirstFreeValenceOrder(), false);
        if (suffixNitrogen && IsOneLetter(locant, "n")) locant = nullptr;
        // "n" before a chain is the normal-chain mark unless it names a
        // nitrogen of the parent, or of a suffix still to come, with no
        // other locant before it (N-butyl, N-propylethanamine, but
        // 1-n-butyl).
        const bool namesSuffixNitrogen =
            !locant && suffixNitrogen && IsOneLetter(a->prev, "n") && IsLocant(a->prev) && !IsLocant(a->prev->prev);
        // A run of locants no longer than the copies it places names them all
        // (N,N-dipropyl: the second N is a locant, not the mark).
        int run = 0;
        for (LigandNode* l = a->prev; IsLocant(l); l = l->prev) ++run;
        const bool mark = (!locant && !namesSuffixNitrogen) ||
                          (locant == a->prev && IsOneLetter(locant, "n") && IsLocant(locant->prev) && run > copies);
        if (mark && j == 0 && JoinNormalChainMark(a)) locant = LocantBefore(a, y, a->FirstFreeValenceOrder(), false);
        if (!locant && pass == 0 && j == 0) {
            const int16_t first = y->FindAtomWithHydrogens(1, 0, -1);
            if ((y->AtomCount() == 1 && y->subtype != kSubSuffix) ||
                y->FreeHydrogens(first, false) < y->TotalFreeHydrogens())
                return false;
        }
        if (!locant && (z || y->sites.empty()) && y->pending && y->subtype != kSubBranchedAlk &&
            !IsAminoAcidLike(y)) {
            // Without a locant the prefix waits in the parent's list until
            // the parent is merged.
            // Nitrogen locants that name no atom yet wait with it, for the
            // parent's deferred suffixes to bring their nitrogen.
            // So do the other locants of the same list, one for each copy still to place, when
            // the list names such a nitrogen (4,N-dimethylbenzenesulfonamide, the namer's order).
            std::vector<LigandNode*> nitrogenLocants;
            if (y->suffixes) {
                for (LigandNode* l = a->prev; IsNitrogenLocant(l); l = l->prev)
                    nitrogenLocants.push_back(l);
                std::vector<LigandNode*> list;
                bool namesNitrogen = false;
                for (LigandNode* l = a->prev; IsLocant(l) && l->separator != ' '; l = l->prev) {
                    list.push_back(l);
                    namesNitrogen = namesNitrogen || IsNitrogenLocant(l);
                }
                if (namesNitrogen && static_cast<int>(list.size()) == copies - j) nitrogenLocants = list;
            }
            LigandNode* moved = a;
            if (!MoveToPrefixes(y, &moved, j)) return false;
            for (LigandNode* l : nitrogenLocants) {
                LigandNode* locantMoved = l;
                MoveToPrefixes(y, &locantMoved, 0);
            }
            return true;
        }
        a->RemoveLocant("w");
        a->RemoveLocant("omega");
        if (y->subtype == kSubAlkane || y->subtype == kSubBranchedAlk) y->subtype = kSubRoot;
        if (!z && !y->sites.empty()) a->DropOrthoLocants();
        if (j == 0) lends = LendsFreeValence(y);
        if (!locant && a->FirstFreeValenceOrder() == 1 && lends) LendFreeValence(y);
        LigandNode piece(static_cast<const nomToken&>(*a));
        const bool ring = a->subtype == kSubYlene && copies == 1 && a->freeValences.size() == 2 &&
                          y->SiteCount() == 2 && !locant;
        const auto firstNew = static_cast<int16_t>(y->AtomCount());
        const bool imide = IsDiacidParent(a) && a->freeValences.size() == 2 && copies == 1 && locant;
        // One group without a locant on a straight alkyl group goes on its
        // far end (2-hydroxyethyl methacrylate, 2-methoxyethyl acetate).
        bool farEnd = false;
        if (!locant && copies == 1 && IsSubstituent(y) && y->freeValences.size() == 1 && y->sites.empty() &&
            y->FirstFreeValenceAtom() == 0 && a->freeValences.size() == 1 && !IsSaturatedHydrocarbonGroup(a)) {
            const int16_t end = StraightChainEnd(y, static_cast<int16_t>(y->AtomCount()));
            // A branched group (methyl with methyls on it: cyano-dimethyl-methyl) has no
            // far end; the group goes on its bonding atom.
            bool branched = false;
            for (int16_t atom = 0; atom < y->AtomCount(); ++atom)
                branched = branched || y->NeighbourCount(atom) > (atom == 0 || atom == end ? 1 : 2);
            farEnd = end > 0 && !branched;
            if (farEnd) y->AddSite(end);
        }
        std::string target = locant ? locant->name : std::string();
        int16_t centre = -1;
        if (!locant && ReplacesAcidOxygen(a)) centre = TakeAcidOxygen(y);
        else if (!locant && IsSaturatedHydrocarbonGroup(a)) centre = AmideNitrogen(y);
        if (centre >= 0) {
            target = "~centre";
            y->SetLocant(target, centre);
        }
        y->AttachSubstituent(piece, target, z && !farEnd);
        if (centre >= 0) y->RemoveLocantName(target);
        if (ring) CloseYleneRing(y, firstNew);
        if (imide) CloseImideRing(y, y->FindLocant(locant->name, true, false), firstNew);
        if (locant) attached += locant->name + "-";
        attached += a->name;
        if (y->subtype != kSubInfix) attached += "-";
        if (locant) Remove(locant);
        changed = true;
    }
    y->name = attached + y->name;
    Remove(a);
    return true;
}
