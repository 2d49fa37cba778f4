// Pairs of parents joined by the steps that no word of the shipped lexicon
// reaches on its own: the token lists are built by hand and one transform is
// run on them.
#include <gtest/gtest.h>

#include <string>

#include "core/kvCTab.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/tests/ShippedLexicon.h"

namespace {

LigandNode* Word(const char* name, const char* definition, char separator = ' ', int type = kTypeRoot,
                 int subtype = kSubTrivial) {
    auto* node = new LigandNode(name, type, subtype, definition);
    node->separator = separator;
    return node;
}

bool Bonded(LigandNode& n, int16_t a, int16_t b) {
    return n.fragment.GetCTab()->BondBetween(a, b) >= 0;
}

// The atom of the element bonded to both elements given, -1 when none.
int16_t Between(LigandNode& n, int element, int left, int right) {
    const kvCTab* table = n.fragment.GetCTab();
    for (int16_t a = 0; a < n.AtomCount(); ++a) {
        if (n.AtomElement(a) != element || table->NumNeighbours(a) != 2) continue;
        const int x = n.AtomElement(table->NeighbourAtom(a, 0)), y = n.AtomElement(table->NeighbourAtom(a, 1));
        if ((x == left && y == right) || (x == right && y == left)) return a;
    }
    return -1;
}

} // namespace

// An acid before a parent with an open chalcogen: the acid's hydroxy gives
// way to it. An acid after the acid opens its own acid groups first (the
// mixed anhydride); a salt word after the second parent, or a positive acid,
// leaves the pair to the other joins.
TEST(JoinedParentSteps, AnAcidBeforeAParentWithAnOpenChalcogenIsItsEster) {
    const struct {
        const char* what;
        const char* second;
        const char* definition;
        bool saltAfter;
        int acidCharge;
        bool joined;
        int atoms;
        int linkElement; // the element between the acid carbon and the rest
        int rest;
    } cases[] = {
        {"alcohol with an open oxygen", "ethanol", "C,2,C,1,O,1@x", false, 0, true, 6, 8, 6},
        {"acid after the acid", "sulfuricacid", "OS(=O)(=O)O,x", false, 0, true, 8, 8, 16},
        {"salt word after the second", "ethanol", "C,2,C,1,O,1@x", true, 0, false, 4, 0, 0},
        {"positive acid", "ethanol", "C,2,C,1,O,1@x", false, 1, false, 4, 0, 0},
        {"second without a site", "ethanol", "C,2,C,1,O,x", false, 0, false, 4, 0, 0},
    };
    for (const auto& c : cases) {
        nomTree tree(nullptr, Word("aceticacid", "C,2,C(=O),1,O,x", '('));
        if (c.acidCharge) tree.root->SetAtomCharge(0, c.acidCharge);
        tree.Append(Word(c.second, c.definition));
        if (c.saltAfter) tree.Append(Word("salt", "x,x", ' ', kTypeSalt, kSubUnknown));
        tree.JoinAdjacentParents();
        LigandNode* acid = tree.root;
        EXPECT_EQ(acid->AtomCount(), c.atoms) << c.what;
        if (!c.joined) {
            EXPECT_EQ(acid->next ? acid->next->name : "", c.second) << c.what;
            continue;
        }
        EXPECT_EQ(tree.Size(), 1) << c.what;
        EXPECT_EQ(acid->name, std::string("aceticacid ") + c.second) << c.what;
        EXPECT_GE(Between(*acid, c.linkElement, 6, c.rest), 0) << c.what;
        EXPECT_TRUE(acid->freeValences.empty()) << c.what;
        EXPECT_TRUE(Bonded(*acid, 0, 1)) << c.what;
    }
}

