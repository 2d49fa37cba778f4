// Ring dynamics: the relaxation of drawn ring systems and what it leaves
// behind (design positions from the relaxed shape, coordinates as they were).
#include "layout/RingDynamics.h"

#include "layout/tests/LayoutFixtures.h"
#include "perception/kvRingInfo.h"

#include <gtest/gtest.h>

#include <cmath>

using sdgtest::Layout;

namespace {

std::vector<kvPoint2> PositionsOf(const kvMolecule& m) {
    std::vector<kvPoint2> points;
    for (int16_t a = 0; a < m.GetNA(); ++a)
        points.push_back(m.AtomPos(a));
    return points;
}

// Cyclohexane as a unit hexagon with a methyl on atom 0, and the hexagon
// pulled out of shape when distorted.
std::unique_ptr<kvMolecule> Methylcyclohexane(bool distorted) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("C1CCCCC1C");
    std::vector<kvPoint2> points = sdgtest::Hexagon();
    if (distorted) {
        points[1] = {0.9, 1.3};
        points[3] = {-1.4, 0.2};
    }
    points.push_back({2.0, 0.0});
    // The methyl sits on atom 5 (the ring closure), beyond it.
    points.back() = points[5] + (points[5] - kvPoint2(0, 0));
    sdgtest::SetPositions(*m, points);
    return m;
}

struct Engine {
    std::unique_ptr<kvMolecule> m;
    Layout layout;
    std::unique_ptr<RingDynamics> dynamics;

    explicit Engine(bool distorted)
        : m(Methylcyclohexane(distorted)), layout(*m, kCleanup | kSimpleRings | kRing_Dynamic) {
        sdgtest::BeginFragment(*layout, 0);
        const kvRingInfo& rings = *layout->m_rings;
        dynamics = std::make_unique<RingDynamics>(*layout, rings.RingAtomsOf(0), rings.RingBonds(0));
        dynamics->Setup();
        dynamics->SetTerms(0x3F, false);
    }
};

} // namespace

TEST(RingDynamics, AnIdealRingStaysAsItIs) {
    Engine engine(false);
    const std::vector<kvPoint2> before = PositionsOf(*engine.m);
    engine.dynamics->Run();
    EXPECT_LE(engine.dynamics->Trials(), 2);
    const std::vector<kvPoint2> after = PositionsOf(*engine.m);
    for (size_t a = 0; a < before.size(); ++a)
        EXPECT_NEAR((after[a] - before[a]).Length(), 0.0, 1e-3) << a;
}

TEST(RingDynamics, AWorseTrialIsUndoneAndRetriedAtAQuarterStep) {
    Engine engine(true);
    const std::vector<kvPoint2> before = PositionsOf(*engine.m);
    engine.dynamics->SetStepFactor(40.0);
    engine.dynamics->SetMaxTrials(1);
    engine.dynamics->Run();
    EXPECT_DOUBLE_EQ(engine.dynamics->StepFactor(), 10.0);
    EXPECT_EQ(PositionsOf(*engine.m), before) << "the overshooting move was put back, methyl included";
}

TEST(RingDynamics, RelaxationImprovesADistortedRing) {
    Engine engine(true);
    RingDynamics::ForceSet start, end;
    engine.dynamics->ComputeForces(start);
    engine.dynamics->Run();
    engine.dynamics->ComputeForces(end);
    EXPECT_LT(end.sum, 0.5 * start.sum);
    EXPECT_TRUE(engine.dynamics->MovingAtoms().Contains(6)) << "the methyl moves with its ring atom";
    // The methyl was carried rigidly: its bond keeps its vector.
    const kvPoint2 bond = engine.m->AtomPos(6) - engine.m->AtomPos(5);
    EXPECT_NEAR(bond.Length(), 1.0, 1e-9);
}

