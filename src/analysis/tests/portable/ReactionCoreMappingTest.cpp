// The core mapping of two connection tables: pairs come back by record, fixed pairs hold, and the
// bond statuses stay with their own records when a record has no core bond.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/portable/ReactionCoreMapping.h"
#include "core/host/host.h"
#include "core/kvPeriodicTable.h"
#include "core/kvReaction.h"

namespace {

// A chain of carbons (or the elements given) with the bond orders given; an order of 0 makes an
// open record that names an atom outside the table.
ConnTable Chain(std::vector<int8_t> orders, std::vector<int16_t> elements = {}) {
    ConnTable table;
    for (size_t i = 0; i <= orders.size(); ++i) {
        AtomRecord atom;
        atom.element = i < elements.size() ? elements[i] : int16_t(6);
        atom.x = 400.0 * double(i);
        table.atoms.push_back(atom);
    }
    for (size_t i = 0; i < orders.size(); ++i) {
        BondRecord bond;
        bond.begin = int16_t(i);
        bond.end = orders[i] == 0 ? int16_t(-1) : int16_t(i + 1);
        bond.order = orders[i] == 0 ? int8_t(1) : orders[i];
        bond.style = 1;
        table.bonds.push_back(bond);
        table.atoms[i].bonds.push_back(int32_t(i));
        if (orders[i] != 0) table.atoms[i + 1].bonds.push_back(int32_t(i));
    }
    return table;
}

class ReactionCoreMappingTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (kvPeriodicTable::Instance().Count() <= 0) kvPeriodicTable::Instance().LoadBuiltIn();
        host::SetFakeClock(1000, 1000);
    }
    void TearDown() override { host::UseRealClock(); }
};

TEST_F(ReactionCoreMappingTest, PropeneToPropaneMapsEveryAtomAndMarksTheDoubleBond) {
    const ReactionCoreMapping m = ReactionCore_Map(Chain({1, 2}), Chain({1, 1}), {}, 2000);
    ASSERT_EQ(m.productOf.size(), 3u);
    for (int32_t partner : m.productOf) EXPECT_GE(partner, 0);
    EXPECT_EQ(m.reactantBondStatus[1], kvRxnCtr_Changed) << "the double bond";
    EXPECT_EQ(m.reactantBondStatus[0], kvRxnCtr_None);
}

TEST_F(ReactionCoreMappingTest, AFixedPairHoldsAndAPairOutsideTheTablesIsSkipped) {
    const ReactionCoreMapping m =
        ReactionCore_Map(Chain({1, 1}), Chain({1, 1}), {{0, 2}, {5, 0}, {-1, 1}, {1, 9}}, 2000);
    EXPECT_EQ(m.productOf[0], 2) << "the user's pair";
    EXPECT_EQ(m.productOf[2], 0) << "the chain read the other way round";
}

// An open bond record (its second atom outside the table) has no core bond: the records after it
// keep their own statuses instead of their neighbours'.
TEST_F(ReactionCoreMappingTest, AnOpenBondRecordDoesNotShiftTheStatuses) {
    const ReactionCoreMapping closed = ReactionCore_Map(Chain({1, 2}), Chain({1, 1}), {}, 2000);
    ConnTable open = Chain({1, 2});
    BondRecord outside;
    outside.begin = 0;
    outside.end = -1;
    outside.order = 1;
    open.bonds.insert(open.bonds.begin(), outside);
    for (AtomRecord& atom : open.atoms)
        for (int32_t& b : atom.bonds) ++b;
    open.atoms[0].bonds.push_back(0);
    const ReactionCoreMapping m = ReactionCore_Map(open, Chain({1, 1}), {}, 2000);
    ASSERT_EQ(m.reactantBondStatus.size(), 3u);
    EXPECT_EQ(m.reactantBondStatus[0], 0) << "no core bond, no status";
    EXPECT_EQ(m.reactantBondStatus[1], closed.reactantBondStatus[0]);
    EXPECT_EQ(m.reactantBondStatus[2], closed.reactantBondStatus[1]);
    EXPECT_EQ(m.productBondStatus, closed.productBondStatus);
}

TEST_F(ReactionCoreMappingTest, AnEmptySideMapsNothing) {
    const ReactionCoreMapping m = ReactionCore_Map(Chain({1}), ConnTable{}, {{0, 0}}, 2000);
    EXPECT_EQ(m.productOf, (std::vector<int32_t>{-1, -1}));
    EXPECT_EQ(m.reactantBondStatus, (std::vector<int32_t>{0}));
}

} // namespace

// A hydrogen drawn on the reactant's end carbon and implicit in the product is explained by the
// carbon's implicit hydrogens when the records state no count: its bond is only unmapped. A stated
// count of none on every carbon leaves it unexplained, a bond broken by the reaction.
TEST_F(ReactionCoreMappingTest, ADrawnHydrogenThatBecomesImplicitIsExplainedByTheImplicitCount) {
    for (const int16_t hydrogens : {int16_t(-1), int16_t(0)}) {
        ConnTable reactant = Chain({1, 1}, {6, 6, 1});
        ConnTable product = Chain({1});
        for (ConnTable* table : {&reactant, &product})
            for (AtomRecord& atom : table->atoms) atom.hydrogens = hydrogens;
        const ReactionCoreMapping m = ReactionCore_Map(reactant, product, {}, 2000);
        EXPECT_GE(m.productOf[1], 0);
        EXPECT_EQ(m.productOf[2], -1) << "the hydrogen has no partner";
        EXPECT_EQ(m.reactantBondStatus[1], hydrogens < 0 ? kvRxnCtr_Unmapped : kvRxnCtr_MadeBroken)
            << "the C-H bond, hydrogens " << hydrogens;
        EXPECT_EQ(m.reactantBondStatus[0], kvRxnCtr_None);
    }
}
