// Parents written one after the other: locants between them name atoms of
// the first parent (one it lacks is an error of the name) and, before an acid
// anion, the hydroxy groups that it esterifies (D-glucose 6-phosphate); a
// whole neutral parent after another as a word of its own is a further
// component of it (ethanamine borane), not a group bonded into it; a group
// with several free valences takes copies of the anion after it at their
// acid oxygens (ethylene diacetate); neutral ligands before a metal stand
// beside it (tetrakis(triphenylphosphine)palladium(0)).
#include <string>
#include <vector>

#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

// A neutral parent standing whole; the first of a pair may still hold the
// sites its groups will take (dimethyl sulfide borane).
bool IsWholeNeutralParent(const LigandNode* n, bool sitesAllowed = false) {
    return IsRootLike(n) && !IsSubstituent(n) && n->NetCharge() == 0 && (sitesAllowed || n->sites.empty()) &&
           n->count == 1 && (n->subtype == kSubRoot || n->subtype == kSubTrivial || n->subtype == kSubAlkane);
}

int HeavyAtoms(const LigandNode* n) {
    int count = 0;
    for (int16_t a = 0; a < n->AtomCount(); ++a)
        count += n->AtomElement(a) != 1;
    return count;
}

// The hydroxy oxygens of the atoms the locants name, one each; empty when
// one of them has none.
std::vector<int16_t> HydroxyOxygens(LigandNode* s, const std::vector<int16_t>& atoms) {
    std::vector<int16_t> oxygens;
    for (const int16_t a : atoms) {
        const int16_t x = s->NeighbourByBond(a, 8, 1, 1);
        if (x < 0 || s->AtomCharge(x) != 0 || s->FreeHydrogens(x, false) < 1) return {};
        for (const int16_t seen : oxygens)
            if (seen == x) return {};
        oxygens.push_back(x);
    }
    return oxygens;
}

// An acid anion after the locants of a parent's hydroxy groups esterifies
// them, one unit a locant: each hydroxy oxygen takes the place of the
// anion's first acid oxygen, so that the parent's centres keep their
// neighbours. Without locants an anion counted as many times as the parent
// has hydroxy groups esterifies all of them (glycerol triacetate). False,
// with nothing changed, when the pattern does not fit.
bool EsterifyHydroxyGroups(nomTree& tree, LigandNode* s, LigandNode* p, const std::vector<LigandNode*>& locants) {
    if (p->next || !IsRootLike(p) || IsSubstituent(p) || p->NetCharge() != 0 || p->sites.empty() ||
        !p->freeValences.empty() || (!locants.empty() && p->count != static_cast<int>(locants.size())))
        return false;
    tree.MergeAmbigs(s);
    tree.MergeAmbigs(p);
    std::vector<int16_t> atoms;
    for (const LigandNode* l : locants)
        atoms.push_back(s->FindLocant(l->name, false, false));
    if (locants.empty())
        for (int16_t a = 0; a < s->AtomCount(); ++a)
            if (s->AtomElement(a) != 8 && !HydroxyOxygens(s, {a}).empty()) atoms.push_back(a);
    const std::vector<int16_t> oxygens = HydroxyOxygens(s, atoms);
    const int16_t site = p->FirstSite();
    const int16_t acid = site >= 0 ? p->NeighbourByBond(site, 0, 1, 8) : -1;
    if (oxygens.empty() || acid < 0 || p->sites.empty() || !p->freeValences.empty() ||
        (locants.empty() && p->count != static_cast<int>(oxygens.size())))
        return false;
    const auto keptSites = s->sites;
    const auto unitSites = p->sites;
    std::string written;
    for (size_t k = 0; k < oxygens.size(); ++k) {
        p->sites = unitSites;
        const auto offset = static_cast<int16_t>(s->AtomCount());
        s->AddComponent(*p);
        s->AddBond(oxygens[k], static_cast<int16_t>(offset + acid), 1);
        s->RemoveAtom(static_cast<int16_t>(offset + site));
        if (!locants.empty()) written += (k ? "," : "") + locants[k]->name;
    }
    // The anions' other acid oxygens keep their hydrogens.
    s->sites = keptSites;
    s->name += " " + (written.empty() ? "" : written + "-") + p->name;
    for (LigandNode* l : locants)
        tree.Remove(l);
    tree.Remove(p);
    tree.changed = true;
    return true;
}

