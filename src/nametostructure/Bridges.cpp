// Bridged fused ring systems: a bridge word (methano, ethano, epoxy ...)
// between two atoms of the ring parent after it, its locants the two
// bridgeheads (1,4-dihydro-1,4-methanonaphthalene). The bridge atoms are
// numbered on from the parent's highest number.
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

int16_t BridgeheadAtom(LigandNode& t, const LigandNode* locant) {
    return locant ? t.FindLocant(locant->name, true, true) : t.FindAtomWithHydrogens(1, 0, -1);
}

} // namespace

void nomTree::AttachBridges() {
    for (LigandNode* p = Last(); p;) {
        LigandNode* t = p->next;
        if (!IsMethanoBridge(p) || !IsRootLike(t) || t->RingCount() < 1) {
            p = p->prev;
            continue;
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
            bridge.NumberAtoms(0, 9999, t->HighestNumericLocant());
            MergeAmbigs(&bridge);
            // The two ends are bonded to the bridgeheads below.
            bridge.freeValences.clear();
            const int16_t first = BridgeheadAtom(*t, a2), second = BridgeheadAtom(*t, a1);
            if (first < 0 || second < 0 || first == second)
                throw ChemNameExceptionVerbose(2, "Could not identify locant '" + (a2 ? a2->name : p->name) + "'");
            const int16_t offset = static_cast<int16_t>(t->AtomCount());
            t->AddComponent(bridge);
            t->AddBond(first, offset, 1);
            t->AddBond(second, static_cast<int16_t>(t->AtomCount() - 1), 1);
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
