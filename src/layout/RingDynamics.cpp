/*
 * Moves ring atoms step by step toward even bond lengths and angles, so that the tough design can
 * read the result. Setup turns the atom set X and bond set Y into substituent trees, symmetry
 * classes, ring records and angle groups, and has to run before any forces are computed.
 * ComputeForces fills a ForceSet from the current SDG coordinates, and Move shifts the atoms by
 * its totals times the step factor. Run alternates the two, undoing a trial that raises the summed
 * force. SDG::RD_DesignDynamic drives the whole sequence.
 */
#include "layout/RingDynamics.h"

#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvLog.h"
#include "core/kvMolecule.h"
#include "core/kvTimer.h"
#include "layout/SDG.h"
#include "layout/SDGTrace.h"
#include "core/kvAngle.h"
#include "perception/kvLineGeometry.h"
#include "perception/kvRingInfo.h"
#include "perception/kvRingWalk.h"
#include "perception/kvSymmetry.h"

#include <algorithm>
#include <cmath>

namespace {

// Indexed by force slot. Slots 6 and 7 weigh nothing, so the masks 0xFF and 0x3F give the same
// sum, 9.8.
constexpr double kWeights[8] = {2.0, 1.0, 0.8, 2.0, 1.0, 3.0, 0.0, 0.0};
constexpr double kTinyLength = 1e-30;

// Yields the zero vector below kTinyLength, so two atoms on one spot give no direction instead of
// a division by zero.
kvPoint2 Dir(const kvPoint2& v) {
    const double len = v.Length();
    return len < kTinyLength ? kvPoint2() : v.Divided(len);
}

kvPoint2 Scaled(const kvPoint2& v, double f) {
    return {v.x * f, v.y * f};
}

} // namespace

RingDynamics::RingDynamics(SDG& sdg, const kvSet& X, const kvSet& Y) : m_sdg(sdg), m_X(X), m_Y(Y) {
    SetTerms(0xFF, false);
}

// Bit i of mask adds the weight of slot i to the sum that ComputeForces divides by.
void RingDynamics::SetTerms(int mask, bool fullStep) {
    m_mask = mask;
    m_weightSum = 0.0;
    for (int i = 0; i < 8; ++i)
        if (mask & (1 << i)) m_weightSum += kWeights[i];
    // Run stops once the largest shift of a move is below this: a 400th of a bond length, or a
    // whole one with fullStep.
    m_tmin = m_sdg.m_bndLen_F * (fullStep ? 1.0 : 0.0025);
}

// Used as a divisor, hence at least 1 even for an atom without neighbours.
int RingDynamics::Degree(int16_t atom) const {
    return std::max(1, m_sdg.m_ctab->NumNeighbours(atom));
}

// Points from BondAtom1 to BondAtom2 as of the last ComputeForces, which refreshes just the bonds
// in m_Yplus.
kvPoint2 RingDynamics::BondVector(int16_t bond) const {
    return m_bondVectors[size_t(bond)];
}

