// Peeled bridges: a ring of a bridged system whose missing atoms span the
// part already designed. The bridge is tried at several edge lengths, each
// try rated by how its bonds collide with the placed bonds and how wide its
// angles open, and the best one is drawn as an arc.
#include "layout/RingDesign.h"

#include "core/kvCTab.h"
#include "core/kvLog.h"
#include "core/kvRound.h"
#include "layout/SDG.h"
#include "layout/SDGTrace.h"
#include "perception/kvRingInfo.h"
#include "perception/kvRingWalk.h"

#include <algorithm>
#include <cmath>

int BridgeAnglePenalty(double theta, int angle) {
    const int deg = kvRound(theta * 180.0 / kvPi);
    return 4 * std::max(0, 180 - angle - deg);
}

namespace {

// The tries of one bridge at several edge lengths. What they share is made once: the order in which
// the bridge's atoms take the arc's points, the placed bonds as segments, the table of positions
// that holds the placed atoms (the bridge's atoms at the origin until a try places them), and the
// part of the rating that no try changes (the terms of bonds that share an atom, which measure the
// directions from the molecule's positions, and those of the bridge's bonds between placed atoms).
class BridgeTries {
public:
    // bridgeBonds and placedBonds: the bonds among the bridge's atoms (U, A and B) and among the
    // placed ones.
    BridgeTries(const SDG& sdg, kvRingTransit walk, int16_t A, int16_t B, const kvSet& U, const kvSet& placed,
                const kvSet& bridgeBonds, const kvSet& placedBonds);

    // A try at edge length e: the arc's step is found (fitted, stepAngle), and Place puts its
    // points in the table; a try whose angle penalty already loses needs no points.
    void Solve(double e);
    void Place();
    void Fit(double e) {
        Solve(e);
        Place();
    }
    // The try's rating: how its bonds collide with the placed bonds. The sum stops once it passes
    // cap (such a try cannot win).
    double Rate(double cap) const;

    bool fitted = false;
    std::vector<kvPoint2> points;
    double stepAngle = 0.0;

private:
    // A bond of the bridge with an atom that the tries move: its atoms and the placed bonds it is
    // measured against (those it shares no atom with), as a range of m_measured.
    struct Moving {
        int16_t atom1, atom2;
        size_t first, last;
    };
    // The terms of bond (atom1, atom2) at the table's positions against the placed bonds listed in
    // m_measured[first, last), summed onto sum until it passes cap.
    double MeasuredSum(int16_t atom1, int16_t atom2, size_t first, size_t last, double sum, double cap) const;

