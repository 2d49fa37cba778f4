// Ring design: the strategies that the analysis gives each ring system, the
// polygons, fused rings, arcs and bridges the design draws, and cages.
#include "layout/RingDesign.h"

#include "core/kvLog.h"
#include "layout/SDGTrace.h"
#include "layout/sdgException.h"
#include "layout/tests/LayoutFixtures.h"
#include "perception/kvRingInfo.h"
#include "perception/kvRingWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>

using sdgtest::Layout;

namespace {

// The fragment set-up, the ring analysis and the sets that follow from it,
// as the fragment sequence runs them.
void AnalyseFragment(SDG& s) {
    sdgtest::BeginFragment(s, 0);
    s.m_globs.Reset();
    s.AnalyseRings();
    s.m_atomsToPlace_F = s.m_ctab->AtomsOfBonds(s.m_bondsToPlace_F);
    s.m_asFrozen_F = s.m_asFrag_F - s.m_atomsToPlace_F;
    s.m_bsFrozen_F = s.m_bsFrag_F - s.m_bondsToPlace_F;
}

// Strategy names of the steps of unit u, and the sizes of their first rings.
std::string Steps(SDG& s, int u = 0) {
    std::string text;
    const RDU& unit = s.m_rdus[size_t(u)];
    for (int i = 0; i < unit.Count(); ++i) {
        if (i) text += " ";
        text += RingStrategyName(unit.strategies[size_t(i)]) + "/" +
                std::to_string(s.m_rings->RingSize(unit.rings[size_t(i)].FirstMember())) + "x" +
                std::to_string(unit.rings[size_t(i)].Count());
    }
    return text;
}

double Distance(const kvPoint2& a, const kvPoint2& b) {
    return (a - b).Length();
}

// Norbornane with its hexagon drawn and the one-atom bridge inside it.
std::unique_ptr<kvMolecule> DrawnNorbornane() {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("C1CC2CCC1C2");
    // Bridgeheads 2 and 5, bridge atom 6.
    const double h = std::sqrt(3.0) / 2.0;
    sdgtest::SetPositions(*m, {{-0.5, -h}, {0.5, -h}, {1, 0}, {0.5, h}, {-0.5, h}, {-1, 0}, {0, 0.2}});
    return m;
}

// The central ring of coronene with four of the outer rings around it, each
// outer ring with a triple bond on its rim (so that none of them can be
// peeled); the central ring has four fusion bonds.
std::unique_ptr<kvMolecule> CentralRingWithFourFusions() {
    auto m = std::make_unique<kvMolecule>();
    for (int i = 0; i < 19; ++i)
        m->AddAtom(kvAtom::Create(6, 0.0, 0.0));
    // c0..c5 = 0..5, spokes s0..s4 = 6..10, rims 11..18.
    for (int i = 0; i < 6; ++i)
        m->AddBond(kvBond_New(int16_t(i), int16_t((i + 1) % 6), 1));
    for (int i = 0; i < 5; ++i)
        m->AddBond(kvBond_New(int16_t(i), int16_t(6 + i), 1));
    for (int i = 0; i < 4; ++i) {
        const int16_t ra = int16_t(11 + 2 * i), rb = int16_t(12 + 2 * i);
        m->AddBond(kvBond_New(int16_t(6 + i), ra, 1));
        m->AddBond(kvBond_New(ra, rb, 3));
        m->AddBond(kvBond_New(rb, int16_t(7 + i), 1));
    }
    return m;
}

} // namespace

