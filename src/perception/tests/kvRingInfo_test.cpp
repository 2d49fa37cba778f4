// Ring perception: fundamental and extended rings, blocks, spiro and
// bridgehead atoms, fusion bonds, ring order, the report, and the path
// search with its limit.
#include "perception/kvRingInfo.h"

#include "core/kvCTab.h"
#include "core/kvErr.h"
#include "core/kvLog.h"
#include "core/kvMolecule.h"
#include "perception/kvPerception.h"
#include "perception/tests/kvTestSmiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Perceived {
    std::unique_ptr<kvMolecule> mol;
    kvPerception* perception = nullptr;

    const kvRingInfo& Rings() const { return perception->GetRingInfo(); }
};

Perceived Perceive(const std::string& smiles) {
    Perceived p;
    p.mol = kvtest::FromSmiles(smiles);
    p.perception = p.mol->Perceive(kvErr_Throw);
    return p;
}

std::vector<int> RingSizes(const kvRingInfo& rings) {
    std::vector<int> sizes;
    for (int i = 0; i < rings.NumRings(); ++i)
        sizes.push_back(rings.RingSize(i));
    return sizes;
}

std::string Dump(const kvRingInfo& rings) {
    std::stringbuf buffer;
    {
        kvLogRedirect redirect;
        redirect.Start(&buffer);
        rings.Dump();
    }
    return buffer.str();
}

} // namespace

TEST(kvRingInfo, AcyclicMoleculeHasNoRings) {
    Perceived p = Perceive("CCC(C)O");
    ASSERT_NE(p.perception, nullptr);
    EXPECT_EQ(p.Rings().NumRings(), 0);
    EXPECT_EQ(p.Rings().NumBlocks(), 0);
    const std::string dump = Dump(p.Rings());
    EXPECT_EQ(dump.substr(0, dump.find('\n')), "0 ring(s) in 0 blocks. 0 fundamental; 0 extended:");
}

TEST(kvRingInfo, NaphthaleneIsOneBlockWithOneFusionBond) {
    Perceived p = Perceive("C1=CC=C2C=CC=CC2=C1");
    const kvRingInfo& rings = p.Rings();
    ASSERT_EQ(rings.NumRings(), 2);
    EXPECT_EQ(RingSizes(rings), (std::vector<int>{6, 6}));
    EXPECT_EQ(rings.FundRings().Count(), 2);
    EXPECT_EQ(rings.NumBlocks(), 1);
    EXPECT_EQ(rings.FusionBonds().Count(), 1);
    EXPECT_EQ(rings.FusionAtoms().ToText(), "3,8");
    EXPECT_TRUE(rings.BridgedRings().IsEmpty());
    EXPECT_TRUE(rings.SpiroAtoms().IsEmpty());
    EXPECT_TRUE(rings.AtomsShareRing(0, 2));
    EXPECT_FALSE(rings.AtomsShareRing(0, 6));
}

TEST(kvRingInfo, BicyclooctaneHasThreeBridgedSixRings) {
    Perceived p = Perceive("C1CC2CCC1CC2");
    const kvRingInfo& rings = p.Rings();
    EXPECT_EQ(RingSizes(rings), (std::vector<int>{6, 6, 6}));
    EXPECT_EQ(rings.FundRings().Count(), 2);
    EXPECT_EQ(rings.ExtendedRings().Count(), 1);
    EXPECT_EQ(rings.NumBlocks(), 1);
    EXPECT_EQ(rings.BridgedRings().Count(), 3);
    EXPECT_EQ(rings.BridgeheadAtoms().ToText(), "2,5");
    EXPECT_TRUE(rings.FusionBonds().IsEmpty());
}

TEST(kvRingInfo, CubaneHasFiveFundamentalAndOneExtendedRing) {
    Perceived p = Perceive("C12C3C4C1C5C2C3C45");
    const kvRingInfo& rings = p.Rings();
    EXPECT_EQ(RingSizes(rings), (std::vector<int>(6, 4)));
    EXPECT_EQ(rings.FundRings().Count(), 5);
    EXPECT_EQ(rings.ExtendedRings().Count(), 1);
    EXPECT_EQ(rings.NumBlocks(), 1);
    EXPECT_EQ(rings.BlockRings(0).Count(), 6);
}

