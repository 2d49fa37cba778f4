// Isotope labels written after a part of a name: the count of a label
// ("-d4"), and the label applied to its part, hydrogen labels as bonded
// deuterium or tritium atoms in place of hydrogen (chloroform-d,
// methanol-d4), other element labels as the mass of that element's atoms.
#include <climits>

#include "core/kvAtom.h"
#include "core/kvCTab.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

// Accepts null and returns null at the end of the list, so callers can chain it without a test of
// their own.
LigandNode* SkipLocants(LigandNode* n) {
    while (n && (IsLocant(n) || IsHydroLocant(n)))
        n = n->next;
    return n;
}

bool IsDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

bool HasHydrogenAtom(const LigandNode* n) {
    for (int16_t i = 0; i < n->AtomCount(); ++i)
        if (n->AtomElement(i) == 1) return true;
    return false;
}

// A mass below 1 marks an atom with no mass number set. Hydrogen that a label has already made
// deuterium or tritium therefore no longer counts as light, and a later label cannot take it
// again.
bool IsLightHydrogen(const LigandNode* n, int16_t atom) {
    return n->AtomElement(atom) == 1 && n->fragment.GetAtom(atom)->GetMass() < 1;
}

int LightHydrogenAtoms(const LigandNode* n) {
    int count = 0;
    for (int16_t i = 0; i < n->AtomCount(); ++i)
        count += IsLightHydrogen(n, i);
    return count;
}

// The label token after the part: past locants, an ignored ending and a
// bare acid word.
LigandNode* LabelAfter(LigandNode* s) {
    LigandNode* t = SkipLocants(s->next);
    if (t && t->type == kTypeSuffix && t->subtype == kSubIgnore) t = SkipLocants(t->next);
    // An acid word is passed over only while it has three free valences and no hydrogen atom of
    // its own. Any other acid word stops the search, and the result is null.
    if (t && t->type == kTypeAcid && t->FreeValenceCount() == 3 && !HasHydrogenAtom(t)) t = SkipLocants(t->next);
    return t && t->type == kTypeIsotope ? t : nullptr;
}

// The locants written directly before the label, nearest first, when they
// are as many as its count and all name atoms of the part.
std::vector<LigandNode*> LabelLocants(LigandNode* n, LigandNode* t) {
    std::vector<LigandNode*> locants;
    for (LigandNode* p = t->prev; IsLocant(p) && p != n; p = p->prev)
        locants.push_back(p);
    if (locants.empty()) return locants;
    // There are three outcomes: an empty list means no locants were written, a list holding one
    // null means they were written but do not fit, and otherwise the nodes are returned. The
    // caller tests front() for null to tell the first two apart.
    if (static_cast<int>(locants.size()) != t->count) return {nullptr};
    for (LigandNode* l : locants)
        if (n->FindLocant(l->name, false, false) < 0) return {nullptr};
    return locants;
}

void RemoveLightHydrogenNear(LigandNode* n, int16_t atom) {
    // A negative atom means no position was named, so the first light hydrogen anywhere in the
    // part goes.
    if (atom < 0) {
        for (int16_t i = 0; i < n->AtomCount(); ++i)
            if (IsLightHydrogen(n, i)) {
                n->RemoveAtom(i);
                return;
            }
        return;
    }
    // Only neighbours of the named atom are looked at. The walk ends with the first removal,
    // because the table describes the molecule as it was before.
    const kvCTab* table = n->fragment.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
    for (int j = 0; table && j < table->NumNeighbours(atom); ++j) {
        const int16_t h = table->NeighbourAtom(atom, j);
        if (IsLightHydrogen(n, h)) {
            n->RemoveAtom(h);
            return;
        }
    }
}

// The first atom that still carries an implied hydrogen; bonded hydrogen
// atoms (a label already placed) are not taken again.
int16_t AtomWithImpliedHydrogen(LigandNode* n) {
    const kvCTab* table = n->fragment.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
    for (int16_t i = 0; table && i < n->AtomCount(); ++i) {
        // A hydrogen that a site or free valence will use up is not available: an atom with one
        // implied hydrogen and one site is skipped.
        const int reserved = static_cast<int>(n->sites.count(i)) + static_cast<int>(n->freeValences.count(i));
        if (table->NumImplicitHydrogens(i) > reserved) return i;
    }
    return -1;
}

// The count a label over a multiplied part stands for.
bool FitCount(int available, int partCount, int& k) {
    if (available >= k) return true;
    // k is changed in place. With 3 hydrogens in the part, a part count of 2 and a label count of
    // 6, k becomes 3, the share of one copy. A count that does not divide evenly stays as it is
    // and fails.
    if (partCount > 0 && k % partCount == 0) k /= partCount;
    return available >= k;
}

} // namespace

void nomTree::ApplyIsotopeCounts() {
    for (LigandNode* p = root; p && p->next; p = p->next) {
        LigandNode* q = p->next;
        // Only a label still at its default count takes the number after it, and that token must
        // consist of digits alone.
        if (p->type != kTypeIsotope || p->count != 1 || p->countGiven || !IsDigits(q->name)) continue;
        long long v = 0;
        for (char c : q->name) {
            v = v * 10 + (c - '0');
            // Stopping at the first value above INT_MAX keeps v itself from overflowing on a long
            // digit string; the test below then leaves both tokens in the list.
            if (v > INT_MAX) break;
        }
        if (v <= 0 || v > INT_MAX) continue;
        p->count = static_cast<int32_t>(v);
        // A written 1 looks the same as the default count, so the flag is what stops a second
        // number from being taken later.
        if (v == 1) p->countGiven = 1;
        Remove(q);
    }
}

