/*
 * Checks the conversion of plain atom and bond records into a kvMolecule and back. A test fills
 * StructRecords, calls StructRecords_ToMolecule, looks at or alters the molecule, and then calls
 * StructRecords_FromMolecule on a copy of the old records or on empty ones. An optional
 * LayoutRequest is filled on the way in and can be handed back on the way out, with one side value
 * for each bond. Element symbols need the periodic table, which the included environment header
 * loads before the tests run.
 */
#include "core/StructRecords.h"

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvErr.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"
#include "core/kvSet.h"
#include "core/tests/PeriodicTableEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sets only the element, position and symbol; the other fields keep the record's defaults, and
// tests change them afterwards.
AtomRecord Atom(int16_t element, double x, double y, const char* symbol = "")
{
    AtomRecord record;
    record.element = element;
    record.x = x;
    record.y = y;
    record.symbol = symbol;
    return record;
}

// Three carbons in a row and an oxygen, with bonds given as (order, style).
StructRecords Chain(int8_t order01, int8_t style01, int8_t order12 = 1, int8_t style12 = 1)
{
    StructRecords records;
    records.atoms = {Atom(6, 0, 0), Atom(6, 10, 5), Atom(6, 20, 0), Atom(8, 30, 5)};
    // Bond 0 is the one most tests vary; bond 2 is a plain single bond in each chain.
    records.bonds = {{0, 1, order01, style01}, {1, 2, order12, style12}, {2, 3, 1, 1}};
    return records;
}

TEST(StructRecords, CountOpenBonds)
{
    StructRecords records;
    EXPECT_EQ(records.CountOpenBonds(), 0);
    // One negative end is enough to make a bond open, and a bond with two negative ends counts
    // once, so these four bonds give 3.
    records.bonds = {{0, 1, 1, 1}, {-1, 2, 1, 1}, {3, -2, 1, 1}, {-1, -1, 1, 1}};
    EXPECT_EQ(records.CountOpenBonds(), 3);
}

TEST(StructRecords, AtomsConvertBothWays)
{
    StructRecords records;
    // Element 0 and element 104, which the built-in table of 103 does not cover, both become
    // carbons that carry the record's symbol as their label.
    records.atoms = {Atom(7, 12.5, 40.0), Atom(0, 1, 2, "R1"), Atom(104, 3, 4, "Xx")};
    records.atoms[0].isotope = 15;
    records.atoms[0].charge = -1;
    records.atoms[0].hydrogens = 2;
    records.atoms[0].radical = 2;
    records.atoms[1].radical = 1;
    records.bonds = {{0, 1, 1, 1}};
    kvMolecule mol;
    StructRecords_ToMolecule(records, mol, nullptr);
    ASSERT_EQ(mol.GetNA(), 3);
    const kvAtom& n = *mol.GetAtom(0);
    EXPECT_EQ(n.GetType(), 7);
    EXPECT_EQ(n.GetX(), 12.5);
    EXPECT_EQ(n.GetY(), -40.0) << "y is negated";
    EXPECT_EQ(n.GetMass(), 15);
    EXPECT_EQ(n.GetCharge(), -1);
    EXPECT_EQ(n.GetNumImportedHs(), 2);
    // Radical codes differ between the two forms: record 2 becomes core 3, while record 1 stays 1.
    EXPECT_EQ(n.GetRadical(), 3) << "record radical 2";
    EXPECT_EQ(mol.GetAtom(1)->GetRadical(), 1);
    for (int16_t i : {1, 2}) {
        EXPECT_EQ(mol.GetAtom(i)->GetType(), kvType_Carbon) << "atom " << i;
        EXPECT_EQ(mol.GetAtom(i)->GetLabel(), records.atoms[size_t(i)].symbol) << "atom " << i;
    }

    // On the way back core 2 and core 3 both give record 2, and core 5 has no counterpart and
    // gives 0.
    mol.GetAtom(1)->SetRadical(2);
    mol.GetAtom(2)->SetRadical(5);
    StructRecords back = records;
    // Without keep, element and symbol are rebuilt from the molecule, so "R1" with element 0 comes
    // back as a carbon.
    StructRecords_FromMolecule(mol, back, nullptr, false, nullptr, nullptr);
    EXPECT_EQ(back.atoms[0].y, 40.0);
    EXPECT_EQ(back.atoms[0].symbol, "N");
    EXPECT_EQ(back.atoms[0].radical, 2) << "core radical 3";
    EXPECT_EQ(back.atoms[1].radical, 2) << "core radical 2";
    EXPECT_EQ(back.atoms[2].radical, 0) << "core radical 5";
    EXPECT_EQ(back.atoms[1].element, kvType_Carbon) << "rebuilt without keep";
    // An atom's list holds bond indices, not neighbours: bond 0 joins atoms 0 and 1, and atom 2
    // has no bond.
    EXPECT_EQ(back.atoms[0].bonds, std::vector<int32_t>{0});
    EXPECT_TRUE(back.atoms[2].bonds.empty());

    StructRecords kept = records;
    const double scale = 2.0;
    const double origin[2] = {100.0, 50.0};
    StructRecords_FromMolecule(mol, kept, nullptr, true, &scale, origin);
    EXPECT_EQ(kept.atoms[1].symbol, "R1") << "kept";
    EXPECT_EQ(kept.atoms[1].element, 0) << "kept";
    // Scale is applied before the origin is added: 100 + 12.5 * 2 = 125. For y the sign is turned
    // back first, so core -40 gives 50 + 40 * 2 = 130.
    EXPECT_EQ(kept.atoms[0].x, 125.0);
    EXPECT_EQ(kept.atoms[0].y, 50.0 + 80.0);
}

