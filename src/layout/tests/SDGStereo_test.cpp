// Stereo keeping: wanted codes, double-bond repair during assembly, wedges
// after the layout, side flags, and the final check.
#include "layout/SDG.h"

#include "core/kvCompare.h"
#include "layout/LayoutOptions.h"
#include "layout/tests/LayoutFixtures.h"
#include "perception/kvRingInfo.h"
#include "perception/kvStereo.h"
#include "perception/tests/kvStereoFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using sdgtest::Layout;

namespace {

// A carbon centre with a wedge up to F: with F, Cl and Br around it, or with
// F, Cl, Br and I at right angles and a second wedge up to Br.
struct Centre {
    // The drawing holds the molecule and Mol() only lends a reference to it, so a Centre has to
    // outlive each Layout built on it.
    kvtest::Drawing d;
    int16_t c, f, cl, br;

    // Bonds are numbered in the order they are added, so the wedge to F is bond 0, which the
    // repair test reads back by that number.
    explicit Centre(bool twoWedges) {
        c = d.Atom(6, 0, 0);
        f = d.Atom(9, 0, 1);
        cl = twoWedges ? d.Atom(17, -1, 0) : d.Atom(17, -0.87, -0.5);
        br = twoWedges ? d.Atom(35, 0, -1) : d.Atom(35, 0.87, -0.5);
        d.Bond(c, f, 1, kvGStereo_Up);
        d.Bond(c, cl);
        d.Bond(c, br, 1, twoWedges ? kvGStereo_Up : kvGStereo_None);
        if (twoWedges) d.Bond(c, d.Atom(53, 1, 0));
    }
    kvMolecule& Mol() { return *d.mol; }
    void MirrorX() {
        for (int16_t i = 0; i < Mol().GetNA(); ++i)
            Mol().SetAtomPos(i, {-Mol().AtomPos(i).x, Mol().AtomPos(i).y});
    }
};

// The tests move atoms and change wedges behind the perception's back, so the old result is
// dropped before the code is read.
int PerceivedAtom(kvMolecule& m, int16_t atom) {
    m.DiscardPerception();
    return m.PerceiveStereo(kvErr_Throw)->AtomStereo(atom);
}

// Reads the code off the present coordinates, again after dropping old perception. In these tests
// 1 is what a ring bond drawn cis gives.
int Parity(kvMolecule& m, int16_t bond) {
    m.DiscardPerception();
    return kvStereo_sp2(&m, bond, &m.PerceiveOrThrow()->GetRingInfo()).Parity();
}

// 2-pentene drawn as a zig-zag: the double bond 1-2 (bond 1) is trans.
std::unique_ptr<kvMolecule> TransPentene() {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CC=CCC");
    sdgtest::SetPositions(*m, sdgtest::ZigZag(5));
    return m;
}

kvSet AllAtoms(const kvMolecule& m) {
    kvSet all(m.GetNA());
    all.Fill(m.GetNA());
    return all;
}

} // namespace

TEST(SDGStereo, ExternalCodesBecomeWantedOrAreCleared) {
    Centre centre(false);
    const int perceived = PerceivedAtom(centre.Mol(), centre.c);
    ASSERT_TRUE(perceived == 1 || perceived == 2);
    centre.Mol().GetAtom(centre.c)->SetExtSter(3);
    // F has a single neighbour and cannot be a stereo centre, so even a defined code such as 1 has
    // to be dropped there.
    centre.Mol().GetAtom(centre.f)->SetExtSter(1);
    {
        Layout layout(centre.Mol(), kCleanup);
        layout->RecordWantedStereo();
        EXPECT_EQ(layout->m_atomStereoWanted[size_t(centre.c)], perceived) << "code 3 is never wanted";
        EXPECT_EQ(centre.Mol().GetAtom(centre.c)->GetExtSter(), 0);
        EXPECT_EQ(layout->m_atomStereoWanted[size_t(centre.f)], 0) << "no stereo perceived at F";
        EXPECT_EQ(centre.Mol().GetAtom(centre.f)->GetExtSter(), 0);
    }
    // The first layout cleared the code to 0, so it is set again before the run with the keeping
    // flag.
    centre.Mol().GetAtom(centre.c)->SetExtSter(3);
    {
        Layout layout(centre.Mol(), kCleanup | kKeepExternalStereo);
        layout->RecordWantedStereo();
        EXPECT_EQ(centre.Mol().GetAtom(centre.c)->GetExtSter(), 3) << "kept with bit 0x2000000";
    }
    // Swaps the two defined codes: 1 gives 2 and 2 gives 1. This holds only because perceived was
    // asserted to be 1 or 2.
    const int other = 3 - perceived;
    centre.Mol().GetAtom(centre.c)->SetExtSter(other);
    Layout layout(centre.Mol(), kCleanup);
    layout->RecordWantedStereo();
    EXPECT_EQ(layout->m_atomStereoWanted[size_t(centre.c)], other) << "a defined external code wins";
}

