// The thio, seleno and telluro operators: an oxygen of the parent after the
// operator becomes the chalcogen (2-thiouracil, 2,4-dithiouracil,
// thiochromen-4-one); a locant before the operator names the atom that
// carries the oxygen, or the oxygen itself.
#include <vector>

#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

bool IsThio(const LigandNode* n) { return n && n->type == kTypeThio; }

bool IsSuffixWithAtoms(LigandNode* n) { return IsSuffix(n) && n->AtomCount() > 0; }

// The one terminal oxygen of a trivial parent, or none: the operator without
// a locant can mean only that one (thioacetone, thiobenzophenone,
// thiophosgene, thiocoumarin; ring oxygens stay). Of the two oxygens of one
// carboxy group it is the doubly bonded one (thiobenzoic acid).
int16_t OnlyTerminalOxygen(LigandNode& n) {
    if (!IsTrivialParent(&n) || !IsRootLike(&n)) return -1;
    std::vector<int16_t> found;
    for (int16_t i = 0; i < n.AtomCount(); ++i)
        if (n.AtomElement(i) == 8 && n.NeighbourCount(i) == 1) found.push_back(i);
    if (found.size() == 1) return found[0];
    if (found.size() != 2) return -1;
    const int16_t c = n.NeighbourByBond(found[0], 6, 2, 4);
    const int16_t other = n.NeighbourByBond(found[1], 6, 1, 4);
    if (c >= 0 && c == other) return found[0];
    const int16_t c2 = n.NeighbourByBond(found[1], 6, 2, 4);
    const int16_t other2 = n.NeighbourByBond(found[0], 6, 1, 4);
    return c2 >= 0 && c2 == other2 ? found[1] : -1;
}

// The doubly bonded oxygens of a trivial acid's carboxy groups (each beside a
// hydroxy group on the same carbon): a counted operator without locants
// replaces one in each when it counts them all (dithiosuccinic acid,
// diselenomalonic acid).
std::vector<int16_t> CarboxyOxoOxygens(LigandNode& n) {
    std::vector<int16_t> found;
    if (!IsTrivialParent(&n) || !IsRootLike(&n)) return found;
    for (int16_t i = 0; i < n.AtomCount(); ++i) {
        if (n.AtomElement(i) != 8 || n.NeighbourCount(i) != 1) continue;
        const int16_t c = n.NeighbourByBond(i, 6, 2, 4);
        if (c >= 0 && n.NeighbourByBond(c, 8, 1, 2) >= 0) found.push_back(i);
    }
    return found;
}

int CountBefore(const LigandNode* t) {
    return IsMultiplier(t->prev) && t->prev->value < 10 && t->count == 1 ? t->prev->value : t->count;
}

bool LocantBeforeOperator(const LigandNode* t) {
    return IsLocant(t->prev) || (IsMultiplier(t->prev) && IsLocant(t->prev->prev));
}

// Whether the operator t can act on n: a parent named systematically (or
// taking a yl ending), or any parent whose atom named by the locant before t
// holds a terminal oxygen.
bool OperatorApplies(LigandNode* t, LigandNode* n) {
    const bool locantBefore = LocantBeforeOperator(t);
    // On a diacid's stem the operator acts on its acid carbons' oxygens when the stem is an acyl
    // group (dithiosuccinyl dichloride) or the multiplier counts them (dithioterephthalic acid).
    const bool acidOxygens = IsYlSuffix(n->next) || (n->next && n->next->name == "oyl") ||
                             (IsMultiplier(t->prev) && t->prev->value == 2);
    if ((!IsTrivialParent(n) || IsYlSuffix(n->next)) && !IsLoverAcid(n) &&
        (!IsDiacidParent(n) || locantBefore || acidOxygens) &&
        (IsRootLike(n) || IsBenzo(n) || IsSuffixWithAtoms(n)))
        return true;
    if (t->count == 1 && !locantBefore && OnlyTerminalOxygen(*n) >= 0) return true;
    if (!locantBefore && CountBefore(t) > 1 && CarboxyOxoOxygens(*n).size() == static_cast<size_t>(CountBefore(t)))
        return true;
    // With a multiplier (2,4-dithiouracil) its nearest locant is read.
    LigandNode* before = IsMultiplier(t->prev) ? t->prev : t;
    if (!IsLocant(before->prev) || !LocantBefore(before, n, 0, true)) return false;
    const int16_t atom = n->FindLocant(before->prev->name, false, false);
    if (atom < 0) return false;
    return n->AtomElement(atom) == 8 || n->NeighbourByBond(atom, 8, 1, 2) >= 0 || n->NeighbourByBond(atom, 8, 2, 1) >= 0;
}

} // namespace

