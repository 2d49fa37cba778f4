// Neighbour order, atom ranking and the geometric operations of the layout.
#include "layout/SDG.h"

#include "core/kvCTab.h"
#include "layout/ChainOrganizer.h"
#include "layout/SDGTrace.h"
#include "layout/tests/LayoutFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using sdgtest::Layout;

TEST(SDGOrdering, RankByConnectivity) {
    std::unique_ptr<kvMolecule> propane = sdgtest::Placed("CCC", {{0, 0}, {1, 0}, {2, 0}});
    Layout chain(*propane, kCleanup);
    sdgtest::BeginFragment(*chain, 0);
    EXPECT_EQ(chain->m_atomRankOrder, (std::vector<int16_t>{1, 0, 2})) << "the middle atom ranks first";
    // The two vectors are inverse permutations: the order lists atoms from best to worst, and the
    // rank gives each atom its place in that list. Here order[0] = 1 gives rank[1] = 0 and
    // order[1] = 0 gives rank[0] = 1, so both happen to read {1, 0, 2}.
    EXPECT_EQ(chain->m_atomRank, (std::vector<int32_t>{1, 0, 2}));

    std::unique_ptr<kvMolecule> ring = kvtest::FromSmiles("C1CCCCC1");
    sdgtest::SetPositions(*ring, sdgtest::Hexagon());
    Layout even(*ring, kCleanup);
    sdgtest::BeginFragment(*even, 0);
    EXPECT_EQ(even->m_atomRankOrder, (std::vector<int16_t>{0, 1, 2, 3, 4, 5})) << "equal scores by index";

    // Atoms 1 and 3 both have three neighbours, so connectivity alone ties them, and index order
    // would put atom 1 first. Atom 3 can only win through its ring membership.
    std::unique_ptr<kvMolecule> branched = sdgtest::Placed("CC(C)C1CC1", {});
    Layout branches(*branched, kIgnoreCoordinates);
    sdgtest::BeginFragment(*branches, 0);
    EXPECT_EQ(branches->m_atomRankOrder.front(), 3) << "the ring atom with three neighbours";
}

TEST(SDGOrdering, NeighboursByDirection) {
    // Atom 0 with neighbours (in table order) to the north, east, west, east.
    std::unique_ptr<kvMolecule> m = sdgtest::Placed("C(C)(C)(C)C", {{0, 0}, {0, 1}, {1, 0}, {-1, 0}, {2, 0}});
    Layout layout(*m, kCleanup);
    layout->SelectFragments();
    const kvCTab* ctab = m->GetCTab();
    std::vector<int16_t> tableOrder;
    for (int j = 0; j < ctab->NumNeighbours(0); ++j)
        tableOrder.push_back(ctab->NeighbourAtom(0, j));
    ASSERT_EQ(tableOrder, (std::vector<int16_t>{1, 2, 3, 4}));
    EXPECT_EQ(layout->m_nbrOrder[0], (std::vector<int16_t>{2, 4, 1, 3}))
        << "equal directions keep table order";
    std::vector<double> dirs;
    layout->SortNeighbours(0, false, &dirs);
    EXPECT_EQ(layout->m_nbrOrder[0], (std::vector<int16_t>{2, 4, 1, 3}));
    // The directions run parallel to the sorted order, not to the table or to atom numbers: entry
    // 2 belongs to atom 1, due north. In table order, entry 2 would be atom 3 at 180 degrees.
    EXPECT_NEAR(dirs[2], kvPi / 2, 1e-6);

    Layout fresh(*m, kIgnoreCoordinates);
    fresh->SelectFragments();
    EXPECT_EQ(fresh->m_nbrOrder[0], tableOrder) << "coordinates ignored: table order";
}

TEST(SDGOrdering, ReflexNeighbourBeginsTheLargerSide) {
    // Atom 1 between 0 (west) and 2 (north-east): its larger side runs
    // counter-clockwise from 0 round to 2.
    std::unique_ptr<kvMolecule> m = sdgtest::Placed("CCC", {{-1, 0}, {0, 0}, {0.5, 0.87}});
    Layout layout(*m, kCleanup);
    layout->SelectFragments();
    EXPECT_EQ(layout->m_nbrOrder[1], (std::vector<int16_t>{2, 0}));
    // Neighbour 2 lies at about 60 degrees and neighbour 0 at 180. Counter-clockwise from 2 to 0
    // is 120 degrees and from 0 on to 2 is 240, so the side wider than a half turn begins at 0.
    EXPECT_EQ(layout->m_reflexNbr[1], 0);
    sdgtest::SetPositions(*m, {{-1, 0}, {0, 0}, {0.5, -0.87}});
    Layout mirrored(*m, kCleanup);
    mirrored->SelectFragments();
    // With atom 2 now at about 300 degrees, the 240 degree side starts there and ends at atom 0.
    EXPECT_EQ(mirrored->m_reflexNbr[1], 2);
}

