// Skeleton edits named by operators before a parent: the carbon a homo term
// inserts and names, on a ring and on a natural-product skeleton; the atom a
// nor term takes away; benzo and pericyclic fusions; numerals after a
// one-atom parent.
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

// A nor term on a chain end beside a stereo centre shared by two rings keeps
// the atom as the hydrogen of that centre; without the centre's
// configuration the atom goes.
TEST(SkeletonEdits, NorBesideARingStereoCentreLeavesAHydrogen) {
    nomConverter& lexicon = ShippedLexicon();
    for (const bool configured : {true, false}) {
        nomTree tree(&lexicon);
        tree.Append(new LigandNode("19", kTypeUnknown, kSubUnknown, "x,x"));
        tree.Append(new LigandNode(*lexicon.FindExact("nor")));
        auto* skeleton = new LigandNode(*lexicon.FindExact("androstane"));
        tree.Append(skeleton);
        const int before = skeleton->AtomCount();
        const int16_t centre = skeleton->FindLocant("10", false, false), methyl = skeleton->FindLocant("19", false, false);
        ASSERT_TRUE(centre >= 0 && methyl >= 0);
        if (configured) skeleton->SetStereoParity(centre, 1);
        tree.ApplyNaturalSkeletonTerms();
        ASSERT_EQ(tree.Size(), 1);
        EXPECT_EQ(tree.root->name, "19-nor-androstane");
        if (configured) {
            EXPECT_EQ(tree.root->AtomCount(), before);
            EXPECT_EQ(tree.root->AtomElement(methyl), 1);
            EXPECT_TRUE(Bonded(*tree.root, methyl, centre));
        } else {
            EXPECT_EQ(tree.root->AtomCount(), before - 1);
        }
    }
}

// A benzo ring fused onto the last two numbered atoms of a six-membered ring
// renames them 4a and 8a; a pericyclic path through atoms that are not
// bonded is refused with code 3 before anything is fused.
TEST(SkeletonEdits, FusionsOntoARing) {
    LigandNode ring("ring", kTypeRoot, kSubRoot, "c1,1,c,2,c,3,c,4,c,5,c1,6");
    LigandNode benzo("benzo", kTypeBenzo, kSubBenzo, "c1,1,c,2,c,3,c,4,c,5,c1,6");
    const int16_t five = ring.FindLocant("5", false, false), six = ring.FindLocant("6", false, false);
    ring.FuseAtEndBond(benzo);
    EXPECT_EQ(ring.AtomCount(), 10);
    ASSERT_TRUE(ring.locants.count("4a") && ring.locants.count("8a"));
    EXPECT_EQ(ring.locants.find("4a")->second, five);
    EXPECT_EQ(ring.locants.find("8a")->second, six);
    EXPECT_FALSE(ring.locants.count("5") && ring.locants.find("5")->second == five);

    LigandNode base("ring", kTypeRoot, kSubRoot, "c1,1,c,2,c,3,c,4,c,5,c1,6");
    LigandNode other("benzo", kTypeBenzo, kSubBenzo, "c1,1,c,2,c,3,c,4,c,5,c1,6");
    try {
        base.FusePericyclic(other, {0, 2}, {0, 1});
        ADD_FAILURE() << "atoms 0 and 2 are not bonded";
    } catch (const ChemNameExceptionVerbose& e) {
        EXPECT_EQ(e.code, 3);
        EXPECT_EQ(std::string(e.what()), "Contradictory pericyclic definition");
    }
}

// A roman numeral after a one-atom parent is its oxidation state; boron
// never takes one.
TEST(SkeletonEdits, RomanNumeralsAfterAOneAtomParent) {
    nomConverter& lexicon = ShippedLexicon();
    nomTree iron(&lexicon);
    iron.Append(new LigandNode(*lexicon.FindExact("iron")));
    iron.Append(new LigandNode(*lexicon.FindExact("iii")));
    iron.TakeRomanNumerals();
    ASSERT_EQ(iron.Size(), 1);
    EXPECT_EQ(iron.root->subtype, kSubMetal);
    EXPECT_EQ(iron.root->value, 3);
    EXPECT_EQ(iron.root->name, "iron(iii)");

    nomTree boron(&lexicon);
    boron.Append(new LigandNode("boron", kTypeRoot, kSubNonmetal, "B,x"));
    boron.Append(new LigandNode(*lexicon.FindExact("iii")));
    boron.TakeRomanNumerals();
    EXPECT_EQ(boron.Size(), 2);
    EXPECT_EQ(boron.root->name, "boron");
}