// An anion of one acid group, written once after a parent without nitrogen
// (a base with an acid anion names its salt), names the ester of the
// parent's hydroxy group when it has just one (cholesterol acetate, phenol
// acetate); with more, which one is meant is not said, and the pair is
// left alone.
bool NamesEsterOfLoneHydroxyGroup(LigandNode* s, LigandNode* p) {
    return p->count == 1 && p->SiteCount() == 1 && s->FindElementWithCharge(7, 0, -1) < 0 &&
           s->AcceptsAcidPartner(*p);
}

// A carbon group with one double free valence (methylene, benzylidene)
// takes two anions at their acid oxygens, one a bond (methylene diacetate).
bool BondsThroughAcidChalcogen(LigandNode* s, LigandNode* p) {
    const int16_t from = s->FirstFreeValenceAtom();
    const int16_t site = p->FirstSite();
    if (s->freeValences.size() != 1 || from < 0 || s->AtomElement(from) != 6 || site < 0) return false;
    return p->AtomElement(site) == 8 || p->AtomElement(site) == 16;
}

// A group with several free valences before a parent counted as often, whose
// one site is where each copy bonds (1,4-phenylene diacetate, ethylene
// dinitrate): each copy's site becomes its free valence and takes one of the
// group's. The group may not be a locant run away from being the parent's
// prefix, nor leave a copy without a free valence of its own.
bool CarriesCopiesAtSites(LigandNode* s, LigandNode* p) {
    if (!(IsRootLike(s) || IsInfix(s)) || !IsSubstituent(s) || s->NetCharge() != 0 || s->count != 1) return false;
    const int valences = s->FreeValenceCount();
    if (!IsRootLike(p) || IsSubstituent(p) || p->locants.count("~") || p->sites.empty() || !p->freeValences.empty())
        return false;
    if (valences < 2 || (s->FirstFreeValenceOrder() >= valences && !BondsThroughAcidChalcogen(s, p))) return false;
    if (p->SiteCount() >= valences || p->count != valences || FirstOfCountLocants(s, p)) return false;
    // A chain with a named end bonds there only from a methylene group of
    // a chain (or from a ring atom).
    const int16_t from = s->FirstFreeValenceAtom();
    if (from < 0) return false;
    if (s->IsRingAtom(from)) return true;
    return !p->locants.count("omega") || (s->AtomElement(from) == 6 && s->FreeHydrogens(from, false) == 2);
}

// A word of one site after a bivalent group, without a count of its own,
// stands for both ends of the group (ethylene nitrate is the dinitrate).
bool TakesBothEnds(const LigandNode* s, const LigandNode* p) {
    return s->FreeValenceCount() == 2 && p->SiteCount() == 1 && p->count == 1 && !p->countGiven &&
           p->separator == ' ';
}

bool JoinCopiesAtSites(nomTree& tree, LigandNode* s, LigandNode* p) {
    const bool bothEnds = TakesBothEnds(s, p);
    if (bothEnds) p->count = 2;
    if (!CarriesCopiesAtSites(s, p)) {
        if (bothEnds) p->count = 1;
        return false;
    }
    tree.MergeAmbigs(s);
    tree.MergeAmbigs(p);
    if (!CarriesCopiesAtSites(s, p)) {
        if (bothEnds) p->count = 1;
        return false;
    }
    if (bothEnds) p->DropChainEndNames();
    s->SplitFreeValences();
    for (int k = 0; k < p->count; ++k) {
        LigandNode copy(static_cast<const nomToken&>(*p));
        copy.count = 1;
        copy.SiteToFreeValence();
        copy.ClearLocantNames();
        s->AttachPrefix(copy, std::string(), false);
    }
    s->name += " " + p->name;
    if (s->freeValences.empty()) {
        s->type = kTypeRoot;
        s->subtype = kSubRoot;
    }
    tree.Remove(p);
    tree.changed = true;
    return true;
}