TEST(SDGStereo, FreshLayoutOfRingDoubleBonds) {
    // A ring double bond drawn as either: de novo a ring below 8 atoms keeps
    // the ring cis (both reference bonds in the ring), a larger one takes code 2.
    struct Case {
        const char* smiles;
        int ringSize;
    } const cases[] = {{"C1=CCCCC1C", 6}, {"C1=CCCCCCCC1", 9}};
    for (const Case& c : cases) {
        std::unique_ptr<kvMolecule> m = kvtest::FromSmiles(c.smiles);
        for (int16_t i = 0; i < m->GetNA(); ++i)
            m->SetAtomPos(i, {std::cos(i * kvTwoPi / c.ringSize), std::sin(i * kvTwoPi / c.ringSize)});
        m->GetBond(0)->SetGStereo(kvGStereo_Either);
        Layout layout(*m, kIgnoreCoordinates);
        // The either mark must not hide the bond from perception: it still counts as a stereo
        // bond, otherwise no code would be chosen for it below.
        ASSERT_GT(layout->m_stereo->BondStereo(0), 0) << c.smiles;
        layout->RecordWantedStereo();
        EXPECT_EQ(m->GetBond(0)->GetGStereo(), 0) << c.smiles;
        // Ring size 6 is below 8 and gives code 1; ring size 9 gives code 2. The limit itself, a
        // ring of eight, is met in the next test.
        EXPECT_EQ(layout->m_bondStereoWanted[0], c.ringSize < 8 ? 1 : 2) << c.smiles;
    }
}

// A large ring drawn cis, as the layout draws a ring, where the fresh layout
// wanted its own trans: the check leaves no code on a bond the caller left
// open, and puts the caller's code back on one it configured.
TEST(SDGStereo, CheckMarksOnlyConfiguredRingDoubleBonds) {
    // 0 stands for a bond the caller left open, 2 for one it configured. Both runs end up wanting
    // 2, so only the external code tells them apart.
    for (const int given : {0, 2}) {
        std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("C1=CCCCCCC1");
        for (int16_t i = 0; i < m->GetNA(); ++i)
            m->SetAtomPos(i, {std::cos(i * kvTwoPi / 8), std::sin(i * kvTwoPi / 8)});
        ASSERT_EQ(Parity(*m, 0), 1) << "drawn cis";
        m->GetBond(0)->SetExtSter(given);
        // As the name converter lays out: afresh, keeping the codes it gave.
        Layout layout(*m, kDeNovo | kKeepExternalStereo);
        layout->RecordWantedStereo();
        // Eight atoms are no longer below the limit, so with no code given the layout picks 2
        // itself; with 2 given, that code is taken over.
        ASSERT_EQ(layout->m_bondStereoWanted[0], 2) << given;
        // The ring is still drawn with code 1 while 2 is wanted, yet the check succeeds: this
        // mismatch in a ring does not put the starting molecule back.
        EXPECT_TRUE(layout->CheckStereo());
        EXPECT_EQ(m->GetBond(0)->GetExtSter(), given) << "the code after the check";
    }
}

