// Structure dump: golden texts of small molecules, the optional columns,
// attachments with wedges and external stereo, empty slots in wide tables,
// groups, superatom sections, the once-per-process legend, the reaction
// dump around it, and the number helpers.
#include "core/kvDump.h"

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvLog.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"
#include "core/kvReaction.h"
#include "core/kvRound.h"
#include "core/kvSuperatom.h"
#include "perception/kvStereo.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Every dump test runs with the log switched on and the legend marked as already printed. Both are
// process-wide state, so without this setup a golden text could change with the order in which
// tests run.
class kvDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The periodic table is a shared singleton, so it is loaded only when no earlier test has
        // filled it.
        if (kvPeriodicTable::Instance().Count() <= 0) kvPeriodicTable::Instance().LoadBuiltIn();
        wasEnabled = kvLog.IsEnabled();
        kvLog.Enable();
        // With the legend marked as done, even a dump that asks for it starts straight at the
        // structure. The legend test sets the flag back itself.
        kvDump_SetLegendDone(true);
    }
    void TearDown() override {
        // Switches the log off only if SetUp found it off, so the next test in the process meets
        // the state this one did.
        if (!wasEnabled) kvLog.Disable();
    }

    // The dump's text.
    static std::string DumpOf(kvMolecule& mol, bool explain = false, bool hash = false) {
        std::ostringstream out;
        {
            // The inner block ends the redirect's life before the text is read, and before the
            // stream buffer it points at goes away.
            kvLogRedirect redirect(kvLog);
            redirect.Start(out.rdbuf());
            mol.Dump(0, explain, hash);
        }
        return out.str();
    }

    // The line that starts with prefix, or "" when none does.
    static std::string LineStarting(const std::string& text, const std::string& prefix) {
        // Returns the first match only, and the prefix has to include the leading blanks: "  4"
        // finds the row of atom 4, not a "4" somewhere inside a line.
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (line.compare(0, prefix.size(), prefix) == 0) return line;
        return "";
    }

    // Carbons in a row on the x axis, 1.5 apart. Bond i joins atoms i and i+1, and the tests below
    // address bonds by that number.
    static kvMolecule Chain(int atoms) {
        kvMolecule mol;
        for (int i = 0; i < atoms; ++i)
            mol.AddAtom(kvAtom::Create(6, 1.5 * i, 0.0));
        for (int i = 1; i < atoms; ++i)
            mol.AddBond(kvBond_New(int16_t(i - 1), int16_t(i), 1));
        return mol;
    }

    // Chain(4) has bonds 0-1, 1-2 and 2-3. Overwriting the middle one and then removing it leaves
    // 0-1 and 2-3, and Compact closes the empty bond slot.
    static kvMolecule TwoPieces() {
        kvMolecule mol = Chain(4);
        mol.SetBond(1, kvBond_New(0, 1, 1)); // a second 0-1 bond: 2-3 stands alone
        mol.RemoveBond(1);
        mol.Compact();
        return mol;
    }

    bool wasEnabled = false;
};

TEST_F(kvDumpTest, EmptyMolecule) {
    kvMolecule mol;
    EXPECT_EQ(DumpOf(mol), "$Start_Structure_Dump (version 1)\n"
                           "  0 atoms,  0 bonds.\n"
                           "Atm Type RD   X    Y   Attachments\n"
                           "$End_Structure_Dump\n");
}

TEST_F(kvDumpTest, CarbonylWithoutConnectionTable) {
    kvMolecule mol;
    mol.AddAtom(kvAtom::Create(6, 0.0, 0.0));
    mol.AddAtom(kvAtom::Create(8, 1.5, 0.0));
    mol.AddBond(kvBond_New(0, 1, 2));
    // X is scaled by 100, so 1.5 prints as 150. All y values are equal here and the y factor is 1.
    // Carbon's type column stays blank, and "=1(0)" reads as a double bond to atom 1 through bond
    // 0.
    EXPECT_EQ(DumpOf(mol), "$Start_Structure_Dump (version 1)\n"
                           "  2 atoms,  1 bonds.\n"
                           "Coords: X' = (X + 0.) * 100.; Y' = (Y + 0.) * 1.\n"
                           "Atm Type RD   X    Y   Attachments\n"
                           "  0            0    0 =1(0)\n"
                           "  1   O      150    0 =0(0)\n"
                           "$End_Structure_Dump\n");
}

