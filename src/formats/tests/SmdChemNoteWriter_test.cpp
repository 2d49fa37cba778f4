/*
 * Checks the SMD and ChemNote text writers by exact lines, then reads the written text back
 * through ffTextStructure to show that atoms, bonds, charges, labels, isotopes or radicals
 * survive. Each test fills m_table through Atom and Bond, which number from 1, and passes it to a
 * writer; the SMD writer also takes the fixed m_date so that its date line can be compared. The
 * fixture sets LF line ends for the run of a test, as Lines splits at LF only.
 */
#include "formats/ChemNoteWriter.h"
#include "formats/SmdWriter.h"

#include "formats/tests/SmilesTestSupport.h"
#include "interchange/SVXMLForm.h"

#include <sstream>
#include <vector>

namespace {

// A small table as the text writers receive it, written with LF line ends.
class TextWriterTest : public smiles_test::SmilesTest {
protected:
    void SetUp() override {
        // The base fixture is set up first; only then is the line end saved and replaced.
        SmilesTest::SetUp();
        m_savedNewline = SVXNewline;
        SVXSetNewline("\n");
        // Single-digit values show the zero padding: the SMD header must read 07-MAR-26 09:05:01.
        m_date.year = 2026;
        m_date.month = 3;
        m_date.day = 7;
        m_date.hour = 9;
        m_date.minute = 5;
        m_date.second = 1;
    }
    void TearDown() override { SVXSetNewline(m_savedNewline); }

    // The returned reference points into m_table.atoms, and the next call may move that vector.
    // Finish setting an atom's fields before adding another.
    ffTextAtom& Atom(const std::string& symbol, double x, double y) {
        ffTextAtom atom;
        atom.number = int32_t(m_table.atoms.size()) + 1;
        atom.symbol = symbol;
        atom.x = x;
        atom.y = y;
        m_table.atoms.push_back(atom);
        return m_table.atoms.back();
    }
    // The ends are atom numbers from 1. A display of 4 is the hashed wedge the tests below use.
    void Bond(int32_t a1, int32_t a2, int32_t order, int32_t display = 0) {
        ffTextBond bond;
        bond.number = int32_t(m_table.bonds.size()) + 1;
        bond.atom1 = a1;
        bond.atom2 = a2;
        bond.order = order;
        bond.display = display;
        m_table.bonds.push_back(bond);
    }
    static std::vector<std::string> Lines(const std::string& text) {
        std::istringstream in(text);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    ffTextStructure m_table;
    DateRecord m_date;

private:
    std::string m_savedNewline;
};

TEST_F(TextWriterTest, EmptySmd) {
    m_table.title = "Nothing";
    // The number after >CT and >CO counts the lines that follow in that block. An empty table
    // still has its counts or format line, hence 1.
    const std::vector<std::string> expected = {
        ">STRT Nothing",          ">DTCR Skelvane       0 07-MAR-26 09:05:01",
        ">CT                  1", "0 0 (A2,5I2) (2I4,4I2)",
        ">CO   Points         1", "4 (2I8)"};
    EXPECT_EQ(Lines(ffTextStructure_WriteSMD(m_table, m_date)), expected);
}

// An element atom without a stated hydrogen count is written with the hydrogens its valence
// leaves: the file's column states every atom's, and 0 read back as a bare carbon.
TEST_F(TextWriterTest, SmdStatesTheImpliedHydrogensOfElementAtoms) {
    ffTextAtom& methyl = Atom("C", 0.0, 0.0);
    methyl.element = true;
    methyl.impliedHydrogens = 3;
    ffTextAtom& oxygen = Atom("O", 1.5, 0.0);
    oxygen.element = true;
    // Stated and implied counts are both 1 here and the file must say 1: they are not added up.
    oxygen.hydrogens = 1;
    oxygen.impliedHydrogens = 1;
    Bond(1, 2, 1);
    const std::vector<std::string> lines = Lines(ffTextStructure_WriteSMD(m_table, m_date));
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[4], "C  3 0 0 0 0");
    EXPECT_EQ(lines[5], "O  1 0 0 0 0");
}

TEST_F(TextWriterTest, SmdAtomsBondsAndLabels) {
    Atom("C", 0.0, 0.0).isotope = 13;
    ffTextAtom& n = Atom("N", 1.5, -0.75);
    n.radical = 2;
    n.charge = 1;
    n.hydrogens = 2;
    Atom("C", 3.0, 0.0).label = "OMe";
    Bond(1, 2, 1, 4);
    Bond(2, 3, 2);
    const std::vector<std::string> lines = Lines(ffTextStructure_WriteSMD(m_table, m_date));
    // Four lines lead up to the atoms, then come three atoms, two bonds, a heading, a format line
    // and three points, and last the three lines of the label block.
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[2], ">CT                  6");
    EXPECT_EQ(lines[3], "3 2 (A2,5I2) (2I4,4I2)");
    EXPECT_EQ(lines[4], "C  0 0 0 0 1") << "carbon-13 differs by 1 from the main isotope";
    EXPECT_EQ(lines[5], "N  2 0 1 1 0");
    // The bond was given as 1 to 2 and is written as 2 to 1, because display 4 has its wide end at
    // the second atom.
    EXPECT_EQ(lines[7], "   2   1 1 6") << "a hashed wedge from its wide end";
    EXPECT_EQ(lines[8], "   2   3 2");
    EXPECT_EQ(lines[9], ">CO   Points         4");
    // Coordinates are scaled by 10000, so 1.5 gives 15000, and y changes sign, so -0.75 gives
    // 7500.
    EXPECT_EQ(lines[12], "   15000    7500       0") << "y is written upward";
    EXPECT_EQ(lines[14], ">LB                  2");
    EXPECT_EQ(lines[15], "1 (I3,X,A)");
    EXPECT_EQ(lines[16], "  3:OMe");