TEST(SDGStereo, WrongDoubleBondReflectsItsSmallerSide) {
    std::unique_ptr<kvMolecule> cis = TransPentene();
    // Only atom 0 moves, to (0.866, 1.0), across the line of the double bond. That gives the
    // opposite code, which the assertions confirm, so no code has to be written in by hand.
    cis->SetAtomPos(0, {0.866 * 2 - 0.866, 1.0});
    const int cisParity = Parity(*cis, 1);
    std::unique_ptr<kvMolecule> m = TransPentene();
    const int transParity = Parity(*m, 1);
    ASSERT_NE(cisParity, transParity);
    ASSERT_TRUE(cisParity == 1 || cisParity == 2);

    Layout layout(*m, kCleanup);
    sdgtest::BeginFragment(*layout, 0);
    // The wanted codes are filled in directly, because RecordWantedStereo would take the trans
    // code from the drawing and leave nothing to repair.
    layout->m_bondStereoWanted.assign(size_t(m->GetNB()), 0);
    layout->m_bondStereoWanted[1] = cisParity;
    // Atoms 0, 1 and 2 are placed but atom 3 is not, so the end at atom 2 has no placed
    // substituent to judge the configuration by.
    layout->m_asAlreadyPlaced_F = kvSet("0-2");
    layout->Sp2StereoFix(1);
    EXPECT_EQ(Parity(*m, 1), transParity) << "nothing until both ends are surrounded";

    layout->m_asAlreadyPlaced_F = AllAtoms(*m);
    // Parity() has just discarded the molecule's perception, so the layout renews its own before
    // the next repair.
    layout->RefreshPerception();
    const std::vector<kvPoint2> zig = sdgtest::ZigZag(5);
    layout->Sp2StereoFix(1);
    EXPECT_EQ(Parity(*m, 1), cisParity);
    EXPECT_NE(m->AtomPos(0), zig[0]) << "the smaller side moves";
    // Bond 1-2 parts atoms 0 and 1 from atoms 2, 3 and 4. Atom 1 lies on the mirror line, so
    // reflecting the smaller side moves atom 0 alone.
    for (int16_t i = 1; i < 5; ++i)
        EXPECT_NEAR((m->AtomPos(i) - zig[size_t(i)]).Length(), 0.0, 1e-9) << "atom " << i;

    layout->RefreshPerception();
    layout->m_bondStereoWanted[1] = 0;
    sdgtest::SetPositions(*m, zig);
    layout->Sp2StereoFix(1);
    EXPECT_EQ(m->GetBond(1)->GetGStereo(), kvGStereo_Either) << "no wanted code: drawn as either";
}

TEST(SDGStereo, RingDoubleBondIsNeverReflected) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("C1=CCCCCCC1");
    for (int16_t i = 0; i < 8; ++i)
        m->SetAtomPos(i, {std::cos(i * kvTwoPi / 8), std::sin(i * kvTwoPi / 8)});
    const int drawn = Parity(*m, 0);
    Layout layout(*m, kCleanup);
    sdgtest::BeginFragment(*layout, 0);
    layout->m_bondStereoWanted.assign(size_t(m->GetNB()), 0);
    // Asks for the code the ring does not have, so a repair would be due if the bond were in a
    // chain. Here both ends hang together through the ring, and mirroring one side would distort
    // it.
    layout->m_bondStereoWanted[0] = drawn == 1 ? 2 : 1;
    layout->m_asAlreadyPlaced_F = AllAtoms(*m);
    const std::vector<kvPoint2> before = layout->SavePositions(AllAtoms(*m));
    layout->m_aSeedAtom = 1;
    // No bond is named by -1; the seed, atom 1, is an end of the double bond.
    layout->Sp2StereoFix(-1);
    // The positions are compared exactly, without a tolerance, so even a tiny shift fails.
    EXPECT_EQ(layout->SavePositions(AllAtoms(*m)), before);
}

TEST(SDGStereo, SideFlagsFollowTheTurnSense) {
    std::unique_ptr<kvMolecule> m = TransPentene();
    LayoutOptions options;
    options.chainAngle = 90;
    // One entry for each of the four bonds; entry 1 belongs to the double bond.
    options.bondSides = {2, 3, 2, 2};
    Layout layout(*m, kCleanup);
    layout->RecordBondSenses(&options);
    EXPECT_NEAR(layout->m_bondAngle, 90 * kvDegToRad, 1e-12);
    // The bond may land in either set, depending on its drawn turn, so the test asks only that it
    // was recorded at all.
    ASSERT_TRUE((layout->m_bsSenseMatch_W | layout->m_bsSenseMismatch_W).Contains(1))
        << "side code 3 reads as 0";
    layout->UpdateBondSenses(&options);
    const int kept = options.bondSides[1];
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(options.bondSides[0], 2);

    options.bondSides[1] = 1;
    layout->RecordBondSenses(&options);
    layout->SelectFragments();
    // Mirroring atom 0 alone in the line of bond 1 swaps its side and so reverses the turn there,
    // which must change the recorded 1 into 0.
    layout->Reflect(kvSet("0"), layout->MirrorLineOfBond(1), true, false, false, false);
    layout->UpdateBondSenses(&options);
    EXPECT_EQ(options.bondSides[1], 0) << "the layout reversed the turn sense";

    LayoutOptions odd;
    odd.chainAngle = 400;
    // An angle of 400 degrees is not taken over and 120 is used instead. The layout is the same
    // one as before, so matches recorded by earlier calls must be gone as well.
    layout->RecordBondSenses(&odd);
    EXPECT_NEAR(layout->m_bondAngle, 120 * kvDegToRad, 1e-12);
    EXPECT_TRUE(layout->m_bsSenseMatch_W.IsEmpty());
}

