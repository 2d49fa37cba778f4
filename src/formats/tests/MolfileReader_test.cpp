#include "formats/MolfileReader.h"

#include <cstdio>
#include <sstream>

#include <gtest/gtest.h>

#include "formats/tests/MolfileTestSupport.h"

namespace {

using molfile_test::MolfileTest;

// Each count takes three columns, so Counts(2, 1) starts with "  2  1". A value above 999 would
// widen its field and shift the rest of the line. Tests pass their own rest to change the version
// tag or to cut the line short.
std::string Counts(int atoms, int bonds, const char* rest = "  0  0  0  0  0  0  0  0999 V2000")
{
    char line[80];
    std::snprintf(line, sizeof line, "%3d%3d%s\n", atoms, bonds, rest);
    return line;
}

// The columns are three coordinates of ten characters, a space, the symbol padded to three, two
// for the mass difference and three for the charge code. The z coordinate is always 0. The charge
// argument is the atom block's code and not the charge itself, as AtomBlockChargeCodes shows.
std::string Atom(double x, double y, const char* symbol, int massDifference = 0, int chargeCode = 0)
{
    char line[100];
    std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s%2d%3d  0  0  0  0  0  0  0  0  0  0\n", x, y,
                  0.0, symbol, massDifference, chargeCode);
    return line;
}

// Atom numbers count from 1 as in the file, and nothing is checked here, so tests can also write
// impossible bonds such as 1-1.
std::string Bond(int a1, int a2, int type = 1, int stereo = 0)
{
    char line[40];
    std::snprintf(line, sizeof line, "%3d%3d%3d%3d\n", a1, a2, type, stereo);
    return line;
}

const std::string kHeader = "name\n  program\n\n";

// A V3000 table: its counts line says so, atoms and bonds follow on "M  V30" lines.
const std::string V3000Counts = "  0  0  0     0  0            999 V3000\n";
const std::string V3000Atoms = "M  V30 BEGIN CTAB\nM  V30 COUNTS 1 0 0 0 0\nM  V30 BEGIN ATOM\n"
                               "M  V30 1 C 0 0 0 0\nM  V30 END ATOM\nM  V30 END CTAB\nM  END\n";

// Line numbers count from 1. The expected line text has no line end but keeps trailing spaces, and
// it is empty when the input ran out.
struct BadCase {
    const char* name;
    std::string text;
    const char* message;
    int32_t line;
    const char* lineText;
};

