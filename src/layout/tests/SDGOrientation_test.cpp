// The orientation memory and the finishing steps of a fragment.
#include "core/kvCTab.h"
#include "layout/SDG.h"
#include "layout/SDGModes.h"
#include "layout/SDG_Run.h"
#include "layout/tests/LayoutFixtures.h"
#include "perception/kvPerception.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Direction from atom a to atom b in degrees, from 0 up to 360. atan2 gives negative angles for
// the lower half plane, so -90 comes back as 270 and two opposed bonds always differ by 180.
double DirDeg(const kvMolecule& m, int16_t a, int16_t b) {
    const kvPoint2 d = m.AtomPos(b) - m.AtomPos(a);
    double deg = std::atan2(d.y, d.x) / kvDegToRad;
    if (deg < 0) deg += 360.0;
    return deg;
}

// The set of 0 to n-1. It serves for bond numbers as well as atoms: AllOf(1) below is the single
// bond of ethane.
kvSet AllOf(int n) {
    kvSet s(n);
    s.Fill(n);
    return s;
}

TEST(SDGOrientation, CleanupOfABenzeneKeepsItsVerticalBond) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("c1ccccc1");
    // Hexagon turned so that the bond 0-1 is vertical, slightly distorted.
    std::vector<kvPoint2> points;
    // Atom 0 sits at -30 degrees and atom 1 at 30, so both have x = 0.866 and their bond is
    // vertical. Atom 3, at 150 degrees, is pushed out to radius 1.1, which gives the clean-up
    // something to correct.
    for (int i = 0; i < 6; ++i)
        points.push_back({std::cos((i * 60 - 30) * kvDegToRad) * (i == 3 ? 1.1 : 1.0),
                          std::sin((i * 60 - 30) * kvDegToRad)});
    sdgtest::SetPositions(*m, points);
    ASSERT_TRUE(SDG_Run(m.get(), kCleanup, nullptr, nullptr, 1.0, nullptr, nullptr, nullptr));
    const double d = DirDeg(*m, 0, 1);
    // The remainder by 180 makes 90 and 270 equal, so the bond may come out pointing up or down.
    EXPECT_NEAR(std::fabs(std::fmod(d, 180.0)), 90.0, 1.0) << d;
}

TEST(SDGOrientation, TallFragmentTurnsAQuarter) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CCCCC");
    std::vector<kvPoint2> points;
    // The chain is 4 high and only 0.1 wide, so a quarter turn is clearly the better fit for a
    // horizontal drawing.
    for (int i = 0; i < 5; ++i)
        points.push_back({(i % 2) * 0.1, double(i)});
    sdgtest::SetPositions(*m, points);
    sdgtest::Layout layout(*m, kCleanup);
    sdgtest::BeginFragment(*layout, 0);
    EXPECT_TRUE(layout->FrgHorizAlign(layout->m_asFrag_F));
    kvPoint2 lo, hi;
    layout->BoundingBox(layout->m_asFrag_F, lo, hi);
    // The box is measured after the turn and must now be wider than it is high.
    EXPECT_GT(hi.x - lo.x, hi.y - lo.y);
}

TEST(SDGOrientation, ChainAtTenDegreesTurnsBack) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CCCC");
    std::vector<kvPoint2> points = sdgtest::ZigZag(4);
    sdgtest::SetPositions(*m, points);
    sdgtest::Layout layout(*m, kCleanup);
    sdgtest::BeginFragment(*layout, 0);
    // Already on the grid: nothing to do.
    EXPECT_FALSE(layout->FrgMaxAlign(layout->m_bsFrag_F, layout->m_asFrag_F, 10, 20, 1.0));
    // The first bond goes from 30 to 40 degrees. The next call has to report a change and bring it
    // back to 30, while the call before the turn had to report none.
    layout->RotateAtoms(layout->m_asFrag_F, {0, 0}, 10.0 * kvDegToRad);
    EXPECT_TRUE(layout->FrgMaxAlign(layout->m_bsFrag_F, layout->m_asFrag_F, 10, 20, 1.0));
    EXPECT_NEAR(DirDeg(*m, 0, 1), 30.0, 1e-6);
}

