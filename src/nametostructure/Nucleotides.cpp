// Nucleosides by name, with deoxy terms at their primed sugar positions
// (2'-deoxyadenosine): each hydroxyl named gives way to a hydrogen. A group
// named at the imidazole nitrogen of a purine nucleoside (7-methylguanosine)
// makes it the purinium cation: that nitrogen has no hydrogen to give up,
// and the sugar holds the other one.
#include "core/kvCTab.h"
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

// Whether atom a, with its two neighbours, closes a five-membered ring.
bool InFiveMemberedRing(LigandNode& n, int16_t a) {
    const kvCTab* table = n.fragment.GetCTab();
    if (!table || table->NumNeighbours(a) != 2) return false;
    const int16_t b = table->NeighbourAtom(a, 0), c = table->NeighbourAtom(a, 1);
    for (int i = 0; i < table->NumNeighbours(b); ++i) {
        const int16_t x = table->NeighbourAtom(b, i);
        if (x == a || x == c) continue;
        for (int j = 0; j < table->NumNeighbours(x); ++j) {
            const int16_t y = table->NeighbourAtom(x, j);
            if (y != b && y != a && table->BondBetween(y, c) >= 0) return true;
        }
    }
    return false;
}

// An uncharged ring nitrogen of a five-membered ring with a double bond and
// no hydrogen: the nitrogen a group can reach only as a cation.
bool IsQuaternisableNitrogen(LigandNode& n, int16_t a) {
    return a >= 0 && n.AtomElement(a) == 7 && n.AtomCharge(a) == 0 && n.FreeHydrogens(a, false) == 0 &&
           (n.CountBondsOfOrder(a, 2) + n.CountBondsOfOrder(a, 6)) > 0 && InFiveMemberedRing(n, a);
}

// The groups written before the nucleoside at such a nitrogen: its charge
// becomes +1, so that the group attaches there.
void ChargeSubstitutedNitrogens(LigandNode* n) {
    for (LigandNode* l = n->prev; l && (IsLocant(l) || IsMultiplier(l) || IsSubstituent(l)); l = l->prev) {
        if (!IsLocant(l)) continue;
        LigandNode* group = l->next;
        while (IsLocant(group))
            group = group->next;
        if (IsMultiplier(group)) group = group->next;
        if (!IsSubstituent(group)) continue;
        const int16_t a = n->FindLocant(l->name, false, false);
        if (IsQuaternisableNitrogen(*n, a)) n->SetAtomCharge(a, 1);
    }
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
        ChargeSubstitutedNitrogens(n);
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
