/*
 * Turns a perceived ring's unordered atom set into a cyclic list and keeps a movable position on
 * it. kvRingOrder picks a start atom and its two ring neighbours, follows the ring's bonds between
 * them and can convert the result to bonds. kvRingTransit stores that list with a current entry
 * and its two neighbours, which the stepping, reversing and re-basing methods must keep in
 * agreement. kvRingTransit_WithAngles adds lists of bonds, vectors and angles running parallel to
 * the members, so whatever reorders the members must reorder these too.
 */
#include "perception/kvRingWalk.h"

#include "core/kvCTab.h"
#include "core/kvLog.h"
#include "core/kvMolecule.h"
#include "core/kvMolGeometry.h"
#include "core/kvSet.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

const char kBadRing[] = "kvRT/MT/Bad ring";

// The two neighbours of atom a along the ring's own bonds, ascending. Without
// a bond set (a ring given by its atoms only) every neighbour in the atom set
// counts. Any other number of them means the atoms are not one cycle.
std::array<int16_t, 2> TwoRingNeighbours(const kvCTab& ctab, const kvRing& ring, int16_t a) {
    std::array<int16_t, 2> found{};
    int count = 0;
    const bool byBonds = !ring.bonds.IsEmpty();
    for (int j = 0; j < ctab.NumNeighbours(a); ++j) {
        const int16_t b = ctab.NeighbourAtom(a, j);
        if (!ring.atoms.Contains(b)) continue;
        // A bond across the ring joins two of its atoms without belonging to it, and would
        // otherwise count as a third neighbour.
        if (byBonds && !ring.bonds.Contains(ctab.NeighbourBond(a, j))) continue;
        if (count == 2) throw std::runtime_error("kvRingOrder: ring atoms do not form one cycle");
        found[count++] = b;
    }
    if (count != 2) throw std::runtime_error("kvRingOrder: ring atoms do not form one cycle");
    // Ascending order makes the result independent of the neighbour list, and lets a walk without
    // direction 1 or 2 set off towards the lower-numbered neighbour.
    if (found[1] < found[0]) std::swap(found[0], found[1]);
    return found;
}

// Atom with the smallest y, or -1 for an empty set. The strict comparison leaves a tie with the
// atom met first.
int16_t LowestAtom(const kvMolecule& molecule, const kvSet& atoms) {
    int16_t best = -1;
    for (int16_t a = atoms.FirstMember(); a >= 0; a = atoms.NextMember(a))
        if (best < 0 || molecule.AtomPos(a).y < molecule.AtomPos(best).y) best = a;
    return best;
}

// Fills out[0], out[1] and out[n-1].
void PlaceStart(const kvMolecule& molecule, const kvCTab& ctab, const kvRing& ring, int32_t direction,
                std::vector<int16_t>& out) {
    const int16_t first = (direction == 1 || direction == 2) ? LowestAtom(molecule, ring.atoms)
                                                             : ring.atoms.FirstMember();
    const std::array<int16_t, 2> both = TwoRingNeighbours(ctab, ring, first);
    int16_t second = both[0];
    int16_t last = both[1];
    if (direction == 1 || direction == 2) {
        const double toLower = kvBondDirection(molecule, first, both[0]);
        const double toHigher = kvBondDirection(molecule, first, both[1]);
        // Direction 1 sets off along the bond with the larger direction value, direction 2 along
        // the smaller. With equal values 1 takes the lower-numbered neighbour and 2 the higher, so
        // the two still run opposite ways round.
        const bool lowerFirst = direction == 1 ? toLower >= toHigher : toLower < toHigher;
        if (!lowerFirst) std::swap(second, last);
    }
    out.front() = first;
    out[1] = second;
    out.back() = last;
}

// Throws on a repeated atom. As the list is as long as the ring's atom set, a walk without repeats
// has visited each ring atom once; two separate triangles given as one ring of six would come back
// to the start early and fail here.
void CheckClosed(const std::vector<int16_t>& out, int atomCount) {
    kvSet seen(atomCount);
    for (int16_t a : out) {
        if (seen.Contains(a)) throw std::runtime_error("kvRingOrder: ring atoms do not form one cycle");
        seen.Add(a);
    }
}

// Brings the element at places to the front. The double remainder also takes negative or oversized
// shifts: -1 on six elements becomes 5.
template <class T> void RotateLeft(std::vector<T>& v, int32_t places) {
    if (v.empty()) return;
    const auto n = static_cast<int32_t>(v.size());
    std::rotate(v.begin(), v.begin() + ((places % n) + n) % n, v.end());
}

} // namespace

