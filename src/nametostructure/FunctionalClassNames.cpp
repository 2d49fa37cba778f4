// Functional-class words: a trailing one-atom word (chloride, bromide) made
// a counter-ion, and counter-ion words joined with the group before them,
// by a bond (methyl chloride, methylene chloride) or as an ion (sodium
// chloride, where the word's free valence becomes its charge).
#include <algorithm>
#include <string>
#include <vector>

#include "core/kvCTab.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

// A neutral addend (hydrochloride, borane), a cation (ammonium) or a parent
// with endings still to take (the silane of trimethylsilanol) is no anion of
// the group before it.
bool IsTrailingAnionCandidate(LigandNode* p) {
    return IsRootLike(p) && !p->suffixes && p->AtomCount() == 1 && p->AtomElement(0) != 6 && p->subtype != kSubEther &&
           p->subtype != kSubTrivial && p->subtype != kSubMethanoBridge &&
           p->subtype != kSubOfEther && p->subtype != kSubHydrochloride && p->NetCharge() <= 0 &&
           !IsSubstituent(p);
}

bool IsSingleHydrogen(LigandNode* n) {
    return n && n->AtomCount() == 1 && n->AtomElement(0) == 1;
}

// The reasons a trailing one-atom word is the anion of what stands before
// it rather than a substituent bonded into it.
bool TakesTrailingAnion(LigandNode* q) {
    const bool chainless =
        !IsAcyclicChainRoot(q) &&
        (q->RingCount() == 0 || !q->IsRingAtom(q->FindAtomWithHydrogens(1, 0, -1)));
    bool multipliedLigands = false;
    if (IsSubstituent(q) && IsMultiplier(q->prev) && q->prev->value > 1) {
        LigandNode* parent = q->prev->prev;
        const int n = q->prev->value;
        multipliedLigands = IsParentOrInfix(parent) && parent->FreeValenceCount() >= n &&
                            (parent->subtype != kSubClosed || parent->FreeValenceCount() == n) &&
                            LocantCountBefore(parent) > 1;
    }
    const bool substituent = IsSubstituent(q) && !multipliedLigands;
    LigandNode* before = q->prev;
    const bool plainBefore =
        !IsLocant(before) && !IsMultiplier(before) && (!IsRootLike(before) || before->RingCount() == 0);
    return chainless || substituent || plainBefore;
}

void MakeCounterion(LigandNode* p) {
    p->type = kTypeCounterion;
    p->subtype = kSubCounterion;
    p->AddDefaultFreeValence();
}

// A counter-ion word that is a charge rather than a bond: after a metal, an
// ionic parent, a hydrogen cation, or a group whose valence it exceeds.
bool IsIonicJoin(LigandNode* p, LigandNode* s) {
    const bool oxide = s->subtype == kSubOxide;
    const bool locantBefore = IsLocant(s->prev);
    if (p->subtype == kSubOxime || p->subtype == kSubIonable) return true;
    if (p->NetCharge() != 0 && (s->subtype == kSubIonable || (oxide && !locantBefore))) return true;
    if (IsMetal(p)) return true;
    if (IsSingleHydrogen(p)) {
        LigandNode* before = p->prev;
        if ((s->count >= 2 && !oxide) || IsMetal(before) ||
            (IsRootLike(before) && before->AtomCount() > 0 && before->AtomCharge(0) > 0))
            return true;
    }
    return IsSubstituent(p) && !oxide && !locantBefore &&
           s->FirstFreeValenceOrder() > p->FirstFreeValenceOrder();
}

bool IsOrganylMetal(LigandNode* p, LigandNode* s) {
    if (IsSubstituent(p) || s->subtype != kSubIonable || p->value != -1 || p->AtomCount() == 0) return false;
    if (p->AtomCount() <= 1 && !IsSubstituent(PreviousParent(p))) return false;
    const int element = p->AtomElement(0);
    return element == 12 || element == 80 || element == 50 || element == 82;
}


