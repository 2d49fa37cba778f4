// Molecules: ownership of atoms and bonds, compaction and merging with the
// references atoms hold, copying, query removal, selections, geometry and the
// perception cache entry points.
#include "core/kvMolecule.h"

#include "core/kvCTab.h"
#include "core/kvDelocAtom.h"
#include "core/kvErr.h"
#include "core/kvPeriodicTable.h"
#include "core/kvQueryAtom.h"
#include "core/kvQueryBond.h"
#include "core/kvSuperatom.h"
#include "core/kvVarAttachAtom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Shared set-up and small builders for the molecule tests. Each test makes its own molecules, but
// the periodic table is one instance used by them all.
class kvMoleculeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reloads only when the shared table does not hold the 103 built-in elements, so the load
        // is not repeated for every test.
        if (kvPeriodicTable::Instance().Count() != 103) kvPeriodicTable::Instance().LoadBuiltIn();
    }

    // A chain of n carbons 1.0 apart along x, atom i bonded to atom i+1.
    static void Chain(kvMolecule& mol, int n) {
        // Atom i sits at x = i, so a test can tell from a coordinate which atom ended up in a slot
        // after renumbering.
        for (int i = 0; i < n; ++i)
            mol.AddAtom(kvAtom::Create(6, i, 0));
        // Makes n - 1 bonds, with bond i joining atoms i and i + 1. For n of 0 or 1 the loop adds
        // none.
        for (int i = 0; i + 1 < n; ++i)
            mol.AddBond(kvBond_New(static_cast<int16_t>(i), static_cast<int16_t>(i + 1), 1));
    }

    static kvSet SetOf(std::initializer_list<int> members) {
        kvSet s;
        for (int m : members)
            s.Add(m);
        return s;
    }

    // Takes the error out of a slot, for the test to own.
    static std::unique_ptr<kvErr> Take(kvErr*& slot) {
        // The pointer is owned before the slot is cleared, so the error is deleted once. An empty
        // slot gives a null result, which callers check with ASSERT_NE.
        std::unique_ptr<kvErr> e(slot);
        slot = nullptr;
        return e;
    }
};

TEST_F(kvMoleculeTest, CompactAfterRemovingAnAtomRenumbersAtomsAndBonds) {
    kvMolecule mol;
    Chain(mol, 5); // bonds 0:0-1 1:1-2 2:2-3 3:3-4
    // Removal only empties the slot: the count stays 5 and the later atoms keep their numbers
    // until Compact closes the gap.
    mol.RemoveAtom(3);
    EXPECT_EQ(mol.GetNA(), 5);
    EXPECT_EQ(mol.GetAtom(3), nullptr);

    std::vector<int16_t> atomMap, bondMap;
    mol.Compact(&atomMap, &bondMap);
    // Both maps go from old index to new, with -1 for what is gone. Old atom 4 becomes 3, and
    // bonds 2 (2-3) and 3 (3-4) disappear because each had the removed atom as an end.
    EXPECT_EQ(atomMap, (std::vector<int16_t>{0, 1, 2, -1, 3}));
    EXPECT_EQ(bondMap, (std::vector<int16_t>{0, 1, -1, -1}));
    ASSERT_EQ(mol.GetNA(), 4);
    ASSERT_EQ(mol.GetNB(), 2);
    // x = 4.0 identifies this as the former atom 4.
    EXPECT_EQ(mol.GetAtom(3)->GetX(), 4.0);
    EXPECT_EQ(mol.GetBond(1)->GetAtom1(), 1);
    EXPECT_EQ(mol.GetBond(1)->GetAtom2(), 2);
}