    RD_ArcFit m_arc;
    kvPoint2 m_A, m_B;
    double m_chordDirection; // of m_B - m_A, which every try's arc spans
    int m_count;
    double m_L2, m_reach2;
    // The atoms that take the arc's points 2, 3, ..., in that order (placed ones keep their own).
    std::vector<int16_t> m_arcAtoms;
    std::vector<kvPoint2> m_table;
    SDGBondSegments m_placed;
    std::vector<SDGSegment> m_placedLines; // the placed bonds at their positions, in m_placed's order
    std::vector<size_t> m_measured;
    std::vector<Moving> m_moving;
    double m_fixedSum = 0.0;
};

BridgeTries::BridgeTries(const SDG& sdg, kvRingTransit walk, int16_t A, int16_t B, const kvSet& U,
                         const kvSet& placed, const kvSet& bridgeBonds, const kvSet& placedBonds)
    : m_A(sdg.VTmpl[size_t(A)]), m_B(sdg.VTmpl[size_t(B)]),
      m_chordDirection(kvDirection((m_B - m_A).y, (m_B - m_A).x)), m_count(U.Count() + 2),
      m_L2(sdg.m_bndLen_F * sdg.m_bndLen_F), m_reach2(9.0 * m_L2) {
    walk.MoveTo(B);
    for (int i = 2; i < m_count; ++i) {
        walk.Advance();
        m_arcAtoms.push_back(placed.Contains(walk.CurAtom()) ? int16_t(-1) : walk.CurAtom());
    }
    m_table.assign(size_t(sdg.m_numAtoms), kvPoint2());
    for (int16_t t = placed.FirstMember(); t >= 0; t = placed.NextMember(t))
        m_table[size_t(t)] = sdg.VTmpl[size_t(t)];
    const kvCTab& ctab = *sdg.m_ctab;
    m_placed = sdg.BondSegments(placedBonds, m_table, 3.0);
    m_placedLines.reserve(m_placed.size());
    for (const SDGBondSegment& c : m_placed)
        m_placedLines.emplace_back(m_table[size_t(c.atom1)], m_table[size_t(c.atom2)]);
    constexpr double kUnknown = SDGBondSegment::kUnknown;
    const int bridgeCount = bridgeBonds.Count();
    m_measured.reserve(size_t(bridgeCount) * m_placed.size());
    m_moving.reserve(size_t(bridgeCount));
    const auto direction = [&sdg](int16_t from, int16_t to, double& cached) {
        if (cached == kUnknown) cached = sdg.Direction(from, to);
        return cached;
    };
    for (int16_t b = bridgeBonds.FirstMember(); b >= 0; b = bridgeBonds.NextMember(b)) {
        const int16_t b1 = ctab.BondAtom1(b), b2 = ctab.BondAtom2(b);
        double bFrom1 = kUnknown, bFrom2 = kUnknown;
        const size_t first = m_measured.size();
        for (size_t k = 0; k < m_placed.size(); ++k) {
            SDGBondSegment& s = m_placed[k];
            const int16_t c = s.bond, c1 = s.atom1, c2 = s.atom2;
            if (c == b) continue;
            const int16_t shared = (b1 == c1 || b1 == c2) ? b1 : (b2 == c1 || b2 == c2) ? b2 : int16_t(-1);
            if (shared < 0) {
                m_measured.push_back(k);
                continue;
            }
            const double fromB = shared == b1 ? direction(b1, b2, bFrom1) : direction(b2, b1, bFrom2);
            const double fromC =
                shared == c1 ? direction(c1, c2, s.fromAtom1) : direction(c2, c1, s.fromAtom2);
            m_fixedSum += SDG_AdjacentBondsTerm(fromB, fromC);
        }
        if (placed.Contains(b1) && placed.Contains(b2)) {
            m_fixedSum = MeasuredSum(b1, b2, first, m_measured.size(), m_fixedSum, HUGE_VAL);
            m_measured.resize(first);
        } else {
            m_moving.push_back({b1, b2, first, m_measured.size()});
        }
    }
}

double BridgeTries::MeasuredSum(int16_t atom1, int16_t atom2, size_t first, size_t last, double sum,
                                double cap) const {
    const kvPoint2 &p1 = m_table[size_t(atom1)], &p2 = m_table[size_t(atom2)];
    const SDGSegment b(p1, p2);
    const double left = std::min(p1.x, p2.x), right = std::max(p1.x, p2.x);
    const double bottom = std::min(p1.y, p2.y), top = std::max(p1.y, p2.y);
    for (size_t k = first; k < last; ++k) {
        const size_t placed = m_measured[k];
        const SDGBondSegment& c = m_placed[placed];
        // Apart by more than the reach: no crossing and no distance within the reach.
        if (c.left > right || left > c.right || c.bottom > top || bottom > c.top) continue;
        sum += SDG_BondPairTerm(b, m_placedLines[placed], m_L2, m_reach2).term;
        if (sum > cap) return sum;
    }
    return sum;
}

void BridgeTries::Solve(double e) {
    fitted = RD_ArcStep(m_A, m_B, m_count, e, m_arc);
    stepAngle = m_arc.theta;
}

void BridgeTries::Place() {
    points.clear();
    if (fitted) RD_ArcPoints(m_A, m_B, m_chordDirection, m_count, m_arc, points);
    for (size_t i = 0; i < m_arcAtoms.size(); ++i)
        if (m_arcAtoms[i] >= 0) m_table[size_t(m_arcAtoms[i])] = fitted ? points[i + 2] : kvPoint2();
}

double BridgeTries::Rate(double cap) const {
    double sum = m_fixedSum;
    for (const Moving& m : m_moving) {
        if (sum > cap) break;
        sum = MeasuredSum(m.atom1, m.atom2, m.first, m.last, sum, cap);
    }
    return sum;
}

// Rating plus the angle penalty and the extra; a try whose arc could not be fitted scores above
// every fitted one.
double BridgeScore(bool fitted, double rating, double stepAngle, double extra) {
    if (!fitted) return 1e30;
    return rating + BridgeAnglePenalty(stepAngle, 120) + extra;
}

} // namespace

