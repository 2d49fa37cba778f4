// Compound substituents: substituent prefixes written on a substituent that
// itself stands before its parent (4-methoxyphenylboronic acid,
// 4-nitrophenylhydrazine, 2-hydroxyethyl acrylate) are built into that
// substituent first, so that their locants are read on it.
#include <string>
#include <vector>

#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

constexpr int kTermR = 2;
constexpr int kTermS = 3;
constexpr int kTermE = 6;
constexpr int kTermZ = 7;

bool IsMercury(const LigandNode* p) { return IsMetalAtom(p) && p->AtomCount() > 0 && p->AtomElement(0) == 80; }

bool BeginsWord(const LigandNode* p) { return !p->prev || p->separator == ' '; }

// The atom the lexicon names "omega", -1 without one.
int16_t OmegaAtom(const LigandNode* p) {
    const auto omega = p->locants.find("omega");
    return omega != p->locants.end() && p->fragment.IsValidAtomIndex(omega->second) ? omega->second : -1;
}

// A substituent that can carry substituents of its own: one free valence,
// counted once, not closed, without sites and not at the start of a word.
bool TakesPrefixes(LigandNode* p) {
    // A ring whose free valence is still its one yl or ylidene ending counts as one
    // (2-methylene-cyclohexylidene); a chain's ending waits, as the double-bond terms of the
    // chain are read once its groups are on it.
    const LigandNode* ending = p->suffixes;
    const bool oneEnding = p->freeValences.empty() && p->RingCount() > 0 && ending && !ending->next &&
                           ending->type == kTypeSuffix && ending->subtype == kSubYl && ending->count == 1;
    const bool single = p->freeValences.size() == 1 || p->FreeValenceCount() == 1 || oneEnding;
    return IsParentOrInfix(p) && (single || IsMercury(p)) && p->count == 1 && p->subtype != kSubClosed &&
           p->sites.empty() && !BeginsWord(p);
}

// The q->count locant words standing directly before q, when every one
// names an atom of p that can take a bond; empty otherwise.
std::vector<LigandNode*> LocantsOnSubstituent(LigandNode* q, LigandNode* p) {
    std::vector<LigandNode*> found;
    LigandNode* n = q->prev;
    for (int k = 0; k < q->count; ++k, n = n->prev) {
        if (!IsLocant(n) || p->FindLocant(n->name, false, false) < 0) return {};
        found.insert(found.begin(), n);
    }
    return found;
}

// The atom the group q written on p without a locant goes to: the atom the
// lexicon names "omega", or, after a locant that then names where the whole
// compound group goes, the only atom of a one-atom group (4-carboxymethyl,
// 2-chloromethyl, 2-butylsulfanyl); a one-atom hetero group, also one bonded
// by a double bond (hydroxyimino), takes the group before it without a locant
// too (ethylsulfanylethene); -1 otherwise.
int16_t OneAtomCentre(LigandNode* p);

int16_t UnlocatedGroupAtom(LigandNode* p, const LigandNode* q) {
    const int16_t omega = OmegaAtom(p);
    if (omega >= 0) return omega;
    // A hetero atom with hydrogen and only oxo or thioxo atoms beside it takes the group
    // (hydroxyphosphinoyl, methylphosphinoyl).
    const int16_t centre = p->AtomCount() > 1 ? OneAtomCentre(p) : int16_t(-1);
    if (centre >= 0 && p->AtomElement(centre) != 6) return centre;
    const int order = p->FirstFreeValenceOrder();
    const bool oneAtom = p->AtomCount() == 1 && p->freeValences.size() == 1 &&
                         (order == 1 || (order == 2 && p->AtomElement(0) != 6));
    if (oneAtom) return IsLocant(q->prev) || p->AtomElement(0) != 6 ? 0 : -1;
    // A sulfur joined to an oxygen (sulfanyloxy, oxysulfanyl) takes the
    // group before it on the atom away from the free valence: the namer's
    // "ethylsulfanyloxy" is ethyl-S-O-, not an ethyl and a sulfanyloxy.
    if (p->AtomCount() == 2 && p->freeValences.size() == 1 && order == 1) {
        const int16_t bonding = p->FirstFreeValenceAtom();
        if (!p->fragment.IsValidAtomIndex(bonding)) return -1;
        const int16_t far = bonding == 0 ? 1 : 0;
        const int a = p->AtomElement(bonding), b = p->AtomElement(far);
        if (((a == 8 && b == 16) || (a == 16 && b == 8))) return far;
    }
    return -1;
}

