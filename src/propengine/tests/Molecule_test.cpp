/*
 * Checks the storage that the reader and the perception code build on: the atom slots of a model,
 * the tables of atom types and elements, and the results record. The model tests drive NewAtom,
 * DelAtom and DelAllAtoms directly, without a molfile, and follow AllocatedAtoms through them. The
 * table tests pin single rows, because type codes are used as indices into several tables at once.
 */
#include "propengine/AtomTypes.h"
#include "propengine/LibraryState.h"
#include "propengine/Molecule.h"

#include <gtest/gtest.h>

using namespace propengine;

TEST(MoleculeModel, NewModelIsEmpty)
{
    CDrawAction molecule;
    EXPECT_EQ(molecule.MoleculeCount, 0);
    EXPECT_EQ(molecule.AllocatedAtoms, 0);
    // Slot 0 exists but stays empty, since atoms are numbered from 1; a new model holds no atom
    // records at all.
    for (int i = 0; i <= kMaxAtoms; ++i) ASSERT_FALSE(molecule.Atoms[i]) << i;
    EXPECT_TRUE(molecule.Rings && molecule.Cycles && molecule.AtomRingBonds);
}

TEST(MoleculeModel, NewAtomDelAtomAndDelAllAtoms)
{
    CDrawAction molecule;
    ASSERT_TRUE(molecule.NewAtom(3));
    EXPECT_EQ(molecule.AllocatedAtoms, 3);
    // Allocating atoms does not make a molecule; whoever calls NewAtom sets MoleculeCount and
    // MoleculeEnds.
    EXPECT_EQ(molecule.MoleculeEnds[1], 0);
    molecule.Atom(2).Symbol.Assign("C");
    molecule.Atom(2).NeighbourCount = 2;
    molecule.DelAtom(2);
    EXPECT_EQ(molecule.AllocatedAtoms, 1);
    EXPECT_FALSE(molecule.Atoms[2]);
    ASSERT_TRUE(molecule.NewAtom(2));
    // A slot that is used again must start blank: the symbol C and the two neighbours set before
    // the deletion are gone.
    EXPECT_TRUE(molecule.Atom(2).Symbol.Empty());
    EXPECT_EQ(molecule.Atom(2).NeighbourCount, 0);
    EXPECT_TRUE(molecule.NewAtom(0));
    EXPECT_EQ(molecule.AllocatedAtoms, 3);

    // Two molecules of 5 and 4 atoms.
    molecule.DelAllAtoms();
    molecule.NewAtom(9);
    molecule.MoleculeCount = 2;
    molecule.MoleculeEnds[1] = 5;
    molecule.MoleculeEnds[2] = 9;
    molecule.DelAllAtoms();
    EXPECT_EQ(molecule.AllocatedAtoms, 0);
    EXPECT_EQ(molecule.MoleculeCount, 0);
    EXPECT_EQ(molecule.MoleculeEnds[1], 0);
    EXPECT_EQ(molecule.MoleculeEnds[2], 0);
    EXPECT_FALSE(molecule.Atoms[1]);
    // Clearing a model that is already empty is allowed and changes nothing.
    molecule.DelAllAtoms();
    EXPECT_EQ(molecule.AllocatedAtoms, 0);
}

TEST(MoleculeModel, RefusesMoreThan2000Atoms)
{
    CDrawAction molecule;
    ASSERT_TRUE(molecule.NewAtom(1999));
    // 1999 + 2 = 2001 exceeds the limit, so the request is refused as a whole and no atom is
    // added; a single atom still fits.
    EXPECT_FALSE(molecule.NewAtom(2));
    EXPECT_EQ(molecule.AllocatedAtoms, 1999);
    EXPECT_TRUE(molecule.NewAtom(1));
    // Atom() checks its number and throws outside 1 to 2000, so 0 is refused as well.
    EXPECT_THROW(molecule.Atom(2001), std::out_of_range);
    EXPECT_THROW(molecule.Atom(0), std::out_of_range);
}

TEST(AtomTypeTable, Contents)
{
    const struct {
        int code;
        const char* symbol;
        int atomicNumber, colour, neighbours;
    } rows[] = {
        {0, "", 6, 10, 0},     {1, "C3", 6, 7, 4},    {5, "CAR", 6, 7, 3},   {15, "DU", 0, 13, 0},
        {24, "CL", 17, 2, 1},  {34, "LP", 0, 13, 1},  {35, "~", 0, 12, 1},   {38, "B3", 5, 14, 4},
        {52, "TE", 52, 14, 2}, {53, "DU", 0, 13, 0},  {101, "DU", 0, 13, 4}, {102, "HE", 2, 13, 4},
        {103, "LI", 3, 13, 4}, {106, "DU", 0, 13, 4}, {111, "NA", 11, 13, 4}, {182, "DU", 0, 13, 4},
        {192, "U", 92, 13, 4},
    };
    // One code must give matching entries in AtomTypeTable and CoordinationTable. DU appears under
    // several codes, so a symbol alone does not identify a row.
    for (const auto& r : rows) {
        EXPECT_EQ(AtomTypeTable[r.code].TypeSymbol.View(), r.symbol) << r.code;
        EXPECT_EQ(AtomTypeTable[r.code].TypeAtomicNumber, r.atomicNumber) << r.code;
        EXPECT_EQ(AtomTypeTable[r.code].TypeColour, r.colour) << r.code;
        EXPECT_EQ(CoordinationTable[r.code], r.neighbours) << r.code;
    }
    // Entry 0 carries the mass of hydrogen, which is why an atom without an element weighs as much
    // as H.
    EXPECT_EQ(ElementTable()[0].Mass, ElementTable()[1].Mass);
    EXPECT_EQ(ElementTable()[104].Symbol.View(), "Ku");
    EXPECT_EQ(ElementTable()[6].Mass, Real6::From(12.011L));
}

TEST(AtomTypeTable, FindElementNumber)
{
    const struct {
        const char* symbol;
        // Case does not matter, and 0 means no element. Type symbols such as CAR or LP are not
        // elements, so they give 0 too.
        int number;
    } cases[] = {{"cl", 17}, {"CL", 17}, {"Cl", 17}, {"KU", 104}, {"H", 1}, {"u", 92},
                 {"CAR", 0}, {"nar", 0}, {"D", 0},   {"", 0},    {"LP", 0}, {"Xx", 0}};
    for (const auto& c : cases) EXPECT_EQ(FindElementNumber(c.symbol), c.number) << c.symbol;
}

TEST(LoadTypeTables, AllocatesTheResultsRecord)
{
    LoadTypeTables();
    ASSERT_TRUE(EstimationResults);
    EXPECT_EQ(EstimationResults->Entries.size(), 18u);
    // The release must also reset the pointer, so that it can be tested for empty afterwards.
    ReleaseTypeTables();
    EXPECT_FALSE(EstimationResults);
}
