// Atoms, bonds and the special atom kinds: defaults, creation, flag layout,
// wedge direction, cloning and the renumbering of outer-molecule references.
#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvDelocAtom.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"
#include "core/kvQueryAtom.h"
#include "core/kvQueryBond.h"
#include "core/kvSuperatom.h"
#include "core/kvVarAttachAtom.h"

#include <gtest/gtest.h>

namespace {

void EnsureBuiltInTable() {
    // The built-in table has 103 elements; another count means it is not loaded as these tests
    // need it, so it is loaded again.
    if (kvPeriodicTable::Instance().Count() != 103) kvPeriodicTable::Instance().LoadBuiltIn();
}

TEST(kvAtomTest, NewAtomsAndBondsStartWithUnperceivedStereoAndNoImportedHydrogens) {
    const kvAtom atom;
    EXPECT_EQ(atom.GetNumImportedHs(), -1);
    EXPECT_EQ(atom.GetMstSter(), kvStereo_NotPerceived);
    EXPECT_EQ(atom.GetExtSter(), 0);
    // The MstSter field starts at bit 2 and "not perceived" is code 4, so a new atom's flag word
    // is 16, not 0.
    EXPECT_EQ(atom.GetFlags().Word(), 4u << 2);

    const kvBond bond;
    EXPECT_EQ(bond.GetAtom1(), -1);
    EXPECT_EQ(bond.GetAtom2(), -1);
    EXPECT_EQ(bond.GetMstSter(), kvStereo_NotPerceived);
    EXPECT_EQ(bond.GetExtSter(), 0);
}

TEST(kvAtomTest, ResetRestoresConstructionValues) {
    kvAtom atom(7, 1.0, 2.0);
    atom.SetCharge(1);
    atom.SetNumImportedHs(2);
    atom.SetMappedAtom(3);
    atom.SetLabel("NH");
    // Setting every bit shows that Reset rewrites the whole flag word and not just the fields with
    // setters.
    atom.GetFlags() = 0xFFFFFFFFu;
    atom.Reset();
    EXPECT_EQ(atom.GetType(), 0);
    EXPECT_EQ(atom.GetX(), 0.0);
    EXPECT_EQ(atom.GetCharge(), 0);
    // The values after Reset are not all zero: imported hydrogens go back to -1, the mapped atom
    // to 0.
    EXPECT_EQ(atom.GetNumImportedHs(), -1);
    EXPECT_EQ(atom.GetMappedAtom(), 0);
    EXPECT_TRUE(atom.GetLabel().empty());
    EXPECT_EQ(atom.GetFlags().Word(), 4u << 2);
}

TEST(kvAtomTest, CreateMakesQueryAtomsOnlyForQueryPseudoElements) {
    // Types 220, 221 and 223 give query atoms, but 222 between them does not. Type 233 gives a
    // plain atom that only carries the type number; a kvVarAttachAtom has to be built through its
    // own constructors.
    const struct {
        int type;
        int objectType;
    } cases[] = {
        {6, kvObjType_Atom},        {220, kvObjType_QueryAtom}, {221, kvObjType_QueryAtom},
        {223, kvObjType_QueryAtom}, {222, kvObjType_Atom},      {228, kvObjType_Atom},
        {230, kvObjType_Atom},      {233, kvObjType_Atom},
    };
    for (const auto& c : cases) {
        const auto atom = kvAtom::Create(c.type, 1.5, -2.5);
        // A null result must end the test here, as the next checks use the pointer.
        ASSERT_NE(atom, nullptr);
        EXPECT_EQ(atom->ObjectType(), c.objectType) << "type " << c.type;
        EXPECT_EQ(atom->GetType(), c.type) << "type " << c.type;
        EXPECT_EQ(atom->Pos(), kvPoint2(1.5, -2.5)) << "type " << c.type;
    }
}

TEST(kvAtomTest, FlagFieldsSitAtTheirOwnBitsForAtomsAndBonds) {
    kvAtom atom;
    // New atoms start with 16 in the flag word, so it is cleared before one field's bits can be
    // compared alone.
    atom.GetFlags() = 0;
    atom.SetColored(true);
    EXPECT_EQ(atom.GetFlags().Word(), 1u << 8);
    atom.GetFlags() = 0;
    atom.SetExtSter(kvStereo_Unspecified);
    // ExtSter of an atom starts at bit 11 and the code is 3, so bits 11 and 12 are set.
    EXPECT_EQ(atom.GetFlags().Word(), 3u << 11);
    atom.SetMstSter(kvStereo_P2);
    EXPECT_EQ(atom.GetExtSter(), kvStereo_Unspecified) << "MstSter must not touch ExtSter";

    kvBond bond;
    bond.GetFlags() = 0;
    bond.SetColored(true);
    // Bonds have their own layout: colored is bit 7 here but bit 8 in an atom, and ExtSter starts
    // at bit 12 instead of 11. A mask made for one must not be used on the other.
    EXPECT_EQ(bond.GetFlags().Word(), 1u << 7);
    bond.GetFlags() = 0;
    bond.SetExtSter(kvStereo_P1);
    EXPECT_EQ(bond.GetFlags().Word(), 1u << 12);
    bond.SetHighlighted(true);
    EXPECT_EQ(bond.GetExtSter(), kvStereo_P1);
}

TEST(kvAtomTest, StereoCodeNames) {
    EXPECT_STREQ(kvMstSterName(0), "<incapable>");
    EXPECT_STREQ(kvMstSterName(4), "<unperceived>");
    // MstSter has codes 0 to 4 and ExtSter 0 to 3; the first code past each end gives "?".
    EXPECT_STREQ(kvMstSterName(5), "?");
    EXPECT_STREQ(kvExtSterName(0), "<no value>");
    EXPECT_STREQ(kvExtSterName(3), "<unspecified>");
    EXPECT_STREQ(kvExtSterName(4), "?");
}

TEST(kvBondTest, WedgeCodesFollowTheAtomTheyAreDrawnFrom) {
    // A wedge's direction is kept in the order of the bond's ends, so a wedge drawn from atom 8
    // turns the bond 3-8 into 8-3. Codes that are not wedges keep the order wherever they are
    // drawn from. With -1 no direction is given and the ends stay.
    const struct {
        const char* name;
        int code;
        int16_t from;
        bool stored;
        int16_t first;
    } cases[] = {
        {"wedge from second atom swaps", kvGStereo_Up, 8, true, 8},
        {"hash from second atom swaps", kvGStereo_Down, 8, true, 8},
        {"hollow wedge from second atom swaps", kvGStereo_HollowWedge, 8, true, 8},
        {"either from second atom keeps ends", kvGStereo_Either, 8, true, 3},
        {"wavy from second atom keeps ends", kvGStereo_WavyCut, 8, true, 3},
        {"wedge from first atom keeps ends", kvGStereo_Up, 3, true, 3},
        {"wedge without direction keeps ends", kvGStereo_Up, -1, true, 3},
        {"wedge from a foreign atom is refused", kvGStereo_Up, 5, false, 3},
        {"non-wedge from a foreign atom is stored", kvGStereo_Either, 5, true, 3},
    };
    for (const auto& c : cases) {
        // Each case needs a new bond, because a swap would change the starting order for the next
        // one.
        kvBond bond(3, 8, kvBond_Single);
        EXPECT_EQ(bond.SetGStereo(c.code, c.from), c.stored) << c.name;
        // A refused code leaves the bond as it was, with stereo 0 and its ends in place.
        EXPECT_EQ(bond.GetGStereo(), c.stored ? c.code : 0) << c.name;
        EXPECT_EQ(bond.GetAtom1(), c.first) << c.name;
        EXPECT_EQ(bond.GetAtom2(), c.first == 3 ? 8 : 3) << c.name;
    }
}

TEST(kvBondTest, IsWedgeCode) {
    // Codes 1, 2 and 6 are the wedges, and the loop also shows that the codes around them are not.
    for (int code = 0; code <= 9; ++code)
        EXPECT_EQ(kvBond::IsWedgeCode(code), code == 1 || code == 2 || code == 6) << code;
}

TEST(kvAtomTest, LabelTextShowsLabelThenSymbolAndHidesPlainCarbon) {
    // Symbols such as "N" come from the periodic table, so it must be loaded first.
    EnsureBuiltInTable();
    kvAtom carbon(6, 0, 0);
    EXPECT_EQ(carbon.LabelText(false), "");
    EXPECT_EQ(carbon.LabelText(true), "C");
    EXPECT_EQ(kvAtom(7, 0, 0).LabelText(false), "N");
    // A type the table does not know shows "?" rather than an empty text.
    EXPECT_EQ(kvAtom(300, 0, 0).LabelText(false), "?");
    // A label wins over the symbol, and it also shows on a carbon that would otherwise be hidden.
    carbon.SetLabel("Me");
    EXPECT_EQ(carbon.LabelText(false), "Me");
}

TEST(kvAtomTest, ClonesKeepTheirClassAndData) {
    kvQueryAtom query(221, 1, 2);
    query.GetTypes().Add(7);
    query.SetHCountRange({1, 2});
    kvSet bonds;
    bonds.Add(4);
    // The charge of -1 is base atom data, while the bond set belongs to the derived class; a clone
    // must bring both.
    kvDelocAtom deloc(bonds, -1, 0, 0);
    kvSet atoms;
    atoms.Add(2);
    kvVarAttachAtom attach(atoms, 0, 0);
    kvMolecule fragment;
    fragment.AddAtom(kvAtom::Create(8, 0, 0));
    kvSuperatom super(fragment, 3);
    super.AddLink({1, -1, 0});

    const auto q = query.Clone();
    // The kind is asserted before the cast, because casting a plain atom to the derived class
    // would be undefined behaviour. The other clones below follow the same pattern.
    ASSERT_TRUE(q->IsQuery());
    EXPECT_TRUE(static_cast<kvQueryAtom&>(*q).GetTypes().Contains(7));
    EXPECT_EQ(static_cast<kvQueryAtom&>(*q).GetHCountRange(), (kvRange{1, 2}));
    const auto d = deloc.Clone();
    ASSERT_TRUE(d->IsDeloc());
    EXPECT_EQ(d->GetCharge(), -1);
    EXPECT_TRUE(static_cast<kvDelocAtom&>(*d).GetBonds().Contains(4));
    const auto v = attach.Clone();
    ASSERT_EQ(v->ObjectType(), kvObjType_VarAttachAtom);
    EXPECT_TRUE(static_cast<kvVarAttachAtom&>(*v).GetAtoms().Contains(2));
    const auto s = super.Clone();
    ASSERT_TRUE(s->IsSuperatom());
    const auto& sc = static_cast<kvSuperatom&>(*s);
    EXPECT_EQ(sc.GetType(), kvType_Superatom);
    EXPECT_EQ(sc.GetExternalAnchor(), 3);
    EXPECT_EQ(sc.NumLinks(), 1);
    // The clone brings the inner molecule along: its only atom is still the oxygen added above.
    EXPECT_EQ(sc.GetFragment().GetAtom(0)->GetType(), 8);

    // Query bonds have the same duty: Clone has to return the derived class with its order set and
    // topology.
    kvQueryBond qbond(0, 1, kvBond_Flex);
    qbond.GetOrders().Add(kvBond_Single);
    qbond.SetTopology(kvTopology_Ring);
    const auto qb = qbond.Clone();
    ASSERT_TRUE(qb->IsQuery());
    EXPECT_EQ(qb->ObjectType(), kvObjType_QueryBond);
    EXPECT_EQ(static_cast<kvQueryBond&>(*qb).GetTopology(), kvTopology_Ring);
    EXPECT_TRUE(static_cast<kvQueryBond&>(*qb).GetOrders().Contains(kvBond_Single));
}

TEST(kvQueryAtomTest, NewQueryAtomHasUnsetRangesAndAnEmptyElementList) {
    const kvQueryAtom query;
    EXPECT_FALSE(query.GetHCountRange().IsSet());
    EXPECT_FALSE(query.GetSubCountRange().IsSet());
    EXPECT_FALSE(query.GetRingBondRange().IsSet());
    // An unset range is marked by a low value of -487, so 0 remains usable as a real lower limit.
    EXPECT_EQ(query.GetHCountRange().low, -487);
    EXPECT_TRUE(query.GetTypes().IsEmpty());
    // GetSize is not the number of members: the list is empty and still reports 219.
    EXPECT_EQ(query.GetTypes().GetSize(), 219);
    EXPECT_EQ(query.GetUnsaturation(), 0);
}

TEST(kvVarAttachAtomTest, RenumberDropsRemovedAndUncoveredAtoms) {
    kvSet atoms;
    atoms.Add(2);
    atoms.Add(5);
    atoms.Add(40); // beyond the vector
    kvVarAttachAtom attach(atoms, 0, 0);
    // The vector is indexed by old number and holds the new one. Atom 2 maps to -1 and is dropped,
    // atom 5 becomes 4, and 40 lies past the six entries, so only 4 remains.
    attach.RenumberAtomRefs({0, 1, -1, 2, 3, 4});
    EXPECT_EQ(attach.GetAtoms().ToText(false), "4");
}

TEST(kvVarAttachAtomTest, RemapKeepsOnlyMappedMembers) {
    kvSet atoms;
    atoms.Add(1);
    atoms.Add(2);
    atoms.Add(3);
    kvVarAttachAtom attach(atoms, 0, 0);
    // Atom 1 becomes 7, atom 2 is mapped to -1 and atom 3 is not in the map; the last two are both
    // dropped.
    attach.RemapAtomRefs({{1, 7}, {2, -1}});
    EXPECT_EQ(attach.GetAtoms().ToText(false), "7");
}

TEST(kvSuperatomTest, MapFormLeavesUnmappedAnchorAndVectorFormAlwaysReplaces) {
    kvSuperatom super(kvMolecule(), 4);
    super.AddLink({2, -1, 0});
    super.AddLink({-1, -1, 0});

    // Anchor 4 is not in the map and stays, unlike a member of a kvVarAttachAtom, which would be
    // dropped. Link 0 moves from 2 to 9, and the unconnected link stays at -1.
    super.RemapAtomRefs({{2, 9}});
    EXPECT_EQ(super.GetExternalAnchor(), 4);
    EXPECT_EQ(super.GetLink(0).aExternalConnectingAtom, 9);
    EXPECT_EQ(super.GetLink(1).aExternalConnectingAtom, -1);

    // Entry 4 is -1, so the anchor is lost; entry 9 is 8, so link 0 moves from 9 to 8.
    super.RenumberAtomRefs({0, 1, 2, 3, -1, 4, 5, 6, 7, 8});
    EXPECT_EQ(super.GetExternalAnchor(), -1);
    EXPECT_EQ(super.GetLink(0).aExternalConnectingAtom, 8);

    kvSuperatom outOfRange(kvMolecule(), 12);
    outOfRange.RenumberAtomRefs({0, 1});
    EXPECT_EQ(outOfRange.GetExternalAnchor(), -1) << "a reference beyond the vector maps to none";
}

TEST(kvSuperatomTest, FunctionalNeedsAnchorAndEveryLinkConnected) {
    kvSuperatom super;
    EXPECT_FALSE(super.IsFunctional());
    // The getter returns a reference, so this sets the anchor. Index 0 is a real atom, and only
    // the anchor is needed as long as there are no links.
    super.GetExternalAnchor() = 0;
    EXPECT_TRUE(super.IsFunctional());
    super.AddLink({-1, -1, 0});
    // One link without an outer atom is enough to make the superatom non-functional until it is
    // connected.
    EXPECT_FALSE(super.IsFunctional());
    super.GetLink(0).aExternalConnectingAtom = 1;
    EXPECT_TRUE(super.IsFunctional());
    // FindLink takes the outer atom's index and returns the link's index, or -1 when no link leads
    // to that atom.
    EXPECT_EQ(super.FindLink(1), 0);
    EXPECT_EQ(super.FindLink(2), -1);
}

// Outer molecule: atom 0 carbon, atom 1 the superatom, atom 2 carbon; the
// superatom is bonded to atom 0, and to atom 2 when twoNeighbours.
void BuildOuter(kvMolecule& outer, bool twoNeighbours) {
    outer.AddAtom(kvAtom::Create(6, 0, 0));
    // Makes room for atom 1, which MakeSuperatom then turns into the superatom. This must come
    // before the next AddAtom, so that the second carbon gets index 2.
    outer.SetNumAtoms(2);
    outer.MakeSuperatom(1);
    outer.AddAtom(kvAtom::Create(6, 2, 0));
    outer.AddBond(kvBond_New(0, 1, kvBond_Single));
    if (twoNeighbours) outer.AddBond(kvBond_New(1, 2, kvBond_Single));
}

TEST(kvSuperatomTest, SetExternalAnchorConnectsLinksOnlyWithASingleNeighbour) {
    EnsureBuiltInTable();
    for (bool two : {false, true}) {
        kvMolecule outer;
        BuildOuter(outer, two);
        // The cast relies on BuildOuter having made atom 1 a superatom.
        auto& super = static_cast<kvSuperatom&>(*outer.GetAtom(1));
        super.AddLink({-1, -1, 0});
        super.SetExternalAnchor(outer, 1);
        EXPECT_EQ(super.GetExternalAnchor(), 1);
        // With one neighbour the open link can only lead to atom 0, so it is connected to it. With
        // two the choice is not clear, and the link stays at -1 while the anchor is set in both
        // cases.
        EXPECT_EQ(super.GetLink(0).aExternalConnectingAtom, two ? -1 : 0)
            << (two ? "two neighbours" : "one neighbour");
    }
}

} // namespace