// A chain group of two or more carbons: a chain by its stem (propyl) or a chain the lexicon
// holds whole (ethyl), also once groups are on it (2-oxo-ethyl); it bonds through a carbon.
bool IsCarbonChainGroup(LigandNode* p) {
    if (p->AtomCount() < 2) return false;
    if (IsAcyclicChainRoot(p)) return true;
    if (!IsRootLike(p) || p->RingCount() > 0 || p->freeValences.size() != 1) return false;
    const int16_t bonding = p->FirstFreeValenceAtom();
    if (!p->fragment.IsValidAtomIndex(bonding) || p->AtomElement(bonding) != 6) return false;
    int carbons = 0;
    for (int16_t a = 0; a < p->AtomCount(); ++a)
        carbons += p->AtomElement(a) == 6;
    return carbons >= 2;
}

// Whether the walk must stop before q rather than join it to p.
bool StopsBefore(LigandNode* q, LigandNode* p, int16_t omega) {
    const bool mercury = IsMercury(p);
    // An alkyl group on a one-atom hetero group is that group's
    // (butylsulfanyl, propylsulfanyl), as on a ring or an infix.
    // So is one on the hetero atom the lexicon names as a group's omega atom (propylcarbamoyl).
    const bool heteroTarget = (p->AtomCount() == 1 && p->AtomElement(0) != 6) ||
                              (omega >= 0 && p->AtomCount() > 1 && p->AtomElement(omega) != 6);
    const bool onHeteroAtom = heteroTarget && IsSubstituent(q) && q->freeValences.size() == 1 && q->count == 1;
    // So is one whose locants name ring atoms of a ring group (4-tert-butyl-phenyl).
    const bool onRingAtLocant = p->RingCount() > 0 && p->subtype != kSubClosed && IsSubstituent(q) &&
                                q->freeValences.size() == 1 && q->FirstFreeValenceOrder() == 1 &&
                                !LocantsOnSubstituent(q, p).empty();
    if (!onHeteroAtom && !onRingAtLocant &&
        (IsAcyclicChainRoot(q) || IsBridgeRoot(q) || (IsTrivialParent(q) && !mercury)) &&
        (IsAcyclicChainRoot(p) || IsTrivialParent(p) || !IsInfix(p) || omega < 0 ||
         (q->TotalFreeHydrogens() > 0 && p->FreeHydrogens(0, false) > 0)))
        return true;
    // Hydro prefixes are the ring's own and are applied later. A bracketed
    // group joins only a one-atom group after the same locant
    // (4-(4-chlorophenyl)methyl: one locant cannot place both).
    // A bracketed group whose locant names a ring atom of the substituent is
    // its own (3-(4-methyl-phenyl)-2-oxo-oxazolidin-5-ylmethyl).
    const bool closedOnOneAtom = q->subtype == kSubClosed && IsLocant(q->prev) && p->AtomCount() == 1 && omega == 0;
    bool closedAtLocant = false;
    if (q->subtype == kSubClosed && p->AtomCount() > 1 && p->RingCount() > 0) {
        const std::vector<LigandNode*> written = LocantsOnSubstituent(q, p);
        closedAtLocant = !written.empty();
        for (const LigandNode* l : written) {
            const int16_t atom = p->FindLocant(l->name, false, false);
            closedAtLocant = closedAtLocant && p->fragment.IsValidAtomIndex(atom) && p->IsRingAtom(atom);
        }
    }
    // A bracketed group whose locant names an atom of a chain group, where the parent after
    // the chain has no such locant, is the chain's too (1-(cyclohexanecarbonyl)-propylcarbamoyl,
    // 2-(3-bromo-phenyl)-ethylsulfanyl).
    if (q->subtype == kSubClosed && IsCarbonChainGroup(p)) {
        const std::vector<LigandNode*> written = LocantsOnSubstituent(q, p);
        LigandNode* parent = NextParent(p, true);
        closedAtLocant = !written.empty() && parent;
        for (const LigandNode* l : written)
            closedAtLocant = closedAtLocant && parent->FindLocant(l->name, false, false) < 0;
    }
    if (!IsSubstituent(q) || IsHydroRoot(q) ||
        (q->subtype == kSubClosed && !closedOnOneAtom && !closedAtLocant) || q->FreeValenceCount() == 0)
        return true;
    if (q->subtype == kSubInfix && IsRootLike(q->prev) && q->prev->FreeValenceCount() > 1) return true;
    // A bracketed group before hydroxy is the parent's, as hydroxy is
    // ((2-methyl-3-phenyl-thiiranyl)-hydroxy-acetic acid): joined to it
    // the group would be written with oxy.
    if (q->endsBracket && p->AtomCount() == 1 && p->AtomElement(0) == 8 && p->FreeHydrogens(0, false) == 1)
        return true;
    // A last substituent word after a parent: the words before it belong
    // to that parent (ethyl chloromethyl ether), except on a mercury atom.
    return !NextParent(p, true) && PreviousParent(q) && !mercury;
}

