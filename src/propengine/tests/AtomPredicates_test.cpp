/*
 * Checks what a molecule reports about single atoms, their neighbours, rings and bonds, using
 * small structures whose answers can be worked out by hand. Most tests load a named structure with
 * LoadPerceived, call the queries and compare; two build their own molfile, and the sort test
 * needs no molecule. Many results come back through reference arguments, so some tests seed these
 * with a value that no correct answer has. Atom and ring numbers count from 1.
 */
#include "propengine/Molecule.h"
#include "propengine/tests/MolfileText.h"
#include "propengine/tests/PerceptionFixtures.h"

#include <gtest/gtest.h>

using namespace propengine;
using namespace propengine_test;

TEST(AtomPredicates, EnvironmentCodes)
{
    // Each neighbour gives three characters: the bond code, then the atomic number padded to two.
    // Atom 2 of acetic acid has a single bond to C and a single and a double bond to O, so "1 6",
    // "1 8" and "2 8" join to "1 61 82 8".
    struct Case {
        const char* name;
        int atom;
        const char* code;
    } cases[] = {{"acetic_acid", 2, "1 61 82 8"}, {"ethanol", 3, "1 11 6"}, {"acetonitrile", 2, "1 63 7"},
                 {"methylamine", 2, "1 11 11 6"}, {"benzene", 1, "1 11 62 6"}};
    for (const Case& c : cases) {
        CDrawAction m;
        ASSERT_TRUE(LoadPerceived(m, c.name)) << c.name;
        // The old text must be replaced, not appended to.
        std::string code = "old";
        m.Okolie_atomu(1, c.atom, code);
        EXPECT_EQ(code, c.code) << c.name;
    }
}

TEST(AtomPredicates, EnvironmentCodeKeepsSixEntries)
{
    // The sulfur has eight neighbours, two more than the code holds. The oxygens come last in the
    // molfile yet lead the result, so the entries are ordered before the cut; the chlorines
    // ("117") sort last and drop out.
    std::vector<AtomLine> atoms = Atoms({"S", "F", "F", "F", "F", "CL", "CL", "O", "O"});
    std::vector<BondLine> bonds;
    for (int k = 2; k <= 9; ++k) bonds.push_back({1, k, 1});
    CDrawAction m;
    ASSERT_TRUE(ReadOne(m, MolfileText(atoms, bonds)));
    std::string code;
    m.Okolie_atomu(1, 1, code);
    EXPECT_EQ(code, "1 81 81 91 91 91 9");
}

TEST(AtomPredicates, AtomCodes)
{
    // Codes are padded with blanks to three characters, so the spaces in "C  " and "H  " count in
    // the comparison. Atom 7 of benzene is its first hydrogen, after the six carbons.
    struct Case {
        const char* name;
        int atom;
        const char* code;
    } cases[] = {{"benzene", 1, "CAR"}, {"toluene", 1, "C  "}, {"phenol", 1, "OH "}, {"pyridine", 4, "NAR"},
                 {"acetonitrile", 2, "CN "}, {"benzaldehyde", 2, "CO "}, {"furan", 4, "OAR"},
                 {"thiophene", 4, "SAR"}, {"cyclohexene", 3, "COL"}, {"benzene", 7, "H  "}};
    for (const Case& c : cases) {
        CDrawAction m;
        ASSERT_TRUE(LoadPerceived(m, c.name, 1)) << c.name;
        std::string code;
        m.Assign_Code_of_Atom(c.atom, code);
        EXPECT_EQ(code, c.code) << c.name << " atom " << c.atom;
    }
}

TEST(AtomPredicates, PyridineRings)
{
    // Pyrimidine has a second ring nitrogen and does not count, while quinoline counts because one
    // of its two fused rings is a pyridine.
    struct Case {
        const char* name;
        int atom;
        bool pyridine;
    } cases[] = {{"pyridine", 4, true}, {"benzene", 1, false}, {"pyrimidine", 1, false}, {"quinoline", 5, true}};
    for (const Case& c : cases) {
        CDrawAction m;
        ASSERT_TRUE(LoadPerceived(m, c.name)) << c.name;
        bool any = false;
        for (int r = 1; r <= m.RingCount; ++r) any = any || m.Cycle_is_pyridine(1, static_cast<uint8_t>(r));
        EXPECT_EQ(any, c.pyridine) << c.name;
        EXPECT_EQ(m.Atom_is_in_pyridine(1, c.atom), c.pyridine) << c.name;
        EXPECT_TRUE(m.Atom_in_cycle(1, c.atom)) << c.name;
    }
}