// Prepares what stays constant while atoms move, so that Run can evaluate forces repeatedly
// without new symmetry or ring searches.
void RingDynamics::Setup() {
    const kvCTab& ctab = *m_sdg.m_ctab;
    m_Yplus = m_Y | ctab.BondNeighboursOf(m_Y);
    m_bondVectors.assign(size_t(std::max<int>(m_Yplus.LastMember(), 0)) + 1, kvPoint2());

    // Substituent trees: what moves with an atom that has neighbours outside X.
    m_moving = m_X;
    m_trees.assign(size_t(m_sdg.m_numAtoms), kvSet());
    for (int16_t c = m_X.FirstMember(); c >= 0; c = m_X.NextMember(c)) {
        if ((ctab.NeighbourAtomSet(c) - m_X).IsEmpty()) continue;
        // Barring the other X atoms keeps the growth from running round the ring. The root c is
        // taken out afterwards because Move shifts it separately.
        kvSet barred = m_X;
        barred.Remove(c);
        kvSet tree = ctab.GrowAtomSet(c, barred, kMaxLayers);
        tree.Remove(c);
        m_moving |= tree;
        m_trees[size_t(c)] = tree;
    }

    kvSymmetry symmetry(m_sdg.m_mol, 127, &m_X, &m_Y);
    symmetry.Run(false);
    m_bondClasses.clear();
    for (int i = 0; i < symmetry.mvbs_Orbits.Count(); ++i)
        m_bondClasses.push_back(symmetry.mvbs_Orbits.At(i));

    m_ringRecords.clear();
    const kvRingInfo& rings = *m_sdg.m_rings;
    const kvSet& fund = rings.FundRings();
    for (int16_t m = fund.FirstMember(); m >= 0; m = fund.NextMember(m)) {
        if ((rings.RingAtomsOf(m) & m_X).Count() < 3) continue;
        RingRecord record;
        record.ring = m;
        kvRingOrder(*m_sdg.m_mol, m, record.atoms, 0, 0);
        const size_t n = record.atoms.size();
        record.retained.assign(n, true);
        for (size_t i = 0; i < n; ++i)
            if (!m_X.Contains(record.atoms[i])) record.retained[i] = false;
        // Drops atoms whose ring neighbours are both dropped. In a six-ring with positions 0, 1
        // and 3 in X, position 3 goes, two remain and the ring gets no record.
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t i = 0; i < n; ++i) {
                if (record.retained[i] && !record.retained[(i + n - 1) % n] &&
                    !record.retained[(i + 1) % n]) {
                    record.retained[i] = false;
                    changed = true;
                }
            }
        }
        if (std::count(record.retained.begin(), record.retained.end(), true) >= 3)
            m_ringRecords.push_back(record);
    }

    kvSymmetry whole(m_sdg.m_mol, 0);
    whole.Run(false);
    m_angleGroups.clear();
    // A group holds one angle at the representative t and its counterparts at the other atoms of
    // the orbit, for SymmetricAngles to average.
    for (int o = 0; o < symmetry.mvas_Orbits.Count(); ++o) {
        const kvSet& O = symmetry.mvas_Orbits.At(o);
        const int16_t t = O.FirstMember();
        if (t < 0 || (ctab.NeighbourAtomSet(t) & m_X).Count() > 3) continue;
        const int deg = ctab.NumNeighbours(t);
        if (deg > 2) {
            // With two equivalent bonds at t, matching the arms by orbit below would be ambiguous,
            // so such atoms are passed over.
            bool twin = false;
            const kvSet& tBonds = ctab.AtomBondSet(t);
            for (int16_t b = tBonds.FirstMember(); b >= 0 && !twin; b = tBonds.NextMember(b)) {
                kvSet others = whole.BondOrbit(b) & tBonds;
                others.Remove(b);
                twin = !others.IsEmpty();
            }
            if (twin) continue;
        }
        // Two neighbours enclose a single angle, which the wrap would otherwise give twice; three
        // give the pairs 0-1, 1-2 and 2-0.
        const int pairs = deg == 2 ? 1 : deg;
        for (int j = 0; j < pairs && deg >= 2; ++j) {
            const int16_t D = ctab.NeighbourAtom(t, j);
            const int16_t J = ctab.NeighbourAtom(t, (j + 1) % deg);
            if (!m_X.Contains(D) || !m_X.Contains(J)) continue;
            std::vector<Triple> group{{t, D, J}};
            for (int16_t E = O.NextMember(t); E >= 0; E = O.NextMember(E)) {
                const kvSet& nbrs = ctab.NeighbourAtomSet(E);
                int16_t I = (nbrs & symmetry.AtomOrbit(D)).FirstMember();
                if (I < 0) I = D;
                kvSet inJ = nbrs & symmetry.AtomOrbit(J);
                // D and J may share an orbit; without this the search could pick the same
                // neighbour for both arms.
                inJ.Remove(I);
                int16_t M = inJ.FirstMember();
                if (M < 0) M = J;
                group.push_back({E, I, M});
            }
            m_angleGroups.push_back(group);
        }
    }
}

double RingDynamics::AngleAt(int16_t centre, int16_t a, int16_t b) const {
    return kvSmallerAngle(m_sdg.Direction(centre, a), m_sdg.Direction(centre, b));
}

