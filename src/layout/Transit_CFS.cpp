// The free sectors of a drawn ring, read from the molecule coordinates with a
// repair of self-crossing drawings; the bonds of a set that cross each other;
// the angular gaps between the neighbours of an atom.
#include "layout/Transit_CFS.h"

#include "core/kvCTab.h"
#include "core/kvMolecule.h"
#include "layout/SDG.h"
#include "perception/kvLineGeometry.h"
#include "perception/kvRingInfo.h"

#include <algorithm>
#include <cmath>

// There is one side byte per ring position, all 0 at first; the sector derivation starts from that
// state.
Transit_CFS::Transit_CFS(kvMolecule* molecule, int32_t ring, int32_t direction)
    : kvRingTransit_WithAngles(molecule, ring, direction), m_side(size_t(size), 0) {}

Transit_CFS::~Transit_CFS() = default;

void Transit_CFS::Reverse() {
    std::reverse(m_side.begin(), m_side.end());
}

void Transit_CFS::StartAt(int16_t atom) {
    if (members[0] == atom) return;
    // The position has to be read before the base class rotates the members; afterwards it would
    // no longer give the shift that keeps each side byte with its atom.
    const int32_t shift = PositionOf(atom);
    kvRingTransit_WithAngles::StartAt(atom);
    std::rotate(m_side.begin(), m_side.begin() + shift, m_side.end());
}

kvAngleArc Transit_CFS::CurrentSector() const {
    const kvAngle toPrev = PrevAngle();
    const kvAngle toNext = NextAngle();
    return Side() == 0 ? kvAngleArc(toPrev, toNext) : kvAngleArc(toNext, toPrev);
}

namespace {

// An exactly straight atom counts as reflex.
bool IsReflex(const kvAngleArc& arc) {
    return arc.Span(true) >= kvPi;
}

void Toggle(kvSet& set, int16_t atom) {
    set.SetMember(atom, !set.Contains(atom));
}

} // namespace

// Sorts the ring atoms into S (sector below a half turn) and T (the rest), flips both if S
// dominates, then applies the optional repair and forcing before writing the sectors out. A full
// loop of n advances leaves the walk where it began, so the next loop can follow directly. Bd
// records the changes of sense as drawn and is not updated by the later steps.
void SDG::RD_RingSectorsFromDrawing(uint32_t bits, int32_t ring, int32_t /*orientation*/,
                                    std::vector<int16_t>& atoms, std::vector<kvAngleArc>& sectors, kvSet& S,
                                    kvSet& T, kvSet& Bd) {
    Bd = kvSet(m_numBonds);
    S = kvSet(m_numAtoms);
    T = kvSet(m_numAtoms);
    kvSet Z(m_numAtoms);
    Transit_CFS walk(m_mol, ring, 2);
    const int32_t n = walk.Size();

    for (int32_t i = 0; i < n; ++i, walk.Advance())
        (IsReflex(walk.CurrentSector()) ? T : S).Add(walk.CurAtom());
    // The atoms where the turning sense changes, and the bonds between them.
    for (int32_t i = 0; i < n; ++i, walk.Advance()) {
        if (S.Contains(walk.PrevAtom()) == S.Contains(walk.CurAtom())) continue;
        Z.Add(walk.PrevAtom());
        Z.Add(walk.CurAtom());
        Bd.Add(walk.PrevBond());
    }
    const int32_t k = Z.Count();
    const int32_t w = n - k;
    const int32_t A = (S - Z).Count();
    // Atoms next to a change of sense are left out of the vote unless that covers the whole ring.
    // A convex six-ring with every atom in S has k = 0, w = 6 and A = 6 > 3, so its sides flip and
    // S ends up empty; a tie flips nothing.
    const bool majority = k == n ? 2 * S.Count() > n : A > w / 2;
    if (majority) {
        for (int32_t i = 0; i < n; ++i, walk.Advance())
            walk.ToggleSide();
        std::swap(S, T);
    }
    // A reversal of the side bytes by the orientation code would change
    // nothing here: all side bytes are equal at this point.

    if ((bits & kSectorsRepairCrossings) && !S.IsEmpty()) {
        kvSet D(m_numBonds);
        // G is a T atom with T neighbours on both sides. Walking from it, d and e become the first
        // and last atoms at a change, and only the stretch between them is searched. Without such
        // an atom, d and e are ring neighbours and D takes the whole ring, including the bond from
        // e back to d.
        const int16_t G = (T - Z).FirstMember();
        int16_t d = -1, e = -1;
        if (G < 0) {
            if (!T.IsEmpty()) walk.MoveTo(T.FirstMember());
            d = walk.CurAtom();
            e = walk.PrevAtom();
            walk.MoveTo(e);
            D.Add(walk.NextBond());
        } else {
            walk.MoveTo(G);
            for (int32_t i = 0; i < n; ++i, walk.Advance()) {
                if (!Z.Contains(walk.CurAtom())) continue;
                if (d < 0) d = walk.CurAtom();
                e = walk.CurAtom();
            }
        }
        if (d >= 0 && e >= 0) {
            walk.MoveTo(d);
            for (int32_t i = 0; i < n && walk.CurAtom() != e; ++i, walk.Advance())
                D.Add(walk.NextBond());
            const kvSet X = CrossingBonds(D);
            if (!X.IsEmpty()) {
                kvSet E(m_numAtoms);
                bool p = false;
                walk.MoveTo(d);
                // Atoms between one crossing bond and the next change sides. Take a four-ring
                // walked 0-1-2-3 whose bonds 0-1 and 2-3 cross, with T = {1, 2}: d is 1 and e is
                // 0, bond 2-3 sets p, atom 3 flips, and p is still set at e, so atom 0 flips after
                // the loop and S becomes empty.
                for (int32_t i = 0; i < n && walk.CurAtom() != e; ++i, walk.Advance()) {
                    if (p) {
                        walk.ToggleSide();
                        E.Add(walk.CurAtom());
                    }
                    if (X.Contains(walk.NextBond())) p = !p;
                }
                if (G < 0 && p) {
                    walk.ToggleSide();
                    E.Add(walk.CurAtom());
                }
                for (int16_t a = E.FirstMember(); a >= 0; a = E.NextMember(a)) {
                    Toggle(S, a);
                    Toggle(T, a);
                }
            }
        }
    }
    // Only the sides change here; S and T keep the earlier classification.
    if (bits & kSectorsForceOutside) {
        for (int32_t i = 0; i < n; ++i, walk.Advance())
            if (!IsReflex(walk.CurrentSector())) walk.ToggleSide();
    }
    atoms.clear();
    // The vector is indexed by atom number, so entries of atoms outside this ring keep what they
    // held.
    if (sectors.size() < size_t(m_numAtoms)) sectors.resize(size_t(m_numAtoms));
    walk.MoveTo(walk.Members()[0]);
    for (int32_t i = 0; i < n; ++i, walk.Advance()) {
        atoms.push_back(walk.CurAtom());
        sectors[size_t(walk.CurAtom())] = walk.CurrentSector();
    }
}

