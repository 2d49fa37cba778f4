// Added hydrogen: the bracketed hydrogen written after a suffix's locants
// (quinolin-2(1H)-one, pyrimidine-2,4(1H,3H)-dione, naphthalen-1(2H)-yl)
// names the ring atoms that take the hydrogen the suffix's atoms give up.
// The suffix's atoms and the named atoms both leave the aromatic system.
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

// False also for a locant the parent lacks, so a caller that must tell the two cases apart calls
// FindLocant first.
bool IsAromaticAt(LigandNode* s, const std::string& locant) {
    const int16_t atom = s->FindLocant(locant, false, false);
    return atom >= 0 && s->CountBondsOfOrder(atom, 6) > 0;
}

// Indicated hydrogen at the locant's atom; the parent's text is kept.
void SaturateAt(LigandNode* s, const std::string& locant) {
    if (!IsAromaticAt(s, locant)) return;
    const std::string text = s->name;
    const LigandNode token(locant, kTypeUnknown, kSubUnknown, "");
    s->PlaceIndicatedHydrogen(&token);
    s->name = text;
}

} // namespace

// Strips the bracketed hydrogens before suffix r from the list and returns them with the suffix's
// locants, which stay in the list. Every check that throws or returns empty comes before the first
// removal, so a refused name leaves the list as it was.
nomTree::AddedHydrogen nomTree::TakeAddedHydrogen(LigandNode* r, LigandNode* s) {
    AddedHydrogen added;
    LigandNode* first = r->prev;
    while (IsHydroLocant(first) && IsHydroLocant(first->prev))
        first = first->prev;
    if (!IsHydroLocant(first) || first == s) return added;
    int run = 0;
    // Counts the suffix's own locants, walking back from the bracket: 2,4(1H,3H) gives run 2. With
    // none, the hydrogens are not taken as added hydrogen.
    for (LigandNode* l = first->prev; IsLocant(l) && l != s; l = l->prev, ++run)
        if (s->FindLocant(l->name, false, false) < 0)
            throw ChemNameExceptionVerbose(2, "Could not identify locant '" + l->name + "'");
    if (run < 1) return added;
    for (LigandNode* h = first; h != r; h = h->next) {
        if (s->FindLocant(h->name, false, false) < 0)
            throw ChemNameExceptionVerbose(2, "Could not identify locant '" + h->name + "'");
        if (!IsAromaticAt(s, h->name)) throw ChemNameExceptionVerbose(2, "Could not locate aromatic atom");
    }
    // The walk runs backwards, so inserting at the front restores the written order: 4, then 2,
    // gives 2,4.
    for (LigandNode* l = first->prev; static_cast<int>(added.suffixLocants.size()) < run; l = l->prev)
        added.suffixLocants.insert(added.suffixLocants.begin(), l->name);
    while (first != r) {
        LigandNode* next = first->next;
        added.hydrogens.push_back(first->name);
        Remove(first);
        first = next;
    }
    return added;
}

void nomTree::PlaceAddedHydrogen(LigandNode* s, const AddedHydrogen& added) {
    for (const std::string& locant : added.hydrogens)
        SaturateAt(s, locant);
    // An atom that is no longer aromatic once the hydrogens are placed is passed over by
    // SaturateAt.
    for (const std::string& locant : added.suffixLocants)
        SaturateAt(s, locant);
    std::string text;
    for (const std::string& locant : added.hydrogens)
        text += (text.empty() ? "(" : ",") + locant + "H";
    if (text.empty()) return;
    // Puts the hydrogens back into the name after the last suffix locant: in quinolin-2-one the
    // dash after -2 is replaced by (1H)-, giving quinolin-2(1H)-one. Without such a match the name
    // stays unchanged.
    const std::string after = "-" + added.suffixLocants.back();
    const size_t at = s->name.rfind(after + "-");
    if (at != std::string::npos) s->name.replace(at + after.size(), 1, text + ")-");
    changed = true;
}
