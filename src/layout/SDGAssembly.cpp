// The assembly phase: the fragment grows breadth-first from one seed atom;
// each queued atom places its unplaced neighbours around itself, and a glob
// is placed as one rigid piece as soon as one of its bonds is reached.
#include "layout/SDG.h"

#include "core/kvCTab.h"
#include "core/kvLog.h"
#include "core/kvTimer.h"
#include "layout/ChainOrganizer.h"
#include "layout/SDGModes.h"
#include "layout/SDGTrace.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"
#include "perception/kvStereo.h"

#include <algorithm>
#include <cmath>

namespace {

double Norm(double a) {
    return kvAngle(a).Value();
}

// A full turn is answered as two pi without asking Span, so that the spacing formulas get the
// whole circle to divide.
double ArcWidth(const kvAngleArc& arc) {
    return arc.IsFullTurn() ? kvTwoPi : arc.Span(true);
}

// The difference is also tested one turn up and one turn down, so directions just either side of
// zero, such as 359.99 and 0.01 degrees, are compared as neighbours and not as almost a full turn
// apart.
bool AngleNear(double a, double b) {
    const double d = a - b;
    return std::fabs(d) < kvArcTolerance || std::fabs(d + kvTwoPi) < kvArcTolerance ||
           std::fabs(d - kvTwoPi) < kvArcTolerance;
}

} // namespace

// Works in whole degrees: m is the signed distance to the nearest multiple of step. For 118
// degrees, step 30 and tol 3, the remainder 28 exceeds 15 and becomes -2, so out is 120 degrees.
// The remainder is folded from above only, so pass a normalised, non-negative angle. On failure
// out gets the unrounded input. The angle is passed by value, so callers may name the same
// variable as input and output.
bool SnapAngleToStep(double angle, int step, int tol, double& out) {
    const int d = kvRadToDegRounded(angle);
    int m = d % step;
    if (m > step / 2) m -= step;
    if (std::abs(m) <= tol) {
        out = Norm(double(d - m) * kvDegToRad);
        return true;
    }
    out = angle;
    return false;
}

// Multiples of 30 win over multiples of 45 when both are in reach. With tol 10, 38 degrees becomes
// 30 although 45 is nearer, while 41 is 11 away from 30 and so becomes 45.
bool SnapAngle(double angle, int tol, double& out) {
    if (SnapAngleToStep(angle, 30, tol, out)) return true;
    return SnapAngleToStep(angle, 45, tol, out);
}

// Takes members of atoms in rank order first, then fills up in set order with members that the
// rank order does not list. If fewer than n are found, count is the size of the whole set; an
// empty set gives an empty out and a count of 0.
void SDG::FirstSeeds(int n, const kvSet& atoms, std::vector<int16_t>& out, int& count) const {
    out.clear();
    for (int16_t a : m_atomRankOrder) {
        if (int(out.size()) >= n) break;
        if (atoms.Contains(a)) out.push_back(a);
    }
    for (int16_t a = atoms.FirstMember(); a >= 0 && int(out.size()) < n; a = atoms.NextMember(a))
        if (std::find(out.begin(), out.end(), a) == out.end()) out.push_back(a);
    count = int(out.size()) == n ? n : atoms.Count();
}

// Picks the member with the greatest number in m_atomRank. The strict comparison leaves ties to
// the member met first, atoms beyond the end of the table count as 0, and an empty set gives -1.
int16_t SDG::LowestRankedAtom(const kvSet& atoms) const {
    int16_t best = -1;
    int32_t bestRank = -1;
    for (int16_t a = atoms.FirstMember(); a >= 0; a = atoms.NextMember(a)) {
        const int32_t r = size_t(a) < m_atomRank.size() ? m_atomRank[size_t(a)] : 0;
        if (best < 0 || r > bestRank) {
            best = a;
            bestRank = r;
        }
    }
    return best;
}

