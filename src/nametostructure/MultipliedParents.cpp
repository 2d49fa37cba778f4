// Multiplied parents: a divalent group carries as many copies of the parent
// after it as it has free valences, each bonded at the locant written for
// it (4,4'-methylenedianiline, 2,2'-oxydiethanol).
#include <vector>

#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

std::string Unprimed(const std::string& text) {
    const size_t prime = text.find('\'');
    return prime == std::string::npos ? text : text.substr(0, prime);
}

// The atom of a copy of p that a locant names: primes count the copies.
int16_t CopyAtom(LigandNode* p, const std::string& text) {
    const int16_t atom = p->FindLocant(text, false, false);
    return atom >= 0 ? atom : p->FindLocant(Unprimed(text), false, false);
}

// The count locants written right before s when every one names an atom of
// p; empty otherwise.
std::vector<LigandNode*> LocantRun(LigandNode* s, LigandNode* p, int count) {
    std::vector<LigandNode*> run;
    LigandNode* l = s->prev;
    for (int k = 0; k < count && IsLocant(l); ++k, l = l->prev)
        run.insert(run.begin(), l);
    if (static_cast<int>(run.size()) != count || IsLocant(l)) return {};
    for (LigandNode* locant : run)
        if (CopyAtom(p, locant->name) < 0 || p->FreeHydrogens(CopyAtom(p, locant->name), false) < 1) return {};
    return run;
}

// A two-ended bridge prefix before two copies of a parent joins them at its
// end atoms (2,2'-(ethylenedioxy)diethanol).
bool OpenBridgeEnds(LigandNode* s, LigandNode* p) {
    if (!IsRootLike(s) || s->subtype != kSubMethanoBridge || !s->freeValences.empty() || !p || p->count != 2 ||
        s->AtomCount() < 2)
        return false;
    s->AddFreeValence(0, 1);
    s->AddFreeValence(static_cast<int16_t>(s->AtomCount() - 1), 1);
    return true;
}

// Without locants a carbon group takes the parent's first nitrogen that
// still has hydrogen (methylenebis(dimethylamine), carbonylbis(dimethylamine)),
// as it takes a nitrogen site, then its first phosphorus with hydrogen
// rather than an acid oxygen (methylenediphosphonic acid); else the default
// atom.
int16_t UnlocatedAtom(LigandNode& copy, bool carbonGroup) {
    if (carbonGroup) {
        for (int16_t a = 0; a < copy.AtomCount(); ++a)
            if (copy.AtomElement(a) == 7 && copy.AtomCharge(a) == 0 && copy.FreeHydrogens(a, false) > 0) return a;
        for (int16_t a = 0; a < copy.AtomCount(); ++a)
            if (copy.AtomElement(a) == 15 && copy.AtomCharge(a) == 0 && copy.FreeHydrogens(a, false) > 0) return a;
    }
    return copy.FindAtomWithHydrogens(1, 0, -1);
}

// A one-atom linking group such as oxy, whose one free valence of order 2
// stands for its two bonds: copies of it carry the group on (phenylenedioxy).
// So does a carbonyl or sulfonyl that links as a plain linking group
// (phenylenedicarbonyl), by the atom that takes both bonds.
bool IsLinkingAtom(LigandNode* p) {
    if (!IsInfix(p) || p->FreeValenceCount() < 2 || p->FirstFreeValenceOrder() < 2) return false;
    return p->AtomCount() == 1 || (p->subtype == kSubInfix && p->freeValences.size() == 1 &&
                                   p->TotalFreeHydrogens() == 0);
}


// A parent with one site of its own after a carbon group of single bonds,
// or whose site is an acid oxygen or sulfur, is bonded at that site, which
// the joined-parents step does (ethylene diacetate, methylene diacetate):
// not multiplied here at hydrogens. A parent whose chain end is a
// heteroatom with hydrogen, and one whose locants stand before the group,
// still are.
bool JoinsAtItsSite(LigandNode* s, LigandNode* p) {
    if (p->SiteCount() != 1 || IsAminoAcidLike(p) || p->subtype == kSubAminoAcid) return false;
    const int16_t from = s->FirstFreeValenceAtom();
    if (from < 0 || s->AtomElement(from) != 6) return false;
    const auto omega = p->locants.find("omega");
    if (omega != p->locants.end() && p->AtomElement(omega->second) != 6 && p->FreeHydrogens(omega->second, false) > 0)
        return false;
    if (!LocantRun(s, p, p->count).empty()) return false;
    const int site = p->AtomElement(p->FirstSite());
    return s->FirstFreeValenceOrder() < 2 || s->FirstFreeValenceOrder() != p->count || site == 8 || site == 16;
}