void RingDynamics::ComputeForces(ForceSet& set) {
    set.forces.assign(size_t(m_sdg.m_numAtoms), std::array<kvPoint2, 9>());
    const kvCTab& ctab = *m_sdg.m_ctab;
    // Has to precede the terms, which read these vectors through BondVector.
    for (int16_t b = m_Yplus.FirstMember(); b >= 0; b = m_Yplus.NextMember(b))
        m_bondVectors[size_t(b)] = m_sdg.AtomPos(ctab.BondAtom2(b)) - m_sdg.AtomPos(ctab.BondAtom1(b));
    if (m_mask & 0x1) EqualBondsAtAtom(set);
    if (m_mask & 0x2) BondLengths(set);
    if (m_mask & 0x4) EqualEquivalentBonds(set);
    if (m_mask & 0x8) RingAngles(set);
    if (m_mask & 0x10) SymmetricAngles(set);
    if (m_mask & 0x20) CloseContacts(set);
    set.sum = 0.0;
    // Terms may also add force to bond ends outside X; those get no total and have no effect.
    for (int16_t a = m_X.FirstMember(); a >= 0; a = m_X.NextMember(a)) {
        std::array<kvPoint2, 9>& f = set.forces[size_t(a)];
        kvPoint2 total;
        for (int i = 0; i < 8; ++i)
            total = total + Scaled(f[size_t(i)], m_weightSum > 0.0 ? kWeights[i] / m_weightSum : 0.0);
        f[8] = total;
        // This sum is the measure by which Run accepts or rejects a move.
        set.sum += total.Length();
    }
    set.mean = m_X.IsEmpty() ? 0.0 : set.sum / m_X.Count();
}

// Draws the bonds at an atom toward their mean length, which also counts bonds outside Y. Lengths
// 1.0, 1.0 and 1.6 average 1.2, so the long bond pulls the atom toward its neighbour with 0.4 / 9.
void RingDynamics::EqualBondsAtAtom(ForceSet& set) const {
    const kvCTab& ctab = *m_sdg.m_ctab;
    for (int16_t a = m_X.FirstMember(); a >= 0; a = m_X.NextMember(a)) {
        const int c = ctab.NumNeighbours(a);
        if (c == 0) continue;
        double mean = 0.0;
        for (int j = 0; j < c; ++j)
            mean += (m_sdg.AtomPos(ctab.NeighbourAtom(a, j)) - m_sdg.AtomPos(a)).Length();
        mean /= c;
        for (int j = 0; j < c; ++j) {
            const int16_t e = ctab.NeighbourBond(a, j);
            if (!m_Y.Contains(e)) continue;
            const int16_t h = ctab.NeighbourAtom(a, j);
            const kvPoint2 v = BondVector(e);
            kvPoint2 u = Dir(v);
            // Makes u point from h to a, which relies on BondAtom1 being the lower-numbered end. A
            // bond longer than the mean then has a negative factor and pulls a toward h.
            if (a < h) u = Scaled(u, -1.0);
            set.forces[size_t(a)][0] = set.forces[size_t(a)][0] + Scaled(u, (mean - v.Length()) / (c * c));
        }
    }
}

// Acts like a spring of rest length L: a positive x draws both ends together, each by x over its
// own degree.
void RingDynamics::BondLengths(ForceSet& set) const {
    const kvCTab& ctab = *m_sdg.m_ctab;
    const double L = m_sdg.m_bndLen_F;
    for (int16_t b = m_Y.FirstMember(); b >= 0; b = m_Y.NextMember(b)) {
        const int16_t p = ctab.BondAtom1(b), q = ctab.BondAtom2(b);
        const kvPoint2 v = BondVector(b);
        const double x = v.Length() - L;
        const kvPoint2 u = Dir(v);
        set.forces[size_t(p)][1] = set.forces[size_t(p)][1] + Scaled(u, x / Degree(p));
        set.forces[size_t(q)][1] = set.forces[size_t(q)][1] - Scaled(u, x / Degree(q));
    }
}

// The mean covers the whole class, even members outside Y, so lengths are measured from positions
// there; forces go only to bonds in Y.
void RingDynamics::EqualEquivalentBonds(ForceSet& set) const {
    const kvCTab& ctab = *m_sdg.m_ctab;
    for (const kvSet& bondClass : m_bondClasses) {
        if (!bondClass.Intersects(m_Y)) continue;
        double mean = 0.0;
        for (int16_t e = bondClass.FirstMember(); e >= 0; e = bondClass.NextMember(e))
            mean += (m_sdg.AtomPos(ctab.BondAtom2(e)) - m_sdg.AtomPos(ctab.BondAtom1(e))).Length();
        mean /= bondClass.Count();
        const kvSet inY = bondClass & m_Y;
        for (int16_t e = inY.FirstMember(); e >= 0; e = inY.NextMember(e)) {
            const int16_t p = ctab.BondAtom1(e), q = ctab.BondAtom2(e);
            for (const auto& [a, b] :
                 {std::pair<int16_t, int16_t>{q, p}, std::pair<int16_t, int16_t>{p, q}}) {
                kvPoint2 v = BondVector(e);
                if (b < a) v = Scaled(v, -1.0);
                set.forces[size_t(a)][2] =
                    set.forces[size_t(a)][2] + Scaled(Dir(v), (v.Length() - mean) / Degree(a));
            }
        }
    }
}

