/*
 * Checks the bond codes that ring perception leaves on small ring molecules: 4 on aromatic ring
 * bonds, 5 on the ring bonds of a lone pair donor or a charged carbon, and the plain bond order
 * where no aromatic ring is found. The tests load a fixture, perceive it and then query codes by
 * atom pair, so the 1-based atom numbers depend on the atom order in the fixtures.
 */
#include "propengine/Molecule.h"
#include "propengine/tests/PerceptionFixtures.h"

#include <gtest/gtest.h>

using namespace propengine;
using namespace propengine_test;

namespace {

// Every bond between heavy atoms 1..n has the code.
void ExpectRingBondCodes(const CDrawAction& m, int n, int code, const char* name)
{
    for (int a = 1; a <= n; ++a)
        for (int b = a + 1; b <= n; ++b) {
            // Zero means the pair is not bonded: naphthalene's 10 atoms give 45 pairs, of which
            // only 11 are bonds.
            const int found = BondCode(m, a, b);
            if (found != 0) {
                EXPECT_EQ(found, code) << name << " " << a << "-" << b;
            }
        }
}

} // namespace

TEST(Aromaticity, AllBondsAromatic)
{
    struct Case {
        // Limits the check to the heavy atoms, which come first, so bonds to hydrogens are left
        // out.
        const char* fixture;
        int heavyAtoms;
    } cases[] = {{"perception/benzene.mol", 6}, {"molweight/benzene_aromatic.mol", 6},
                 {"perception/pyridine.mol", 6}, {"perception/naphthalene.mol", 10},
                 {"perception/anthracene.mol", 14}};
    for (const Case& c : cases) {
        CDrawAction m;
        ASSERT_TRUE(ReadOne(m, FixtureText(c.fixture))) << c.fixture;
        ASSERT_EQ(Perceive(m), 0) << c.fixture;
        ExpectRingBondCodes(m, c.heavyAtoms, 4, c.fixture);
    }
}

TEST(Aromaticity, CyclooctatetraeneOnlyWithoutHueckelTest)
{
    CDrawAction m;
    // Eight pi electrons do not fit 4n + 2 (6 or 10), so with switch 0 the ring keeps its
    // alternating double and single bonds; with 1 the same ring becomes aromatic.
    ASSERT_TRUE(LoadPerceived(m, "cyclooctatetraene", 0));
    EXPECT_EQ(BondCode(m, 1, 2), 2);
    EXPECT_EQ(BondCode(m, 2, 3), 1);
    for (int a = 1; a <= 8; ++a) EXPECT_FALSE(m.Atom_is_aromatic(a)) << a;
    ASSERT_TRUE(LoadPerceived(m, "cyclooctatetraene", 1));
    ExpectRingBondCodes(m, 8, 4, "cyclooctatetraene");
}

TEST(Aromaticity, LonePairDonorBondsGetCode5)
{
    // Atoms 1-5 form the ring; the donor is atom 4 in each fixture.
    for (const char* name : {"pyrrole", "furan", "thiophene"}) {
        CDrawAction m;
        ASSERT_TRUE(LoadPerceived(m, name)) << name;
        EXPECT_EQ(BondCode(m, 3, 4), 5) << name;
        EXPECT_EQ(BondCode(m, 4, 5), 5) << name;
        // Each atom stores its own copy of a bond's code, so the bond 3-4 is also read from the
        // donor's side.
        EXPECT_EQ(BondCode(m, 4, 3), 5) << name;
        EXPECT_EQ(BondCode(m, 1, 2), 4) << name;
        EXPECT_EQ(BondCode(m, 2, 3), 4) << name;
        EXPECT_EQ(BondCode(m, 5, 1), 4) << name;
    }
}

TEST(Aromaticity, PyrroleHydrogenBondIsUnchanged)
{
    CDrawAction m;
    ASSERT_TRUE(LoadPerceived(m, "pyrrole"));
    const AtomRecord& nitrogen = m.Atom(4);
    ASSERT_EQ(nitrogen.NeighbourCount, 3);
    // The hydrogen may sit in any neighbour slot, so it is found by atomic number; code 5 belongs
    // to the donor's two ring bonds only.
    for (int k = 1; k <= 3; ++k)
        if (m.Atom(nitrogen.Neighbours[k]).AtomicNumber == 1) {
            EXPECT_EQ(nitrogen.BondTypes[k], 1);
        }
}

TEST(Aromaticity, ChargedRingCarbons)
{
    // [cH-]1cccc1 and [cH+]1cccccc1: the charged carbon is atom 1.
    struct Case {
        const char* name;
        int size;
    } cases[] = {{"cyclopentadienide", 5}, {"tropylium", 7}};
    for (const Case& c : cases) {
        CDrawAction m;
        ASSERT_TRUE(LoadPerceived(m, c.name)) << c.name;
        // Both rings hold six pi electrons: the anionic carbon adds two to four, the cationic one
        // none to six.
        EXPECT_EQ(BondCode(m, 1, 2), 5) << c.name;
        EXPECT_EQ(BondCode(m, 1, c.size), 5) << c.name;
        for (int a = 2; a < c.size; ++a) EXPECT_EQ(BondCode(m, a, a + 1), 4) << c.name << " " << a;
    }
}

TEST(Aromaticity, SaturatedRingAtomStopsIt)
{
    // The saturated carbons break the conjugation, so neither switch setting may make the ring
    // aromatic.
    for (uint8_t electronSwitch : {0, 1}) {
        CDrawAction m;
        ASSERT_TRUE(LoadPerceived(m, "cyclohexene", electronSwitch));
        for (int a = 1; a <= 6; ++a) EXPECT_FALSE(m.Atom_is_aromatic(a)) << a;
    }
}