TEST_F(MolfileTest, BadMolfilesGiveTheirMessageLineAndText)
{
    const BadCase cases[] = {
        {"short counts line", kHeader + "  1  0  0  0\n", "This does not appear to be an MDL Molfile.", 4,
         "  1  0  0  0"},
        {"end before a bond line", kHeader + Counts(2, 1) + Atom(0, 0, "C") + Atom(1, 0, "O"),
         "Unexpected end of file.", 7, ""},
        {"bond 1-1", kHeader + Counts(2, 1) + Atom(0, 0, "C") + Atom(1, 0, "O") + Bond(1, 1),
         "Atom number in bond record is out of range.", 7, "  1  1  1  0"},
        {"bond 0-2", kHeader + Counts(2, 1) + Atom(0, 0, "C") + Atom(1, 0, "O") + Bond(0, 2),
         "Atom number in bond record is out of range.", 7, "  0  2  1  0"},
        {"negative atom count", kHeader + " -1  0  0  0  0  0  0  0  0  0999 V2000\n",
         "Number of atoms or bonds must be at least 1 but less than 10000.", 4,
         " -1  0  0  0  0  0  0  0  0  0999 V2000"},
        {"end inside the atom block", kHeader + Counts(2, 0) + Atom(0, 0, "C"), "Unexpected end of file.", 6,
         ""},
        {"end before the atom block", kHeader + Counts(1, 0), "Unexpected end of file.", 5, ""},
        {"V3000 table", kHeader + V3000Counts + V3000Atoms,
         "Molfile version V3000 cannot be read; only V2000 files are supported.", 4,
         "  0  0  0     0  0            999 V3000"},
        {"R-group member of version V4000",
         "$MDL  REV  1\n$MOL\n$HDR\n\n\n\n$END HDR\n$CTAB\n" + Counts(0, 0) + "M  END\n$END CTAB\n$RGP\n  1\n$CTAB\n" +
             Counts(1, 0, "  0  0  0  0  0  0  0  0999 V4000") + Atom(0, 0, "C") + "M  END\n",
         "Molfile version V4000 cannot be read; only V2000 files are supported.", 15,
         "  1  0  0  0  0  0  0  0  0  0999 V4000"},
        {"empty text", "", "Unexpected end of file.", 4, ""},
        {"alias of atom 3", kHeader + Counts(1, 0) + Atom(0, 0, "C") + "A    3\nxx\nM  END\n",
         "Atom number is out of range.", 6, "A    3"},
        {"CHG of atom 2", kHeader + Counts(1, 0) + Atom(0, 0, "C") + "M  CHG  1   2  -1\nM  END\n",
         "Atom number is out of range.", 6, "M  CHG  1   2  -1"},
        {"SAL of atom 9",
         kHeader + Counts(1, 0) + Atom(0, 0, "C") + "M  STY  1   1 SUP\nM  SAL   1  1   9\nM  END\n",
         "Atom number is out of range.", 7, "M  SAL   1  1   9"},
        {"SBL of bond 4",
         kHeader + Counts(1, 0) + Atom(0, 0, "C") + "M  STY  1   1 SUP\nM  SBL   1  1   4\nM  END\n",
         "Bond number is out of range.", 7, "M  SBL   1  1   4"},
        {"SAL of unknown S-group", kHeader + Counts(1, 0) + Atom(0, 0, "C") + "M  SAL   2  1   1\nM  END\n",
         "Can't find specified SGroup", 6, "M  SAL   2  1   1"},
        {"SCN connectivity",
         kHeader + Counts(1, 0) + Atom(0, 0, "C") + "M  STY  1   1 SRU\nM  SCN  1   1 XX \nM  END\n",
         "Unrecognized sgroup connectivity", 7, "M  SCN  1   1 XX "},
    };
    // The checks are EXPECTs, so one failing case does not hide the ones after it.
    for (const BadCase& c : cases) {
        try {
            Read(c.text);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ffTextError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
            EXPECT_EQ(e.LineNumber(), c.line) << c.name;
            EXPECT_EQ(e.LineText(), c.lineText) << c.name;
        }
    }
}

// An unknown S-group type surfaces as the plain runtime error of the code table, without a line
// number, unlike the malformed lines above.
TEST_F(MolfileTest, UnknownSGroupTypeIsAnUnexpectedCode)
{
    const std::string text = kHeader + Counts(1, 0) + Atom(0, 0, "C") + "M  STY  1   1 XYZ\nM  END\n";
    try {
        Read(text);
        // The ffTextError handler comes first so that such an error is reported as a failure even
        // if the second handler would match it as well.
        ADD_FAILURE() << "no error";
    } catch (const ffTextError&) {
        ADD_FAILURE() << "a text error instead of a runtime error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "unexpected code");
    }
}

TEST_F(MolfileTest, EmptyTableAndShortAtomLines)
{
    // Zero atoms give an empty table, while a negative count is refused. This counts line has 15
    // characters and no version tag, yet it is accepted; the 12 characters of the "short counts
    // line" case are not.
    MDLMolFile empty = Read(kHeader + "  0  0  0  0  0\nM  END\n");
    EXPECT_EQ(empty.atoms.size(), 0u);
    EXPECT_EQ(empty.nameLine, "name");
    EXPECT_EQ(empty.programLine, "  program");

    // The atom line stops right after its symbol. The fields that are cut off take defaults, which
    // is 0 for the charge but -1 for the hydrogen count.
    MDLMolFile cut = Read(kHeader + Counts(1, 0) + "    1.0000    2.0000    0.0000 N\nM  END\n");
    ASSERT_EQ(cut.atoms.size(), 1u);
    EXPECT_EQ(cut.atoms[0].symbol, "N");
    EXPECT_EQ(cut.atoms[0].hydrogenCount, -1);
    EXPECT_EQ(cut.atoms[0].charge, 0);
    EXPECT_DOUBLE_EQ(cut.atoms[0].y, 2.0);
}