TEST(SDGOrientation, NearlyAlignedBondsAreAligned) {
    struct Case {
        double degrees;
        double expected;
    };
    // With 2 passed to FrgBndAlign, bonds that are 1.5 or 1 degree off a grid direction are turned
    // onto it. The bond at 27 degrees is 3 off and keeps its direction.
    for (const Case c : {Case{31.5, 30.0}, Case{27.0, 27.0}, Case{91.0, 90.0}, Case{1.5, 0.0}}) {
        std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CC");
        sdgtest::SetPositions(*m,
                              {{0, 0}, {std::cos(c.degrees * kvDegToRad), std::sin(c.degrees * kvDegToRad)}});
        sdgtest::Layout layout(*m, kCleanup);
        sdgtest::BeginFragment(*layout, 0);
        // The step is called alone on one bond, so no other finishing step can account for the
        // change of direction.
        layout->FrgBndAlign(AllOf(1), 2, nullptr);
        EXPECT_NEAR(DirDeg(*m, 0, 1), c.expected, 1e-4) << c.degrees;
    }
}

TEST(SDGOrientation, KetoneOxygenSwapsWithAMethylStraightUp) {
    struct Case {
        const char* smiles;
        bool swapped;
    };
    // Atom 1 is the carbonyl carbon, atom 2 its oxygen, atom 3 the group drawn straight up.
    for (const Case c : {Case{"CC(=O)C", true}, Case{"CC(=O)CCC", false}}) {
        SCOPED_TRACE(c.smiles);
        std::unique_ptr<kvMolecule> m = kvtest::FromSmiles(c.smiles);
        std::vector<kvPoint2> points{{-0.87, -0.5}, {0, 0}, {0.5, 0.87}, {0, 1}, {0, 2}, {0.87, 2.5}};
        // Both molecules share one table of six points. Acetone has four atoms and uses the first
        // four; the longer ketone uses all six.
        points.resize(size_t(m->GetNA()));
        sdgtest::SetPositions(*m, points);
        sdgtest::Layout layout(*m, kCleanup | kVertCarbonyl);
        sdgtest::BeginFragment(*layout, 0);
        layout->VertCarbonyl(layout->m_atomsToPlace_F, layout->m_bondsToPlace_F, layout->m_asFrag_F);
        const double o = DirDeg(*m, 1, 2);
        // In acetone atom 3 is a bare methyl and trades places with the oxygen, which then points
        // to 90 degrees. In the longer ketone atom 3 carries a chain, so the oxygen stays at
        // atan2(0.87, 0.5), about 60.1 degrees, hence the wider tolerance.
        if (c.swapped)
            EXPECT_NEAR(o, 90.0, 1e-4);
        else
            EXPECT_NEAR(o, 60.0, 0.5);
    }
}

TEST(SDGOrientation, SulfoneOxygensAreOpposed) {
    // S(=O)(=O)(C)C: sulfur 1, oxygens 2 and 3 at 0 and 90 degrees, methyls at 180 and 270.
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CS(=O)(=O)C");
    sdgtest::SetPositions(*m, {{-1, 0}, {0, 0}, {1, 0}, {0, 1}, {0, -1}});
    sdgtest::Layout layout(*m, kCleanup | kVertCarbonyl);
    sdgtest::BeginFragment(*layout, 0);
    layout->MakeSulfonesOppose(layout->m_atomsToPlace_F, layout->m_bondsToPlace_F, layout->m_asFrag_F);
    const double a = DirDeg(*m, 1, 2), b = DirDeg(*m, 1, 3);
    // The oxygens start 90 degrees apart. DirDeg stays within one full turn, so opposed directions
    // differ by 180 whichever of the two is larger.
    EXPECT_NEAR(std::fabs(a - b), 180.0, 1e-4) << a << " " << b;
}

TEST(SDGOrientation, AFragmentWithFrozenAtomsIsNotRotated) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CCCC");
    std::vector<kvPoint2> points = sdgtest::ZigZag(4);
    sdgtest::SetPositions(*m, points);
    kvSet some(4);
    some.Add(2);
    some.Add(3);
    // Only atoms 2 and 3 are handed over for layout, which leaves 0 and 1 frozen. kBigRotationsOK
    // is set so that a refusal cannot come from a missing permission to rotate.
    sdgtest::Layout layout(*m, kCleanup | kBigRotationsOK, &some);
    sdgtest::BeginFragment(*layout, 0);
    // Ten degrees off the grid gives the optimiser a reason to turn the fragment; without this, an
    // unchanged result would prove nothing.
    layout->RotateAtoms(layout->m_asFrag_F, {0, 0}, 10.0 * kvDegToRad);
    const std::vector<kvPoint2> before = layout->SavePositions(layout->m_asFrag_F);
    SDG::PMM pmm(layout.sdg.get());
    EXPECT_FALSE(layout->OptimizeRotation(pmm));
    // Tolerance zero and no anchor: a plain shift of the whole fragment would fail here as well.
    EXPECT_TRUE(layout->IsUnchanged(layout->m_asFrag_F, before, 0.0, false));
}

