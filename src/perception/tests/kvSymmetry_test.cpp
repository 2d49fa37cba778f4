// Symmetry classes, orbits and false stereo candidates.
#include "perception/kvSymmetry.h"

#include "core/kvCTab.h"
#include "core/kvMolecule.h"
#include "perception/kvStereo.h"
#include "perception/tests/kvStereoFixtures.h"
#include "perception/tests/kvTestSmiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs the perception step before handing the molecule out, because the tests below build a
// kvSymmetry straight on it without perceiving anything themselves.
std::unique_ptr<kvMolecule> Read(const char* smiles) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles(smiles);
    m->Perceive(kvErr_Throw);
    return m;
}

TEST(Symmetry, OrbitsOfSmallMolecules) {
    {
        // Every hydrogen is written out right after its carbon, so atom numbers alternate: carbon
        // 0, hydrogen 1, carbon 2, hydrogen 3, up to hydrogen 11. The even and odd orbit texts
        // below depend on that order.
        auto m = Read("C1([H])=C([H])C([H])=C([H])C([H])=C1[H]");
        kvSymmetry sym(m.get(), 0);
        ASSERT_TRUE(sym.Run(false));
        EXPECT_EQ(sym.AtomOrbit(0).ToText(), "0,2,4,6,8,10") << "benzene carbons";
        EXPECT_EQ(sym.AtomOrbit(1).ToText(), "1,3,5,7,9,11") << "benzene hydrogens";
        // Atoms 0 and 2 are neighbouring ring carbons joined by a bond written as double. An orbit
        // of six therefore also holds the three ring bonds written as single.
        const kvSet ring = sym.BondOrbit(m->GetCTab()->BondBetween(0, 2));
        EXPECT_EQ(ring.Count(), 6) << "benzene ring bonds";
        EXPECT_EQ(ring & m->GetCTab()->HydrogenBonds(), kvSet(0)) << "ring bond orbit holds no C-H bond";
    }
    {
        auto m = Read("CC");
        kvSymmetry sym(m.get(), 0);
        ASSERT_TRUE(sym.Run(false));
        // The two carbons form one orbit, while the lone C-C bond has no partner. An orbit with a
        // single member is not counted, hence zero bond orbits.
        EXPECT_EQ(sym.NumAtomOrbits(), 1) << "ethane";
        EXPECT_EQ(sym.NumBondOrbits(), 0) << "ethane";
    }
    // Class counts follow from what the options hide. In pyridine, N, the two carbons beside it,
    // the next two and the far one make 4 classes, and hiding the element leaves 1. In OCC[O-],
    // hiding the charge pairs O with O and C with C, so 4 becomes 2. In propene, hiding bond
    // orders makes both end carbons alike, so 3 becomes 2.
    struct Case {
        const char* smiles;
        uint32_t options;
        int classes;
    } cases[] = {
        {"C1=CC=NC=C1", 0, 4},
        {"C1=CC=NC=C1", kvSymmetry::NoElement, 1},
        {"CC(C)C", 0, 2},
        {"OCC[O-]", 0, 4},
        {"OCC[O-]", kvSymmetry::NoCharge, 2},
        {"C=CC", kvSymmetry::NoBondOrders, 2},
        {"C=CC", 0, 3},
    };
    for (const Case& c : cases) {
        auto m = Read(c.smiles);
        kvSymmetry sym(m.get(), c.options);
        ASSERT_TRUE(sym.Run(false)) << c.smiles;
        EXPECT_EQ(sym.NumClasses(), c.classes) << c.smiles << " options " << c.options;
    }
}

