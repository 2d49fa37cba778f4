// The numbering of a reaction map: manual pairs first, automatic ones after them, numbers
// without gaps after every change, one entry per atom.
#include <gtest/gtest.h>

#include <vector>

#include "docio/portable/AtomMapPairs.h"

namespace {

// Stand-ins for drawing atoms: the map only compares their addresses.
struct Atoms {
    char storage[16] = {};
    SVAtom* operator[](int i) { return reinterpret_cast<SVAtom*>(&storage[i]); }
};

std::vector<int32_t> Numbers(const std::vector<AtomMapPair>& list) {
    std::vector<int32_t> numbers;
    for (const AtomMapPair& pair : list) numbers.push_back(pair.number);
    return numbers;
}

} // namespace

TEST(AtomMapPairs, ManualPairsComeBeforeAutomaticOnes) {
    Atoms a;
    int redraws = 0;
    AtomMapPairs map([&] { ++redraws; });
    map.AddPair(a[0], a[1], false);
    map.AddPair(a[2], a[3], false);
    map.AddPair(a[4], a[5], true);
    map.AddPair(a[6], a[7], true);
    EXPECT_EQ(Numbers(map.Manual()), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Numbers(map.Automatic()), (std::vector<int32_t>{3, 4}));
    map.SetManualPair(a[8], a[9]);
    EXPECT_EQ(Numbers(map.Manual()), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Numbers(map.Automatic()), (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(map.NumberOf(a[9]), 3);
    EXPECT_EQ(map.AtomWithNumber(4), a[4]);
    EXPECT_GT(redraws, 0);
    // Removing number 2 of five renumbers the rest 1..4 in list order.
    map.RemoveAtom(a[3]);
    EXPECT_EQ(Numbers(map.Manual()), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Numbers(map.Automatic()), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(map.NumberOf(a[2]), -1);
    EXPECT_EQ(map.AtomWithNumber(2), a[8]);
    EXPECT_EQ(map.MappedAtoms(true).size(), 4u);
    EXPECT_EQ(map.MappedAtoms(false).size(), 8u);
}

TEST(AtomMapPairs, OneEntryPerAtom) {
    Atoms a;
    AtomMapPairs map;
    map.SetManualPair(a[0], a[1]);
    map.SetManualPair(a[0], a[2]); // a to b, then a to c: b is unmapped
    EXPECT_EQ(map.PartnerOf(a[0]), a[2]);
    EXPECT_EQ(map.PartnerOf(a[2]), a[0]);
    EXPECT_EQ(map.PartnerOf(a[1]), nullptr);
    EXPECT_EQ(map.NumberOf(a[0]), 1);
    EXPECT_EQ(map.Count(), 1u);
    // An automatic pair takes atoms away from the manual entries that held them.
    map.AddPair(a[2], a[3], true);
    EXPECT_TRUE(map.Manual().empty());
    EXPECT_EQ(map.NumberOf(a[3]), 1);
    // Null and self pairs change nothing; no partner removes the entry.
    map.SetManualPair(nullptr, a[4]);
    map.SetManualPair(a[4], a[4]);
    EXPECT_EQ(map.Count(), 1u);
    map.SetManualPair(a[3], nullptr);
    EXPECT_EQ(map.Count(), 0u);
    EXPECT_EQ(map.AtomWithNumber(1), nullptr);
}

TEST(AtomMapPairs, AssignRestoresBothListsExactly) {
    Atoms a;
    AtomMapPairs map;
    map.SetManualPair(a[0], a[1]);
    map.AddPair(a[2], a[3], true);
    const AtomMapPairs saved = map;
    map.SetManualPair(a[2], a[5]);
    map.RemoveAtom(a[0]);
    map.Assign(saved);
    EXPECT_EQ(map.Manual(), saved.Manual());
    EXPECT_EQ(map.Automatic(), saved.Automatic());
    EXPECT_EQ(map.NumberOf(a[3]), 2);
}
