// Ring design units: the analysis that cuts each ring system of a fragment
// into steps with strategies (peeling rings off the outside, the rest as the
// core), and the design loop that hands every step to its routine.
#include "layout/RingDesign.h"

#include "core/kvCTab.h"
#include "core/kvCodeNamesMap.h"
#include "core/kvLog.h"
#include "layout/SDG.h"
#include "layout/SDGModes.h"
#include "layout/SDGTrace.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"
#include "perception/kvRingWalk.h"

#include <cmath>
#include <string>

namespace {

const kvCodeNamesMap<uint32_t>::Entry kStrategyTable[] = {
    {kCoreTough, "CORE_TOUGH"},         {kTemplate, "TEMPLATE"},
    {kCorePolygon, "CORE_POLYGON"},     {kPeeledPolygon, "PEELED_POLYGON"},
    {kPeeledBridged, "PEELED_BRIDGED"}, {kCoreDynamic, "CORE_DYNAMIC"},
    {kPeeledDynamic, "PEELED_DYNAMIC"}, {0, nullptr},
};

// True when the two bond sets have two or more bonds in common.
bool SharesMoreThanOneBond(const kvSet& x, const kvSet& y) {
    int common = 0;
    for (int16_t b = x.FirstMember(); b >= 0; b = x.NextMember(b))
        if (y.Contains(b) && ++common > 1) return true;
    return false;
}

// What the peeling step knows of the open rings of one ring system, kept up to
// date ring by ring as the rings are peeled off.
class RingPeeler {
public:
    explicit RingPeeler(SDG& sdg);

    // Takes the ring out of the rings left after it was assigned.
    void Peeled(int16_t ring);
    // The best ring to peel as a polygon (its fusion-bond count in fusion), -1 when none.
    int16_t BestPolygon(int& fusion) const;
    // The best bridged ring to peel, -1 when none.
    int16_t BestBridged() const;

private:
    struct BondCounts {
        int outer = 0;            // bonds in no other unassigned ring
        int markedOuter = 0;      // the multiple or aromatic ones among them
        int sharedIncidences = 0; // the other unassigned rings that hold the ring's bonds, summed
        int fused = 0;            // bonds that another ring left in the system holds
    };
    BondCounts CountBonds(int16_t ring) const;
    // True when peeling the ring would leave the rest of the system in pieces, or
    // when every bond of the ring is also held by another ring left (counts from CountBonds).
    bool PeelWouldSplit(int16_t ring, const BondCounts& counts) const;

