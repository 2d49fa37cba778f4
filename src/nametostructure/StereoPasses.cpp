// The stereo passes over a word list: descriptor words written in front of
// a name collected into terms, and the terms (with any descriptor words
// still left) bound to the parent, relative descriptors settled and applied.
#include <algorithm>
#include <cctype>
#include <memory>

#include "core/kvBond.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/StereoRules.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "perception/kvCIPLabeler.h"

namespace {

// An element no name puts next to a centre (astatine).
constexpr int kStandInElement = 85;

enum Kind { kR = 2, kS = 3, kRRel = 4, kSRel = 5, kE = 6, kZ = 7, kCis = 8, kTrans = 9, kAlpha = 14, kBeta = 15 };

bool IsDescriptor(const LigandNode* n) { return n && (n->type == kTypeUnknown || n->type == kTypeOrdinal); }

bool BeginsWithDigit(const LigandNode* n) {
    return n && !n->name.empty() && std::isdigit(static_cast<unsigned char>(n->name[0]));
}

bool IsAnomerLetter(const std::string& text) {
    return text == "alpha" || text == "a" || text == "beta" || text == "b";
}

// "d" attached to the descriptor after it belongs to that word.
bool IsAttachedD(const LigandNode* n, bool digitNext) {
    return n->name == "d" && IsDescriptor(n->next) && n->next->separator == 'a' &&
           (!digitNext || BeginsWithDigit(n->next));
}

// 5 and alpha written apart become one word, 5alpha.
void JoinDigitAndAnomer(nomTree& tree, LigandNode* n) {
    if (!IsDescriptor(n->prev) || !BeginsWithDigit(n->prev) || !IsAnomerLetter(n->name)) return;
    n->name = n->prev->name + n->name;
    tree.Remove(n->prev);
}

bool OnlyDescriptorsAfter(const LigandNode* n) {
    for (const LigandNode* m = n->next; m; m = m->next)
        if (!IsDescriptor(m)) return false;
    return true;
}

// cis or trans after a word that may be its locant: the locant when it names
// an atom with exactly one double bond in the first parent that fits (a
// parent where the word two places back also resolves is passed over).
void BindCisTransLocant(nomTree& tree, LigandNode* n, StereoObj& term) {
    LigandNode* before = n->prev;
    if (OnlyDescriptorsAfter(n)) {
        term.locant = before->name;
        tree.Remove(before);
        return;
    }
    for (LigandNode* p = ParentOfPrefixes(n); p; p = p->next ? ParentOfPrefixes(p->next) : nullptr) {
        const int16_t atom = p->FindLocant(before->name, false, false);
        if (atom < 0 || p->CountBondsOfOrder(atom, 2) != 1) continue;
        if (IsDescriptor(before->prev) && p->FindLocant(before->prev->name, false, false) >= 0) continue;
        term.locant = before->name;
        tree.Remove(before);
        return;
    }
}

bool HasDelocalisedBond(const LigandNode& node) {
    for (int16_t b = 0; b < node.fragment.GetNB(); ++b)
        if (node.fragment.GetBond(b)->GetOrder() == 6) return true;
    return false;
}

bool NeedsCompletion(int kind) {
    return (kind >= kR && kind <= kSRel) || (kind >= kCis && kind <= 10) || kind == 13 || kind == kAlpha ||
           kind == kBeta;
}

bool InRing(LigandNode& parent, const StereoObj& term) {
    int16_t atom = term.atom;
    if (atom < 0 && !term.locant.empty()) atom = parent.FindLocant(term.locant, false, false);
    return atom >= 0 && parent.IsRingAtom(atom);
}

} // namespace