TEST_F(kvMoleculeTest, CompactKeepsReferencesPointingAtTheSameAtoms) {
    kvMolecule mol;
    Chain(mol, 5);
    // Mappings are stored as atom index plus one, so that 0 can mean "not mapped". The sums are
    // left written out to show the index.
    mol.GetAtom(0)->SetMappedAtom(4 + 1); // mapped to atom 4, which moves down
    mol.GetAtom(1)->SetMappedAtom(2 + 1); // mapped to atom 2, which is removed
    auto attach = std::make_unique<kvVarAttachAtom>(SetOf({2, 4}), 0, 0);
    mol.AddAtom(std::move(attach)); // atom 5
    // Growing to 7 leaves slot 6 empty, and MakeSuperatom then fills it.
    mol.SetNumAtoms(7);
    mol.MakeSuperatom(6);
    auto* super = static_cast<kvSuperatom*>(mol.GetAtom(6));
    // Unlike a mapping, the anchor and the link's connecting atom are plain zero-based indices.
    // Here the anchor names atom 6, the superatom itself.
    super->GetExternalAnchor() = 6;
    super->AddLink({4, -1, 0});
    mol.AddDelocAtom(SetOf({1, 3}), 0, kvErr_Throw); // atom 7, over bonds 1-2 and 3-4

    mol.RemoveAtom(2);
    // Slot 2 closes, so atoms 3 to 7 each move down by one: 4 becomes 3, the attachment atom 5
    // becomes 4, the superatom 6 becomes 5 and the delocalised atom 7 becomes 6. All references
    // checked below must follow the same shift.
    mol.Compact();

    EXPECT_EQ(mol.GetAtom(0)->GetMappedAtom(), 3 + 1);
    EXPECT_EQ(mol.GetAtom(1)->GetMappedAtom(), 0) << "a mapping to a removed atom is cleared";
    // The set was {2, 4}: the removed member is dropped and 4 is renumbered to 3.
    EXPECT_EQ(static_cast<kvVarAttachAtom*>(mol.GetAtom(4))->GetAtoms().ToText(false), "3");
    super = static_cast<kvSuperatom*>(mol.GetAtom(5));
    EXPECT_EQ(super->GetExternalAnchor(), 5);
    EXPECT_EQ(super->GetLink(0).aExternalConnectingAtom, 3);
    // Bonds 1 (1-2) and 2 (2-3) went with atom 2; bond 3 (3-4) is now bond 1.
    kvSet bonds;
    // Starts at a value that is not expected, so the later check for 0 proves that GetDelocSystem
    // wrote the charge.
    int charge = 9;
    ASSERT_TRUE(mol.GetDelocSystem(6, bonds, charge));
    EXPECT_EQ(bonds.ToText(false), "1");
    EXPECT_EQ(charge, 0);
}

TEST_F(kvMoleculeTest, CompactOfAFullMoleculeKeepsItsCaches) {
    kvMolecule mol;
    Chain(mol, 3);
    ASSERT_NE(mol.GetCTab(kvErr_Throw, kvErr_Discard), nullptr);
    // With no empty slots nothing is renumbered, so the connection table still fits and is kept.
    // Once a bond has been removed and the gap closed, the table must be gone, since its bond
    // numbers would no longer match.
    mol.Compact();
    EXPECT_TRUE(mol.HasCTab());
    mol.RemoveBond(0);
    mol.Compact();
    EXPECT_FALSE(mol.HasCTab());
    EXPECT_EQ(mol.GetNB(), 1);
}

TEST_F(kvMoleculeTest, CopyDropsDerivedFlagsAndCaches) {
    kvMolecule mol;
    Chain(mol, 3);
    mol.SetName("propane");
    ASSERT_NE(mol.GetCTab(kvErr_Throw, kvErr_Discard), nullptr);
    mol.SetValidated(true);
    mol.SetNormalized(true);
    mol.SetUnperceivable(true);
    mol.SetHasZCoords(true);

    const kvMolecule copy(mol);
    EXPECT_EQ(copy.GetName(), "propane");
    EXPECT_EQ(copy.GetNA(), 3);
    EXPECT_EQ(copy.GetNB(), 2);
    // Different pointers show that the atoms are duplicated, so the two molecules can be changed
    // independently.
    EXPECT_NE(copy.GetAtom(0), mol.GetAtom(0));
    EXPECT_FALSE(copy.IsValidated());
    EXPECT_FALSE(copy.Flags().TestBit(kvMolFlag::Normalized));
    EXPECT_FALSE(copy.IsUnperceivable());
    // The z-coordinate flag describes the copied coordinates themselves and survives, while flags
    // that record earlier processing are reset.
    EXPECT_TRUE(copy.HasZCoords());
    EXPECT_FALSE(copy.HasCTab());

    // Growing the count adds an empty slot at 3. Assignment has to copy that null as it is,
    // because skipping it would shift the numbering.
    mol.SetNumAtoms(4);
    kvMolecule withHole;
    withHole = mol;
    EXPECT_EQ(withHole.GetNA(), 4);
    EXPECT_EQ(withHole.GetAtom(3), nullptr) << "an empty slot stays empty";
}