    std::istringstream in(ffTextStructure_WriteSMD(m_table, m_date));
    const ffTextStructure back(in, ffTextStructure::kSMD);
    ASSERT_EQ(back.atoms.size(), 3u) << "the date block does not swallow the table";
    ASSERT_EQ(back.bonds.size(), 2u);
    EXPECT_EQ(back.atoms[1].charge, 1);
    EXPECT_EQ(back.atoms[2].label, "OMe");
}

TEST_F(TextWriterTest, ChemNote) {
    Atom("C", -0.017, 0.0);
    ffTextAtom& o = Atom("O", 1.5, 0.0);
    o.charge = -1;
    o.isotope = 18;
    Bond(1, 2, 1, 4);
    const std::string text = ffTextStructure_WriteChemNote(m_table);
    const std::vector<std::string> lines = Lines(text);
    // The sum follows the layout: 29 lines before the atoms, two atoms, two lines between, one
    // bond and nine closing lines. Atoms therefore start at index 29 and the bond is at 33.
    ASSERT_EQ(lines.size(), 29u + 2u + 2u + 1u + 9u);
    // The last character is the single byte AE, not a UTF-8 sequence.
    EXPECT_EQ(lines[1], "ChemNote molecule file created by VH Skelvane\xAE");
    // Coordinates are scaled by 100 and cut towards zero: -0.017 gives -1.7 and then -1, where
    // rounding would give -2.
    EXPECT_EQ(lines[29], "1 C 255 -1 0 0 0 0 1 0.0 0 0 0") << "x = -0.017 cuts to -1";
    // The last field is the full mass number, 18, unlike SMD, which writes the difference from the
    // main isotope.
    EXPECT_EQ(lines[30], "2 O 255 150 0 0 0 0 1 0.0 -1 0 18");
    EXPECT_EQ(lines[33], "1 5 2 1") << "a hashed wedge from its wide end";
    EXPECT_EQ(lines.back(), "* End of File");

    std::istringstream in(text);
    const ffTextStructure back(in, ffTextStructure::kChemNote);
    ASSERT_EQ(back.atoms.size(), 2u);
    ASSERT_EQ(back.bonds.size(), 1u);
    EXPECT_EQ(back.atoms[1].charge, -1);
    EXPECT_EQ(back.atoms[1].isotope, 18);
}

// A radical (TEMPO's nitroxide oxygen, a doublet) is written in the "frad" column and read back;
// without it the oxygen came back as OH.
TEST_F(TextWriterTest, ChemNoteKeepsARadical) {
    Atom("N", 0.0, 0.0);
    ffTextAtom& o = Atom("O", 1.5, 0.0);
    o.radical = 2;
    Bond(1, 2, 1);
    const std::string text = ffTextStructure_WriteChemNote(m_table);
    const std::vector<std::string> lines = Lines(text);
    EXPECT_EQ(lines[29], "1 N 255 0 0 0 0 0 1 0.0 0 0 0") << "no radical: the line as before";
    // Only the atom with a radical gets three more fields, ending in its value 2. The reader must
    // accept both line lengths in one file, as the checks below show.
    EXPECT_EQ(lines[30], "2 O 255 150 0 0 0 0 1 0.0 0 0 0 0 0 0 2");
    std::istringstream in(text);
    const ffTextStructure back(in, ffTextStructure::kChemNote);
    ASSERT_EQ(back.atoms.size(), 2u);
    EXPECT_EQ(back.atoms[0].radical, 0);
    EXPECT_EQ(back.atoms[1].radical, 2);
}

} // namespace