TEST(RingStrategies, TableOfCases) {
    struct Case {
        const char* name;
        const char* smiles;
        uint32_t mode;
        const char* steps;
    } cases[] = {
        {"one ring", "C1CCCCC1", kDeNovo, "CORE_POLYGON/6x1"},
        {"one ring, not redesigned", "C1CCCCC1", kDeNovo & ~kSimpleRings & ~kComplexRings, "CORE_TOUGH/6x1"},
        {"naphthalene", "c1ccc2ccccc2c1", kDeNovo, "PEELED_POLYGON/6x1 CORE_POLYGON/6x1"},
        {"7+5: the 7-ring is peeled", "C1CCC2CCCC2CC1", kDeNovo, "PEELED_POLYGON/7x1 CORE_POLYGON/5x1"},
        {"6+5: the 5-ring is peeled", "C1CCC2CCCC2C1", kDeNovo, "PEELED_POLYGON/5x1 CORE_POLYGON/6x1"},
        {"norbornane, complex rings", "C1CC2CCC1C2", kDeNovo, "PEELED_BRIDGED/5x1 CORE_POLYGON/5x1"},
        {"norbornane, simple rings", "C1CC2CCC1C2", kDeNovo & ~kComplexRings, "CORE_TOUGH/5x2"},
        // Tricyclo[5.4.0.0^2,8]undecane: the four-ring shares two bonds with each of the others and
        // has no atom of its own, so it is no bridge to peel: the seven- and six-rings are.
        {"four-ring between a 7- and a 6-ring", "C1CCC2C3CCCC2C3C1", kDeNovo,
         "PEELED_BRIDGED/7x1 PEELED_BRIDGED/6x1 CORE_POLYGON/4x1"},
        // The middle eight-ring scores best but would leave the six-rings apart: an end ring goes first.
        {"6-8-6 in a row: the middle ring waits", "C1CCC2C(C1)CCC3CCCCC3CC2", kDeNovo,
         "PEELED_POLYGON/6x1 PEELED_POLYGON/8x1 CORE_POLYGON/6x1"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<kvMolecule> m = kvtest::FromSmiles(c.smiles);
        Layout layout(*m, 0);
        layout->m_mode = c.mode;
        AnalyseFragment(*layout);
        ASSERT_EQ(layout->m_rdus.size(), 1u) << c.name;
        EXPECT_EQ(Steps(*layout), c.steps) << c.name;
    }
}

TEST(RingStrategies, DrawnBridgedRingsGoDynamicWhenAllowed) {
    std::unique_ptr<kvMolecule> m = DrawnNorbornane();
    Layout plain(*m, kCleanup | kSimpleRings);
    AnalyseFragment(*plain);
    EXPECT_EQ(Steps(*plain), "CORE_TOUGH/5x2");
    EXPECT_TRUE(plain->m_rsTough.Count() == 2);
    EXPECT_FALSE(plain->m_bondsToPlace_F.Intersects(plain->m_rings->AllRingBonds()))
        << "rings kept as drawn are not placed bond by bond";

    Layout dynamic(*m, kCleanup | kSimpleRings | kRing_Dynamic);
    AnalyseFragment(*dynamic);
    EXPECT_EQ(Steps(*dynamic), "CORE_DYNAMIC/5x2");
    dynamic->DesignRings();
    ASSERT_EQ(dynamic->m_globs.Count(), 1);
    EXPECT_EQ(dynamic->m_globs.GlobAtoms(0).ToText(), "0-6");

    Layout complex(*m, kCleanup | kComplexRings | kSimpleRings);
    AnalyseFragment(*complex);
    EXPECT_EQ(Steps(*complex), "PEELED_BRIDGED/5x1 CORE_POLYGON/5x1");
}

TEST(RingStrategies, FourFusionBondsStopThePeelingUnderBit0x20000) {
    std::unique_ptr<kvMolecule> m = CentralRingWithFourFusions();
    Layout peel(*m, 0);
    peel->m_mode = kDeNovo;
    AnalyseFragment(*peel);
    EXPECT_EQ(Steps(*peel), "PEELED_POLYGON/6x1 CORE_TOUGH/6x4");

    Layout stop(*m, 0);
    stop->m_mode = kDeNovo | kStopPeelAtFusedRing;
    AnalyseFragment(*stop);
    EXPECT_EQ(Steps(*stop), "CORE_TOUGH/6x5") << "every ring left open is the core";
}

TEST(RingStrategies, AnUnpeelableLastRingBesideKeptRingsIsNotAnError) {
    // A cyclohexane drawn with a kept bond, fused to an eight-membered ring
    // with a triple bond: the open ring cannot be peeled off the kept one.
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("C1CCC2CC#CCCCC2C1");
    for (int16_t i = 0; i < m->GetNA(); ++i)
        m->SetAtomPos(i, {std::cos(i * 0.5) * 3, std::sin(i * 0.5) * 3});
    kvSet bonds(m->GetNB());
    bonds.Fill(m->GetNB());
    bonds.Remove(0);
    Layout layout(*m, kCleanup | kSimpleRings, nullptr, &bonds);
    ASSERT_NO_THROW(AnalyseFragment(*layout));
    EXPECT_EQ(Steps(*layout), "CORE_TOUGH/8x1 CORE_TOUGH/6x1");
}

TEST(RingStrategies, SpiroSystemsFollowEachOther) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("C1CCC2(CC1)CCC1(CC2)CCCC1");
    Layout layout(*m, 0);
    layout->m_mode = kDeNovo;
    AnalyseFragment(*layout);
    ASSERT_EQ(layout->m_rdus.size(), 3u);
    const kvRingInfo& rings = *layout->m_rings;
    for (size_t u = 1; u < 3; ++u) {
        const kvSet earlier = rings.AtomsOfRings(layout->m_rdus[u - 1].rings[0]);
        EXPECT_TRUE(rings.AtomsOfRings(layout->m_rdus[u].rings[0]).Intersects(earlier))
            << "unit " << u << " starts at a spiro atom of the one before";
    }
}

