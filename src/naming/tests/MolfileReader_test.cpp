// Molfile input of the naming engine: refusals, hydrogen removal, charges,
// valence codes and the reference counts of the fixture molfiles.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "naming/MolfileReader.h"
#include "naming/tests/NamingTestSupport.h"

using namespace tavlex;
using naming_test::Atoms;
using naming_test::AtomSpec;
using naming_test::BondSpec;
using naming_test::MolText;

namespace {

// Feeds molfile texts to ReadMolfile and reads the outcome back from the engine state. Most inputs
// come from MolText, which takes atom specs, bonds with atom numbers from 1, property lines and
// the line ending; a few are written out raw or loaded from fixture files. Error code, flag and
// structure all live in that state, so loops over several inputs call Restart before each read.
class MolfileReaderTest : public naming_test::EngineTest {};

// Every hydrogen is an atom of its own, three on C and one on O, and all follow the heavy atoms,
// so removing them leaves the heavy atoms' numbers unchanged.
std::string Methanol(const char* eol) {
    return MolText(Atoms({"C", "O", "H", "H", "H", "H"}),
                   {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}, {2, 6, 1}}, {}, eol);
}

std::string WithoutEnd(std::string text) {
    // Cuts from the end mark to the end of the text. The mark must be present: erase throws when
    // find returns npos.
    text.erase(text.find("M  END"));
    return text;
}

std::vector<AtomSpec> Carbons(int n) {
    // Only the symbol is given; the other columns keep their defaults.
    return std::vector<AtomSpec>(size_t(n), AtomSpec{"C"});
}

