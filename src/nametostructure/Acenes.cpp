// Polyacenes named by their ring count: linear acenes (pentacene) and the
// angular aphenes (pentaphene, the middle fusion turned), built by fusing
// benzene rings one after another and numbered as a fused system.
#include "nametostructure/GeneratedSkeletons.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

void nomTree::BuildAcenes() {
    for (LigandNode* a = root; a; a = a->next) {
        LigandNode* m = a->prev;
        if (!IsAcene(a) || !IsMultiplier(m) || m->value <= 3) continue;
        const int w = m->value;
        CheckGeneratedSize(4LL * w + 2, m->name + a->name, true);
        const LigandNode unit(*a);
        for (int i = 1; i < w; ++i) {
            LigandNode ring(unit);
            const int16_t n = static_cast<int16_t>(a->AtomCount());
            if (a->subtype == kSubAphene && i == (w + 1) / 2)
                a->FusePericyclic(ring, {static_cast<int16_t>(n - 2), static_cast<int16_t>(n - 1)}, {0, 1});
            else
                a->FusePericyclic(ring, {static_cast<int16_t>(n - 3), static_cast<int16_t>(n - 2)}, {0, 1});
        }
        a->RenumberFusedSystem();
        a->type = kTypeRoot;
        a->subtype = kSubRoot;
        a->name = m->name + a->name;
        Remove(m);
    }
}