// The angle between successive new bonds is the free arc W, less the angle D already spoken for,
// shared over the gaps. An unplaced bond outside any glob makes one gap; a glob makes one gap
// however many of its bonds meet here. A first seed with no arc yet and three plain bonds has 3 -
// 1 = 2 gaps, hence 360 / 3 = 120 degrees.
double SDG::NeighbourIncrement(int16_t atom) {
    const double W = CFS_defined[size_t(atom)] ? ArcWidth(CFS[size_t(atom)]) : kvTwoPi;
    double D = 0.0;
    int gaps = 0;
    std::vector<int32_t> seen;
    const kvNeighbourList& nbrs = m_ctab->Neighbours(atom);
    for (int j = 0; j < nbrs.Count(); ++j) {
        const int16_t b = nbrs.Bond(j);
        if (m_bsAlreadyPlaced_F.Contains(b)) continue;
        const int32_t g = m_globs.FindGlob(b);
        if (g < 0) {
            ++gaps;
        } else if (std::find(seen.begin(), seen.end(), g) == seen.end()) {
            seen.push_back(g);
            ++gaps;
            // The glob has to be loaded before CFS_V is read, as that array holds template data.
            // The part of the turn outside the template's free arc is what the glob itself will
            // fill.
            m_globs.LoadGlob(b);
            D += kvTwoPi - ArcWidth(CFS_V[size_t(atom)]);
        }
    }
    // The first bond gets its direction from PlaceOneAtom and not by a step, so n bonds round an
    // empty atom leave n spaces, not n + 1.
    if (m_firstPlacementPending) --gaps;
    // One chain bond is placed at exactly m_bondAngle from its partner by PlaceAroundChainSeed, so
    // its gap and its angle are both taken out before the rest is shared.
    if (m_chains && m_chains->IsChainAtom(atom)) {
        --gaps;
        D += m_bondAngle;
    }
    return (W - D) / double(gaps + 1);
}

// Builds the order in which the callers step counterclockwise round the seed. U holds neighbours
// still to be listed, P those placed or already listed; each pass moves at least one from U to P,
// which ends the loop. A glob contributes a single entry, since placing that atom brings in the
// others.
void SDG::OrderNeighbours(int16_t seed, std::vector<int16_t>& list, double& step) {
    list.clear();
    step = NeighbourIncrement(seed);
    kvSet U(m_numAtoms), P(m_numAtoms);
    const kvNeighbourList& nbrs = m_ctab->Neighbours(seed);
    for (int j = 0; j < nbrs.Count(); ++j) {
        const int16_t n = nbrs.Atom(j);
        (m_asAlreadyPlaced_F.Contains(n) ? P : U).Add(n);
    }
    int16_t C1 = -1, C2 = -1;
    bool reverse = false;
    ChainPacket packet;
    if (m_chains && m_chains->IsChainAtom(seed) && m_chains->GetPacket(seed, packet)) {
        C1 = packet.clockwise;
        C2 = packet.counterClockwise;
        // If the chain now turns the other way than it was drawn, the stored neighbour order has
        // to be walked backwards to match.
        reverse = packet.turn != packet.turnOrig && packet.turnOrig != 0;
    }
    // This is a reference to the stored order, not a copy. A reversal made below for a flipped
    // chain must be undone before returning, or later readers of m_nbrOrder would see the wrong
    // sense of rotation.
    std::vector<int16_t>& order = m_nbrOrder[size_t(seed)];
    bool reversed = false, cursorSet = false;
    int cursor = -1;
    int16_t pick = -2;
    while (!U.IsEmpty()) {
        const int16_t previous = pick;
        // C2 follows C1 directly, because the fixed chain angle is measured from the bond placed
        // just before it.
        if (previous == C1 && C1 >= 0 && C2 >= 0 && !P.Contains(C2) && U.Contains(C2)) {
            pick = C2;
        } else if (C1 >= 0 && P.IsEmpty() && U.Contains(C1)) {
            pick = C1;
        } else if (P.IsEmpty()) {
            pick = LowestRankedAtom(U);
        } else if (m_ignoreCoords_F) {
            pick = (C1 >= 0 && !P.Contains(C1) && U.Contains(C1)) ? C1 : LowestRankedAtom(U);
        } else {
            pick = -1;
            if (!cursorSet) {
                if (reverse) {
                    std::reverse(order.begin(), order.end());
                    reversed = true;
                }
                // The walk starts from the lowest-numbered neighbour in P and the cursor is set up
                // once, then moves with the picks. With stored order 4, 7, 9, 12 and 7 already
                // placed, the picks are 9, 12 and 4.
                const int16_t lowest = P.FirstMember();
                const auto it = std::find(order.begin(), order.end(), lowest);
                cursor = it == order.end() ? 0 : int(it - order.begin());
                cursorSet = true;
            }
            const int n = int(order.size());
            for (int k = 1; k <= n; ++k) {
                const int pos = (cursor + k) % n;
                const int16_t cand = order[size_t(pos)];
                if (cand >= 0 && !P.Contains(cand) && U.Contains(cand)) {
                    pick = cand;
                    cursor = pos;
                    break;
                }
            }
            // Falls back to rank if the stored order names no neighbour that is still waiting.
            if (pick < 0) pick = LowestRankedAtom(U);
            // If the walk reaches C2 first, C1 is taken instead; the next pass then picks C2 right
            // behind it.
            if (pick == C2 && C1 >= 0 && !P.Contains(C1) && U.Contains(C1)) pick = C1;
        }
        const int16_t bond = m_ctab->BondBetween(seed, pick);
        const int32_t g = bond >= 0 ? m_globs.FindGlob(bond) : -1;
        if (g >= 0) {
            const kvSet& globBonds = m_globs.LoadGlob(bond);
            const kvSet mates = m_ctab->AtomBondSet(seed) & globBonds;
            // The glob is entered by its bond at the end of the template's free arc. Going
            // counterclockwise this is the first bond met, so the rest of the glob falls beyond it
            // and not back over bonds already placed.
            const double endAngle = CFS_V[size_t(seed)].end.Value();
            for (int16_t b = mates.FirstMember(); b >= 0; b = mates.NextMember(b)) {
                const int16_t other = m_ctab->OtherAtom(b, seed);
                if (!U.Contains(other)) continue;
                U.Remove(other);
                P.Add(other);
                const kvPoint2 d = VTmpl[size_t(other)] - VTmpl[size_t(seed)];
                if (AngleNear(Norm(std::atan2(d.y, d.x)), endAngle)) pick = other;
            }
        }
        list.push_back(pick);
        U.Remove(pick);
        P.Add(pick);
    }
    // When C2 was there beforehand, the steps start from its side and C1 has to come last to close
    // the circle: C1, x, y becomes x, y, C1.
    if (C2 >= 0 && C1 >= 0 && m_asAlreadyPlaced_F.Contains(C2)) {
        const auto it = std::find(list.begin(), list.end(), C1);
        if (it != list.end()) std::rotate(list.begin(), it + 1, list.end());
    }
    if (reversed) std::reverse(order.begin(), order.end());
}

