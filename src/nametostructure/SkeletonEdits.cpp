// Edits of a parent's ring skeleton: indicated hydrogen, and the carbon a
// homo term inserts.
#include <cctype>
#include <cstdlib>
#include <string>

#include "core/kvAtom.h"
#include "core/kvCTab.h"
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
    // The lookup uses the number without its letter, while the new carbon takes the full text: for
    // 4a the carbon is attached to atom 4 and named 4a.
    const int16_t a = FindLocant(NumericPart(h), false, false);
    if (a < 0) throw ChemNameExceptionVerbose(2, "Could not locate homo atom");
    const int16_t b = k.empty() ? FindNextLocant(NumericPart(h)) : FindLocant(NumericPart(k), false, false);
    const int16_t c = fragment.AddAtom(kvAtom::Create(6, 0, 0));
    fragment.DiscardPerception();
    // With a second atom the carbon goes in between, the old bond giving way to two single ones.
    // Without one it is only attached to the first atom.
    if (b >= 0) {
        RemoveBond(a, b);
        AddBond(b, c, 1);
    }
    AddBond(a, c, 1);
    if (!locants.count(h)) AddLocant(h, c);
    return true;
}

// An atom can have several entries, and each is judged by itself: two single free valences do not
// count as a double one.
bool LigandNode::HasDoubleFreeValence(int16_t atom) const {
    const auto [first, last] = freeValences.equal_range(atom);
    for (auto v = first; v != last; ++v)
        if (v->second >= 2) return true;
    return false;
}

bool LigandNode::PlaceIndicatedHydrogen(const nomToken* locant) {
    int16_t atom = -1;
    if (locant) {
        // An atom recorded under the locant with hydro appended is preferred to the one with the
        // plain locant.
        atom = FindLocant(locant->name + "hydro", true, true);
        if (atom < 0) atom = FindLocant(locant->name, true, true);
        // A lambda locant's higher valence stays (1H-1lambda6-thiophene).
        if (atom >= 0 && BondOrderSum(atom) < 5 && AtomValence(atom) < BondOrderSum(atom) + 2)
            SetAtomValence(atom, BondOrderSum(atom) + 2);
    } else {
        // First an aromatic atom without a double bond, then any; an atom
        // with a double free valence (the carbon of an ylidene, which leaves
        // the ring's double bonds itself) or of another element than carbon
        // and nitrogen (the sulfur of thiophene) last.
        for (int pass = 0; pass < 3 && atom < 0; ++pass) {
            for (int16_t i = 0; i < AtomCount(); ++i) {
                const int aromatic = CountBondsOfOrder(i, 6);
                // Atoms with an explicit valence are passed over, so a second call without a
                // locant does not choose the atom that an earlier call has set.
                if (aromatic == 0 || AtomValence(i) != 0 || (pass == 0 && CountBondsOfOrder(i, 2) > 0) ||
                    (pass < 2 && (HasDoubleFreeValence(i) || (AtomElement(i) != 6 && AtomElement(i) != 7))))
                    continue;
                // Subtracting the charge looks up an ion as the neutral element with as many
                // electrons: a nitrogen cation gives 7 - 1 = 6, as carbon. Atoms with three or
                // more aromatic bonds get no extra place.
                const int room = ValenceExpansion(AtomElement(i) - AtomCharge(i)) + (aromatic < 3 ? 1 : 0);
                if (room < NeighbourCount(i)) continue;
                // Stored valences are one above the bonding number, so adding 2 to the bond order
                // sum leaves room for exactly one more hydrogen: a sum of 3 is stored as 5,
                // meaning four bonds.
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

void LigandNode::BridgeAtoms(LigandNode& n, int16_t a, int16_t b) {
    if (!fragment.IsValidAtomIndex(a) || !fragment.IsValidAtomIndex(b) || n.AtomCount() == 0)
        throw ChemNameExceptionVerbose(2, "Could not identify locant");
    DropNitrogenLocants(n);
    // This count is the index that the first atom of n will have after AddMolecule. That one atom
    // takes both bonds of the bridge, to a and to b.
    const auto o = static_cast<int16_t>(AtomCount());
    kvMolecule incoming(n.fragment);
    fragment.AddMolecule(incoming, true);
    fragment.DiscardPerception();
    AddBond(a, o, 1);
    AddBond(b, o, 1);
    MergeStereoDescriptors(n, o);
    MergeLocantNames(n, o);
    // However many free valences n has, a single one of order 1 is added here, at the bridging
    // atom.
    if (!n.freeValences.empty()) AddFreeValence(o, 1);
}

void LigandNode::InsertBetweenLocants(LigandNode& n, const std::string& p) {
    const std::string number = NumericPart(p);
    // A primed locant, one without digits or one of more than six digits gives -1, which also
    // rules out a preceding locant. The length limit keeps the number within the range of long and
    // int.
    const long k = number.empty() || number.size() > 6 || number.find('\'') != std::string::npos
                       ? -1
                       : std::strtol(number.c_str(), nullptr, 10);
    const int16_t at = FindLocant(p, false, true);
    // The neighbour is the atom one number lower, so k must be at least 2: for p = 3 the first
    // atom of n goes between atoms 2 and 3.
    const int16_t before = k > 1 ? FindLocant(std::to_string(k - 1), false, true) : int16_t(-1);
    if (at < 0 || n.AtomCount() == 0) throw ChemNameExceptionVerbose(2, "Could not identify locant '" + p + "'");
    const auto o = static_cast<int16_t>(AtomCount());
    kvMolecule incoming(n.fragment);
    fragment.AddMolecule(incoming, true);
    fragment.DiscardPerception();
    AddBond(at, o, 1);
    if (before < 0) throw ChemNameExceptionVerbose(2, "Could not identify locant '" + p + "'");
    AddBond(before, o, 1);
    RemoveBond(at, before);
    const int16_t one = FindLocant("1", false, true), oxygen = FindLocant("o1", false, true);
    if (one >= 0 && oxygen >= 0) {
        const kvCTab* table = fragment.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
        const int16_t bond = table ? table->BondBetween(one, oxygen) : int16_t(-1);
        // A double bond between the atoms named 1 and o1 is lowered to a single one; other orders
        // stay.
        if (bond >= 0 && BondOrder(bond) == 2) SetBondOrder(bond, 1);
    }
    // The numbers are shifted before the name is given, so that p is free for the inserted atom:
    // the old 3 moves on and the new atom becomes 3.
    ShiftNumericLocants(1, static_cast<int>(k));
    SetLocant(p, o);
    MergeStereoDescriptors(n, o);
}
