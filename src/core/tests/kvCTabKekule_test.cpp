// Hydrogen counts of atoms joined by delocalised bonds follow a Kekule form of
// their system; stated hydrogen counts are exact; systems without a Kekule
// form keep the per-bond rule and say so in validation.
#include "core/kvCTab.h"

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvErr.h"
#include "core/kvMolecule.h"
#include "perception/tests/kvTestSmiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct HydrogenCase {
    const char* smiles; // lower case: delocalised bonds; [..H..]: stated count
    int hydrogens;      // implicit hydrogens of the whole molecule
    const char* what;
};

// The totals are those RDKit gives the same SMILES.
const HydrogenCase kCases[] = {
    {"c1cc[nH]c1", 5, "pyrrole"},
    {"Cn1cccc1", 7, "N-methylpyrrole"},
    {"c1ccc2[nH]ccc2c1", 7, "indole"},
    {"c1ncc2[nH]cnc2n1", 4, "purine"},
    {"c1c[nH]cn1", 4, "imidazole"},
    {"Cn1ccnc1", 6, "N-methylimidazole"},
    {"c1ccncc1", 5, "pyridine"},
    {"c1cc[nH+]cc1", 6, "pyridinium"},
    {"C[n+]1ccccc1", 8, "N-methylpyridinium"},
    {"[O-][n+]1ccccc1", 5, "pyridine N-oxide"},
    {"O=c1cccc[nH]1", 5, "2-pyridone"},
    {"c1ccoc1", 4, "furan"},
    {"c1ccsc1", 4, "thiophene"},
    {"c1cc[se]c1", 4, "selenophene"},
    {"c1cc[pH]c1", 5, "phosphole"},
    {"C[b]1cccc1", 7, "1-methylborole"},
    {"[cH+]1cccccc1", 7, "tropylium"},
    {"[cH-]1cccc1", 5, "cyclopentadienide"},
    {"c1ccc2ccccc2c1", 8, "naphthalene"},
    {"c1cn2ccccc2c1", 7, "indolizine"},
    {"[n-]1nnnc1", 1, "tetrazolide"},
    {"c1ccnc1", 5, "pyrrole without its hydrogen: the nitrogen takes it"},
    {"[IH0]", 0, "iodine atom"},
    {"Cl[IH0]Cl", 0, "iododichloride"},
    {"[SH0](=O)=O", 0, "sulfur dioxide"},
    {"[CH3]", 3, "methyl radical"},
    {"[NH4+]", 4, "ammonium"},
};

int MoleculeHydrogens(kvMolecule& mol) {
    kvCTab* ctab = mol.GetCTab(kvErr_Throw);
    int total = 0;
    for (int16_t a = 0; a < mol.GetNA(); ++a)
        total += ctab->NumImplicitHydrogens(a);
    return total;
}

TEST(CTabKekule, HydrogenCountsFollowAKekuleForm) {
    for (const HydrogenCase& c : kCases) {
        auto mol = kvtest::FromSmiles(c.smiles);
        EXPECT_EQ(MoleculeHydrogens(*mol), c.hydrogens) << c.what << " " << c.smiles;
        EXPECT_TRUE(mol->GetCTab(kvErr_Throw)->NoKekuleFormAtoms().IsEmpty()) << c.what;
    }
}

TEST(CTabKekule, PyrroleNitrogenHasValenceThree) {
    auto mol = kvtest::FromSmiles("Cn1cccc1");
    kvCTab* ctab = mol->GetCTab(kvErr_Throw);
    EXPECT_EQ(ctab->BondOrderSum(1), 3);
    EXPECT_EQ(ctab->Valence(1, true), 3);
    EXPECT_TRUE(ctab->AbnormalValenceAtoms().IsEmpty());
}

TEST(CTabKekule, StatedCountOverValenceIsKeptAndMarked) {
    // Three hydrogens stated on a carbon that would take four.
    auto mol = kvtest::FromSmiles("[CH3]");
    kvCTab* ctab = mol->GetCTab(kvErr_Throw);
    EXPECT_EQ(ctab->NumImplicitHydrogens(0), 3);
    EXPECT_TRUE(ctab->AbnormalValenceAtoms().Contains(0));
}