void MakeIon(nomTree& tree, LigandNode* p, LigandNode* s) {
    LigandNode* before = s->prev;
    if (IsRootLike(before) && before->FreeValenceCount() == 1 && !IsSingleHydrogen(before) &&
        s->FreeValenceCount() == s->FirstFreeValenceOrder()) {
        const int count = IsMultiplier(before->prev) ? before->prev->value : before->count;
        auto first = s->freeValences.begin();
        if (first->second > count) first->second = static_cast<int16_t>(first->second - count);
    }
    s->FreeValenceToAnion();
    s->type = kTypeRoot;
    if (IsSingleHydrogen(p)) p->FreeValenceToCation();
    tree.changed = true;
}

void JoinCounterion(nomTree& tree, LigandNode* p, LigandNode* s) {
    // A counted word after counted groups is shared out among them: each
    // phenyl of methylene diphenyl diisocyanate takes one isocyanate.
    const int groups = IsMultiplier(p->prev) ? p->prev->value : p->count;
    if (IsSubstituent(p) && groups > 1 && s->count >= groups && s->count % groups == 0 &&
        !LocantBefore(s, p, 1, false))
        s->count /= groups;
    const int t = p->FreeValenceCount();
    if (t > 1 && LocantCountBefore(p) >= t && s->count == 1 && !IsCounterion(s->next)) s->count = t;
    if (!LocantBefore(s, p, 1, false)) {
        if (t > 1 && p->freeValences.size() == 1 && p->FirstFreeValenceOrder() > 1) p->SplitFreeValences();
        if (s->subtype != kSubBridge && !IsCounterion(s->next) && s->FreeValenceCount() * s->count < t)
            s->count = t;
    }
    tree.MergeAmbigs(s);
    for (int k = 0; k < s->count; ++k) {
        LigandNode* locant = LocantBefore(s, p, 1, false);
        const std::string text = locant ? locant->name : "";
        LigandNode copy(*s);
        p->AttachPrefix(copy, text, false);
        p->name += (text.empty() ? "" : "-" + text + "-") + s->name;
        if (locant) tree.Remove(locant);
    }
    tree.Remove(s);
    if (p->subtype == kSubBridge && p->FreeValenceCount() < 2) p->subtype = kSubRoot;
}

// A C=C double bond outside aromatic rings, which an oxide word opens.
bool IsOpenableAlkene(LigandNode* p, const kvCTab* table, int16_t b) {
    auto aromatic = [&](int16_t a) {
        for (int j = 0; j < table->NumNeighbours(a); ++j)
            if (p->BondOrder(table->NeighbourBond(a, j)) == 6) return true;
        return false;
    };
    const int16_t a = table->BondAtom1(b), c = table->BondAtom2(b);
    return p->BondOrder(b) == 2 && p->AtomElement(a) == 6 && p->AtomElement(c) == 6 && !aromatic(a) && !aromatic(c);
}

int OpenableAlkenes(LigandNode* p) {
    const kvCTab* table = p->fragment.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
    int n = 0;
    for (int16_t b = 0; table && b < p->fragment.GetNB(); ++b)
        n += IsOpenableAlkene(p, table, b);
    return n;
}

