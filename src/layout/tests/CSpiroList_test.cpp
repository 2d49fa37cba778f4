// Spiro packets: the per-glob template data of an atom shared by ring systems.
#include "layout/CSpiroList.h"

#include "layout/SDG.h"
#include "layout/tests/LayoutFixtures.h"
#include "perception/kvRingInfo.h"

#include <gtest/gtest.h>

using sdgtest::Layout;

// Gives three globs, one per ring, different data for the same atom, then checks that one packet
// holds all three and that each can be brought back by its glob number.
TEST(SpiroPackets, OneEntryPerGlobInTheOrderAdded) {
    // Atom 0 is shared by three cyclopropane rings.
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("C123(CC1)(CC2)CC3");
    Layout layout(*m, kDeNovo);
    sdgtest::BeginFragment(*layout, 0);
    const kvRingInfo& rings = *layout->m_rings;
    ASSERT_TRUE(rings.SpiroAtoms().Contains(0));
    const kvSet& fund = rings.FundRings();
    int glob = 0;
    for (int16_t r = fund.FirstMember(); r >= 0; r = fund.NextMember(r), ++glob) {
        // CFS_V and VTmpl hold one value per atom, so every round overwrites the last.
        // CollectSpiros must run after these two lines and before the next round; glob 2 records
        // the point (2, 0).
        layout->CFS_V[0] = kvAngleArc(0.1 * glob, 0.1 * glob + 1.0);
        layout->VTmpl[0] = {double(glob), 0.0};
        layout->CollectSpiros(rings.RingAtomsOf(r), glob);
    }
    ASSERT_EQ(glob, 3);
    ASSERT_EQ(layout->m_spiros.Packets().size(), 1u);
    const SpiroPacket* packet = layout->m_spiros.Find(0);
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(packet->globs, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(packet->vTmpl[2], kvPoint2(2.0, 0.0));

    // Cleared first, so that the check below proves that LoadGlob sets the flag again.
    layout->CFS_V_defined[0] = 0;
    layout->m_spiros.LoadGlob(0, 1);
    EXPECT_EQ(layout->VTmpl[0], kvPoint2(1.0, 0.0));
    EXPECT_NEAR(layout->CFS_V[0].start.Value(), 0.1, 1e-12);
    EXPECT_EQ(layout->CFS_V_defined[0], 1);

    layout->m_spiros.LoadGlob(0, 7);
    EXPECT_EQ(layout->VTmpl[0], kvPoint2(1.0, 0.0)) << "an unrecorded glob changes nothing";
    // Asking for an atom without a packet must not create one.
    layout->m_spiros.LoadGlob(1, 0);
    EXPECT_EQ(layout->m_spiros.Find(1), nullptr);
    layout->m_spiros.Reset();
    EXPECT_TRUE(layout->m_spiros.Packets().empty());
}

TEST(SpiroPackets, AGlobHoldingAllRingsOfTheAtomGetsNone) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("C12(CCC1)CCC2");
    Layout layout(*m, kDeNovo);
    sdgtest::BeginFragment(*layout, 0);
    ASSERT_TRUE(layout->m_rings->SpiroAtoms().Contains(0));
    // The whole fragment is passed as one glob, so both four-rings of atom 0 lie inside it and no
    // other glob shares the atom.
    layout->CollectSpiros(layout->m_asFrag_F, 0);
    EXPECT_TRUE(layout->m_spiros.Packets().empty());
}
