// Paths, connected parts and the choice among candidate numberings.
#include <gtest/gtest.h>

#include "naming/PathServices.h"
#include "naming/tests/NamingTestSupport.h"

using namespace tavlex;
using naming_test::SetChain;
using naming_test::SetStructure;

namespace {

class PathServicesTest : public naming_test::EngineTest {};

// Keeps the order and the repeats of the list, so a comparison against it also checks sequence.
// Each value is narrowed to one byte and must lie in 0 to 255.
AtomText Text(std::initializer_list<int> atoms) {
    AtomText t;
    for (int a : atoms)
        t.Push(uint8_t(a));
    return t;
}

AtomSet Set(std::initializer_list<int> atoms) {
    AtomSet s;
    for (int a : atoms)
        s.Add(a);
    return s;
}

// The third number of each triple is the bond order. Double and single alternate, so 1-2 is 2 and
// 6-1 is 1, which lets later checks tell the two directions around the ring apart.
void Benzene() {
    SetStructure({6, 6, 6, 6, 6, 6}, {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}});
}

} // namespace

TEST_F(PathServicesTest, ShortestPaths) {
    Benzene();
    AtomText path;
    // Both ways round the ring take three bonds, 1-2-3-4 and 1-6-5-4. The expected path pins which
    // of the tied routes is returned.
    ASSERT_TRUE(ShortestPath(1, 4, path));
    EXPECT_EQ(path, Text({1, 2, 3, 4}));
    // With start and target equal, the search succeeds with a path of that one atom.
    ASSERT_TRUE(ShortestPath(2, 2, path));
    EXPECT_EQ(path, Text({2}));

    Restart();
    SetChain(44);
    // A path of 44 atoms is the longest accepted here. One atom more, in the next block, fails and
    // also raises the engine error.
    ASSERT_TRUE(ShortestPath(1, 44, path));
    EXPECT_EQ(path.Size(), 44u);
    EXPECT_EQ(path[0], 1);
    EXPECT_EQ(path[43], 44);
    EXPECT_EQ(Engine().ErrorFlag, 0);

    Restart();
    SetChain(45);
    EXPECT_FALSE(ShortestPath(1, 45, path));
    EXPECT_EQ(Engine().ErrorFlag, 1);
    EXPECT_EQ(Engine().ErrorCode, 226);
}

TEST_F(PathServicesTest, AnUnreachableTargetEndsTheSearch) {
    SetStructure({6, 6, 6, 6}, {{1, 2, 1}, {3, 4, 1}});
    // Filled beforehand so that the check for an empty path proves a failed search clears old
    // contents.
    AtomText path = Text({9});
    EXPECT_FALSE(ShortestPath(1, 4, path));
    EXPECT_TRUE(path.Empty());
    // Two atoms in separate pieces are an ordinary negative answer, unlike the overlong chain,
    // which sets the error flag.
    EXPECT_EQ(Engine().ErrorFlag, 0);
    // The structure has four atoms, so 99 names none of them; the answer is still a plain false.
    EXPECT_FALSE(ShortestPath(1, 99, path));
}

TEST_F(PathServicesTest, BondCodesOfRingsAndPathsAroundAnAtom) {
    Benzene();
    AtomText codes;
    // With false the list is read as a closed ring, so the sixth code belongs to the closing bond
    // 6-1. With true it is an open path, and six atoms give five codes.
    PathBondCodes(false, Text({1, 2, 3, 4, 5, 6}), codes);
    EXPECT_EQ(codes, Text({2, 1, 2, 1, 2, 1}));
    PathBondCodes(true, Text({1, 2, 3, 4, 5, 6}), codes);
    EXPECT_EQ(codes.Size(), 5u);

    AtomText path1, path2;
    EXPECT_EQ(RingPathsAroundAtom(1, Text({1, 2, 3, 4, 5, 6}), path1, path2), 1);
    EXPECT_EQ(path1, Text({1, 6, 5, 4, 3, 2}));
    EXPECT_EQ(path2, Text({1, 2, 3, 4, 5, 6}));
    // The bonds at the start atom must read the same after the call as before it.
    EXPECT_EQ(Bond(1, 2), 2);
    EXPECT_EQ(Bond(1, 6), 1);
}