    SDG& m_sdg;
    kvRingInfo& m_rings;
    kvSet m_clean;
    // The open rings that share two or more bonds with a ring left.
    kvSet m_bridged;
    // The rings of the system not yet assigned (open or kept as drawn).
    kvSet m_left;
    int m_leftCount = 0;
    struct RingLinks {
        explicit RingLinks(int numRings) : neighbours(numRings), sharesMany(numRings), bridgedNbrs(numRings) {}
        // The other rings of the system that share a bond with the ring, and those among
        // them that share two or more.
        kvSet neighbours;
        kvSet sharesMany;
        // For an open ring, the rings left that share two or more bonds with it; for a kept
        // ring, the rings open at the start that do.
        kvSet bridgedNbrs;
    };
    std::vector<RingLinks> m_links;
    // Per bond, the rings not yet assigned that hold it, and the rings left in the system that do.
    struct BondRings {
        int open = 0;
        int left = 0;
    };
    std::vector<BondRings> m_ringsOfBond;
};

RingPeeler::RingPeeler(SDG& sdg)
    : m_sdg(sdg), m_rings(*sdg.m_rings), m_links(size_t(sdg.m_numRings), RingLinks(int(sdg.m_numRings))),
      m_ringsOfBond(size_t(sdg.m_numBonds)) {
    const int numRings = int(sdg.m_numRings);
    m_clean = kvSet(numRings);
    m_bridged = kvSet(numRings);
    const kvSet& open = sdg.m_rsSystemOpen;
    for (int16_t r = open.FirstMember(); r >= 0; r = open.NextMember(r)) {
        if (sdg.IsSimpleRingSet(true, kvSet::Singleton(r), m_rings.RingAtomsOf(r), m_rings.RingBonds(r)))
            m_clean.Add(r);
    }
    const kvSet& assigned = sdg.m_rsAssignedInRdu;
    m_left = open;
    m_left |= sdg.m_rsSystemKept;
    m_left.Subtract(assigned);
    m_leftCount = m_left.Count();
    for (int16_t r = m_left.FirstMember(); r >= 0; r = m_left.NextMember(r)) {
        const kvSet& bonds = m_rings.RingBonds(r);
        for (int16_t b = bonds.FirstMember(); b >= 0; b = bonds.NextMember(b))
            if (size_t(b) < m_ringsOfBond.size()) ++m_ringsOfBond[size_t(b)].left;
        for (int16_t l = m_left.NextMember(r); l >= 0; l = m_left.NextMember(l)) {
            const kvSet& other = m_rings.RingBonds(l);
            if (!bonds.Intersects(other)) continue;
            m_links[size_t(r)].neighbours.Add(l);
            m_links[size_t(l)].neighbours.Add(r);
            if (SharesMoreThanOneBond(bonds, other)) {
                m_links[size_t(r)].sharesMany.Add(l);
                m_links[size_t(l)].sharesMany.Add(r);
            }
        }
    }
    for (int16_t r = m_left.FirstMember(); r >= 0; r = m_left.NextMember(r)) {
        RingLinks& links = m_links[size_t(r)];
        links.bridgedNbrs = links.sharesMany;
        links.bridgedNbrs.Intersect(open.Contains(r) ? m_left : open);
        if (open.Contains(r) && !links.bridgedNbrs.IsEmpty()) m_bridged.Add(r);
    }
    const kvSet& all = m_rings.AllRings();
    for (int16_t r = all.FirstMember(); r >= 0 && r < m_rings.NumRings(); r = all.NextMember(r)) {
        if (assigned.Contains(r)) continue;
        const kvSet& bonds = m_rings.RingBonds(r);
        for (int16_t b = bonds.FirstMember(); b >= 0; b = bonds.NextMember(b))
            if (size_t(b) < m_ringsOfBond.size()) ++m_ringsOfBond[size_t(b)].open;
    }
}

void RingPeeler::Peeled(int16_t ring) {
    if (!m_left.Contains(ring)) return;
    m_left.Remove(ring);
    --m_leftCount;
    const bool counted = m_rings.AllRings().Contains(ring) && ring < m_rings.NumRings();
    const kvSet& bonds = m_rings.RingBonds(ring);
    for (int16_t b = bonds.FirstMember(); b >= 0; b = bonds.NextMember(b)) {
        if (size_t(b) >= m_ringsOfBond.size()) continue;
        --m_ringsOfBond[size_t(b)].left;
        if (counted) --m_ringsOfBond[size_t(b)].open;
    }
    m_bridged.Remove(ring);
    const kvSet& open = m_sdg.m_rsSystemOpen;
    const kvSet& many = m_links[size_t(ring)].sharesMany;
    for (int16_t a = many.FirstMember(); a >= 0; a = many.NextMember(a)) {
        if (!open.Contains(a)) continue;
        kvSet& nbrs = m_links[size_t(a)].bridgedNbrs;
        nbrs.Remove(ring);
        if (nbrs.IsEmpty()) m_bridged.Remove(a);
    }
}

RingPeeler::BondCounts RingPeeler::CountBonds(int16_t ring) const {
    BondCounts counts;
    const kvSet& bonds = m_rings.RingBonds(ring);
    const kvPerception& perc = *m_sdg.m_perc;
    for (int16_t b = bonds.FirstMember(); b >= 0; b = bonds.NextMember(b)) {
        if (size_t(b) >= m_ringsOfBond.size()) {
            --counts.sharedIncidences;
            continue;
        }
        const BondRings& holders = m_ringsOfBond[size_t(b)];
        if (holders.left > 1) ++counts.fused;
        // The rings that hold the bond and are not yet assigned.
        const int n = holders.open;
        counts.sharedIncidences += n - 1;
        if (n != 1) continue;
        ++counts.outer;
        if (perc.multipleBonds.Contains(b) || perc.aromaticBonds.Contains(b)) ++counts.markedOuter;
    }
    return counts;
}

bool RingPeeler::PeelWouldSplit(int16_t ring, const BondCounts& counts) const {
    if (m_leftCount <= 1) return false;
    if (counts.fused == m_rings.RingBonds(ring).Count()) return true;
    // Whether the rings left besides this one still hang together by shared bonds.
    int16_t start = m_left.FirstMember();
    if (start == ring) start = m_left.NextMember(start);
    kvSet reached(int(m_sdg.m_numRings));
    kvSet frontier(int(m_sdg.m_numRings));
    reached.Add(start);
    frontier.Add(start);
    int count = 1;
    const int target = m_leftCount - 1;
    if (count == target) return false;
    for (int16_t r = frontier.FirstMember(); r >= 0; r = frontier.FirstMember()) {
        frontier.Remove(r);
        const kvSet& nbrs = m_links[size_t(r)].neighbours;
        for (int16_t l = nbrs.FirstMember(); l >= 0; l = nbrs.NextMember(l)) {
            if (l == ring || !m_left.Contains(l) || reached.Contains(l)) continue;
            if (++count == target) return false;
            reached.Add(l);
            frontier.Add(l);
        }
    }
    return true;
}

int16_t RingPeeler::BestPolygon(int& fusion) const {
    const kvSet& open = m_sdg.m_rsSystemOpen;
    int16_t best = -1;
    int bestScore = 0;
    for (int16_t a = open.FirstMember(); a >= 0; a = open.NextMember(a)) {
        if (!m_clean.Contains(a) || m_bridged.Contains(a)) continue;
        const int size = m_rings.RingSize(a);
        const BondCounts counts = CountBonds(a);
        const int fused = counts.fused;
        const int base = size < 5 ? -size : size == 6 ? size - 100 : size;
        const int score = (size - fused <= 1 ? base - 1000 : base) - 100 * fused - 1000 * counts.markedOuter;
        // The split test only for a ring that would be taken.
        if (best >= 0 && score <= bestScore) continue;
        if (PeelWouldSplit(a, counts)) continue;
        best = a;
        bestScore = score;
        fusion = fused;
    }
    return best;
}

int16_t RingPeeler::BestBridged() const {
    int16_t best = -1;
    int bestScore = 0;
    for (int16_t a = m_bridged.FirstMember(); a >= 0; a = m_bridged.NextMember(a)) {
        if (!m_clean.Contains(a)) continue;
        const kvSet& nbrs = m_links[size_t(a)].bridgedNbrs;
        int terminal = 0;
        for (int16_t l = nbrs.FirstMember(); l >= 0; l = nbrs.NextMember(l))
            if (m_links[size_t(l)].bridgedNbrs.Count() == 1) ++terminal;
        const BondCounts counts = CountBonds(a);
        const int partial =
            100 * (counts.sharedIncidences + 10 * (terminal - counts.markedOuter)) - m_rings.RingSize(a);
        // A ring that would not be taken even if it left a bridge needs neither test.
        if (best >= 0 && partial + 100000 <= bestScore) continue;
        const int eligible = m_sdg.PeelLeavesABridge(a) ? 1 : 0;
        const int score = partial + 100000 * eligible;
        if (best >= 0 && score <= bestScore) continue;
        if (PeelWouldSplit(a, counts)) continue;
        best = a;
        bestScore = score;
    }
    return best;
}

// The rings of the set as text, padded with blanks to 8 characters.
std::string PaddedText(const kvSet& set) {
    std::string text = set.ToText();
    if (text.size() < 8) text.append(8 - text.size(), ' ');
    return text;
}

} // namespace