// The oxide word after a whole parent: an epoxide across its first
// non-aromatic C=C (styrene oxide), else the N-oxide of an amine or ring
// nitrogen (N+ O-, trimethylamine oxide), else the P=O of a phosphine.
// With a numbered atom (pyridine 1-oxide) only that nitrogen, phosphorus or
// sulfide sulfur is oxidised. A sulfide word (triphenylphosphane sulfide,
// 1,3,2-dioxaphospholane 2-sulfide) gives a phosphorus its P=S alone. An
// N-oxide (nitrogen set) oxidises a nitrogen only. False when the parent has
// none of them.
bool OxidiseParent(LigandNode* p, int16_t numbered, int chalcogen = 8, bool nitrogen = false) {
    const kvCTab* table = p->fragment.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
    if (!table) return false;
    const std::string atomText = chalcogen == 16 ? "S,x" : "O,x";
    for (int16_t b = 0; b < p->fragment.GetNB() && chalcogen == 8 && !nitrogen; ++b) {
        const int16_t a = table->BondAtom1(b), c = table->BondAtom2(b);
        if (!IsOpenableAlkene(p, table, b)) continue;
        if (numbered >= 0) break;
        p->SetBondOrder(b, 1);
        const auto o = static_cast<int16_t>(p->AtomCount());
        LigandNode oxygen("oxygen", kTypeRoot, kSubRoot, "O,x");
        p->AddComponent(oxygen);
        p->AddBond(a, o, 1);
        p->AddBond(c, o, 1);
        return true;
    }
    // A nitrogen without hydrogen first (a tertiary amine, a ring nitrogen),
    // then a saturated one with hydrogen (methylamine oxide). A trivalent
    // phosphorus may still carry the hydrogens its prefixes take later
    // (triphenylphosphine oxide).
    auto oxidisable = [&](int16_t a, int pass) {
        const int element = p->AtomElement(a);
        const int hydrogens = p->FreeHydrogens(a, true);
        if ((element != 7 && element != 15) || (element == 7 && chalcogen != 8) || (nitrogen && element != 7) ||
            p->AtomCharge(a) != 0 ||
            p->BondOrderSum(a) + hydrogens != 3)
            return false;
        if (element == 15) return pass == 0;
        return pass == 0 ? hydrogens == 0 : hydrogens > 0 && p->NeighbourCount(a) == p->BondOrderSum(a);
    };
    // A numbered sulfide sulfur or selenium becomes the sulfoxide (thiane
    // 1-oxide), and a sulfoxide the sulfone (thiane 1,1-dioxide).
    if (numbered >= 0 && chalcogen == 8 && (p->AtomElement(numbered) == 16 || p->AtomElement(numbered) == 34) &&
        p->AtomCharge(numbered) == 0 && p->FreeHydrogens(numbered, true) == 0 &&
        p->BondOrderSum(numbered) == 2 * p->NeighbourCount(numbered) - 2 && p->NeighbourCount(numbered) <= 3) {
        const auto o = static_cast<int16_t>(p->AtomCount());
        LigandNode oxygen("oxygen", kTypeRoot, kSubRoot, "O,x");
        p->AddComponent(oxygen);
        p->AddBond(numbered, o, 2);
        return true;
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (int16_t a = 0; a < p->AtomCount(); ++a) {
            if ((numbered >= 0 && a != numbered) || !oxidisable(a, pass)) continue;
            const auto o = static_cast<int16_t>(p->AtomCount());
            LigandNode oxygen("oxygen", kTypeRoot, kSubRoot, atomText);
            p->AddComponent(oxygen);
            if (p->AtomElement(a) == 15) {
                p->AddBond(a, o, 2);
            } else {
                p->AddBond(a, o, 1);
                p->SetAtomCharge(a, 1);
                p->SetAtomCharge(o, -1);
            }
            return true;
        }
    }
    return false;
}

