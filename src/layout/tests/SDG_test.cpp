// The layout object: which atoms and bonds it places, how it chooses the
// fragments, and the whole-molecule arrays it prepares.
#include "layout/SDG.h"

#include "layout/tests/LayoutFixtures.h"
#include "perception/kvRingInfo.h"

#include <gtest/gtest.h>

using sdgtest::Layout;

namespace {

// Atoms 0 to 5 are the ring and atom 6 is the methyl, bonded to atom 5, which closes the ring in
// the SMILES.
std::unique_ptr<kvMolecule> DrawnBenzeneWithMethyl() {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("c1ccccc1C");
    sdgtest::SetPositions(*m, sdgtest::Hexagon());
    m->SetAtomPos(6, {2.0, 0.0});
    return m;
}

} // namespace

TEST(SDGSets, AtomSetAlonePlacesTheBondsBetweenItsAtoms) {
    std::unique_ptr<kvMolecule> m = sdgtest::Placed("CCCC", {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    // Bond i joins atoms i and i + 1. Bonds 1 and 2 have both ends in 1-3; bond 0 reaches atom 0,
    // which is outside the set and is therefore frozen.
    const kvSet atoms("1-3");
    Layout layout(*m, kCleanup, &atoms);
    EXPECT_EQ(layout->m_atomsToPlace_W.ToText(), "1-3");
    EXPECT_EQ(layout->m_bondsToPlace_W.ToText(), "1-2");
    EXPECT_EQ(layout->m_asFrozenOrig_W.ToText(), "0");
    // The size is the range the set covers, one place for each atom or bond of the molecule, not
    // its member count: 4 and 3 here, against 3 and 2 members.
    EXPECT_EQ(layout->m_atomsToPlace_W.GetSize(), 4);
    EXPECT_EQ(layout->m_bondsToPlace_W.GetSize(), 3);

    // Given only bonds, the layout takes the atoms from their ends: bond 2 gives atoms 2 and 3.
    // Atoms 0 and 1 are not placed, yet they are not recorded as frozen either.
    const kvSet bonds("2");
    Layout byBonds(*m, kCleanup, nullptr, &bonds);
    EXPECT_EQ(byBonds->m_atomsToPlace_W.ToText(), "2-3");
    EXPECT_TRUE(byBonds->m_asFrozenOrig_W.IsEmpty());

    const kvSet none;
    Layout emptyBonds(*m, kCleanup, &atoms, &none);
    EXPECT_EQ(emptyBonds->m_bondsToPlace_W.ToText(), "1-2") << "an empty bond set counts as none";

    Layout all(*m, kCleanup);
    EXPECT_EQ(all->m_atomsToPlace_W.ToText(), "0-3");
    EXPECT_EQ(all->m_bondsToPlace_W.ToText(), "0-2");
}

TEST(SDGSets, MembersBeyondTheMoleculeAreIgnored) {
    std::unique_ptr<kvMolecule> m = sdgtest::Placed("CC", {{0, 0}, {1, 0}});
    // Only atoms 0 and 1 and bond 0 exist, so 40, 300 and 17 drop out. Bond 0 stays although its
    // atom 0 is not in the atom set, because here the bonds are named explicitly.
    const kvSet atoms("1,40,300");
    const kvSet bonds("0,17");
    Layout layout(*m, kCleanup, &atoms, &bonds);
    EXPECT_EQ(layout->m_atomsToPlace_W.ToText(), "1");
    EXPECT_EQ(layout->m_bondsToPlace_W.ToText(), "0");
    layout->SelectFragments();
    EXPECT_EQ(layout->m_frags_W.ToText(), "0");
}

TEST(SDGSets, CollapseToPointStartsAtTheOrigin) {
    std::unique_ptr<kvMolecule> m = sdgtest::Placed("CCC", {{5, 5}, {6, 5}, {7, 6}});
    const kvSet atoms("0,1");
    // Constructing the layout already moves the chosen atoms of the caller's own molecule, so the
    // positions can be checked without running anything.
    Layout layout(*m, kCollapseToPoint, &atoms);
    EXPECT_TRUE(layout->m_lacksCoords_W);
    EXPECT_EQ(m->AtomPos(0), kvPoint2(0, 0));
    EXPECT_EQ(m->AtomPos(1), kvPoint2(0, 0));
    EXPECT_EQ(m->AtomPos(2), kvPoint2(7, 6)) << "an atom that is not placed keeps its place";
    // Comparing with the whole mask asks for every bit of kDeNovo, not just one of them.
    EXPECT_EQ(layout->m_mode & kDeNovo, kDeNovo);
    ASSERT_NE(layout->m_molOrig, nullptr);
    EXPECT_EQ(layout->m_molOrig->AtomPos(0), kvPoint2(5, 5)) << "the starting copy is taken first";
    // A mode whose stereo check never puts the starting molecule back keeps no copy of it.
    for (const uint32_t mode : {kDeNovo, kCleanup | kKeepLostStereo}) {
        Layout other(*m, mode);
        EXPECT_EQ(other->m_molOrig, nullptr) << mode;
    }
}

TEST(SDGSets, HasCoordinates) {
    // Atoms 0 and 2 share a spot and atom 1 lies one unit away, so the answer depends on which
    // atoms are asked about.
    std::unique_ptr<kvMolecule> m = sdgtest::Placed("CC.C", {{0, 0}, {1, 0}, {0, 0}});
    Layout layout(*m, kCleanup);
    const kvSet lone("2"), pair("0,2"), first("0");
    const kvSet empty;
    EXPECT_TRUE(layout->HasCoordinates(nullptr, nullptr));
    EXPECT_FALSE(layout->HasCoordinates(&lone, nullptr)) << "one atom has no spacing";
    EXPECT_FALSE(layout->HasCoordinates(&pair, nullptr)) << "two atoms on one spot";
    // Null and empty differ here: two null pointers ask about the whole molecule, two empty sets
    // about nothing.
    EXPECT_FALSE(layout->HasCoordinates(&empty, &empty));
    EXPECT_FALSE(layout->HasCoordinates(&first, nullptr)) << "one atom and no bonds";
}

TEST(SDGSets, HalfARingIsKeptOrRedrawnWhole) {
    std::unique_ptr<kvMolecule> m = DrawnBenzeneWithMethyl();
    const kvSet half("0-3");
    const kvSet ringBonds = m->PerceiveOrThrow()->GetRingInfo().AllRingBonds();
    // Without six ring bonds the checks below would mean little: an empty set intersects nothing
    // and is contained in everything.
    ASSERT_EQ(ringBonds.Count(), 6);

    Layout cleanup(*m, kCleanup, &half);
    cleanup->SelectFragments();
    // Even the three ring bonds with both ends in 0-3 are withdrawn, while the atoms themselves
    // stay in the set.
    EXPECT_FALSE(cleanup->m_bondsToPlace_W.Intersects(ringBonds)) << "the ring keeps its hexagon";
    EXPECT_EQ(cleanup->m_atomsToPlace_W.ToText(), "0-3");

    Layout redraw(*m, kIgnoreCoordinates, &half);
    redraw->SelectFragments();
    EXPECT_TRUE(redraw->m_bondsToPlace_W.ContainsAll(ringBonds)) << "the whole ring is redrawn";
    // The set grows by the missing ring atoms 4 and 5 only; the methyl, atom 6, is not drawn in.
    EXPECT_EQ(redraw->m_atomsToPlace_W.ToText(), "0-5");
}

TEST(SDGSets, WholeRingsStayPlaced) {
    std::unique_ptr<kvMolecule> m = DrawnBenzeneWithMethyl();
    Layout layout(*m, kCleanup);
    layout->SelectFragments();
    // Six ring bonds and the one to the methyl.
    EXPECT_EQ(layout->m_bondsToPlace_W.Count(), 7);
    EXPECT_EQ(layout->m_frags_W.ToText(), "0");
    EXPECT_EQ(layout->m_atomList_W.size(), 7u);
    EXPECT_EQ(layout->m_ringsOfAtom_W.At(0).Count(), 1);
    EXPECT_TRUE(layout->m_ringsOfAtom_W.At(6).IsEmpty());
    // Directions are stored by bond index, in radians: from atom 0 to atom 1 the drawn hexagon
    // runs at 120 degrees.
    EXPECT_NEAR(layout->m_bondDir[size_t(m->GetCTab()->BondBetween(0, 1))], 2 * kvPi / 3, 1e-6);
}

TEST(SDGSets, OnlyFragmentsWithSomethingToPlaceAreLaidOut) {
    std::unique_ptr<kvMolecule> m = sdgtest::Placed("CC.CC.C", {{0, 0}, {1, 0}, {0, 3}, {1, 3}, {5, 5}});
    // Fragment 0 is atoms 0 and 1, fragment 1 atoms 2 and 3, and fragment 2 the lone atom 4. The
    // set leaves fragment 0 out, and atom 4 counts although it has no bond.
    const kvSet atoms("2-4");
    Layout layout(*m, kCleanup, &atoms);
    layout->SelectFragments();
    EXPECT_EQ(layout->m_frags_W.ToText(), "1-2");
    EXPECT_EQ(layout->m_atomList_W, (std::vector<int16_t>{2, 3, 4}));
    EXPECT_TRUE(layout->m_haveDesignArrays);
    // Selecting the fragments left the design arrays allocated; passing false releases them, which
    // empties CFS and clears the flag.
    layout->AllocDesignArrays(false);
    EXPECT_FALSE(layout->m_haveDesignArrays);
    EXPECT_TRUE(layout->CFS.empty());
}