TEST(RingPolygons, BenzeneAndCyclopentaneAsCores) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("c1ccccc1.C1CCCC1");
    Layout layout(*m, kDeNovo);
    sdgtest::BeginFragment(*layout, 0);
    layout->RD_DesignPolygon(0);
    EXPECT_EQ(layout->VTmpl[0], kvPoint2(0, 0)) << "the first atom sits at the origin";
    kvPoint2 centre;
    int atTop = 0;
    for (int16_t a = 0; a < 6; ++a) {
        centre = centre + layout->VTmpl[size_t(a)].Divided(6.0);
        if (Distance(layout->VTmpl[size_t(a)], {0, 1}) < 1e-6) ++atTop;
        EXPECT_NEAR(layout->CFS_V[size_t(a)].Span(true), 240.0 * kvDegToRad, 1e-6) << a;
        EXPECT_TRUE(layout->CFS_V_defined[size_t(a)]);
    }
    EXPECT_EQ(atTop, 1) << "vertex 1 is (0, 1)";
    EXPECT_NEAR(centre.x, -0.866, 1e-3);
    EXPECT_NEAR(centre.y, 0.5, 1e-6);

    const int16_t five = int16_t(layout->m_rings->RingsOfAtom(6, false).FirstMember());
    layout->RD_DesignPolygon(five);
    double top = -1.0;
    for (int16_t a = 6; a < 11; ++a) {
        EXPECT_GE(layout->VTmpl[size_t(a)].y, -1e-9);
        top = std::max(top, layout->VTmpl[size_t(a)].y);
    }
    EXPECT_GT(top, 1.0) << "the apex lies above the first edge";
}

TEST(RingPolygons, NaphthaleneIsTwoHexagonsSharingABond) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("c1ccc2ccccc2c1");
    Layout layout(*m, kDeNovo);
    AnalyseFragment(*layout);
    layout->DesignRings();
    kvCTab& ctab = *layout->m_ctab;
    for (int16_t b = 0; b < m->GetNB(); ++b)
        EXPECT_NEAR(
            Distance(layout->VTmpl[size_t(ctab.BondAtom1(b))], layout->VTmpl[size_t(ctab.BondAtom2(b))]), 1.0,
            1e-6)
            << "bond " << b;
    for (int16_t a = 0; a < 10; ++a)
        for (int16_t c = int16_t(a + 1); c < 10; ++c)
            EXPECT_GT(Distance(layout->VTmpl[size_t(a)], layout->VTmpl[size_t(c)]), 0.99) << a << "," << c;
    // The fusion atoms 3 and 8 keep one end of their core sector and take the
    // new ring's bond as the other: 120 degrees are left.
    for (int16_t a : {3, 8})
        EXPECT_NEAR(layout->CFS_V[size_t(a)].Span(true), 120.0 * kvDegToRad, 1e-4) << a;
    EXPECT_NEAR(layout->CFS_V[0].Span(true), 240.0 * kvDegToRad, 1e-4);
    ASSERT_EQ(layout->m_globs.Count(), 1);
    EXPECT_EQ(layout->m_globs.GlobBonds(0).Count(), 11);
}