// Carries the template over onto the drawing by the bond seed-atom, whose two ends must already
// have their final positions. Rotation and scale come from comparing that bond in the drawing and
// in the template; the other glob atoms are then set relative to the seed.
void SDG::PlaceGlob(int16_t bond, int16_t seed, int16_t atom) {
    const int32_t g = m_globs.FindGlob(bond);
    if (g < 0) return;
    m_globs.LoadGlob(bond);
    const kvSet& globAtoms = m_globs.GlobAtoms(g);
    const kvPoint2 drawn = AtomPos(atom) - AtomPos(seed);
    const kvPoint2 tmpl = VTmpl[size_t(atom)] - VTmpl[size_t(seed)];
    const double rot = Norm(std::atan2(drawn.y, drawn.x) - std::atan2(tmpl.y, tmpl.x));
    int rotDeg = kvRadToDegRounded(rot);
    // A rotation just below a full turn, such as 359.7 degrees, rounds to 360 and must count as no
    // rotation.
    if (rotDeg == 360) rotDeg = 0;
    const double t2 = tmpl.x * tmpl.x + tmpl.y * tmpl.y;
    // A template bond of zero length gives no scale, so 1 is used and the division is avoided.
    const double s = t2 > 0.0 ? std::sqrt((drawn.x * drawn.x + drawn.y * drawn.y) / t2) : 1.0;
    const bool identity = rotDeg == 0 && std::fabs(s - 1.0) < 0.05;
    const kvSet& spiros = m_rings->SpiroAtoms();
    for (int16_t x = globAtoms.FirstMember(); x >= 0; x = globAtoms.NextMember(x)) {
        if (x == seed || x == atom) continue;
        if (spiros.Contains(x)) m_spiros.LoadGlob(x, g);
        kvPoint2 u = VTmpl[size_t(x)] - VTmpl[size_t(seed)];
        const double limit = 0.04 * m_bndLen_F;
        // Offsets within 4 percent of a bond length of the seed on both axes are left as they are,
        // since turning or scaling them changes next to nothing.
        if (!identity && (std::fabs(u.x) > limit || std::fabs(u.y) > limit)) {
            if (rotDeg != 0) {
                const double len = std::sqrt(u.x * u.x + u.y * u.y);
                const double phi = std::atan2(u.y, u.x) + rot;
                u = {len * s * std::cos(phi), len * s * std::sin(phi)};
            } else {
                u = {u.x * s, u.y * s};
            }
        }
        SetAtomPos(x, AtomPos(seed) + u);
        // The test keeps an atom that is already placed from being queued a second time; set and
        // queue must be updated together.
        if (!m_asAlreadyPlaced_F.Contains(x)) {
            m_asAlreadyPlaced_F.Add(x);
            m_placeQueue[size_t(m_placeCount++)] = x;
        }
        CFS[size_t(x)] = kvAngleArc(CFS_V[size_t(x)].start.Added(rot), CFS_V[size_t(x)].end.Added(rot));
        CFS_defined[size_t(x)] = 1;
    }
    m_bsAlreadyPlaced_F |= m_globs.GlobBonds(g);
    // The seed may have other bonds already, so its free arc is narrowed to what both the old arc
    // and the turned template allow; without an overlap the old arc stays. The entry atom below
    // simply takes over the turned template arc.
    const kvAngleArc turned(CFS_V[size_t(seed)].start.Added(rot), CFS_V[size_t(seed)].end.Added(rot));
    kvAngleArc met;
    if (kvAngleArc::Intersect(turned, CFS[size_t(seed)], met)) CFS[size_t(seed)] = met;
    CFS[size_t(atom)] = kvAngleArc(CFS_V[size_t(atom)].start.Added(rot), CFS_V[size_t(atom)].end.Added(rot));
}

