/*
 * Builds small tables in memory, writes them as molfile, R-group or reaction text, and compares
 * the result mostly line by line at fixed indexes. Molfile_Text puts three header lines first, so
 * its counts line is index 3, while Molfile_ConnTabText starts with the counts line at index 0.
 * Lines cuts the text up, which relies on the LF line ends that the MolfileTest fixture sets
 * before each test. The R-group and reaction tests also read their text back to show that the
 * reader takes the same layout.
 */
#include "formats/MolfileWriter.h"

#include <sstream>

#include <gtest/gtest.h>

#include "core/host/host.h"
#include "formats/tests/MolfileTestSupport.h"

namespace {

using molfile_test::MolfileTest;

// The LF closing the text adds no empty entry, so lines.back() is the last record. A CR would stay
// at the end of each string and break the comparisons.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Atoms are numbered from 1 in table order, as the property lines count them, so atom number 2 is
// m.atoms[1].
MDLAtom MakeAtom(int32_t number, const char* symbol, double x = 0, double y = 0)
{
    MDLAtom atom;
    atom.number = number;
    atom.symbol = symbol;
    atom.x = x;
    atom.y = y;
    return atom;
}

// The ends are atom numbers from 1, not vector indexes. The defaults give a single bond without
// stereo.
MDLBond MakeBond(int32_t a1, int32_t a2, int32_t type = 1, int32_t stereo = 0)
{
    MDLBond bond;
    bond.atom1 = a1;
    bond.atom2 = a2;
    bond.type = type;
    bond.stereo = stereo;
    return bond;
}

// The nine lines are three of header, one of counts, two atoms, one bond, one charge line and the
// end line.
TEST_F(MolfileTest, CountsAtomAndChargeLines)
{
    MDLMolFile m;
    m.atoms = {MakeAtom(1, "C", 1.5, -0.25), MakeAtom(2, "O")};
    m.atoms[0].charge = -1;
    m.bonds = {MakeBond(1, 2)};
    const std::vector<std::string> lines = Lines(Molfile_Text(m));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[3], "  2  1  0  0  0  0  0  0  0  0999 V2000");
    // The atom block codes a charge as 4 minus its value, so -1 appears as 5. The M  CHG line
    // below carries the plain -1.
    EXPECT_EQ(lines[4], "    1.5000   -0.2500    0.0000 C   0  5  0  0  0  0  0  0  0  0  0  0");
    EXPECT_EQ(lines[6], "  1  2  1  0      ");
    EXPECT_EQ(lines[7], "M  CHG  1   1  -1");
    EXPECT_EQ(lines[8], "M  END");
}

// The atom block has charge codes only for -3 to +3, so +5 is written there as 0 and survives only
// on the M  CHG line. The same column also codes a doublet radical as 4, which the second atom
// gets although its charge has no code.
TEST_F(MolfileTest, ChargeCodesOutsideTheAtomBlockRange)
{
    MDLConnTab t;
    t.atoms = {MakeAtom(1, "C"), MakeAtom(2, "C")};
    t.atoms[0].charge = 5;
    t.atoms[1].charge = 5;
    t.atoms[1].radical = 2;
    const std::vector<std::string> lines = Lines(Molfile_ConnTabText(t, kMolfileOptions));
    // Characters 36 to 38 are the charge column: three coordinates of ten, a blank, three for the
    // symbol and two for the mass difference come before it.
    EXPECT_EQ(lines[1].substr(36, 3), "  0");
    EXPECT_EQ(lines[2].substr(36, 3), "  4");
    EXPECT_EQ(lines[3], "M  CHG  2   1   5   2   5");
    EXPECT_EQ(lines[4], "M  RAD  1   2   2");
}

