// Reaction assembly and the mapping driver: flags, bond statuses, centres,
// option levels and the mapping forms.
#include "core/kvReaction.h"

#include "core/host/host.h"
#include "core/kvCTab.h"
#include "core/kvLog.h"
#include "core/kvTimer.h"
#include "perception/tests/kvTestReactions.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class ReactionMappingTest : public ::testing::Test {
protected:
    // The faked clock keeps the time limit used in Map independent of real elapsed time. Clock and
    // logger outlive the fixture, so TearDown has to undo both; m_logger must leave kvLogger
    // before it is destroyed.
    void SetUp() override {
        host::SetFakeClock(1000, 1000);
        kvLogger.AddStream(m_logger);
    }
    void TearDown() override {
        kvLogger.RemoveStream(m_logger);
        host::UseRealClock();
    }
    static void Map(kvReaction& rxn, uint32_t flags, uint16_t options) {
        kvCallbackTimer timer(2000, nullptr, 0, 0);
        rxn.MapAtoms(flags, options, &timer);
    }
    // Looks the bond up by its atoms, so tests need not know bond numbers. The two atoms must be
    // bonded, since the result goes straight into GetBond.
    static int StatusOf(kvReaction& rxn, int16_t a, int16_t b) {
        return rxn.GetBond(rxn.GetCTab()->BondBetween(a, b))->GetRxnCtrStatus();
    }
    std::ostringstream m_logger;
};

TEST_F(ReactionMappingTest, MappingAFreshReactionMarksItAsComputed) {
    auto rxn = kvtest::ReactionFrom("CC=C>>CCC");
    Map(*rxn, 4, 0);
    EXPECT_TRUE(rxn->IsAutoAaMap());
    EXPECT_EQ(rxn->RxnFlags(), 0x13) << "bits 0, 1 and 4";
    EXPECT_EQ(rxn->RCOrigin(), 1);
    // Options 0 is recorded as 33, whereas a nonzero low value such as 10 is recorded unchanged.
    EXPECT_EQ(rxn->LastOptions(), 33);
    EXPECT_TRUE(rxn->IsMapDataDerived());
    // Partner form stores the partner's index plus one: reactant atom 1 pairs with product atom 4,
    // stored as 5.
    EXPECT_EQ(rxn->MappedAtomOf(1), 5) << "partner form";
    EXPECT_EQ(StatusOf(*rxn, 1, 2), kvRxnCtr_Changed) << "reactant double bond";
    EXPECT_EQ(StatusOf(*rxn, 4, 5), kvRxnCtr_Changed) << "its product partner";
    EXPECT_EQ(StatusOf(*rxn, 0, 1), kvRxnCtr_None) << "unchanged bond";
    EXPECT_EQ(rxn->ReactionCenterAtoms(0).ToText(), "1-2");
    EXPECT_EQ(rxn->ReactionCenterBonds(1).Count(), 1);
}

// Reactant atoms are 0 to 4 and product atoms 5 to 7. Br, both Cl and O have no counterpart, so
// the status depends on whether the bond's other end is mapped.
TEST_F(ReactionMappingTest, UnmappedBondsGetStatusesByWhatTheyTouch) {
    auto rxn = kvtest::ReactionFrom("CCBr.ClCl>>CCO");
    Map(*rxn, 4, 0);
    EXPECT_EQ(StatusOf(*rxn, 1, 2), kvRxnCtr_MadeBroken) << "C-Br leaves a mapped atom";
    EXPECT_EQ(StatusOf(*rxn, 3, 4), kvRxnCtr_Unmapped) << "Cl-Cl touches no mapped atom";
    EXPECT_EQ(StatusOf(*rxn, 6, 7), kvRxnCtr_MadeBroken) << "C-O is made at a mapped atom";
    EXPECT_EQ(StatusOf(*rxn, 0, 1), kvRxnCtr_None);
}

