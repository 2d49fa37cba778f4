// Oxidation states written after an element word: a Roman numeral, or a
// charge number in brackets (iron(III) chloride, copper(II) sulfate).
#include <cstdlib>

#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

// Folds the number word after a one-atom parent, boron excepted, into that parent: iron followed
// by III gets value 3 and the name iron(III), and the number's node is removed. A Roman numeral
// also makes the parent a metal; a bracketed number leaves its subtype alone.
bool IsSmallNumber(const std::string& text) {
    // At most two digits and a value below 9: 8 passes, 9 and 12 do not.
    return !text.empty() && text.size() < 3 && text.find_first_not_of("0123456789") == std::string::npos &&
           std::atoi(text.c_str()) < 9;
}

} // namespace

void nomTree::TakeRomanNumerals() {
    for (LigandNode* p = root; p; p = p->next) {
        LigandNode* r = p->next;
        if (!IsRootLike(p) || p->AtomCount() != 1 || p->AtomElement(0) == 5 || !r) continue;
        const bool roman = r->type == kTypeRoman;
        if (!roman && !(r->subtype == kSubClosed && IsSmallNumber(r->name))) continue;
        if (roman) {
            p->subtype = kSubMetal;
            p->value = r->value;
        } else {
            p->value = std::atoi(r->name.c_str());
        }
        p->name += "(" + r->name + ")";
        Remove(r);
        if (p->next && p->next->type == kTypeRoman) ReplaceByAlternative(p->next);
    }
}
