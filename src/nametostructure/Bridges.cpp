// Bridged fused ring systems: a bridge word (methano, ethano, epoxy ...)
// between two atoms of the ring parent after it, its locants the two
// bridgeheads (1,4-dihydro-1,4-methanonaphthalene). The bridge atoms are
// numbered on from the parent's highest number. Bridge words written
// together (epoxymethano) and a linking infix before a bridge word
// (iminomethano) make one bridge; without locants the bridge closes on two
// neighbouring atoms of the parent (methylenedioxybenzene).
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

bool ExtendsBridge(const LigandNode* n) {
    return (IsInfix(n) && (n->subtype == kSubDoubleBondable || n->subtype == kSubCarbonyl)) ||
           (IsImine(n) && n->subtype == kSubInfix);
}

void DropFirstFreeValence(LigandNode* p) {
    if (!p->freeValences.empty()) p->freeValences.erase(p->freeValences.begin());
}

int16_t LastAtom(const LigandNode* p) { return static_cast<int16_t>(p->AtomCount() - 1); }

} // namespace

// The bridge word after p joined into p: bonded at p's first atom with
// hydrogen, its text after p's.
static void JoinNextPart(nomTree& tree, LigandNode* p) {
    LigandNode* next = p->next;
    tree.MergeAmbigs(next);
    p->AttachAtFirstHydrogen(*next);
    p->name += next->name;
    tree.Remove(next);
    tree.changed = true;
}

void nomTree::AttachBridges() {
    for (LigandNode* p = Last(); p;) {
        LigandNode* t = p->next;
        if (!IsMethanoBridge(p)) {
            p = p->prev;
            continue;
        }
        // Parts written before the bridge word belong to it.
        while (ExtendsBridge(p->prev) || IsMethanoBridge(p->prev)) {
            const bool bridgeWord = IsMethanoBridge(p->prev);
            if (bridgeWord) DropFirstFreeValence(p);
            p = p->prev;
            MergeAmbigs(p);
            JoinNextPart(*this, p);
            if (bridgeWord) {
                DropFirstFreeValence(p);
                p->AddFreeValence(0, 1);
            }
            p->AddFreeValence(LastAtom(p), 1);
            p->type = kTypeRoot;
            p->subtype = kSubMethanoBridge;
        }
        // Hydro locants between the bridge and its parent are the parent's.
        if (IsHydroLocant(t)) {
            if (LigandNode* parent = NextParent(t, false)) {
                nomTree rest = SplitAfter(parent);
                nomTree part = SplitAfter(p);
                part.ApplyHydroLocants();
                AppendTree(part);
                AppendTree(rest);
                t = p->next;
            }
        }
        if (!t || !IsRootLike(t) || t->RingCount() < 1) {
            p = p->prev;
            continue;
        }
        // A multiplier before the bridge word counts the bridges, each with
        // its pair of locants (1,4:5,8-dimethano).
        if (IsMultiplier(p->prev) && p->count == 1 && p->prev->value > 1) {
            p->count = p->prev->value;
            p->name = p->prev->name + p->name;
            Remove(p->prev);
        }
        for (int r = 0; r < p->count; ++r) {
            LigandNode* a1 = LocantBefore(p, t, -1, false);
            LigandNode* a2 = a1 ? LocantBefore(a1, t, -1, false) : nullptr;
            if (!a2) a1 = nullptr;
            // With more locants than one pair, the leftmost pair is used first.
            while (a2) {
                LigandNode* before = LocantBefore(a2, t, -1, false);
                LigandNode* further = before ? LocantBefore(before, t, -1, false) : nullptr;
                if (!further) break;
                a1 = before;
                a2 = further;
            }
            LigandNode bridge(*p);
            bridge.count = 1;
            bridge.NumberAtoms(0, 9999, t->HighestNumericLocant());
            MergeAmbigs(&bridge);
            // A bridge that has no ends of its own yet bonds by its end atoms.
            if (bridge.freeValences.size() < 2) {
                bridge.freeValences.clear();
                bridge.AddFreeValence(0, 1);
                bridge.AddFreeValence(LastAtom(&bridge), 1);
            }
            t->AttachBivalent(bridge, a2 ? a2->name : std::string(), a1 ? a1->name : std::string(), false);
            t->name = (a2 ? a2->name + "," + a1->name + "-" : std::string()) + p->name + "-" + t->name;
            if (a2) {
                Remove(a2);
                Remove(a1);
            }
        }
        LigandNode* before = p->prev;
        Remove(p);
        changed = true;
        p = before;
    }
}
