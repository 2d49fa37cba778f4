// The reaction atom-atom mapper: known pairs, codes and candidates, time
// budgets and strategies, result order.
#include "perception/AaMapper.h"

#include "core/host/host.h"
#include "core/kvErr.h"
#include "core/kvGlobals.h"
#include "core/kvLog.h"
#include "core/kvTimer.h"
#include "perception/tests/kvTestReactions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<int16_t, int16_t>>;

// Drives AaMapper through small reactions and checks its atom pairs, bond pairs, completeness,
// strategy flags and time state. Tests build a reaction, may preset partners with SetPartners, and
// often read the results from a mapper that Map has already run. Atom indices run through the
// whole reaction, reactants first, so in CCO>>CC=O the product starts at 3. The clock and the
// message box hook are global, so SetUp and TearDown must stay paired; RecordBox collects the box
// texts here.
std::vector<std::string> g_boxes;
void RecordBox(const char* text, const char*) {
    g_boxes.push_back(text);
}

// Fake clock (no time passes unless a test moves it), recorded message
// boxes and a silenced core log.
class AaMapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::SetFakeClock(1000, 1000);
        g_boxes.clear();
        kvHost_MessageBox = RecordBox;
        kvGlobals::Instance().QuietLevel = 0;
        m_redirect.Start(m_log.rdbuf());
    }
    void TearDown() override {
        m_redirect.End();
        kvHost_MessageBox = nullptr;
        host::UseRealClock();
    }

    // Runs a mapper with a timer of the given interval (-1: none).
    static std::unique_ptr<AaMapper> Map(kvReaction& rxn, uint32_t runFlags = 16, int interval = 2000,
                                         uint32_t options = 0) {
        auto mapper = std::make_unique<AaMapper>(&rxn, options);
        std::unique_ptr<kvCallbackTimer> timer;
        // An interval of 0 still makes a timer, one with no time to spend; only a negative one
        // leaves the mapper without. The timer ends with this call, so a test that moves the clock
        // after Run keeps its own.
        if (interval >= 0) timer = std::make_unique<kvCallbackTimer>(interval, nullptr, 0, 0);
        mapper->Run(timer.get(), runFlags, 0);
        return mapper;
    }

    std::ostringstream m_log;
    // Declared after m_log so that it is destroyed first, since it is given that stream's buffer.
    kvLogRedirect m_redirect{kvLog};
};

// Stored partners count from 1 and are set on both atoms: {0, 3} writes 4 into atom 0 and 1 into
// atom 3.
void SetPartners(kvReaction& rxn, const Pairs& pairs) {
    for (const auto& [a, b] : pairs) {
        rxn.GetAtom(a)->SetMappedAtom(int16_t(b + 1));
        rxn.GetAtom(b)->SetMappedAtom(int16_t(a + 1));
    }
}

TEST_F(AaMapperTest, CompleteKnownMapIsReturnedAsItStands) {
    auto rxn = kvtest::ReactionFrom("CCO>>CC=O");
    SetPartners(*rxn, {{0, 3}, {1, 4}, {2, 5}});
    auto mapper = Map(*rxn);
    EXPECT_EQ(mapper->AtomPairs(), (Pairs{{0, 3}, {1, 4}, {2, 5}}));
    // Reactant bonds are 0 and 1, product bonds 2 and 3. Bond 1 is C-O and bond 3 is C=O, so a
    // change of bond order does not prevent pairing.
    EXPECT_EQ(mapper->BondPairs(), (Pairs{{0, 2}, {1, 3}})) << "both bonds have bonded partners";
    EXPECT_TRUE(mapper->IsComplete());
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(AaMapperTest, RedundantKnownPairsAreReportedOnceAndDropped) {
    auto rxn = kvtest::ReactionFrom("CCC>>CCC");
    // Reactant atoms 0 and 1 both claim product atom 3; 2 claims 5 twice over.
    rxn->GetAtom(0)->SetMappedAtom(4);
    rxn->GetAtom(1)->SetMappedAtom(4);
    rxn->GetAtom(2)->SetMappedAtom(6);
    rxn->GetAtom(3)->SetMappedAtom(1);
    rxn->GetAtom(5)->SetMappedAtom(3);
    auto mapper = Map(*rxn);
    // Two atoms clash over one product atom and another pair is stated from both ends, yet a
    // single box is expected.
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], "KPM contains redundant entries");
    std::vector<int16_t> products;
    for (const auto& pair : mapper->AtomPairs())
        products.push_back(pair.second);
    std::sort(products.begin(), products.end());
    EXPECT_EQ(std::adjacent_find(products.begin(), products.end()), products.end()) << "no product atom twice";
    EXPECT_TRUE(std::find(mapper->AtomPairs().begin(), mapper->AtomPairs().end(), std::make_pair(int16_t(0), int16_t(3))) !=
                mapper->AtomPairs().end())
        << "the first known pair is kept";
}

