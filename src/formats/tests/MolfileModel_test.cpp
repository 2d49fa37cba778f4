/*
 * Checks the in-memory model of a connection table without reading any molfile text. Each test
 * builds its objects by hand and looks them up by the one-based numbers a file uses, copies them,
 * or turns S-group codes and property lines to and from text.
 */
#include "formats/MolfileModel.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

TEST(MolfileModel, StaleNumbersGiveTheBlankRecord)
{
    MDLConnTab table;
    table.atoms.resize(2);
    table.atoms[0].symbol = "C";
    table.bonds.resize(1);
    table.bonds[0].type = 2;
    // With two atoms the valid numbers are 1 and 2, so 0 and 3 sit just outside each end. Atom()
    // answers with a default record, while AtomPtr() reports the same miss as null.
    for (int32_t number : {0, 3, -1}) {
        const MDLAtom& blank = table.Atom(number);
        EXPECT_TRUE(blank.symbol.empty()) << "atom " << number;
        EXPECT_EQ(blank.componentType, 1) << "atom " << number;
        EXPECT_EQ(blank.linkRepeat, 1) << "atom " << number;
        EXPECT_EQ(table.AtomPtr(number), nullptr) << "atom " << number;
    }
    EXPECT_EQ(table.Atom(1).symbol, "C");
    EXPECT_EQ(table.Bond(1).type, 2);
    EXPECT_EQ(table.Bond(2).type, 0);
}

TEST(MolfileModel, CopiesAreDeep)
{
    MDLMolFile molfile;
    molfile.atoms.resize(1);
    molfile.rgroups.resize(1);
    molfile.rgroups[0].members.resize(1);
    MDLMolFile copy = molfile;
    copy.rgroups[0].members[0].atoms.resize(3);
    copy.atoms[0].symbol = "N";
    EXPECT_TRUE(molfile.rgroups[0].members[0].atoms.empty());
    EXPECT_TRUE(molfile.atoms[0].symbol.empty());
}

TEST(MolfileModel, CodeTables)
{
    EXPECT_EQ(MDL_SGroupTypeCode("SUP"), kSgSUP);
    EXPECT_EQ(MDL_SGroupTypeCode("GEN"), kSgGEN);
    EXPECT_EQ(MDL_SGroupSubtypeCode("BLO"), kSstBLO);
    EXPECT_STREQ(MDL_SGroupTypeText(kSgDAT), "DAT");
    // An unknown number falls back to "GEN", whereas unknown text throws.
    EXPECT_STREQ(MDL_SGroupTypeText(99), "GEN");
    // Matching is case-sensitive, so "sup" is refused although "SUP" is known.
    for (const char* text : {"XYZ", "sup", ""}) {
        try {
            MDL_SGroupTypeCode(text);
            ADD_FAILURE() << "\"" << text << "\" accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "unexpected code") << text;
        }
    }
}

TEST(MolfileModel, PropertyLinesHoldEightEntries)
{
    MDLPropertyLine line("CHG");
    EXPECT_EQ(line.Text("\n"), "");
    // The ninth pair opens a second line with its own count of 1.
    for (int32_t i = 1; i <= 9; ++i)
        line.Add(i, -i);
    EXPECT_EQ(line.Text("\n"), "M  CHG  8   1  -1   2  -2   3  -3   4  -4   5  -5   6  -6   7  -7   8  -8\n"
                               "M  CHG  1   9  -9\n");
}

} // namespace