TEST(kvRingInfo, SpiroAtomJoinsTwoBlocks) {
    Perceived p = Perceive("C1CCC2(C1)CCCCC2");
    const kvRingInfo& rings = p.Rings();
    EXPECT_EQ(RingSizes(rings), (std::vector<int>{5, 6}));
    EXPECT_EQ(rings.NumBlocks(), 2);
    EXPECT_EQ(rings.SpiroAtoms().ToText(), "3");
    EXPECT_NE(rings.BlockOfRing(0), rings.BlockOfRing(1));
}

TEST(kvRingInfo, RingsSharingAnAtomInsideAFusedSystemAreNotSpiro) {
    // Three rings around atom 0 (a fused system where rings 1 and 3 touch
    // only at the centre): one block, no spiro atom.
    Perceived p = Perceive("C12CCC3C1CCC2C3");
    const kvRingInfo& rings = p.Rings();
    EXPECT_EQ(rings.NumBlocks(), 1);
    EXPECT_TRUE(rings.SpiroAtoms().IsEmpty());
}

TEST(kvRingInfo, FusedFiveSixSystemListsTheFiveRingFirst) {
    Perceived p = Perceive("C1=CC=C2CC=CC2=C1");
    EXPECT_EQ(RingSizes(p.Rings()), (std::vector<int>{5, 6}));
}

TEST(kvRingInfo, EqualSizesGoByTheirLowestBonds) {
    Perceived p = Perceive("C1CC2CCCCC2CC1");
    const kvRingInfo& rings = p.Rings();
    ASSERT_EQ(rings.NumRings(), 2);
    EXPECT_LT(rings.RingBonds(0).CompareMembers(rings.RingBonds(1)), 0);
}

TEST(kvRingInfo, SeparateRingSystemsKeepFragmentOrder) {
    Perceived p = Perceive("C1CCCCC1.C1CC1.C1CCC1");
    const kvRingInfo& rings = p.Rings();
    ASSERT_EQ(rings.NumRings(), 3);
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(rings.FirstRingOfFragment(f), f) << "fragment " << f;
        EXPECT_EQ(rings.LastRingOfFragment(f), f) << "fragment " << f;
        EXPECT_TRUE(p.perception->Fragment(f).ContainsAll(rings.RingAtomsOf(f))) << "fragment " << f;
    }
    EXPECT_EQ(RingSizes(rings), (std::vector<int>{6, 3, 4}));
    EXPECT_EQ(rings.NumBlocks(), 3);
}

TEST(kvRingInfo, ChainsAreNotPartOfTheRings) {
    Perceived p = Perceive("CCC1CC(CCO)C1");
    const kvRingInfo& rings = p.Rings();
    ASSERT_EQ(rings.NumRings(), 1);
    EXPECT_EQ(rings.RingAtoms().ToText(), "2-4,8");
    EXPECT_TRUE(p.perception->IsRingAtom(2));
    EXPECT_FALSE(p.perception->IsRingAtom(1));
}

TEST(kvRingInfo, FullereneIsSolvedByThePathSearch) {
    Perceived p =
        Perceive("c12c3c4c5c1c6c7c8c2c9c1c3c2c3c4c4c%10c5c5c6c6c7c7c%11c8c9c8c9c1c2c1c2c3c4c3c4c%10c5c5c6c6"
                 "c7c7c%11c8c8c9c1c1c2c3c2c4c5c4c6c7c8c1c24");
    ASSERT_NE(p.perception, nullptr);
    const kvRingInfo& rings = p.Rings();
    EXPECT_EQ(rings.FundRings().Count(), 31);
    EXPECT_EQ(rings.ExtendedRings().Count(), 1);
    const std::vector<int> sizes = RingSizes(rings);
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), 5), 12);
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), 6), 20);
    EXPECT_TRUE(rings.NecklaceRings().IsEmpty());
    EXPECT_EQ(rings.NumBlocks(), 1);
}

TEST(kvRingInfo, NeighbourRingsByBondsAndByAtoms) {
    // Phenanthrene-like chain of three fused six-rings: the middle ring
    // touches both others.
    Perceived p = Perceive("C1=CC=C2C(=C1)C=CC1=CC=CC=C21");
    kvRingInfo& rings = p.perception->GetRingInfo();
    ASSERT_EQ(rings.NumRings(), 3);
    int middle = -1;
    for (int i = 0; i < 3; ++i)
        if (rings.NeighbourRings(i, true, true).Count() == 2) middle = i;
    ASSERT_GE(middle, 0);
    EXPECT_EQ(rings.NeighbourRings(middle, true, true).Count(), 2);
    EXPECT_EQ(rings.NeighbourRings(middle, false, false).Count(), 2);
    EXPECT_EQ(rings.RingsOfAtoms(rings.RingAtomsOf(middle), false).Count(), 3);
    EXPECT_EQ(rings.FusionBonds().Count(), 2);
}

