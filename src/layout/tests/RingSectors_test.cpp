// Free sectors of rings read from a drawing, crossing bonds, angular gaps, and
// the globs that carry designs into the assembly.
#include "layout/GlobOrganizer.h"
#include "layout/Transit_CFS.h"

#include "layout/tests/LayoutFixtures.h"
#include "perception/kvRingInfo.h"

#include <gtest/gtest.h>

#include <cmath>

using sdgtest::Layout;

namespace {

struct Sectors {
    std::vector<int16_t> atoms;
    std::vector<kvAngleArc> arcs;
    kvSet S, T, Bd;
};

Sectors SectorsOf(SDG& s, int32_t ring, uint32_t bits = kSectorsRepairCrossings) {
    Sectors out;
    s.RD_RingSectorsFromDrawing(bits, ring, 2, out.atoms, out.arcs, out.S, out.T, out.Bd);
    return out;
}

// The free sector of every ring atom holds the direction from the centre to
// the atom (it lies on the outside of the ring).
void ExpectOutside(kvMolecule& m, const Sectors& s, const kvPoint2& centre, const char* name) {
    for (int16_t a : s.atoms) {
        const kvPoint2 d = m.AtomPos(a) - centre;
        EXPECT_TRUE(s.arcs[size_t(a)].Contains(kvAngle(kvDirection(d.y, d.x)))) << name << ": atom " << a;
    }
}

} // namespace

TEST(RingSectors, ConvexRingsHaveOuterSectorsWhicheverWayTheyAreNumbered) {
    for (double sense : {1.0, -1.0}) {
        std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("C1CCCCC1");
        std::vector<kvPoint2> hex = sdgtest::Hexagon({3, 2});
        for (kvPoint2& p : hex)
            p.y = 2 + sense * (p.y - 2);
        sdgtest::SetPositions(*m, hex);
        Layout layout(*m, kCleanup);
        sdgtest::BeginFragment(*layout, 0);
        const Sectors s = SectorsOf(*layout, 0);
        const char* name = sense > 0 ? "counter-clockwise" : "clockwise";
        EXPECT_EQ(s.T.Count(), 6) << name;
        EXPECT_TRUE(s.S.IsEmpty()) << name;
        EXPECT_TRUE(s.Bd.IsEmpty()) << name;
        ASSERT_EQ(s.atoms.size(), 6u);
        for (int16_t a : s.atoms)
            EXPECT_NEAR(s.arcs[size_t(a)].Span(true), 240.0 * kvDegToRad, 1e-6) << name;
        ExpectOutside(*m, s, {3, 2}, name);
    }
}

TEST(RingSectors, TheSideByteChoosesBetweenInnerAndOuterSector) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("C1CCCCC1");
    sdgtest::SetPositions(*m, sdgtest::Hexagon());
    m->PerceiveOrThrow();
    Transit_CFS clockwise(m.get(), 0, 1);
    Transit_CFS counterClockwise(m.get(), 0, 2);
    EXPECT_NEAR(counterClockwise.CurrentSector().Span(true), 240.0 * kvDegToRad, 1e-6);
    EXPECT_NEAR(clockwise.CurrentSector().Span(true), 120.0 * kvDegToRad, 1e-6) << "walked clockwise: inside";
    clockwise.ToggleSide();
    EXPECT_NEAR(clockwise.CurrentSector().Span(true), 240.0 * kvDegToRad, 1e-6) << "toggled: outside";
    // Rotating the walk carries the side bytes along.
    const int16_t toggled = clockwise.CurAtom();
    clockwise.Advance();
    clockwise.StartAt(clockwise.CurAtom());
    clockwise.MoveTo(toggled);
    EXPECT_EQ(clockwise.Side(), 1);
}

