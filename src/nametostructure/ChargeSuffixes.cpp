// Charge endings on a parent name: "ium" adds a proton to the parent's first
// uncharged nitrogen (pyridinium, 1-methylpyridinium) or to the heteroatom
// its locant names; each further count charges the next one.
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

bool IsHeteroatom(int element) { return element != 6 && element != 1; }

// The first uncharged nitrogen from the atom on, else the first uncharged
// heteroatom from it; -1 when none.
int16_t NextChargeable(LigandNode& p, int16_t from) {
    for (int16_t i = from; i < p.AtomCount(); ++i)
        if (p.AtomElement(i) == 7 && p.AtomCharge(i) == 0) return i;
    for (int16_t i = from; i < p.AtomCount(); ++i)
        if (IsHeteroatom(p.AtomElement(i)) && p.AtomCharge(i) == 0) return i;
    return -1;
}

// In a ring of several nitrogens, the nitrogen that the last substituent
// locant before the parent names takes the charge, so that each named
// nitrogen can carry its group (1-ethyl-3-methylimidazolium); -1 otherwise.
int16_t NamedNitrogen(LigandNode& p) {
    int nitrogens = 0;
    for (int16_t i = 0; i < p.AtomCount(); ++i)
        nitrogens += p.AtomElement(i) == 7 && p.AtomCharge(i) == 0;
    if (nitrogens < 2) return -1;
    for (LigandNode* n = p.prev; n && n->separator != ' '; n = n->prev) {
        if (!IsLocant(n)) continue;
        const int16_t atom = p.FindLocant(n->name, true, true);
        if (atom >= 0 && p.AtomElement(atom) == 7 && p.AtomCharge(atom) == 0) return atom;
        if (n->separator == '(') break;
    }
    return -1;
}

int16_t FirstHeteroatom(LigandNode& p) {
    for (int16_t i = 0; i < p.AtomCount(); ++i)
        if (IsHeteroatom(p.AtomElement(i))) return i;
    return -1;
}

// A positive charge ending written right after a group's "yl" whose free valences, one of
// order 1 for each count of the ending, become the charge.
bool YliumGroup(const LigandNode* c, LigandNode* p) {
    if (!p || p != c->prev || c->value <= 0 || c->separator != 'a' || p->AtomCount() == 0) return false;
    const std::string& name = p->name;
    if (name.size() < 2 || name.compare(name.size() - 2, 2, "yl") != 0) return false;
    if (static_cast<int>(p->freeValences.size()) != c->count) return false;
    for (const auto& [atom, order] : p->freeValences)
        if (order != 1) return false;
    return true;
}

} // namespace

void nomTree::ApplyChargeSuffixes() {
    for (LigandNode* c = root; c;) {
        if (!IsChargeGiver(c) || c->subtype != kSubTrivial) {
            c = c->next;
            continue;
        }
        const int k = LocantCountBefore(c);
        LigandNode* p = c->prev;
        if (k > 0 && k == c->count) p = NodeBeforeLocants(c, false);
        // A ring of an assembly with a locant for its charge (2,2'-bipyridin-
        // 1-ium) is charged once the assembly is built, where the locant names
        // one ring; charged now, every copy would carry it. Without a locant
        // each ring is charged (1,1'-dimethyl-4,4'-bipyridinium).
        // The ylium ending: the free valence of the group before it becomes the cation's
        // charge (methylium, acetylium, triphenylmethylium, 4H-chromen-4-ylium).
        if (YliumGroup(c, p)) {
            for (int r = 0; r < c->count; ++r)
                p->FreeValenceToCation();
            p->name += c->name;
            LigandNode* next = c->next;
            Remove(c);
            changed = true;
            c = next;
            continue;
        }
        if (!p || p->AtomCount() == 0 || p->subtype == kSubHeterocyc ||
            (IsLocant(c->prev) && p->RingCount() > 0 && IsRingMultiplier(p->prev))) {
            c = c->next;
            continue;
        }
        int16_t a = p->FindElementWithCharge(7, 0, -1);
        if (a < 0) a = FirstHeteroatom(*p);
        LigandNode* l = IsLocant(c->prev) ? LocantBefore(c, p, -1, false) : nullptr;
        if (IsLocant(c->prev) && !l) {
            c = c->next;
            continue;
        }
        if (l && !(l->next && l->next->subtype == kSubOline)) a = p->FindLocant(l->name, true, true);
        // A ring parent that has its heteroatom is charged now, before the
        // prefixes take their places (1-methylpyridinium); other parents
        // take the ending once their suffixes are on.
        const bool now = a >= 0 && p->RingCount() > 0;
        if (now && !l && NamedNitrogen(*p) >= 0) a = NamedNitrogen(*p);
        if (!l && !now && p->subtype != kSubOline && p->subtype != kSubBranchedAlk && !IsAminoAcidLike(p) &&
            MoveToSuffixes(p, &c, 0))
            continue;
        if (a < 0) {
            // No heteroatom: the charge goes to the first atom with room.
            const int16_t atom = p->FindAtomWithHydrogens(2, 0, -1);
            if (c->count == 1 && p->IsMonocycle() && atom >= 0) {
                p->SetAtomCharge(atom, p->AtomCharge(atom) + c->value);
                p->name += c->name;
            } else if (c->value >= 0) {
                c = c->next;
                continue;
            }
        } else {
            for (int r = 0; r < c->count && a >= 0; ++r) {
                a = NextChargeable(*p, a);
                if (a < 0) throw ChemNameExceptionVerbose(2, "Could not identify locant '" + c->name + "'");
                p->SetAtomCharge(a, p->AtomCharge(a) + c->value);
                if (l) {
                    p->name += "-" + l->name + "-";
                    LigandNode* next = l->next;
                    Remove(l);
                    l = IsLocant(next) ? next : nullptr;
                    a = l ? p->FindLocant(l->name, true, true) : FirstHeteroatom(*p);
                }
            }
            p->name += c->name;
        }
        LigandNode* next = c->next;
        Remove(c);
        changed = true;
        c = next;
    }
}
