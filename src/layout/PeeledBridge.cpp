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
#include "layout/sdgException.h"
#include "perception/kvRingInfo.h"
#include "perception/kvRingWalk.h"

#include <algorithm>
#include <cmath>

int BridgeAnglePenalty(double theta, int angle) {
    const int deg = kvRound(theta * 180.0 / kvPi);
    return 4 * std::max(0, 180 - angle - deg);
}

namespace {

// One try of the bridge at one edge length.
struct BridgeCandidate {
    int32_t count = 0;
    double edge = 0.0;
    bool fitted = false;
    std::vector<kvPoint2> points;
    double stepAngle = 0.0;
    std::vector<kvPoint2> table;
    double rating = 0.0;

    // bridgeBonds and placedBonds: the bonds among the bridge's atoms (U, A and B) and among the
    // placed ones, the same for every try.
    BridgeCandidate(const SDG& sdg, kvRingTransit walk, int16_t A, int16_t B, const kvSet& U,
                    const kvSet& placed, const kvSet& bridgeBonds, const kvSet& placedBonds, double e);

    // Rating plus the angle penalty; a try whose arc could not be fitted
    // scores above every fitted one.
    double Score(double extra) const;
};

BridgeCandidate::BridgeCandidate(const SDG& sdg, kvRingTransit walk, int16_t A, int16_t B, const kvSet& U,
                                 const kvSet& placed, const kvSet& bridgeBonds, const kvSet& placedBonds,
                                 double e)
    : count(U.Count() + 2), edge(e) {
    const int16_t top = std::max(U.LastMember(), placed.LastMember());
    table.assign(size_t(top) + 1, kvPoint2());
    fitted = RD_ArcPolygon(sdg.VTmpl[size_t(A)], sdg.VTmpl[size_t(B)], count, e, points, stepAngle);
    walk.MoveTo(B);
    for (int i = 2; i < count && fitted; ++i) {
        walk.Advance();
        table[size_t(walk.CurAtom())] = points[size_t(i)];
    }
    for (int16_t t = placed.FirstMember(); t >= 0; t = placed.NextMember(t))
        table[size_t(t)] = sdg.VTmpl[size_t(t)];
    table.resize(size_t(sdg.m_numAtoms));
    rating = sdg.BondBondTerm(bridgeBonds, table, placedBonds, table, 3.0, nullptr);
}

double BridgeCandidate::Score(double extra) const {
    if (!fitted) return 1e30;
    return rating + BridgeAnglePenalty(stepAngle, 120) + extra;
}

} // namespace

void SDG::RD_AttachPeeledBridge(int16_t ring) {
    const int n = m_rings->RingSize(ring);
    const kvSet U = m_rings->RingAtomsOf(ring) - m_asSystemPlaced;
    const kvSet attachments = m_ctab->NeighbourAtomsOf(U) & m_asSystemPlaced;
    if (attachments.Count() != 2)
        throw sdgException(sdgException::kBailout, std::string("RD_AttachPeeledBridge"));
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
    const BridgeCandidate first(*this, walk, A, B, U, m_asSystemPlaced, bridgeBonds, placedBonds, e0);
    double best = first.Score(0.0);
    double bestScale = 1.0;
    if (first.rating > 20.0) {
        for (int i = 0; i < 8; ++i) {
            const double m = 0.5 + 0.2 * i;
            const BridgeCandidate next(*this, walk, A, B, U, m_asSystemPlaced, bridgeBonds, placedBonds, m * e0);
            const double score = next.Score(80.0 * std::fabs(m - 1.0));
            if (score < best) {
                best = score;
                bestScale = m;
            }
        }
    }
    if (SDG_Tracing())
        kvLog.Printf("Ring%2d: Best bridge scale factor = %3.2lf (rating = %8.3lf)\n", int(ring), bestScale,
                     best);
    // Attachments joined by a bond (a propellane's third ring) leave no side free for a regular
    // polygon: the ring is drawn as the arc that was rated, not on top of a placed ring.
    RD_IrregularPolygon(ring, A, B, walk, A, B, count, bestScale * e0, count == n);
}