TEST_F(kvMoleculeTest, ExtractMovesEverythingOut) {
    kvMolecule mol;
    Chain(mol, 3);
    mol.SetName("x");
    const kvAtom* first = mol.GetAtom(0);
    const auto taken = mol.Extract();
    // The same pointer comes back, so the atoms are handed over and not cloned. The source loses
    // its atoms and bonds but keeps its name, which both molecules then carry.
    EXPECT_EQ(taken->GetAtom(0), first);
    EXPECT_EQ(taken->GetNB(), 2);
    EXPECT_EQ(taken->GetName(), "x");
    EXPECT_TRUE(mol.IsEmpty());
    EXPECT_EQ(mol.GetNB(), 0);
    EXPECT_EQ(mol.GetName(), "x");
}

TEST_F(kvMoleculeTest, BondLengthStatistics) {
    kvMolecule mol;
    const double xs[] = {0, 1, 3, 6, 10}; // bond lengths 1, 2, 3, 4
    for (double x : xs)
        mol.AddAtom(kvAtom::Create(6, x, 0));
    for (int16_t i = 0; i < 4; ++i)
        mol.AddBond(kvBond_New(i, static_cast<int16_t>(i + 1), 1));
    // The sorted lengths are 1, 2, 3, 4 and the median is the element at 4 / 2 = 2, which is 3.
    // The mean is 10 / 4 = 2.5.
    EXPECT_DOUBLE_EQ(mol.MedianBondLength(), 3.0);
    EXPECT_NEAR(mol.MeanBondLength(), 2.5, 1e-12);
    // Bonds 0 and 3 have lengths 1 and 4. Index 2 / 2 = 1 picks the 4, and no average of the
    // middle pair is taken.
    const kvSet two = SetOf({0, 3});
    EXPECT_DOUBLE_EQ(mol.MedianBondLength(&two), 4.0) << "upper median of an even count";

    kvMolecule atomsOnly;
    atomsOnly.AddAtom(kvAtom::Create(6, 0, 0));
    atomsOnly.AddAtom(kvAtom::Create(6, 3, 4));
    atomsOnly.AddAtom(kvAtom::Create(6, 3, 5));
    // Without bonds the median falls back on atom distances. The value is (5 + 1) / 2 = 3, so the
    // close pair at distance 1 counts once; counting it for both of its atoms would give 7 / 3.
    EXPECT_DOUBLE_EQ(atomsOnly.MedianBondLength(), 3.0) << "mean nearest distance of 5 and 1";

    const kvMolecule empty;
    // With nothing to measure the result is a tiny positive number and not zero, so code that
    // divides by a bond length does not divide by zero.
    EXPECT_EQ(empty.MedianBondLength(), 1e-50);
    EXPECT_EQ(empty.MeanBondLength(), 1e-50);
    EXPECT_EQ(empty.MeanNearestDistance(), 1e-50);
}

TEST_F(kvMoleculeTest, ThirdDimensionCountsOnlyWhenAsked) {
    kvMolecule mol;
    Chain(mol, 2);
    // The bond now spans 1 in x and 1 in z: length 1 in the plane, and the square root of 2 in
    // space.
    mol.GetAtom(1)->SetZ(1.0);
    EXPECT_DOUBLE_EQ(mol.MeanBondLength(nullptr, false), 1.0);
    EXPECT_DOUBLE_EQ(mol.MeanBondLength(nullptr, true), std::sqrt(2.0));
}

TEST_F(kvMoleculeTest, AddDelocAtomRejectsEmptyAndOutOfRangeBondSets) {
    kvMolecule mol;
    Chain(mol, 3);
    // Three atoms give bonds 0 and 1, so {1, 2} reaches past the end. The empty set is refused
    // with the same message.
    for (const kvSet& bonds : {SetOf({1, 2}), SetOf({})}) {
        kvErr* slot = nullptr;
        EXPECT_EQ(mol.AddDelocAtom(bonds, -1, &slot), -1);
        const auto err = Take(slot);
        ASSERT_NE(err, nullptr);
        EXPECT_EQ(err->Text(), "Bond list is out of range");
    }
    // A refused call leaves no half-made atom behind, which is why the next successful call
    // returns index 3.
    EXPECT_EQ(mol.GetNA(), 3);
    EXPECT_EQ(mol.AddDelocAtom(SetOf({0, 1}), -1, kvErr_Throw), 3);
    EXPECT_TRUE(mol.GetAtom(3)->IsDeloc());
    EXPECT_EQ(mol.GetAtom(3)->GetCharge(), -1);
}