// Draws the atom in the direction of CFS[seed].start, so callers must advance that start first.
// For the first placement of a fragment it chooses the direction itself and overwrites whatever
// start was set.
void SDG::PlaceOneAtom(int16_t atom) {
    const int16_t seed = m_aSeedAtom;
    const int16_t bond = m_ctab->BondBetween(seed, atom);
    const bool inGlob = m_globs.FindGlob(bond) >= 0;
    const bool frozen = m_bsFrozen_F.Contains(bond);
    if (inGlob) m_globs.LoadGlob(bond);
    if (m_firstPlacementPending) {
        m_firstPlacementPending = false;
        double a = 0.0;
        if (!m_ignoreCoords_F) {
            // Measured from m_seedPos, because AssemblyPhase may have moved the seed to its
            // template position while this atom still has its old one.
            const kvPoint2 d = AtomPos(atom) - m_seedPos;
            a = (std::fabs(d.x) <= kvDirectionTolerance && std::fabs(d.y) <= kvDirectionTolerance)
                    ? 0.0
                    : Norm(std::atan2(d.y, d.x));
            // A frozen bond keeps its exact drawn direction; others may turn by up to 10 degrees
            // to reach a tidy angle.
            if (!frozen) SnapAngle(a, 10, a);
        } else if (inGlob) {
            const kvPoint2 d = VTmpl[size_t(atom)] - VTmpl[size_t(seed)];
            a = Norm(std::atan2(d.y, d.x));
        }
        CFS[size_t(seed)] = kvAngleArc(a, a);
        CFS_defined[size_t(seed)] = 1;
    }
    const double r = CFS[size_t(seed)].start.Value();
    double length = m_bndLen_F;
    if (inGlob) {
        const kvPoint2 d = VTmpl[size_t(atom)] - VTmpl[size_t(seed)];
        // With the template's own length, the scale found in PlaceGlob comes out as 1 and the
        // rings keep their size.
        length = std::sqrt(d.x * d.x + d.y * d.y);
    }
    SetAtomPos(atom, AtomPos(seed) + kvPoint2{length * std::cos(r), length * std::sin(r)});
    // Both ends of the new atom's arc point back at the seed: an atom placed at 30 degrees gets
    // 210. When it becomes the seed, its own neighbours are stepped off from there.
    CFS[size_t(atom)] = kvAngleArc(r - kvPi, r - kvPi);
    CFS_defined[size_t(atom)] = 1;
    if (!m_asAlreadyPlaced_F.Contains(atom)) {
        m_placeQueue[size_t(m_placeCount++)] = atom;
        m_asAlreadyPlaced_F.Add(atom);
    }
    m_bsAlreadyPlaced_F.Add(bond);
    if (SDG_Tracing())
        kvLog.Printf("PlaceOneAtom: placed atom %2d at angle %3d\n", int(atom), int(kvRadToDegRounded(r)));
    if (inGlob) {
        PlaceGlob(bond, seed, atom);
    } else {
        // The atom was added to the placed set just above and must be taken out, or it would be
        // tested against itself.
        kvSet others = m_asAlreadyPlaced_F;
        others.Remove(atom);
        if (AtomCrowdsOthers(atom, others)) m_asOverlapCandidates.Add(atom);
    }
}

