// The kept memory of deleted atoms and bonds: objects of every atom and bond
// class, deleted in any order and on any thread, come back whole, and a deleted
// atom's block serves the next atom.
#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvMolecule.h"
#include "core/kvQueryAtom.h"
#include "core/kvQueryBond.h"
#include "core/kvSuperatom.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

// Builds atoms and bonds of all kinds, deletes every other one, builds again into the
// freed blocks and checks that every object still holds what it was given.
void MixedRound(int count) {
    std::vector<std::unique_ptr<kvAtom>> atoms;
    std::vector<std::unique_ptr<kvBond>> bonds;
    auto makeAtom = [](int i) -> std::unique_ptr<kvAtom> {
        if (i % 3 == 1) return std::make_unique<kvQueryAtom>(6, double(i), 0.0);
        if (i % 3 == 2) return std::make_unique<kvSuperatom>();
        return kvAtom::Create(6, double(i), 0.0);
    };
    auto makeBond = [](int i) -> std::unique_ptr<kvBond> {
        if (i % 2) return std::make_unique<kvQueryBond>(int16_t(i), int16_t(i + 1), 1);
        return kvBond_New(int16_t(i), int16_t(i + 1), 2);
    };
    for (int i = 0; i < count; ++i) {
        atoms.push_back(makeAtom(i));
        bonds.push_back(makeBond(i));
    }
    for (int i = 0; i < count; i += 2) {
        atoms[size_t(i)].reset();
        bonds[size_t(i)].reset();
    }
    for (int i = 0; i < count; i += 2) {
        atoms[size_t(i)] = makeAtom(i + 1);
        bonds[size_t(i)] = makeBond(i + 1);
    }
    for (int i = 0; i < count; ++i) {
        const int made = i % 2 ? i : i + 1;
        const kvAtom& atom = *atoms[size_t(i)];
        ASSERT_TRUE(atom.IsValid());
        EXPECT_EQ(dynamic_cast<const kvSuperatom*>(&atom) != nullptr, made % 3 == 2);
        EXPECT_EQ(dynamic_cast<const kvQueryAtom*>(&atom) != nullptr, made % 3 == 1);
        if (made % 3 != 2) {
            EXPECT_EQ(atom.GetX(), double(made));
        }
        const kvBond& bond = *bonds[size_t(i)];
        ASSERT_TRUE(bond.IsValid());
        EXPECT_EQ(bond.GetAtom1(), made);
        EXPECT_EQ(bond.GetAtom2(), made + 1);
        EXPECT_EQ(dynamic_cast<const kvQueryBond*>(&bond) != nullptr, made % 2 == 1);
    }
}

TEST(kvBlockCacheTest, ObjectsOfEveryClassComeBackWholeOnAnyThread) {
    MixedRound(600);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] { MixedRound(400); });
    for (std::thread& thread : threads) thread.join();
    // Atoms made on one thread and deleted on another, and after that thread has ended.
    std::vector<std::unique_ptr<kvAtom>> made;
    std::thread([&] {
        for (int i = 0; i < 100; ++i) made.push_back(kvAtom::Create(7, double(i), 1.0));
    }).join();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(made[size_t(i)]->GetX(), double(i));
    made.clear();
    MixedRound(50);
}

TEST(kvBlockCacheTest, AMoleculesAtomsAndBondsReuseTheBlocksOfTheOneBefore) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer sees every block go back to the heap";
#else
    auto build = [](kvMolecule& molecule) {
        molecule.SetNumAtoms(200);
        molecule.SetNumBonds(199);
        for (int16_t i = 0; i < 200; ++i) molecule.SetAtom(i, kvAtom::Create(6, i, 0.0));
        for (int16_t i = 0; i < 199; ++i) molecule.SetBond(i, kvBond_New(i, int16_t(i + 1), 1));
    };
    std::vector<const void*> before;
    {
        kvMolecule molecule;
        build(molecule);
        for (int16_t i = 0; i < 200; ++i) before.push_back(molecule.GetAtom(i));
    }
    kvMolecule molecule;
    build(molecule);
    int reused = 0;
    for (int16_t i = 0; i < 200; ++i)
        for (const void* old : before)
            if (old == molecule.GetAtom(i)) ++reused;
    EXPECT_EQ(reused, 200);
#endif
}

} // namespace