TEST(RingPolygons, ArcThroughThreePlacedAtomsOfAHexagon) {
    // Vertices 0 and 2 of a unit hexagon are 2 sin 60 apart; the four edges
    // of the other way round turn by 60 degrees each.
    const std::vector<kvPoint2> hex = sdgtest::Hexagon();
    double theta = 0.0, start = 0.0;
    ASSERT_TRUE(ArcStepSolve(5, 1.0, 3.0, kvTwoPi / 3 - kvDegToRad, theta, start));
    EXPECT_NEAR(theta, 60.0 * kvDegToRad, 2.0 * kvDegToRad);

    std::vector<kvPoint2> points;
    ASSERT_TRUE(RD_ArcPolygon(hex[0], hex[2], 5, 1.0, points, theta));
    ASSERT_EQ(points.size(), 5u);
    EXPECT_NEAR(theta, 60.0 * kvDegToRad, 2.0 * kvDegToRad);
    for (size_t k = 2; k < 5; ++k)
        EXPECT_NEAR(Distance(points[k], hex[k + 1]), 0.0, 0.05) << "arc point " << k;
}

namespace {

// The arc's step as a bisection that measures every round with the two sines.
bool ArcStepBySines(int n, double e, double Csq, double cap, double& theta, double& start) {
    const double tol = 0.02 * e;
    const double g = e * e - Csq;
    double lo = 0.0001, hi = kvTwoPi / n;
    if (g >= 0.0) {
        lo = kvTwoPi / n;
        hi = kvPi - 0.0001;
        theta = g < 2.0 * tol ? 1.1 * lo : (0.6 / n + 1.0) * lo;
    } else {
        theta = -g < 2.0 * tol ? 0.9 * hi : 0.8 * hi;
    }
    theta = std::min(theta, cap);
    hi = std::min(hi, cap);
    for (int round = 0; round < 30; ++round) {
        start = kvPi - (n - 2) * theta / 2.0;
        const double chord = std::sin((n - 1) * theta / 2.0) / std::sin(theta / 2.0);
        const double diff = e * e * chord * chord - Csq;
        if (std::fabs(diff) <= tol) return true;
        if (diff < 0.0) {
            hi = theta;
            theta = (lo + theta) / 2.0;
        } else {
            lo = theta;
            theta = (hi + theta) / 2.0;
        }
    }
    return false;
}

} // namespace

TEST(RingPolygons, TheArcStepIsTheOneThatMeasuringEachRoundByItsSinesGives) {
    // Chords from nothing to beyond the edges in a line, and chords at the tolerance's edges for
    // the first round's step, where an estimate of the sines cannot tell the side.
    for (int n = 3; n <= 40; ++n) {
        const double cap = kvTwoPi / (n - 2) - kvDegToRad;
        for (const double e : {0.3, 0.75, 1.0, 1.45, 14.4}) {
            std::vector<double> chords2;
            const double longest = (n - 1) * e;
            for (int i = 0; i <= 240; ++i)
                chords2.push_back(std::pow(1.1 * longest * i / 240.0, 2));
            for (const double guess : {kvTwoPi / n * (0.6 / n + 1.0), 0.8 * kvTwoPi / n}) {
                const double theta0 = std::min(guess, cap);
                const double chord = std::sin((n - 1) * theta0 / 2.0) / std::sin(theta0 / 2.0);
                const double span = e * e * chord * chord;
                for (const double side : {-1.0, 1.0})
                    for (const double nudge : {-1e-13, 0.0, 1e-13})
                        chords2.push_back(span + side * 0.02 * e * (1.0 + nudge));
            }
            for (const double Csq : chords2) {
                double theta = 0.0, start = 0.0, expectedTheta = 0.0, expectedStart = 0.0;
                const bool found = ArcStepSolve(n, e, Csq, cap, theta, start);
                ASSERT_EQ(found, ArcStepBySines(n, e, Csq, cap, expectedTheta, expectedStart))
                    << n << " edges of " << e << ", chord squared " << Csq;
                ASSERT_EQ(theta, expectedTheta) << n << " edges of " << e << ", chord squared " << Csq;
                ASSERT_EQ(start, expectedStart) << n << " edges of " << e << ", chord squared " << Csq;
            }
        }
    }
}