void kvRingOrder(kvMolecule& molecule, int32_t ring, std::vector<int16_t>& out, int32_t mode,
                 int32_t direction) {
    const kvRingInfo& info = molecule.PerceiveOrThrow()->GetRingInfo();
    if (ring < 0 || ring >= info.NumRings()) throw std::runtime_error(kBadRing);
    const kvRing& r = info.Ring(ring);
    const kvCTab& ctab = *molecule.GetCTab();
    const int n = r.Size();
    // The start fills out[0], out[1] and out[n-1], which are three different slots only from n = 3
    // on.
    if (n < 3) throw std::runtime_error("kvRingOrder: ring atoms do not form one cycle");

    out.assign(static_cast<size_t>(n), -1);
    PlaceStart(molecule, ctab, r, direction, out);
    // Each atom has two ring neighbours, so the next one is whichever the walk did not just come
    // from. For n = 6 this fills slots 2 to 4; for n = 3 it does not run.
    for (int k = 2; k <= n - 2; ++k) {
        const std::array<int16_t, 2> both = TwoRingNeighbours(ctab, r, out[k - 1]);
        out[k] = both[0] == out[k - 2] ? both[1] : both[0];
    }
    CheckClosed(out, molecule.GetNA());

    if (mode != 1) return;
    // Entry i becomes the bond from atom i to atom i + 1, the last one closing the ring. A second
    // list is needed because the atoms are still read while the bonds are written.
    std::vector<int16_t> bonds(out.size());
    for (int i = 0; i < n; ++i) bonds[i] = ctab.BondBetween(out[i], out[(i + 1) % n]);
    out.swap(bonds);
}

// --- kvRingTransit -----------------------------------------------------------

kvRingTransit::kvRingTransit(kvMolecule* mol, int32_t ringIndex, int32_t walkMode, int32_t walkDirection)
    : molecule(mol) {
    kvRingTransit::Setup(ringIndex, walkMode, walkDirection);
}

kvRingTransit::~kvRingTransit() = default;

void kvRingTransit::Setup(int32_t ringIndex, int32_t walkMode, int32_t walkDirection) {
    // Laid out in place, so that a walk set up again (as the walk with angles is) keeps its list.
    try {
        kvRingOrder(*molecule, ringIndex, members, walkMode, walkDirection);
    } catch (...) {
        // The order may have failed halfway through the list, so the walk is left empty, with no
        // current atom, before the error goes on.
        members.clear();
        size = 0;
        prevAtom = curAtom = nextAtom = -1;
        throw;
    }
    ring = ringIndex;
    mode = walkMode;
    direction = walkDirection;
    size = static_cast<int32_t>(members.size());
    position = 0;
    // Without this reset MoveTo would return early if the new first member equals the old current
    // one, keeping neighbours from the previous ring.
    curAtom = -1;
    MoveTo(members[0]);
}

// Makes atom the current entry by searching the members; one not in the list throws and leaves the
// position as it was. In a walk set up with mode 1 the entries, and so these numbers, are bonds.
void kvRingTransit::MoveTo(int16_t atom) {
    if (atom == curAtom && curAtom >= 0) return;
    const auto it = std::find(members.begin(), members.end(), atom);
    if (it == members.end()) throw std::runtime_error(kBadRing);
    position = static_cast<int32_t>(it - members.begin());
    curAtom = atom;
    prevAtom = members[(position + size - 1) % size];
    nextAtom = members[(position + 1) % size];
}

void kvRingTransit::Advance() {
    prevAtom = curAtom;
    curAtom = nextAtom;
    position = (position + 1) % size;
    nextAtom = members[(position + 1) % size];
}

void kvRingTransit::Retreat() {
    nextAtom = curAtom;
    curAtom = prevAtom;
    // Adding size before subtracting keeps the remainder from going negative: from position 0 of
    // six this gives 5.
    position = (position + size - 1) % size;
    prevAtom = members[(position + size - 1) % size];
}

// An atom not in the list yields 0, the same answer as the first member.
int32_t kvRingTransit::PositionOf(int16_t atom) const {
    if (atom == curAtom) return position;
    const auto it = std::find(members.begin(), members.end(), atom);
    return it == members.end() ? 0 : static_cast<int32_t>(it - members.begin());
}

// Steps forward from a to b in the present walking sense, 0 if they are equal. With six members,
// from position 4 to position 1 is (1 - 4 + 6) % 6 = 3.
int32_t kvRingTransit::StepsBetween(int16_t a, int16_t b) const {
    return (PositionOf(b) - PositionOf(a) + size) % size;
}