std::string ReadFile(const std::string& path) {
    // Binary mode keeps the line endings as stored, so the reader itself has to cope with them. A
    // file that cannot be opened yields an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace

TEST_F(MolfileReaderTest, RefusalsGiveTheirCodes) {
    // Several rows are made by editing this text. The one with a letter in the charge column
    // relies on MolText's spacing: offset 8 from the start of " C   0  0" is the second zero.
    const std::string ethane = MolText(Atoms({"C", "C"}), {{1, 2, 1}});
    std::string longCharge = MolText(Atoms({"C", "N"}), {{1, 2, 1}}, {"M  CHG  3   2   1"});
    // The codes also fix which check wins when an input has two problems: an isotope together with
    // an aromatic bond gives 219, not the 213 of the isotope line alone.
    struct Case {
        const char* name;
        std::string text;
        int32_t code;
    } cases[] = {
        {"no M  END", WithoutEnd(ethane), 314},
        {"no atoms", MolText({}, {}), 211},
        {"126 atoms", MolText(Carbons(126), {}), 212},
        {"F with charge column 3", MolText({{"C"}, {"F", 3}}, {{1, 2, 1}}), 214},
        {"isotope, then an aromatic bond", MolText({{"C", 0, 1}, {"C"}}, {{1, 2, 4}}), 219},
        {"only N and O", MolText(Atoms({"N", "O"}), {{1, 2, 1}}), 266},
        {"M  RAD", MolText(Atoms({"C", "C"}), {{1, 2, 1}}, {"M  RAD  1   1   2"}), 215},
        // A metal bonded to its ligands as drawn keeps an odd valence, marked
        // as a radical: refused for the metal.
        {"M  RAD on a metal", MolText(Atoms({"C", "N", "Cu"}), {{1, 2, 1}, {2, 3, 1}}, {"M  RAD  1   3   2"}), 210},
        {"M  RAD on carbon beside a metal",
         MolText(Atoms({"C", "N", "Cu"}), {{1, 2, 1}, {2, 3, 1}}, {"M  RAD  2   1   2   3   2"}), 210},
        {"M  ISO", MolText(Atoms({"C", "C"}), {{1, 2, 1}}, {"M  ISO  1   1  13"}), 213},
        {"M  STY", MolText(Atoms({"C", "C"}), {{1, 2, 1}}, {"M  STY  1   1 SUP"}), 221},
        {"valence column 9", MolText({{"C", 0, 0, 9}, {"C"}}, {{1, 2, 1}}), 263},
        // "No valence" is the mark of a lone ion: on a bonded or uncharged atom
        // it breaks the valence rules.
        {"no valence on a bonded ion", MolText({{"C", 0, 0, 15}, {"C"}}, {{1, 2, 1}}, {"M  CHG  1   1   1"}),
         263},
        {"no valence on an uncharged lone atom", MolText({{"C"}, {"C"}, {"Na", 0, 0, 15}}, {{1, 2, 1}}), 263},
        // Without carbon the charge list is not read: the first code stands.
        {"lone ions without carbon", MolText({{"Na", 0, 0, 15}, {"O", 0, 0, 15}}, {}, {"M  CHG  2   1   1   2  -1"}),
         266},
        {"atom list count", MolText(Atoms({"C", "C"}), {{1, 2, 1}}, {}, "\r\n", 1), 221},
        {"query atom", MolText(Atoms({"C", "Q"}), {{1, 2, 1}}), 218},
        {"unknown symbol", MolText(Atoms({"C", "Xx"}), {{1, 2, 1}}), 210},
        {"noble gas", MolText(Atoms({"C", "Ar"}), {}), 210},
        {"three components", MolText(Atoms({"C", "C", "C"}), {}), 217},
        {"valence rules", MolText(Atoms({"C", "C", "C"}), {{1, 2, 2}, {2, 3, 3}}), 263},
        {"charge column 4", MolText({{"C", 4}, {"C"}}, {{1, 2, 1}}), 214},
        {"+1 on F in the charge list", MolText(Atoms({"C", "F"}), {{1, 2, 1}}, {"M  CHG  1   2   1"}), 214},
        // Out-of-range input is refused rather than written or read outside the structure.
        {"bond to atom 3 of 2", MolText(Atoms({"C", "C"}), {{1, 3, 1}}), 314},
        {"bond to atom 0", MolText(Atoms({"C", "C"}), {{0, 1, 1}}), 314},
        {"self-bond", MolText(Atoms({"C", "C"}), {{1, 1, 1}, {1, 2, 1}}), 219},
        {"charge list longer than its line", longCharge, 314},
        {"nine charge entries",
         MolText(Atoms({"C", "C"}), {{1, 2, 1}},
                 {"M  CHG  9   1   1   1   1   1   1   1   1   1   1   1   1   1   1   1   1   1   1"}),
         314},
        {"text ends in the atom block",
         "x\r\n\r\n\r\n  3  0  0  0  0  0  0  0  0  0999 V2000\r\n"
         "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0\r\nM  END",
         314},
        {"extended format counts",
         "x\n\n\n  0  0  0     0  0            999 V3000\nM  V30 BEGIN CTAB\nM  END\n", 211},
        {"letters in the charge column", std::string(ethane).replace(ethane.find(" C   0  0") + 8, 1, "x"),
         314},
        {"NUL before M  END", std::string(ethane).insert(ethane.find("M  END"), 1, '\0'), 314},
    };
    for (const Case& c : cases) {
        // Without this, the flag and code of the previous refusal would still be set when the next
        // row is read.
        Restart();
        EXPECT_FALSE(ReadMolfile(c.text)) << c.name;
        EXPECT_EQ(Engine().ErrorFlag, 1) << c.name;
        // The flag is 1 for every refusal here; only the code tells them apart.
        EXPECT_EQ(Engine().ErrorCode, c.code) << c.name;
    }
}

TEST_F(MolfileReaderTest, MessagesOfTheRefusals) {
    // The limit is inclusive: the refusal test reaches this code with 126 atoms.
    EXPECT_STREQ(ErrorMessageText(212), "Too many atoms: currently up to 125 atoms allowed");
    EXPECT_STREQ(ErrorMessageText(314),
                 "You have specified MOLFILE as input format, but it is not a valid MOLFILE structure");
    EXPECT_STREQ(ErrorMessageText(226), "Too many atoms in a chain: currently up to 44 allowed");
    // Not every code has a text: 211 is what a molfile without atoms gives, yet its message is
    // null. Callers must check for null before they use the result as a string.
    EXPECT_EQ(ErrorMessageText(211), nullptr);
    EXPECT_EQ(ErrorMessageText(123), nullptr);
}

TEST_F(MolfileReaderTest, ExplicitHydrogensAreRemovedAndTallied) {
    // Both line endings must lead to the same structure.
    for (const char* eol : {"\r\n", "\n"}) {
        Restart();
        ASSERT_TRUE(ReadMolfile(Methanol(eol))) << Engine().ErrorCode;
        const EngineState& s = Engine();
        EXPECT_EQ(s.AtomCount, 2);
        // Keeps the count from before the removal: six atoms were read and two remain.
        EXPECT_EQ(s.InputAtomCount, 6);
        EXPECT_EQ(s.InputAtomNumber[1], 1);
        EXPECT_EQ(s.InputAtomNumber[2], 2);
        // The tally is indexed by the kept atom and counts the hydrogens removed from it, here the
        // three on carbon.
        EXPECT_EQ(s.HydrogenTally[1], 3);
        EXPECT_EQ(s.HydrogenTally[2], 1);
        EXPECT_EQ(s.AtomElement[1], 6);
        EXPECT_EQ(s.AtomElement[2], 8);
        EXPECT_EQ(Bond(1, 2), 1);
        // Atom 3 of the input was a hydrogen bonded to carbon. Its bond must not remain in the
        // table once the atom is gone.
        EXPECT_EQ(Bond(1, 3), 0);
        EXPECT_EQ(s.TwoComponents, 0);
    }
}

TEST_F(MolfileReaderTest, AStrayHydrogenMakesTwoComponentsAndKeepsTheHydrogens) {
    // Atom 4 has no bond and so forms a component of its own. With two components no hydrogen is
    // folded away, not even atom 1, which is bonded to a carbon; all four atoms keep their input
    // numbers.
    ASSERT_TRUE(ReadMolfile(MolText(Atoms({"H", "C", "C", "H"}), {{1, 2, 1}, {2, 3, 1}})));
    const EngineState& s = Engine();
    EXPECT_EQ(s.TwoComponents, 1);
    EXPECT_EQ(s.AtomCount, 4);
    EXPECT_EQ(s.InputAtomCount, 4);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(s.InputAtomNumber[size_t(k)], k);
    EXPECT_EQ(s.AtomElement[4], 1);
}

TEST_F(MolfileReaderTest, ChargesOfTheAtomBlockAndTheChargeList) {
    // A molfile's charge column holds 3 for +1 and 5 for -1. The engine stores codes instead: 1
    // for +1, 2 for -1, 8 for +2 and 14 for -7.
    struct Case {
        const char* name;
        std::string text;
        int atom;
        uint8_t code, read, chargedAtom;
    } cases[] = {
        {"N with charge column 3", MolText({{"C"}, {"N", 3}}, {{1, 2, 1}}), 2, 1, 1, 255},
        {"O with charge column 5", MolText({{"C"}, {"O", 5}}, {{1, 2, 1}}), 2, 2, 2, 255},
        {"charge list +2 on atom 3",
         MolText(Atoms({"C", "C", "C"}), {{1, 2, 1}, {2, 3, 1}}, {"M  CHG  1   3   2"}), 3, 8, 8, 255},
        {"charge list -7", MolText(Atoms({"C", "C"}), {{1, 2, 1}}, {"M  CHG  1   2  -7"}), 2, 14, 14, 255},
        // The charge list replaces the atom block's charges, its refusal too.
        {"charge list after +1 on F", MolText({{"C"}, {"F", 3}}, {{1, 2, 1}}, {"M  CHG  1   1   0"}), 2, 0, 0,
         0},
        // The explicit valences 1 and 2 have no code: they do not read as charges.
        {"valence column 2 on C", MolText({{"C", 0, 0, 2}, {"C"}}, {{1, 2, 1}}), 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Restart();
        EXPECT_TRUE(ReadMolfile(c.text)) << c.name << " " << Engine().ErrorCode;
        const EngineState& s = Engine();
        EXPECT_EQ(s.AtomChargeValence[size_t(c.atom)], c.code) << c.name;
        EXPECT_EQ(s.AtomChargeRead[size_t(c.atom)], c.read) << c.name;
        // After reading, 255 only says that some charge is present; it is not an atom number.
        // Without a charge the field is 0, as in the row where the charge list cancels the +1 on F
        // that would be refused on its own.
        EXPECT_EQ(s.ChargedAtom, c.chargedAtom) << c.name;
    }
}

TEST_F(MolfileReaderTest, RefusalsAfterACodeDoNotReadPropertyLines) {
    // The first problem of the atom block wins over a later radical line.
    ASSERT_FALSE(ReadMolfile(MolText({{"C", 0, 2}, {"C"}}, {{1, 2, 1}}, {"M  RAD  1   1   2"})));
    // A 215 here would mean that property lines are still read after the atom block has set a
    // code.
    EXPECT_EQ(Engine().ErrorCode, 213);
    Restart();
    // A charge list, then a radical: the radical refuses.
    ASSERT_FALSE(ReadMolfile(
        MolText(Atoms({"C", "C", "C"}), {{1, 2, 1}, {2, 3, 1}}, {"M  CHG  1   3   2", "M  RAD  1   1   2"})));
    // A charge list that is accepted does not end the reading of property lines, so the radical
    // behind it is still found.
    EXPECT_EQ(Engine().ErrorCode, 215);
}

TEST_F(MolfileReaderTest, ValenceCodesFromTheValenceColumnAndBondSums) {
    // The code is 0 while the bond sum fits the normal valence and otherwise names the raised one:
    // a thioether S has 1 + 1 = 2 and gives 0, a sulfone S has 1 + 2 + 2 + 1 = 6 and gives 6. Cl
    // with four single bonds gives 5, not 4. A valence column above the normal value counts even
    // when the bonds do not reach it: S with column 4 and bond sum 2 gives 4.
    struct Case {
        const char* name;
        std::string text;
        int atom;
        uint8_t code;
    } cases[] = {
        {"S with two double bonds", MolText(Atoms({"C", "S", "O"}), {{1, 2, 2}, {2, 3, 2}}), 2, 4},
        {"sulfone S", MolText(Atoms({"C", "S", "O", "O", "C"}), {{1, 2, 1}, {2, 3, 2}, {2, 4, 2}, {2, 5, 1}}),
         2, 6},
        {"thioether S", MolText(Atoms({"C", "S", "C"}), {{1, 2, 1}, {2, 3, 1}}), 2, 0},
        {"Cl with four bonds",
         MolText(Atoms({"Cl", "C", "C", "C", "C"}), {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}}), 1, 5},
        {"chloro Cl", MolText(Atoms({"C", "Cl"}), {{1, 2, 1}}), 2, 0},
        {"phosphine oxide P",
         MolText(Atoms({"P", "O", "C", "C", "C"}), {{1, 2, 2}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}}), 1, 5},
        {"P with valence column 5",
         MolText({{"P", 0, 0, 5}, {"C"}, {"C"}, {"C"}}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}}), 1, 5},
        // A column that states the normal valence fixes hydrogens, not a lambda valence.
        {"Si with valence column 4", MolText({{"Si", 0, 0, 4}, {"C"}, {"C"}}, {{1, 2, 1}, {1, 3, 1}}), 1, 0},
        {"P with valence column 3", MolText({{"P", 0, 0, 3}, {"C"}}, {{1, 2, 1}}), 1, 0},
        {"N with valence column 3", MolText({{"N", 0, 0, 3}, {"C"}}, {{1, 2, 1}}), 1, 0},
        {"S with valence column 4", MolText({{"S", 0, 0, 4}, {"C"}, {"C"}}, {{1, 2, 1}, {1, 3, 1}}), 1, 4},
        // Writers mark lone ions with "no valence": the charge list's code stands.
        {"lone Na+ without valence", MolText({{"C"}, {"Na", 0, 0, 15}}, {}, {"M  CHG  1   2   1"}), 2, 1},
        {"lone Cl- without valence", MolText({{"C"}, {"Cl", 0, 0, 15}}, {}, {"M  CHG  1   2  -1"}), 2, 2},
    };
    for (const Case& c : cases) {
        Restart();
        EXPECT_TRUE(ReadMolfile(c.text)) << c.name << " " << Engine().ErrorCode;
        // Charges and valences share this one field, so the lone ions at the end of the table must
        // show 1 and 2, their charge codes, and nothing from the valence column.
        EXPECT_EQ(Engine().AtomChargeValence[size_t(c.atom)], c.code) << c.name;
    }
}

