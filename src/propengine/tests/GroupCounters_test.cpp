/*
 * Checks the functional-group counters and the first-order connectivity term on small molecules
 * whose right answers can be worked out by hand. Each test loads or builds a molecule, adds
 * hydrogens or runs perception as needed, then calls counters for molecule 1. The counters also
 * leave marks on atoms and, for nitro groups, depend on bond codes set by an earlier call, so the
 * order of calls within a test matters.
 */
#include "propengine/Molecule.h"
#include "propengine/tests/MolfileText.h"
#include "propengine/tests/PerceptionFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace propengine;
using namespace propengine_test;

namespace {
using Counter = int32_t (CBaseFunc::*)(uint8_t);

// Nitromethane drawn with two N=O double bonds, hydrogens added.
bool ReadNitromethane(CDrawAction& m)
{
    if (!ReadOne(m, MolfileText(Atoms({"C", "N", "O", "O"}), {{1, 2, 1}, {2, 3, 2}, {2, 4, 2}}))) return false;
    // Exactly three hydrogens must be added, all on the carbon: the nitrogen, already at five
    // bonds, and the double-bonded oxygens take none.
    return m.AddHydrogens_2D(1) == 3 && Perceive(m, 1) == 0;
}
} // namespace

TEST(GroupCounters, Counts)
{
    // One molecule, one counter and the count it must return. Rows expecting 0 guard against
    // overlap: the acid group of acetic_acid counts once as COOH_ALIPHATIC and not again as an
    // alcohol, ester or ketone.
    struct Case {
        const char* name;
        Counter counter;
        const char* counterName;
        int expected;
    } cases[] = {
        {"acetic_acid", &CBaseFunc::COOH_ALIPHATIC, "COOH_ALIPHATIC", 1},
        {"acetic_acid", &CBaseFunc::OH_ALCOHOLS, "OH_ALCOHOLS", 0},
        {"acetic_acid", &CBaseFunc::COO_ALIPHATIC, "COO_ALIPHATIC", 0},
        {"acetic_acid", &CBaseFunc::CO_ALIPHATIC, "CO_ALIPHATIC", 0},
        {"ethyl_acetate", &CBaseFunc::COO_ALIPHATIC, "COO_ALIPHATIC", 1},
        {"ethyl_acetate", &CBaseFunc::O_NONRING, "O_NONRING", 0},
        {"diethyl_ether", &CBaseFunc::O_NONRING, "O_NONRING", 1},
        {"tetrahydrofuran", &CBaseFunc::O_RING, "O_RING", 1},
        {"tetrahydrofuran", &CBaseFunc::O_NONRING, "O_NONRING", 0},
        {"furan", &CBaseFunc::O_RING, "O_RING", 1},
        {"furan", &CBaseFunc::O_RING_FURAN, "O_RING_FURAN", 1},
        {"tetrahydrofuran", &CBaseFunc::O_RING_FURAN, "O_RING_FURAN", 0},
        {"ethanol", &CBaseFunc::OH_ALCOHOLS, "OH_ALCOHOLS", 1},
        {"phenol", &CBaseFunc::OH_PHENOLS, "OH_PHENOLS", 1},
        {"phenol", &CBaseFunc::OH_ALCOHOLS, "OH_ALCOHOLS", 0},
        {"butanedial", &CBaseFunc::CHO_ALIPHATIC, "CHO_ALIPHATIC", 2},
        {"benzaldehyde", &CBaseFunc::CHO_AROMATIC, "CHO_AROMATIC", 1},
        {"benzaldehyde", &CBaseFunc::CHO_ALIPHATIC, "CHO_ALIPHATIC", 0},
        {"benzoic_acid", &CBaseFunc::COOH_AROMATIC, "COOH_AROMATIC", 1},
        {"benzoic_acid", &CBaseFunc::COOH_ALIPHATIC, "COOH_ALIPHATIC", 0},
        {"acetonitrile", &CBaseFunc::CN_ALIPHATIC, "CN_ALIPHATIC", 1},
        {"benzonitrile", &CBaseFunc::CN_AROMATIC, "CN_AROMATIC", 1},
        {"benzonitrile", &CBaseFunc::CN_ALIPHATIC, "CN_ALIPHATIC", 0},
        {"pyridine", &CBaseFunc::NITROGEN_AROMATIC, "NITROGEN_AROMATIC", 1},
        {"pyrrole", &CBaseFunc::NITROGEN_AROMATIC, "NITROGEN_AROMATIC", 0},
        {"methylamine", &CBaseFunc::NH2_ALIPHATIC, "NH2_ALIPHATIC", 1},
        {"methanethiol", &CBaseFunc::SH_ALIPHATIC, "SH_ALIPHATIC", 1},
        {"methanethiol", &CBaseFunc::S_NONRING, "S_NONRING", 0},
        {"thiophene", &CBaseFunc::S_RING, "S_RING", 1},
        {"toluene", &CBaseFunc::C_TOTAL, "C_TOTAL", 7},
        {"toluene", &CBaseFunc::H_TOTAL, "H_TOTAL", 8},
    };
    for (const Case& c : cases) {
        // A fresh molecule for each row keeps atom marks left by one counter from reaching the
        // next.
        CDrawAction m;
        ASSERT_TRUE(LoadPerceived(m, c.name, 1)) << c.name;
        EXPECT_EQ((m.*c.counter)(1), c.expected) << c.name << " " << c.counterName;
    }
}