TEST_F(ReactionMappingTest, MappingAgainKeepsTheStatuses) {
    auto rxn = kvtest::ReactionFrom("CC=C>>CCC");
    Map(*rxn, 4, 0);
    Map(*rxn, 4, 0);
    EXPECT_TRUE(rxn->IsAutoAaMap());
    // The flags describe the latest call only; they do not add up over calls, or 0x13 from the
    // first would remain.
    EXPECT_EQ(rxn->RxnFlags(), 0) << "nothing recomputed";
    EXPECT_EQ(StatusOf(*rxn, 1, 2), kvRxnCtr_Changed);
    EXPECT_EQ(rxn->RCOrigin(), 1);
}

// The C-O bond is the same on both sides and would not count as changed. It is drawn in because it
// joins a heteroatom to atom 1, which loses Br and gains N.
TEST_F(ReactionMappingTest, LowOptionsExtendTheCentreAlongHeteroatoms) {
    auto rxn = kvtest::ReactionFrom("CC(Br)OC>>CC(N)OC");
    Map(*rxn, 4, 10);
    EXPECT_EQ(StatusOf(*rxn, 1, 3), kvRxnCtr_Involved) << "C-O next to the centre";
    EXPECT_EQ(StatusOf(*rxn, 1, 2), kvRxnCtr_MadeBroken) << "unmapped C-Br";
    EXPECT_EQ(StatusOf(*rxn, 6, 7), kvRxnCtr_MadeBroken) << "unmapped C-N";
    EXPECT_TRUE(rxn->ReactionCenterAtoms(-1).Contains(3)) << "the ether oxygen joins the centre";
    EXPECT_EQ(rxn->LastOptions(), 10);
}

TEST_F(ReactionMappingTest, FlagsZeroKeepAnExistingMappingWithoutAProductSide) {
    auto rxn = kvtest::ReactionFrom("CCO>>");
    rxn->SetMappedAtomOf(0, 2);
    rxn->SetMappedAtomOf(1, 1);
    // Passing 0 here would not be a low level, as it is recorded as 33.
    Map(*rxn, 0, 26); // below the refinement level
    EXPECT_EQ(rxn->MappedAtomOf(0), 2) << "kept";
    EXPECT_TRUE(rxn->IsMapDataDerived());
    EXPECT_FALSE(rxn->IsAutoAaMap()) << "no mapper ran";
    EXPECT_FALSE(rxn->HasBondStatuses());
}

TEST_F(ReactionMappingTest, ExternalStatusesAreRefinedByAFreshMapping) {
    auto rxn = kvtest::ReactionFrom("CC=C>>CCC");
    for (int16_t a = 0; a < 3; ++a) {
        // Pairs reactant a with product a + 3, one-based in both directions: atom 0 stores 4 and
        // atom 3 stores 1.
        rxn->SetMappedAtomOf(a, int16_t(a + 4));
        rxn->SetMappedAtomOf(int16_t(a + 3), int16_t(a + 1));
    }
    rxn->GetBond(0)->SetRxnCtrStatus(kvRxnCtr_Involved); // drawn by the user, not what changed
    Map(*rxn, 0, 0);
    EXPECT_FALSE(rxn->IsAutoAaMap()) << "the user's mapping stays";
    EXPECT_EQ(rxn->MappedAtomOf(2), 6);
    EXPECT_EQ(rxn->RCOrigin(), 2) << "refined";
    EXPECT_EQ(StatusOf(*rxn, 1, 2), kvRxnCtr_Changed) << "taken from the fresh mapping";
    // Masked to bits 2 and 5, so the test leaves the other flags open.
    EXPECT_EQ(rxn->RxnFlags() & 0x24, 0x24) << "user mapping and external statuses noted";
}