TEST_F(AaMapperTest, OptionsZeroAreStoredAs33) {
    auto rxn = kvtest::ReactionFrom("CC>>CC");
    EXPECT_EQ(AaMapper(rxn.get(), 0).Impl().Options(), 33);
    // 0x10016 keeps only 0x16, which is 22.
    EXPECT_EQ(AaMapper(rxn.get(), 0x10016).Impl().Options(), 22) << "low 16 bits";
}

// Run flag 16 gives the loose mode and 0 the strict one. A charge blocks a match only in strict
// mode, so C[C+] gives 2 pairs or 1, while an isotope label blocks it in both.
TEST_F(AaMapperTest, CodesDecideTheCandidates) {
    struct Case {
        const char* name;
        const char* reaction;
        uint32_t runFlags;
        size_t pairs;
    };
    const Case cases[] = {
        {"charged C, loose mode", "C[C+]>>CC", 16, 2},
        {"charged C, strict mode", "C[C+]>>CC", 0, 1},
        {"13C against C, loose mode", "[13C]C>>CC", 16, 1},
        {"13C against C, strict mode", "[13C]C>>CC", 0, 1},
        {"13C against 12C", "[13C]C>>[12C]C", 16, 1},
    };
    for (const Case& c : cases) {
        auto rxn = kvtest::ReactionFrom(c.reaction);
        auto mapper = Map(*rxn, c.runFlags);
        EXPECT_EQ(mapper->AtomPairs().size(), c.pairs) << c.name;
        // A count of 1 would also fit the wrong carbon being paired, so atom 0 is checked by
        // itself.
        if (std::string(c.reaction).find("13C") != std::string::npos) {
            EXPECT_TRUE(std::none_of(mapper->AtomPairs().begin(), mapper->AtomPairs().end(),
                                     [](const auto& p) { return p.first == 0; }))
                << c.name << ": the labelled carbon stays unmapped";
        }
    }
}

TEST_F(AaMapperTest, PseudoElementWithMassGetsNoOffset) {
    kvAtom atom(225, 0.0, 0.0);
    atom.SetMass(2);
    EXPECT_EQ(AaMapper_Impl::AtomCode(atom, true), 225) << "deuterium code";
}

TEST_F(AaMapperTest, ResultsAscendByReactantIndex) {
    // The parts stand in opposite order on the two sides: O 0 belongs with 11 and N 3 with 8, so
    // product indices do not ascend along with the reactant ones.
    auto rxn = kvtest::ReactionFrom("OCC.NCC>>CCN.CCO");
    auto mapper = Map(*rxn);
    ASSERT_EQ(mapper->AtomPairs().size(), 6u);
    EXPECT_TRUE(std::is_sorted(mapper->AtomPairs().begin(), mapper->AtomPairs().end()));
    EXPECT_TRUE(std::is_sorted(mapper->BondPairs().begin(), mapper->BondPairs().end()));
    EXPECT_TRUE(mapper->IsComplete());
}