bool HasDonorAtom(const LigandNode* n) {
    for (int16_t a = 0; a < n->AtomCount(); ++a) {
        const int z = n->AtomElement(a);
        if (z == 7 || z == 8 || z == 15 || z == 16 || z == 33) return true;
    }
    return false;
}

bool IsAlkaliOrAlkalineEarth(int z) {
    for (const int first : {3, 11, 19, 37, 55, 87})
        if (z == first || z == first + 1) return true;
    return false;
}

// Neutral ligands written before a one-atom metal (tetrakis(triphenyl-
// phosphine)palladium(0), triphenylphosphine palladium) stand beside it as
// separate components, one a count, with no bond drawn; the metal's word
// keeps its charge for the anions after it. A ligand gives a lone pair (a
// nitrogen, phosphorus, arsenic, oxygen or sulfur atom) and is no acid; an
// alkali or alkaline-earth metal after a neutral word names a salt, which
// the salt steps make or refuse (benzene sodium).
bool IsLigandOfMetal(LigandNode* s, const LigandNode* p) {
    return IsRootLike(s) && !IsSubstituent(s) && s->NetCharge() == 0 && s->sites.empty() && s->count >= 1 &&
           HasDonorAtom(s) && s->AcidHydroxyls().Count() == 0 && !IsMetal(s) && IsMetal(p) && !IsSubstituent(p) &&
           p->count == 1 && p->sites.empty() && p->AtomCount() == 1 &&
           !IsAlkaliOrAlkalineEarth(p->AtomElement(0));
}

bool JoinLigandsToMetal(nomTree& tree, LigandNode* s, LigandNode* p) {
    if (!IsLigandOfMetal(s, p)) return false;
    tree.MergeAmbigs(s);
    tree.MergeAmbigs(p);
    if (!IsLigandOfMetal(s, p)) return false;
    const LigandNode unit(static_cast<const nomToken&>(*s));
    for (int k = 0; k < s->count; ++k) {
        LigandNode copy(unit);
        p->AddComponent(copy);
    }
    p->name = s->name + p->name;
    p->separator = s->separator;
    tree.Remove(s);
    tree.changed = true;
    return true;
}

// A whole neutral parent after another as a word of its own, a one-atom
// part or a chain, is a further component of it (ethanamine borane).
bool JoinNeutralAdduct(nomTree& tree, LigandNode* s, LigandNode* p) {
    if (p->separator != ' ' || p->next || !IsWholeNeutralParent(s, true) || !IsWholeNeutralParent(p)) return false;
    tree.MergeAmbigs(s);
    tree.MergeAmbigs(p);
    // Only a one-atom part or a chain is taken so (benzene after a parent is
    // no addend).
    if (!IsWholeNeutralParent(s, true) || !IsWholeNeutralParent(p) ||
        (HeavyAtoms(p) != 1 && !p->locants.count("omega")))
        return false;
    s->AddComponent(*p);
    s->name += " " + p->name;
    tree.Remove(p);
    tree.changed = true;
    return true;
}

// A locant after a parent that names an atom of neither it nor the parent
// after the locants may name one of the parent once the words before it are
// built into it: the list up to the parent is built on its own, and its last
// root-like or infix node is the parent of the pair (none: s is empty).
// True when the list got shorter, so that the pair is worth a second look;
// false, with the list as it was, when the locant places itself or nothing
// stands before the parent.
bool BuildWordsBeforeUnplacedLocant(nomTree& tree, LigandNode*& s, LigandNode* p) {
    LigandNode* locant = s->next;
    if (!s->prev || s->FindLocant(locant->name, false, false) >= 0 || p->FindLocant(locant->name, false, false) >= 0)
        return false;
    const int size = tree.Size();
    tree.TransformPart(tree.root, s);
    s = locant->prev;
    while (s && !IsRootLike(s) && !IsInfix(s))
        s = s->prev;
    return s && tree.Size() < size;
}