// A charge or mass number that its three columns cannot hold is refused, not written wide: a wide
// value moved every entry after it, and the reader took the shifted columns for other atoms.
TEST_F(MolfileTest, ValuesWiderThanTheirColumnsAreRefused)
{
    struct Case {
        int32_t charge;
        int32_t massNumber;
        const char* line;  // the property line written, or "" when refused
    };
    // Three characters hold -99 to 999. The first two rows sit on those bounds and must be
    // written; -128 and 1000 need four characters and must be refused.
    const Case cases[] = {
        {-99, 0, "M  CHG  2   1 -99   2   1"},
        {0, 999, "M  ISO  2   1 999   2  13"},
        {-128, 0, ""},
        {0, 1000, ""},
        {0, 32767, ""},
    };
    for (const Case& c : cases) {
        MDLConnTab t;
        t.atoms = {MakeAtom(1, "C"), MakeAtom(2, "C")};
        t.atoms[0].charge = c.charge;
        t.atoms[0].massNumber = c.massNumber;
        // The second atom gets an ordinary value of the same kind, so each written line has an
        // entry behind the widest one and would show any shift of columns.
        if (c.charge) t.atoms[1].charge = 1;
        if (c.massNumber) t.atoms[1].massNumber = 13;
        std::string text, error;
        try {
            // When the writer throws, this assignment does not happen and text stays empty, which
            // the refused rows check below.
            text = Molfile_ConnTabText(t, kMolfileOptions);
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        if (*c.line) {
            EXPECT_EQ(error, "") << c.charge << " " << c.massNumber;
            // With two atoms and no bonds the first property line is index 3. Using at() makes a
            // missing line an exception instead of a read past the end.
            EXPECT_EQ(Lines(text).at(3), c.line);
        } else {
            EXPECT_EQ(text, "") << c.charge << " " << c.massNumber;
            // Each refused row sets just one of the two numbers, and the message must quote that
            // one.
            EXPECT_EQ(error, "The structure holds the number " + std::to_string(c.charge ? c.charge : c.massNumber) +
                                 ", too wide for the columns of a molfile.");
        }
    }
}

// A charge line holds at most eight entries, each an atom number and a charge. The ninth goes to a
// second line that starts its own count at 1. Index 10 follows the counts line and nine atoms.
TEST_F(MolfileTest, NineChargesGiveTwoLines)
{
    MDLConnTab t;
    for (int32_t i = 1; i <= 9; ++i) {
        t.atoms.push_back(MakeAtom(i, "N"));
        t.atoms.back().charge = 1;
    }
    const std::vector<std::string> lines = Lines(Molfile_ConnTabText(t, kMolfileOptions));
    EXPECT_EQ(lines[10], "M  CHG  8   1   1   2   1   3   1   4   1   5   1   6   1   7   1   8   1");
    EXPECT_EQ(lines[11], "M  CHG  1   9   1");
}

// The atom block holds the difference from the usual mass, only from -3 to +4. Carbon-13 gives 13
// - 12 = 1; mass 20 would give 8, so the column says 0. The M  ISO line states both masses in
// full, so nothing is lost.
TEST_F(MolfileTest, MassDifferenceAndIsotopeLine)
{
    MDLConnTab t;
    t.atoms = {MakeAtom(1, "C"), MakeAtom(2, "C")};
    t.atoms[0].massNumber = 13;
    t.atoms[1].massNumber = 20;
    const std::vector<std::string> lines = Lines(Molfile_ConnTabText(t, kMolfileOptions));
    EXPECT_EQ(lines[1].substr(34, 2), " 1");
    EXPECT_EQ(lines[2].substr(34, 2), " 0");
    EXPECT_EQ(lines[3], "M  ISO  2   1  13   2  20");
}

TEST_F(MolfileTest, QueryLinesAndAtomLists)
{
    MDLConnTab t;
    t.atoms = {MakeAtom(1, "L"), MakeAtom(2, "C")};
    // Seven elements go in, but both list lines below count five and name 6, 7, 8, 9 and 15 only.
    t.atoms[0].atomList = {6, 7, 8, 9, 15, 16, 17};
    // The tests fill the table by hand, so the count of atom lists has to be set beside the list
    // itself.
    t.atomListCount = 1;
    t.atoms[1].alias = "CO2H";
    t.bonds = {MakeBond(1, 2)};
    t.bonds[0].topology = 1;
    const std::vector<std::string> lines = Lines(Molfile_ConnTabText(t, kMolfileOptions));
    EXPECT_EQ(lines[3], "  1  2  1  0     1");
    EXPECT_EQ(lines[4], "  1 F    5   6   7   8   9  15");
    EXPECT_EQ(lines[5], "M  ALS   1  5 F C   N   O   F   P   ");
    // An alias takes two lines: one with the atom number, then one holding nothing but the text.
    EXPECT_EQ(lines[6], "A    2");
    EXPECT_EQ(lines[7], "CO2H");
}

TEST_F(MolfileTest, SGroupLinesOfASuperatom)
{
    MDLConnTab t;
    t.atoms = {MakeAtom(1, "C"), MakeAtom(2, "O")};
    t.bonds = {MakeBond(1, 2)};
    MDLSGroup s;
    s.type = kSgSUP;
    s.labelNumber = 1;
    s.atoms = {2};
    // Bond 1 runs from atom 1 outside the group to atom 2 inside it, so it is the bond that
    // crosses the bracket, and the bond vector refers to it too.
    s.crossingBonds = {1};
    s.subscript = "OH";
    s.bondVectors.push_back({1, 0.5, 0.0});
    t.sgroups.push_back(s);
    const std::vector<std::string> lines = Lines(Molfile_ConnTabText(t, kMolfileOptions));
    const std::vector<std::string> expected = {
        "M  STY  1   1 SUP",
        "M  SLB  1   1   1",
        "M  SAL   1  1   2",
        "M  SBL   1  1   1",
        "M  SMT   1 OH",
        "M  SBV   1   1    0.5000    0.0000",
        "M  END",
    };
    // The counts line, two atoms and one bond fill indexes 0 to 3. Stopping here on a wrong size
    // keeps the loop from indexing past the end.
    ASSERT_EQ(lines.size(), 4 + expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[4 + i], expected[i]) << "line " << i;
}

TEST_F(MolfileTest, RGroupFileLayout)
{
    // The first line carries the local date and time, so both zone and clock are pinned. The clock
    // counts units of 100 ns, hence the factor 10000000; 1797448085 seconds after 1970 is 16
    // December 2026, 19:08:05.
    host::SetFixedTimeZone(0);
    host::SetFakeClock(0, 0, host::kUnixEpochAsFileTime + uint64_t(1797448085) * 10000000ULL);
    MDLMolFile m;
    m.nameLine = "root";
    m.atoms = {MakeAtom(1, "C"), MakeAtom(2, "R#")};
    m.atoms[1].rgroupNumber = 1;
    m.bonds = {MakeBond(1, 2)};
    MDLRGroup group;
    for (const char* symbol : {"N", "O"}) {
        MDLConnTab member;
        member.atoms = {MakeAtom(1, symbol)};
        member.atoms[0].attachmentPoint = 1;
        group.members.push_back(member);
    }
    m.rgroups.push_back(group);
    const std::string text = Molfile_Text(m);
    // Clock and zone go back as soon as the text is made, before an ASSERT can leave the test and
    // pass the fake time on to later ones.
    host::UseRealClock();
    host::ClearFixedTimeZone();
    const std::vector<std::string> lines = Lines(text);
    EXPECT_EQ(lines[0], "$MDL REV 1 16DEC26 19:08");
    EXPECT_EQ(lines[1], "$MOL");
    EXPECT_EQ(lines[3], "root");
    EXPECT_EQ(lines[7], "$CTAB");
    EXPECT_NE(text.find("M  RGP  1   2   1\nM  END\n$END CTAB\n$RGP\n  1\n$CTAB\n"), std::string::npos);
    // This matches only if the second member's table follows the first directly, inside the same
    // $RGP block.
    EXPECT_NE(text.find("M  APO  1   1   1\nM  END\n$END CTAB\n$CTAB\n"), std::string::npos);
    EXPECT_EQ(lines.back(), "$END MOL");

    MDLMolFile back = Read(text);
    ASSERT_EQ(back.rgroups.size(), 1u);
    EXPECT_EQ(back.rgroups[0].members.size(), 2u);
    EXPECT_EQ(back.atoms[1].rgroupNumber, 1);
}

TEST_F(MolfileTest, ReactionFileLayout)
{
    MDLRxnFile rxn;
    MDLMolFile c;
    c.atoms = {MakeAtom(1, "C")};
    rxn.reactants = {c};
    rxn.products = {c};
    const std::string text = Rxnfile_Text(rxn);
    // The 15 characters are $RXN with its line end, three empty header lines, and the counts of
    // one reactant and one product.
    EXPECT_EQ(text.substr(0, 15), "$RXN\n\n\n\n  1  1\n");
    std::istringstream in(text);
    MDLRxnFile back = Rxnfile_Read(in);
    EXPECT_EQ(back.reactants.size(), 1u);
    EXPECT_EQ(back.products.size(), 1u);
}

TEST_F(MolfileTest, LineEndsFollowTheInterchangeLineEnd)
{
    MDLConnTab t;
    t.atoms = {MakeAtom(1, "C")};
    EXPECT_EQ(Molfile_ConnTabText(t, kMolfileOptions).find('\r'), std::string::npos);
    // No reset is needed here, since TearDown restores the line end saved in SetUp.
    SVXSetNewline("\r\n");
    const std::string crlf = Molfile_ConnTabText(t, kMolfileOptions);
    EXPECT_EQ(crlf.substr(crlf.size() - 8), "M  END\r\n");
}

} // namespace