TEST_F(kvDumpTest, WideTableWritesEmptySlots) {
    kvMolecule mol = Chain(100);
    // RemoveAtom leaves slot 7 empty instead of renumbering, so the table still has rows 0 to 99
    // and row 7 has to read NULL.
    mol.RemoveAtom(7);
    const std::string text = DumpOf(mol);
    // The first column of a row is kept for a marker such as the "s" of a superatom. With 100
    // slots the number after it takes three places instead of two, and the header moves right by
    // one.
    EXPECT_NE(LineStarting(text, " Atm Type RD"), "") << text.substr(0, 300);
    EXPECT_NE(text.find("\n   7  NULL\n"), std::string::npos);
    EXPECT_NE(LineStarting(text, "  99    "), "") << "row numbers take three columns";
}

// Bond 3 runs from atom 4 to atom 5 and is wedged at atom 4.
TEST_F(kvDumpTest, AttachmentsShowWedgesFromBothEnds) {
    kvMolecule mol = Chain(6);
    // Chain(6) numbers 3-4 as bond 3 and 4-5 as bond 4, and these two calls swap them. The number
    // in brackets then differs from what the atom order suggests, so the test can tell a bond
    // number from a position.
    mol.SetBond(3, kvBond_New(4, 5, 1));
    mol.SetBond(4, kvBond_New(3, 4, 1));
    mol.GetBond(3)->SetGStereo(kvGStereo_Up);
    const std::string plain = DumpOf(mol);
    // The letter is a capital in the row of the atom where the wedge starts and lower case in the
    // row at the other end.
    EXPECT_NE(LineStarting(plain, "  4").find(" -5(3:U)"), std::string::npos) << plain;
    EXPECT_NE(LineStarting(plain, "  5").find(" -4(3:u)"), std::string::npos) << plain;
    mol.GetBond(3)->SetExtSter(1);
    const std::string external = DumpOf(mol);
    EXPECT_NE(LineStarting(external, "  4").find(" -5(3:U!1)"), std::string::npos) << external;

    kvStereoResult* stereo = mol.PerceiveStereo();
    ASSERT_NE(stereo, nullptr);
    // The code is written straight into the result the molecule holds, and the next dump has to
    // show it. It goes after a slash, between the wedge letter and the external mark: "U/2!1".
    stereo->bondCodes[3] = 2;
    const std::string perceived = DumpOf(mol);
    EXPECT_NE(LineStarting(perceived, "  4").find(" -5(3:U/2!1)"), std::string::npos) << perceived;
    // The A and B flags are still expected as F, since editing a bond code by hand does not touch
    // them.
    EXPECT_NE(perceived.find(" HasStereo={A:F/B:F}\n"), std::string::npos) << perceived;
}

TEST_F(kvDumpTest, OptionalAtomColumns) {
    // Each case sets one property on atom 0 and looks for the column it opens. Charge 4095 prints
    // as W and 12 imported hydrogens print as 9. An imported count of 0 still opens its column, so
    // it is not the same as a count that was never set.
    struct Case {
        const char* name;
        void (*edit)(kvAtom&);
        const char* header; // piece of the column header
        const char* row;    // piece of atom 0's row
    } cases[] = {
        {"charge 2", [](kvAtom& a) { a.SetCharge(2); }, "RD  +   X", "      2    0"},
        {"wild charge", [](kvAtom& a) { a.SetCharge(4095); }, "RD  +   X", "      W    0"},
        {"imported H 12", [](kvAtom& a) { a.SetNumImportedHs(12); }, "RDI   X", "    9    0"},
        {"imported H 0", [](kvAtom& a) { a.SetNumImportedHs(0); }, "RDI   X", "    0    0"},
        {"radical", [](kvAtom& a) { a.SetRadical(2); }, "RD *   X", "     1    0"},
        {"isotope", [](kvAtom& a) { a.SetMass(13); }, "RDIso   X", "   13    0"},
        {"valence", [](kvAtom& a) { a.SetValence(4); }, "RDV   X", "4    0    0"},
    };
    for (const Case& c : cases) {
        // A fresh molecule for each case, because one atom with the property is enough to open the
        // column for the whole table.
        kvMolecule mol = Chain(2);
        c.edit(*mol.GetAtom(0));
        const std::string text = DumpOf(mol);
        EXPECT_NE(LineStarting(text, "Atm Type").find(c.header), std::string::npos) << c.name << "\n" << text;
        EXPECT_NE(LineStarting(text, "  0").find(c.row), std::string::npos) << c.name << "\n" << text;
    }
    kvMolecule plain = Chain(2);
    // With nothing set, none of the optional columns appear.
    EXPECT_EQ(LineStarting(DumpOf(plain), "Atm Type"), "Atm Type RD   X    Y   Attachments");
}

