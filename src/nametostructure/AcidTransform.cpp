// Acid nomenclature resolved before the suffixes are attached: nitrile
// N-oxides (benzonitrile oxide), ortho acids and their esters (trimethyl
// orthoformate), and the chalcogen locant that says which atom of a thio
// acid carries the ester group (S-methyl ethanethioate).
#include <vector>

#include "core/kvCTab.h"
#include "nametostructure/AcidClassWords.h"
#include "nametostructure/AcidReadings.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

int ChalcogenOfLocant(const std::string& text) {
    if (text == "s") return 16;
    if (text == "se") return 34;
    if (text == "te") return 52;
    return text == "o" ? 8 : 0;
}

// A lone oxygen atom as the node's last atom, bonded to nothing yet.
void AddOxygen(LigandNode& n) {
    LigandNode oxygen("oxygen", kTypeRoot, kSubRoot, "O,x");
    n.AddComponent(oxygen);
}

// The nitrile nitrogen of a word: a terminal nitrogen triply bonded in the
// fragment, or the lone nitrogen of a nitrile suffix (free valence of
// order 3); -1 when none.
int16_t NitrileNitrogen(LigandNode* n) {
    if (IsSuffix(n) && n->AtomCount() == 1 && n->AtomElement(0) == 7 && n->FirstFreeValenceOrder() == 3)
        return 0;
    if (!IsRootLike(n)) return -1;
    for (int16_t a = 0; a < n->AtomCount(); ++a)
        if (n->AtomElement(a) == 7 && n->AtomCharge(a) == 0 && n->NeighbourCount(a) == 1 &&
            n->CountBondsOfOrder(a, 3) == 1)
            return a;
    return -1;
}

// Every nitrile nitrogen of a parent word (the two of terephthalonitrile).
std::vector<int16_t> NitrileNitrogens(LigandNode* n) {
    std::vector<int16_t> found;
    if (!IsRootLike(n)) return found;
    for (int16_t a = 0; a < n->AtomCount(); ++a)
        if (n->AtomElement(a) == 7 && n->AtomCharge(a) == 0 && n->NeighbourCount(a) == 1 &&
            n->CountBondsOfOrder(a, 3) == 1)
            found.push_back(a);
    return found;
}

bool IsNitrogenLocant(const LigandNode* x) {
    return x && IsLocant(x) && x->name.size() >= 1 && x->name[0] == 'n' &&
           x->name.find_first_not_of('\'', 1) == std::string::npos;
}

// The oxide word after a nitrile binds to its nitrogen: N+ and O-. A
// dinitrile's dioxide (terephthalonitrile N,N'-dioxide) oxidises both.
bool BuildNitrileOxide(nomTree& tree, LigandNode* n) {
    LigandNode* x = n->next;
    while (IsNitrogenLocant(x))
        x = x->next;
    if (!x || !IsCounterion(x) || x->subtype != kSubOxide || x->count < 1) return false;
    std::vector<int16_t> nitrogens;
    if (x->count == 1) {
        const int16_t nitrogen = NitrileNitrogen(n);
        if (nitrogen >= 0) nitrogens.push_back(nitrogen);
    } else {
        nitrogens = NitrileNitrogens(n);
        if (nitrogens.size() != static_cast<size_t>(x->count)) nitrogens.clear();
    }
    if (nitrogens.empty()) return false;
    tree.MergeAmbigs(n);
    for (const int16_t nitrogen : nitrogens) {
        const int16_t oxygen = static_cast<int16_t>(n->AtomCount());
        AddOxygen(*n);
        n->AddBond(nitrogen, oxygen, 1);
        n->SetAtomCharge(nitrogen, 1);
        n->SetAtomCharge(oxygen, -1);
    }
    while (n->next != x)
        tree.Remove(n->next);
    n->name += " " + x->name;
    tree.Remove(x);
    return true;
}

bool IsChainOnly(LigandNode& n) {
    for (int16_t a = 0; a < n.AtomCount(); ++a)
        if (n.IsRingAtom(a)) return false;
    return true;
}

// One group written without a multiplier before an ortho ester names all
// of its ester groups (ethyl orthoformate is the triethyl ester): an ortho
// acid keeps no free hydroxy group beside its ester groups.
void FillOrthoEster(LigandNode* group, const LigandNode& ester) {
    if (!group || !IsRootLike(group) || !IsSubstituent(group) || group->count != 1 || group->countGiven) return;
    if (group->FreeValenceCount() != 1 || (group->prev && IsMultiplier(group->prev))) return;
    group->count = static_cast<int32_t>(ester.sites.size());
}