TEST(SDGStereo, SideFlagsWithoutAUsableSense) {
    std::unique_ptr<kvMolecule> m =
        sdgtest::Placed("CS(C)(C)=CC", {{0, 0}, {1, 0}, {1, 1}, {1, -1}, {2, 0}, {3, 1}});
    LayoutOptions options;
    // Bond 3 is the S=C bond, and its sulfur has neighbours 0, 2, 3 and 4, so the side 1 given for
    // it becomes 2. The molecule has five bonds; the sixth entry, 7, belongs to none.
    options.bondSides = {2, 2, 2, 1, 2, 7};
    Layout layout(*m, kCleanup);
    layout->RecordBondSenses(&options);
    EXPECT_EQ(options.bondSides[3], 2) << "an end atom with four neighbours";
    EXPECT_EQ(options.bondSides[4], 2) << "not a double bond: untouched";

    LayoutOptions fresh;
    fresh.bondSides = {2, 1, 2, 2};
    std::unique_ptr<kvMolecule> p = TransPentene();
    Layout denovo(*p, kIgnoreCoordinates);
    denovo->RecordBondSenses(&fresh);
    // The same kind of drawing gave a usable turn in the test above, but with coordinates ignored
    // there is none to record, so 1 becomes 2.
    EXPECT_EQ(fresh.bondSides[1], 2) << "coordinates ignored";
}

TEST(SDGStereo, WedgesAreRestoredForTheWantedParity) {
    Centre centre(false);
    Layout layout(centre.Mol(), kCleanup);
    layout->RecordWantedStereo();
    const int wanted = layout->m_atomStereoWanted[size_t(centre.c)];
    ASSERT_TRUE(wanted == 1 || wanted == 2);
    // The code is recorded first and the atoms mirrored afterwards, so the former Up wedge to F
    // would now give the wrong code. With all marks wiped, RestoreSp3Stereo has to find a fitting
    // wedge from the wanted code and the new positions.
    centre.MirrorX();
    for (int16_t b = 0; b < centre.Mol().GetNB(); ++b)
        centre.Mol().GetBond(b)->SetGStereo(0);
    layout->RestoreSp3Stereo();
    EXPECT_EQ(PerceivedAtom(centre.Mol(), centre.c), wanted);
}

TEST(SDGStereo, CheckRepairsOneWedgeAndRestoresOtherwise) {
    Centre single(false);
    {
        Layout layout(single.Mol(), kCleanup);
        layout->RecordWantedStereo();
        single.MirrorX();
        // With a single wedge, turning Up into Down undoes the effect of the mirroring, so the
        // check can repair the centre and keep the new positions.
        EXPECT_TRUE(layout->CheckStereo());
        EXPECT_EQ(single.Mol().GetBond(0)->GetGStereo(), kvGStereo_Down) << "the single wedge is inverted";
    }

    Centre two(true);
    // The copy is taken before anything is recorded or mirrored, as the reference for what the
    // failed check must put back.
    kvMolecule original(two.Mol());
    Layout layout(two.Mol(), kCleanup);
    layout->RecordWantedStereo();
    two.MirrorX();
    EXPECT_FALSE(layout->CheckStereo()) << "the starting molecule is put back";
    original.PerceiveStereo(kvErr_Throw);
    kvCompareContext context;
    EXPECT_EQ(two.Mol().Compare(original, context), 0) << context.m_report;

    Centre kept(true);
    Layout keep(kept.Mol(), kCleanup | kKeepLostStereo);
    keep->RecordWantedStereo();
    const int wanted = keep->m_atomStereoWanted[size_t(kept.c)];
    kept.MirrorX();
    // The same mirrored centre with two wedges that failed above now passes, because
    // kKeepLostStereo accepts the loss.
    EXPECT_TRUE(keep->CheckStereo());
    // The test gave this atom no external code, so the one read here was written by the layout.
    EXPECT_EQ(kept.Mol().GetAtom(kept.c)->GetExtSter(), wanted) << "the lost code stays on the atom";
}