TEST(SDGReposition, OneFragmentIsNeverMovedAndTwoArePacked) {
    std::unique_ptr<kvMolecule> one = kvtest::FromSmiles("CCC");
    sdgtest::SetPositions(*one, sdgtest::ZigZag(3));
    // With one fragment there is nothing to pack against. Atom 0 starts at the origin, and the
    // exact comparison shows that not even a tiny shift is applied.
    sdgtest::Layout a(*one, kDeNovo | kReposition);
    a->SelectFragments();
    a->RepositionFragments();
    EXPECT_EQ(one->AtomPos(0).x, 0.0);
    EXPECT_EQ(one->AtomPos(0).y, 0.0);

    std::unique_ptr<kvMolecule> two = kvtest::FromSmiles("CC.CC");
    // Both ethanes are drawn on the same two points, so any distance between them comes from the
    // packing.
    sdgtest::SetPositions(*two, {{0, 0}, {1, 0}, {0, 0}, {1, 0}});
    sdgtest::Layout b(*two, kCleanup | kReposition);
    b->SelectFragments();
    b->RepositionFragments();
    const kvPoint2 d = two->AtomPos(2) - two->AtomPos(0);
    EXPECT_GT(std::sqrt(d.x * d.x + d.y * d.y), 0.9);
    // The lower-numbered of two equal fragments goes to the centre, the
    // other to the free space nearest it (here: below).
    EXPECT_NEAR(two->AtomPos(0).x, two->AtomPos(2).x, 1e-9);
    EXPECT_LT(two->AtomPos(2).y, two->AtomPos(0).y);
    // Packing shifts a fragment as a whole, so the bond of the first one still runs along x with
    // length 1.
    EXPECT_NEAR(two->AtomPos(1).x - two->AtomPos(0).x, 1.0, 1e-9);
}

} // namespace

// Reference bonds whose directions changed by 175 to 185 degrees: measured plainly the changes
// straddle +-180 and the fullest bin holds one side only; the second pass against the reversed
// directions finds them together and turns the fragment by exactly 180 degrees.
TEST(SDGOrientation, AFragmentTurnedHalfWayIsTurnedBack) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CCCCCCC");
    const std::vector<kvPoint2> points = sdgtest::ZigZag(7);
    sdgtest::SetPositions(*m, points);
    sdgtest::Layout layout(*m, kCleanup);
    sdgtest::BeginFragment(*layout, 0);
    SDG::PMM pmm(&*layout);
    // The loop below writes one change for each of the six bonds, so all of them have to be
    // reference bonds for the average to be the one intended.
    ASSERT_EQ(pmm.PMM_Bds.Count(), 6);
    const int changes[] = {175, 177, 179, 181, 183, 185};
    for (int16_t b = 0; b < 6; ++b) {
        // The direction is taken from the lower-numbered atom to the higher one. Read the other
        // way round, the stored direction would be off by 180 degrees, the very amount under test.
        const int16_t a = std::min(m->GetBond(b)->GetAtom1(), m->GetBond(b)->GetAtom2());
        const int16_t c = std::max(m->GetBond(b)->GetAtom1(), m->GetBond(b)->GetAtom2());
        // The remembered direction is set to the current one plus the change, so the drawing
        // itself stays as it is. The six changes add up to 1080 degrees, 180 on average.
        layout->m_bondDir[size_t(b)] = layout->Direction(a, c) + changes[b] * kvDegToRad;
    }
    pmm.RestoreRotation();
    for (int16_t a = 0; a < 7; ++a) {
        // A half turn about PMM_Avg sends a point p to 2 * PMM_Avg - p, which is checked for each
        // atom.
        EXPECT_NEAR(m->AtomPos(a).x, 2 * pmm.PMM_Avg.x - points[size_t(a)].x, 1e-6) << a;
        EXPECT_NEAR(m->AtomPos(a).y, 2 * pmm.PMM_Avg.y - points[size_t(a)].y, 1e-6) << a;
    }
}