// "ortho" before an acid or -ate word: the acid carbon's double bond to
// oxygen becomes single and the carbon takes one more oxygen; each of its
// three oxygens takes an ester group.
bool BuildOrthoAcid(nomTree& tree, LigandNode* ortho) {
    LigandNode* p = ortho->next;
    if (!IsRootLike(p)) return false;
    // The free acid (orthoacetic acid): its hydroxy group stands for the
    // site, and its three hydroxy groups stay. A ring acid is left to the
    // position reading of the word.
    const bool free = p->sites.empty();
    if (free && (p->separator != 'a' || !IsChainOnly(*p))) return false;
    tree.MergeAmbigs(p);
    const int16_t site = free ? p->AcidHydroxyls().FirstMember() : p->FirstSite();
    if (site < 0) return false;
    const int16_t carbon = p->AcidCentreNeighbour(site);
    if (carbon < 0 || p->AtomElement(carbon) != 6) return false;
    const int16_t oxo = p->NeighbourByBond(carbon, 8, 2, 1);
    if (oxo < 0) return false;
    const kvCTab* table = p->fragment.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
    if (!table) return false;
    p->SetBondOrder(table->BondBetween(carbon, oxo), 1);
    const int16_t added = static_cast<int16_t>(p->AtomCount());
    AddOxygen(*p);
    p->AddBond(carbon, added, 1);
    if (!free) {
        p->AddSite(oxo);
        p->AddSite(added);
    }
    p->fragment.DiscardPerception();
    FillOrthoEster(ortho->prev, *p);
    p->name = ortho->name + p->name;
    if (p->separator == 'a') p->separator = ortho->separator;
    tree.Remove(ortho);
    return true;
}

// The element locant that says which chalcogen of a thio acid carries the
// ester group: before the group in front of the acid (S-methyl
// ethanethioate) or before the acid word itself, or after the acid, before
// the group of a closing ester word (ethanethioic acid S-methyl ester).
LigandNode* ChalcogenLocantOf(LigandNode* t) {
    for (LigandNode* n = t->prev; n; n = n->prev)
        if (IsLocant(n) && ChalcogenOfLocant(n->name) && (IsSubstituent(n->next) || n->next == t)) return n;
    LigandNode* after = t->next;
    if (!IsLocant(after) || !ChalcogenOfLocant(after->name) || !IsSubstituent(after->next)) return nullptr;
    for (LigandNode* n = after->next; n; n = n->next)
        if (IsEster(n)) return after;
    return nullptr;
}

// The atoms of an acid's one thio acid group: the carbon, its singly bonded
// terminal chalcogen that takes the ester group, and its doubly bonded one
// of another element.
struct ThioAcidGroup {
    int16_t centre = -1, single = -1, doubled = -1;
};

constexpr int kChalcogens[] = {8, 16, 34, 52};

ThioAcidGroup ThioAcidGroupOf(LigandNode& p) {
    ThioAcidGroup found;
    int groups = 0;
    for (int16_t c = 0; c < p.AtomCount(); ++c) {
        if (p.AtomElement(c) != 6) continue;
        int16_t single = -1, doubled = -1;
        for (int element : kChalcogens) {
            if (doubled < 0) doubled = p.NeighbourByBond(c, element, 2, 1);
            const int16_t s = single < 0 ? p.NeighbourByBond(c, element, 1, 1) : int16_t(-1);
            if (s >= 0 && (p.IsSite(s) || p.FreeHydrogens(s, false) == 1)) single = s;
        }
        if (single < 0 || doubled < 0 || p.AtomElement(single) == p.AtomElement(doubled)) continue;
        found = {c, single, doubled};
        ++groups;
    }
    return groups == 1 ? found : ThioAcidGroup{};
}