// The fragment's labels after its delocalised bonds have got orders: a
// completed copy, so that marks set on the node itself leave them readable.
// The labels of a node as it will be built. A single bond still to be made
// at a free valence ends on a stand-in atom, so that a centre next to it
// (the 2 of 2-chloropropyl, the 1 of 1-methylheptyl) is seen as one and a
// term can be tied to it until the group is in place.
struct StereoLabels {
    explicit StereoLabels(const LigandNode& node) : copy(static_cast<const nomToken&>(node)) {
        copy.AssignBondOrders();
        for (const auto& [atom, order] : node.freeValences) {
            if (order != 1 || !copy.fragment.IsValidAtomIndex(atom)) continue;
            const int16_t standIn = copy.fragment.AddAtom(kvAtom::Create(kStandInElement, 0, 0));
            copy.AddBond(atom, standIn, 1);
        }
        labeler = std::make_unique<kvCIPLabeler>(&copy.fragment, true, true);
    }
    LigandNode copy;
    std::unique_ptr<kvCIPLabeler> labeler;
};

void nomTree::NormaliseStereoTerms() {
    bool strict = false;
    for (const LigandNode* n = root; n; n = n->next)
        strict = strict || !IsDescriptor(n);
    for (LigandNode* n = root; n;) {
        if (n->type == kTypeStopword) break;
        if (!IsDescriptor(n)) {
            n = n->next;
            continue;
        }
        if (IsAttachedD(n, false)) {
            n = n->next;
            continue;
        }
        LigandNode* second = n->next;
        LigandNode* third = second ? second->next : nullptr;
        if (n->name == "cis" && IsDescriptor(second) && IsDescriptor(third) && third->name == "trans" &&
            (second->name == "+" || second->name == "&" || second->name == "and")) {
            n->name += "+" + third->name;
            Remove(third);
            Remove(second);
        }
        if (!strict) JoinDigitAndAnomer(*this, n);
        StereoObj term(n->name, strict);
        if (term.kind == 0) {
            n = n->next;
            continue;
        }
        bool keep = true;
        if (!term.locant.empty() && n->next &&
            ((term.kind == kR && n->next->name == "s") || (term.kind == kS && n->next->name == "r"))) {
            // A racemate (2RS written as 2R and S) is dropped without a word.
            n->name += n->next->name;
            Remove(n->next);
            keep = false;
        }
        if ((term.kind == kCis || term.kind == kTrans) && term.locant.empty() && IsDescriptor(n->prev))
            BindCisTransLocant(*this, n, term);
        if (keep) stereoTerms.push_back(term);
        LigandNode* after = n->next;
        Remove(n);
        changed = true;
        n = after;
    }
}

void nomTree::ResolveStereoTerms(int tentative) {
    if (!root) return;
    LigandNode* parent = ParentOfPrefixes(root);
    if (tentative && !parent) return;
    // The labels of the parent, made once while no term changes it.
    std::unique_ptr<StereoLabels> labels;
    for (LigandNode* n = root; n;) {
        if (n->type == kTypeStopword) return;
        if (!IsDescriptor(n) || IsAttachedD(n, true)) {
            n = n->next;
            continue;
        }
        JoinDigitAndAnomer(*this, n);
        StereoObj term(n->name, false);
        const bool locantTaking = (term.kind >= kR && term.kind <= kS) || (term.kind >= kE && term.kind <= kTrans);
        if (locantTaking && term.locant.empty() && IsDescriptor(n->prev) && BeginsWithDigit(n->prev) &&
            (!tentative || (parent && parent->FindLocant(n->prev->name, false, false) >= 0))) {
            term.locant = n->prev->name;
            Remove(n->prev);
        }
        LigandNode* after = n->next;
        if (term.kind == 0 || (IsDescriptor(n->prev) && n->separator == 'a')) {
            n = after;
            continue;
        }
        bool applied = false;
        if (term.kind != 1 && parent) {
            if (!labels) labels = std::make_unique<StereoLabels>(*parent);
            applied = ApplyStereoTerm(term, parent, *labels->labeler, false);
        }
        if (applied) {
            // The parent has changed; a term that fails leaves it as it was.
            labels.reset();
            Remove(n);
            changed = true;
        } else if (term.kind != 1 && n->name == "s" && n->separator == ' ') {
            // An S that begins a word is left to the words it may belong to.
        } else if (term.kind == 1 || !tentative) {
            stereoTerms.push_back(term);
            Remove(n);
            changed = true;
        }
        n = after;
    }
    if (!stereoTerms.empty() && parent) SettlePendingTerms(parent, std::move(labels));
}