// Values round down to the nearest of 22, 23 and 33, so 32 becomes 23; anything below 22 is raised
// to 22.
TEST_F(ReactionMappingTest, QuantizeOptions) {
    const struct {
        uint16_t options, level;
    } cases[] = {{0, 22}, {22, 22}, {23, 23}, {32, 23}, {33, 33}, {100, 33}};
    for (const auto& c : cases)
        EXPECT_EQ(kvReaction::QuantizeOptions(c.options), c.level) << "options " << c.options;
}

TEST_F(ReactionMappingTest, ConvertMappingRoundTrips) {
    auto rxn = kvtest::ReactionFrom("CCCCC>>CCCCC");
    // Atoms 2 and 7 are partners, each storing the other's index plus one. In number form both
    // carry 3, taken from the reactant side, so only the reactant's value differs between the two
    // forms.
    rxn->SetMappedAtomOf(2, 8);
    rxn->SetMappedAtomOf(7, 3);
    rxn->ConvertMapping(false);
    EXPECT_EQ(rxn->MappedAtomOf(2), 3) << "number form, reactant";
    EXPECT_EQ(rxn->MappedAtomOf(7), 3) << "number form, product";
    rxn->ConvertMapping(true);
    EXPECT_EQ(rxn->MappedAtomOf(2), 8) << "partner form, reactant";
    EXPECT_EQ(rxn->MappedAtomOf(7), 3) << "partner form, product";
    EXPECT_EQ(rxn->AtomWithMapNumber(3, 1), 7);
    EXPECT_EQ(rxn->AtomWithMapNumber(9, 1), -1);
}

// A default kvReaction is empty as well, yet it gets the reaction message, so that check comes
// before the one for emptiness. A refusal leaves the component count unchanged.
TEST_F(ReactionMappingTest, AddComponentRefusesReactionsAndEmptyMolecules) {
    kvReaction rxn;
    EXPECT_FALSE(rxn.AddComponent(kvReaction(), true, false, false));
    EXPECT_FALSE(rxn.AddComponent(kvMolecule(), true, false, false));
    EXPECT_EQ(rxn.NComponents(), 0);
    EXPECT_EQ(m_logger.str(), "$Error: Rxn component is itself a rxn\n$Warning: Rxn component is empty\n");
}

TEST_F(ReactionMappingTest, AddComponentAppendsAtomsRolesAndNames) {
    auto first = kvtest::FromSmiles("CO");
    first->SetName("methanol");
    kvReaction rxn;
    ASSERT_TRUE(rxn.AddComponent(*first, true, false, false));
    ASSERT_TRUE(rxn.AddComponent(*kvtest::FromSmiles("CCO"), false, true, true));
    EXPECT_EQ(rxn.NComponents(), 2);
    EXPECT_EQ(rxn.GetNA(), 5);
    EXPECT_EQ(rxn.Frags().At(1).ToText(), "2-4");
    EXPECT_EQ(rxn.InvolvedAs()[1], kvRxnRole::Product | kvRxnRole::Joined);
    EXPECT_EQ(rxn.ComponentNames()[0], "methanol");
    // The key is component and atom within it: atom 2 of component 1 follows the two atoms of
    // component 0, giving 2 + 2 = 4.
    EXPECT_EQ(rxn.ComponentAtomToAtom().at({1, 2}), 4);
    EXPECT_TRUE(rxn.Validate(0, kvErr_Discard, kvErr_Discard));
}

// Bonds 0=1 and 3=4 change while 1-2 and 2-3 do not, so atom 2 separates the pieces. Entries of
// atoms and bonds with the same index belong together.
TEST_F(ReactionMappingTest, CentrePiecesAreConnectedParts) {
    auto rxn = kvtest::ReactionFrom("C=CCC=C>>CCCCC");
    Map(*rxn, 4, 0);
    std::vector<kvSet> atoms;
    std::vector<kvSet> bonds;
    rxn->ReactionCenterPieces(0, atoms, bonds);
    ASSERT_EQ(atoms.size(), 2u) << "two separate double bonds";
    EXPECT_EQ(bonds[0].Count(), 1);
}

} // namespace