// Apart from 0 and 4, the charge is 4 minus the code, so 1 gives +3 and 5 gives -1. Code 4 marks a
// radical of value 2 without charge, and 0 sets neither.
TEST_F(MolfileTest, AtomBlockChargeCodes)
{
    const struct {
        int code;
        int32_t charge;
        int32_t radical;
    } cases[] = {
        {1, 3, 0}, {2, 2, 0}, {3, 1, 0}, {4, 0, 2}, {5, -1, 0}, {6, -2, 0}, {7, -3, 0}, {0, 0, 0},
    };
    for (const auto& c : cases) {
        MDLMolFile m = Read(kHeader + Counts(1, 0) + Atom(0, 0, "N", 0, c.code) + "M  END\n");
        EXPECT_EQ(m.atoms[0].charge, c.charge) << "code " << c.code;
        EXPECT_EQ(m.atoms[0].radical, c.radical) << "code " << c.code;
    }
}

// A CHG line clears the atom block's charges and radicals for the whole table, not just for the
// atoms it names. Atom 1 loses the +1 of code 3 although only atom 2 is listed, and atom 2 loses
// the radical of code 4. A RAD line clears nothing: atom 1 keeps its +1 and gains radical 3, and
// atom 2 keeps radical 2.
TEST_F(MolfileTest, ChargeLinesReplaceTheAtomBlockRadicalLinesDoNot)
{
    const std::string atoms = Counts(2, 1) + Atom(0, 0, "N", 0, 3) + Atom(1, 0, "O", 0, 4) + Bond(1, 2);
    MDLMolFile withChg = Read(kHeader + atoms + "M  CHG  1   2  -1\nM  END\n");
    EXPECT_EQ(withChg.atoms[0].charge, 0);
    EXPECT_EQ(withChg.atoms[1].radical, 0);
    EXPECT_EQ(withChg.atoms[1].charge, -1);

    MDLMolFile withRad = Read(kHeader + atoms + "M  RAD  1   1   3\nM  END\n");
    EXPECT_EQ(withRad.atoms[0].charge, 1);
    EXPECT_EQ(withRad.atoms[0].radical, 3);
    EXPECT_EQ(withRad.atoms[1].radical, 2);
}

// The atom block holds a difference, so 1 on carbon gives 12 + 1 = 13. An ISO line holds the mass
// itself and replaces that result, giving 14 and not 15.
TEST_F(MolfileTest, MassDifferenceAndIsotopeLines)
{
    MDLMolFile m = Read(kHeader + Counts(1, 0) + Atom(0, 0, "C", 1) + "M  END\n");
    EXPECT_EQ(m.atoms[0].massNumber, 13);
    MDLMolFile iso = Read(kHeader + Counts(1, 0) + Atom(0, 0, "C", 1) + "M  ISO  1   1  14\nM  END\n");
    EXPECT_EQ(iso.atoms[0].massNumber, 14);
}

// Writers that leave the property-line count at 0, or end the counts line
// before it, still have their charges and isotopes read.
TEST_F(MolfileTest, PropertyBlockIsReadToItsEndWhateverTheCount)
{
    const std::string body = Atom(0, 0, "N") + Atom(1, 0, "O") + Bond(1, 2) +
                             "M  CHG  2   1   1   2  -1\nM  ISO  1   1  15\nM  END\n";
    // The three endings announce one property line, none, and no count at all, while the body
    // always has a CHG and an ISO line before M  END.
    for (const char* rest :
         {"  0  0  0  0  0  0  0  0  1 V2000", "  0  0  0  0  0  0  0  0  0 V2000", "  0  0  0  0"}) {
        MDLMolFile m = Read(kHeader + Counts(2, 1, rest) + body);
        EXPECT_EQ(m.atoms[0].charge, 1) << rest;
        EXPECT_EQ(m.atoms[1].charge, -1) << rest;
        EXPECT_EQ(m.atoms[0].massNumber, 15) << rest;
    }
}

