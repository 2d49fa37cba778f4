// The overlap potential of small drawings, term by term, and crowding.
#include "layout/SDG.h"

#include "layout/tests/LayoutFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using sdgtest::Layout;

namespace {

struct Measured {
    double value = 0.0;
    OverlapList records;
};

Measured PotentialOf(kvMolecule& m, double bondLength = 1.0) {
    Layout layout(m, kCleanup, nullptr, nullptr, bondLength);
    layout->m_bndLen_F = bondLength;
    kvSet all(m.GetNA());
    all.Fill(m.GetNA());
    Measured result;
    result.value = layout->Potential(all, all, 3.0, &result.records);
    return result;
}

kvPoint2 Polar(double degrees) {
    return {std::cos(degrees * kvDegToRad), std::sin(degrees * kvDegToRad)};
}

} // namespace

TEST(SDGPotential, TermsOfSmallDrawings) {
    struct Case {
        const char* name;
        const char* smiles;
        std::vector<kvPoint2> xy;
        double expected;
        int records;
        int kind;
        int flag;
    } const cases[] = {
        {"loose atoms half a bond apart", "C.C", {{0, 0}, {0.5, 0}}, 1 / 0.26, 1, 2, 0},
        {"crossing bonds", "CC.CC", {{0, 0}, {1, 1}, {0, 1}, {1, 0}}, 75.0, 1, 0, 1},
        {"adjacent bonds at 15 degrees", "CCC", {Polar(0), {0, 0}, Polar(15)}, 1 / 75.25, 0, 0, 0},
        {"adjacent bonds at 25 degrees", "CCC", {Polar(0), {0, 0}, Polar(25)}, 0.0, 0, 0, 0},
        {"atom beside the middle of a bond",
         "CC.C",
         {{0, 0}, {1, 0}, {0.5, 0.3}},
         1 / (0.09 + 0.0125),
         1,
         1,
         0},
        {"atom on a bond", "CC.C", {{0, 0}, {1, 0}, {0.5, 0}}, 80.0, 1, 1, 1},
        {"loose atoms out of reach", "C.C", {{0, 0}, {3.5, 0}}, 0.0, 0, 0, 0},
        {"atom on the line beyond an end", "CC.C", {{0, 0}, {1, 0}, {1.5, 0}}, 1 / (0.25 + 0.01), 1, 1, 0},
        {"atom off the line beyond an end", "CC.C", {{0, 0}, {1, 0}, {1.5, 0.1}}, 0.0, 0, 0, 0},
        {"bond of no length", "CC.C", {{1, 1}, {1, 1}, {1, 1}}, 0.0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<kvMolecule> m = kvtest::FromSmiles(c.smiles);
        sdgtest::SetPositions(*m, c.xy);
        const Measured got = PotentialOf(*m);
        EXPECT_NEAR(got.value, c.expected, 1e-9) << c.name;
        ASSERT_EQ(int(got.records.size()), c.records) << c.name;
        if (c.records) {
            EXPECT_EQ(got.records[0].kind, c.kind) << c.name;
            EXPECT_EQ(got.records[0].flag, c.flag) << c.name;
            EXPECT_NEAR(got.records[0].term, c.expected, 1e-9) << c.name;
        }
    }
}

TEST(SDGPotential, TouchingAtAnEndIsNoCrossing) {
    std::unique_ptr<kvMolecule> m = sdgtest::Placed("CC.CC", {{0, 0}, {2, 0}, {1, 0}, {1, 1}});
    const Measured got = PotentialOf(*m);
    EXPECT_NE(got.value, 75.0);
    for (const OverlapRecord& r : got.records)
        EXPECT_EQ(r.flag, 0) << "record of kind " << r.kind;
}

TEST(SDGPotential, DistancesAreInBondLengths) {
    std::unique_ptr<kvMolecule> m = sdgtest::Placed("C.C", {{0, 0}, {10, 0}});
    const Measured got = PotentialOf(*m, 20.0);
    EXPECT_NEAR(got.value, 1 / 0.26, 1e-9);
    ASSERT_EQ(got.records.size(), 1u);
    EXPECT_NEAR(got.records[0].u, 0.25, 1e-12);
}

TEST(SDGPotential, EachPairOfASetWithItselfCountsOnce) {
    std::unique_ptr<kvMolecule> m = sdgtest::Placed("C.C.C", {{0, 0}, {0.5, 0}, {0.25, 0.4}});
    const double d01 = 0.25, d02 = 0.0625 + 0.16, d12 = 0.0625 + 0.16;
    const double expected = 1 / (d01 + 0.01) + 1 / (d02 + 0.01) + 1 / (d12 + 0.01);
    const Measured got = PotentialOf(*m);
    EXPECT_NEAR(got.value, expected, 1e-9);
    EXPECT_EQ(got.records.size(), 3u);

    Layout layout(*m, kCleanup);
    layout->m_bndLen_F = 1.0;
    EXPECT_NEAR(layout->Potential(kvSet("0"), kvSet("1"), 3.0, nullptr), 1 / 0.26, 1e-9) << "two sets";
}

TEST(SDGPotential, CrowdingWeighsAtomsWithUnplacedNeighbours) {
    std::unique_ptr<kvMolecule> m = sdgtest::Placed("CCC", {{0, 0}, {1, 0}, {2, 0}});
    Layout layout(*m, kCleanup);
    sdgtest::BeginFragment(*layout, 0);
    layout->m_asAlreadyPlaced_F = kvSet("0-2");
    const kvSet all("0-2");
    // Every atom placed with all its neighbours: weight 1 each.
    const double plain = 1 / (4.0 + 100) + 1 / (1.0 + 100) + 1 / (0.0 + 100);
    EXPECT_NEAR(layout->Crowding({2, 0}, all, 4.0), plain, 1e-12);
    layout->m_asAlreadyPlaced_F = kvSet("1");
    // Atom 1 (rank 0) gains nothing; atom 0 and 2 have no unplaced neighbours.
    EXPECT_NEAR(layout->Crowding({2, 0}, all, 4.0), plain, 1e-12);
    layout->m_asAlreadyPlaced_F = kvSet("0");
    // Atoms 0 and 2 now have one unplaced neighbour each; atom 1 ranks first (0).
    const double r0 = layout->m_atomRank[0], r2 = layout->m_atomRank[2];
    EXPECT_EQ(layout->m_atomRank[1], 0);
    const double weighted = (r0 / 3 + 1) / (4.0 + 100) + 1 / (1.0 + 100) + (r2 / 3 + 1) / (0.0 + 100);
    EXPECT_NEAR(layout->Crowding({2, 0}, all, 4.0), weighted, 1e-12);
}

// The quick test the layout makes for every atom it places answers as the full overlap search:
// the small drawings above (their last atom against the rest) and a tight drawing of chains, rings
// and loose atoms at scattered places, each atom against all the others.
TEST(SDGPotential, AnAtomCrowdsOthersExactlyWhenTheOverlapSearchFindsAPair) {
    auto agree = [](kvMolecule& m, const char* name) {
        Layout layout(m, kCleanup);
        layout->m_bndLen_F = 1.0;
        int crowded = 0;
        for (int16_t a = 0; a < m.GetNA(); ++a) {
            kvSet others(m.GetNA());
            others.Fill(m.GetNA());
            others.Remove(a);
            kvSet one(m.GetNA());
            one.Add(a);
            const bool full = layout->FindOverlap(one, others, nullptr, nullptr, nullptr, nullptr);
            EXPECT_EQ(layout->AtomCrowdsOthers(a, others), full) << name << ", atom " << a;
            crowded += full;
        }
        return crowded;
    };
    const std::vector<std::pair<const char*, std::vector<kvPoint2>>> small = {
        {"C.C", {{0, 0}, {0.5, 0}}},
        {"CC.C", {{0, 0}, {1, 0}, {0.5, 0.3}}},
        {"CC.C", {{0, 0}, {1, 0}, {0.5, 0}}},
        {"CC.C", {{0, 0}, {1, 0}, {1.5, 0}}},
        {"CC.C", {{0, 0}, {1, 0}, {1.5, 0.1}}},
        {"CC.C", {{1, 1}, {1, 1}, {1, 1}}},
        {"CC.C", {{0, 0}, {1, 0}, {0.5, 0.45}}},
    };
    for (const auto& [smiles, xy] : small) {
        std::unique_ptr<kvMolecule> m = kvtest::FromSmiles(smiles);
        sdgtest::SetPositions(*m, xy);
        agree(*m, smiles);
    }
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CCCCCC.C1CCCCC1.C.C.C.CC(C)C.O.N");
    std::vector<kvPoint2> xy;
    uint32_t state = 12345;
    for (int16_t a = 0; a < m->GetNA(); ++a) {
        state = state * 1103515245u + 12345u;
        const double x = double((state >> 8) % 4000) / 1000.0;
        state = state * 1103515245u + 12345u;
        xy.push_back({x, double((state >> 8) % 4000) / 1000.0});
    }
    sdgtest::SetPositions(*m, xy);
    EXPECT_GT(agree(*m, "scattered"), 3) << "the scattered drawing should hold close pairs";
}

// Segments made once serve several sums as the bond-pair term itself; a cap stops the sum as soon as
// it passes it, with what was summed then (never less than the cap, never more than the whole).
TEST(SDGPotential, ABondPairSumAgainstSegmentsMadeOnceStopsPastItsCap) {
    // Two crossing pairs and a near one: bonds 0 and 1 each cross bond 2 and lie beside bond 3.
    std::unique_ptr<kvMolecule> m = sdgtest::Placed(
        "CC.CC.CC.CC", {{0, 0}, {1, 1}, {0.5, 0}, {1.5, 1}, {0, 1}, {1.5, 0}, {0, -0.3}, {1.5, -0.3}});
    Layout layout(*m, kCleanup);
    layout->m_bndLen_F = 1.0;
    std::vector<kvPoint2> pos;
    for (int16_t a = 0; a < m->GetNA(); ++a)
        pos.push_back(m->AtomPos(a));
    const kvSet moving("0-1"), still("2-3");
    const double whole = layout->BondBondTerm(moving, pos, still, pos, 3.0, nullptr);
    ASSERT_GT(whole, 150.0);
    SDGBondSegments segments = layout->BondSegments(still, pos, 3.0);
    EXPECT_EQ(layout->BondBondSum(moving, pos, segments, pos, false, 3.0, nullptr), whole);
    EXPECT_EQ(layout->BondBondSum(moving, pos, segments, pos, false, 3.0, nullptr, true, whole), whole);
    const double cut = layout->BondBondSum(moving, pos, segments, pos, false, 3.0, nullptr, true, 10.0);
    EXPECT_GT(cut, 10.0);
    EXPECT_LT(cut, whole);
    const kvSet all("0-3");
    SDGBondSegments own = layout->BondSegments(all, pos, 3.0);
    EXPECT_EQ(layout->BondBondSum(all, pos, own, pos, true, 3.0, nullptr),
              layout->BondBondTerm(all, pos, all, pos, 3.0, nullptr));
}

// The overlap repair lists the close pairs once and reads the list again while no atom moved: a
// list read before names the same pairs as a fresh search, with or without pairs set aside.
TEST(SDGPotential, AListOfCloseOverlapsReadAgainNamesThePairsAFreshSearchNames) {
    // Crossing bonds 0-1 and 2-3, and atom 6 close beside bond 4-5.
    std::unique_ptr<kvMolecule> m = sdgtest::Placed(
        "CC.CC.CC.C", {{0, 0}, {1, 1}, {0, 1}, {1, 0}, {3, 0}, {4, 0}, {3.5, 0.2}});
    Layout layout(*m, kCleanup);
    sdgtest::BeginFragment(*layout, 0);
    layout->m_bndLen_F = 1.0;
    const kvSet all("0-6");
    OverlapList list = layout->CloseOverlaps(all, all);
    ASSERT_GE(list.size(), 2u);
    for (const kvSet& aside : {kvSet(7), kvSet("0-3"), kvSet("0-6")}) {
        int16_t fresh1 = -1, fresh2 = -1, read1 = -1, read2 = -1, again1 = -1, again2 = -1;
        const bool found = layout->FindOverlap(all, all, &aside, nullptr, &fresh1, &fresh2);
        EXPECT_EQ(layout->PickOverlap(list, &aside, &read1, &read2), found) << aside.ToText();
        EXPECT_EQ(layout->PickOverlap(list, &aside, &again1, &again2), found) << aside.ToText();
        EXPECT_EQ(read1, fresh1);
        EXPECT_EQ(read2, fresh2);
        EXPECT_EQ(again1, fresh1);
        EXPECT_EQ(again2, fresh2);
    }
}