// Steps by the plain increment without snapping, so that the shares of the free arc stay equal.
// The test in the loop is needed because an earlier PlaceOneAtom may have brought in a whole glob.
void SDG::PlaceAroundRingSeed() {
    const int16_t seed = m_aSeedAtom;
    if (m_bsAlreadyPlaced_F.ContainsAll(m_ctab->AtomBondSet(seed))) return;
    std::vector<int16_t> list;
    double inc = 0.0;
    OrderNeighbours(seed, list, inc);
    const bool spiro = m_rings->SpiroAtoms().Contains(seed);
    for (int16_t n : list) {
        if (m_asAlreadyPlaced_F.Contains(n)) continue;
        const int16_t bond = m_ctab->BondBetween(seed, n);
        if (spiro && m_rings->AllRingBonds().Contains(bond)) {
            const int32_t g = m_globs.FindGlob(bond);
            if (g >= 0) m_spiros.LoadGlob(seed, g);
        }
        CFS[size_t(seed)].start.AddInPlace(inc);
        PlaceOneAtom(n);
    }
}

// The counterclockwise chain neighbour is set at m_bondAngle, the others at the increment that
// NeighbourIncrement worked out with that angle held back. A start of 88 degrees plus 120 gives
// 208, which snaps to 210.
void SDG::PlaceAroundChainSeed() {
    const int16_t seed = m_aSeedAtom;
    std::vector<int16_t> list;
    double inc = 0.0;
    OrderNeighbours(seed, list, inc);
    ChainPacket packet;
    m_chains->GetPacket(seed, packet);
    for (int16_t n : list) {
        if (m_asAlreadyPlaced_F.Contains(n)) continue;
        if (CFS_defined[size_t(seed)]) {
            const double step = n == packet.counterClockwise ? m_bondAngle : inc;
            double start = Norm(CFS[size_t(seed)].start.Value() + step);
            SnapAngle(start, 3, start);
            CFS[size_t(seed)].start = kvAngle(start);
        }
        PlaceOneAtom(n);
    }
    if (m_perc->doubleBondAtoms.Contains(seed)) Sp2StereoFix(-1);
}