// The version is decided by the counts line, so a stray V30 line inside a V2000 table is skipped
// like any other unknown property.
TEST_F(MolfileTest, UnknownPropertyLinesAreIgnored)
{
    MDLMolFile m = Read(kHeader + Counts(1, 0) + Atom(0, 0, "C") + "M  V30 BEGIN CTAB\nM  ZZZ  1\nM  END\n");
    EXPECT_EQ(m.atoms.size(), 1u);
}

// The reader adds labels the file does not contain. A lone neutral carbon becomes "CH4", but an
// attachment point or a charge (code 3 is +1) prevents it. In the chain of two double bonds only
// the middle carbon gets "C", since each end has just one double bond.
TEST_F(MolfileTest, MethaneAndCumuleneLabels)
{
    EXPECT_EQ(Read(kHeader + Counts(1, 0) + Atom(0, 0, "C") + "M  END\n").atoms[0].alias, "CH4");
    EXPECT_EQ(Read(kHeader + Counts(1, 0) + Atom(0, 0, "C") + "M  APO  1   1   1\nM  END\n").atoms[0].alias,
              "");
    EXPECT_EQ(Read(kHeader + Counts(1, 0) + Atom(0, 0, "C", 0, 3) + "M  END\n").atoms[0].alias, "");
    MDLMolFile allene = Read(kHeader + Counts(3, 2) + Atom(0, 0, "C") + Atom(1, 0, "C") + Atom(2, 0, "C") +
                             Bond(1, 2, 2) + Bond(2, 3, 2) + "M  END\n");
    EXPECT_EQ(allene.atoms[0].alias, "");
    EXPECT_EQ(allene.atoms[1].alias, "C");
}

TEST_F(MolfileTest, AliasValueAndAtomListLines)
{
    // In the list line, 1 is the atom, T makes the list an exclusion, and 3 is the number of
    // elements that follow. The alias text stands on the line after "A", whereas the value stands
    // on the "V" line itself.
    MDLMolFile m = Read(kHeader + "  2  0  1  0  0  0  0  0  0  0999 V2000\n" + Atom(0, 0, "L") +
                        Atom(1, 0, "C") + "  1 T    3   7   8  16\nA    2\nCO2H\nV    2 seven\nM  END\n");
    EXPECT_EQ(m.atoms[0].atomList, (std::vector<int32_t>{7, 8, 16}));
    EXPECT_TRUE(m.atoms[0].listExcludes);
    EXPECT_EQ(m.atoms[1].alias, "CO2H");
    EXPECT_EQ(m.atoms[1].value, "seven");
}