TEST_F(kvMoleculeTest, AddMoleculeWithSubsetAppendsAtomsAndTheBondsAmongThem) {
    kvMolecule src;
    Chain(src, 6);
    // The chain of six already uses bond numbers 0 to 4.
    src.AddBond(kvBond_New(2, 5, 2)); // bond 5
    src.GetAtom(2)->SetMappedAtom(5 + 1);
    src.GetAtom(5)->SetMappedAtom(0 + 1); // partner 0 is not taken

    kvMolecule dst;
    Chain(dst, 3);
    std::vector<int16_t> atomMap, bondMap;
    const kvSet subset = SetOf({2, 5});
    // Of the source bonds only 5 (2-5) has both ends in the subset; those with one end in it are
    // left out. The new objects go after the target's 3 atoms and 2 bonds, so atoms 2 and 5 become
    // 3 and 4, and bond 5 becomes 2.
    dst.MergeMolecule(src, &atomMap, &bondMap, &subset, true);

    ASSERT_EQ(dst.GetNA(), 5);
    ASSERT_EQ(dst.GetNB(), 3);
    EXPECT_EQ(dst.GetBond(2)->GetAtom1(), 3);
    EXPECT_EQ(dst.GetBond(2)->GetAtom2(), 4);
    EXPECT_EQ(dst.GetBond(2)->GetOrder(), 2);
    EXPECT_EQ(atomMap, (std::vector<int16_t>{-1, -1, 3, -1, -1, 4}));
    EXPECT_EQ(bondMap, (std::vector<int16_t>{-1, -1, -1, -1, -1, 2}));
    EXPECT_EQ(dst.GetAtom(3)->GetMappedAtom(), 4 + 1) << "mapping follows into the target";
    EXPECT_EQ(dst.GetAtom(4)->GetMappedAtom(), 0) << "mapping to an atom left behind is cleared";
    EXPECT_EQ(src.GetNA(), 6) << "merging copies";
}

TEST_F(kvMoleculeTest, AddMoleculeRenumbersReferencesIntoTheTarget) {
    kvMolecule src;
    Chain(src, 2);
    src.AddAtom(std::make_unique<kvVarAttachAtom>(SetOf({0, 1}), 0, 0)); // atom 2
    src.AddAtom(std::make_unique<kvQueryAtom>(220, 0, 0));
    // This becomes source atom 4, after the query atom at 3.
    src.AddDelocAtom(SetOf({0}), 0, kvErr_Throw);

    kvMolecule dst;
    Chain(dst, 3); // 3 atoms, 2 bonds
    // AddMolecule empties its source, where MergeMolecule copies. Every atom reference rises by
    // the target's 3 atoms and every bond reference by its 2 bonds: the attachment set {0, 1}
    // becomes {3, 4} and the delocalised bond 0 becomes 2.
    dst.AddMolecule(src, true);

    EXPECT_TRUE(src.IsEmpty());
    EXPECT_EQ(src.GetNB(), 0);
    ASSERT_EQ(dst.GetNA(), 8);
    // The target had no query atom of its own, so the flag must be set as a result of what was
    // added.
    EXPECT_TRUE(dst.ContainsQuery());
    EXPECT_EQ(dst.GetBond(2)->GetAtom1(), 3);
    EXPECT_EQ(dst.GetBond(2)->GetAtom2(), 4);
    EXPECT_EQ(static_cast<kvVarAttachAtom*>(dst.GetAtom(5))->GetAtoms().ToText(false), "3,4");
    kvSet bonds;
    int charge = 0;
    ASSERT_TRUE(dst.GetDelocSystem(7, bonds, charge));
    EXPECT_EQ(bonds.ToText(false), "2");
}

TEST_F(kvMoleculeTest, RemoveAtomsAndBondsClearsMappingsOfPartnersLeftBehind) {
    kvMolecule mol;
    Chain(mol, 4);
    mol.GetAtom(0)->SetMappedAtom(3 + 1);
    mol.GetAtom(3)->SetMappedAtom(0 + 1);
    // Atom 3 takes bond 2 (2-3) with it. The lower counts show that the gaps are already closed on
    // return, so no separate Compact is needed here.
    mol.RemoveAtomsAndBonds(SetOf({3}), kvSet(), true, true);
    EXPECT_EQ(mol.GetNA(), 3);
    EXPECT_EQ(mol.GetNB(), 2);
    EXPECT_EQ(mol.GetAtom(0)->GetMappedAtom(), 0);
}