TEST(SDGGeometry, ReflectingTwicePutsBack) {
    std::unique_ptr<kvMolecule> m = sdgtest::Placed("CCC", {{0, 0}, {2, 0}, {0.5, 1.5}});
    Layout layout(*m, kCleanup);
    layout->SelectFragments();
    layout->CFS[2] = kvAngleArc(0.3, 1.2);
    // Bond 0 lies on the x axis from (0,0) to (2,0), so mirroring negates y, and the size equals
    // the drawn bond length.
    const SDGMirrorLine line = layout->MirrorLineOfBond(0);
    EXPECT_DOUBLE_EQ(line.Size(), 2.0);
    layout->Reflect(2, line, true, true, false, true);
    EXPECT_NEAR(m->AtomPos(2).x, 0.5, 1e-12);
    EXPECT_NEAR(m->AtomPos(2).y, -1.5, 1e-12);
    // Mirroring turns an angle t into 2 pi - t and reverses the sense of rotation, so the ends
    // must also trade places. Without the swap the arc would cover the complement, 2 pi - 0.9
    // instead of 0.9.
    EXPECT_NEAR(layout->CFS[2].start.Value(), kvTwoPi - 1.2, 1e-9) << "angles mirrored and swapped";
    EXPECT_NEAR(layout->CFS[2].end.Value(), kvTwoPi - 0.3, 1e-9);
    layout->Reflect(2, line, true, true, false, true);
    EXPECT_NEAR(m->AtomPos(2).x, 0.5, 1e-12);
    EXPECT_NEAR(m->AtomPos(2).y, 1.5, 1e-12);
    EXPECT_NEAR(layout->CFS[2].start.Value(), 0.3, 1e-9);
    EXPECT_NEAR(layout->CFS[2].end.Value(), 1.2, 1e-9);

    // A line through atom 0 at 90 degrees is the y axis, so x changes sign: 2 becomes -2 and 0.5
    // becomes -0.5.
    const SDGMirrorLine vertical = layout->MirrorLineOfAtom(0, kvPi / 2);
    layout->Reflect(kvSet("1,2"), vertical, true, false, false, false);
    EXPECT_NEAR(m->AtomPos(1).x, -2.0, 1e-6);
    EXPECT_NEAR(m->AtomPos(2).x, -0.5, 1e-6);
}

TEST(SDGGeometry, TransformsAndBounds) {
    std::unique_ptr<kvMolecule> m = sdgtest::Placed("CCC", {{0, 0}, {1, 0}, {1, 2}});
    Layout layout(*m, kCleanup);
    layout->SelectFragments();
    const kvSet all("0-2");
    kvPoint2 lo, hi;
    layout->BoundingBox(all, lo, hi);
    EXPECT_EQ(lo, kvPoint2(0, 0));
    EXPECT_EQ(hi, kvPoint2(1, 2));
    // The corners still hold the previous box here, so the zeros show that an empty set overwrites
    // both outputs.
    layout->BoundingBox(kvSet(), lo, hi);
    EXPECT_EQ(lo, kvPoint2(0, 0));
    EXPECT_EQ(hi, kvPoint2(0, 0));

    const std::vector<kvPoint2> saved = layout->SavePositions(all);
    layout->RotateAtoms(kvSet("1,2"), {0, 0}, kvPi / 2);
    EXPECT_NEAR(m->AtomPos(1).x, 0.0, 1e-6);
    EXPECT_NEAR(m->AtomPos(1).y, 1.0, 1e-6);
    // The saved points go back with the same set they were taken with. Exact equality holds
    // because positions are restored from the copy, not by rotating back, which would leave
    // rounding errors.
    layout->RestorePositions(all, saved);
    EXPECT_EQ(m->AtomPos(2), kvPoint2(1, 2));

    layout->CopyToTemplates(all);
    EXPECT_NEAR(layout->TemplateDirection(1, 2), kvPi / 2, 1e-6);
    layout->SetTemplatePos(2, {5, 5});
    layout->TemplatesToAtoms(kvSet("2"));
    EXPECT_EQ(m->AtomPos(2), kvPoint2(5, 5));
    EXPECT_NEAR(layout->StoredBondDir(1, 0), kvPi, 1e-6) << "read from the higher atom";
}

TEST(SDGGeometry, BoundsSkipDelocalisedPseudoAtoms) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("C1=CC=CC=C1");
    sdgtest::SetPositions(*m, sdgtest::Hexagon({3, 3}));
    kvSet ringBonds(m->GetNB());
    ringBonds.Fill(m->GetNB());
    const int16_t deloc = m->AddDelocAtom(ringBonds, 0, kvErr_Discard);
    ASSERT_GE(deloc, 0);
    m->SetAtomPos(deloc, {9, 9});
    Layout layout(*m, kCleanup);
    // The corners start at neither the expected zeros nor the pseudo atom's (9,9), so an untouched
    // output or a counted pseudo atom would both fail.
    kvPoint2 lo{1, 1}, hi{1, 1};
    layout->BoundingBox(kvSet::Singleton(deloc), lo, hi);
    EXPECT_EQ(lo, kvPoint2(0, 0));
    EXPECT_EQ(hi, kvPoint2(0, 0));
}

TEST(SDGGeometry, TraceHashIsSixteenBits) {
    EXPECT_EQ(SDG_TraceHash(0.0), 0);
    EXPECT_EQ(SDG_TraceHash(1.0), SDG_TraceHash(1.0));
    // Swapped coordinates must hash differently, which a symmetric mix of x and y, such as a plain
    // sum, would not manage.
    EXPECT_NE(SDG_TraceHash(kvPoint2(1, 2)), SDG_TraceHash(kvPoint2(2, 1)));
}