TEST_F(MolfileTest, SGroupLines)
{
    // STY has to come first because it creates the groups; a line naming an unknown group is an
    // error, as the bad cases show. Group numbers 1 and 2 end up at indices 0 and 1. In SAL the
    // group number is followed by a count, so "1  2   2   3" puts atoms 2 and 3 into group 1.
    MDLMolFile m =
        Read(kHeader + Counts(3, 2) + Atom(0, 0, "C") + Atom(1, 0, "C") + Atom(2, 0, "O") + Bond(1, 2) +
             Bond(2, 3) +
             "M  STY  2   1 SUP   2 COP\nM  SST  1   2 RAN\nM  SAL   1  2   2   3\nM  SBL   1  1   1\n"
             "M  SMT   1 CHO\nM  SCN  1   2 HH \nM  SDI   2  4    1.0000    2.0000    1.0000    3.0000\n"
             "M  SBT  1   2   1\nM  END\n");
    ASSERT_EQ(m.sgroups.size(), 2u);
    EXPECT_EQ(m.sgroups[0].type, kSgSUP);
    EXPECT_EQ(m.sgroups[0].atoms, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(m.sgroups[0].crossingBonds, (std::vector<int32_t>{1}));
    EXPECT_EQ(m.sgroups[0].subscript, "CHO");
    EXPECT_EQ(m.sgroups[1].subtype, kSstRAN);
    EXPECT_EQ(m.sgroups[1].connectivity, 0);
    EXPECT_EQ(m.sgroups[1].displayCoords, (std::vector<double>{1, 2, 1, 3}));
    EXPECT_EQ(m.sgroups[1].bracketStyle, 1);
}

// The root has two atoms, the second of which is an R# placeholder that the RGP line ties to group
// 5. Group 3 has one member and group 5 has two, each member in its own $CTAB block with an
// attachment point.
std::string RGroupFile()
{
    return "$MDL  REV  1\n$MOL\n$HDR\nroot\n  prog\n\n$END HDR\n$CTAB\n" + Counts(2, 1) + Atom(0, 0, "C") +
           Atom(1, 0, "R#") + Bond(1, 2) + "M  RGP  1   2   5\nM  END\n$END CTAB\n" + "$RGP\n  3\n$CTAB\n" +
           Counts(1, 0) + Atom(0, 0, "N") + "M  APO  1   1   1\nM  END\n$END CTAB\n$END RGP\n" +
           "$RGP\n  5\n$CTAB\n" + Counts(1, 0) + Atom(0, 0, "O") + "M  APO  1   1   1\nM  END\n$END CTAB\n" +
           "$CTAB\n" + Counts(1, 0) + Atom(0, 0, "S") +
           "M  APO  1   1   1\nM  END\n$END CTAB\n$END RGP\n$END MOL\n";
}

TEST_F(MolfileTest, RGroupFileKeepsTheFilesGroupNumbers)
{
    MDLMolFile m = Read(RGroupFile());
    EXPECT_EQ(m.nameLine, "root");
    ASSERT_EQ(m.rgroups.size(), 2u);
    // Groups are stored in file order but keep their own numbers, so group 5 sits at index 1. The
    // placeholder's rgroupNumber is that number too, and must not be used as an index into
    // rgroups.
    EXPECT_EQ(m.rgroups[0].number, 3);
    EXPECT_EQ(m.rgroups[1].number, 5);
    EXPECT_EQ(m.rgroups[0].members.size(), 1u);
    EXPECT_EQ(m.rgroups[1].members.size(), 2u);
    EXPECT_EQ(m.rgroups[1].members[1].atoms[0].symbol, "S");
    EXPECT_EQ(m.atoms[1].rgroupNumber, 5);
}

TEST_F(MolfileTest, ReactionFile)
{
    const std::string mol = "$MOL\n" + kHeader + Counts(1, 0) + Atom(0, 0, "C") + "M  END\n";
    // The counts "  1  1" split the molecules that follow: the first is the reactant, the second
    // the product. The fourth line of the file ends up in header2.
    std::istringstream in("$RXN\n\n  prog\nsecond\n  1  1\n" + mol + mol);
    MDLRxnFile rxn = Rxnfile_Read(in);
    EXPECT_EQ(rxn.reactants.size(), 1u);
    EXPECT_EQ(rxn.products.size(), 1u);
    EXPECT_EQ(rxn.header2, "second");

    // A negative count gets the same message as a missing $RXN marker. A V3000 reaction is
    // recognised by its first line, while a V3000 member inside a V2000 reaction reports the
    // molfile message instead. Only messages are compared here, not line numbers.
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } bad[] = {
        {"no $RXN", "$MOL\n\n\n\n  1  1\n", "This does not appear to be an MDL Rxnfile."},
        {"negative count", "$RXN\n\n\n\n -1  1\n", "This does not appear to be an MDL Rxnfile."},
        {"no counts", "$RXN\n\n\n\n", "Unexpected end of file."},
        {"missing product", "$RXN\n\n\n\n  1  1\n" + mol, "Unexpected end of file."},
        {"V3000 reaction", "$RXN V3000\n\n\n\nM  V30 COUNTS 1 0\nM  V30 BEGIN REACTANT\n",
         "Reaction file version V3000 cannot be read; only V2000 files are supported."},
        {"V3000 member", "$RXN\n\n\n\n  1  0\n$MOL\n" + kHeader + V3000Counts + V3000Atoms,
         "Molfile version V3000 cannot be read; only V2000 files are supported."},
    };
    for (const auto& c : bad) {
        std::istringstream text(c.text);
        try {
            Rxnfile_Read(text);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ffTextError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
    }
}

} // namespace