TEST_F(PathServicesTest, BridgePathsOfABicycle) {
    // Bicyclo[2.2.1]heptane: bridgeheads 1 and 4; branches 2-3, 5-6 and 7.
    SetStructure({6, 6, 6, 6, 6, 6, 6},
                 {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 1, 1}, {1, 7, 1}, {7, 4, 1}});
    AtomText p1, p2, p3;
    // The outputs are passed in reverse, p3 first. The shortest branch, through atom 7, lands in
    // p3; the two four-atom branches tie, and p1 gets the one through atom 2.
    BridgePaths(1, 4, Text({1, 2, 3, 4, 5, 6, 7}), p3, p2, p1);
    EXPECT_EQ(p1, Text({1, 2, 3, 4}));
    EXPECT_EQ(p2, Text({1, 6, 5, 4}));
    EXPECT_EQ(p3, Text({1, 7, 4}));
    EXPECT_EQ(Bond(1, 2), 1);
    EXPECT_EQ(Bond(1, 6), 1);
    EXPECT_EQ(Bond(1, 7), 1);
}

TEST_F(PathServicesTest, ConnectedParts) {
    // Two three-membered rings, 1-2-3 and 4-5-6.
    SetStructure({6, 6, 6, 6, 6, 6}, {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {4, 5, 1}, {5, 6, 1}, {6, 4, 1}});
    AtomSet atoms = Set({1, 2, 3, 4, 5, 6});
    AtomSetNode* parts = nullptr;
    // The call empties the input set while building the list, and the caller then releases the
    // list with FreeAtomSetList.
    SplitConnectedSets(atoms, parts, 0, 0);
    ASSERT_NE(parts, nullptr);
    ASSERT_NE(parts->next, nullptr);
    EXPECT_EQ(parts->set, Set({1, 2, 3}));
    EXPECT_EQ(parts->next->set, Set({4, 5, 6}));
    EXPECT_EQ(parts->next->next, nullptr);
    EXPECT_TRUE(atoms.Empty());
    FreeAtomSetList(parts);

    // Refilled because the previous split consumed the set.
    atoms = Set({1, 2, 3, 4, 5, 6});
    // With 1 and 5 as the last arguments, the part holding atom 5 is returned and the part holding
    // atom 1 is left out.
    SplitConnectedSets(atoms, parts, 1, 5);
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts->set, Set({4, 5, 6}));
    EXPECT_EQ(parts->next, nullptr);
    FreeAtomSetList(parts);
}