std::string RingStrategyName(uint32_t code) {
    static const kvCodeNamesMap<uint32_t> names("Ring Strategy", kStrategyTable);
    return names.Name(code);
}

bool RingDrawnNonConvex(kvMolecule& molecule, int32_t ring) {
    kvRingTransit walk(&molecule, ring, 0, 0);
    kvPoint2 previous;
    bool firstSign = true;
    for (int32_t step = 0; step < walk.Size() + 2; ++step, walk.Advance()) {
        const kvPoint2 v = molecule.AtomPos(walk.CurAtom()) - molecule.AtomPos(walk.PrevAtom());
        if (step > 0) {
            const bool sign = v.y * previous.x - v.x * previous.y >= 0.0;
            if (step == 1)
                firstSign = sign;
            else if (sign != firstSign)
                return true;
        }
        previous = v;
    }
    return false;
}

void SDG::AnalyseRings() {
    const int nr = int(m_numRings);
    m_rdus.clear();
    m_rsToDesign_F = kvSet(nr);
    const kvSet& fund = m_rings->FundRings();
    for (int16_t r = fund.FirstMember(); r >= 0; r = fund.NextMember(r))
        if (m_bondsToPlace_F.ContainsAll(m_rings->RingBonds(r))) m_rsToDesign_F.Add(r);
    m_rsAssigned = kvSet(nr);
    m_rsTough = kvSet(nr);
    for (;;) {
        const int16_t seed = ChooseSeedRing(m_rsToDesign_F - m_rsAssigned);
        if (seed < 0) break;
        BuildRdu(seed);
    }
    if (!m_rsTough.IsEmpty()) m_bondsToPlace_F.Subtract(m_rings->BondsOfRings(m_rsTough));
}