// The label is looked for after start when one is given, but it is applied to n. Each round
// consumes the label token it applied, so the next round finds the one behind it; a label that
// does not fit ends the work and stays in the list.
void nomTree::ApplyIsotopeTerms(LigandNode* n, LigandNode* start, int force) {
    // Each round applies one label; a part has far fewer labels than this.
    for (int round = 0; round < 64 && n && n->AtomCount() > 0; ++round) {
        LigandNode* t = LabelAfter(start ? start : n);
        if (!t) return;
        std::vector<LigandNode*> locants = LabelLocants(n, t);
        if (!locants.empty() && !locants.front()) return;
        const bool hydrogen = t->subtype == kSubDeutero || t->subtype == kSubTritio;
        // Without force, a hydrogen label that has no locants waits while the part is pending; one
        // with locants goes ahead.
        if (!force && hydrogen && locants.empty() && n->pending) return;
        int k = t->count;
        if (hydrogen) {
            const int light = LightHydrogenAtoms(n);
            const int sites = n->type == kTypePart2Acid ? static_cast<int>(n->sites.size()) : 0;
            // Hydrogens may be implied, bonded as light atoms, or, for a kTypePart2Acid part,
            // represented by its sites; all three count towards what the label can replace.
            if (!FitCount(sites + n->TotalFreeHydrogens() + light, n->count, k)) return;
            const nomToken* entry = lexicon ? lexicon->FindExact(t->subtype == kSubTritio ? "tritio" : "deutero")
                                            : nullptr;
            if (!entry || entry->fragment.GetNA() != 1) return;
            // A part that is itself one hydrogen atom has nothing to attach a label to, so its own
            // mass is set instead.
            if (n->AtomCount() == 1 && IsLightHydrogen(n, 0)) {
                n->fragment.GetAtom(0)->SetMass(entry->fragment.GetAtom(0)->GetMass());
                n->fragment.DiscardPerception();
                n->name += "-" + t->name;
                Remove(t);
                return;
            }
            std::string written;
            for (int i = 0; i < k; ++i) {
                // The locants were collected nearest to the label first, so indexing from the back
                // restores the written order: for "1,2" the first pass takes 1.
                LigandNode* c = locants.empty() ? nullptr : locants[locants.size() - 1 - static_cast<size_t>(i)];
                const int16_t atom = c ? n->FindLocant(c->name, false, false) : -1;
                // A bonded light hydrogen must go first to make room for the label. Removal may
                // renumber atoms, so the attachment below goes by locant name and not by this
                // index.
                if (light > 0) RemoveLightHydrogenNear(n, atom);
                LigandNode label(*entry);
                if (label.freeValences.empty()) label.AddFreeValence(0, 1);
                if (!c) {
                    int16_t target = AtomWithImpliedHydrogen(n);
                    // One label after an alcohol's name is the hydroxy hydrogen's (methanol-d
                    // is CH3OD, phenol-d C6H5OD).
                    const std::string& name = n->name;
                    if (k == 1 && name.size() > 2 && name.compare(name.size() - 2, 2, "ol") == 0)
                        for (int16_t a = 0; a < n->AtomCount(); ++a)
                            if (n->AtomElement(a) == 8 && n->NeighbourCount(a) == 1 && n->FreeHydrogens(a, false) > 0) {
                                target = a;
                                break;
                            }
                    if (target < 0) break;
                    // The site opened here is what lets the label attach without a locant name.
                    n->AddSite(target);
                }
                n->AttachSubstituent(label, c ? c->name : std::string(), false);
                if (c) written += (written.empty() ? "" : ",") + c->name;
            }
            if (!written.empty()) t->name = written + "-" + t->name;
        } else {
            if (t->AtomCount() != 1) return;
            const int element = t->AtomElement(0);
            int atoms = 0;
            for (int16_t i = 0; i < n->AtomCount(); ++i)
                atoms += n->AtomElement(i) == element;
            if (!FitCount(atoms, n->count, k)) return;
            std::string written;
            for (int i = 0; i < k; ++i) {
                LigandNode* c = locants.empty() ? nullptr : locants[locants.size() - 1 - static_cast<size_t>(i)];
                int16_t atom = c ? n->FindLocant(c->name, false, false) : -1;
                // Without locants, the first atom of the element that has no mass yet is taken, so
                // successive passes label different atoms.
                if (!c)
                    for (int16_t a = 0; a < n->AtomCount() && atom < 0; ++a)
                        if (n->AtomElement(a) == element && n->fragment.GetAtom(a)->GetMass() < 1) atom = a;
                if (atom < 0 || n->AtomElement(atom) != element || n->fragment.GetAtom(atom)->GetMass() >= 1) break;
                n->fragment.GetAtom(atom)->SetMass(t->fragment.GetAtom(0)->GetMass());
                n->fragment.DiscardPerception();
                if (c) written += (written.empty() ? "" : ",") + c->name;
            }
            if (!written.empty()) t->name = written + "-" + t->name;
        }
        for (LigandNode* c : locants)
            Remove(c);
        // The label's name, by now with its locants in front, and its count are copied into the
        // part's name before the token is removed.
        n->name += "-" + t->name + std::to_string(t->count);
        Remove(t);
    }
}