TEST(RingSectors, AFigureEightIsRepairedBetweenTheCrossings) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("C1CCCCC1");
    // Two lobes, the left one run clockwise and the right one counter-
    // clockwise; bonds 2-3 and 5-0 cross at (1, 1).
    sdgtest::SetPositions(*m, {{0, 0}, {-1, 1}, {0, 2}, {2, 0}, {3, 1}, {2, 2}});
    Layout layout(*m, kCleanup);
    sdgtest::BeginFragment(*layout, 0);
    const kvCTab& ctab = *layout->m_ctab;
    const kvSet crossing = layout->CrossingBonds(layout->m_bsFrag_F);
    EXPECT_EQ(crossing, kvSet::Of(ctab.BondBetween(2, 3), ctab.BondBetween(5, 0)));

    const Sectors unrepaired = SectorsOf(*layout, 0, 0);
    const Sectors s = SectorsOf(*layout, 0);
    EXPECT_NE(unrepaired.S, s.S) << "the sides between the crossings were flipped";
    // Each lobe atom faces away from its lobe; the crossing atoms away from
    // the crossing.
    for (int16_t a : {1, 4}) {
        const kvPoint2 centre = a == 1 ? kvPoint2(-0.3, 1) : kvPoint2(2.3, 1);
        const kvPoint2 d = m->AtomPos(a) - centre;
        EXPECT_TRUE(s.arcs[size_t(a)].Contains(kvAngle(kvDirection(d.y, d.x)))) << "lobe atom " << a;
    }
    for (int16_t a : {0, 2, 3, 5}) {
        const kvPoint2 d = m->AtomPos(a) - kvPoint2(1, 1);
        EXPECT_TRUE(s.arcs[size_t(a)].Contains(kvAngle(kvDirection(d.y, d.x)))) << "crossing atom " << a;
    }
}

TEST(RingSectors, AngularGaps) {
    std::unique_ptr<kvMolecule> m =
        sdgtest::Placed("CC(C)(C)C", {{0, 0}, {1, 0}, {1, 1}, {2, 0}, {1, 0.005}});
    Layout layout(*m, kCleanup);
    sdgtest::BeginFragment(*layout, 0);
    std::vector<kvAngleArc> gaps;
    ASSERT_EQ(layout->AngularGaps(0, nullptr, gaps), 1) << "one neighbour";
    EXPECT_TRUE(gaps[0].IsFullTurn());
    EXPECT_NEAR(gaps[0].Span(true), kvTwoPi, 1e-9);

    // Atom 1: neighbours at 180, 90 and 0 degrees; atom 4 lies on it.
    ASSERT_EQ(layout->AngularGaps(1, nullptr, gaps), 3);
    EXPECT_NEAR(gaps[0].Span(true), kvPi, 1e-6) << "widest first";
    EXPECT_NEAR(gaps[0].start.Value(), kvPi, 1e-6);
    EXPECT_NEAR(gaps[1].Span(true), kvPi / 2, 1e-6);

    const kvSet onlyOnTop = kvSet::Singleton(4);
    EXPECT_EQ(layout->AngularGaps(1, &onlyOnTop, gaps), 0) << "a neighbour on the atom is ignored";
}