void nomTree::SettlePendingTerms(LigandNode* parent, std::unique_ptr<StereoLabels> labels) {
    std::vector<StereoObj> work = std::move(stereoTerms);
    stereoTerms.clear();

    // A delocalised parent gets bond orders first; a backup undoes that when
    // the first term fails.
    std::unique_ptr<kvMolecule> backup;
    std::vector<StereoObj> backupTerms;
    bool needs = false;
    for (const StereoObj& t : work)
        needs = needs || NeedsCompletion(t.kind);
    if (needs && HasDelocalisedBond(*parent)) {
        backup = std::make_unique<kvMolecule>(parent->fragment);
        backupTerms = work;
        parent->AssignBondOrders();
        labels.reset();
    }

    // Relative descriptors take their sense from the first absolute R or S.
    int reference = -1;
    for (size_t i = 0; i < work.size() && reference < 0; ++i)
        if ((work[i].kind == kR || work[i].kind == kS) && work[i].word.find('*') == std::string::npos)
            reference = static_cast<int>(i);
    const int sense = reference >= 0 ? work[static_cast<size_t>(reference)].kind : kR;
    bool starredWithoutLocant = false;
    for (StereoObj& t : work) {
        if (t.kind != kRRel && t.kind != kSRel) continue;
        starredWithoutLocant = starredWithoutLocant || t.locant.empty();
        t.kind = (t.kind == kRRel) == (sense == kR) ? kR : kS;
    }
    if (reference >= 0 && starredWithoutLocant && work[static_cast<size_t>(reference)].locant.empty()) {
        work.erase(work.begin() + reference);
        reference = -1;
    }
    if (reference >= 0 && !InRing(*parent, work[static_cast<size_t>(reference)])) reference = -1;
    if (reference > 0) std::rotate(work.begin(), work.begin() + reference, work.begin() + reference + 1);
    // E and Z written one after another without locants go from the inside
    // out: the last names the bond of the group's own words, those before it
    // the bonds its ending makes ("(E)-(Z)-2-chloro-vinylimino": Z on the
    // vinyl, E on the imine).
    std::vector<size_t> unlocated;
    for (size_t i = 0; i < work.size(); ++i)
        if (work[i].locant.empty() && (work[i].kind == kE || work[i].kind == kZ)) unlocated.push_back(i);
    for (size_t i = 0, j = unlocated.size(); i + 1 < j; ++i, --j)
        std::swap(work[unlocated[i]], work[unlocated[j - 1]]);
    const bool ringReference = reference >= 0;
    const bool cyclicSugar = parent->locants.count("a-t") != 0;

    int labelledAtoms = labels ? parent->AtomCount() : -1;
    bool anyApplied = false;
    for (StereoObj& t : work) {
        if (ringReference && !cyclicSugar && (t.kind == kAlpha || t.kind == kBeta)) {
            stereoTerms.push_back(t);
            continue;
        }
        if (!labels || labelledAtoms != parent->AtomCount()) {
            labels = std::make_unique<StereoLabels>(*parent);
            labelledAtoms = parent->AtomCount();
        }
        if (ApplyStereoTerm(t, parent, *labels->labeler, false)) {
            anyApplied = true;
            continue;
        }
        stereoTerms.push_back(t);
        if (!anyApplied && t.kind != 1 && backup) {
            parent->fragment = *backup;
            stereoTerms = std::move(backupTerms);
            return;
        }
    }
}
