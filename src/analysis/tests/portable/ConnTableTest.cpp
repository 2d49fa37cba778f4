// Connection tables to core molecules and back: bond styles, bond sides, coordinates, pseudo
// atoms, open bond records, and the layout driver.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/portable/ConnTable.h"
#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"
#include "layout/SDGModes.h"
#include "layout/SDG_Run.h"

namespace {

// The tests build small tables, turn them into a molecule and write the molecule back, then
// compare the records. The tables from Table() agree in both directions: a bond names its atoms by
// index, and each of those atoms lists the index of the bond.
class ConnTableTest : public ::testing::Test {
protected:
    ConnTableTest() {
        // The periodic table is one shared instance, so it is loaded only while it is still empty;
        // later tests find it filled.
        if (kvPeriodicTable::Instance().Count() <= 0) kvPeriodicTable::Instance().LoadBuiltIn();
    }
    // n carbons 1000 units apart along x, bonds as (begin, end, order, style).
    static ConnTable Table(int atoms, std::initializer_list<BondRecord> bonds) {
        ConnTable table;
        // The record takes y before x: atom 2 gets y 0 and x 2000.
        for (int i = 0; i < atoms; ++i)
            table.atoms.push_back(AtomRecord{"C", 6, 0.0, 1000.0 * i, {}, 0, 0, 0, 0});
        for (const BondRecord& bond : bonds) {
            // Taken before the push, so it is the position the new record will have.
            const auto index = static_cast<int32_t>(table.bonds.size());
            table.bonds.push_back(bond);
            // An end outside the table gets no entry in a bond list but stays in the record. With
            // 3 atoms, {5, 2} is listed at atom 2 only, which lets tests build open bond records.
            for (int16_t end : {bond.begin, bond.end})
                if (end >= 0 && end < atoms) table.atoms[static_cast<size_t>(end)].bonds.push_back(index);
        }
        return table;
    }
};

TEST_F(ConnTableTest, ReversedWedgeRoundTrip) {
    // Style 5 has its wedge start at the end atom of the record. The core bond therefore runs 7 to
    // 3 with a plain Down, while the record on the way back keeps 3 to 7 and style 5.
    ConnTable table = Table(8, {{3, 7, 1, 5}});
    kvMolecule molecule;
    ConnTable_ToMolecule(table, molecule, nullptr);
    ASSERT_EQ(molecule.GetNB(), 1);
    const kvBond& bond = *molecule.GetBond(0);
    EXPECT_EQ(bond.GetAtom1(), 7);
    EXPECT_EQ(bond.GetAtom2(), 3);
    EXPECT_EQ(bond.GetGStereo(), kvGStereo_Down);
    EXPECT_EQ(bond.GetOrder(), kvBond_Single);

    // Rebuilt without the old records, and kept: either way the wedge starts at atom 7.
    for (bool keep : {false, true}) {
        // Starts as a copy of the original, so that the pass with keep set has records to keep.
        ConnTable back = table;
        ConnTable_FromMolecule(molecule, back, nullptr, keep, 1.0, nullptr);
        ASSERT_EQ(back.bonds.size(), 1u);
        EXPECT_EQ(back.bonds[0].begin, 3) << keep;
        EXPECT_EQ(back.bonds[0].end, 7) << keep;
        EXPECT_EQ(back.bonds[0].style, 5) << keep;
        EXPECT_EQ(back.atoms[3].bonds, std::vector<int32_t>{0});
    }
}

TEST_F(ConnTableTest, BondStylesBothWays) {
    // The expected core bond and the expected record after the round trip. The two records may
    // differ, because some styles come back in a normal form.
    struct Case {
        const char* name;
        BondRecord record;
        int order, stereo, side;
        BondRecord back; // kept
    };
    // Values the core does not know fall back: style 99 and order 9 both become a plain single
    // bond and are written back as order 1, style 1, even into a kept record. For the either
    // double bond, side 0 goes back in and style 0x20 returns as 0x22.
    const Case cases[] = {
        {"delocalised double", {0, 1, 2, 0x42}, kvBond_Delocalised, kvGStereo_None, 2, {0, 1, 2, 0x42}},
        {"either double", {0, 1, 2, 0x20}, kvBond_Double, kvGStereo_Either, 0, {0, 1, 2, 0x22}},
        {"double, second line right", {0, 1, 2, 0x01}, kvBond_Double, kvGStereo_None, 1, {0, 1, 2, 0x01}},
        {"dative, donor at the end", {0, 1, 1, 13}, kvBond_Dative, kvGStereo_None, 2, {0, 1, 1, 12}},
        {"query single", {0, 1, 1, 15}, kvBond_Single, kvGStereo_None, 2, {0, 1, 1, 15}},
        {"hollow wedge", {0, 1, 1, 10}, kvBond_Single, kvGStereo_HollowWedge, 2, {0, 1, 1, 10}},
        {"unknown single style", {0, 1, 1, 99}, kvBond_Single, kvGStereo_None, 2, {0, 1, 1, 1}},
        {"order class out of range", {0, 1, 9, 1}, kvBond_Single, kvGStereo_None, 2, {0, 1, 1, 1}},
        {"triple", {0, 1, 3, 1}, kvBond_Triple, kvGStereo_None, 2, {0, 1, 3, 1}},
    };
    for (const Case& c : cases) {
        ConnTable table = Table(2, {c.record});
        kvMolecule molecule;
        BondSides sides;
        // The side of the second line travels beside the molecule in this list, and the same list
        // must be handed to the way back.
        ConnTable_ToMolecule(table, molecule, &sides);
        ASSERT_EQ(molecule.GetNB(), 1) << c.name;
        EXPECT_EQ(molecule.GetBond(0)->GetOrder(), c.order) << c.name;
        EXPECT_EQ(molecule.GetBond(0)->GetGStereo(), c.stereo) << c.name;
        ASSERT_EQ(sides.size(), 1u);
        EXPECT_EQ(sides[0], c.side) << c.name;
        // Writes into the table the molecule came from, so the kept record is the one of the case.
        ConnTable_FromMolecule(molecule, table, &sides, true, 1.0, nullptr);
        EXPECT_EQ(table.bonds[0].begin, c.back.begin) << c.name;
        EXPECT_EQ(table.bonds[0].end, c.back.end) << c.name;
        EXPECT_EQ(table.bonds[0].order, c.back.order) << c.name;
        EXPECT_EQ(table.bonds[0].style, c.back.style) << c.name;
    }
}

TEST_F(ConnTableTest, CoreOrderZeroComesBackAsQueryStyle) {
    kvMolecule molecule;
    molecule.AddAtom(kvAtom::Create(6, 0, 0));
    molecule.AddAtom(kvAtom::Create(6, 10, 0));
    molecule.AddBond(kvBond_New(0, 1, kvBond_Any));
    ConnTable table;
    // The table is empty and nothing is kept, so the record is made from the core bond alone:
    // order 1, with the query expressed by style 14.
    ConnTable_FromMolecule(molecule, table, nullptr, false, 1.0, nullptr);
    ASSERT_EQ(table.bonds.size(), 1u);
    EXPECT_EQ(table.bonds[0].order, 1);
    EXPECT_EQ(table.bonds[0].style, 14);
}

TEST_F(ConnTableTest, CoordinatesAndAtomFields) {
    ConnTable table = Table(1, {});
    table.atoms[0].y = 300;
    table.atoms[0].x = 40;
    table.atoms[0].isotope = 13;
    table.atoms[0].radical = 2;
    table.atoms[0].charge = -1;
    table.atoms[0].hydrogens = 2;
    kvMolecule molecule;
    ConnTable_ToMolecule(table, molecule, nullptr);
    const kvAtom& atom = *molecule.GetAtom(0);
    // Without an origin and at scale 1 the x value passes unchanged; only y changes its sign.
    EXPECT_EQ(atom.GetX(), 40);
    EXPECT_EQ(atom.GetY(), -300) << "the core's y axis points up";
    // Record and core number radicals differently: 2 here is 3 in the core, and must be 2 again
    // after the way back.
    EXPECT_EQ(atom.GetRadical(), 3);
    ConnTable back;
    // A fresh table, so that each field checked below must come from the molecule and not from an
    // old record.
    ConnTable_FromMolecule(molecule, back, nullptr, false, 1.0, nullptr);
    ASSERT_EQ(back.atoms.size(), 1u);
    EXPECT_EQ(back.atoms[0].symbol, "C");
    EXPECT_EQ(back.atoms[0].y, 300);
    EXPECT_EQ(back.atoms[0].x, 40);
    EXPECT_EQ(back.atoms[0].isotope, 13);
    EXPECT_EQ(back.atoms[0].radical, 2);
    EXPECT_EQ(back.atoms[0].charge, -1);
    EXPECT_EQ(back.atoms[0].hydrogens, 2);

    // Scale 0.5 about the origin (x 100, y 200).
    molecule.GetAtom(0)->SetX(10);
    molecule.GetAtom(0)->SetY(20);
    // The origin also takes y first. With scale 0.5, x becomes 100 + 0.5 * 10 = 105 and y becomes
    // 200 - 0.5 * 20 = 190.
    const ConnTableOrigin origin{200, 100};
    ConnTable_FromMolecule(molecule, back, nullptr, true, 0.5, &origin);
    EXPECT_EQ(back.atoms[0].x, 105);
    EXPECT_EQ(back.atoms[0].y, 190);
    // An origin alone moves; scale 1 without one does not.
    const ConnTableOrigin zero{};
    // The atom still stands at (10, 20) in the core, so a zero origin gives y = 0 - 20, whatever
    // the record held from the call before.
    ConnTable_FromMolecule(molecule, back, nullptr, true, 1.0, &zero);
    EXPECT_EQ(back.atoms[0].y, -20);
}

TEST_F(ConnTableTest, AtomsThatAreNotElementsBecomeLabelledCarbons) {
    // Zero, a number above the accepted elements and a negative one all take the same path.
    for (int16_t element : {int16_t(0), int16_t(104), int16_t(-3)}) {
        ConnTable table = Table(1, {});
        table.atoms[0].symbol = "Ph";
        table.atoms[0].element = element;
        kvMolecule molecule;
        ConnTable_ToMolecule(table, molecule, nullptr);
        // The core atom needs a real element, so it becomes carbon (6), and the symbol survives as
        // its label.
        EXPECT_EQ(molecule.GetAtom(0)->GetType(), 6) << element;
        EXPECT_EQ(molecule.GetAtom(0)->GetLabel(), "Ph") << element;
        // Kept records keep their symbol and element.
        ConnTable_FromMolecule(molecule, table, nullptr, true, 1.0, nullptr);
        EXPECT_EQ(table.atoms[0].symbol, "Ph");
        EXPECT_EQ(table.atoms[0].element, element);
    }
}

// A bond record that names no atom of the table has no core bond; writing the molecule back pairs
// every core bond with its own record and leaves the open ones alone.
TEST_F(ConnTableTest, OpenBondRecordsKeepTheRecordsAligned) {
    // Records 0 and 2 are open: one ends at -1, the other begins at atom 5 of 3. Records 1 and 3
    // become core bonds 0 and 1, which is the mapping expected below.
    ConnTable table = Table(3, {{0, -1, 1, 1}, {0, 1, 1, 4}, {5, 2, 1, 1}, {1, 2, 2, 0x42}});
    EXPECT_EQ(ConnTable_CoreBondIndices(table), (std::vector<int32_t>{-1, 0, -1, 1}));
    kvMolecule molecule;
    BondSides sides;
    ConnTable_ToMolecule(table, molecule, &sides);
    ASSERT_EQ(molecule.GetNB(), 2);
    EXPECT_EQ(molecule.GetBond(0)->GetGStereo(), kvGStereo_Down);
    EXPECT_EQ(molecule.GetBond(1)->GetOrder(), kvBond_Delocalised);
    // The sides are indexed by record, not by core bond: four entries for two core bonds, with 2
    // at the open records.
    EXPECT_EQ(sides, (BondSides{2, 2, 2, 2}));

    ConnTable back = table;
    // Pairing by plain position would write core bond 1, the delocalised one, into record 1. The
    // list of expected records equals the input, so such a shift shows.
    ConnTable_FromMolecule(molecule, back, &sides, true, 1.0, nullptr);
    ASSERT_EQ(back.bonds.size(), 4u);
    const BondRecord expected[] = {{0, -1, 1, 1}, {0, 1, 1, 4}, {5, 2, 1, 1}, {1, 2, 2, 0x42}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(back.bonds[i].begin, expected[i].begin) << i;
        EXPECT_EQ(back.bonds[i].end, expected[i].end) << i;
        EXPECT_EQ(back.bonds[i].style, expected[i].style) << i;
    }
    // The core numbers of these bonds are 0 and 1; the atom must list the record numbers 1 and 3.
    EXPECT_EQ(back.atoms[1].bonds, (std::vector<int32_t>{1, 3})) << "bond lists name records";

    // One atom and a bond to nowhere: a molecule without bonds.
    ConnTable lone = Table(1, {{0, 1, 1, 1}});
    // End 1 is just past the last atom of a table with one atom, so the record counts as open.
    kvMolecule single;
    ConnTable_ToMolecule(lone, single, nullptr);
    EXPECT_EQ(single.GetNB(), 0);
    ConnTable_FromMolecule(single, lone, nullptr, true, 1.0, nullptr);
    ASSERT_EQ(lone.bonds.size(), 1u);
    EXPECT_EQ(lone.bonds[0].end, 1);
}

TEST_F(ConnTableTest, LayoutWritesCoordinatesBackOrLeavesTheTable) {
    // A chain of four atoms with an open record at its end. All x are set to 0 and y is 0 already,
    // so the atoms coincide and any distance found later comes from the layout.
    ConnTable table = Table(4, {{0, 1, 1, 1}, {1, 2, 2, 2}, {2, 3, 1, 1}, {3, -1, 1, 1}});
    for (AtomRecord& atom : table.atoms)
        atom.x = 0;
    // Takes the layout function out and keeps the old one for the last line, since the setting is
    // shared with other code.
    const SDG_RunFunction previous = StructRecords_SetLayout(nullptr);
    const ConnTable before = table;
    // With no layout function installed the call answers false and leaves the coordinates as they
    // were.
    EXPECT_FALSE(ConnTable_Layout(table, kDeNovo, nullptr, nullptr, 300, 120, nullptr, nullptr));
    EXPECT_EQ(table.atoms[3].x, before.atoms[3].x);

    SDG_InstallForStructRecords();
    const std::map<int32_t, int32_t> bondHints{{1, 1}, {3, 2}};
    ASSERT_TRUE(ConnTable_Layout(table, kDeNovo, nullptr, nullptr, 300, 120, nullptr, &bondHints));
    EXPECT_EQ(ConnTable_LayoutRunning(), 0);
    // Neighbours in the chain must be 300 apart, the length passed to the layout, give or take 3.
    for (size_t i = 0; i + 1 < table.atoms.size(); ++i) {
        const double d =
            std::hypot(table.atoms[i].x - table.atoms[i + 1].x, table.atoms[i].y - table.atoms[i + 1].y);
        EXPECT_NEAR(d, 300, 3) << i;
    }
    EXPECT_EQ(table.bonds[3].end, -1) << "the open record stays";
    // The layout moves atoms; the double bond of record 1 keeps its order.
    EXPECT_EQ(table.bonds[1].order, 2);
    // An empty table: whatever the layout answers, nothing breaks.
    ConnTable empty;
    ConnTable_Layout(empty, kDeNovo, nullptr, nullptr, 300, 120, nullptr, nullptr);
    EXPECT_TRUE(empty.atoms.empty());
    StructRecords_SetLayout(previous);
}

} // namespace