TEST(StructRecords, BondStylesMapToCoreBonds)
{
    struct Case {
        int8_t order;
        int8_t style;
        int coreOrder;
        int stereo;
        int16_t firstAtom;
        int32_t side;
    };
    // Styles 5, 8 and 13 swap the ends, so the core bond starts at atom 1. An unknown style such
    // as 99 gives a plain bond, and an unknown order such as 9 counts as single but keeps its
    // style. Style 0x09 leaves no mark on the double bond itself, only in the side value.
    const Case cases[] = {
        {1, 1, kvBond_Single, kvGStereo_None, 0, 2},
        {1, 5, kvBond_Single, kvGStereo_Down, 1, 2},
        {1, 7, kvBond_Single, kvGStereo_Up, 0, 2},
        {1, 8, kvBond_Single, kvGStereo_Up, 1, 2},
        {1, 9, kvBond_Single, kvGStereo_Either, 0, 2},
        {1, 13, kvBond_Dative, kvGStereo_None, 1, 2},
        {1, 15, kvBond_Single, kvGStereo_None, 0, 2},
        {1, 99, kvBond_Single, kvGStereo_None, 0, 2},
        {2, 0x22, kvBond_Double, kvGStereo_Either, 0, 2},
        {2, 0x42, kvBond_Delocalised, kvGStereo_None, 0, 2},
        {2, 0x09, kvBond_Double, kvGStereo_None, 0, 9},
        {3, 1, kvBond_Triple, kvGStereo_None, 0, 2},
        {9, 7, kvBond_Single, kvGStereo_Up, 0, 2},
    };
    for (const Case& c : cases) {
        StructRecords records = Chain(c.order, c.style);
        kvMolecule mol;
        LayoutRequest request;
        StructRecords_ToMolecule(records, mol, &request);
        const kvBond& bond = *mol.GetBond(0);
        const std::string name = "order " + std::to_string(c.order) + " style " + std::to_string(c.style);
        EXPECT_EQ(bond.GetOrder(), c.coreOrder) << name;
        EXPECT_EQ(bond.GetGStereo(), c.stereo) << name;
        EXPECT_EQ(bond.GetAtom1(), c.firstAtom) << name;
        // The side list must have an entry for each of the three bonds before entry 0 may be read.
        ASSERT_EQ(request.bondSides.size(), 3u) << name;
        EXPECT_EQ(request.bondSides[0], c.side) << name;
    }
}