TEST_F(MolfileReaderTest, SkippedAndIgnoredPropertyLines) {
    // An alias and its text line, a skip count over two lines that would refuse, and lines of
    // more than 80 characters are read without harm.
    const std::string text = MolText(Atoms({"C", "C"}), {{1, 2, 1}},
                                     {"A    1", "M  RAD would refuse", "S  SKP  2", "M  ISO  1   1  13",
                                      "M  STY  1   1 SUP", "X" + std::string(200, ' ') + "M  RAD"});
    // Success shows that none of the embedded lines took effect: as property lines of their own
    // they give 215, 213 and 221. The last line has its "M  RAD" far behind column 80, where it
    // must not be taken for the start of a line.
    EXPECT_TRUE(ReadMolfile(text)) << Engine().ErrorCode;
}

// The atom, bond and fragment counts of the fixture molfiles, as RDKit reads
// them (tools/refs/naming_molfile_rdkit.py writes the reference file).
TEST_F(MolfileReaderTest, FixtureCountsMatchRDKit) {
    // The build has to define this macro as a string literal that names the fixture directory.
    const std::string dir = SKELVANE_NAMING_TEST_DATA;
    std::istringstream refs(ReadFile(dir + "/molfile_rdkit_counts.txt"));
    std::string line;
    int checked = 0;
    while (std::getline(refs, line)) {
        // Blank lines and lines starting with "#" are not fixture rows.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        std::string name;
        int atoms = 0, heavyAtoms = 0, bonds = 0, heavyBonds = 0, fragments = 0;
        // The order of the columns is fixed. All counts start at zero, so a row that is too short
        // shows up as a mismatch below.
        row >> name >> atoms >> heavyAtoms >> bonds >> heavyBonds >> fragments;
        Restart();
        // The first fixture that cannot be read ends the test, since there would be no structure
        // to compare. A missing file arrives here as an empty text.
        ASSERT_TRUE(ReadMolfile(ReadFile(dir + "/" + name))) << name << " " << Engine().ErrorCode;
        const EngineState& s = Engine();
        // Hydrogens are folded away only in a structure of one fragment. With two fragments all
        // atoms stay, so the full counts apply.
        const bool hydrogensRemoved = fragments == 1 && atoms != heavyAtoms;
        int ourBonds = 0;
        // Visits each pair of atoms once, with i below j, and counts any nonzero order as one
        // bond, so a double bond adds 1, not 2.
        for (int i = 1; i <= s.AtomCount; ++i)
            for (int j = i + 1; j <= s.AtomCount; ++j)
                ourBonds += Bond(i, j) != 0;
        EXPECT_EQ(s.InputAtomCount, atoms) << name;
        EXPECT_EQ(s.AtomCount, hydrogensRemoved ? heavyAtoms : atoms) << name;
        EXPECT_EQ(ourBonds, hydrogensRemoved ? heavyBonds : bonds) << name;
        // TwoComponents is 0 or 1, so the sum can match one or two fragments; three are refused
        // with 217.
        EXPECT_EQ(1 + s.TwoComponents, fragments) << name;
        ++checked;
    }
    // Keeps the test from passing without having compared anything: a missing or empty reference
    // file would leave the loop without a single row.
    EXPECT_GE(checked, 5);
}