int16_t SDG::ChooseSeedRing(const kvSet& candidates) const {
    if (candidates.IsEmpty()) return -1;
    const kvSet spiros = m_rings->SpiroAtoms() & m_rings->AtomsOfRings(m_rsAssigned);
    if (spiros.IsEmpty()) return candidates.FirstMember();
    for (int16_t c = candidates.FirstMember(); c >= 0; c = candidates.NextMember(c))
        if (m_rings->RingAtomsOf(c).Intersects(spiros)) return c;
    return candidates.FirstMember();
}

void SDG::BuildRdu(int16_t seed) {
    if (m_rsAssigned.Contains(seed)) return;
    const int32_t u = int32_t(m_rdus.size());
    m_rdus.push_back(RDU());
    m_rsAssignedInRdu = kvSet(int(m_numRings));
    m_rsSystem = m_rings->BlockRings(m_rings->BlockOfRing(seed)) & m_rings->FundRings();
    // Each strategy takes at least one ring of the system.
    const size_t most = size_t(m_rsSystem.Count());
    m_rdus.back().strategies.reserve(most);
    m_rdus.back().rings.reserve(most);
    m_rsSystemOpen = m_rsSystem & m_rsToDesign_F;
    m_rsSystemKept = m_rsSystem - m_rsSystemOpen;
    if (ModeHas(kSimpleRings)) PeelRings(u);
    if (!m_rsSystemOpen.IsEmpty()) {
        uint32_t strategy = kCoreTough;
        if (ModeHas(kRing_Dynamic) && !m_ignoreCoords_F) {
            strategy = kCoreDynamic;
            const kvSet plain = m_rsSystemOpen - m_rings->BridgedRings();
            for (int16_t r = plain.FirstMember(); r >= 0; r = plain.NextMember(r)) {
                if (RingDrawnNonConvex(*m_mol, r)) {
                    strategy = kCoreTough;
                    break;
                }
            }
        }
        AssignStrategy(m_rsSystemOpen, u, strategy);
    }
    if (!m_rsSystemKept.IsEmpty()) AssignStrategy(m_rsSystemKept, u, kCoreTough);
    if (SDG_Tracing()) DumpRdu(u, false, false);
}

void SDG::AssignStrategy(kvSet rings, int32_t rdu, uint32_t strategy) {
    RDU& unit = m_rdus[size_t(rdu)];
    unit.strategies.push_back(strategy);
    unit.rings.push_back(rings);
    m_rsAssigned |= rings;
    m_rsAssignedInRdu |= rings;
    m_rsSystemOpen.Subtract(rings);
    if (strategy == kCoreTough) m_rsTough |= rings;
}

void SDG::PeelRings(int32_t rdu) {
    const auto oneLeft = [this] { return m_rsSystemOpen.Count() + m_rsSystemKept.Count() == 1; };
    if (!oneLeft()) {
        // A lone ring needs no choosing: the peeler is made only for a system of several.
        RingPeeler peeler(*this);
        for (;;) {
            uint32_t strategy = kPeeledPolygon;
            int16_t ring = ModeHas(kComplexRings) ? peeler.BestBridged() : int16_t(-1);
            if (ring >= 0) {
                strategy = kPeeledBridged;
            } else {
                int fusion = 0;
                ring = peeler.BestPolygon(fusion);
                if (ring < 0) break;
                if (ModeHas(kStopPeelAtFusedRing) && fusion > 3) break;
            }
            AssignStrategy(kvSet::Singleton(ring), rdu, strategy);
            peeler.Peeled(ring);
            if (m_rsSystemOpen.IsEmpty()) return;
            if (oneLeft()) break;
        }
        // A last open ring that cannot be peeled off the rings kept as drawn
        // is valid input: it gets the strategy of a last ring below rather
        // than failing the layout.
        if (m_rsSystemOpen.Count() != 1) return;
    }
    uint32_t strategy;
    if (m_ignoreCoords_F || IsSimpleRingSet(true, m_rsSystemOpen, m_rings->AtomsOfRings(m_rsSystemOpen),
                                            m_rings->BondsOfRings(m_rsSystemOpen)))
        strategy = m_rsSystemKept.IsEmpty() ? kCorePolygon : kPeeledPolygon;
    else if (ModeHas(kRing_Dynamic))
        strategy = m_rsSystemKept.IsEmpty() ? kCoreDynamic : kPeeledDynamic;
    else
        strategy = kCoreTough;
    AssignStrategy(m_rsSystemOpen, rdu, strategy);
}