TEST_F(PathServicesTest, LocantSetsOfCandidateNumberings) {
    // 1 O, 2 C, 3 N, 4 C, 5 C, 6 C in a ring; 7 C on atom 4; 3 carries charge +1.
    SetStructure({8, 6, 7, 6, 6, 6, 6},
                 {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 1, 1}, {4, 7, 1}});
    Engine().AtomChargeValence[3] = 1;
    NumberingSlots candidates{}, sets{};
    // An atom's position in a candidate is its locant. The second candidate runs the other way, so
    // atom 3 moves from locant 3 to 5.
    candidates[0] = Text({1, 2, 3, 4, 5, 6});
    candidates[1] = Text({1, 6, 5, 4, 3, 2});
    const AtomSet none;
    const AtomSet ring = Set({1, 2, 3, 4, 5, 6});
    bool ok = false;
    BuildLocantSets(none, none, Set({1, 3}), sets, ok, kAtomLocants, candidates, none);
    EXPECT_TRUE(ok);
    EXPECT_EQ(sets[0], Text({1, 3}));
    EXPECT_EQ(sets[1], Text({1, 5}));
    // For bonds the set holds bond orders, not atoms. The double bond 2-3 has locants 2 and 3 in
    // the first candidate, 6 and 5 in the second, and the lower one is reported: 2 and 5.
    BuildLocantSets(none, none, Set({2}), sets, ok, kBondLocants, candidates, none);
    EXPECT_EQ(sets[0], Text({2}));
    EXPECT_EQ(sets[1], Text({5}));
    // Atom 7 lies outside the ring set and hangs on atom 4, which is fourth in both directions, so
    // the candidates tie.
    BuildLocantSets(ring, none, none, sets, ok, kSubstituentLocants, candidates, none);
    EXPECT_EQ(sets[0], Text({4}));
    EXPECT_EQ(sets[1], Text({4}));
    BuildLocantSets(none, none, none, sets, ok, kChargeLocants, candidates, none);
    EXPECT_EQ(sets[0], Text({3}));
    EXPECT_EQ(sets[1], Text({5}));
    // With nothing to locate, ok turns false, although the earlier calls left it true.
    BuildLocantSets(none, none, none, sets, ok, kAtomLocants, candidates, none);
    EXPECT_FALSE(ok);
    BuildLocantSets(none, none, Set({3}), sets, ok, kBondLocants, candidates, none);
    EXPECT_FALSE(ok); // no triple bond

    // Repeated atoms of the hetero-locant list count once per occurrence.
    EngineState& s = Engine();
    // The list is filled from index 1, so a count of 3 covers entries 1 to 3.
    s.HeteroLocantCount = 3;
    s.HeteroLocants[1] = 3;
    s.HeteroLocants[2] = 3;
    s.HeteroLocants[3] = 1;
    // The set alone would give {1}. The list 3, 3, 1 takes over and comes out in ascending order
    // with the repeat kept.
    BuildLocantSets(none, none, Set({1}), sets, ok, kAtomLocants, candidates, none);
    EXPECT_EQ(sets[0], Text({1, 3, 3}));
    AtomText chosen;
    // The hetero list is still in force here: {1, 5, 5} loses to {1, 3, 3}. Atom 1 alone has
    // locant 1 in both and would tie. The comparison then resets the count, so the list does not
    // carry over.
    EXPECT_FALSE(
        CompareNumberings(candidates[1], candidates[0], kAtomLocants, chosen, none, Set({1}), none, none));
    EXPECT_EQ(chosen, candidates[0]);
    EXPECT_EQ(s.HeteroLocantCount, 0);
}

TEST_F(PathServicesTest, CompareTwoNumberings) {
    SetStructure({8, 6, 8, 8, 6, 6}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 1, 1}});
    const AtomSet none;
    AtomText chosen;
    // Heteroatoms at {1, 3} beat {1, 4}.
    const AtomText first = Text({1, 2, 3, 4, 5, 6}), second = Text({1, 2, 6, 3, 4, 5});
    EXPECT_FALSE(CompareNumberings(first, second, kAtomLocants, chosen, none, Set({1, 3}), none, none));
    EXPECT_EQ(chosen, first);
    // Swapping the arguments must not change the winner. False means the comparison settled on a
    // numbering, true means a tie.
    EXPECT_FALSE(CompareNumberings(second, first, kAtomLocants, chosen, none, Set({1, 3}), none, none));
    EXPECT_EQ(chosen, first);
    EXPECT_TRUE(CompareNumberings(first, first, kAtomLocants, chosen, none, Set({1, 3}), none, none));
    // No atoms to locate counts as a tie, whereas the missing substituents below give false and
    // keep the first argument.
    EXPECT_TRUE(CompareNumberings(first, second, kAtomLocants, chosen, none, none, none, none));
    // No substituent at all: the first numbering stands.
    chosen.Clear();
    EXPECT_FALSE(CompareNumberings(second, first, kSubstituentLocants, chosen, none, none,
                                   Set({1, 2, 3, 4, 5, 6}), none));
    EXPECT_EQ(chosen, second);
}

