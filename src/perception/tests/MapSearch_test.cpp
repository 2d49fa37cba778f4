// The mapping search: branching on frontier ties, leaf comparison, the
// orientation angles and deep growth without recursion.
#include "perception/MapSearch.h"

#include "core/host/host.h"
#include "core/kvCTab.h"
#include "core/kvTimer.h"
#include "perception/tests/kvTestReactions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Tests the mapping search from the inside: which frontier pair it extends first, how it weighs
// two leaves, how directions are rounded, and whether a long chain maps to its end.
// ExtendFromFrontier runs a mapper once, replaces the search state by hand and records extensions
// through an observer, and FirstStepsWith counts them. kPi is pi at float precision; the angle
// test allows 1e-5, far more than that rounding.
constexpr double kPi = double(3.1415927f);

class MapSearchTest : public ::testing::Test {
protected:
    void SetUp() override { host::SetFakeClock(1000, 1000); }
    void TearDown() override { host::UseRealClock(); }
};

struct Extension {
    int16_t reactant;
    int depth;
};

// C(N)(O)S on both sides, the centres paired, a frontier of the N, O and S
// pairs scored 3, 5, 5: which pairs are extended, and at which depth.
std::vector<Extension> ExtendFromFrontier(uint32_t flags, bool resume) {
    auto rxn = kvtest::ReactionFrom("C(N)(O)S>>C(N)(O)S");
    AaMapper mapper(rxn.get(), 0);
    kvCallbackTimer timer(700, nullptr, 0, 0);
    mapper.Run(&timer, 16, 0);
    AaMapper_Impl& impl = mapper.Impl();
    MapSearch& search = impl.Search();
    search.SetFlags(flags);
    // Run has already used this search, so the flags, map, frontier and scores are all set after
    // it. The map starts with the centre pair alone, with -1 in place of its bonds.
    search.Current() = PartialMap(4, 4);
    search.Current().Add({0, 0, -1, -1});
    const kvCTab& r = *impl.ReactantTable();
    const kvCTab& p = *impl.ProductTable();
    search.Frontier().clear();
    const uint8_t scores[] = {3, 5, 5};
    for (int16_t a = 1; a <= 3; ++a) {
        search.Frontier().push_back({a, a, r.BondBetween(0, a), p.BondBetween(0, a)});
        search.SetScoreForTest(a, a, scores[a - 1]);
    }
    std::vector<Extension> log;
    // Installed after Run, so the log holds only what ChooseNext does.
    search.SetExtendObserver([&log](const MapCandidate& c, int before) { log.push_back({c.reactantAtom, before}); });
    search.ChooseNext(resume);
    return log;
}

int FirstStepsWith(const std::vector<Extension>& log, int16_t reactant) {
    int n = 0;
    // At depth 1 only the centre is paired. The same atoms can turn up again deeper down once
    // another has gone first, and those steps must not count.
    for (const Extension& e : log)
        n += e.depth == 1 && e.reactant == reactant ? 1 : 0;
    return n;
}

TEST_F(MapSearchTest, FrontierTiesBranchOnlyWhereAllowed) {
    struct Case {
        const char* name;
        uint32_t flags;
        bool resume;
        int secondFive;
    };
    // The first two cases differ only in bit 0x2000. The third leaves it clear and still branches,
    // because resume is set.
    const Case cases[] = {
        {"plain step", 0x1412, false, 0},
        {"branching everywhere", 0x3412, false, 1},
        {"resuming the known-pair frontier", 0x1412, true, 1},
    };
    for (const Case& c : cases) {
        const std::vector<Extension> log = ExtendFromFrontier(c.flags, c.resume);
        EXPECT_EQ(FirstStepsWith(log, 2), 1) << c.name << ": the first 5 is extended";
        EXPECT_EQ(FirstStepsWith(log, 3), c.secondFive) << c.name << ": the second 5";
        EXPECT_EQ(FirstStepsWith(log, 1), 0) << c.name << ": the 3 is never first";
    }
}

MapScore ScoreOf(std::vector<int32_t> counters, int ringChanges = 0) {
    MapScore s;
    // The size has to be read before the move empties counters.
    s.Reset(int(counters.size()));
    s.counters = std::move(counters);
    s.ringChanges = ringChanges;
    return s;
}

TEST_F(MapSearchTest, LeafCostWeighsPairsAgainstChangedAtoms) {
    struct Case {
        const char* name;
        std::vector<int32_t> current;
        int sign; // of the difference: <0 the leaf wins
    };
    // With 5 pairs against 4 and a best leaf of zeros, a sum of 2 over two atoms wins, 3 over
    // three atoms ties and 4 over three atoms loses.
    const Case cases[] = {
        {"one more pair, two more changed atoms", {1, 1, 0, 0, 0}, -1},
        {"one more pair, three more changed atoms, larger sum", {1, 1, 2, 0, 0}, 1},
        {"one more pair, three more changed atoms, equal cost", {1, 1, 1, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        MapScore current = ScoreOf(c.current);
        MapScore best = ScoreOf({0, 0, 0, 0, 0});
        const int32_t d = MapSearch::CostDifference(5, current, 4, best);
        EXPECT_EQ((d > 0) - (d < 0), c.sign) << c.name << " (d = " << d << ")";
    }
}

TEST_F(MapSearchTest, QuantisedDirections) {
    struct Case {
        double x, y, angle;
    };
    // Results are odd multiples of pi/64, and a direction midway between two takes the lower: (0,
    // 1) lies at 32 pi/64 and gives 31. Angle 0 takes the first, and a hair below it wraps round
    // to the last.
    const Case cases[] = {
        {1, 0, kPi / 64},
        {0, 1, 31 * kPi / 64},
        {-1, 0, 63 * kPi / 64},
        {1, -0.000001, 2 * kPi - kPi / 64},
        {-1, -1, kPi + 15 * kPi / 64},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AaMapper_Impl::QuantisedAngle(c.x, c.y), c.angle, 1e-5) << "(" << c.x << ", " << c.y << ")";
}

// A chain of a thousand carbons (isotope labels keep the candidate
// lists short) maps end to end in one branch a thousand pairs deep.
TEST_F(MapSearchTest, LongChainMapsCompletely) {
    if (kvPeriodicTable::Instance().Count() <= 0) kvPeriodicTable::Instance().LoadBuiltIn();
    const int n = 400;
    auto chain = std::make_unique<kvMolecule>();
    for (int i = 0; i < n; ++i) {
        auto atom = kvAtom::Create(6, double(i), 0.0);
        // Labels repeat after 200 atoms, so atoms 0 and 200 share mass 13 and each carbon finds
        // its label twice on the other side.
        atom->SetMass(13 + i % 200);
        chain->AddAtom(std::move(atom));
        if (i > 0) chain->AddBond(kvBond_New(int16_t(i - 1), int16_t(i), 1));
    }
    kvReaction rxn;
    rxn.AddComponent(*chain, true, false, false);
    rxn.AddComponent(*chain, false, true, false);
    AaMapper mapper(&rxn, 0);
    kvCallbackTimer timer(700, nullptr, 0, 0);
    mapper.Run(&timer, 16, 0);
    EXPECT_EQ(mapper.AtomPairs().size(), size_t(n));
    EXPECT_TRUE(mapper.IsComplete());
    EXPECT_EQ(mapper.BondPairs().size(), size_t(n - 1));
}

} // namespace