TEST(RingPolygons, AChordLongerThanTheEdgesInALineWidensTheEdges) {
    // Four edges of 1 cannot span 10 even in a line: the solver fails with theta bisected down
    // towards its lowest step, and the arc widens its edges by a fifth at a time until they reach
    // (1.2^6, about 2.99: four such edges span 10 on a gentle arc).
    double theta = 0.0, start = 0.0;
    EXPECT_FALSE(ArcStepSolve(5, 1.0, 100.0, kvTwoPi / 3 - kvDegToRad, theta, start));
    EXPECT_LT(theta, 0.001);
    EXPECT_NEAR(start, kvPi, 0.001);
    std::vector<kvPoint2> points;
    ASSERT_TRUE(RD_ArcPolygon({0, 0}, {10, 0}, 5, 1.0, points, theta));
    ASSERT_EQ(points.size(), 5u);
    const double edge = std::pow(1.2, 6);
    EXPECT_NEAR(Distance(points[1], points[2]), edge, 1e-9);
    for (size_t k = 3; k < 5; ++k)
        EXPECT_NEAR(Distance(points[k - 1], points[k]), edge, 1e-6) << k;
    EXPECT_NEAR(Distance(points[4], points[0]), edge, 0.02 * edge);
}

TEST(RingPolygons, AnUnreachableChordFallsBackToARegularPolygon) {
    std::vector<kvPoint2> points;
    double theta = 0.0;
    EXPECT_FALSE(RD_ArcPolygon({0, 0}, {0, 0}, 29, 1.0, points, theta))
        << "28 edges cannot close on themselves with the step capped below 360/27 degrees";

    // A 30-ring with three placed atoms whose ends lie on one spot.
    std::string smiles = "C1";
    for (int i = 0; i < 28; ++i)
        smiles += "C";
    smiles += "C1";
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles(smiles.c_str());
    Layout layout(*m, kDeNovo);
    sdgtest::BeginFragment(*layout, 0);
    layout->m_asSystemPlaced = kvSet::Of(0, 1, 29);
    layout->VTmpl[0] = {0, 0};
    layout->VTmpl[1] = {1, 0};
    layout->VTmpl[29] = {1, 0};
    kvRingTransit walk(m.get(), 0, 0, 0);
    walk.MoveTo(1);
    if (walk.PrevAtom() != 0) walk.Reverse();
    ASSERT_NO_THROW(layout->RD_IrregularPolygon(0, 0, 1, walk, 29, 1, 29, 1.0));
    for (int16_t a = 2; a < 29; ++a)
        EXPECT_NEAR(Distance(layout->VTmpl[size_t(a)], layout->VTmpl[size_t(a - 1)]), 1.0, 1e-6) << a;
}

namespace {

// The trace of the work.
std::string TraceOf(const std::function<void()>& work) {
    std::ostringstream out;
    const bool wasEnabled = kvLog.IsEnabled();
    kvLog.Enable();
    SDG_SetTracing(true);
    {
        kvLogRedirect redirect(kvLog);
        redirect.Start(out.rdbuf());
        work();
    }
    SDG_SetTracing(false);
    if (!wasEnabled) kvLog.Disable();
    return out.str();
}

double ScaleIn(const std::string& trace) {
    const size_t at = trace.find("Best bridge scale factor = ");
    return at == std::string::npos ? -1.0 : std::atof(trace.c_str() + at + 27);
}

} // namespace

TEST(PeeledBridges, NorbornaneBridgeOfTwoAtoms) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("C1CC2CCC1C2");
    Layout layout(*m, kDeNovo);
    AnalyseFragment(*layout);
    const std::string trace = TraceOf([&] { layout->DesignRings(); });
    // The bridge U holds the two atoms outside the core: an arc of three
    // edges between the bridgeheads. Drawn over the core pentagon the bridge
    // rates above 20, so the best of the scaled tries is drawn.
    const RDU& unit = layout->m_rdus[0];
    const kvSet U = layout->m_rings->RingAtomsOf(unit.rings[0].FirstMember()) -
                    layout->m_rings->RingAtomsOf(unit.rings[1].FirstMember());
    ASSERT_EQ(U.Count(), 2);
    int16_t u1 = -1, u2 = -1;
    U.FirstTwoMembers(u1, u2);
    const double scale = ScaleIn(trace);
    ASSERT_GT(scale, 0.0) << trace;
    EXPECT_NEAR(Distance(layout->VTmpl[size_t(u1)], layout->VTmpl[size_t(u2)]), 0.75 * scale, 1e-3);
    EXPECT_NE(trace.find("RDU# 0 designed. (Housed in Glob# 0)\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("   Index 0, strategy PEELED_BRIDGED; Rings = 0       Atoms = 0-2,5-6\n"),
              std::string::npos)
        << trace;
    const std::string globs = TraceOf([&] { layout->m_globs.Dump(); });
    EXPECT_EQ(globs.rfind("------  Globs  ------\n", 0), 0u) << globs;
    EXPECT_NE(globs.find("# 0: bds=0-7  Atoms:      0         1 "), std::string::npos) << globs;
    EXPECT_EQ(BridgeAnglePenalty(30.0 * kvDegToRad, 120), 120);
    EXPECT_EQ(BridgeAnglePenalty(60.0 * kvDegToRad, 120), 0);
}