kvSet SDG::CrossingBonds(const kvSet& D) const {
    kvSet result(m_numBonds);
    for (int16_t b = D.FirstMember(); b >= 0; b = D.NextMember(b)) {
        const kvPoint2 p = AtomPos(m_ctab->BondAtom1(b));
        const kvPoint2 dp = AtomPos(m_ctab->BondAtom2(b)) - p;
        const kvSet& touching = m_ctab->BondNeighbourSet(b);
        for (int16_t e = D.NextMember(b); e >= 0; e = D.NextMember(e)) {
            if (touching.Contains(e)) continue;
            const kvPoint2 q = AtomPos(m_ctab->BondAtom1(e));
            const kvPoint2 dq = AtomPos(m_ctab->BondAtom2(e)) - q;
            // Cheap bounding-box rejection before the exact test; the strict comparisons let boxes
            // that merely touch through.
            const bool apart = std::max(p.x, p.x + dp.x) < std::min(q.x, q.x + dq.x) ||
                               std::max(q.x, q.x + dq.x) < std::min(p.x, p.x + dp.x) ||
                               std::max(p.y, p.y + dp.y) < std::min(q.y, q.y + dq.y) ||
                               std::max(q.y, q.y + dq.y) < std::min(p.y, p.y + dp.y);
            if (apart) continue;
            if (kvSegmentsCross(p, dp, q, dq, nullptr, 0.0)) {
                result.Add(b);
                result.Add(e);
            }
        }
    }
    return result;
}

int SDG::AngularGaps(int16_t atom, const kvSet* restriction, std::vector<kvAngleArc>& gaps) const {
    gaps.clear();
    kvSet N = m_ctab->NeighbourAtomSet(atom);
    if (restriction) N = N & *restriction;
    std::vector<double> angles;
    const kvPoint2 centre = AtomPos(atom);
    for (int16_t nb = N.FirstMember(); nb >= 0; nb = N.NextMember(nb)) {
        const kvPoint2 v = AtomPos(nb) - centre;
        // A neighbour almost on top of the centre has no meaningful direction, so it bounds no
        // gap.
        if (std::fabs(v.x) + std::fabs(v.y) <= 0.02 * m_bndLen_F) continue;
        angles.push_back(kvDirection(v.y, v.x));
        // One pass inserts the new angle into the sorted ones: 2 after [1, 3] swaps with 3 and
        // gives [1, 2, 3].
        for (size_t j = 0; j + 1 < angles.size(); ++j)
            if (angles[j] > angles.back()) std::swap(angles[j], angles.back());
    }
    // The last gap wraps round to the first angle. Neighbours at 0, 90 and 180 degrees give gaps
    // of 90, 90 and 180, and the sort below puts the widest first.
    for (size_t i = 0; i < angles.size(); ++i)
        gaps.push_back(kvAngleArc(angles[i], angles[(i + 1) % angles.size()]));
    for (size_t j = 0; j < gaps.size(); ++j)
        for (size_t k = 0; k < j; ++k)
            if (gaps[j].Span(true) > gaps[k].Span(true)) std::swap(gaps[j], gaps[k]);
    return int(gaps.size());
}