// Draws each retained angle toward the mean of itself and its two ring neighbours, so a fully
// retained ring with equal angles feels no force.
void RingDynamics::RingAngles(ForceSet& set) const {
    const kvCTab& ctab = *m_sdg.m_ctab;
    for (const RingRecord& record : m_ringRecords) {
        const size_t n = record.atoms.size();
        std::vector<double> angle(n, 0.0);
        for (size_t i = 0; i < n; ++i)
            if (record.retained[i])
                angle[i] = AngleAt(record.atoms[i], record.atoms[(i + n - 1) % n], record.atoms[(i + 1) % n]);
        for (size_t i = 0; i < n; ++i) {
            if (!record.retained[i]) continue;
            const int16_t c = record.atoms[i];
            const int16_t prev = record.atoms[(i + n - 1) % n];
            const int16_t next = record.atoms[(i + 1) % n];
            const bool multiple = m_sdg.m_mol->GetBond(ctab.BondBetween(c, prev))->GetOrder() >= 2 ||
                                  m_sdg.m_mol->GetBond(ctab.BondBetween(c, next))->GetOrder() >= 2;
            // A nearly straight atom with a double or higher ring bond is drawn to 180 degrees, so
            // averaging does not bend it. Elsewhere, angles of 100, 130 and 100 give the middle
            // atom a target of 110.
            const double target = angle[i] > 170.0 * kvDegToRad && multiple
                                      ? kvPi
                                      : (angle[(i + n - 1) % n] + angle[i] + angle[(i + 1) % n]) / 3.0;
            AngleForce(set, c, prev, next, angle[i], target, 1.0);
        }
    }
}

void RingDynamics::SymmetricAngles(ForceSet& set) const {
    for (const std::vector<Triple>& group : m_angleGroups) {
        double mean = 0.0;
        for (const Triple& t : group)
            mean += AngleAt(t.centre, t.a, t.b);
        mean /= double(group.size());
        for (const Triple& t : group)
            AngleForce(set, t.centre, t.a, t.b, AngleAt(t.centre, t.a, t.b), mean, 1.0);
    }
}

void RingDynamics::CloseContacts(ForceSet& set) const {
    const double L = m_sdg.m_bndLen_F;
    std::vector<int16_t> order;
    for (int16_t a = m_X.FirstMember(); a >= 0; a = m_X.NextMember(a))
        order.push_back(a);
    // With x ascending, the inner loop can stop at the first atom more than L / 4 to the right,
    // since later ones lie no nearer in x.
    std::stable_sort(order.begin(), order.end(),
                     [&](int16_t a, int16_t b) { return m_sdg.AtomPos(a).x < m_sdg.AtomPos(b).x; });
    for (size_t i = 0; i < order.size(); ++i) {
        for (size_t j = i + 1; j < order.size(); ++j) {
            const kvPoint2 o = m_sdg.AtomPos(order[j]) - m_sdg.AtomPos(order[i]);
            if (o.x > L / 4.0) break;
            if (o.SquaredLength() > (L / 4.0) * (L / 4.0)) continue;
            const kvPoint2 u = Dir(o);
            // Grows as the pair closes in, while the 0.2 keeps it below 5 L.
            const double m = L / (o.Length() + 0.2);
            // Pushes the pair apart.
            set.forces[size_t(order[i])][5] =
                set.forces[size_t(order[i])][5] - Scaled(u, m / Degree(order[i]));
            set.forces[size_t(order[j])][5] =
                set.forces[size_t(order[j])][5] + Scaled(u, m / Degree(order[j]));
        }
    }
}