// An oxide word after groups (ethyl methyl oxide, diphenyl oxide) is their
// ether oxygen; after a whole parent it oxidises the parent.
bool ApplyOxideWord(nomTree& tree, LigandNode* p, LigandNode* s) {
    if (s->subtype != kSubOxide || IsCounterion(s->next)) return false;
    LigandNode* locant = IsLocant(s->prev) && s->prev->name == "n" ? s->prev : nullptr;
    // Numbers before the word name the parent's atoms, each taking an oxygen
    // (pyridine 1-oxide, pyrazine 1,4-dioxide, thiane 1,1-dioxide).
    std::vector<LigandNode*> numbers;
    for (LigandNode* l = s->prev; !locant && IsLocant(l); l = l->prev)
        numbers.insert(numbers.begin(), l);
    if (!numbers.empty()) {
        if (numbers.front()->prev != p || !IsRootLike(p) || IsSubstituent(p) ||
            static_cast<int>(numbers.size()) != s->count)
            return false;
        for (const LigandNode* l : numbers)
            if (!p->locants.count(l->name)) return false;
        locant = numbers.back();
    } else if (s->count != 1 && (IsSubstituent(p) || !IsRootLike(p) || OpenableAlkenes(p) < s->count)) {
        // A counted oxide word without numbers makes one epoxide for each
        // count, when the parent has that many C=C bonds (butadiene
        // dioxide); the bonds are counted first, so that none is opened
        // in vain.
        return false;
    }
    if (p->subtype == kSubYlene && p->count == 1 && p->freeValences.size() == 2 && !locant && s->AtomElement(0) == 8 &&
        p->FirstFreeValenceOrder() == 1 && std::prev(p->freeValences.end())->second == 1) {
        // The ylene's two free valences close a ring through the oxygen
        // (trimethylene oxide is oxetane).
        tree.MergeAmbigs(p);
        const int16_t first = p->freeValences.begin()->first;
        const int16_t second = std::prev(p->freeValences.end())->first;
        const auto o = static_cast<int16_t>(p->AtomCount());
        LigandNode oxygen("oxygen", kTypeRoot, kSubRoot, "O,x");
        p->AddComponent(oxygen);
        p->AddBond(first, o, 1);
        p->AddBond(second, o, 1);
        p->freeValences.clear();
        p->subtype = kSubRoot;
        p->name += " " + s->name;
        tree.Remove(s);
        tree.changed = true;
        return true;
    }
    if (IsSubstituent(p)) {
        const bool pair = p->count == 2 || (IsSubstituent(PreviousParent(p)) && !IsLocant(p->prev));
        if (locant || !pair || p->FreeValenceCount() != 1 || IsMetal(p)) return false;
        s->type = kTypeRoot;
        s->subtype = kSubEther;
        s->freeValences.clear();
        tree.changed = true;
        return true;
    }
    if (!IsRootLike(p) || p->NetCharge() != 0 || IsMetal(p) || !p->freeValences.empty() || !p->sites.empty())
        return false;
    // The sulfide reading names phosphorus atoms only; elsewhere the word is
    // the sulfide of its groups, its other reading.
    const int chalcogen = s->AtomCount() > 0 ? s->AtomElement(0) : 8;
    for (const LigandNode* l : numbers)
        if (chalcogen != 8 && p->AtomElement(p->locants.at(l->name)) != 15) return false;
    tree.MergeAmbigs(p);
    std::string written;
    if (numbers.empty()) {
        // "N-oxide" names a nitrogen: a C=C elsewhere in the parent stays.
        const bool nitrogen = locant != nullptr;
        if (!OxidiseParent(p, -1, chalcogen, nitrogen)) return false;
        for (int k = 1; k < s->count; ++k)
            OxidiseParent(p, -1, chalcogen, nitrogen);
        if (locant) written = locant->name + "-";
    }
    for (LigandNode* l : numbers) {
        if (!OxidiseParent(p, p->locants.at(l->name), chalcogen))
            throw ChemNameException(0, "Oxide at " + l->name + " names atom " + l->name + " of " + p->name +
                                           ", which cannot take the oxygen");
        written += l->name + (l == numbers.back() ? "-" : ",");
    }
    p->name += " " + written + s->name;
    if (locant && numbers.empty()) tree.Remove(locant);
    for (LigandNode* l : numbers)
        tree.Remove(l);
    tree.Remove(s);
    tree.changed = true;
    return true;
}

} // namespace

void nomTree::ResolveTrailingAnions() {
    for (LigandNode* p = Last(); p && p->prev;) {
        LigandNode* q = p->prev;
        if (!IsTrailingAnionCandidate(p) || IsMetalAtom(p) || (!q->sites.empty() && p->NetCharge() > 0)) {
            p = q;
            continue;
        }
        if (TakesTrailingAnion(q)) {
            MakeCounterion(p);
            changed = true;
            p = q;
            continue;
        }
        // Otherwise the atom is bonded into the parent before it.
        if (IsRootLike(q) && !IsSubstituent(q) && q->locants.count("omega") && q->subtype != kSubYlene &&
            !IsLocant(q->prev) && (p->NetCharge() == 0 || q->NetCharge() == 0)) {
            const auto one = q->locants.find("1");
            const int16_t atom = one != q->locants.end() && q->FreeHydrogens(one->second, false) >= 3
                                     ? one->second
                                     : q->locants.at("omega");
            q->AddFreeValence(atom, 1);
            changed = true;
        }
        if (p->separator != ' ' && q->count == 1 && q->FreeValenceCount() == 1 &&
            !LocantBefore(q, p, 1, false) && !(IsMultiplier(q->prev) && q->prev->value > 1)) {
            MergeAmbigs(q);
            p->AttachSubstituent(*q, "", false);
            p->name = q->name + p->name;
            Remove(q);
            ApplyIsotopeTerms(p, nullptr, 0);
            continue;
        }
        p = q;
    }
}

