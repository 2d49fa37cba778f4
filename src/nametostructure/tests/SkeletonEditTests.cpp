// Skeleton edits named by operators before a parent: the carbon a homo term
// inserts and names, on a ring and on a natural-product skeleton.
#include <gtest/gtest.h>

#include <string>

#include "core/kvCTab.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/tests/ShippedLexicon.h"

namespace {

bool Bonded(LigandNode& n, int16_t a, int16_t b) {
    n.fragment.GetCTab();
    return a >= 0 && b >= 0 && n.fragment.GetCTab()->BondBetween(a, b) >= 0;
}

} // namespace

// "4a" goes between 4 and the next numbered atom (or the atom the closed
// locant names) and takes the name 4a; a locant naming no atom is refused.
TEST(SkeletonEdits, HomoInsertsANamedCarbon) {
    const struct {
        const char* h;
        const char* k;
        const char* from;
        const char* to;
    } cases[] = {
        {"4a", "", "4", "5"},
        {"2a", "", "2", "3"},
        {"6a", "1", "6", "1"},
    };
    for (const auto& c : cases) {
        LigandNode ring("cyclohexane", kTypeRoot, kSubRoot, "C1,1,C,2,C,3,C,4,C,5,C1,6");
        EXPECT_TRUE(ring.InsertHomoAtom(c.h, c.k)) << c.h;
        ASSERT_EQ(ring.AtomCount(), 7) << c.h;
        ASSERT_TRUE(ring.locants.count(c.h)) << c.h;
        const int16_t inserted = ring.locants.find(c.h)->second;
        const int16_t from = ring.FindLocant(c.from, false, false), to = ring.FindLocant(c.to, false, false);
        EXPECT_EQ(inserted, 6) << c.h;
        EXPECT_TRUE(Bonded(ring, from, inserted) && Bonded(ring, to, inserted)) << c.h;
        EXPECT_FALSE(Bonded(ring, from, to)) << c.h;
    }
    LigandNode ring("cyclohexane", kTypeRoot, kSubRoot, "C1,1,C,2,C,3,C,4,C,5,C1,6");
    try {
        ring.InsertHomoAtom("9a", "");
        ADD_FAILURE() << "9a names no atom";
    } catch (const ChemNameExceptionVerbose& e) {
        EXPECT_EQ(std::string(e.what()), "Could not locate homo atom");
    }
}

TEST(SkeletonEdits, HomoTermOnASteroid) {
    nomConverter& lexicon = ShippedLexicon();
    nomTree tree(&lexicon);
    tree.Append(new LigandNode("4a", kTypeUnknown, kSubUnknown, "x,x"));
    tree.Append(new LigandNode(*lexicon.FindExact("homo")));
    tree.Append(new LigandNode(*lexicon.FindExact("androstane")));
    const int before = tree.Last()->AtomCount();
    tree.ApplyNaturalSkeletonTerms();
    ASSERT_EQ(tree.Size(), 1);
    EXPECT_EQ(tree.root->name, "4a-homo-androstane");
    EXPECT_EQ(tree.root->AtomCount(), before + 1);
    ASSERT_TRUE(tree.root->locants.count("4a"));
    const int16_t a = tree.root->locants.find("4a")->second;
    EXPECT_TRUE(Bonded(*tree.root, a, tree.root->FindLocant("4", false, false)));
    EXPECT_TRUE(Bonded(*tree.root, a, tree.root->FindLocant("5", false, false)));

    std::string message;
    EXPECT_TRUE(lexicon.ConvertName("4a-homoandrostane", message, true, true, true)) << message;
}