// After one locant that names no atom of it, a short carbon chain group
// takes the group before it on its last atom, the locant placing the whole
// compound group (4-phenylethynyl, 2-methoxycarbonylethyl); counted groups
// that fill the chain's hydrogens spread over it (5-pentafluoroethyl). The
// chain's last atom, with spread set for the second reading; -1 when the
// words do not fit.
// Without a locant, counted groups that fill all of the chain's hydrogens
// spread over it too (triphenylvinyl, pentafluoroethyl), also where the chain
// bonds through an oxygen or sulfur (pentafluoroethyloxy).
int16_t ChainEndAfterOneLocant(LigandNode* p, LigandNode* q, int copies, bool& spread) {
    spread = false;
    const int locants = LocantCountBefore(q);
    if (locants > 1 || p->AtomCount() < 2 || p->AtomCount() > 5 || p->freeValences.size() != 1 ||
        p->FirstFreeValenceOrder() != 1 || !p->sites.empty())
        return -1;
    const int16_t bonding = p->FirstFreeValenceAtom();
    const bool chalcogen = p->fragment.IsValidAtomIndex(bonding) &&
                           (p->AtomElement(bonding) == 8 || p->AtomElement(bonding) == 16);
    if (bonding != 0 && !chalcogen) return -1;
    for (int16_t a = 0; a < p->AtomCount(); ++a)
        if ((a != bonding || !chalcogen) && (p->AtomElement(a) != 6 || p->IsRingAtom(a))) return -1;
    if (!chalcogen && p->AtomCount() > 4) return -1;
    const int16_t end = chalcogen ? bonding : p->FindLocant(std::to_string(p->AtomCount()), false, false);
    if (!chalcogen && end <= 0) return -1;
    if (locants == 1 && !chalcogen && p->FreeHydrogens(end, false) >= copies) return end;
    if (copies > 1 && p->TotalFreeHydrogens() == copies) {
        spread = true;
        return end;
    }
    return -1;
}

// The word before p past p's hydro prefixes (tetrahydro, 3,4-dihydro),
// which stay for the hydro step: the groups before them are p's too
// ((4-hydroxy-tetrahydro-pyran-2-ylmethyl)).
LigandNode* WordBeforeHydro(LigandNode* p) {
    LigandNode* q = p->prev;
    if (!IsHydroRoot(q) || q->count < 1) return q;
    const int locants = LocantCountBefore(q);
    if (locants != 0 && locants != q->count) return q;
    for (int k = 0; k <= locants; ++k)
        q = q->prev;
    return q;
}

// The atom that takes the counted groups of a group of one atom (methyl) or
// of one carbon bonded through an oxygen or sulfur (methoxy,
// methylsulfanyl); -1 for another group.
int16_t OneCarbonOfGroup(LigandNode* p) {
    if (p->freeValences.size() != 1 || p->FirstFreeValenceOrder() != 1) return -1;
    if (p->AtomCount() == 1) return 0;
    const int16_t bonding = p->FirstFreeValenceAtom();
    if (p->AtomCount() != 2 || !p->fragment.IsValidAtomIndex(bonding)) return -1;
    const int16_t carbon = bonding == 0 ? 1 : 0;
    const int element = p->AtomElement(bonding);
    return (element == 8 || element == 16) && p->AtomElement(carbon) == 6 ? carbon : int16_t(-1);
}

// The atom of a group of one atom with only oxo or thioxo atoms beside it
// (methyl, sulfanyl, sulfonyl) that bonds both ways; -1 for another group.
int16_t OneAtomCentre(LigandNode* p) {
    if (p->freeValences.size() != 1 || p->FirstFreeValenceOrder() != 1 || !p->sites.empty()) return -1;
    const int16_t centre = p->FirstFreeValenceAtom();
    if (!p->fragment.IsValidAtomIndex(centre)) return -1;
    for (int16_t a = 0; a < p->AtomCount(); ++a)
        if (a != centre && ((p->AtomElement(a) != 8 && p->AtomElement(a) != 16) || p->NeighbourCount(a) != 1))
            return -1;
    return p->FreeHydrogens(centre, false) > 0 ? centre : -1;
}

