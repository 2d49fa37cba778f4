// Class words written after the groups they join: ether and ketone (diethyl
// ether, ethyl methyl ketone, methyl ketone for acetone) and the carbonyl
// derivatives oxime and azine (acetone oxime, acetone azine).
#include <string>

#include "core/kvCTab.h"
#include "core/kvErr.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

// The ether word as the joint of the groups before it: an oxygen with two
// sites, read on like a ketone word.
void EtherAsJoint(nomTree& tree, LigandNode* q) {
    q->separator = ' ';
    q->AddSite(-1);
    q->AddSite(-1);
    q->subtype = kSubKetone;
    tree.changed = true;
}

// Groups named before the ether word of a parent with terminal chalcogens
// (ethylene glycol dimethyl ether): the groups take the parent's terminal
// atoms and the ether word goes. False when no parent fits.
bool EtherOnParent(nomTree& tree, LigandNode* q, LigandNode* g) {
    if (!IsSubstituent(g)) {
        tree.MergeAmbigs(g);
        const int16_t oxygen = g->NextTerminalAtom(8, -1);
        if (oxygen >= 0 && g->AtomCharge(oxygen) == 0) g->CutAtomToFreeValences(oxygen, false);
    }
    int valences = g->FreeValenceCount() * g->count;
    LigandNode* h = PreviousParent(g);
    while (h && IsSubstituent(h)) {
        valences += h->FreeValenceCount() * g->count;
        h = PreviousParent(h);
    }
    if (!h || q->AtomCount() == 0) return false;
    const int element = q->AtomElement(0);
    nomTree groups = tree.SplitAfter(h);
    tree.Transform();
    h = tree.Last();
    bool fits = IsRootLike(h);
    if (fits) {
        tree.MergeAmbigs(h);
        fits = h->CountTerminalAtoms(element) >= valences;
    }
    if (!fits) {
        tree.AppendTree(groups);
        return false;
    }
    h->OpenTerminalAtoms(valences, element);
    for (LigandNode* n = groups.root; n && n != q; n = n->next)
        if (IsSubstituent(n)) {
            n->SplitFreeValences();
            n->subtype = kSubHeteroLover;
        }
    // The groups go before their parent, the ether word goes.
    nomTree rest = groups.SplitAfter(q);
    groups.Remove(q);
    nomTree head = tree.SplitAfter(nullptr);
    if (head.root) head.root->separator = ' ';
    tree.AppendTree(groups);
    tree.AppendTree(head);
    tree.Transform();
    tree.AppendTree(rest);
    return true;
}

// The derivative word bonded at a locant of a parent without a carbonyl.
void AttachDerivativeAtLocant(nomTree& tree, LigandNode* s, LigandNode* d) {
    LigandNode* locant = LocantBefore(d, s, 2, false);
    if (!locant) return;
    if (IsLocant(d->prev) && d->prev != locant) {
        tree.ReplaceByAlternative(d);
        return;
    }
    tree.MergeAmbigs(d);
    LigandNode copy(*d);
    s->AttachSubstituent(copy, locant->name, false);
    s->name += " " + locant->name + "-" + d->name;
    tree.Remove(locant);
    if (d->count <= 1)
        tree.Remove(d);
    else
        --d->count;
}

// The lowest number among the atom's locants, -1 when it has none.
int LowestNumberedLocant(const LigandNode& s, int16_t atom) {
    int lowest = -1;
    for (const auto& [name, at] : s.locants) {
        if (at != atom || name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const int number = std::stoi(name);
        if (lowest < 0 || number < lowest) lowest = number;
    }
    return lowest;
}

// The carbonyl oxygen a derivative written without a locant replaces: that of the parent's
// own characteristic group, whose carbon (or, for a carbaldehyde or a ring's acyl, the ring
// atom it is bonded to) has the lowest locant; a carbonyl of a prefix (4-oxo-pent-2-enal,
// 1-(4-formyl-phenyl)-ethanone) keeps no locant of the parent and comes after. The first
// carbonyl when none is numbered.
int16_t ParentCarbonylOxygen(LigandNode& s) {
    const kvCTab* table = s.fragment.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
    int16_t best = s.NextCarbonylAtom(8, -1);
    if (!table) return best;
    int bestRank = -1;
    for (int16_t o = best; o >= 0; o = s.NextCarbonylAtom(8, o)) {
        if (table->NumNeighbours(o) != 1) continue;
        const int16_t carbon = table->NeighbourAtom(o, 0);
        int rank = -1;
        if (const int own = LowestNumberedLocant(s, carbon); own >= 0) rank = 2 * own;
        for (int k = 0; rank < 0 && k < table->NumNeighbours(carbon); ++k) {
            const int next = LowestNumberedLocant(s, table->NeighbourAtom(carbon, k));
            if (next >= 0) rank = 2 * next + 1;
        }
        if (rank >= 0 && (bestRank < 0 || rank < bestRank)) {
            best = o;
            bestRank = rank;
        }
    }
    return best;
}

// Each count of the derivative takes the place of a carbonyl oxygen: at the
// locant's carbon, else the parent's own one; an azine joins two units of the
// parent through its two nitrogens.
void ReplaceCarbonyls(nomTree& tree, LigandNode* s, LigandNode* x) {
    const int count = x->count;
    tree.MergeAmbigs(x);
    for (int k = 0; k < count; ++k) {
        LigandNode* locant = LocantBefore(x, s, 0, false);
        LigandNode group(*x);
        group.count = 1;
        bool done = false;
        if (locant) {
            const int16_t atom = s->FindLocant(locant->name, false, false);
            const int16_t oxygen = s->NeighbourByBond(atom, 8, 2, 1);
            if (oxygen >= 0) {
                done = s->AttachAtTerminalAtom(group, oxygen, false);
            } else if (atom >= 0 && s->FreeHydrogens(atom, false) > 1) {
                s->AttachSubstituent(group, locant->name, false);
                done = true;
            }
        }
        if (!done) {
            const int16_t oxygen = ParentCarbonylOxygen(*s);
            if (oxygen < 0) break;
            if (x->subtype == kSubAzine) {
                LigandNode unit(*s);
                unit.AttachAtTerminalAtom(group, unit.NextCarbonylAtom(8, -1), true);
                s->AttachAtTerminalAtom(unit, oxygen, false);
            } else {
                s->AttachAtTerminalAtom(group, oxygen, false);
            }
        }
        s->name += " " + (locant ? locant->name + "-" : std::string()) + x->name;
        if (locant) tree.Remove(locant);
    }
    tree.Remove(x);
}

} // namespace