// The current atom stays current while its neighbours change sides and its position is mirrored: 1
// of six becomes 4.
void kvRingTransit::Reverse() {
    std::reverse(members.begin(), members.end());
    std::swap(prevAtom, nextAtom);
    position = size - position - 1;
    if (direction == 1)
        direction = 2;
    else if (direction == 2)
        direction = 1;
}

// Rotates the list so that atom comes first and is current. The cyclic order is unchanged, so the
// neighbours set by MoveTo remain right. If atom is already first nothing changes, the current
// entry included.
void kvRingTransit::StartAt(int16_t atom) {
    if (members[0] == atom) return;
    MoveTo(atom);
    RotateLeft(members, position);
    position = 0;
}

// Borrows the walk's own position for one full round, then puts the current atom back.
void kvRingTransit::Dump() {
    const int16_t current = curAtom;
    MoveTo(members[0]);
    kvLog << "Index   Prev  Cur  Next\n";
    for (int32_t i = 0; i < size; ++i) {
        kvLog.Printf("%4d %6d %5d %4d\n", i, prevAtom, curAtom, nextAtom);
        Advance();
    }
    MoveTo(current);
}

// --- kvRingTransit_WithAngles ------------------------------------------------

kvRingTransit_WithAngles::kvRingTransit_WithAngles(kvMolecule* mol, int32_t ringIndex, int32_t walkDirection)
    : kvRingTransit(mol, ringIndex, 0, walkDirection) {
    // The base constructor has laid out just the members; this second setup also fills the step
    // lists.
    kvRingTransit_WithAngles::Setup(ringIndex, 0, walkDirection);
}

kvRingTransit_WithAngles::~kvRingTransit_WithAngles() = default;

// Step i leads from member i to member i + 1, the last one back to member 0. The walk mode is
// ignored, since the steps need atoms as members. Vectors and angles come from the atom positions
// at the time of this call, and the angles use x and y alone.
void kvRingTransit_WithAngles::Setup(int32_t ringIndex, int32_t /*walkMode*/, int32_t walkDirection) {
    kvRingTransit::Setup(ringIndex, 0, walkDirection);
    const kvCTab& ctab = *molecule->GetCTab();
    stepBonds.assign(static_cast<size_t>(size), -1);
    stepVectors.assign(static_cast<size_t>(size), kvPoint3());
    stepAngles.assign(static_cast<size_t>(size), kvAngle());
    for (int32_t i = 0; i < size; ++i) {
        const int16_t from = members[i];
        const int16_t to = members[(i + 1) % size];
        stepBonds[i] = ctab.BondBetween(from, to);
        stepVectors[i] = kvPoint3::Between(*molecule->GetAtom(from), *molecule->GetAtom(to));
        stepAngles[i] = kvAngle(kvDirection(stepVectors[i].y, stepVectors[i].x));
    }
}

void kvRingTransit_WithAngles::RotateStepsLeft(int32_t places) {
    RotateLeft(stepBonds, places);
    RotateLeft(stepAngles, places);
    RotateLeft(stepVectors, places);
}

// Each step now runs backwards, so its vector is negated and its angle turned by half a circle.
// Reversing alone leaves the lists one place off: members a b c d have steps ab bc cd da, which
// reverse to da cd bc ab, while members d c b a need cd first. Rotating left by one restores the
// match.
void kvRingTransit_WithAngles::Reverse() {
    kvRingTransit::Reverse();
    std::reverse(stepBonds.begin(), stepBonds.end());
    std::reverse(stepVectors.begin(), stepVectors.end());
    std::reverse(stepAngles.begin(), stepAngles.end());
    for (kvPoint3& v : stepVectors) v = kvPoint3(-v.x, -v.y, -v.z);
    for (kvAngle& a : stepAngles) a.AddInPlace(kvPi);
    RotateStepsLeft(1);
}

void kvRingTransit_WithAngles::StartAt(int16_t atom) {
    if (members[0] == atom) return;
    MoveTo(atom);
    // Taken before the base call, which resets position to 0; the step lists must turn by the same
    // amount as the members.
    const int32_t shift = position;
    kvRingTransit::StartAt(atom);
    RotateStepsLeft(shift);
}

void kvRingTransit_WithAngles::Dump() {
    const int16_t current = curAtom;
    MoveTo(members[0]);
    kvLog << "Index    PrevAt  CurAt  NextAt   PrevBd  NextBd    PrevAng  NextAng\n";
    for (int32_t i = 0; i < size; ++i) {
        kvLog.Printf("%4d %8d %7d %6d %7d %8d %10d %8d\n", i, prevAtom, curAtom, nextAtom, PrevBond(), NextBond(),
                     kvRadToDegRounded(PrevAngle().Value()), kvRadToDegRounded(NextAngle().Value()));
        Advance();
    }
    MoveTo(current);
}
