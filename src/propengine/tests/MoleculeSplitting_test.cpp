/*
 * Checks how a model read from molfile text is split into molecules, completed with hydrogens and
 * weighed. The tests write a small molfile, read it into a CDrawAction and then call Rozklad,
 * AddHydrogens_2D or MOL_WEIGTH on it. Atoms, neighbour slots and molecules are numbered from 1,
 * and MoleculeEnds[i] is the number of the last atom of molecule i. The tests therefore look
 * mainly at renumbering: ends, neighbour entries and atom order must stay in step whenever atoms
 * move or are added.
 */
#include "propengine/AtomTypes.h"
#include "propengine/LibraryState.h"
#include "propengine/Molecule.h"
#include "propengine/tests/MolfileText.h"

#include <gtest/gtest.h>

using namespace propengine;
using namespace propengine_test;

namespace {

// ASSERT_TRUE needs a void function and leaves only this helper on failure; the calling test runs
// on.
void Read(CMolUnit& m, const std::string& text) { ASSERT_TRUE(m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(text.c_str())); }

int CountOfType(const CMolUnit& m, int type)
{
    int count = 0;
    // The comparison adds 0 or 1 for each atom, over atoms 1 to AllocatedAtoms.
    for (int a = 1; a <= m.AllocatedAtoms; ++a) count += m.Atom(a).AtomType == type;
    return count;
}

} // namespace

TEST(Rozklad, InterleavedPartsBecomeContiguousMolecules)
{
    CDrawAction m;
    // Bonds 1-3 and 2-4 interleave the two parts. O and S become atoms 1 and 2, N and CL atoms 3
    // and 4, so the molecules end at 2 and 4.
    Read(m, MolfileText(Atoms({"O", "N", "S", "CL"}), {{1, 3, 1}, {2, 4, 1}}));
    m.Rozklad();
    ASSERT_EQ(m.MoleculeCount, 2);
    EXPECT_EQ(m.MoleculeEnds[1], 2);
    EXPECT_EQ(m.MoleculeEnds[2], 4);
    const char* symbols[] = {"O", "S", "N", "CL"};
    for (int a = 1; a <= 4; ++a) {
        EXPECT_EQ(m.Atom(a).Symbol.View(), symbols[a - 1]) << a;
        EXPECT_EQ(m.Atom(a).Mark, 1) << a;
        ASSERT_EQ(m.Atom(a).NeighbourCount, 1) << a;
    }
    // Neighbour entries must follow the move: S was atom 3 and is now atom 2, so the entry of O
    // changes from 3 to 2.
    EXPECT_EQ(m.Atom(1).Neighbours[1], 2);
    EXPECT_EQ(m.Atom(2).Neighbours[1], 1);
    EXPECT_EQ(m.Atom(3).Neighbours[1], 4);
    EXPECT_EQ(m.Atom(4).Neighbours[1], 3);
}

TEST(Rozklad, IsolatedAtomBetweenBondedOnes)
{
    CDrawAction m;
    // The lone N lies between the bonded O and S. S moves up to 2 and N goes behind it to 3, which
    // gives ends 2 and 3.
    Read(m, MolfileText(Atoms({"O", "N", "S"}), {{1, 3, 1}}));
    m.Rozklad();
    ASSERT_EQ(m.MoleculeCount, 2);
    EXPECT_EQ(m.MoleculeEnds[1], 2);
    EXPECT_EQ(m.MoleculeEnds[2], 3);
    EXPECT_EQ(m.Atom(2).Symbol.View(), "S");
    EXPECT_EQ(m.Atom(3).Symbol.View(), "N");
    EXPECT_EQ(m.Atom(1).Neighbours[1], 2);
    EXPECT_EQ(m.Atom(2).Neighbours[1], 1);
    EXPECT_EQ(m.Atom(3).NeighbourCount, 0);
}

TEST(Rozklad, ConnectedStructureKeepsItsNumbering)
{
    CDrawAction m;
    // The bonds reach atom 3 before atom 2, yet the numbering must not follow the order in which a
    // walk along the bonds meets the atoms.
    Read(m, MolfileText(Atoms({"C", "O", "C", "N"}), {{1, 3, 1}, {3, 2, 2}, {3, 4, 1}}));
    m.Rozklad();
    ASSERT_EQ(m.MoleculeCount, 1);
    EXPECT_EQ(m.MoleculeEnds[1], 4);
    const char* symbols[] = {"C", "O", "C", "N"};
    for (int a = 1; a <= 4; ++a) {
        EXPECT_EQ(m.Atom(a).Symbol.View(), symbols[a - 1]) << a;
        EXPECT_EQ(m.Atom(a).Mark, 1) << a;
    }
    // Neighbours keep the order of the bond lines: atom 3 is bonded to 1, 2 and 4, so slot 2 holds
    // atom 2.
    EXPECT_EQ(m.Atom(3).Neighbours[2], 2);

    CDrawAction empty;
    empty.Rozklad();
    EXPECT_EQ(empty.MoleculeCount, 0);
}