void SDG::PlaceAroundSeed() {
    const int16_t seed = m_aSeedAtom;
    const kvSet& nbrSet = m_ctab->NeighbourAtomSet(seed);
    if (m_asAlreadyPlaced_F.ContainsAll(nbrSet)) return;
    std::vector<int16_t> list;
    double inc = 0.0;
    OrderNeighbours(seed, list, inc);
    const kvSet bonds = m_ctab->AtomBondSet(seed);
    // A bent atom with two neighbours: no triple bond, not two double bonds, not marked linear.
    // Its second bond can go to either side at m_bondAngle.
    bool zigzag = m_ctab->NumNeighbours(seed) == 2 && !m_perc->tripleBondAtoms.Contains(seed) &&
                  (bonds & m_perc->doubleBonds).Count() != 2 && !m_asLinear_W.Contains(seed);
    const kvSet placed = nbrSet & m_asAlreadyPlaced_F;
    if (placed.Count() > 1) {
        const int unplaced = nbrSet.Count() - placed.Count();
        // With several neighbours fixed, the free arc is shared out evenly: 180 degrees and two
        // atoms to place give steps of 60.
        inc = ArcWidth(CFS[size_t(seed)]) / double(unplaced + 1);
        zigzag = false;
    } else if (zigzag) {
        inc = m_bondAngle;
    }
    const bool keepSideSeed = bonds.Intersects(m_stereo->stereoBonds);
    for (int16_t n : list) {
        if (m_asAlreadyPlaced_F.Contains(n)) continue;
        const bool keepSide = keepSideSeed && m_perc->singleBonds.Contains(m_ctab->BondBetween(seed, n));
        if (!m_firstPlacementPending) {
            const double start = CFS[size_t(seed)].start.Value();
            double d = Norm(start + inc);
            // When the drawn zigzag or the side at a stereo bond must survive, m_reflexNbr decides
            // the side. Otherwise both positions are tried and the less crowded one wins, a tie
            // going to the plus side.
            if ((ModeHas(kPreserveZigZags) || keepSide) && zigzag) {
                const int16_t w = (nbrSet & m_asAlreadyPlaced_F).FirstMember();
                d = Norm(w == m_reflexNbr[size_t(seed)] ? start - inc : start + inc);
            } else if (zigzag) {
                const kvPoint2 s = AtomPos(seed);
                const double minus = Norm(start - inc);
                const kvPoint2 pPlus = s + kvPoint2{m_bndLen_F * std::cos(d), m_bndLen_F * std::sin(d)};
                const kvPoint2 pMinus =
                    s + kvPoint2{m_bndLen_F * std::cos(minus), m_bndLen_F * std::sin(minus)};
                if (Crowding(pMinus, m_asAlreadyPlaced_F, 4.0) < Crowding(pPlus, m_asAlreadyPlaced_F, 4.0))
                    d = minus;
            }
            SnapAngle(d, 3, d);
            CFS[size_t(seed)].start = kvAngle(d);
        }
        PlaceOneAtom(n);
    }
    if (m_perc->doubleBondAtoms.Contains(seed)) Sp2StereoFix(-1);
}

void SDG::AssemblyPhase() {
    m_placeCount = 0;
    m_stopOverlapRepair = false;
    // Starting from a frozen atom, if there is one, grows the new part out of the fixed part.
    const kvSet candidates = m_asFrozen_F.IsEmpty() ? m_asFrag_F : m_asFrozen_F;
    std::vector<int16_t> first;
    int count = 0;
    FirstSeeds(1, candidates, first, count);
    if (first.empty()) return;
    m_placeQueue[size_t(m_placeCount++)] = first[0];
    m_firstPlacementPending = true;
    const double fragSize = double(std::max(1, m_asFrag_F.Count()));
    // m_placeCount rises while the loop runs, as placed atoms join the queue; the loop ends when
    // no queued atom has brought in another.
    for (int i = 0; i < m_placeCount; ++i) {
        m_aSeedAtom = m_placeQueue[size_t(i)];
        const bool ringAtom = m_rings->RingAtoms().Contains(m_aSeedAtom);
        if (m_firstPlacementPending) {
            m_asAlreadyPlaced_F.Add(m_aSeedAtom);
            // The old position must be saved before the seed moves to its template place, for
            // PlaceOneAtom to find the drawn direction.
            m_seedPos = AtomPos(m_aSeedAtom);
            if (m_globs.AllGlobAtoms().Contains(m_aSeedAtom))
                SetAtomPos(m_aSeedAtom, VTmpl[size_t(m_aSeedAtom)]);
        }
        if (m_asAlreadyPlaced_F.ContainsAll(m_ctab->NeighbourAtomSet(m_aSeedAtom))) continue;
        m_asOverlapCandidates = kvSet(m_numAtoms);
        if (ringAtom)
            PlaceAroundRingSeed();
        else if (m_chains && m_chains->IsChainAtom(m_aSeedAtom))
            PlaceAroundChainSeed();
        else
            PlaceAroundSeed();
        if (m_stopOverlapRepair) continue;
        if (!m_asOverlapCandidates.IsEmpty())
            FixOverlap(m_asOverlapCandidates.FirstMember(), m_asAlreadyPlaced_F, true);
        if (m_timer && m_timer->Limit() != 0) {
            const double placed = double(m_asAlreadyPlaced_F.Count()) / fragSize;
            const double used = m_timer->FractionUsed();
            // Gives up overlap repair for the rest of the phase when placement lags behind the
            // clock: 4 percent of the atoms after 10 percent of the time is 0.4, below 0.5. The
            // first test also keeps the division away from zero.
            if (used > 0.05 && placed / used < 0.5) m_stopOverlapRepair = true;
        }
    }
    if (SDG_Tracing()) kvLog << "After assembly phase:\n";
}