// A term whose locant names an atom of q, now joined into p where its locants are gone, is
// tied to that atom (first is where q's atoms begin in p): an R or S on q's centre
// ("(1R,2R)-2-chloro-cyclohexylsulfanyl"), an E or Z on a double bond of q or on the double
// bond its ylidene atom made in p ("prop-(1E)-ylideneamino", read as
// "[(1E)-prop-1-ylideneamino]"). A locant p itself has stays p's.
void TieTermsOfGroup(nomTree& tree, LigandNode& q, LigandNode& p, int16_t first) {
    // An acyclic group that ends a bracketed group, none of whose locants the terms name: the
    // terms are q's (the ring of "(1R,2S)-2-methyl-cyclohexylmethoxy").
    bool acyclicLast = !p.next;
    for (int16_t a = 0; a < first && acyclicLast; ++a)
        acyclicLast = !p.IsRingAtom(a);
    for (const StereoObj& term : tree.stereoTerms) {
        if ((term.kind != kTermR && term.kind != kTermS) || term.locant.empty()) continue;
        if (p.FindLocant(term.locant, false, false) >= 0) acyclicLast = false;
    }
    const int16_t ylidene =
        q.freeValences.size() == 1 && q.FirstFreeValenceOrder() == 2 ? q.FirstFreeValenceAtom() : int16_t(-1);
    for (auto it = tree.stereoTerms.begin(); it != tree.stereoTerms.end();) {
        const bool centre = it->kind == kTermR || it->kind == kTermS;
        const bool doubleBond = it->kind == kTermE || it->kind == kTermZ;
        const int16_t atom =
            (centre || doubleBond) && !it->locant.empty() && it->atom < 0 && p.FindLocant(it->locant, false, false) < 0
                ? q.FindLocant(it->locant, false, false)
                : int16_t(-1);
        // An R or S is tied only on a one-atom hetero group (sulfanyl, oxy, amino) or such an
        // acyclic group, taking a saturated atom of q with two neighbours there; other groups keep
        // their terms for the group's own numbering.
        const bool onHeteroAtom = (first == 1 && p.AtomElement(0) != 6) || acyclicLast;
        // A ring atom a hydro prefix saturated keeps its ring bonds pending until the final
        // build (the 4a and 10a of an octahydrophenanthrene), as does a carbon with four
        // neighbours there: it is saturated too.
        const bool saturatedCentre = atom >= 0 && q.NeighbourCount(atom) >= 2 && q.CountBondsOfOrder(atom, 2) == 0 &&
                                     q.CountBondsOfOrder(atom, 3) == 0 &&
                                     (q.CountBondsOfOrder(atom, 6) == 0 || q.AtomValence(atom) != 0 ||
                                      (q.AtomElement(atom) == 6 && q.NeighbourCount(atom) == 4));
        const bool fits = atom >= 0 && ((centre && onHeteroAtom && saturatedCentre) ||
                                        (doubleBond && (atom == ylidene || q.CountBondsOfOrder(atom, 2) > 0)));
        if (!fits) {
            ++it;
            continue;
        }
        StereoObj term = *it;
        term.atom = static_cast<int16_t>(first + atom);
        p.stereoTerms.push_back(term);
        it = tree.stereoTerms.erase(it);
    }
}

} // namespace