TEST(Rozklad, AtMost500Molecules)
{
    std::vector<AtomLine> atoms(600, AtomLine{"C"});
    CDrawAction m;
    // Only 599 and 600 are bonded, which makes 598 single atoms and one pair, 599 parts in all.
    // The first 499 molecules hold one atom each and molecule 500 takes all the rest, atoms 500 to
    // 600.
    Read(m, MolfileText(atoms, {{600, 599, 1}}));
    m.Rozklad();
    EXPECT_EQ(m.MoleculeCount, 500);
    EXPECT_EQ(m.MoleculeEnds[499], 499);
    EXPECT_EQ(m.MoleculeEnds[500], 600);
}

TEST(AddHydrogens, BareCarbonGetsFour)
{
    CDrawAction m;
    Read(m, MolfileText(Atoms({"C"}), {}));
    // The result is the number of atoms added; here 1 + 4 gives the new end and atom count of 5.
    EXPECT_EQ(m.AddHydrogens_2D(1), 4);
    EXPECT_EQ(m.MoleculeEnds[1], 5);
    EXPECT_EQ(m.AllocatedAtoms, 5);
    EXPECT_EQ(m.Atom(1).NeighbourCount, 4);
    for (int a = 2; a <= 5; ++a) {
        EXPECT_EQ(m.Atom(a).AtomType, kTypeH) << a;
        EXPECT_EQ(m.Atom(a).AtomicNumber, 1) << a;
        EXPECT_EQ(m.Atom(a).Colour, AtomTypeTable[kTypeH].TypeColour) << a;
        ASSERT_EQ(m.Atom(a).NeighbourCount, 1) << a;
        EXPECT_EQ(m.Atom(a).Neighbours[1], 1) << a;
        EXPECT_EQ(m.Atom(a).BondOrders[1], 1) << a;
        // Slots follow the order of addition, so hydrogen a sits in slot a - 1 of the carbon: atom
        // 2 in slot 1, atom 5 in slot 4.
        EXPECT_EQ(m.Atom(1).Neighbours[a - 1], a) << a;
    }
    // A completed molecule gets no more atoms.
    EXPECT_EQ(m.AddHydrogens_2D(1), 0);
    EXPECT_EQ(m.AllocatedAtoms, 5);
}

TEST(AddHydrogens, EtheneNeedsNoSecondPass)
{
    CDrawAction m;
    Read(m, MolfileText(Atoms({"C", "C"}), {{1, 2, 2}}));
    // Each carbon gets two hydrogens beside its double bond, and no free valence marker is left
    // over.
    EXPECT_EQ(m.AddHydrogens_2D(1), 4);
    EXPECT_EQ(CountOfType(m, kTypeH), 4);
    EXPECT_EQ(CountOfType(m, kTypeFreeValence), 0);
    for (int a = 3; a <= 6; ++a) EXPECT_EQ(m.Atom(a).BondOrders[1], 1) << a;
}

TEST(AddHydrogens, AromaticCarbonWithOneAromaticBond)
{
    CDrawAction m;
    // Bond type 4 makes both carbons CAR, a type with three neighbours. Each has one, so each gets
    // two more atoms, four in all.
    Read(m, MolfileText(Atoms({"C", "C"}), {{1, 2, 4}}));
    ASSERT_EQ(m.Atom(1).AtomType, kTypeCAR);
    EXPECT_EQ(m.AddHydrogens_2D(1), 4);
    // Atom 1 got atoms 3 and 4, atom 2 got 5 and 6; the later of each pair marks
    // the missing bond.
    const int types[] = {kTypeH, kTypeFreeValence, kTypeH, kTypeFreeValence};
    for (int a = 3; a <= 6; ++a) {
        EXPECT_EQ(m.Atom(a).AtomType, types[a - 3]) << a;
        EXPECT_EQ(m.Atom(a).AtomicNumber, 1) << a;
        EXPECT_EQ(m.Atom(a).BondOrders[1], 1) << a;
    }
    EXPECT_EQ(m.Atom(4).Colour, AtomTypeTable[kTypeFreeValence].TypeColour);
}

TEST(AddHydrogens, FreeEndsBecomeMultipleBonds)
{
    // A C2 carbon read with single bonds only: its free end takes the double
    // bond; a C1 carbon likewise the triple bond.
    const struct {
        const char* name;
        const char* symbol;
        uint8_t order;
    } cases[] = {{"C2", "C2", 2}, {"C1", "C1", 3}};
    for (const auto& c : cases) {
        CDrawAction m;
        Read(m, MolfileText(Atoms({c.symbol, "C"}), {{1, 2, 1}}));
        const int added = m.AddHydrogens_2D(1);
        ASSERT_GT(added, 0) << c.name;
        const AtomRecord& atom = m.Atom(1);
        // The last slot holds the neighbour added last, which is where the free valence marker is
        // expected. Its bond order must be the same in the records of both atoms.
        const int last = atom.Neighbours[atom.NeighbourCount];
        EXPECT_EQ(m.Atom(last).AtomType, kTypeFreeValence) << c.name;
        EXPECT_EQ(atom.BondOrders[atom.NeighbourCount], c.order) << c.name;
        EXPECT_EQ(m.Atom(last).BondOrders[1], c.order) << c.name;
    }
}