TEST_F(kvMoleculeTest, DequeryTurnsQueryObjectsIntoPlainOnesAcrossEmptySlots) {
    kvMolecule mol;
    mol.AddAtom(kvAtom::Create(6, 0, 0));
    mol.SetNumAtoms(2); // a hole at 1
    auto list = std::make_unique<kvQueryAtom>(221, 0, 0);
    list->SetCharge(4095);
    mol.AddAtom(std::move(list));
    // A null bond is stored as an empty slot, which puts the query bond at index 1. Dequery must
    // step over holes in both lists.
    mol.AddBond(nullptr);
    mol.AddBond(std::make_unique<kvQueryBond>(0, 2, kvBond_Flex));
    ASSERT_TRUE(mol.ContainsQuery());

    mol.Dequery();
    EXPECT_FALSE(mol.ContainsQuery());
    ASSERT_FALSE(mol.GetAtom(2)->IsQuery());
    // A list atom with no elements in it falls back to carbon, its charge of 4095 is reset to 0,
    // and the flexible bond becomes a single one.
    EXPECT_EQ(mol.GetAtom(2)->GetType(), 6);
    EXPECT_EQ(mol.GetAtom(2)->GetCharge(), 0);
    ASSERT_FALSE(mol.GetBond(1)->IsQuery());
    EXPECT_EQ(mol.GetBond(1)->GetOrder(), kvBond_Single);
}

TEST_F(kvMoleculeTest, DequeryWithoutTheQueryFlagDoesNothing) {
    kvMolecule mol;
    mol.AddAtom(kvAtom::Create(220, 0, 0));
    // Clears the flag by hand while the atom stays a query. Dequery goes by the flag alone and
    // does not look at the atoms, so the flag has to be kept right by whoever changes them.
    mol.SetContainsQuery(false);
    mol.Dequery();
    EXPECT_TRUE(mol.GetAtom(0)->IsQuery());
}

TEST_F(kvMoleculeTest, MakeQueryAndSuperatomKeepTheCommonFields) {
    kvMolecule mol;
    Chain(mol, 2);
    mol.GetAtom(1)->SetCharge(1);
    // The atom object in the slot is exchanged for a query atom, with charge and position carried
    // over. Pointers to the atom fetched before the call should not be used afterwards.
    kvQueryAtom* query = mol.MakeQueryAtom(1);
    EXPECT_EQ(mol.GetAtom(1), query);
    EXPECT_EQ(query->GetCharge(), 1);
    EXPECT_EQ(query->GetX(), 1.0);
    EXPECT_EQ(mol.MakeQueryAtom(1), query) << "an existing query atom is returned as it is";
    EXPECT_TRUE(mol.ContainsQuery());

    kvQueryBond* qbond = mol.MakeQueryBond(0);
    EXPECT_EQ(qbond->GetAtom2(), 1);
    EXPECT_TRUE(mol.GetBond(0)->IsQuery());

    kvSuperatom* super = mol.MakeSuperatom(0);
    EXPECT_EQ(super->GetType(), kvType_Superatom);
    EXPECT_EQ(super->GetX(), 0.0);
    EXPECT_NE(mol.MakeSuperatom(0), super) << "always replaced";
}

TEST_F(kvMoleculeTest, SelectionsWithAndWithoutConnectionTable) {
    kvMolecule mol;
    Chain(mol, 4);
    mol.SetNumAtoms(5); // an empty slot the scans skip
    // The same questions are asked twice, first answered by scanning the lists and then with a
    // connection table present. Both ways must give the same sets.
    for (bool withTable : {false, true}) {
        if (withTable) {
            // The second pass trims the empty slot at the end before it builds the table.
            mol.RemoveAtom(4);
            mol.SetNumAtoms(4);
            ASSERT_NE(mol.GetCTab(kvErr_Throw, kvErr_Discard), nullptr);
        }
        const char* name = withTable ? "table" : "scan";
        EXPECT_EQ(mol.NeighbourAtoms(1).ToText(false), "0,2") << name;
        EXPECT_EQ(mol.AtomsOfBonds(SetOf({0, 2})).ToText(false), "0,1,2,3") << name;
        // Touching needs one end in the set, so atom 1 gives bonds 0-1 and 1-2. Within needs both
        // ends, so {1, 2, 3} leaves out bond 0-1.
        EXPECT_EQ(mol.BondsTouching(SetOf({1})).ToText(false), "0,1") << name;
        EXPECT_EQ(mol.BondsWithin(SetOf({1, 2, 3})).ToText(false), "1,2") << name;
    }
}

