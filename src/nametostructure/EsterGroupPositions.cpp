// The locant written directly before an alkyl group of an ester or salt
// name, where it names no acid group of the acid: the group's own position
// of attachment. "2-propyl acetate" is the propan-2-yl ester, "2-butyl
// benzoate" the butan-2-yl ester, as in "acetic acid 2-butyl ester"; read
// on the acid, the locant would put the chain on the acid's carbon.
#include "nametostructure/AcidReadings.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

bool IsChainGroup(LigandNode* n) {
    if (!IsRootLike(n) || !IsSubstituent(n) || n->freeValences.size() != 1 || n->FirstFreeValenceOrder() != 1)
        return false;
    for (int16_t a = 0; a < n->AtomCount(); ++a)
        if (n->AtomElement(a) != 6 || n->IsRingAtom(a)) return false;
    return true;
}

bool HasSites(LigandNode* word) {
    for (LigandNode* n = word; n && (n == word || n->separator != ' '); n = n->next)
        if (!n->sites.empty()) return true;
    return false;
}

// The group is one of the alcohol parts of an ester or salt: the word after
// it is the acid's anion, or an ester word follows.
bool IsAlcoholPart(LigandNode* group) {
    LigandNode* next = group->next;
    if (!next || next->separator != ' ') return false;
    if (HasSites(next)) return true;
    for (LigandNode* n = next; n; n = n->next)
        if (IsEster(n)) return true;
    return false;
}

// The anion or acid whose acid groups the word's locant could name.
LigandNode* AcidOfGroup(LigandNode* group) {
    for (LigandNode* n = group->next; n; n = n->next)
        if (n->separator == ' ' && !n->sites.empty()) return n;
    for (LigandNode* n = group->prev; n; n = n->prev)
        if (IsRootLike(n) && !IsSubstituent(n)) return n;
    return nullptr;
}

} // namespace

bool ReadGroupPosition(nomTree& tree, LigandNode* group) {
    LigandNode* locant = group->prev;
    if (!IsDigitLocant(locant) || (locant->prev && locant->separator != ' ') || group->separator == ' ')
        return false;
    if (!IsChainGroup(group) || !IsAlcoholPart(group)) return false;
    const auto named = group->locants.find(locant->name);
    if (named == group->locants.end()) return false;
    const int16_t atom = named->second;
    const int16_t bonded = group->FirstFreeValenceAtom();
    if (atom == bonded || !group->fragment.IsValidAtomIndex(atom) || group->FreeHydrogens(atom, false) < 1)
        return false;
    if (LigandNode* acid = AcidOfGroup(group)) {
        const int16_t site = acid->FindLocant(locant->name, true, false);
        if (site >= 0 && acid->IsSite(site)) return false;
        // A locant before a bracketed group that names an acid group of the
        // acid is the acid's ("2-amino-succinic acid 4-(butyl) ester").
        if (site >= 0 && group->separator == '(' && acid->AcidCentres().Contains(site)) return false;
    }
    tree.MergeAmbigs(group);
    group->freeValences.clear();
    group->AddFreeValence(atom, 1);
    group->name = locant->name + "-" + group->name;
    group->separator = locant->separator;
    tree.Remove(locant);
    tree.changed = true;
    return true;
}