// "n-" before a straight chain of three or more carbons written directly
// before a last word that is a metal or a counter-ion (n-butyllithium,
// n-butyl bromide) marks the normal chain: it joins the chain's name.
static void JoinNormalChainMarks(nomTree& tree) {
    for (LigandNode* q = tree.root; q; q = q->next) {
        LigandNode* last = q->next;
        if (last && !last->next && (IsCounterion(last) || IsMetal(last)) && tree.JoinNormalChainMark(q)) return;
    }
}

// The class word radical after a whole group word (methyl radical, phenyl
// radical): the group's free valence is its unpaired electron.
static void JoinRadicalWords(nomTree& tree) {
    for (LigandNode* q = tree.root; q; q = q->next) {
        LigandNode* word = q->next;
        if (!IsRadicalWord(word) || !IsRootLike(q) || q->freeValences.empty() || q->count != 1) continue;
        tree.MergeAmbigs(q);
        q->name += " " + word->name;
        tree.Remove(word);
        q->MarkRadical(q->FirstFreeValenceAtom());
        q->subtype = kSubRoot;
    }
}

void nomTree::BuildFunctionalClassNames() {
    JoinRadicalWords(*this);
    BuildAnhydrides();
    JoinNormalChainMarks(*this);
    for (LigandNode* s = root; s; s = s->next) {
        if (!IsCounterion(s)) continue;
        LigandNode* p = PreviousParent(s);
        while (p && IsOximeOrAzineRoot(p) && IsLocant(p->prev))
            p = PreviousParent(p);
        if (!p) {
            if (IsRadicalWord(s->next)) {
                s->name += " " + s->next->name;
                Remove(s->next);
                s->type = kTypeRoot;
                s->subtype = kSubRoot;
                s->MarkRadical(s->FirstFreeValenceAtom());
            }
            return;
        }
        if (p->subtype == kSubGlycol) continue;
        if (ApplyOxideWord(*this, p, s)) {
            s = p;
            continue;
        }
        if (s->subtype == kSubOxide && s->AtomCount() > 0 && s->AtomElement(0) != 8) {
            // No phosphorus for the sulfide: the sulfide of the groups.
            s = ReplaceByAlternative(s);
            continue;
        }
        if (IsOrganylMetal(p, s)) {
            for (int k = 0; k < s->count; ++k)
                p->AddFreeValence(0, 1);
        } else if (s->freeValences.size() == 1 && !IsLocant(s->prev) && IsIonicJoin(p, s)) {
            MakeIon(*this, p, s);
            continue;
        }
        if (p->subtype == kSubNonmetal && !IsCounterion(s->next) && s->count == 1 && p->value != 0) {
            s->count = std::max(1, std::max(0, p->value - p->BondOrderSum(0)));
            p->value = 0;
        }
        JoinCounterion(*this, p, s);
        s = p;
    }
}


