// Whole-molecule operations: splitting what was read into connected
// molecules, completing a molecule with hydrogen atoms and free-valence marks,
// and its molecular weight.
#include "propengine/AtomTypes.h"
#include "propengine/EngineErrors.h"
#include "propengine/LibraryState.h"
#include "propengine/Molecule.h"
#include "propengine/TextUtilities.h"

#include <utility>

namespace propengine {

namespace {
// The text with this number goes into the exception raised for lone pairs. The same method catches
// that exception, so its callers see only the result -1.
constexpr int kMessageHydrogensNotAllowed = 105;

// Neighbour lists are counted from 1, so the loop runs to NeighbourCount inclusive. Only the atom
// number in a slot changes; the bond order kept under the same slot number still belongs to the
// same bond.
void ReplaceNeighbour(AtomRecord& atom, int32_t from, int32_t to)
{
    for (int k = 1; k <= atom.NeighbourCount; ++k)
        if (atom.Neighbours[k] == from) atom.Neighbours[k] = static_cast<int16_t>(to);
}
} // namespace

// Swaps two positions and then renames both atoms in the lists of their neighbours. This works
// only if the two atoms are not bonded to each other and share no neighbour: with a common
// neighbour, the second loop would rename the entry that the first has just written. Rozklad meets
// the condition, because it swaps an atom of the current part with one outside it.
void CMolUnit::ExchangeAtoms(int32_t j, int32_t a)
{
    if (j == a) return;
    std::swap(Atoms[j], Atoms[a]);
    const AtomRecord& atA = Atom(a);
    for (int k = 1; k <= atA.NeighbourCount; ++k) ReplaceNeighbour(Atom(atA.Neighbours[k]), j, a);
    const AtomRecord& atJ = Atom(j);
    for (int k = 1; k <= atJ.NeighbourCount; ++k) ReplaceNeighbour(Atom(atJ.Neighbours[k]), a, j);
}

// Regroups the atoms so that each connected part fills one unbroken range, and rebuilds
// MoleculeEnds from those ranges. For five atoms with bonds 1-3 and 2-5, the first part brings
// atom 3 to position 2 and ends at 2. The old atom 2, now at 3, is joined by atom 5 at position 4,
// and the single atom left takes position 5. The ends become 2, 4 and 5.
void CMolUnit::Rozklad()
{
    if (MoleculeCount <= 0) return;
    // Has to be read before the ends are cleared below.
    const int32_t n = MoleculeEnds[MoleculeCount];
    for (int32_t i = 1; i <= n; ++i) Atom(i).Mark = 0;
    for (int32_t k = 1; k <= MoleculeCount; ++k) MoleculeEnds[k] = 0;
    MoleculeCount = 0;
    int32_t a = 0;
    int32_t start = 1;
    do {
        // The model holds at most 500 molecules: the last one takes every
        // part that is left.
        if (MoleculeCount == kMaxMolecules - 1) {
            for (int32_t i = start; i <= n; ++i) Atom(i).Mark = 1;
            MoleculeEnds[++MoleculeCount] = n;
            break;
        }
        int32_t count = 0;
        // The loop below takes a nonzero Mark as membership in the part that contains start. Marks
        // of finished parts stay set but do no harm, since both the next start and the loop over j
        // lie behind them.
        Prechod_cez_graf(start, count);
        ++MoleculeCount;
        for (int32_t j = start; j <= n; ++j) {
            if (Atom(j).Mark == 0) continue;
            ++a;
            // The marked atom moves down to the next free position a. Whatever stood there is
            // unmarked and moves up to j, which the loop has already reached, so no atom is
            // skipped.
            ExchangeAtoms(j, a);
        }
        MoleculeEnds[MoleculeCount] = a;
        start = a + 1;
    } while (start <= n);
}

// Opens a gap of n positions behind molecule m by moving all later molecules up. With ends 3 and
// 5, m = 1 and n = 2, atom 5 goes to 7 and atom 4 to 6, and the ends become 3 and 7. The end of m
// itself stays at 3, because AppendBondedAtom moves it forward as it fills the gap.
void CMolUnit::Posun_indexov_pred_pridanim_atomov(uint8_t m, int32_t n)
{
    if (!NewAtom(n)) throw std::length_error("there are too many atoms");
    // Runs from the last atom down, so that no record is overwritten before it has been copied.
    // The neighbours of a moved atom move by the same n, which is why their numbers are raised
    // too.
    for (int32_t i = MoleculeEnds[MoleculeCount]; i >= MoleculeEnds[m] + 1; --i) {
        AtomRecord& copy = Atom(i + n);
        copy = Atom(i);
        for (int k = 1; k <= copy.NeighbourCount; ++k) copy.Neighbours[k] = static_cast<int16_t>(copy.Neighbours[k] + n);
    }
    for (int32_t k = m + 1; k <= MoleculeCount; ++k) MoleculeEnds[k] += n;
}

// Puts a new atom directly behind molecule m and bonds it to p in both lists. The position must
// already be free, either as a gap or as a newly allocated last atom, and p must have a free
// neighbour slot. The new bond becomes the last entry of p, which ScanForMissingBonds makes use
// of.
void CMolUnit::AppendBondedAtom(uint8_t m, int32_t p, uint8_t type, uint8_t order)
{
    const int32_t q = MoleculeEnds[m] + 1;
    AtomRecord& added = Atom(q);
    // A gap position still holds the record of the atom that was moved away, so everything is
    // reset first.
    added = AtomRecord{};
    added.AtomType = type;
    added.Colour = AtomTypeTable[type].TypeColour;
    added.NeighbourCount = 1;
    added.Neighbours[1] = static_cast<int16_t>(p);
    added.BondOrders[1] = order;
    added.Charge = 0;
    AtomRecord& atom = Atom(p);
    const int k = ++atom.NeighbourCount;
    atom.Neighbours[k] = static_cast<int16_t>(q);
    atom.BondOrders[k] = order;
    MoleculeEnds[m] = q;
}

// Turns the terminal atom in the given slot of p into a free-valence mark and writes the order at
// both ends of the bond. The slot on the far side is found by searching for p. No neighbour is
// added or removed, so counts taken by the caller stay valid.
void CMolUnit::ConvertFreeEnd(int32_t p, int slot, uint8_t order)
{
    AtomRecord& atom = Atom(p);
    const int32_t x = atom.Neighbours[slot];
    AtomRecord& end = Atom(x);
    end.AtomType = kTypeFreeValence;
    end.Colour = AtomTypeTable[kTypeFreeValence].TypeColour;
    atom.Colour = AtomTypeTable[atom.AtomType].TypeColour;
    atom.BondOrders[slot] = order;
    for (int k = 1; k <= end.NeighbourCount; ++k)
        if (end.Neighbours[k] == p) end.BondOrders[k] = order;
}

// The scan for missing multiple bonds (apply false: does any atom need an
// action?) and the pass that marks them (apply true).
bool CMolUnit::ScanForMissingBonds(uint8_t m, bool apply)
{
    bool needed = false;
    for (int32_t p = FirstAtom(m); p <= LastAtom(m); ++p) {
        AtomRecord& atom = Atom(p);
        const uint8_t type = atom.AtomType;
        if (type >= kTypeGeneric) continue;
        const int nb = atom.NeighbourCount;
        const int coord = CoordinationTable[type];
        int s = 0;
        // The sum of the orders is compared with the coordination. With a full set of neighbours
        // and orders of at least 1, a sum equal to the coordination means that all bonds are
        // single.
        for (int k = 1; k <= nb; ++k) s += atom.BondOrders[k];
        auto isFreeEnd = [&](int k) {
            const AtomRecord& x = Atom(atom.Neighbours[k]);
            return x.NeighbourCount == 1 && (x.AtomType == kTypeH || x.AtomType == kTypeFreeValence);
        };
        auto isHydrogen = [&](int k) { return Atom(atom.Neighbours[k]).AtomType == kTypeH; };
        auto hasFreeEnd = [&] {
            for (int k = 1; k <= nb; ++k)
                if (isFreeEnd(k)) return true;
            return false;
        };
        // Converts free ends from the last entry down, at most limit of them.
        auto convertDown = [&](uint8_t order, int limit) {
            // Added atoms stand at the end of the neighbour list, so going downwards uses them up
            // before the ends that were drawn.
            for (int k = nb; k >= 1 && limit > 0; --k)
                if (isFreeEnd(k)) {
                    ConvertFreeEnd(p, k, order);
                    --limit;
                }
        };
        switch (type) {
        case kTypeC2: case kTypeO2: case kTypeN2: case kTypeS2: case kTypeSO: case kTypeN2Plus:
        case kTypeP3D2: case kTypeC1: case kTypeN1: case kTypeN1Plus: {
            const bool triple = type == kTypeC1 || type == kTypeN1 || type == kTypeN1Plus;
            // One free end takes the missing double or triple bond. For a coordination of 3 with
            // three single bonds the sum is 3; after the change to order 2 it is 4, and the
            // condition no longer holds.
            if (nb == coord && s == coord && hasFreeEnd()) {
                needed = true;
                if (apply) convertDown(triple ? 3 : 2, 1);
            }
            break;
        }
        case kTypeC22: case kTypeN22Plus:
            if (hasFreeEnd()) {
                needed = true;
                if (apply)
                    for (int k = 1; k <= nb; ++k)
                        if (isFreeEnd(k)) ConvertFreeEnd(p, k, 2);
            }
            break;
        case kTypeP3DMinus: case kTypeSO2:
            // These types take up to two double bonds. For a coordination of 4, a sum of 4
            // converts two ends, while a sum of 5 shows that one double bond is already there and
            // converts one.
            if (nb == coord && (s == coord || s == coord + 1) && hasFreeEnd()) {
                needed = true;
                if (apply) convertDown(2, s == coord ? 2 : 1);
            }
            break;
        case kTypeCAR: {
            int c = 0;
            for (int k = 1; k <= nb; ++k)
                if (isHydrogen(k)) ++c;
            // One hydrogen stays; the others become single-bonded free-valence marks, starting
            // from the last entry.
            if (c >= 2) {
                needed = true;
                if (apply)
                    for (int k = nb; k >= 1 && c > 1; --k)
                        if (isHydrogen(k)) {
                            ConvertFreeEnd(p, k, 1);
                            --c;
                        }
            }
            break;
        }
        case kTypeNAR: {
            bool any = false;
            // Unlike the type above, no hydrogen is kept here.
            for (int k = 1; k <= nb; ++k)
                if (isHydrogen(k)) {
                    any = true;
                    if (apply) ConvertFreeEnd(p, k, 1);
                }
            needed = needed || any;
            break;
        }
        default:
            break;
        }
    }
    return needed;
}

// Fills each typed atom of molecule m up to its coordination with atoms of type h, then lets
// ScanForMissingBonds set multiple bonds. Returns the number of atoms added, or -1.
int32_t CMolUnit::AddHydrogens_or_Valencies_2D(uint8_t m, uint8_t h)
{
    // Every refusal comes before the model changes: the result is then -1.
    try {
        if (m < 1 || m > MoleculeCount || h >= kAtomTypeCount) return -1;
        const int32_t first = FirstAtom(m);
        const int32_t last = LastAtom(m);
        for (int32_t p = first; p <= last; ++p)
            if (Atom(p).AtomType == kTypeLonePair)
                throw EAddHydrogensNotAllowed(std::string(GetMessageText(kMessageHydrogensNotAllowed)));
        // Counted in advance, because the room check and the width of the gap both depend on it.
        // An atom with coordination 4 and two neighbours adds 2.
        int32_t planned = 0;
        for (int32_t p = first; p <= last; ++p) {
            const AtomRecord& atom = Atom(p);
            const uint8_t type = atom.AtomType;
            if (type != kTypeUntyped && type < kTypeGeneric && atom.NeighbourCount <= CoordinationTable[type])
                planned += CoordinationTable[type] - atom.NeighbourCount;
        }
        if (planned > kMaxAtoms - AllocatedAtoms) {
            LastErrorCode = kMessageTooManyAtoms;
            return -1;
        }
        if (planned > 0) {
            // Only a molecule with others behind it needs a gap; the last one can grow into newly
            // allocated atoms.
            if (m < MoleculeCount)
                Posun_indexov_pred_pridanim_atomov(m, planned);
            else if (!NewAtom(planned))
                return -1;
        }
        // The bound last was taken before anything was added, so the appended atoms are not
        // visited themselves.
        for (int32_t p = first; p <= last; ++p) {
            AtomRecord& atom = Atom(p);
            const uint8_t type = atom.AtomType;
            if (type >= kTypeGeneric || atom.NeighbourCount > CoordinationTable[type]) continue;
            // An existing free-valence mark is turned into a hydrogen in place, without a new
            // atom, when hydrogens are asked for and its bond has one of these orders.
            if (type == kTypeFreeValence && h == kTypeH &&
                (atom.BondOrders[1] == 1 || atom.BondOrders[1] == 4 || atom.BondOrders[1] == 5)) {
                atom.AtomType = kTypeH;
                atom.Colour = AtomTypeTable[kTypeH].TypeColour;
            }
            const int missing = CoordinationTable[type] - atom.NeighbourCount;
            for (int k = 0; k < missing; ++k) AppendBondedAtom(m, p, h, 1);
        }
        // Has to follow the filling, since most of its rules ask for a complete set of neighbours.
        if (ScanForMissingBonds(m, false)) ScanForMissingBonds(m, true);
        return planned;
    } catch (const std::exception&) {
        // The lone-pair refusal (EAddHydrogensNotAllowed) and any other failure.
        return -1;
    }
}

int32_t CMolUnit::AddHydrogens_2D(uint8_t m)
{
    const int32_t n = AddHydrogens_or_Valencies_2D(m, kTypeH);
    // AppendBondedAtom leaves the atomic number unset, but MOL_WEIGTH finds masses by it. The new
    // atoms are the last n of the molecule: with an end of 12 and n = 4 they are atoms 9 to 12.
    if (n > 0)
        for (int32_t i = MoleculeEnds[m] - n + 1; i <= MoleculeEnds[m]; ++i) Atom(i).AtomicNumber = 1;
    return n;
}

// Adds the masses by atomic number. An unknown molecule number gives the initial sum, and an
// atomic number outside the table uses entry 0.
Real6 CMolUnit::MOL_WEIGTH(uint8_t m) const
{
    const auto& elements = ElementTable();
    Real6 sum;
    if (m < 1 || m > MoleculeCount) return sum;
    for (int32_t i = FirstAtom(m); i <= LastAtom(m); ++i) {
        const uint8_t z = Atom(i).AtomicNumber;
        const Real6& mass = elements[z < kElementCount ? z : 0].Mass;
        // The sum goes back into a Real6 after each atom, so rounding happens at every step.
        // Adding in a wider type and converting once could change the last digits.
        sum = Real6::From(sum.Value() + mass.Value());
    }
    return sum;
}

} // namespace propengine