TEST_F(kvMoleculeTest, AtomsOfTypeLooksIntoElementListsAndSuperatoms) {
    kvMolecule fragment;
    fragment.AddAtom(kvAtom::Create(8, 0, 0));
    kvMolecule mol;
    mol.AddAtom(kvAtom::Create(8, 0, 0));
    auto list = std::make_unique<kvQueryAtom>(221, 0, 0);
    // The list atom matches a type when its set contains it, although its own type is 221.
    list->GetTypes().Add(7);
    list->GetTypes().Add(8);
    mol.AddAtom(std::move(list));
    mol.AddAtom(std::make_unique<kvSuperatom>(fragment, 2));
    mol.AddAtom(kvAtom::Create(7, 0, 0));

    // The last argument decides whether the contents of superatoms are searched. Atom 2 holds the
    // oxygen fragment, so it appears only when that is true.
    EXPECT_EQ(mol.AtomsOfType(8, false).ToText(false), "0,1");
    EXPECT_EQ(mol.AtomsOfType(8, true).ToText(false), "0,1,2");
    // Atom 1 matches through the 7 in its list and atom 3 directly. The superatom holds no 7 or 16
    // and stays out.
    EXPECT_EQ(mol.AtomsOfTypes(SetOf({7, 16}), true).ToText(false), "1,3");
}

TEST_F(kvMoleculeTest, BoundingBoxSkipsDelocalisedDummiesAndEmptySlots) {
    kvMolecule mol;
    mol.AddAtom(kvAtom::Create(6, -1, 2));
    mol.SetNumAtoms(2);
    mol.AddAtom(kvAtom::Create(6, 3, -4));
    mol.GetAtom(2)->SetZ(0.5);
    mol.AddBond(kvBond_New(0, 2, 1));
    mol.AddDelocAtom(SetOf({0}), 0, kvErr_Throw);
    // Placed far outside on purpose: if the delocalised atom counted, the upper corner would be at
    // 100.
    mol.GetAtom(3)->SetPos({100, 100});

    kvPoint3 lo, hi;
    mol.BoundingBox(lo, hi);
    EXPECT_EQ(lo, kvPoint3(-1, -4, 0));
    EXPECT_EQ(hi, kvPoint3(3, 2, 0.5));
    double w = 0, h = 0;
    mol.Extent(w, h);
    EXPECT_EQ(w, 4.0);
    EXPECT_EQ(h, 6.0);
    // An empty set is not the same as no set: it selects no atoms, and the width is 0.
    mol.Extent(w, h, &kvEmptySet);
    EXPECT_EQ(w, 0.0);

    EXPECT_TRUE(mol.Has3DCoords()) << "the scan passes the empty slot";
    const kvMolecule empty;
    // The corners still hold the earlier box, so these checks also show that an empty molecule
    // overwrites them with the origin.
    empty.BoundingBox(lo, hi);
    EXPECT_EQ(lo, kvPoint3());
    EXPECT_EQ(hi, kvPoint3());
}

TEST_F(kvMoleculeTest, ScaleAtomsMultipliesAllThreeCoordinatesOfTheSet) {
    kvMolecule mol;
    Chain(mol, 3);
    mol.GetAtom(2)->SetZ(1);
    const kvSet some = SetOf({2});
    // Scaling is about the origin: (2, 0, 1) becomes (4, 0, 2). Atom 1 is outside the set and does
    // not move.
    mol.ScaleAtoms(2.0, &some);
    EXPECT_EQ(mol.AtomPosition3D(2), kvPoint3(4, 0, 2));
    EXPECT_EQ(mol.AtomPos(1), kvPoint2(1, 0));
}