// A map is complete once either side has no unmapped atom, so an empty side counts as covered. In
// CCO.Cl>>CCO the chlorine is left over but the product is full; adding Br leaves both sides
// short.
TEST_F(AaMapperTest, EmptyOrPartialSides) {
    struct Case {
        const char* name;
        const char* reaction;
        size_t pairs;
        bool complete;
    };
    const Case cases[] = {
        {"no product side", "CCO>>", 0, true},
        {"no reactant side", ">>CCO", 0, true},
        {"every product atom mapped", "CCO.Cl>>CCO", 3, true},
        {"neither side covered", "CCO.Cl>>CCO.Br", 3, false},
    };
    for (const Case& c : cases) {
        auto rxn = kvtest::ReactionFrom(c.reaction);
        auto mapper = Map(*rxn);
        EXPECT_EQ(mapper->AtomPairs().size(), c.pairs) << c.name;
        EXPECT_EQ(mapper->IsComplete(), c.complete) << c.name;
    }
}

// The limits are inclusive: 800 and 3000 already get the next strategy. At 800 the flags go from
// 0x1112 to 0x1412, at 3000 the bit 0x2000 is added, and run flags 0 swap 0x10 for 0x20. Without a
// timer (-1) the flags are those of the middle range.
TEST_F(AaMapperTest, BudgetsSelectTheStrategy) {
    struct Case {
        int budget;
        uint32_t runFlags;
        uint32_t flags;
    };
    const Case cases[] = {
        {799, 16, 0x1112}, {800, 16, 0x1412}, {2999, 16, 0x1412}, {3000, 16, 0x3412},
        {799, 0, 0x1122},  {3000, 0, 0x3422}, {-1, 16, 0x1412},
    };
    for (const Case& c : cases) {
        auto rxn = kvtest::ReactionFrom("CC(=O)O.OC>>CC(=O)OC.O");
        auto mapper = Map(*rxn, c.runFlags, c.budget);
        EXPECT_EQ(mapper->Impl().FirstStrategyFlags(), c.flags) << "budget " << c.budget << " flags " << c.runFlags;
        EXPECT_GE(mapper->AtomPairs().size(), 4u) << "budget " << c.budget;
    }
}

TEST_F(AaMapperTest, ZeroBudgetIsOutOfTimeAtOnce) {
    auto rxn = kvtest::ReactionFrom("CCO>>CCO");
    auto mapper = Map(*rxn, 16, 0);
    EXPECT_TRUE(mapper->AtomPairs().empty()) << "no search without time";
    EXPECT_FALSE(mapper->IsComplete());

    // Partners set beforehand do not come from the search, so they must be returned even when it
    // gets no time.
    auto known = kvtest::ReactionFrom("CCO>>CCO");
    SetPartners(*known, {{0, 3}});
    auto kept = Map(*known, 16, 0);
    EXPECT_EQ(kept->AtomPairs(), (Pairs{{0, 3}})) << "known pairs survive a zero budget";
}

TEST_F(AaMapperTest, TimeStateFollowsTheClockAndTheTimer) {
    auto rxn = kvtest::ReactionFrom("CC>>CC");
    AaMapper mapper(rxn.get(), 0);
    kvCallbackTimer timer(1000, nullptr, 0, 0);
    mapper.Run(&timer, 16, 0);
    struct Step {
        uint32_t advance;
        int state;
        const char* name;
    };
    // The advances add up to 500, 800, 1000, 1001 and 2001 against a budget of 1000. Exactly 1000
    // is still state 1; the stop needs one tick more.
    const Step steps[] = {
        {500, 0, "half the budget"},
        {300, 1, "80 per cent"},
        {200, 1, "at the budget the timer is not yet due"},
        {1, 2, "past the budget the timer stops the search"},
        {1000, 3, "twice the budget"},
    };
    for (const Step& step : steps) {
        host::AdvanceFakeClock(step.advance);
        EXPECT_EQ(mapper.Impl().TimeState(), step.state) << step.name;
    }
}

TEST_F(AaMapperTest, DefaultTimerIsOwnedAndReplaced) {
    auto rxn = kvtest::ReactionFrom("CC>>CC");
    AaMapper mapper(rxn.get(), 0);
    mapper.Run(nullptr, 16, 0);
    mapper.Run(nullptr, 16, 0);
    // The second run must not add to the first one's results: two carbons give 2 pairs, not 4.
    EXPECT_EQ(mapper.AtomPairs().size(), 2u);
}

} // namespace