bool SDG::IsSimpleRingSet(bool checkBonds, const kvSet& rings, const kvSet& atoms, const kvSet& bonds) const {
    if (checkBonds) {
        if (atoms.Intersects(m_perc->tripleBondAtoms)) return false;
        if (!m_ignoreCoords_F && bonds.Intersects(m_bsStereo_W)) return false;
    }
    for (int16_t a = rings.FirstMember(); a >= 0; a = rings.NextMember(a))
        for (int16_t b = rings.NextMember(a); b >= 0; b = rings.NextMember(b))
            if (SharesMoreThanOneBond(m_rings->RingBonds(a), m_rings->RingBonds(b))) return false;
    return true;
}

bool SDG::PeelLeavesABridge(int16_t ring) const {
    kvSet rest = m_rsSystemOpen | m_rsSystemKept;
    rest.Remove(ring);
    const kvSet restAtoms = m_rings->AtomsOfRings(rest);
    // The ring's atoms that the rest does not draw, and where they meet it. A ring that is only a
    // bond between atoms of the rest gets no bridge once the rest is drawn, and neither does one
    // that meets the rest at three atoms or more: peeling either leaves the design nothing to draw.
    const kvSet bridge = m_rings->RingAtomsOf(ring) - restAtoms;
    return !bridge.IsEmpty() && (m_ctab->NeighbourAtomsOf(bridge) & restAtoms).Count() == 2;
}

bool SDG::BothSidesOfAttachmentTaken(int16_t ring) const {
    const kvSet shared = m_rings->RingAtomsOf(ring) & m_asSystemPlaced;
    if (shared.Count() != 2) return false;
    int16_t A = -1, B = -1;
    shared.FirstTwoMembers(A, B);
    if (m_ctab->BondBetween(A, B) < 0) return false;
    int sides = 0;
    for (int16_t r = m_rsDesigned.FirstMember(); r >= 0; r = m_rsDesigned.NextMember(r))
        if (m_rings->RingAtomsOf(r).Contains(A) && m_rings->RingAtomsOf(r).Contains(B)) ++sides;
    return sides >= 2;
}

// A polygon on the free side of its bond can still land an atom on a placed one (a fourth ring
// bond at an atom that three rings share): then the ring is drawn as a rated arc bridge instead.
void SDG::AttachSimpleRingOrBridge(int16_t ring) {
    const std::vector<kvPoint2> positions = VTmpl;
    const std::vector<kvAngleArc> sectors = CFS_V;
    const std::vector<uint8_t> defined = CFS_V_defined;
    RD_AttachSimpleRing(ring);
    if (m_bailout) return;
    const kvSet added = m_rings->RingAtomsOf(ring) - m_asSystemPlaced;
    if ((m_ctab->NeighbourAtomsOf(added) & m_asSystemPlaced).Count() != 2) return;
    const double limit = 0.3 * m_bndLen_F;
    for (int16_t a = added.FirstMember(); a >= 0; a = added.NextMember(a))
        for (int16_t p = m_asSystemPlaced.FirstMember(); p >= 0; p = m_asSystemPlaced.NextMember(p)) {
            const kvPoint2 d = VTmpl[size_t(a)] - VTmpl[size_t(p)];
            if (std::hypot(d.x, d.y) >= limit) continue;
            VTmpl = positions;
            CFS_V = sectors;
            CFS_V_defined = defined;
            RD_AttachPeeledBridge(ring);
            return;
        }
}