// Locants between two parents name atoms of the first, whose hydroxy groups
// there the acid anion after them esterifies; without locants, an anion
// counted once for each hydroxy group esterifies them all. A locant the
// first parent lacks is an error of the name.
void JoinAtHydroxyGroups(nomTree& tree, LigandNode*& s) {
    if (!IsRootLike(s) || IsSubstituent(s) || s->NetCharge() != 0 || !s->next || s->next->separator != ' ') return;
    if (!IsLocant(s->next)) {
        if (s->next->count > 1 || NamesEsterOfLoneHydroxyGroup(s, s->next)) EsterifyHydroxyGroups(tree, s, s->next, {});
        return;
    }
    LigandNode* p = s->next;
    while (IsLocant(p))
        p = p->next;
    if (!p || !(IsRootLike(p) || IsInfix(p)) || IsSubstituent(p)) return;
    if (BuildWordsBeforeUnplacedLocant(tree, s, p)) {
        JoinAtHydroxyGroups(tree, s);
        return;
    }
    if (!s) return;
    std::vector<LigandNode*> locants;
    for (LigandNode* l = s->next; l != p; l = l->next) {
        if (s->FindLocant(l->name, false, false) < 0) throw ChemNameExceptionVerbose(2, "Could not identify locant");
        locants.push_back(l);
    }
    EsterifyHydroxyGroups(tree, s, p, locants);
}

// Neutral whole parents side by side, neither of them a group: the acid
// groups of the second are where it can take a bond (acetic acid sulfuric
// acid), and become its sites. False when none were opened.
bool OpenAcidGroupsOfSecondParent(LigandNode* s, LigandNode* p) {
    if (!IsRootLike(s) || !IsRootLike(p) || s->NetCharge() != 0 || IsSubstituent(s) || IsSubstituent(p) ||
        !p->sites.empty() || s->FreeValenceCount() == 1 || FirstOfCountLocants(s, p))
        return false;
    const kvSet acidic = p->AcidHydroxyls();
    for (int16_t a = acidic.FirstMember(); a >= 0; a = acidic.NextMember(a))
        p->AddSite(a);
    return !p->sites.empty();
}

// A hydroxy group of the acid that is no acid group: an anion after the
// acid names the ester there (salicylic acid acetate), not a bond to the
// acid group.
bool HasPlainHydroxyGroup(LigandNode* s) {
    const kvSet acidic = s->AcidHydroxyls();
    for (int16_t a = 0; a < s->AtomCount(); ++a)
        if (s->AtomElement(a) == 8 && s->AtomCharge(a) == 0 && s->NeighbourCount(a) == 1 &&
            s->FreeHydrogens(a, false) == 1 && !acidic.Contains(a))
            return true;
    return false;
}

bool IsEsterPair(LigandNode* s, LigandNode* p) {
    return s->next == p && IsRootLike(s) && !IsSubstituent(s) && s->NetCharge() == 0 &&
           s->FreeValenceCount() != 1 && IsRootLike(p) && !IsSubstituent(p) && !p->locants.count("~") &&
           p->subtype != kSubHydrochloride && !(p->next && p->next->type == kTypeSalt);
}

// An acid written directly before a parent with an open chalcogen site,
// the parent accepted as its partner: the acid's hydroxy group gives way to
// the parent's chalcogen (the ester, or with an acid after the acid, the
// mixed anhydride). A salt or hydrochloride word after the parent, or a
// locant between them, is another pattern. False when the pair does not
// fit; acid groups opened for it close again.
bool JoinAsEster(nomTree& tree, LigandNode* s, LigandNode* p) {
    if (!IsEsterPair(s, p)) return false;
    tree.MergeAmbigs(s);
    tree.MergeAmbigs(p);
    if (!IsEsterPair(s, p) || s->AcidHydroxyls().IsEmpty() || HasPlainHydroxyGroup(s)) return false;
    const bool opened = OpenAcidGroupsOfSecondParent(s, p);
    LigandNode* ester = p->next && p->next->type == kTypeEster ? p->next : nullptr;
    if (p->sites.empty() || (!ester && !s->AcceptsAcidPartner(*p)) ||
        !s->PrepareEsterLink(*p, std::string(), s->next)) {
        if (opened) p->sites.clear();
        return false;
    }
    if (ester) {
        p->name += " " + ester->name;
        tree.Remove(ester);
    }
    s->AttachSubstituent(*p, std::string(), false);
    s->name += " " + p->name;
    tree.Remove(p);
    tree.changed = true;
    return true;
}