// An operator that replaces no oxygen is the linking sulfur after a group
// (2-(methylthio)ethanol), counted after a bivalent group (ethylenedithio)
// or before a multiplied parent (2,2'-thiodiethanol, 2,2'-dithiobis(benzoic
// acid)); alone, or with only a locant before a parent (2-thiopyridine), it
// is no word.
LigandNode* nomTree::ReadAsLinkingSulfur(LigandNode* t) {
    const LigandNode* counted = IsMultiplier(t->prev) ? t->prev->prev : nullptr;
    // After a parent and a locant of its own (naphthalene-2-thio) it links
    // the parent at that atom, as oxy does.
    LigandNode* parent = IsLocant(t->prev) ? t->prev->prev : nullptr;
    const bool afterParentLocant = IsRootLike(parent) && !IsSubstituent(parent) &&
                                   parent->FindLocant(t->prev->name, false, false) >= 0;
    // A group still ending in its yl suffix (naphthalen-2-ylthio) is a
    // group all the same.
    const bool between = IsRootLike(t->prev) || IsYlSuffix(t->prev) ||
                         (counted && (IsRootLike(counted) || IsInfix(counted))) ||
                         (t->next && (IsMultiplier(t->next) || t->next->count > 1)) || afterParentLocant;
    LigandNode* read = ReplaceByAlternative(t);
    if (!between && IsInfix(read)) {
        read->type = kTypeUnknown;
        read->subtype = kSubUnknown;
        changed = true;
    }
    return read;
}

void nomTree::ApplyThioReplacement() {
    for (LigandNode* t = root; t; t = t->next) {
        if (!IsThio(t)) continue;
        LigandNode* n = t->next;
        if (!n || n->count != 1 || !OperatorApplies(t, n)) {
            t = ReadAsLinkingSulfur(t);
            continue;
        }
        LigandNode* multiplier = IsMultiplier(t->prev) && t->prev->value < 10 && t->count == 1 ? t->prev : nullptr;
        if (!LocantBeforeOperator(t) && CountBefore(t) > 1 && OnlyTerminalOxygen(*n) < 0) {
            const std::vector<int16_t> oxo = CarboxyOxoOxygens(*n);
            if (oxo.size() == static_cast<size_t>(CountBefore(t))) {
                for (const int16_t o : oxo)
                    n->SetAtomElement(o, t->AtomElement(0));
                if (multiplier) {
                    t->name = multiplier->name + t->name;
                    Remove(multiplier);
                }
                n->name = t->name + n->name;
                LigandNode* done = t;
                t = n;
                Remove(done);
                changed = true;
                continue;
            }
        }
        bool failed = false;
        while (t->count >= 1) {
            LigandNode* l = LocantBefore(multiplier ? multiplier : t, n, 0, true);
            const int16_t terminal = l || LocantBeforeOperator(t) ? -1 : OnlyTerminalOxygen(*n);
            bool ok = terminal >= 0 ? (n->SetAtomElement(terminal, t->AtomElement(0)), true)
                                    : n->ReplaceOxygenByChalcogen(*t, l ? l->name : "");
            if (!ok && !l && IsSuffixWithAtoms(n->next)) ok = n->next->ReplaceOxygenByChalcogen(*t, "");
            if (!ok) {
                failed = true;
                break;
            }
            if (l) {
                t->name = l->name + "-" + t->name;
                Remove(l);
            }
            if (multiplier) {
                t->count = multiplier->value;
                t->name = multiplier->name + t->name;
                Remove(multiplier);
                multiplier = nullptr;
            }
            --t->count;
        }
        if (failed) {
            t = ReadAsLinkingSulfur(t);
            continue;
        }
        n->name = t->name + n->name;
        LigandNode* done = t;
        t = n;
        Remove(done);
        changed = true;
    }
}
