/*
 * Checks how ffTextStructure turns text in the connection table, ChemNote and SMD forms into one
 * common list of atoms and bonds. Each test passes a literal text and a mode through ReadText,
 * then compares the fields or expects an ffTextError. The last test carries the result on through
 * AtomTable into an SVXDocument. Bonds name their atoms by numbers from 1, while the tests index
 * the vectors from 0.
 */
#include "formats/ffTextStructure.h"

#include <sstream>

#include <gtest/gtest.h>

#include "formats/tests/MolfileTestSupport.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"

namespace {

using molfile_test::MolfileTest;
using TextStructureTest = MolfileTest;

// The constructor does all the reading, so a format error is thrown out of this call and no
// half-read structure is returned.
ffTextStructure ReadText(const std::string& text, int mode)
{
    std::istringstream in(text);
    return ffTextStructure(in, mode);
}

const char kTwoAtoms[] = "    0.0000    0.0000    0.0000 N++\n"
                         "    1.0000    0.0000    0.0000 O-\n";

TEST_F(TextStructureTest, ConnTabTextSymbolsCarryCharges)
{
    ffTextStructure s = ReadText(std::string("title\n2 0\n") + kTwoAtoms, ffTextStructure::kConnTabText);
    EXPECT_EQ(s.title, "title");
    ASSERT_EQ(s.atoms.size(), 2u);
    EXPECT_EQ(s.atoms[0].symbol, "N");
    EXPECT_EQ(s.atoms[0].charge, 2);
    EXPECT_EQ(s.atoms[1].symbol, "O");
    EXPECT_EQ(s.atoms[1].charge, -1);
}

// Files written with labels in place of symbols ("OH" read as carbon before)
// and files that list every hydrogen.
TEST_F(TextStructureTest, ConnTabTextLabelsAndHydrogenAtoms)
{
    // Atom 6 is a hydrogen on a plain single bond to atom 5, so it disappears together with that
    // bond: 6 atoms and 5 bonds become 5 and 4, and the nitrogen counts one hydrogen.
    const char text[] = "t\n6 5\n"
                        "    0.0000    0.0000    0.0000 C\n"
                        "    1.5000    0.0000    0.0000 OH\n"
                        "    0.0000    1.5000    0.0000 NH2\n"
                        "   -1.5000    0.0000    0.0000 OMe\n"
                        "    0.0000   -1.5000    0.0000 N\n"
                        "    0.0000   -3.0000    0.0000 H\n"
                        "1 2  1  1\n1 3  1  1\n1 4  1  1\n1 5  1  1\n5 6  1  1\n";
    ffTextStructure s = ReadText(text, ffTextStructure::kConnTabText);
    ASSERT_EQ(s.atoms.size(), 5u) << "the hydrogen atom folds into its nitrogen";
    ASSERT_EQ(s.bonds.size(), 4u);
    EXPECT_EQ(s.atoms[1].symbol, "O");
    EXPECT_EQ(s.atoms[1].hydrogens, 1);
    EXPECT_EQ(s.atoms[2].symbol, "N");
    EXPECT_EQ(s.atoms[2].hydrogens, 2);
    // "OMe" is neither a symbol nor a symbol with hydrogens, so the atom becomes a carbon that
    // keeps the text as its label.
    EXPECT_EQ(s.atoms[3].symbol, "C");
    EXPECT_EQ(s.atoms[3].label, "OMe");
    EXPECT_EQ(s.atoms[4].symbol, "N");
    EXPECT_EQ(s.atoms[4].hydrogens, 1);
    // A hydrogen on a wedge, on a double bond or bonded to another hydrogen stays an atom.
    const char kept[] = "t\n4 3\n"
                        "    0.0000    0.0000    0.0000 C\n"
                        "    1.5000    0.0000    0.0000 H\n"
                        "    3.0000    0.0000    0.0000 H\n"
                        "    0.0000    1.5000    0.0000 H\n"
                        "1 4  1  7\n2 3  1  1\n1 2  1  1\n";
    // Atom 4 hangs on a bond with flag 7, and atoms 2 and 3 are bonded to each other, so none of
    // the three folds into the carbon.
    EXPECT_EQ(ReadText(kept, ffTextStructure::kConnTabText).atoms.size(), 4u);
}

TEST_F(TextStructureTest, ConnTabTextBondFlags)
{
    // The last number of a line refines the bond type before it. Orders are codes, so a triple
    // bond is stored as 4. Flag 13 gives the dative order 0x1000 and swaps the ends, hence atom1
    // is 2. The position is -1 for the bonds here that are neither double nor aromatic.
    const struct {
        const char* line;
        int32_t order, display, display2, position, atom1;
    } cases[] = {
        {"1 2 2 0", 2, 0, 0, 1, 1},     {"1 2 2 11", 2, 0, 0, 10, 1}, {"1 2 2 4", 2, 0, 1, 1, 1},
        {"1 2 2 64", 0x80, 1, 0, 1, 1}, {"1 2 1 7", 1, 6, 0, -1, 1},  {"1 2 1 13", 0x1000, 0, 0, -1, 2},
        {"1 2 1 14", -1, 0, 0, -1, 1},  {"1 2 3 0", 4, 0, 0, -1, 1},
    };
    for (const auto& c : cases) {
        ffTextStructure s =
            ReadText(std::string("t\n2 1\n") + kTwoAtoms + c.line + "\n", ffTextStructure::kConnTabText);
        ASSERT_EQ(s.bonds.size(), 1u) << c.line;
        EXPECT_EQ(s.bonds[0].order, c.order) << c.line;
        EXPECT_EQ(s.bonds[0].display, c.display) << c.line;
        EXPECT_EQ(s.bonds[0].display2, c.display2) << c.line;
        EXPECT_EQ(s.bonds[0].doublePosition, c.position) << c.line;
        EXPECT_EQ(s.bonds[0].atom1, c.atom1) << c.line;
    }
}

TEST_F(TextStructureTest, ConnTabTextErrors)
{
    const struct {
        const char* name;
        std::string text;
        const char* message;
        // Lines count from 1. When the text ends too early, the number is that of the line being
        // sought: with two atoms and a missing bond this is 5, one past the last line.
        int32_t line;
    } cases[] = {
        {"10000 atoms", "t\n10000 0\n", "Number of atoms or bonds must be at least 1 but less than 10000.",
         2},
        {"bond 1-1", std::string("t\n2 1\n") + kTwoAtoms + "1 1 1 0\n",
         "Atom number in bond record is out of range.", 5},
        {"bond to atom 3", std::string("t\n2 1\n") + kTwoAtoms + "1 3 1 0\n",
         "Atom number in bond record is out of range.", 5},
        {"end before a bond", std::string("t\n2 1\n") + kTwoAtoms, "Unexpected end of file.", 5},
        {"atom without symbol", "t\n1 0\n    0.0000    0.0000    0.0000\n", "Unexpected end of file.", 3},
    };
    for (const auto& c : cases) {
        try {
            ReadText(c.text, ffTextStructure::kConnTabText);
            // Reached only if the text was accepted; without it such a case would pass unnoticed.
            // The failure is not fatal, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ffTextError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
            EXPECT_EQ(e.LineNumber(), c.line) << c.name;
        }
    }
}

TEST_F(TextStructureTest, ChemNoteAtomsAndBonds)
{
    const std::string text = "ChemNote file\n* Atom# Symbol Type X Y\n"
                             "1 C C3 0 0 150 300 0 0 0.0 0 1 0\n"
                             "2 O O2 0.5 1.0 0 0 0 0 0.0 -1 1 0\n"
                             "* Bond List\n# type a1 a2\n"
                             "1 2 1 2\n* End\n";
    ffTextStructure s = ReadText(text, ffTextStructure::kChemNote);
    ASSERT_EQ(s.atoms.size(), 2u);
    // Coordinates are divided by 100 and y changes sign: 150 and 300 become 1.5 and -3.0.
    EXPECT_DOUBLE_EQ(s.atoms[0].x, 1.5);
    EXPECT_DOUBLE_EQ(s.atoms[0].y, -3.0);
    EXPECT_EQ(s.atoms[1].charge, -1);
    ASSERT_EQ(s.bonds.size(), 1u);
    EXPECT_EQ(s.bonds[0].order, 2);
    // Text without an atom list is an error, not an empty structure.
    EXPECT_THROW(ReadText("no atoms here\n", ffTextStructure::kChemNote), ffTextError);
}

TEST_F(TextStructureTest, SMDStructuresFollowEachOther)
{
    const std::string text =
        ">STRT one\n>CT\n3 2\nC  0 0 0 0 0\nCl\nXx\n1 2 1 1\n2 3 1 0\n>CO\n2\n100 200 0\n0 0 0\n50 0 0\n"
        ">STRT two\n>CT\n2 1\nN  0 0 1 0 1\nO\n1 2 2 0\n>LB\n1 A\n2: ox\n>END\n";
    ffTextStructure s = ReadText(text, ffTextStructure::kSMD);
    ASSERT_EQ(s.atoms.size(), 5u);
    EXPECT_EQ(s.atoms[1].symbol, "Cl");
    EXPECT_EQ(s.atoms[2].symbol, "C");
    EXPECT_EQ(s.atoms[2].label, "Xx");
    // The 2 that opens the CO block is a power of ten, so 100 and 200 are divided by 100.
    EXPECT_DOUBLE_EQ(s.atoms[0].x, 1.0);
    EXPECT_DOUBLE_EQ(s.atoms[0].y, 2.0);
    EXPECT_EQ(s.atoms[3].charge, 1);
    // The isotope is given as an offset from the usual mass: 14 + 1 = 15 for nitrogen.
    EXPECT_EQ(s.atoms[3].isotope, 15);
    // Label lines number the atoms within their own structure, so atom 2 of the second one is the
    // fifth overall.
    EXPECT_EQ(s.atoms[4].label, "ox");
    ASSERT_EQ(s.bonds.size(), 3u);
    EXPECT_EQ(s.bonds[0].display, 6);
    // The second structure's bond "1 2" is shifted by the three atoms of the first and becomes 4
    // to 5.
    EXPECT_EQ(s.bonds[2].atom1, 4);
    EXPECT_EQ(s.bonds[2].atom2, 5);
}

TEST_F(TextStructureTest, SMDNegativePowerIsRefused)
{
    // The power here is -1, which is refused rather than used to scale the coordinates up.
    EXPECT_THROW(ReadText(">STRT x\n>CT\n1 0\nC\n>CO\n-1\n1 1 0\n", ffTextStructure::kSMD), ffTextError);
}

TEST_F(TextStructureTest, CarbonLabelsAndConversion)
{
    ffTextStructure s = ReadText("t\n1 0\n    1.0000    2.0000    0.0000 C\n", ffTextStructure::kConnTabText);
    // A carbon without bonds is labelled with all four hydrogens.
    EXPECT_EQ(s.atoms[0].label, "CH4");
    const ffTextStructure two =
        ReadText(std::string("t\n2 1\n") + kTwoAtoms + "1 2 2 11\n", ffTextStructure::kConnTabText);
    std::unique_ptr<SVXDocument> document = SVXBuildFromAtomTable(two.AtomTable());
    const SVXObject& page = *document->FindChildrenByTag(SVXObj::Page).begin()->second;
    const auto bonds = page.FindChildrenByTag(SVXObj::Bond);
    ASSERT_EQ(bonds.size(), 1u);
    // Flag 11 gave position 10 in the table; the document uses its own code for it, 0x100.
    EXPECT_EQ(static_cast<const SVXBond&>(*bonds.begin()->second).DoublePosition, 0x100);
    EXPECT_EQ(page.FindChildrenByTag(SVXObj::Node).size(), 2u);
}

} // namespace
