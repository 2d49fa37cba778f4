// Rings named with -oline (2-oxazoline, 3-pyrroline): the one double bond of
// the ring from the locant written before the name to the next ring atom.
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

void nomTree::ApplyOlineRings() {
    for (LigandNode* p = root; p; p = p->next) {
        if (!IsRootLike(p) || p->subtype != kSubOline) continue;
        MergeAmbigs(p);
        LigandNode* locant = IsLocant(p->prev) && p->FindLocant(p->prev->name, false, false) >= 0 &&
                                     p->FindNextLocant(p->prev->name) >= 0
                                 ? p->prev
                                 : nullptr;
        LigandNode ene("ene", kTypeSuffix, kSubBondChange, "2");
        p->SetBondOrderAtLocants(ene, *this, locant ? locant->name : std::string(), std::string());
        if (locant) {
            p->name = locant->name + "-" + p->name;
            if (p->separator == 'a' || p->separator == '-') p->separator = locant->separator;
            Remove(locant);
        }
        p->subtype = kSubHeterocyc;
        changed = true;
    }
}