// Moves the centre, not the arms. An arm at distance dist from the bisector has its foot dist /
// tan(angle / 2) from the centre, so the difference of two such heights is the shift that turns
// current into target.
void RingDynamics::AngleForce(ForceSet& set, int16_t centre, int16_t a, int16_t b, double current,
                              double target, double weight) const {
    const kvPoint2 pc = m_sdg.AtomPos(centre);
    const double bisector = kvBisector(m_sdg.Direction(centre, a), m_sdg.Direction(centre, b), false).Value();
    const kvPoint2 bis(std::cos(bisector), std::sin(bisector));
    kvPoint2 foot;
    kvPerpendicularFoot(m_sdg.AtomPos(a), pc, bis, &foot);
    const double dist = (foot - m_sdg.AtomPos(a)).Length();
    // Equal angles make h zero, so angles under one degree, where the tangent nears zero, exert no
    // force.
    if (target < kvDegToRad || current < kvDegToRad) target = current = kvDegToRad;
    double h = (1.0 / std::tan(target / 2.0) - 1.0 / std::tan(current / 2.0)) * dist * weight;
    kvPoint2 direction = Scaled(bis, -1.0);
    // Negative h means the angle must open, so the centre moves inward. With dist 1, current 90
    // and target 120 degrees, h is 0.577 - 1 = -0.423.
    if (h < 0.0) {
        h = -h;
        direction = bis;
    }
    // The cotangent grows without limit for small angles, hence the cap, applied before the
    // division by degree.
    h = std::min(h, m_sdg.m_bndLen_F / 6.0);
    set.forces[size_t(centre)][3] = set.forces[size_t(centre)][3] + Scaled(direction, h / Degree(centre));
}

// Uses forces computed beforehand, so the order of the atoms does not matter. m_largest is taken
// after the halving below.
void RingDynamics::Move(const ForceSet& set) {
    m_largest = 0.0;
    for (int16_t c = m_X.FirstMember(); c >= 0; c = m_X.NextMember(c)) {
        kvPoint2 r = Scaled(set.forces[size_t(c)][8], m_k);
        const kvSet& tree = m_trees[size_t(c)];
        if (!(m_sdg.m_ctab->NeighbourAtomSet(c) - m_X).IsEmpty()) {
            // An atom with substituents takes half the step and hands the same shift to its tree,
            // which would otherwise be left behind.
            r = Scaled(r, 0.5);
            for (int16_t t = tree.FirstMember(); t >= 0; t = tree.NextMember(t))
                m_sdg.SetAtomPos(t, m_sdg.AtomPos(t) + r);
        }
        m_sdg.SetAtomPos(c, m_sdg.AtomPos(c) + r);
        m_largest = std::max(m_largest, r.Length());
    }
}

// Between trials, current and saved both describe the last accepted coordinates and must change
// together. The step factor is not reset, so a further run starts from the one last reached.
void RingDynamics::Run() {
    ForceSet current, trial;
    ComputeForces(current);
    std::vector<kvPoint2> saved = m_sdg.SavePositions(m_moving);
    bool fresh = true;
    m_trials = 0;
    while (m_trials < m_maxTrials && !m_sdg.m_timer->IsExpired()) {
        ++m_trials;
        Move(current);
        ComputeForces(trial);
        const bool small = m_largest < m_tmin;
        if (trial.sum > current.sum) {
            // Once restored, the coordinates match current again, so the retry needs no new
            // forces, just a smaller step: 0.5 becomes 0.125.
            m_sdg.RestorePositions(m_moving, saved);
            if (small) return;
            m_k *= 0.25;
            fresh = true;
            continue;
        }
        // A gain from 10.0 to 9.98 is significant, one to 9.995 is not. While fresh is set, one
        // insignificant gain passes; a second in a row ends the run with its positions kept.
        const bool significant = current.sum > 0.0 && (current.sum - trial.sum) / current.sum > 0.001;
        if (small || (!fresh && !significant)) return;
        m_k *= 1.25;
        fresh = significant;
        std::swap(current, trial);
        saved = m_sdg.SavePositions(m_moving);
    }
}

void SDG::RD_DesignDynamic(const kvSet& rings) {
    const kvSet X = m_rings->AtomsOfRings(rings) - m_asFrozen_F;
    const kvSet Y = m_rings->BondsOfRings(rings) - m_bsFrozen_F;
    RingDynamics engine(*this, X, Y);
    // MovingAtoms includes the trees only after this call.
    engine.Setup();
    engine.SetTerms(0x3F, false);
    // Everything a move can carry along is put back afterwards, substituent
    // trees included.
    const kvSet moving = engine.MovingAtoms();
    const std::vector<kvPoint2> saved = SavePositions(moving);
    engine.Run();
    if (SDG_Tracing()) {
        kvLog << "After dynamics:\n";
        DumpMolecule();
    }
    // Must come before the restore, while the relaxed coordinates are still in place.
    RD_DesignTough(rings);
    RestorePositions(moving, saved);
}