TEST(RingDynamics, DesignKeepsTheRelaxedShapeAndPutsEveryAtomBack) {
    std::unique_ptr<kvMolecule> m = Methylcyclohexane(true);
    const std::vector<kvPoint2> before = PositionsOf(*m);
    Layout layout(*m, kCleanup | kSimpleRings | kRing_Dynamic);
    sdgtest::BeginFragment(*layout, 0);
    layout->RD_DesignDynamic(kvSet::Singleton(0));
    EXPECT_EQ(PositionsOf(*m), before) << "substituents included";
    // The design holds the relaxed ring: its bonds are closer to one length.
    double worstDrawn = 0.0, worstDesigned = 0.0;
    const kvCTab& ctab = *layout->m_ctab;
    const kvSet& bonds = layout->m_rings->RingBonds(0);
    for (int16_t b = bonds.FirstMember(); b >= 0; b = bonds.NextMember(b)) {
        const int16_t p = ctab.BondAtom1(b), q = ctab.BondAtom2(b);
        worstDrawn = std::max(worstDrawn, std::fabs((before[size_t(p)] - before[size_t(q)]).Length() - 1.0));
        worstDesigned = std::max(
            worstDesigned, std::fabs((layout->VTmpl[size_t(p)] - layout->VTmpl[size_t(q)]).Length() - 1.0));
    }
    EXPECT_LT(worstDesigned, 0.5 * worstDrawn);
    for (int16_t a = 0; a < 6; ++a)
        EXPECT_TRUE(layout->CFS_V_defined[size_t(a)]) << a;
}

TEST(RingDynamics, CloseContactsPushAtomsApart) {
    // Atoms 1 and 3 of the ring drawn 0.1 bond lengths apart.
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("C1CCCCC1");
    std::vector<kvPoint2> points = sdgtest::Hexagon();
    points[3] = points[1] + kvPoint2(0.1, 0.0);
    sdgtest::SetPositions(*m, points);
    Layout layout(*m, kCleanup | kSimpleRings | kRing_Dynamic);
    sdgtest::BeginFragment(*layout, 0);
    RingDynamics dynamics(*layout, layout->m_rings->RingAtomsOf(0), layout->m_rings->RingBonds(0));
    dynamics.Setup();
    dynamics.SetTerms(0x20, false);
    RingDynamics::ForceSet set;
    dynamics.ComputeForces(set);
    EXPECT_LT(set.forces[1][5].x, 0.0) << "the left atom is pushed to the left";
    EXPECT_GT(set.forces[3][5].x, 0.0) << "the right atom is pushed to the right";
    EXPECT_EQ(set.forces[0][5], kvPoint2()) << "atoms far apart feel nothing";
}

TEST(RingDynamics, AnAlmostStraightAtomBesideADoubleBondIsDrivenStraight) {
    // A regular octagon with atom 1 pulled in to almost the line of its ring
    // neighbours (about 175 degrees): beside the double bond 0=1 it is driven
    // to 180 (inwards, onto the line); in the saturated ring towards the mean
    // of its neighbours' angles (outwards).
    for (const char* smiles : {"C1=CCCCCCC1", "C1CCCCCCC1"}) {
        std::unique_ptr<kvMolecule> m = kvtest::FromSmiles(smiles);
        std::vector<kvPoint2> points;
        for (int i = 0; i < 8; ++i)
            points.push_back({std::cos(i * kvPi / 4), std::sin(i * kvPi / 4)});
        const kvPoint2 middle = (points[0] + points[2]).Divided(2.0);
        points[1] = middle + (points[1] - middle).Divided(20.0);
        sdgtest::SetPositions(*m, points);
        Layout layout(*m, kCleanup | kSimpleRings | kRing_Dynamic);
        sdgtest::BeginFragment(*layout, 0);
        RingDynamics dynamics(*layout, layout->m_rings->RingAtomsOf(0), layout->m_rings->RingBonds(0));
        dynamics.Setup();
        dynamics.SetTerms(0x8, false);
        RingDynamics::ForceSet set;
        dynamics.ComputeForces(set);
        const kvPoint2 outward = points[1];
        const double along = set.forces[1][3].x * outward.x + set.forces[1][3].y * outward.y;
        if (smiles[2] == '=')
            EXPECT_LT(along, 0.0) << smiles;
        else
            EXPECT_GT(along, 0.0) << smiles;
    }
}