TEST(AtomPredicates, NeighbourGroups)
{
    CDrawAction m;
    ASSERT_TRUE(LoadPerceived(m, "acetic_acid"));
    // With -5 in place beforehand, a match on found proves that the call wrote it.
    int32_t found = -5;
    EXPECT_EQ(m.Carbonyl_group_is_connected(1, 1, found), 1);
    EXPECT_EQ(found, 2);
    found = -5;
    EXPECT_TRUE(m.Carbon_is_in_Carbonyl_Group(1, 2, found));
    EXPECT_EQ(found, 3);
    found = -5;
    EXPECT_EQ(m.Hydroxy_group_is_connected(1, 2, found), 1);
    EXPECT_EQ(found, 4);
    EXPECT_EQ(m.COOH_is_connected(1, 1, found), 1);
    EXPECT_EQ(found, 4); // never written
    EXPECT_FALSE(m.Carbon_is_in_Thio_Group(1, 2, found));

    ASSERT_TRUE(LoadPerceived(m, "methylamine"));
    EXPECT_EQ(m.NH2_group_is_connected(1, 1, found), 1);
    EXPECT_EQ(found, 2);
    // The group must match exactly: an NH2 neighbour is not counted as NH.
    EXPECT_EQ(m.NH_group_is_connected(1, 1, found), 0);
    EXPECT_EQ(m.N_SP3_is_connected(1, 1, found), 1);
    EXPECT_EQ(m.C_SP3_is_connected(1, 2, found), 1);
    EXPECT_EQ(found, 1);
}

TEST(AtomPredicates, CH2NextToPrevious)
{
    CDrawAction m;
    ASSERT_TRUE(ReadOne(m, MolfileText(Atoms({"C", "C", "C", "C", "C"}), {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}})));
    ASSERT_EQ(m.AddHydrogens_2D(1), 12);
    int32_t found = 0;
    // Atom 3 has two CH2 neighbours, 2 and 4. The count includes atom 2, which is passed as the
    // previous atom, but found names atom 4.
    EXPECT_EQ(m.CH2_is_connected(1, 2, 3, found), 2);
    EXPECT_EQ(found, 4);
}

TEST(AtomPredicates, BondStatistics)
{
    struct Case {
        const char* name;
        // Bonds can exceed the sum of the five kinds. Benzene's 12 are 6 single C-H bonds plus 6
        // ring bonds that fall under none of them; pyrrole leaves 3 of its 10 uncounted in the
        // same way.
        int bonds, singles, doubles, triples, code5, code6, carbons, hydrogens;
    } cases[] = {{"benzene", 12, 6, 0, 0, 0, 0, 6, 6},
                 {"pyrrole", 10, 5, 0, 0, 2, 0, 4, 5},
                 {"acetonitrile", 5, 4, 0, 1, 0, 0, 2, 3},
                 {"cyclohexene", 16, 15, 1, 0, 0, 0, 6, 10}};
    for (const Case& c : cases) {
        CDrawAction m;
        ASSERT_TRUE(LoadPerceived(m, c.name)) << c.name;
        int32_t v[8];
        m.Numbers_of_bonds(1, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        const int expected[8] = {c.bonds, c.singles, c.doubles, c.triples, c.code5, c.code6, c.carbons, c.hydrogens};
        for (int k = 0; k < 8; ++k) EXPECT_EQ(v[k], expected[k]) << c.name << " output " << k;
    }
}

TEST(AtomPredicates, CodeSort)
{
    ShortText<2> codes[] = {ShortText<2>("N"), ShortText<2>("CL"), ShortText<2>("C"), ShortText<2>("BR")};
    // A count of 1 is the smallest list tried, and its first entry must stay in place.
    CBaseFunc::UsporiadanieRetazca(1, codes);
    EXPECT_EQ(codes[0].View(), "N");
    CBaseFunc::UsporiadanieRetazca(4, codes);
    // The order is that of the text, so "C" comes before the longer "CL".
    const char* sorted[] = {"BR", "C", "CL", "N"};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(codes[k].View(), sorted[k]) << k;
}
