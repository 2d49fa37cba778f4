// Nucleosides by name, with deoxy terms at their primed sugar positions
// (2'-deoxyadenosine): each hydroxyl named gives way to a hydrogen.
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

// The carbon at the locant and its terminal hydroxyl oxygen, when it has one.
bool HydroxylAt(LigandNode& n, const std::string& locant, int16_t& carbon, int16_t& oxygen) {
    carbon = n.FindLocant(locant, false, false);
    oxygen = carbon >= 0 ? n.NeighbourByBond(carbon, 8, 1, 1) : -1;
    return oxygen >= 0;
}

} // namespace

void nomTree::BuildNucleotides() {
    bool seen = false;
    for (LigandNode* n = root; n; n = n->next) {
        if (!IsNucleotide(n)) continue;
        seen = true;
        if (n->next) {
            // Endings and phosphate words after a nucleoside are not read here.
            n = ReplaceByAlternative(n);
            continue;
        }
        ApplyNucleosideDeoxy(n);
        // A nucleoside word without a further ending is the whole parent.
        n->type = kTypeRoot;
        changed = true;
    }
    if (seen) PrefixElementLocants();
}

void nomTree::ApplyNucleosideDeoxy(LigandNode* n) {
    LigandNode* d = n->prev;
    if (!IsDeoxy(d)) return;
    if (IsMultiplier(d->prev)) {
        d->name = d->prev->name + d->name;
        d->count = d->prev->value;
        Remove(d->prev);
    }
    for (int k = 0; k < d->count; ++k) {
        LigandNode* l = d->prev;
        int16_t carbon = -1, oxygen = -1;
        if (IsLocant(l) && l->name != "5'" && HydroxylAt(*n, l->name, carbon, oxygen)) {
            n->name = l->name + "-" + d->name + n->name;
            Remove(l);
        } else {
            bool found = false;
            for (const char* position : {"2'", "3'", "5'"})
                if ((found = HydroxylAt(*n, position, carbon, oxygen))) break;
            if (!found) throw ChemNameExceptionVerbose(1, "Could not understand deoxy multiplier'");
            n->name = d->name + n->name;
        }
        n->SetAtomElement(oxygen, 1);
        n->InvertStereoParity(carbon);
    }
    Remove(d);
    changed = true;
}