TEST(GroupCounters, CountedAtomsAreMarked)
{
    CDrawAction m;
    ASSERT_TRUE(LoadPerceived(m, "acetonitrile", 1));
    // Marks are cleared first, so those found afterwards come from the one counter call below.
    for (int a = 1; a <= m.AllocatedAtoms; ++a) m.Atom(a).Mark = 0;
    EXPECT_EQ(m.CN_ALIPHATIC(1), 1);
    // A carbon marks its neighbours too.
    EXPECT_EQ(m.Atom(1).Mark, 1);
    EXPECT_EQ(m.Atom(2).Mark, 1);
    EXPECT_EQ(m.Atom(3).Mark, 1);

    ASSERT_TRUE(LoadPerceived(m, "ethanol", 1));
    for (int a = 1; a <= m.AllocatedAtoms; ++a) m.Atom(a).Mark = 0;
    EXPECT_EQ(m.OH_ALCOHOLS(1), 1);
    EXPECT_EQ(m.Atom(3).Mark, 1);
    // Unlike the nitrile carbon above, the alcohol oxygen is marked alone; its carbon stays free.
    EXPECT_EQ(m.Atom(2).Mark, 0);
}

TEST(GroupCounters, NitroGroupNeedsItsBondCodes)
{
    CDrawAction m;
    ASSERT_TRUE(ReadNitromethane(m));
    // The two drawn double bonds are not enough: the count stays 0 until MarkNitroBonds has given
    // the N-O bonds code 6. The C-N bond keeps code 1.
    EXPECT_EQ(m.NO2_ALIPHATIC(1), 0);
    m.MarkNitroBonds(1);
    EXPECT_TRUE(m.Nitrogen_is_in_nitro(2));
    EXPECT_EQ(BondCode(m, 3, 2), 6);
    EXPECT_EQ(BondCode(m, 2, 1), 1);
    EXPECT_EQ(m.NO2_ALIPHATIC(1), 1);
    EXPECT_EQ(m.NO2_AROMATIC(1), 0);

    // Drawn with charges, the group is not marked.
    ASSERT_TRUE(ReadOne(m, FixtureText("molweight/nitromethane.mol")));
    ASSERT_GE(m.AddHydrogens_2D(1), 0);
    m.MarkNitroBonds(1);
    EXPECT_FALSE(m.Nitrogen_is_in_nitro(2));
}

TEST(GroupCounters, ConnectivityTerm)
{
    struct Case {
        const char* name;
        // Sum over bonds of 1/sqrt(product of the two heavy-atom degrees). Butane has two end
        // bonds of 1/sqrt(1*2) and a middle one of 1/sqrt(2*2), about 1.914; benzene has six of
        // 0.5.
        double expected;
    } cases[] = {{"n_butane", 2 / std::sqrt(2.0) + 0.5}, {"benzene", 3.0}};
    for (const Case& c : cases) {
        CDrawAction m;
        ASSERT_TRUE(LoadPerceived(m, c.name)) << c.name;
        EXPECT_NEAR(static_cast<double>(m.FIRST_ORDER_CONNECTIVITY_TERM(1).Value()), c.expected, 1e-11) << c.name;
    }
    CDrawAction single;
    ASSERT_TRUE(ReadOne(single, MolfileText(Atoms({"O"}), {})));
    // With no bonds the sum has no terms, so an exact comparison with zero works here.
    EXPECT_EQ(single.FIRST_ORDER_CONNECTIVITY_TERM(1).Value(), 0);
}