void nomTree::BuildCompoundSubstituents() {
    for (LigandNode* p = root; p; p = p->next) {
        // A chain whose one ending is a plain ylidene before a linking infix (4-chloro-butylideneamino)
        // is built now, so that the groups written before it, and their locants, are its own.
        const LigandNode* ending = p->suffixes;
        if (IsAcyclicChainRoot(p) && p->freeValences.empty() && ending && !ending->next &&
            ending->type == kTypeSuffix && ending->subtype == kSubYl && ending->count == 1 && ending->value == 2 &&
            IsInfix(p->next) && !BeginsWord(p))
            MergeAmbigs(p);
        if (!TakesPrefixes(p)) continue;
        for (LigandNode* q = WordBeforeHydro(p); q && IsParentOrInfix(q);) {
            // bis, tris ... before counted groups on a one-atom group, after
            // as many locants, count the compound group (1,4-bis-dichloromethyl).
            // The group may bond through an oxygen or sulfur
            // (1,4-bis-trifluoromethoxy): the counted groups go on its carbon.
            LigandNode* kis = q->prev;
            const int16_t kisAtom = OneCarbonOfGroup(p);
            if (!IsMultiplier(kis) || kis->subtype != kSubKis || kis->value < 2 || q->count < 2 ||
                LocantCountBefore(kis) != kis->value || kisAtom < 0)
                kis = nullptr;
            // A counted bracketed group after as many locants on a group of
            // one atom counts the compound group too: the tolyl groups
            // (written as bracketed groups) of 1,4-bis-p-tolylsulfonyl.
            const int16_t centre = kis || q->subtype != kSubClosed || q->count < 2 || p->count != 1 ||
                                           LocantCountBefore(q) != q->count
                                       ? int16_t(-1)
                                       : OneAtomCentre(p);
            const bool closedCounted = centre >= 0;
            const int16_t omega = kis ? kisAtom : closedCounted ? centre : UnlocatedGroupAtom(p, q);
            if (!closedCounted && StopsBefore(q, p, omega)) break;
            const std::vector<LigandNode*> written = LocantsOnSubstituent(q, p);
            // Groups counted by bis, tris ... after as many locants of the
            // parent count the compound group (2,2-bis-ethylsulfanyl-propane,
            // 4,5-bis-benzyloxymethyl): one copy goes on p.
            const bool multiplied = written.empty() && q->count > 1 && (q->countedByKis || closedCounted) &&
                                    p->count == 1 && omega >= 0 && LocantCountBefore(q) == q->count;
            const int copies = multiplied ? 1 : q->count;
            // As many locants of the parent as there are groups place them
            // on the parent (2,6-dimethylsilyloxybenzene).
            if (written.empty() && !multiplied && q->count > 1 && LocantCountBefore(q) == q->count) break;
            // A group without locants set off from the word by a hyphen is
            // the parent's (chloro-chloromethylsulfanyl-methane, chloro-methoxy-ethane).
            if (written.empty() && !kis && p->afterHyphen) break;
            int16_t target = omega;
            bool spread = false;
            // A group whose free valence is still its yl or ylidene ending (cyclohexylidene
            // before methyl) is built first, so that its bonding atom is known.
            if (q->freeValences.empty()) MergeAmbigs(q);
            if (written.empty()) {
                // Without locants the groups go on the omega atom; a carbon
                // group joins a carbon there only when it is branched.
                if (target < 0) target = ChainEndAfterOneLocant(p, q, copies, spread);
                // Counted groups without locants that fill every hydrogen of a ring group spread
                // over it (pentachlorophenoxy-acetic acid, pentafluorophenyl): the parent after
                // it has no room for them.
                if (target < 0 && copies > 1 && LocantCountBefore(q) == 0 && p->RingCount() > 0 &&
                    p->freeValences.size() == 1 && p->TotalFreeHydrogens() == copies) {
                    spread = true;
                    target = p->FirstFreeValenceAtom();
                }
                if (target < 0 || (!spread && p->FreeHydrogens(target, false) < copies)) break;
                const int16_t atom = q->FirstFreeValenceAtom();
                if (p->AtomElement(target) == 6 && q->AtomElement(atom) == 6 && q->FreeHydrogens(atom, false) >= 2)
                    break;
            }
            MergeAmbigs(q);
            MergeAmbigs(p);
            const char blank = written.empty() ? q->separator : written.front()->separator;
            std::string name = q->name + "-" + p->name;
            if (written.empty() && spread) {
                for (int16_t a = 0; a < p->AtomCount(); ++a)
                    for (int k = p->FreeHydrogens(a, false); k > 0; --k)
                        p->AddSite(a);
            } else if (written.empty()) {
                for (int k = 0; k < copies; ++k)
                    p->AddSite(target);
            } else {
                std::string text;
                for (const LigandNode* l : written)
                    text += (text.empty() ? "" : ",") + l->name;
                name = text + "-" + name;
            }
            const auto firstCopy = static_cast<int16_t>(p->AtomCount());
            for (int k = 0; k < copies; ++k) {
                LigandNode copy(*q);
                copy.count = 1;
                copy.AssignBondOrders();
                copy.ClearLocantNames();
                p->AttachSubstituent(copy, written.empty() ? std::string() : written[static_cast<size_t>(k)]->name,
                                     false);
            }
            if (copies == 1) TieTermsOfGroup(*this, *q, *p, firstCopy);
            p->name = name;
            if (multiplied) {
                p->count = q->count;
                p->countGiven = q->countGiven;
            }
            if (blank == ' ') p->separator = ' ';
            p->afterHyphen = written.empty() ? q->afterHyphen : written.front()->afterHyphen;
            for (LigandNode* l : written)
                Remove(l);
            Remove(q);
            changed = true;
            if (kis) {
                p->count = kis->value;
                p->countGiven = 1;
                p->countedByKis = true;
                p->name = kis->name + p->name;
                p->separator = kis->separator;
                Remove(kis);
                break;
            }
            // Further groups with locants of their own on the substituent
            // (2-chloro-4-nitrophenyl) are taken too; a locant left before
            // p names the parent.
            if (IsLocant(p->prev)) break;
            q = WordBeforeHydro(p);
        }
    }
}