TEST(Symmetry, EmptySubsetAndIsotopicHydrogen) {
    auto m = Read("CC");
    // The set is sized for the molecule's atoms but has no members. Passing it restricts the run
    // to nothing, which must still succeed and give zero classes, not fall back to the whole
    // molecule.
    kvSet none(m->GetNA());
    kvSymmetry sym(m.get(), 0, &none);
    ASSERT_TRUE(sym.Run(false));
    EXPECT_EQ(sym.NumClasses(), 0);
    EXPECT_EQ(sym.NumAtomOrbits(), 0);

    // The text has four atoms: deuterium, carbon and two chlorines. With isotopes kept, the
    // deuterium is considered and the count is 4; with isotopes ignored it counts as a plain
    // hydrogen and is left out, giving 3.
    auto d = Read("[2H]C(Cl)Cl");
    kvSymmetry keep(d.get(), 0), drop(d.get(), kvSymmetry::NoIsotope);
    ASSERT_TRUE(keep.Run(false));
    ASSERT_TRUE(drop.Run(false));
    EXPECT_EQ(keep.ConsideredAtoms().size(), 4u);
    EXPECT_EQ(drop.ConsideredAtoms().size(), 3u);
}

// Classes beyond 256 and many neighbours must not merge distinct atoms: a
// chain of 601 carbons has 301 classes, atom i paired with atom 600 - i.
TEST(Symmetry, LargeMoleculesKeepDistinctAtomsApart) {
    auto m = Read(std::string(601, 'C').c_str());
    kvSymmetry sym(m.get(), 0);
    ASSERT_TRUE(sym.Run(false));
    EXPECT_EQ(sym.NumClasses(), 301);
    // The partner of atom 7 is 600 - 7 = 593. Atom 300 is its own mirror image, so it has a class
    // of its own but an empty orbit: 300 pairs and the middle atom make the 301 classes.
    EXPECT_EQ(sym.AtomOrbit(7).ToText(), "7,593");
    EXPECT_EQ(sym.AtomOrbit(300).Count(), 0);
}

// Isopropyl chloride and 2-chlorobutane drawn with a wedge at the centre.
std::unique_ptr<kvMolecule> WedgedCentre(const char* smiles) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles(smiles);
    // Atom 1 sits at the origin with its three neighbours around it; the fifth row is for the last
    // carbon of 2-chlorobutane. The loop reads one row for each atom, so the text may hold at most
    // five atoms.
    const double xy[][2] = {{-0.87, -0.5}, {0, 0}, {0.87, -0.5}, {0, 1}, {1.8, 0}};
    for (int16_t i = 0; i < m->GetNA(); ++i)
        m->SetAtomPos(i, {xy[i][0], xy[i][1]});
    // Bond 2 joins atoms 1 and 3 in both texts, and the second argument puts the narrow end at
    // atom 1. The wedge goes to chlorine in isopropyl chloride and to the ethyl group in
    // 2-chlorobutane.
    m->GetBond(2)->SetGStereo(kvGStereo_Up, 1);
    return m;
}

TEST(Symmetry, FalseCentresAndOptions) {
    auto iso = WedgedCentre("CC(C)Cl");
    auto chiral = WedgedCentre("CC(Cl)CC");
    // Both drawings must offer atom 1 as a defined centre first, equal methyls or not. Otherwise
    // the false-centre results below would say nothing about the symmetry run.
    ASSERT_TRUE(iso->GetStereoCandidates()->definedCentres.Contains(1));
    ASSERT_TRUE(chiral->GetStereoCandidates()->definedCentres.Contains(1));
    struct Case {
        const char* name;
        kvMolecule* mol;
        uint32_t options;
        bool falseCentre;
    } cases[] = {
        {"equal methyls", iso.get(), 0, true},
        {"real centre", chiral.get(), 0, false},
        {"real centre, no centre tests", chiral.get(), kvSymmetry::NoCentreTests, true},
    };
    // With centre tests switched off, the real centre is expected in the false set too. Membership
    // there is thus proof of equal substituents only when the tests have run.
    for (const Case& c : cases) {
        kvSymmetry sym(c.mol, c.options);
        ASSERT_TRUE(sym.Run(false)) << c.name;
        EXPECT_EQ(sym.FalseTetrahedralStereoAtoms.Contains(1), c.falseCentre) << c.name;
    }
}