TEST_F(kvMoleculeTest, UnbuildableTableIsReportedAsCouldNotMakeSenseOfMolecule) {
    kvMolecule mol;
    Chain(mol, 5);
    // The chain has atoms 0 to 4, so an end at atom 7 cannot be resolved.
    mol.AddBond(kvBond_New(1, 7, 1));
    kvErr* slot = nullptr;
    EXPECT_EQ(mol.GetCTab(&slot, kvErr_Discard), nullptr);
    const auto err = Take(slot);
    ASSERT_NE(err, nullptr);
    // The general error 2016 wraps the specific one, 2011, as its cause. With the throwing
    // argument the same failure arrives as an exception.
    EXPECT_EQ(err->Code(), 2016);
    ASSERT_NE(err->GetCause(), nullptr);
    EXPECT_EQ(err->GetCause()->Code(), 2011);
    EXPECT_FALSE(mol.HasCTab());
    EXPECT_THROW(mol.GetCTab(kvErr_Throw, kvErr_Discard), kvErr2);
}

TEST_F(kvMoleculeTest, UnperceivableMoleculeIsRefusedUntilDiscarded) {
    kvMolecule mol;
    Chain(mol, 2);
    mol.SetUnperceivable(true);
    kvErr* slot = nullptr;
    // The flag is tested before any work, so a molecule once marked as hopeless is not tried again
    // and gets no table.
    EXPECT_EQ(mol.Perceive(&slot), nullptr);
    const auto err = Take(slot);
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(err->Text(), "Unperceivable structure");
    EXPECT_FALSE(mol.HasCTab()) << "nothing is built";

    // Discarding also clears the mark, which lets the molecule be tried again, for example after
    // an edit.
    mol.DiscardPerception();
    EXPECT_FALSE(mol.IsUnperceivable());
    mol.DiscardPerception(true);
    EXPECT_TRUE(mol.HasCTab()) << "rebuild makes the table again";
}

TEST_F(kvMoleculeTest, IndexChecksTreatIndicesAsSixteenBit) {
    kvMolecule mol;
    Chain(mol, 3);
    EXPECT_TRUE(mol.IsValidAtomIndex(2));
    EXPECT_FALSE(mol.IsValidAtomIndex(3));
    EXPECT_FALSE(mol.IsValidAtomIndex(-1));
    // 65537 keeps only its low 16 bits, which gives 1, a valid index in a molecule of three atoms.
    EXPECT_TRUE(mol.IsValidAtomIndex(65536 + 1)) << "compared as a signed 16-bit number";
}

TEST_F(kvMoleculeTest, PerceptionIsCachedUntilDiscarded) {
    kvMolecule mol;
    Chain(mol, 3);
    kvPerception* first = mol.PerceiveOrThrow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(mol.HasPerception());
    // The same pointer shows that the second call returns the stored result and does not compute a
    // new one.
    EXPECT_EQ(mol.Perceive(kvErr_Throw), first);
    mol.DiscardPerception();
    EXPECT_FALSE(mol.HasCTab());
    EXPECT_FALSE(mol.HasPerception());
}

TEST_F(kvMoleculeTest, WarningOfTheBuildKeepsTheTableButPerceivesNothing) {
    kvMolecule mol;
    Chain(mol, 2);
    // A bond from an atom to itself is a warning and not an error: the first argument, which
    // throws on errors, stays quiet, the second receives the warning, and a table is still
    // returned.
    mol.AddBond(kvBond_New(1, 1, 1));
    kvErr* warning = nullptr;
    kvCTab* table = mol.GetCTab(kvErr_Throw, &warning);
    ASSERT_NE(table, nullptr);
    const auto err = Take(warning);
    ASSERT_NE(err, nullptr);
    EXPECT_NE(err->Text().find("bonded to itself"), std::string::npos) << err->Text();
    // Returns null without throwing, even with the throwing argument, so callers have to check the
    // result. The molecule is not marked unperceivable either.
    EXPECT_EQ(mol.Perceive(kvErr_Throw), nullptr) << "a bad table is not perceived";
    EXPECT_FALSE(mol.IsUnperceivable());
}

TEST_F(kvMoleculeTest, AddAtomRefusesBeyondSixteenBitNumbers) {
    kvMolecule mol;
    // Indices are signed 16-bit, so 32767 slots is the limit. Past it AddAtom and AddBond return
    // -1 and leave the counts alone, and asking for 40000 slots does not raise the number.
    mol.SetNumAtoms(32767);
    mol.SetNumBonds(32767);
    EXPECT_EQ(mol.AddAtom(kvAtom::Create(6, 0, 0)), -1);
    EXPECT_EQ(mol.AddBond(kvBond_New(0, 1, 1)), -1);
    EXPECT_EQ(mol.GetNA(), 32767);
    mol.SetNumAtoms(40000);
    EXPECT_EQ(mol.GetNA(), 32767);
}

} // namespace
