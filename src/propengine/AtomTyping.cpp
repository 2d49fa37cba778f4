// Typing of the atoms of the last molecule read: untyped carbon, nitrogen,
// oxygen, phosphorus, sulfur and boron atoms by their bonds and charge, then
// the amide and planar corrections of amine nitrogens.
#include "propengine/AtomTypes.h"
#include "propengine/Molecule.h"

#include <iterator>

namespace propengine {

namespace {

// Counts of an atom's entries by bond type: single, double, triple, aromatic, other.
struct BondTypeCounts {
    int s = 0, d = 0, t = 0, a = 0, o = 0;
};

// Entries are read from index 1 up to NeighbourCount. An atom without neighbours gets all counts
// 0, which the AtMost ranges accept, so an uncharged lone carbon becomes kTypeC3.
BondTypeCounts CountBondTypes(const AtomRecord& atom)
{
    BondTypeCounts c;
    for (int k = 1; k <= atom.NeighbourCount; ++k) {
        switch (atom.BondTypes[k]) {
        case 1: ++c.s; break;
        case 2: ++c.d; break;
        case 3: ++c.t; break;
        case 4: ++c.a; break;
        // One bond of another type is enough to keep the atom out of the rule table, as the caller
        // requires o to be 0.
        default: ++c.o; break;
        }
    }
    return c;
}

// Boron is absent because the typing method handles it apart from the rules.
enum class Element { Carbon, Nitrogen, Oxygen, Phosphorus, Sulfur };

// Both ends are inclusive, and the default range holds 0 alone.
struct Range {
    int low = 0, high = 0;
    bool Holds(int v) const { return v >= low && v <= high; }
};

constexpr Range Zero{0, 0};
constexpr Range AtMost(int n) { return {0, n}; }
constexpr Range Exactly(int n) { return {n, n}; }
constexpr Range Any{0, 255};
// A marker outside the charges the rules set, which are 1 and -1; a new rule must not use it as a
// real charge.
constexpr int kKeepCharge = 99;

// One row of typing: a count the row does not mention must be 0; x is the
// number of doubly bonded oxygens (sulfur only).
struct TypingRule {
    Element element;
    // Compared for equality with the atom's charge, so a carbon of charge 2 matches no row and
    // stays untyped.
    int charge;
    Range s, d, t, a, x;
    uint8_t result;
    int setCharge; // the charge a result reached with charge 0 sets, or kKeepCharge
};

// Row order matters for sulfur: with no single bond and one double bond to oxygen, both the
// kTypeS2 row and the kTypeSO row match, and the later one, kTypeSO, wins. Moving kTypeS2 below it
// would change that result. Within the other elements the rows do not overlap.
constexpr TypingRule kRules[] = {
    {Element::Carbon, 0, Zero, Zero, Zero, {2, 3}, Any, kTypeCAR, kKeepCharge},
    {Element::Carbon, 0, Exactly(1), Zero, Zero, Exactly(2), Any, kTypeCAR, kKeepCharge},
    {Element::Carbon, 0, AtMost(2), Zero, Zero, Exactly(1), Any, kTypeCAR, kKeepCharge},
    {Element::Carbon, 0, AtMost(4), Zero, Zero, Zero, Any, kTypeC3, kKeepCharge},
    {Element::Carbon, 0, AtMost(2), Exactly(1), Zero, Zero, Any, kTypeC2, kKeepCharge},
    {Element::Carbon, 0, AtMost(1), Zero, Exactly(1), Zero, Any, kTypeC1, kKeepCharge},
    {Element::Carbon, 0, Zero, Exactly(2), Zero, Zero, Any, kTypeC22, kKeepCharge},
    {Element::Carbon, 1, AtMost(4), Zero, Zero, Zero, Any, kTypeC3Plus, kKeepCharge},

    {Element::Nitrogen, 0, AtMost(3), Zero, Zero, Zero, Any, kTypeN3, kKeepCharge},
    {Element::Nitrogen, 0, Zero, Zero, Zero, Exactly(2), Any, kTypeNAR, kKeepCharge},
    {Element::Nitrogen, 0, AtMost(1), Exactly(1), Zero, Zero, Any, kTypeN2, kKeepCharge},
    {Element::Nitrogen, 0, Zero, Zero, Exactly(1), Zero, Any, kTypeN1, kKeepCharge},
    {Element::Nitrogen, 0, Exactly(4), Zero, Zero, Zero, Any, kTypeN3Plus, 1},
    {Element::Nitrogen, 0, Exactly(2), Exactly(1), Zero, Zero, Any, kTypeN2Plus, 1},
    {Element::Nitrogen, 0, Zero, Exactly(2), Zero, Zero, Any, kTypeN22Plus, 1},
    {Element::Nitrogen, 0, Exactly(1), Exactly(2), Zero, Zero, Any, kTypeNPL3, kKeepCharge},
    {Element::Nitrogen, 0, Exactly(1), Zero, Exactly(1), Zero, Any, kTypeN1Plus, 1},
    {Element::Nitrogen, 1, AtMost(4), Zero, Zero, Zero, Any, kTypeN3Plus, kKeepCharge},
    {Element::Nitrogen, 1, Exactly(2), Exactly(1), Zero, Zero, Any, kTypeN2Plus, kKeepCharge},
    {Element::Nitrogen, 1, Zero, Exactly(2), Zero, Zero, Any, kTypeN22Plus, kKeepCharge},
    {Element::Nitrogen, 1, Exactly(1), Zero, Exactly(1), Zero, Any, kTypeN1Plus, kKeepCharge},

    {Element::Oxygen, 0, AtMost(2), Zero, Zero, Zero, Any, kTypeO3, kKeepCharge},
    {Element::Oxygen, 0, Zero, Exactly(1), Zero, Zero, Any, kTypeO2, kKeepCharge},
    {Element::Oxygen, 0, Exactly(3), Zero, Zero, Zero, Any, kTypeO3Plus, 1},
    {Element::Oxygen, -1, Exactly(1), Zero, Zero, Zero, Any, kTypeO3Minus, kKeepCharge},
    {Element::Oxygen, 1, AtMost(3), Zero, Zero, Zero, Any, kTypeO3Plus, kKeepCharge},

    {Element::Phosphorus, 0, Exactly(5), Zero, Zero, Zero, Any, kTypeP4, kKeepCharge},
    {Element::Phosphorus, 0, AtMost(3), Zero, Zero, Zero, Any, kTypeP3, kKeepCharge},
    {Element::Phosphorus, 0, Exactly(4), Zero, Zero, Zero, Any, kTypeP3Plus, 1},
    {Element::Phosphorus, 0, Exactly(2), Exactly(2), Zero, Zero, Any, kTypeP3DMinus, -1},
    {Element::Phosphorus, 0, AtMost(3), Exactly(1), Zero, Zero, Any, kTypeP3D2, kKeepCharge},
    {Element::Phosphorus, -1, Exactly(2), Exactly(2), Zero, Zero, Any, kTypeP3DMinus, kKeepCharge},
    {Element::Phosphorus, 1, AtMost(4), Zero, Zero, Zero, Any, kTypeP3Plus, kKeepCharge},

    {Element::Sulfur, 0, AtMost(2), Zero, Zero, Zero, Any, kTypeS3, kKeepCharge},
    {Element::Sulfur, 0, Zero, Exactly(1), Zero, Zero, Any, kTypeS2, kKeepCharge},
    {Element::Sulfur, 0, AtMost(2), Exactly(2), Zero, Zero, Exactly(2), kTypeSO2, kKeepCharge},
    {Element::Sulfur, 0, AtMost(2), Exactly(1), Zero, Zero, Exactly(1), kTypeSO, kKeepCharge},
};

// CAR and NAR count as carbon and nitrogen. On false the output argument is left unchanged.
bool ElementOf(const ShortText<8>& symbol, Element& element)
{
    if (symbol == "C" || symbol == "CAR") element = Element::Carbon;
    else if (symbol == "N" || symbol == "NAR") element = Element::Nitrogen;
    else if (symbol == "O") element = Element::Oxygen;
    else if (symbol == "P") element = Element::Phosphorus;
    else if (symbol == "S") element = Element::Sulfur;
    else return false;
    return true;
}

} // namespace

// Types the atoms of the last molecule that still have kTypeUntyped; types set earlier are kept.
// Each atom's bonds are counted, matched against the rules together with its charge, and the
// outcome is written back at the end.
void CMolUnit::URCENIE_TYPOV_PRE_ATOMY()
{
    if (MoleculeCount <= 0) return;
    for (int32_t i = FirstAtom(MoleculeCount); i <= LastAtom(MoleculeCount); ++i) {
        AtomRecord& atom = Atom(i);
        if (atom.AtomType != kTypeUntyped) continue;
        const BondTypeCounts c = CountBondTypes(atom);
        uint8_t result = kTypeUntyped;
        int newCharge = kKeepCharge;
        Element element = Element::Carbon;
        if (c.o == 0 && ElementOf(atom.Symbol, element)) {
            // For the other elements x is 0, which their rows accept through Any.
            const int x = element == Element::Sulfur ? Double_bond_O_is_connected(i) : 0;
            for (const TypingRule& rule : kRules) {
                if (rule.element != element || rule.charge != atom.Charge) continue;
                if (!rule.s.Holds(c.s) || !rule.d.Holds(c.d) || !rule.t.Holds(c.t) || !rule.a.Holds(c.a) ||
                    !rule.x.Holds(x))
                    continue;
                // The scan goes on after a match, so a later row replaces type and charge
                // together. An uncharged nitrogen with four single bonds fails AtMost(3) of
                // kTypeN3, matches Exactly(4), and leaves with kTypeN3Plus and newCharge 1.
                result = rule.result;
                newCharge = rule.setCharge;
            }
        }
        // Standing outside the rule block, this gives boron its type whatever its charge and
        // bonds, even with bond types the rules refuse.
        if (atom.Symbol == "B") {
            result = kTypeB3;
            newCharge = kKeepCharge;
        }
        atom.AtomType = result;
        // An atom that matched nothing keeps kTypeUntyped and takes that row's colour, 13.
        atom.Colour = AtomTypeTable[result].TypeColour;
        if (newCharge != kKeepCharge) atom.Charge = newCharge;
    }
}

// Has to run after the atoms are typed, because it starts from nitrogens that already have
// kTypeN3. The colour needs no update: kTypeN3, kTypeNAM and kTypeNPL3 all have colour 9 in the
// type table.
void CMolUnit::CORRECTIONS_OF_TYPES()
{
    if (MoleculeCount <= 0) return;
    for (int32_t i = FirstAtom(MoleculeCount); i <= LastAtom(MoleculeCount); ++i) {
        AtomRecord& atom = Atom(i);
        if (atom.AtomType != kTypeN3) continue;
        int32_t found = 0;
        // The call needs a variable for found, but the decision rests on the returned count alone.
        if (Carbonyl_group_is_connected(static_cast<uint8_t>(MoleculeCount), i, found) >= 1)
            atom.AtomType = kTypeNAM;
        // Tested second and without an else, so a nitrogen that meets both conditions ends as
        // kTypeNPL3, not kTypeNAM.
        if (Pyrrol_Nitrogen(i)) atom.AtomType = kTypeNPL3;
    }
}

} // namespace propengine
