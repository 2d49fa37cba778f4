/*
 * Tests the free helper functions that work on a whole molecule: ring counts, hydrogen checks,
 * query-like atoms and bonds, selections and atom mappings. Molecules come from short SMILES
 * strings or are built by hand, and results are compared as numbers or as set text, where "1-2" is
 * a range.
 */
#include "core/kvMoleculeUtils.h"

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvMolecule.h"
#include "perception/tests/kvTestSmiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The counts equal bonds - atoms + components: the last case has 8 atoms and 12 bonds in one
// piece, so 12 - 8 + 1 = 5. Perceiving first must not change the answer.
TEST(kvRingCount, CircuitRankAndPerceivedRings) {
    const struct {
        const char* smiles;
        bool perceive;
        int rings;
    } cases[] = {
        {"c1ccc2ccccc2c1", false, 2}, {"c1ccc2ccccc2c1", true, 2},      {"c1ccccc1.c1ccccc1", false, 2},
        {"CCO.C1CC1", false, 1},      {"C12C3C4C1C5C2C3C45", false, 5},
    };
    for (const auto& c : cases) {
        auto mol = kvtest::FromSmiles(c.smiles);
        if (c.perceive) mol->PerceiveOrThrow();
        EXPECT_EQ(kvRingCount(*mol), c.rings) << c.smiles << (c.perceive ? " perceived" : "");
    }
    kvMolecule empty;
    EXPECT_EQ(kvRingCount(empty), 0);
}

TEST(kvIsRemovableHydrogen, OnlyPlainTerminalHydrogens) {
    const struct {
        const char* smiles;
        int16_t atom;
        bool removable;
    } cases[] = {
        {"[H]C", 0, true},       {"[H][H]", 0, false}, {"[H+]C", 0, false}, {"[2H]C", 0, false},
        {"[H][#225]", 0, false}, {"C[H]C", 1, false},  {"[H]", 0, false},   {"CC", 0, false},
    };
    for (const auto& c : cases) {
        auto mol = kvtest::FromSmiles(c.smiles);
        EXPECT_EQ(kvIsRemovableHydrogen(*mol, c.atom), c.removable) << c.smiles;
    }
}

TEST(kvMoleculeUtils, QueryLikeAtomsAndBonds) {
    kvMolecule m;
    m.AddAtom(kvAtom::Create(6, 0, 0));
    m.AddAtom(kvAtom::Create(222, 0, 0)); // any halogen
    m.AddAtom(kvAtom::Create(220, 0, 0)); // query
    m.AddAtom(kvAtom::Create(7, 0, 0));
    m.AddBond(kvBond_New(0, 1, 1));
    m.AddBond(kvBond_New(1, 2, 0));
    m.AddBond(kvBond_New(2, 3, 7));
    EXPECT_EQ(kvQueryLikeAtoms(m).ToText(), "1-2");
    EXPECT_EQ(kvQueryLikeBonds(m).ToText(), "1-2");
    EXPECT_EQ(kvQueryLikeAtoms(m).GetSize(), 4);
}

TEST(kvMoleculeUtils, SelectionAndMappedAtoms) {
    auto mol = kvtest::FromSmiles("CCCC");
    kvSet atoms, bonds;
    const kvSet some = kvSet::Of(1, 2);
    // Only bond 1 (1-2) has both ends in {1, 2}; bonds 0 and 2 have one end outside. A null
    // selection means the whole molecule.
    kvSelectionAtomsAndBonds(*mol, &some, atoms, bonds);
    EXPECT_EQ(atoms.ToText(), "1-2");
    EXPECT_EQ(bonds.ToText(), "1");
    kvSelectionAtomsAndBonds(*mol, nullptr, atoms, bonds);
    EXPECT_EQ(atoms.ToText(), "0-3");
    EXPECT_EQ(bonds.ToText(), "0-2");

    EXPECT_FALSE(kvHasMappedAtoms(*mol));
    mol->GetAtom(3)->SetMappedAtom(1);
    // Atom 3 keeps its mapping, so the scan has to get past the null slot 0 to find it.
    mol->RemoveAtom(0); // empty slots are skipped
    EXPECT_TRUE(kvHasMappedAtoms(*mol));
}
} // namespace
