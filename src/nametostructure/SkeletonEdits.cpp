// Edits of a parent's ring skeleton: indicated hydrogen.
#include "nametostructure/NameTokens.h"

bool LigandNode::PlaceIndicatedHydrogen(const nomToken* locant) {
    int16_t atom = -1;
    if (locant) {
        atom = FindLocant(locant->name + "hydro", true, true);
        if (atom < 0) atom = FindLocant(locant->name, true, true);
        if (atom >= 0 && BondOrderSum(atom) < 5) SetAtomValence(atom, BondOrderSum(atom) + 2);
    } else {
        // First an aromatic atom without a double bond, then any.
        for (int pass = 0; pass < 2 && atom < 0; ++pass) {
            for (int16_t i = 0; i < AtomCount(); ++i) {
                const int aromatic = CountBondsOfOrder(i, 6);
                if (aromatic == 0 || AtomValence(i) != 0 || (pass == 0 && CountBondsOfOrder(i, 2) > 0))
                    continue;
                const int room = ValenceExpansion(AtomElement(i) - AtomCharge(i)) + (aromatic < 3 ? 1 : 0);
                if (room < NeighbourCount(i)) continue;
                SetAtomValence(i, BondOrderSum(i) + 2);
                atom = i;
                break;
            }
        }
    }
    if (atom < 0) throw ChemNameExceptionVerbose(2, "Could not locate aromatic atom");
    if (locant) name = "(" + locant->name + "H)-" + name;
    return true;
}