// A bridge counted c times before a one-atom parent counted c + 1 times
// builds one chain that alternates them, the parent at both ends; another
// count, or a parent atom with room for one bond only, is left alone.
TEST(JoinedParentSteps, ABridgeAlternatesWithAOneAtomParentCountedOnceMore) {
    const struct {
        const char* what;
        const char* parent;
        int bridges, parents;
        bool joined;
    } cases[] = {
        {"two methylenes, three silanes", "[SiH4],1", 2, 3, true},
        {"three methylenes, four silanes", "[SiH4],1", 3, 4, true},
        {"two methylenes, two silanes", "[SiH4],1", 2, 2, false},
        {"parent atom with one free hydrogen", "[SiH](C)(C)C,1", 2, 3, false},
    };
    for (const auto& c : cases) {
        nomTree tree(nullptr, Word("methylene", "C,8@1", '(', kTypeRoot, kSubBridge));
        tree.root->count = c.bridges;
        tree.Append(Word("silane", c.parent));
        tree.root->next->count = c.parents;
        tree.JoinAdjacentParents();
        if (!c.joined) {
            EXPECT_EQ(tree.Size(), 2) << c.what;
            continue;
        }
        ASSERT_EQ(tree.Size(), 1) << c.what;
        LigandNode* chain = tree.root;
        EXPECT_EQ(chain->count, 1) << c.what;
        EXPECT_TRUE(chain->freeValences.empty()) << c.what;
        ASSERT_EQ(chain->AtomCount(), c.bridges + c.parents) << c.what;
        int ends = 0, carbons = 0;
        for (int16_t a = 0; a < chain->AtomCount(); ++a) {
            const int z = chain->AtomElement(a);
            carbons += z == 6;
            // Every carbon sits between two silicons; only the end silicons have one neighbour.
            const int neighbours = chain->NeighbourCount(a);
            ends += z == 14 && neighbours == 1;
            EXPECT_TRUE(neighbours == 2 || (z == 14 && neighbours == 1)) << c.what << ": atom " << a;
        }
        EXPECT_EQ(carbons, c.bridges) << c.what;
        EXPECT_EQ(ends, 2) << c.what;
        EXPECT_EQ(chain->FreeHydrogens(0, false), 3) << c.what;
    }
}

// A locant after a parent that names an atom of neither it nor the anion:
// the words before the parent are built into it first, and the locant then
// names the atom of the group they brought (the hydroxymethyl's carbon,
// numbered 1' beside the ethanol's own 1); one that still names nothing is
// an error of the name.
TEST(JoinedParentSteps, WordsBeforeAParentAreBuiltWhenALocantNamesNothingYet) {
    const struct {
        const char* locant;
        bool esterified;
    } cases[] = {{"1'", true}, {"7", false}};
    for (const auto& c : cases) {
        nomTree tree(nullptr, Word("hydroxymethyl", "C,4@1,O,x", '(', kTypeRoot, kSubRoot));
        tree.Append(Word("ethanol", "C,2,C,1,O,x", 'a'));
        tree.Append(Word(c.locant, "x,x", ' ', kTypeUnknown, kSubUnknown));
        tree.Append(Word("acetate", "C,2,C(=O),1,O,1@x", 'a'));
        if (!c.esterified) {
            EXPECT_THROW(tree.JoinAdjacentParents(), ChemNameExceptionVerbose) << c.locant;
            continue;
        }
        tree.JoinAdjacentParents();
        ASSERT_EQ(tree.Size(), 1) << c.locant;
        LigandNode* ester = tree.root;
        // Propanediol's three carbons and two oxygens, the acetate's two
        // carbons and two oxygens, one oxygen shared: 8 heavy atoms, one
        // hydroxy group left.
        EXPECT_EQ(ester->AtomCount(), 8) << c.locant;
        int hydroxy = 0;
        for (int16_t a = 0; a < ester->AtomCount(); ++a)
            hydroxy += ester->AtomElement(a) == 8 && ester->FreeHydrogens(a, false) == 1;
        EXPECT_EQ(hydroxy, 1) << c.locant;
    }
}

// An acid with a hydroxy group of its own before an anion: the anion names
// the ester at that hydroxy group, which the acid-first join does not build
// (it would bond the anion to the acid group, a mixed anhydride).
TEST(JoinedParentSteps, AnAcidWithAHydroxyGroupIsNoAcidPartOfTheAnion) {
    nomTree tree(nullptr, Word("glycolicacid", "OC,2,C(=O),1,O,x", '('));
    tree.Append(Word("acetate", "C,2,C(=O),1,O,1@x"));
    tree.JoinAdjacentParents();
    ASSERT_EQ(tree.Size(), 2);
    EXPECT_EQ(tree.root->AtomCount(), 5);
    std::string message;
    // The salicylic acid ester is not built the wrong way round either.
    EXPECT_FALSE(ShippedLexicon().ConvertName("salicylic acid acetate", message, true, true, true));
}