bool IsChainMemberElement(int z) {
    return (z >= 6 && z <= 9) || (z >= 14 && z <= 17) || (z >= 32 && z <= 35) || (z >= 51 && z <= 53);
}

// The two bond ends of one unit of a bridge: its free valences split into
// single ones; empty unless there are exactly two.
std::vector<int16_t> BridgeEnds(LigandNode& unit) {
    unit.SplitFreeValences();
    std::vector<int16_t> ends;
    for (const auto& [atom, order] : unit.freeValences)
        ends.push_back(atom);
    return ends.size() == 2 ? ends : std::vector<int16_t>{};
}

bool IsAlternatingChainPair(LigandNode* s, LigandNode* p) {
    if (s->next != p || !IsBridgeRoot(s) || s->count < 2 || !IsRootLike(p) || IsSubstituent(p) ||
        p->AtomCount() != 1 || p->count != s->count + 1 || !p->sites.empty() || !IsChainMemberElement(p->AtomElement(0)))
        return false;
    // An inner copy of the one-atom parent takes a bond from each side.
    return p->FreeHydrogens(0, false) >= 2 && (s->NetCharge() <= 0 || p->NetCharge() <= 0);
}

// A bridge counted c times before a one-atom parent counted c + 1 times
// alternates with it in one chain, a copy of the parent at each end
// (dimethylene trisilane is H3Si-CH2-SiH2-CH2-SiH3). The parent's node takes
// the chain; false when the pair is not of this kind.
bool BuildAlternatingChain(nomTree& tree, LigandNode* s, LigandNode* p) {
    if (!IsAlternatingChainPair(s, p)) return false;
    tree.MergeAmbigs(s);
    tree.MergeAmbigs(p);
    if (!IsAlternatingChainPair(s, p)) return false;
    LigandNode bridge(static_cast<const nomToken&>(*s));
    bridge.count = 1;
    const std::vector<int16_t> ends = BridgeEnds(bridge);
    if (ends.empty()) return false;
    const LigandNode unit(static_cast<const nomToken&>(*p));
    int16_t last = 0;
    for (int k = 0; k < s->count; ++k) {
        LigandNode link(bridge);
        link.freeValences.clear();
        const auto offset = static_cast<int16_t>(p->AtomCount());
        p->AddComponent(link);
        p->AddBond(last, static_cast<int16_t>(offset + ends[0]), 1);
        LigandNode next(unit);
        const auto at = static_cast<int16_t>(p->AtomCount());
        p->AddComponent(next);
        p->AddBond(static_cast<int16_t>(offset + ends[1]), at, 1);
        last = at;
        p->name = s->name + p->name;
    }
    p->count = 1;
    p->separator = s->separator;
    tree.Remove(s);
    tree.changed = true;
    return true;
}

} // namespace

// Each pair of a parent and the parent after it, in five walks: ligands
// before a metal and groups before counted anions; neutral adducts; esters
// of hydroxy groups, with the locants between the two; an acid before a
// parent with an open chalcogen; bridges alternating with a one-atom parent.
void nomTree::JoinAdjacentParents() {
    for (LigandNode* s = root; s && s->next;) {
        LigandNode* p = s->next;
        if (JoinLigandsToMetal(*this, s, p)) {
            s = p;
            continue;
        }
        JoinCopiesAtSites(*this, s, p);
        s = s->next;
    }
    for (LigandNode* s = root; s && s->next;)
        if (!JoinNeutralAdduct(*this, s, s->next)) s = s->next;
    for (LigandNode* s = root; s; s = s ? s->next : nullptr)
        JoinAtHydroxyGroups(*this, s);
    for (LigandNode* s = root; s && s->next; s = s->next)
        JoinAsEster(*this, s, s->next);
    for (LigandNode* s = root; s && s->next;)
        s = BuildAlternatingChain(*this, s, s->next) ? root : s->next;
}
