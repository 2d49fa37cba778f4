// Acid nomenclature resolved before the suffixes are attached: nitrile
// N-oxides (benzonitrile oxide), ortho acids and their esters (trimethyl
// orthoformate), and the chalcogen locant that says which atom of a thio
// acid carries the ester group (S-methyl ethanethioate).
#include "core/kvCTab.h"
#include "nametostructure/AcidClassWords.h"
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

// The oxide word after a nitrile binds to its nitrogen: N+ and O-.
bool BuildNitrileOxide(nomTree& tree, LigandNode* n) {
    LigandNode* x = n->next;
    if (x && IsLocant(x) && x->name == "n") x = x->next;
    if (!x || !IsCounterion(x) || x->subtype != kSubOxide || x->count != 1) return false;
    const int16_t nitrogen = NitrileNitrogen(n);
    if (nitrogen < 0) return false;
    tree.MergeAmbigs(n);
    const int16_t oxygen = static_cast<int16_t>(n->AtomCount());
    AddOxygen(*n);
    n->AddBond(nitrogen, oxygen, 1);
    n->SetAtomCharge(nitrogen, 1);
    n->SetAtomCharge(oxygen, -1);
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

// A thio acid ending whose singly and doubly bonded chalcogens differ: an
// element locant before the ester group (or before the acid word) naming
// the doubly bonded one exchanges the two bond orders.
bool ApplyChalcogenLocant(nomTree& tree, LigandNode* t) {
    if (!IsSuffix(t)) return false;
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
    LigandNode* locant = nullptr;
    for (LigandNode* n = t->prev; n && !locant; n = n->prev)
        if (IsLocant(n) && ChalcogenOfLocant(n->name) && (IsSubstituent(n->next) || n->next == t))
            locant = n;
    if (!locant) return false;
    const int element = ChalcogenOfLocant(locant->name);
    if (element == t->AtomElement(doubled) && carbo) {
        t->SetAtomElement(doubled, t->AtomElement(single));
        t->SetAtomElement(single, element);
    } else if (element == t->AtomElement(doubled)) {
        t->freeValences.clear();
        t->AddFreeValence(doubled, 1);
        t->AddFreeValence(single, 2);
        if (t->IsSite(single)) {
            t->sites.erase(single);
            t->sites.emplace(doubled, static_cast<int16_t>(1));
        }
    } else if (element != t->AtomElement(single)) {
        return false;
    }
    // The locant is recorded in the group's name; it names no atom of it.
    LigandNode* group = locant->next;
    if (group != t) group->name = locant->name + "-" + group->name;
    else t->name = locant->name + "-" + t->name;
    tree.Remove(locant);
    return true;
}

} // namespace

void nomTree::BuildAcids() {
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
        }
    }
}