TEST(StructRecords, StylesSurviveARoundTrip)
{
    struct Case {
        int8_t order;
        int8_t style;
        int8_t backStyle;
    };
    // Order, stereo and side do not tell style 15 from style 99 in the table above, so the way
    // back cannot rest on those three values alone.
    const Case cases[] = {{1, 5, 5}, {1, 8, 8}, {1, 6, 6}, {1, 3, 3}, {1, 15, 15}, {2, 0x42, 0x42},
                          {2, 0x09, 0x09}, {2, 0x22, 0x22}, {1, 12, 12}};
    for (const Case& c : cases) {
        StructRecords records = Chain(c.order, c.style);
        kvMolecule mol;
        LayoutRequest request;
        StructRecords_ToMolecule(records, mol, &request);
        StructRecords back = records;
        // The request from the first conversion is passed back, together with a copy of the old
        // records and with keep set.
        StructRecords_FromMolecule(mol, back, &request, true, nullptr, nullptr);
        const std::string name = "style " + std::to_string(c.style);
        EXPECT_EQ(back.bonds[0].style, c.backStyle) << name;
        // For styles 5 and 8 the core bond runs from atom 1 to atom 0, yet the record has its
        // first end order again.
        EXPECT_EQ(back.bonds[0].begin, 0) << name;
        EXPECT_EQ(back.bonds[0].end, 1) << name;
    }
}

// The core bond runs from atom 1 to atom 0 with a Down mark. With no old records to follow, the
// ends are listed in ascending order, and style 5 expresses the direction instead.
TEST(StructRecords, ReversedStyleWithoutPreviousRecordsComesBackAscending)
{
    StructRecords records = Chain(1, 5);
    kvMolecule mol;
    StructRecords_ToMolecule(records, mol, nullptr);
    StructRecords rebuilt;
    StructRecords_FromMolecule(mol, rebuilt, nullptr, false, nullptr, nullptr);
    EXPECT_EQ(rebuilt.bonds[0].begin, 0);
    EXPECT_EQ(rebuilt.bonds[0].end, 1);
    EXPECT_EQ(rebuilt.bonds[0].style, 5);
}

TEST(StructRecords, OpenBondKeepsNumberingAligned)
{
    StructRecords records = Chain(1, 1);
    records.bonds[1] = {-1, 2, 1, 7};
    kvMolecule mol;
    StructRecords_ToMolecule(records, mol, nullptr);
    ASSERT_EQ(mol.GetNB(), 3);
    // An open bond is not skipped but stands in the molecule as a bond between atoms 0 and 1.
    // Without it record bond 2 would become core bond 1, and bond indices would no longer match.
    EXPECT_EQ(mol.GetBond(1)->GetAtom1(), 0);
    EXPECT_EQ(mol.GetBond(1)->GetAtom2(), 1);
    EXPECT_EQ(mol.GetBond(2)->GetAtom1(), 2);
}

TEST(StructRecords, UnperceivableMoleculeThrowsBeforeRecordsChange)
{
    StructRecords records = Chain(1, 1);
    kvMolecule mol;
    StructRecords_ToMolecule(records, mol, nullptr);
    // The chain has atoms 0 to 3, so an end at 40 refers to no atom and the conversion has to
    // throw.
    mol.GetBond(0)->SetAtom2(40);
    StructRecords before = records;
    EXPECT_THROW(StructRecords_FromMolecule(mol, records, nullptr, true, nullptr, nullptr), kvErr2);
    // The records were passed in for writing, so equal contents after the throw show that the
    // failure came before the first change.
    EXPECT_EQ(records.atoms.size(), before.atoms.size());
    EXPECT_EQ(records.bonds[0].end, before.bonds[0].end);
}

TEST(StructRecords, IndexSetsBecomeKvSets)
{
    const kvSet set = IndexSet_ToKvSet({2, 5, 300});
    // The set must grow to hold index 300 although it has just three members; an empty list gives
    // an empty set.
    EXPECT_EQ(set.Count(), 3);
    EXPECT_TRUE(set.Contains(300));
    EXPECT_EQ(IndexSet_ToKvSet({}).Count(), 0);
}

}  // namespace