TEST(kvRingInfo, DumpListsRingsAndSets) {
    Perceived p = Perceive("C1=CC=C2C=CC=CC2=C1");
    const std::string dump = Dump(p.Rings());
    EXPECT_NE(dump.find("2 ring(s) in 1 blocks. 2 fundamental; 0 extended:\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Rng Siz RB Ext\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("  0   6  0    "), std::string::npos) << dump;
    EXPECT_NE(dump.find("RBlock #0 contains rings: "), std::string::npos) << dump;
    EXPECT_NE(dump.find("Fusion bonds"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("NecklaceRings()"), std::string::npos) << dump;
}

// --- The path search limit --------------------------------------------------

namespace {

// A cage of many long rings: the two sides of a complete bipartite graph of
// hubs, every hub-to-hub edge drawn as a chain of chainAtoms carbons. Paths
// branch at every hub, so their number grows with each step.
std::unique_ptr<kvMolecule> BipartiteCage(int left, int right, int chainAtoms) {
    auto mol = kvtest::FromSmiles("");
    std::vector<int16_t> hubs;
    for (int h = 0; h < left + right; ++h)
        hubs.push_back(mol->AddAtom(kvAtom::Create(6, 0.0, 0.0)));
    for (int a = 0; a < left; ++a) {
        for (int b = 0; b < right; ++b) {
            int16_t previous = hubs[a];
            for (int c = 0; c < chainAtoms; ++c) {
                const int16_t atom = mol->AddAtom(kvAtom::Create(6, 0.0, 0.0));
                mol->AddBond(kvBond_New(previous, atom, 1));
                previous = atom;
            }
            mol->AddBond(kvBond_New(previous, hubs[left + b], 1));
        }
    }
    return mol;
}

} // namespace

TEST(kvRingSearchLimit, TooManyPathsMakeTheMoleculeUnperceivable) {
    auto mol = BipartiteCage(10, 10, 3);
    kvErr* err = nullptr;
    EXPECT_EQ(mol->Perceive(&err), nullptr);
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(err->Text(), "Perception error");
    ASSERT_NE(err->GetCause(), nullptr);
    EXPECT_EQ(err->GetCause()->Code(), 2074);
    EXPECT_EQ(err->GetCause()->Text(), "Ring system too complex");
    delete err;
    EXPECT_TRUE(mol->IsUnperceivable());
    EXPECT_FALSE(mol->GetCTab()->IsBusy());

    err = nullptr;
    EXPECT_EQ(mol->Perceive(&err), nullptr);
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(err->Text(), "Unperceivable structure");
    delete err;

    mol->DiscardPerception();
    EXPECT_FALSE(mol->IsUnperceivable());
    err = nullptr;
    EXPECT_EQ(mol->Perceive(&err), nullptr);
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(err->Text(), "Perception error");
    delete err;
}

TEST(kvRingSearchLimit, SmallerCageIsSolved) {
    // Five hubs a side joined by 25 chains of one atom: 16 independent
    // eight-rings, more than the combination method takes.
    auto mol = BipartiteCage(5, 5, 1);
    kvPerception* perception = mol->Perceive(kvErr_Throw);
    ASSERT_NE(perception, nullptr);
    const kvRingInfo& rings = perception->GetRingInfo();
    EXPECT_EQ(rings.FundRings().Count(), 50 - 35 + 1);
    for (int i = 0; i < rings.NumRings(); ++i)
        EXPECT_EQ(rings.RingSize(i), 8) << "ring " << i;
}

TEST(kvRingSearchLimit, PathsKeepToTheirRingBlock) {
    // The cage's rings are all found in a few steps; a chain leads from one
    // of its hubs to a ring of 60 atoms, which takes 30 steps. Paths from the
    // cage that ran on into the chain and round the big ring went past the
    // limit long before it closed.
    auto mol = BipartiteCage(5, 5, 1);
    int16_t previous = 0;
    for (int c = 0; c < 4; ++c) {
        const int16_t atom = mol->AddAtom(kvAtom::Create(6, 0.0, 0.0));
        mol->AddBond(kvBond_New(previous, atom, 1));
        previous = atom;
    }
    const int16_t first = mol->AddAtom(kvAtom::Create(6, 0.0, 0.0));
    mol->AddBond(kvBond_New(previous, first, 1));
    previous = first;
    for (int c = 1; c < 60; ++c) {
        const int16_t atom = mol->AddAtom(kvAtom::Create(6, 0.0, 0.0));
        mol->AddBond(kvBond_New(previous, atom, 1));
        previous = atom;
    }
    mol->AddBond(kvBond_New(previous, first, 1));
    kvErr* err = nullptr;
    kvPerception* perception = mol->Perceive(&err);
    ASSERT_NE(perception, nullptr) << (err ? err->Text() : "");
    const kvRingInfo& rings = perception->GetRingInfo();
    // The cage's rings as the cage alone has them, then the big ring.
    auto cage = BipartiteCage(5, 5, 1);
    const kvRingInfo& cageRings = cage->Perceive(kvErr_Throw)->GetRingInfo();
    std::vector<int> expected = RingSizes(cageRings);
    expected.push_back(60);
    EXPECT_EQ(RingSizes(rings), expected);
    EXPECT_EQ(rings.FundRings().Count(), 17);
    EXPECT_EQ(rings.ExtendedRings().Count(), cageRings.ExtendedRings().Count());
    EXPECT_EQ(rings.NumBlocks(), 2);
}

TEST(kvRingInfo, MacrocycleThroughSeparateBeadsIsANecklace) {
    // Five four-ring beads strung on a macrocycle that crosses each bead
    // diagonally, one linker atom between beads. Each bead lets the
    // macrocycle go either way round, which gives 31 equal-size alternatives;
    // the macrocycle touches five separate groups of rings, so it is a
    // necklace and the alternatives are dropped.
    auto mol = kvtest::FromSmiles("");
    std::vector<int16_t> entry, exit;
    for (int bead = 0; bead < 5; ++bead) {
        int16_t corner[4];
        for (int16_t& c : corner)
            c = mol->AddAtom(kvAtom::Create(6, 0.0, 0.0));
        for (int k = 0; k < 4; ++k)
            mol->AddBond(kvBond_New(corner[k], corner[(k + 1) % 4], 1));
        entry.push_back(corner[0]);
        exit.push_back(corner[2]);
    }
    for (int bead = 0; bead < 5; ++bead) {
        const int16_t linker = mol->AddAtom(kvAtom::Create(6, 0.0, 0.0));
        mol->AddBond(kvBond_New(exit[bead], linker, 1));
        mol->AddBond(kvBond_New(linker, entry[(bead + 1) % 5], 1));
    }
    kvPerception* p = mol->Perceive(kvErr_Throw);
    ASSERT_NE(p, nullptr);
    const kvRingInfo& rings = p->GetRingInfo();
    EXPECT_EQ(RingSizes(rings), (std::vector<int>{4, 4, 4, 4, 4, 20}));
    EXPECT_TRUE(rings.ExtendedRings().IsEmpty());
    EXPECT_EQ(rings.NecklaceRings().ToText(), "5");
    EXPECT_EQ(rings.NumBlocks(), 1);
    EXPECT_EQ(rings.BlockRings(0).ToText(), "0-5");
}

// The elimination that finds a small system's ring basis looks only at the
// rows that hold the bond it eliminates, so a large ring costs a few row
// visits per atom (it looked at every row of the system for every bond: a
// ring of 999 atoms took about a million, and name conversion perceives
// such a ring several times).
TEST(kvRingInfo, LargeRingBasisVisitsAFewRowsPerAtom) {
    const auto carbons = [](int n) { return std::string(size_t(n), 'C'); };
    struct Case {
        const char* what;
        std::string smiles;
        std::vector<int> sizes;
    };
    const Case cases[] = {
        {"ring of 999", "C1" + carbons(997) + "C1", {999}},
        {"ring of 1000 with a chain", "C1" + carbons(998) + "C1" + carbons(20), {1000}},
        {"two fused rings", "C12" + carbons(500) + "C1" + carbons(400) + "C2", {403, 502}},
        {"spiro rings", "C1" + carbons(598) + "C12" + carbons(298) + "C2", {300, 600}},
    };
    for (const Case& c : cases) {
        const uint64_t before = kvRingInfo::BasisRowVisitsSoFar();
        Perceived p = Perceive(c.smiles);
        const uint64_t visits = kvRingInfo::BasisRowVisitsSoFar() - before;
        ASSERT_NE(p.perception, nullptr) << c.what;
        EXPECT_EQ(RingSizes(p.Rings()), c.sizes) << c.what;
        EXPECT_LE(visits, 8u * uint64_t(p.mol->GetNA())) << c.what;
    }
}