TEST(AddHydrogens, RefusalsChangeNothing)
{
    CDrawAction m;
    Read(m, MolfileText(Atoms({"C", "LP"}), {{1, 2, 1}}));
    // One LP atom makes the call refuse the whole molecule, although the carbon still has room for
    // hydrogens.
    EXPECT_EQ(m.AddHydrogens_2D(1), -1);
    EXPECT_EQ(m.AllocatedAtoms, 2);
    EXPECT_EQ(m.Atom(1).NeighbourCount, 1);
    EXPECT_EQ(m.AddHydrogens_2D(2), -1); // no molecule 2

    // Untyped atoms, generic types and completed hydrogens get nothing.
    CDrawAction other;
    // No split is made, so all four atoms count as molecule 1. Only C gets hydrogens: it has one
    // neighbour of four, hence 3 added.
    Read(other, MolfileText(Atoms({"D", "NA", "H", "C"}), {{3, 4, 1}}));
    EXPECT_EQ(other.AddHydrogens_2D(1), 3);
    EXPECT_EQ(other.Atom(1).NeighbourCount, 0);
    EXPECT_EQ(other.Atom(2).NeighbourCount, 0);
    EXPECT_EQ(other.Atom(3).NeighbourCount, 1);

    // No room for the hydrogens in the model: -1 and nothing added.
    CDrawAction full;
    Read(full, MolfileText(Atoms({"C"}), {}));
    // NewAtom only allocates, so the second molecule is entered by hand below. With 1 + 1998 =
    // 1999 atoms, the four hydrogens of the carbon would go past the limit of 2000.
    ASSERT_TRUE(full.NewAtom(1998));
    full.MoleculeCount = 2;
    full.MoleculeEnds[2] = 1999;
    LastErrorCode = 0;
    EXPECT_EQ(full.AddHydrogens_2D(1), -1);
    EXPECT_EQ(LastErrorCode, 2);
    EXPECT_EQ(full.AllocatedAtoms, 1999);
    EXPECT_EQ(full.Atom(1).NeighbourCount, 0);
}

TEST(AddHydrogens, LaterMoleculesMoveUp)
{
    CDrawAction m;
    Read(m, MolfileText(Atoms({"O"}), {}));
    Read(m, MolfileText(Atoms({"CL", "BR"}), {{1, 2, 1}}));
    ASSERT_EQ(m.MoleculeEnds[2], 3);
    // The two hydrogens are placed directly behind O as atoms 2 and 3. CL moves from 2 to 4 and BR
    // from 3 to 5, and both their neighbour entries and the end of molecule 2 rise by 2.
    EXPECT_EQ(m.AddHydrogens_2D(1), 2);
    EXPECT_EQ(m.MoleculeEnds[1], 3);
    EXPECT_EQ(m.MoleculeEnds[2], 5);
    EXPECT_EQ(m.Atom(2).AtomType, kTypeH);
    EXPECT_EQ(m.Atom(3).AtomType, kTypeH);
    EXPECT_EQ(m.Atom(4).Symbol.View(), "CL");
    EXPECT_EQ(m.Atom(4).Neighbours[1], 5);
    EXPECT_EQ(m.Atom(5).Neighbours[1], 4);
}

TEST(MolecularWeight, WaterAndEmptyMolecules)
{
    CDrawAction m;
    Read(m, MolfileText(Atoms({"O", "H", "H"}), {{1, 2, 1}, {1, 3, 1}}));
    const long double o = Real6::From(15.9994L).Value();
    const long double h = Real6::From(1.00794L).Value();
    // Real6 rounds after each addition, so exact equality holds only when the sum is rebuilt with
    // the same steps in the same order: O, then one H, then the other.
    EXPECT_EQ(m.MOL_WEIGTH(1), Real6::From(Real6::From(o + h).Value() + h));
    EXPECT_NEAR(static_cast<double>(m.MOL_WEIGTH(1).Value()), 2 * 1.00794 + 15.9994, 1e-9);
    EXPECT_EQ(m.Atom(1).HydrogenCount, 2);
    // A molecule number beyond MoleculeCount gives zero instead of an error.
    EXPECT_TRUE(m.MOL_WEIGTH(2).IsZero());

    // An atom without an element counts as hydrogen.
    CDrawAction odd;
    Read(odd, MolfileText(Atoms({"D"}), {}));
    EXPECT_EQ(odd.MOL_WEIGTH(1), Real6::From(1.00794L));
}