TEST(Symmetry, FalseDoubleBonds) {
    auto drawn = [](const char* smiles, const double(*xy)[2]) {
        std::unique_ptr<kvMolecule> m = kvtest::FromSmiles(smiles);
        for (int16_t i = 0; i < m->GetNA(); ++i)
            m->SetAtomPos(i, {xy[i][0], xy[i][1]});
        return m;
    };
    // Both texts put the double bond at index 1, between atoms 1 and 2 on the x axis. Atoms 0 and
    // 3 lie above it on the same side, so dichloroethene is drawn cis; the fifth row places the
    // second chlorine of the other molecule below atom 1.
    static const double xy[][2] = {{-0.5, 0.87}, {0, 0}, {1, 0}, {1.5, 0.87}, {-0.5, -0.87}};
    auto stereo = drawn("ClC=CCl", xy);       // 1,2-dichloroethene
    auto equalEnd = drawn("ClC(=CCl)Cl", xy); // two chlorines at one end
    ASSERT_EQ(stereo->GetStereoCandidates()->BondParity(1), 1);
    struct Case {
        const char* name;
        kvMolecule* mol;
        int16_t bond;
        uint32_t options;
        bool isFalse;
    } cases[] = {
        {"cis dichloroethene", stereo.get(), 1, 0, false},
        {"cis dichloroethene, no double-bond tests", stereo.get(), 1, kvSymmetry::NoDoubleBondTests, true},
        {"equal substituents at one end", equalEnd.get(), 1, 0, true},
    };
    for (const Case& c : cases) {
        const int code = c.mol->GetStereoCandidates()->BondParity(c.bond);
        if (code == 0) continue; // not a candidate at all
        kvSymmetry sym(c.mol, c.options);
        ASSERT_TRUE(sym.Run(false)) << c.name;
        EXPECT_EQ(sym.FalseStereoDoubleBonds.Contains(c.bond), c.isFalse) << c.name;
    }
    // Whichever step turns the bond down, the candidate search or the symmetry run, the finished
    // perception has to report no stereo for it. This also covers the case the loop skips.
    EXPECT_EQ(equalEnd->PerceiveStereo()->BondStereo(1), 0);
}

// Our classes agree with the reference partition (rank equality) of the
// stored answers for stereo-free molecules.
TEST(Symmetry, ClassesMatchReferenceRanks) {
    std::ifstream in(SKELVANE_PERCEPTION_TEST_DATA "/symmetry_rdkit.txt");
    ASSERT_TRUE(in) << "missing symmetry_rdkit.txt";
    std::string line;
    int compared = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, smiles, ranks;
        // A line holds three tab-separated fields: a name, the molecule text and a comma-separated
        // list with one rank per atom in text order.
        std::getline(fields, name, '\t');
        std::getline(fields, smiles, '\t');
        std::getline(fields, ranks, '\t');
        std::vector<int> rank;
        std::istringstream rs(ranks);
        for (std::string r; std::getline(rs, r, ',');)
            rank.push_back(std::stoi(r));
        auto m = Read(smiles.c_str());
        // The pair loop indexes the rank list by atom number, so a list of another length has to
        // stop the test here.
        ASSERT_EQ(size_t(m->GetNA()), rank.size()) << name;
        kvSymmetry sym(m.get(), 0);
        ASSERT_TRUE(sym.Run(false)) << name;
        // Pairs are compared, not the numbers themselves, since the two sides may label the same
        // partition differently: classes 1,3,1 agree with ranks 5,2,5.
        for (int16_t i = 0; i < m->GetNA(); ++i)
            for (int16_t j = int16_t(i + 1); j < m->GetNA(); ++j)
                EXPECT_EQ(sym.ClassOf(i) == sym.ClassOf(j), rank[size_t(i)] == rank[size_t(j)])
                    << name << ": atoms " << i << " and " << j;
        ++compared;
    }
    // Keeps the test from passing on a file that is empty or holds only comment lines.
    EXPECT_GE(compared, 15);
}

} // namespace