namespace {

// The acid hydroxy oxygens whose acid carbon is the parent's atom 1 or is bonded to it (the
// acid of pentanoic acid, of benzoic acid).
std::vector<int16_t> PrincipalAcidHydroxyls(LigandNode& acid, const kvSet& hydroxyls) {
    std::vector<int16_t> principal;
    const int16_t one = acid.FindLocant("1", false, false);
    const kvCTab* table = acid.fragment.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
    if (one < 0 || !table) return principal;
    for (int16_t o = hydroxyls.FirstMember(); o >= 0; o = hydroxyls.NextMember(o)) {
        const int16_t carbon = acid.NeighbourByBond(o, 6, 1, 3);
        if (carbon < 0) continue;
        bool nextToOne = carbon == one;
        for (int j = 0; j < table->NumNeighbours(carbon) && !nextToOne; ++j)
            nextToOne = table->NeighbourAtom(carbon, j) == one;
        if (nextToOne) principal.push_back(o);
    }
    return principal;
}

// The groups written between the acid a and the ester word e, counted by their multipliers;
// a large number when a locant places them.
int EsterGroupsBefore(const LigandNode* a, const LigandNode* e) {
    int groups = 0;
    for (const LigandNode* n = a->next; n && n != e; n = n->next) {
        if (IsLocant(n)) return 1000;
        if (IsSubstituent(n)) groups += IsMultiplier(n->prev) && n->prev != a ? n->prev->value : n->count;
    }
    return groups;
}

} // namespace

void nomTree::BuildEsters() {
    for (LigandNode* e = root; e; e = e->next) {
        if (e->type != kTypeEster || e->subtype != kSubUnknown) continue;
        // The acid named first; the groups between it and the ester word
        // are its alcohol part (benzoic acid ethyl ester).
        LigandNode* a = root;
        while (a && a != e && !IsParentOrInfix(a))
            a = a->next;
        if (!IsRootLike(a) || a->next == e || IsSubstituent(a)) continue;
        bool groups = true;
        for (LigandNode* n = a->next; n != e && groups; n = n->next)
            groups = IsSubstituent(n) || IsMultiplier(n) || IsLocant(n);
        if (!groups) continue;
        MergeAmbigs(a);
        if (a->sites.empty()) {
            const kvSet acid = a->AcidHydroxyls();
            // Ester groups without locants, fewer than the acid groups, go on the parent's own
            // acid group (its carbon the parent's atom 1 or bonded to it), not on a carboxy
            // group of its prefixes (2-(carboxymethyl-amino)-pentanoic acid ethyl ester).
            const std::vector<int16_t> principal = PrincipalAcidHydroxyls(*a, acid);
            const bool onPrincipal = !principal.empty() && static_cast<int>(principal.size()) < acid.Count() &&
                                     EsterGroupsBefore(a, e) <= static_cast<int>(principal.size());
            for (int16_t atom = acid.FirstMember(); atom >= 0; atom = acid.NextMember(atom))
                if (!onPrincipal || std::find(principal.begin(), principal.end(), atom) != principal.end())
                    a->AddSite(atom);
        }
        if (a->sites.empty()) continue;
        // A locant before a group that names an acid carbon places the group
        // on its hydroxy oxygen (2-amino-succinic acid 4-methyl ester): the
        // locant is renamed for that oxygen, which is then no site.
        for (LigandNode* n = a->next; n != e; n = n->next) {
            if (!IsLocant(n) || !IsSubstituent(n->next)) continue;
            const auto named = a->locants.find(n->name);
            if (named == a->locants.end() || !a->fragment.IsValidAtomIndex(named->second)) continue;
            const int16_t oxygen = a->NeighbourByBond(named->second, 8, 1, 1);
            const auto site = oxygen >= 0 ? a->sites.find(oxygen) : a->sites.end();
            if (site == a->sites.end()) continue;
            a->sites.erase(site);
            n->name = "~ester" + n->name;
            a->SetLocant(n->name, oxygen);
        }
        // The groups go before the acid, whose acid oxygens take them.
        const char separator = a->separator;
        nomTree rest = SplitAfter(e);
        nomTree groupsPart = SplitAfter(a);
        groupsPart.Remove(groupsPart.Last());
        nomTree acid = SplitAfter(a->prev);
        groupsPart.root->separator = separator;
        a->separator = ' ';
        a->name += " ester";
        AppendTree(groupsPart);
        AppendTree(acid);
        AppendTree(rest);
        changed = true;
        e = a;
    }
}