bool Multiplies(LigandNode* s, LigandNode* p) {
    if (!(IsRootLike(s) || IsInfix(s)) || s->freeValences.empty() || !(IsRootLike(p) || IsInfix(p))) return false;
    // A multiplied parent is written in the group's word; a word after a
    // blank, or an anion whose site is its oxygen (ethylene diacetate,
    // phenylenedimethylene diacetate), names the ester or salt partner
    // instead: its copies would bond at a carbon.
    if (p->separator == ' ' || (!p->sites.empty() && p->AtomElement(p->FirstSite()) == 8)) return false;
    if ((IsSubstituent(p) && !IsLinkingAtom(p) && !p->HasTwoSingleEnds()) || p->count < 2 || s->count != 1)
        return false;
    const int valences = s->FreeValenceCount();
    return valences == p->count && (p->TotalFreeHydrogens() > 0 || IsLinkingAtom(p)) && s->sites.empty() &&
           !JoinsAtItsSite(s, p);
}

// Copies of a linking atom bond to each free valence of s; s's free valences
// move to the copies' other bonds.
void AttachLinkingAtoms(LigandNode* s, LigandNode* p) {
    const int order = p->FirstFreeValenceOrder();
    const int16_t atom = p->FirstFreeValenceAtom();
    for (int k = 0; k < p->count; ++k) {
        LigandNode copy(static_cast<const nomToken&>(*p));
        copy.count = 1;
        copy.sites.clear();
        copy.freeValences.clear();
        for (int bond = 0; bond < order; ++bond)
            copy.AddFreeValence(atom, 1);
        copy.ClearLocantNames();
        s->AttachPrefix(copy, std::string(), false);
    }
}

// Copies of a two-ended link bond to each free valence of s by their last
// end; their first ends become s's free valences.
void AttachTwoEndedLinks(LigandNode* s, LigandNode* p) {
    for (int k = 0; k < p->count; ++k) {
        LigandNode copy(static_cast<const nomToken&>(*p));
        copy.count = 1;
        copy.sites.clear();
        copy.ClearLocantNames();
        s->AttachPrefix(copy, std::string(), true);
    }
}

} // namespace

void nomTree::BuildMultipliedParents() {
    bool again = false;
    for (LigandNode* s = root; s && s->next; s = again ? s : s->next) {
        again = false;
        LigandNode* p = s->next;
        // A group whose free valences are still yl endings (ethane-1,2-diyl)
        // and a counted linking group are built before they are compared.
        if ((IsRootLike(s) || IsInfix(s)) && s->freeValences.empty() && s->FreeValenceCount() > 1) MergeAmbigs(s);
        if (IsInfix(p) && p->count > 1 && !s->freeValences.empty()) MergeAmbigs(p);
        const bool opened = OpenBridgeEnds(s, p);
        if (!Multiplies(s, p)) {
            if (opened) s->freeValences.clear();
            continue;
        }
        MergeAmbigs(s);
        MergeAmbigs(p);
        if (!Multiplies(s, p)) {
            if (opened) s->freeValences.clear();
            continue;
        }
        // Copies of a linking group carry the link on; the longer link is
        // then compared with the node after it (oxydimethylenedibenzene).
        if (IsLinkingAtom(p) || p->HasTwoSingleEnds()) {
            s->SplitFreeValences();
            if (IsLinkingAtom(p)) {
                AttachLinkingAtoms(s, p);
            } else {
                AttachTwoEndedLinks(s, p);
            }
            for (int k = 0; k < p->count; ++k)
                s->name += p->name;
            Remove(p);
            if (s->FreeValenceCount() >= 2 && !IsImine(s)) s->subtype = kSubBridge;
            changed = true;
            again = true;
            continue;
        }
        const std::vector<LigandNode*> run = LocantRun(s, p, p->count);
        const int16_t from = s->FirstFreeValenceAtom();
        const bool carbonGroup = from >= 0 && s->AtomElement(from) == 6;
        s->SplitFreeValences();
        std::string written;
        for (int k = 0; k < p->count; ++k) {
            LigandNode copy(static_cast<const nomToken&>(*p));
            copy.count = 1;
            copy.sites.clear();
            copy.freeValences.clear();
            const int16_t atom = run.empty() ? UnlocatedAtom(copy, carbonGroup)
                                             : CopyAtom(&copy, run[static_cast<size_t>(k)]->name);
            if (atom < 0) throw ChemNameExceptionVerbose(2, "Could not identify locant");
            copy.AddFreeValence(atom, 1);
            // Each copy keeps its locants, primed once more than the one before.
            copy.DropChainEndNames();
            for (int prime = 0; prime < k; ++prime)
                copy.PrimeAllLocants();
            s->AttachPrefix(copy, std::string(), false);
            if (!run.empty()) written += (k ? "," : "") + run[static_cast<size_t>(k)]->name;
        }
        s->name = (written.empty() ? "" : written + "-") + s->name + p->name;
        if (!run.empty() && s->separator == 'a') s->separator = run.front()->separator;
        for (LigandNode* locant : run)
            Remove(locant);
        Remove(p);
        if (s->freeValences.empty()) {
            s->type = kTypeRoot;
            s->subtype = kSubRoot;
        }
        changed = true;
    }
}
