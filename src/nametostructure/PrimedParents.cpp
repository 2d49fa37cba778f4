// Primed locants that address a second parent of a name: in phenyl
// 4'-nitrobenzoate the 4' names position 4 of the benzoate, whose locants
// are primed so that the prefix finds it; a third parent addressed by
// double-primed locants has its locants primed twice.
#include <string>

#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A locant token written with the current primes (longer than them).
bool IsPrimedLocant(const LigandNode* n, const std::string& primes) {
    return IsLocant(n) && n->name.size() > primes.size() && EndsWith(n->name, primes);
}

bool SuffixAtOrAfter(LigandNode* n) { return FindByType(n, kTypeSuffix) != nullptr; }

bool HasLocantName(const LigandNode* p, const std::string& text) { return p->locants.count(text) != 0; }

// The node the primed locants from `last` on belong to (steps 2 to 4), or
// none when they belong to the word after them.
LigandNode* AddressedParent(LigandNode* p, int counted) {
    if (counted > 1 && IsMultiplier(p) && p->subtype != kSubRingMult) p = p->next;
    if (IsLocant(p) && p->name == "n" && (IsAcyclicChainRoot(p->next) || IsMultiplier(p->next))) p = p->next;
    if (!p) return nullptr;
    if (IsCarbeth(p) && IsParentOrInfix(p->next) && p->next->next && IsInfix(p->next->next) && NextParent(p, false)) {
        p = p->next->next->next;
    } else if ((IsReplacement(p) || IsInfix(p) || (IsParentOrInfix(p) && !IsHydroRoot(p))) && NextParent(p, false)) {
        p = p->next;
    } else if (NextParent(p, false) || !SuffixAtOrAfter(p)) {
        // The prefixes of a later parent, or no ending left to carry them.
        return nullptr;
    }
    while (p && (IsSuffix(p) || IsInfix(p) ||
                 (IsCounterion(p->next) && HasLocantName(p->next, "1'"))))
        p = p->next;
    return p;
}

} // namespace

void nomTree::PrimeParentLocants() {
    std::string primes = "'";
    for (LigandNode* p = root; p;) {
        int counted = 0;
        LigandNode* last = nullptr;
        while (IsPrimedLocant(p, primes)) {
            last = p;
            ++counted;
            p = p->next;
        }
        if (!p) return;
        if (!last) {
            p = p->next;
            continue;
        }
        LigandNode* parent = AddressedParent(p, counted);
        p = last->next;
        if (!parent || !IsParentOrInfix(parent) || parent->count != 1 || HasLocantName(parent, "1'") ||
            HasLocantName(parent, "2'") || HasLocantName(parent, last->name))
            continue;
        const int16_t atom = parent->FindLocant(last->name.substr(0, last->name.find('\'')), false, false);
        if (atom < 0 || parent->FreeHydrogens(atom, false) < 1) continue;
        for (size_t i = 0; i < primes.size(); ++i)
            parent->PrimeAllLocants();
        primes += "'";
        changed = true;
    }
}