namespace {

// A bond's reacting centre follows a filled topology column, 0 where the bond has none: a blank
// column made readers take the centre for the topology.
TEST_F(MolfileTest, AReactingCentreFollowsAFilledTopologyColumn)
{
    MDLConnTab t;
    t.atoms = {MakeAtom(1, "C"), MakeAtom(2, "C"), MakeAtom(3, "O")};
    t.bonds = {MakeBond(1, 2), MakeBond(2, 3)};
    t.bonds[1].type = 2;
    t.bonds[1].reactingCentre = 4;
    t.bonds[0].topology = 1;
    // Three atoms put the first bond at index 4. Its centre of 0 is written out here, whereas in
    // QueryLinesAndAtomLists, written without the mapping option, the bond line stops after the
    // topology.
    const std::vector<std::string> lines = Lines(Molfile_ConnTabText(t, kMolfileOptions | kMolOptMapping));
    EXPECT_EQ(lines[4], "  1  2  1  0     1  0");
    EXPECT_EQ(lines[5], "  2  3  2  0     0  4");
}

// Texts of several lines (a label typed over two lines, a document name) stay on their one line:
// a line break would end the record early and the reader would take the rest for the next line.
TEST_F(MolfileTest, TextsOfSeveralLinesStayOnTheirLine)
{
    MDLMolFile m;
    // Each CR and each LF becomes one blank, so this pair leaves two blanks and the single CR in
    // the alias leaves one.
    m.nameLine = "first\r\nsecond";
    m.atoms = {MakeAtom(1, "C"), MakeAtom(2, "C")};
    m.atoms[0].alias = "CO2\rMe";
    m.atoms[1].value = "a\nb";
    m.bonds = {MakeBond(1, 2)};
    const std::string text = Molfile_Text(m);
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], "first  second");
    EXPECT_EQ(lines[3].substr(0, 6), "  2  1");
    // Index 7 comes after three header lines, the counts, two atoms and one bond, so it holds only
    // if no text added a line.
    EXPECT_EQ(lines[7], "A    1");
    EXPECT_EQ(lines[8], "CO2 Me");
    EXPECT_EQ(lines[9], "V    2 a b");
    EXPECT_EQ(lines.back(), "M  END");
}

// Numbers above 999 would run into the next column and corrupt the file.
TEST_F(MolfileTest, TablesBeyondTheColumnsAreRefused)
{
    MDLMolFile m;
    for (int32_t i = 1; i <= 1000; ++i)
        m.atoms.push_back(MakeAtom(i, "C"));
    EXPECT_THROW(Molfile_Text(m), std::runtime_error);
    // Dropping one atom leaves 999, the largest number three columns can hold, and the same table
    // must then be written.
    m.atoms.pop_back();
    EXPECT_NO_THROW(Molfile_Text(m));
}

} // namespace