void nomTree::BuildEthers() {
    for (LigandNode* q = root; q; q = q->next) {
        if (!IsRootLike(q)) continue;
        if (q->subtype == kSubEther) {
            // Without a group before it (the word alone) the word waits.
            LigandNode* g = PreviousParent(q);
            if (!g) continue;
            if (IsMetal(g) && q->AtomCount() == 1) {
                // After a metal the word is the chalcogenide anion (sodium sulfide).
                q->SetAtomCharge(0, -2);
                q->subtype = kSubRoot;
                changed = true;
                continue;
            }
            if (EtherOnParent(*this, q, g)) return;
            EtherAsJoint(*this, q);
        } else if (q->subtype == kSubOfEther && q->next) {
            nomTree rest = SplitAfter(q);
            rest.Transform();
            if (LigandNode* c = rest.root; IsRootLike(c)) {
                rest.MergeAmbigs(c);
                for (int16_t o = c->NextTerminalAtom(8, -1); o >= 0; o = c->NextTerminalAtom(8, o))
                    if (!c->IsSite(o)) c->AddSite(o);
            }
            LigandNode* before = q->prev;
            Remove(q);
            AppendTree(rest);
            q = before ? before : root;
            if (!q) return;
        }
    }
}

void nomTree::BuildKetones() {
    for (LigandNode* q = root; q; q = q->next) {
        if (!IsRootLike(q) || q->subtype != kSubKetone) continue;
        LigandNode* r = PreviousParent(q);
        if (!r) continue;
        LigandNode* r2 = PreviousParent(r);
        if (q->AtomCount() >= 2 && q->AtomElement(0) != 6 && !IsSubstituent(r) &&
            r->FindElement(q->AtomElement(0)) >= 0 && q->BondOrder(0) == 2) {
            // A ketone word carrying its own heteroatom is left to the joins.
        } else if (!r2 && r->count == 1 && r->FreeValenceCount() < 2) {
            if (IsMetal(r) && !q->AcidHydroxyls().IsEmpty()) {
                q->subtype = kSubRoot;
                changed = true;
                continue;
            }
            JoinNormalChainMark(r);
            r->count = 2; // one group named for both sides (methyl ketone)
        }
        q->subtype = kSubRoot;
        changed = true;
    }
}

void nomTree::BuildOximesAndAzines() {
    for (LigandNode* s = root; s; s = s->next) {
        LigandNode* d = ParentOfPrefixes(s->next);
        while (d && d->NetCharge() < 0)
            d = ParentOfPrefixes(d->next);
        if (!IsRootLike(s) || IsSubstituent(s) || !IsOximeOrAzineRoot(d)) continue;
        MergeAmbigs(s);
        if (s->NextCarbonylAtom(8, -1) < 0) {
            AttachDerivativeAtLocant(*this, s, d);
            continue;
        }
        // The derivative word and what belongs to it are built first.
        nomTree after = SplitAfter(d);
        nomTree part = SplitAfter(s);
        part.Transform();
        AppendTree(part);
        AppendTree(after);
        LigandNode* x = s->next && s->next->type == kTypeRoot && s->next->subtype == kSubAzine ? s->next : nullptr;
        for (LigandNode* n = s; n && !x; n = n->next)
            if (n->type == kTypeRoot && n->subtype == kSubOxime) x = n;
        if (!x) continue;
        ReplaceCarbonyls(*this, s, x);
    }
}