void SDG::DesignRings() {
    m_rsDesigned = kvSet(int(m_numRings));
    const kvSet ringAtoms = m_rings->RingAtoms() & m_asFrag_F;
    for (int16_t a = ringAtoms.FirstMember(); a >= 0; a = ringAtoms.NextMember(a))
        CFS_V_defined[size_t(a)] = 0;
    for (const RDU& unit : m_rdus) {
        if (unit.Count() == 0) continue;
        const int16_t first = unit.rings[0].FirstMember();
        m_asSystemPlaced =
            m_asFrozen_F & m_rings->AtomsOfRings(m_rings->BlockRings(m_rings->BlockOfRing(first)));
        kvSet designed(static_cast<int>(m_numRings));
        for (int step = unit.Count() - 1; step >= 0; --step) {
            const kvSet& B = unit.rings[size_t(step)];
            const int16_t r = B.FirstMember();
            switch (unit.strategies[size_t(step)]) {
            case kCoreTough:
                RD_DesignTough(B);
                break;
            case kCorePolygon:
                RD_DesignPolygon(r);
                break;
            case kPeeledPolygon:
                // A third ring on one bond (a propellane) has no free side for a polygon: it is
                // drawn as a bridge across the placed part instead of on top of a placed ring.
                if (BothSidesOfAttachmentTaken(r))
                    RD_AttachPeeledBridge(r);
                else
                    AttachSimpleRingOrBridge(r);
                break;
            case kPeeledBridged:
                RD_AttachPeeledBridge(r);
                break;
            case kCoreDynamic:
            case kPeeledDynamic:
                RD_DesignDynamic(B);
                break;
            default:
                break;
            }
            if (m_bailout) return;
            m_rsDesigned |= B;
            designed |= B;
            m_asSystemPlaced |= m_rings->AtomsOfRings(B);
        }
        const kvSet atoms = m_rings->AtomsOfRings(designed);
        m_globs.AddGlob(atoms, m_rings->BondsOfRings(designed));
        const kvSet spiros = atoms & m_rings->SpiroAtoms();
        for (int16_t a = spiros.FirstMember(); a >= 0; a = spiros.NextMember(a))
            CFS_V_defined[size_t(a)] = 0;
    }
    if (SDG_Tracing()) {
        kvLog << "\nAll rings designed.  Here is a summary.\n";
        for (size_t u = 0; u < m_rdus.size(); ++u)
            DumpRdu(int32_t(u), true, true);
        kvLog << "\n";
    }
}

void SDG::DumpRdu(int32_t rdu, bool designed, bool applySpiros) {
    const RDU& unit = m_rdus[size_t(rdu)];
    kvSet rings(static_cast<int>(m_numRings));
    for (const kvSet& step : unit.rings)
        rings |= step;
    const kvSet atoms = m_rings->AtomsOfRings(rings);
    int32_t glob = -1;
    if (designed && unit.Count() > 0) {
        const int16_t first = unit.rings[0].FirstMember();
        glob = m_globs.FindGlob(m_rings->RingBonds(first).FirstMember());
        kvLog.Printf("RDU#%2d designed. (Housed in Glob#%2d)\n", int(rdu), int(glob));
        if (applySpiros) {
            const kvSet spiros = atoms & m_rings->SpiroAtoms();
            for (int16_t a = spiros.FirstMember(); a >= 0; a = spiros.NextMember(a))
                m_spiros.LoadGlob(a, glob);
        }
    } else {
        kvLog.Printf("RDU#%2d assigned.\n", int(rdu));
    }
    for (int step = 0; step < unit.Count(); ++step) {
        kvLog.Printf("   Index%2d, strategy %14s; Rings = ", step,
                     RingStrategyName(unit.strategies[size_t(step)]).c_str());
        kvLog << PaddedText(unit.rings[size_t(step)])
              << "Atoms = " << m_rings->AtomsOfRings(unit.rings[size_t(step)]).ToText() << "\n";
    }
    if (!designed) return;
    for (int16_t a = atoms.FirstMember(); a >= 0; a = atoms.NextMember(a)) {
        const kvPoint2& p = VTmpl[size_t(a)];
        const kvAngleArc& cfs = CFS_V[size_t(a)];
        kvLog.Printf("     Atom %2d: VTmpl = (%5d,%5d); CFS_V=(%3d:%3d); h=%4X,%4X\n", int(a),
                     int(std::lround(p.x)), int(std::lround(p.y)), kvRadToDegRounded(cfs.start.Value()),
                     kvRadToDegRounded(cfs.end.Value()), unsigned(SDG_TraceHash(p.x + p.y)),
                     unsigned(SDG_TraceHash(cfs.start.Value() + cfs.end.Value())));
    }
}
