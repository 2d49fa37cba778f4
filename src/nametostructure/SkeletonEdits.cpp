// Edits of a parent's ring skeleton: indicated hydrogen, and the carbon a
// homo term inserts.
#include <cctype>

#include "core/kvAtom.h"
#include "nametostructure/NameTokens.h"

namespace {

// The digits and primes of a locant (4a gives 4, 2'b gives 2').
std::string NumericPart(const std::string& text) {
    std::string part;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '\'') part += c;
    return part;
}

} // namespace

bool LigandNode::InsertHomoAtom(const std::string& h, const std::string& k) {
    const int16_t a = FindLocant(NumericPart(h), false, false);
    if (a < 0) throw ChemNameExceptionVerbose(2, "Could not locate homo atom");
    const int16_t b = k.empty() ? FindNextLocant(NumericPart(h)) : FindLocant(NumericPart(k), false, false);
    const int16_t c = fragment.AddAtom(kvAtom::Create(6, 0, 0));
    fragment.DiscardPerception();
    if (b >= 0) {
        RemoveBond(a, b);
        AddBond(b, c, 1);
    }
    AddBond(a, c, 1);
    if (!locants.count(h)) AddLocant(h, c);
    return true;
}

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