TEST_F(kvDumpTest, FragmentsAreSeparatedWithAConnectionTable) {
    kvMolecule mol = TwoPieces();
    // Called only for its effect of building the connection table. The second half of the test
    // shows that a dump does not build one: the same two pieces without the call get no separator
    // line.
    mol.GetCTab();
    const std::string text = DumpOf(mol);
    EXPECT_NE(text.find("\n-------------------------\n"), std::string::npos) << text;
    EXPECT_NE(LineStarting(text, "Atm Type RD").find("H"), std::string::npos)
        << "hydrogen column with a table";
    kvMolecule noTable = TwoPieces();
    EXPECT_EQ(DumpOf(noTable).find("-------------------------"), std::string::npos);
}

TEST_F(kvDumpTest, SuperatomSectionIsIndentedAfterItsGroup) {
    kvMolecule fragment = Chain(2);
    kvMolecule mol = Chain(2);
    auto super = std::make_unique<kvSuperatom>(fragment, int16_t(0));
    // The superatom takes over slot 1 of the outer chain. The dump marks that row with "s" and
    // writes the inner structure after the table, indented by three blanks.
    mol.SetAtom(1, std::move(super));
    const std::string text = DumpOf(mol);
    EXPECT_NE(text.find("Superatom 1:\n   Functional = "), std::string::npos) << text;
    EXPECT_NE(text.find("\n   $Start_Structure_Dump (version 1)\n"), std::string::npos) << text;
    EXPECT_NE(LineStarting(text, "s 1"), "") << text;
}

TEST_F(kvDumpTest, LegendOnlyWhenTheFirstDumpAsksForIt) {
    kvMolecule mol = Chain(1);
    kvDump_SetLegendDone(false);
    EXPECT_EQ(DumpOf(mol, false).find("Explanation"), std::string::npos);
    // The first dump after a reset uses up the chance even when it did not ask, so asking later
    // brings no legend.
    EXPECT_EQ(DumpOf(mol, true).find("Explanation"), std::string::npos) << "the first dump did not ask";

    kvDump_SetLegendDone(false);
    const std::string first = DumpOf(mol, true);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the legend comes before anything else.
    EXPECT_EQ(first.rfind("Explanation of the following table:\n", 0), 0u);
    EXPECT_NE(first.find("D=deloc, F=Flex list, W=wild.\n\n$Start_Structure_Dump"), std::string::npos);
    EXPECT_EQ(DumpOf(mol, true).find("Explanation"), std::string::npos) << "once per process";
}

TEST_F(kvDumpTest, HashColumn) {
    kvMolecule mol = Chain(1);
    const std::string text = DumpOf(mol, false, true);
    EXPECT_NE(LineStarting(text, "Atm Type").find("    Y  Hash   Attachments"), std::string::npos) << text;
}

TEST_F(kvDumpTest, ReactionWritesItsLinesFirst) {
    kvMolecule mol = Chain(3);
    // Leaves two components, atoms 0 and 1 still bonded and atom 2 alone, which the two sets below
    // describe as reactant and product.
    mol.RemoveBond(1);
    mol.Compact();
    kvSetArray sets(2, mol.GetNA());
    sets.At(0).Add(0);
    sets.At(0).Add(1);
    sets.At(1).Add(2);
    kvReaction rxn(mol, 2, {kvRxnRole::Reactant, kvRxnRole::Product}, sets);
    rxn.GetBond(0)->SetRxnCtrStatus(1);
    rxn.SetFlags(rxn.Flags().Word() | (3u << kvMolFlag::RcOriginShift));
    const std::string text = DumpOf(rxn);
    EXPECT_NE(text.find("Rxn Structure: 2 comps, (1 react, 1 prod) [12]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Reaction center origin = ???\n"), std::string::npos) << text;
    EXPECT_LT(text.find("$Start_Reaction_Dump"), text.find("$Start_Structure_Dump")) << text;
    EXPECT_NE(text.find("Bond  0 has RxnCtrStatus "), std::string::npos) << text;
}

// Whole numbers keep a trailing point, as in "100.". Halves round away from zero: 2.5 gives 3,
// -2.5 gives -3 and -0.5 gives -1.
TEST(kvDumpNumbers, FormatDoubleAndRound) {
    struct Case {
        double v;
        const char* text;
        int rounded;
    } cases[] = {
        {100.0, "100.", 100}, {-0.5, "-0.5", -1}, {0.0, "0.", 0},
        {2.5, "2.5", 3},      {-2.5, "-2.5", -3}, {1.25, "1.25", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kvFormatDouble(c.v), c.text) << c.v;
        EXPECT_EQ(kvRound(c.v), c.rounded) << c.v;
    }
}

} // namespace