void SDG::RD_AttachPeeledBridge(int16_t ring) {
    const int n = m_rings->RingSize(ring);
    const kvSet U = m_rings->RingAtomsOf(ring) - m_asSystemPlaced;
    const kvSet attachments = m_ctab->NeighbourAtomsOf(U) & m_asSystemPlaced;
    if (attachments.Count() != 2) {
        m_bailout = "RD_AttachPeeledBridge";
        return;
    }
    int16_t A = -1, B = -1;
    attachments.FirstTwoMembers(A, B);
    kvRingTransit walk(m_mol, ring, 0, 2);
    walk.MoveTo(A);
    if (m_asSystemPlaced.Contains(walk.PrevAtom())) std::swap(A, B);
    if (walk.StepsBetween(A, B) - 1 < (n - 2) / 2) {
        std::swap(A, B);
        walk.Reverse();
    }
    if (SDG_Tracing())
        kvLog.Printf("Attaching peeled bridge at atoms %d (CW) and %d (CCW)\n", int(A), int(B));
    const double e0 = 0.75 * m_bndLen_F;
    const int count = U.Count() + 2;
    kvSet bridgeAtoms = U;
    bridgeAtoms.Add(A);
    bridgeAtoms.Add(B);
    const kvSet bridgeBonds = m_ctab->BondsOfAtomSet(bridgeAtoms);
    const kvSet placedBonds = m_ctab->BondsOfAtomSet(m_asSystemPlaced);
    BridgeTries tries(*this, walk, A, B, U, m_asSystemPlaced, bridgeBonds, placedBonds);
    tries.Fit(e0);
    const double firstRating = tries.Rate(HUGE_VAL);
    double best = BridgeScore(tries.fitted, firstRating, tries.stepAngle, 0.0);
    double bestScale = 1.0;
    int bestTry = -1;
    std::vector<kvPoint2> bestArc = tries.points;
    bool bestFitted = tries.fitted;
    if (firstRating > 20.0) {
        // The scales 0.5, 0.7, ..., 1.9, each with an extra of 80 for a scale of 2 or 0: the first
        // try of the lowest score wins (the unscaled one on a tie). The scales that win most often
        // (1.3, 1.1, 1.9) are taken first, so that a good score comes early and the rest can be
        // cut short: a try scores at least its extra, and its rating only grows as it is summed.
        for (const int i : {4, 3, 7, 2, 5, 6, 1, 0}) {
            const double m = 0.5 + 0.2 * i;
            const double extra = 80.0 * std::fabs(m - 1.0);
            const auto mightWin = [&](double lowest) { return lowest < best || (lowest == best && i < bestTry); };
            if (!mightWin(extra)) continue;
            tries.Solve(m * e0);
            if (!tries.fitted) continue;
            const double penalty = BridgeAnglePenalty(tries.stepAngle, 120);
            if (!mightWin(penalty + extra)) continue;
            tries.Place();
            // A rating beyond the cap gives a score above the best whatever the rounding.
            const double rating = tries.Rate(best - penalty - extra + 1e-6 * (1.0 + std::fabs(best)));
            const double score = BridgeScore(true, rating, tries.stepAngle, extra);
            if (mightWin(score)) {
                best = score;
                bestScale = m;
                bestTry = i;
                bestArc = tries.points;
                bestFitted = true;
            }
        }
    }
    if (SDG_Tracing())
        kvLog.Printf("Ring%2d: Best bridge scale factor = %3.2lf (rating = %8.3lf)\n", int(ring), bestScale,
                     best);
    // Attachments joined by a bond (a propellane's third ring) leave no side free for a regular
    // polygon: the ring is drawn as the arc that was rated, not on top of a placed ring.
    RD_IrregularPolygon(ring, A, B, walk, A, B, count, bestScale * e0, count == n,
                        bestFitted ? &bestArc : nullptr);
}