// The two chalcogens of the suffix or of the acid exchange their bond
// orders (and the ester site) so that the named element is singly bonded;
// false when the acid holds no such pair or the named element is neither.
bool PutChalcogenSingle(LigandNode* t, int element) {
    if (IsSuffix(t)) {
        const bool carbo = t->AtomCount() == 3 && t->AtomElement(0) == 6;
        if (!carbo && (t->AtomCount() != 2 || t->freeValences.size() != 2)) return false;
        int16_t single = -1, doubled = -1;
        if (carbo) {
            // The carbo form (benzenecarbothioate): the carbon holds both chalcogens.
            for (int16_t a = 1; a < 3; ++a)
                (t->CountBondsOfOrder(a, 2) > 0 ? doubled : single) = a;
        } else {
            for (const auto& [atom, order] : t->freeValences)
                (order == 1 ? single : doubled) = atom;
        }
        if (single < 0 || doubled < 0 || t->AtomElement(single) == t->AtomElement(doubled)) return false;
        if (element == t->AtomElement(single)) return true;
        if (element != t->AtomElement(doubled)) return false;
        if (carbo) {
            t->SetAtomElement(doubled, t->AtomElement(single));
            t->SetAtomElement(single, element);
            return true;
        }
        t->freeValences.clear();
        t->AddFreeValence(doubled, 1);
        t->AddFreeValence(single, 2);
        if (t->IsSite(single)) {
            t->sites.erase(t->sites.find(single));
            t->sites.emplace(doubled, static_cast<int16_t>(1));
        }
        return true;
    }
    // A whole acid or its anion (thioacetate, thioacetic acid).
    if (!IsRootLike(t) || IsSubstituent(t)) return false;
    const ThioAcidGroup group = ThioAcidGroupOf(*t);
    if (group.centre < 0) return false;
    // An acid with singly bonded chalcogens of two elements (dithiocarbonic acid,
    // HO-C(=S)-SH) has one of the named element already: nothing is exchanged, and the
    // locant is left to place the ester group by the atom it names.
    auto takesGroup = [&](int16_t a) { return a >= 0 && (t->IsSite(a) || t->FreeHydrogens(a, false) == 1); };
    const int16_t named = t->NeighbourByBond(group.centre, element, 1, 1);
    if (takesGroup(named))
        for (int other : kChalcogens)
            if (other != element && takesGroup(t->NeighbourByBond(group.centre, other, 1, 1))) return false;
    if (element == t->AtomElement(group.single)) return true;
    if (element != t->AtomElement(group.doubled)) return false;
    const kvCTab* table = t->fragment.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
    if (!table) return false;
    const int16_t singleBond = table->BondBetween(group.centre, group.single);
    const int16_t doubleBond = table->BondBetween(group.centre, group.doubled);
    t->SetBondOrder(singleBond, 2);
    t->SetBondOrder(doubleBond, 1);
    if (t->IsSite(group.single)) {
        t->sites.erase(t->sites.find(group.single));
        t->sites.emplace(group.doubled, static_cast<int16_t>(1));
    }
    t->fragment.DiscardPerception();
    return true;
}

// A thio acid whose singly and doubly bonded chalcogens differ: an element
// locant naming the doubly bonded one exchanges the two bond orders.
bool ApplyChalcogenLocant(nomTree& tree, LigandNode* t) {
    if (!IsSuffix(t) && (!IsRootLike(t) || IsSubstituent(t))) return false;
    LigandNode* locant = ChalcogenLocantOf(t);
    if (!locant) return false;
    if (!PutChalcogenSingle(t, ChalcogenOfLocant(locant->name))) return false;
    // The locant is recorded in the group's name; it names no atom of it.
    LigandNode* group = locant->next;
    if (group != t) group->name = locant->name + "-" + group->name;
    else t->name = locant->name + "-" + t->name;
    tree.Remove(locant);
    return true;
}

} // namespace

void nomTree::BuildAcids() {
    if (ReadIcWordsAsAcids(*this)) changed = true;
    if (JoinAcidClassWord(*this)) return;
    JoinDeriverAcids();
    for (LigandNode* n = root; n; n = n->next) {
        if (BuildNitrileOxide(*this, n)) {
            changed = true;
        } else if (IsLocant(n) && n->name == "ortho" && n->next && BuildOrthoAcid(*this, n)) {
            changed = true;
            n = root;
        } else if (ApplyChalcogenLocant(*this, n)) {
            changed = true;
        } else if (PlaceLocantedEsterGroups(*this, n)) {
            changed = true;
        } else if (ReadGroupPosition(*this, n)) {
            changed = true;
        }
    }
}