TEST(CTabKekule, SystemWithoutKekuleFormKeepsTheOlderRuleAndWarns) {
    // Five ring carbons, each wanting a double bond: no pairing covers them.
    auto mol = kvtest::FromSmiles("c1cccc1");
    kvCTab* ctab = mol->GetCTab(kvErr_Throw);
    EXPECT_EQ(ctab->NoKekuleFormAtoms().Count(), 5);
    EXPECT_EQ(MoleculeHydrogens(*mol), 5);

    kvErr* warning = nullptr;
    kvErr* failure = nullptr;
    EXPECT_TRUE(mol->Validate(0, kvErrDisposition(&failure), kvErrDisposition(&warning), nullptr));
    ASSERT_NE(warning, nullptr);
    EXPECT_NE(warning->Text().find("no Kekule form"), std::string::npos) << warning->Text();
    EXPECT_EQ(failure, nullptr);
    delete warning;
    delete failure;
}

TEST(CTabKekule, LongAceneIsPaired) {
    // n linearly fused six-rings: top and bottom chains of 2n + 1 atoms joined
    // at every second position, all bonds delocalised.
    const int n = 300;
    const int16_t row = int16_t(2 * n + 1);
    kvtest::FromSmiles("C"); // loads the periodic table
    auto mol = std::make_unique<kvMolecule>();
    for (int i = 0; i < 2 * row; ++i)
        mol->AddAtom(kvAtom::Create(6, 0.0, 0.0));
    for (int16_t i = 0; i + 1 < row; ++i) {
        mol->AddBond(kvBond_New(i, int16_t(i + 1), kvBond_Delocalised));
        mol->AddBond(kvBond_New(int16_t(row + i), int16_t(row + i + 1), kvBond_Delocalised));
    }
    for (int16_t i = 0; i < row; i += 2)
        mol->AddBond(kvBond_New(i, int16_t(row + i), kvBond_Delocalised));
    EXPECT_EQ(MoleculeHydrogens(*mol), 2 * n + 4);
    const kvCTab* ctab = mol->GetCTab(kvErr_Throw);
    EXPECT_TRUE(ctab->NoKekuleFormAtoms().IsEmpty());
    // Every atom names the double bond of the form, and its partner names the same.
    for (int16_t a = 0; a < mol->GetNA(); ++a) {
        const int16_t b = ctab->KekuleDoubleBond(a);
        ASSERT_GE(b, 0) << a;
        const kvBond& bond = *mol->GetBond(b);
        ASSERT_TRUE(bond.GetAtom1() == a || bond.GetAtom2() == a) << a;
        EXPECT_EQ(ctab->KekuleDoubleBond(bond.GetAtom1() == a ? bond.GetAtom2() : bond.GetAtom1()), b) << a;
    }
}

TEST(CTabKekule, DoubleBondsOfTheFormAreNamedWhereTheyLie) {
    // Pyrrole's nitrogen takes no double bond; the methyl carbon lies outside the system.
    auto mol = kvtest::FromSmiles("Cc1cc[nH]c1");
    const kvCTab* ctab = mol->GetCTab(kvErr_Throw);
    EXPECT_EQ(ctab->KekuleDoubleBond(0), -1);
    int paired = 0;
    for (int16_t a = 1; a < mol->GetNA(); ++a) {
        const int16_t b = ctab->KekuleDoubleBond(a);
        if (mol->GetAtom(a)->GetType() == kvType_Nitrogen) {
            EXPECT_EQ(b, -1);
            continue;
        }
        ASSERT_GE(b, 0) << a;
        EXPECT_EQ(mol->GetBond(b)->GetOrder(), kvBond_Delocalised);
        ++paired;
    }
    EXPECT_EQ(paired, 4);
    // No Kekule form: nothing is named.
    auto five = kvtest::FromSmiles("c1cccc1");
    for (int16_t a = 0; a < five->GetNA(); ++a)
        EXPECT_EQ(five->GetCTab(kvErr_Throw)->KekuleDoubleBond(a), -1);
}

} // namespace