TEST_F(PathServicesTest, NumberingTablesAndHeteroAtomSets) {
    SetStructure({7, 6, 8, 6, 7, 6}, {});
    AtomSet senior, hetero;
    HeteroAtomSets(Text({1, 2, 3, 4, 5, 6}), senior, hetero);
    EXPECT_EQ(senior, Set({3}));
    EXPECT_EQ(hetero, Set({1, 3, 5}));
    // Carbons alone leave both sets empty, so results from the previous call do not linger.
    HeteroAtomSets(Text({2, 4}), senior, hetero);
    EXPECT_TRUE(senior.Empty());
    EXPECT_TRUE(hetero.Empty());

    RingParent p;
    for (auto& table : p.numberings)
        table[0] = LocantPair{9, 9}; // stale tables
    NumberingSlots candidates{};
    candidates[0] = Text({1, 2, 3});
    candidates[1] = Text({3, 2, 1});
    // Each entry pairs an atom of the candidate with the given 32. The entry after the last atom
    // is zeroed, and a zero number in the first entry marks a table as unused.
    FillNumberingTables(p, candidates, 32);
    EXPECT_EQ(p.numberings[0][0], (LocantPair{1, 32}));
    EXPECT_EQ(p.numberings[0][2], (LocantPair{3, 32}));
    EXPECT_EQ(p.numberings[0][3], (LocantPair{}));
    EXPECT_EQ(p.numberings[1][0], (LocantPair{3, 32}));
    EXPECT_EQ(p.numberings[2][0].number, 0);            // no longer live
    EXPECT_EQ(p.numberings[16][0], (LocantPair{9, 9})); // the count bytes stay

    // The repeated 9 must survive sorting: 9, 9, 4, 3, 1.
    int32_t values[] = {3, 9, 1, 9, 4};
    SortDescending(values, 5);
    EXPECT_EQ(values[0], 9);
    EXPECT_EQ(values[2], 4);
    EXPECT_EQ(values[4], 1);
}

TEST_F(PathServicesTest, ChooseNumberingByHeteroatomLocants) {
    // Atom list 1..5; heteroatoms 2 (O) and 4 (N).
    SetStructure({6, 8, 6, 7, 6}, {});
    RingParent p;
    p.ringClass = 13;
    p.alternatives = 1;
    p.atomList = Text({1, 2, 3, 4, 5});
    auto table = [](std::initializer_list<int> locants) {
        NumberingTable t{};
        size_t i = 0;
        for (int l : locants)
            t[i++] = LocantPair{uint8_t(l), 14};
        return t;
    };
    // Entries run parallel to atomList, so the second and fourth numbers are the locants of atoms
    // 2 and 4.
    p.numberings[0] = table({5, 1, 2, 3, 4}); // heteroatoms {1, 3}
    p.numberings[1] = table({4, 1, 3, 2, 5}); // heteroatoms {1, 2}
    AtomSet scratch;
    ChooseNumbering(p, scratch, Set({2, 4}));
    // {1, 2} beats {1, 3}, so the winner moves to slot 0, the freed slot is zeroed and
    // alternatives, the number of tables beyond the first, drops to 0.
    EXPECT_EQ(p.numberings[0], table({4, 1, 3, 2, 5}));
    EXPECT_EQ(p.numberings[1][0].number, 0);
    EXPECT_EQ(p.alternatives, 0);

    // Equal on all heteroatoms, the oxygen decides: {O 1, N 2} beats {O 2, N 1}.
    p.alternatives = 1;
    p.numberings[0] = table({5, 2, 4, 1, 3});
    p.numberings[1] = table({5, 1, 4, 2, 3});
    // alternatives is 1 on entry although three tables are filled, yet this third one is still
    // weighed and kept.
    p.numberings[2] = table({3, 1, 4, 2, 5}); // the same locants as the second: both stay
    ChooseNumbering(p, scratch, Set({2, 4}));
    // The survivors close up in their old order: the second and third tables move to slots 0 and
    // 1.
    EXPECT_EQ(p.numberings[0], table({5, 1, 4, 2, 3}));
    EXPECT_EQ(p.numberings[1], table({3, 1, 4, 2, 5}));
    EXPECT_EQ(p.numberings[2][0].number, 0);
    EXPECT_EQ(p.alternatives, 1);
}