TEST(Globs, AddFindLoad) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("C1CCC2(CC1)CCCCC2");
    Layout layout(*m, kDeNovo);
    sdgtest::BeginFragment(*layout, 0);
    SDG& s = *layout;
    const kvRingInfo& rings = *s.m_rings;
    ASSERT_EQ(rings.SpiroAtoms().ToText(), "3");
    for (int16_t r = 0; r < 2; ++r) {
        for (int16_t a = rings.RingAtomsOf(r).FirstMember(); a >= 0; a = rings.RingAtomsOf(r).NextMember(a)) {
            s.VTmpl[size_t(a)] = {double(r), double(a)};
            s.CFS_V[size_t(a)] = kvAngleArc(0.1 * (r + 1), 1.0);
        }
        s.m_globs.AddGlob(rings.RingAtomsOf(r), rings.RingBonds(r));
    }
    EXPECT_EQ(s.m_globs.Count(), 2);
    EXPECT_EQ(s.m_globs.AllGlobBonds().Count(), 12);
    const int16_t bondOfSecond = rings.RingBonds(1).FirstMember();
    EXPECT_EQ(s.m_globs.FindGlob(bondOfSecond), 1);
    EXPECT_EQ(s.m_globs.FindGlob(int16_t(m->GetNB() + 3)), -1);

    const int16_t bondOfFirst = rings.RingBonds(0).FirstMember();
    EXPECT_EQ(s.m_globs.LoadGlob(bondOfFirst), rings.RingBonds(0));
    EXPECT_EQ(s.VTmpl[3], kvPoint2(0, 3)) << "the spiro atom carries the first glob's data";
    EXPECT_NEAR(s.CFS_V[3].start.Value(), 0.1, 1e-12);
    s.m_globs.LoadGlob(bondOfSecond);
    EXPECT_EQ(s.VTmpl[3], kvPoint2(1, 3));
    EXPECT_NEAR(s.CFS_V[3].start.Value(), 0.2, 1e-12);

    // Loading the loaded glob again changes nothing.
    s.VTmpl[3] = {7, 7};
    s.m_globs.LoadGlob(bondOfSecond);
    EXPECT_EQ(s.VTmpl[3], kvPoint2(7, 7));
    EXPECT_EQ(s.m_globs.Loaded(), 1);
}

TEST(Globs, KeptRingsOnOppositeSidesKeepTheWiderSector) {
    // Norbornane drawn flat: the bridge atom 6 sits between the two
    // five-rings, a little above the line of the bridgeheads, so its two
    // free ranges are complements (158 and 202 degrees).
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("C1CC2CCC1C2");
    sdgtest::SetPositions(*m, {{-0.5, -1}, {0.5, -1}, {1, 0}, {0.5, 1}, {-0.5, 1}, {-1, 0}, {0, 0.2}});
    // Bridgeheads are 2 and 5, so 6 is between (1,0) and (-1,0).
    Layout layout(*m, kCleanup);
    sdgtest::BeginFragment(*layout, 0);
    kvSet both = layout->m_rings->FundRings();
    ASSERT_EQ(both.Count(), 2);
    layout->RD_DesignTough(both);
    EXPECT_NEAR(layout->CFS_V[6].Span(true), 202.6 * kvDegToRad, 0.5 * kvDegToRad);
    for (int16_t a = 0; a < 7; ++a)
        EXPECT_EQ(layout->VTmpl[size_t(a)], m->AtomPos(a));
}

TEST(Globs, FrozenPartsBecomeGlobs) {
    // Benzene with an ethyl, all frozen (no bond to place).
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("c1ccccc1CC.C");
    std::vector<kvPoint2> points = sdgtest::Hexagon();
    points.push_back({2, 0});
    points.push_back({2.5, 0.866});
    points.push_back({9, 9});
    sdgtest::SetPositions(*m, points);
    const kvSet none("8");
    Layout layout(*m, kCleanup, &none);
    sdgtest::BeginFragment(*layout, 0);
    layout->m_globs.Reset();
    ASSERT_EQ(layout->m_bsFrozen_F.Count(), 8);
    layout->MakeFrozenGlobs();
    ASSERT_EQ(layout->m_globs.Count(), 1);
    EXPECT_EQ(layout->m_globs.GlobAtoms(0).ToText(), "0-7");
    // Ring atom 5 carries the substituent (at 30 degrees; its ring neighbours
    // at 60 and 180): of the gaps next to the substituent the wider wins.
    const kvAngleArc& onRing = layout->CFS_V[5];
    EXPECT_NEAR(onRing.start.Value(), kvPi, 1e-6);
    EXPECT_NEAR(onRing.end.Value(), kvPi / 6, 1e-6);
    EXPECT_TRUE(layout->CFS_V[7].IsFullTurn()) << "a chain end: its one neighbour";
    EXPECT_NEAR(layout->CFS_V[6].Span(true), 210.0 * kvDegToRad, 1e-4) << "the chain atom: the widest gap";
}