TEST(PeeledBridges, ABridgeClearOfThePlacedBondsStaysAtScaleOne) {
    // Only the two bridgeheads of norbornane's first ring are placed: no
    // placed bond to collide with, so one try at scale 1.
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("C1CC2CCC1C2");
    Layout layout(*m, kDeNovo);
    AnalyseFragment(*layout);
    const int16_t ring = layout->m_rdus[0].rings[0].FirstMember();
    layout->m_asSystemPlaced = kvSet::Of(2, 5);
    layout->VTmpl[2] = {0, 0};
    layout->VTmpl[5] = {1.5, 0};
    const std::string trace = TraceOf([&] { layout->RD_AttachPeeledBridge(ring); });
    EXPECT_NE(trace.find("Best bridge scale factor = 1.00 "), std::string::npos) << trace;
    const kvSet U = layout->m_rings->RingAtomsOf(ring) - layout->m_asSystemPlaced;
    ASSERT_EQ(U.Count(), 3);
}

TEST(PeeledBridges, ARingTouchingThePlacedPartAtThreeAtomsBailsOut) {
    // Norbornane with a methyl on the bridge, the methyl counted as placed:
    // the bridge meets the placed part at three atoms.
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("C1(C)CC2CCC1C2");
    Layout layout(*m, kDeNovo);
    AnalyseFragment(*layout);
    const RDU& unit = layout->m_rdus[0];
    ASSERT_EQ(unit.strategies[0], kPeeledBridged);
    const int16_t core = unit.rings[1].FirstMember();
    const int16_t bridge = unit.rings[0].FirstMember();
    layout->m_rsDesigned = unit.rings[1];
    layout->RD_DesignPolygon(core);
    layout->m_asSystemPlaced = layout->m_rings->RingAtomsOf(core);
    layout->m_asSystemPlaced.Add(1);
    const std::vector<kvPoint2> before = layout->VTmpl;
    layout->RD_AttachPeeledBridge(bridge);
    ASSERT_NE(layout->m_bailout, nullptr) << "no bailout";
    EXPECT_STREQ(layout->m_bailout, "RD_AttachPeeledBridge");
    for (size_t a = 0; a < before.size(); ++a)
        EXPECT_TRUE(layout->VTmpl[a] == before[a]) << "atom " << a << " moved by the step that gave up";
}

TEST(PeeledBridges, Cages) {
    // Adamantane, cubane, twistane and iceane: every peeled bridge meets the placed part at two
    // atoms (in twistane and iceane only once the rings that would meet it at three are left to
    // later). The nineteen-atom cage has no such ring left at some step, and the layout bails out.
    struct Case {
        const char* smiles;
        bool bailsOut;
    } cases[] = {{"C1C2CC3CC1CC(C2)C3", false},
                 {"C12C3C4C1C5C2C3C45", false},
                 {"C1CC2CC3C1CC2C3", false},
                 {"C1C2CC3C4CC2C1C(C4)C3", false},
                 {sdgtest::kBailingCage, true}};
    for (const Case& c : cases) {
        const char* smiles = c.smiles;
        std::unique_ptr<kvMolecule> m = kvtest::FromSmiles(smiles);
        Layout layout(*m, kDeNovo);
        AnalyseFragment(*layout);
        ASSERT_NO_THROW(layout->DesignRings()) << smiles;
        EXPECT_EQ(layout->m_bailout != nullptr, c.bailsOut) << smiles;
        if (c.bailsOut) continue;
        for (int16_t a = 0; a < m->GetNA(); ++a)
            EXPECT_TRUE(std::isfinite(layout->VTmpl[size_t(a)].x) &&
                        std::isfinite(layout->VTmpl[size_t(a)].y))
                << smiles << " atom " << a;
    }
}
