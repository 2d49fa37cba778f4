// The name tree of a component: its shape and labels, its naming order, its
// limits, and the bonds it moves and restores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "naming/tests/NameTreeSupport.h"

using namespace tavlex;
using naming_test::BondSpec;

namespace {

constexpr int C = 6, N = 7, O = 8, H = 1;

class NameTreeTest : public naming_test::NameTreeTest {
protected:
    // A 3-ring root with a path ring-O-C-O-C-... of n substituent atoms, each
    // oxygen a one-atom group: n + 1 levels of nodes.
    static void DeepPath(int n) {
        std::vector<int> elements = {C, C, C};
        std::vector<BondSpec> bonds = {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}};
        for (int k = 0; k < n; ++k) {
            const int atom = 4 + k;
            elements.push_back(k % 2 ? C : O);
            bonds.push_back({k ? atom - 1 : 1, atom, 1});
        }
        Atoms(elements, bonds);
        RingRoot(Ring({1, 2, 3}));
        for (int k = 0; k < n; k += 2)
            Group(31, {4 + k}, "%oxy");
    }
};


TEST_F(NameTreeTest, RingWithoutSubstituentsIsOneNode) {
    Atoms({C, C, C, C, C, C}, {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}, {4, 5, 2}, {5, 6, 1}, {6, 1, 2}});
    RingRoot(Ring({1, 2, 3, 4, 5, 6}));
    BuildNameTree();
    ASSERT_EQ(Engine().ErrorFlag, 0);
    EXPECT_EQ(StackLabels(), std::vector<std::string>{"A"});
    EXPECT_EQ(Engine().LastComponentLetter, 'A');
    EXPECT_EQ(Engine().NameTreeRoot->kind, kRingSystemNode);
    EXPECT_EQ(Engine().NameTreeRoot->nextSibling, nullptr);
}

// Ring 1-6, OH on 1 and 4 (principal groups, atoms 7 and 8), an isobutyl-type
// branch on 2: 9-10(-11)-12; of the two equal chains the first found (to 11)
// is taken, and 12 is a methyl on its second position.
TEST_F(NameTreeTest, PrincipalGroupsAreTopLevelTreesNamedAfterTreeA) {
    Atoms({C, C, C, C, C, C, O, O, C, C, C, C},
          {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 1, 1}, {1, 7, 1}, {4, 8, 1},
           {2, 9, 1}, {9, 10, 1}, {10, 12, 1}, {10, 11, 1}});
    RingRoot(Ring({1, 2, 3, 4, 5, 6}), 0);
    GroupRecord* g1 = Group(30, {7}, "ol%hydroxy", 1);
    GroupRecord* g2 = Group(30, {8}, "ol%hydroxy", 4);
    Principal({g1, g2});
    BuildNameTree();
    ASSERT_EQ(Engine().ErrorFlag, 0);
    // Tree "A" (root, its chain, the chain's methyl) on top, children first.
    EXPECT_EQ(StackLabels(), (std::vector<std::string>{"AAA", "AA", "A", "B", "C"}));
    EXPECT_EQ(Engine().LastComponentLetter, 'C');
    const NameTreeNode* b = NodeLabelled("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->kind, kGroupNode);
    EXPECT_EQ(b->record, g1);
    EXPECT_EQ(b->position, 1);
    EXPECT_EQ(NodeLabelled("C")->position, 4);

    const NameTreeNode* chain = NodeLabelled("AA");
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->kind, kChainNode);
    EXPECT_EQ(chain->parentAtom, 2);
    EXPECT_EQ(chain->childAtom, 9);
    EXPECT_EQ(chain->bondOrder, 1);
    EXPECT_EQ(ChainAtoms(chain), (std::vector<int>{9, 10, 11}));
    // The children of a substituent chain take the position along it.
    const NameTreeNode* methyl = NodeLabelled("AAA");
    EXPECT_EQ(methyl->parentKind, kChainNode);
    EXPECT_EQ(methyl->position, 2);
    EXPECT_EQ(methyl->parentAtom, 10);
    EXPECT_EQ(ChainAtoms(methyl), (std::vector<int>{12}));
}

// The children of the root chain take the parent chain's locants.
TEST_F(NameTreeTest, RootChainChildrenTakeTheChainLocants) {
    Atoms({C, C, C, C, C}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {3, 5, 1}});
    ChainRoot({1, 2, 3, 4}, {4, 3, 2, 1});
    BuildNameTree();
    ASSERT_EQ(Engine().ErrorFlag, 0);
    const NameTreeNode* methyl = NodeLabelled("AA");
    ASSERT_NE(methyl, nullptr);
    EXPECT_EQ(methyl->position, 2);
    EXPECT_EQ(methyl->parentAtom, 3);
    EXPECT_EQ(methyl->parentKind, kChainNode);
}

TEST_F(NameTreeTest, AtomsOutsideRingsGroupsAndChains) {
    // An explicit hydrogen on the ring makes no node and no failure.
    Atoms({C, C, C, H}, {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {1, 4, 1}});
    RingRoot(Ring({1, 2, 3}));
    BuildNameTree();
    EXPECT_EQ(Engine().ErrorFlag, 0);
    EXPECT_EQ(StackLabels(), std::vector<std::string>{"A"});
    Restart();
    // A nitrogen in no ring and no group record cannot be named.
    Atoms({C, C, C, N}, {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {1, 4, 1}});
    RingRoot(Ring({1, 2, 3}));
    BuildNameTree();
    EXPECT_EQ(Engine().ErrorCode, kUnplacedAtom);
    Restart();
    // A carbon pair not bonded to the parent would be left out of the name.
    Atoms({C, C, C, C, C}, {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {4, 5, 1}});
    RingRoot(Ring({1, 2, 3}));
    BuildNameTree();
    EXPECT_EQ(Engine().ErrorCode, kUnplacedAtom);
}

TEST_F(NameTreeTest, LimitsOfDepthAndNodeCount) {
    DeepPath(23); // the deepest node has a 24-letter label and no children
    BuildNameTree();
    EXPECT_EQ(Engine().ErrorFlag, 0);
    EXPECT_EQ(Engine().NameNodeStack.count, 24);
    EXPECT_EQ(StackLabels().front(), std::string(24, 'A'));
    Restart();
    DeepPath(24);
    BuildNameTree();
    EXPECT_EQ(Engine().ErrorCode, kTreeTooDeep);
    Restart();

    // A one-carbon parent chain with n methyl neighbours: n + 1 nodes.
    auto star = [](int n) {
        std::vector<int> elements(size_t(n + 1), C);
        std::vector<BondSpec> bonds;
        for (int k = 2; k <= n + 1; ++k)
            bonds.push_back({1, k, 1});
        Atoms(elements, bonds);
        ChainRoot({1});
    };
    star(63);
    BuildNameTree();
    EXPECT_EQ(Engine().ErrorFlag, 0) << Engine().ErrorCode;
    EXPECT_EQ(Engine().NameNodeStack.count, 64);
    Restart();
    star(64);
    BuildNameTree();
    EXPECT_EQ(Engine().ErrorCode, kTooManyTreeNodes); // the pending children are freed (LeakSanitizer)
}

// Chain completion moved the bond 5-6 to 4-6 (marked single) and logged it;
// after the build no marked bond is left and the saved bond is back as 7.
TEST_F(NameTreeTest, MarkedBondsAreRemovedAndSavedBondsRestored) {
    Atoms({C, C, C, C, N, C}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {4, 6, 5}});
    ChainRoot({1, 2, 3, 4});
    GroupRecord* amine = Group(30, {5}, "amine!amino", 4);
    Principal({amine});
    Engine().NameText.Push(5);
    Engine().NameText.Push(6);
    Engine().NameText.Push(1);
    BuildNameTree();
    ASSERT_EQ(Engine().ErrorFlag, 0);
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b)
            EXPECT_TRUE(Bond(a, b) != 5 && Bond(a, b) != 6) << a << "-" << b;
    EXPECT_EQ(Bond(5, 6), 7);
    EXPECT_EQ(Bond(4, 6), 0);
    EXPECT_TRUE(Engine().NameText.Empty());
    // The moved methyl hung on the chain through the marked bond.
    const NameTreeNode* methyl = NodeLabelled("AA");
    ASSERT_NE(methyl, nullptr);
    EXPECT_EQ(methyl->childAtom, 6);
    EXPECT_EQ(methyl->bondOrder, 1);

    // A marked bond without a saved one: the counts disagree.
    Restart();
    Atoms({C, C, C, C, N, C}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {4, 6, 5}});
    ChainRoot({1, 2, 3, 4});
    Principal({Group(30, {5}, "amine!amino", 4)});
    BuildNameTree();
    EXPECT_EQ(Engine().ErrorCode, kTreeInternalError);
}

// N-methylformamide as the functional parent: the methyl is re-hung on the
// formyl carbon for the build (a marked bond) and put back on the nitrogen
// afterwards as a restored bond; the parent's text in NameText is left alone.
TEST_F(NameTreeTest, FormamideParentRehangsItsSubstituentForTheBuild) {
    Atoms({C, O, N, C}, {{1, 2, 2}, {1, 3, 1}, {3, 4, 1}});
    Engine().ParentKind = 18;
    GroupRecord* g = Group(154, {1, 2, 3}, "formamide%formylamino", 0, {4}, 3);
    Principal({g});
    Engine().NameText.Assign("formamide");
    BuildNameTree();
    ASSERT_EQ(Engine().ErrorFlag, 0);
    EXPECT_EQ(g->name, "formamide%");
    EXPECT_EQ(g->attachmentCount, 0);
    const NameTreeNode* methyl = NodeLabelled("AA");
    ASSERT_NE(methyl, nullptr);
    EXPECT_EQ(methyl->parentAtom, 1);
    EXPECT_EQ(methyl->childAtom, 4);
    EXPECT_EQ(Bond(1, 4), 0);
    EXPECT_EQ(Bond(3, 4), 7);
    EXPECT_EQ(Engine().NameText, "formamide");
}

// Two class-193 groups on one atom of the parent with three marked bonds
// there: 228, unless the parent is the single carbon of such a group.
TEST_F(NameTreeTest, DoubledGroupsWithMarkedBondsOnOneAtom) {
    for (bool singleCarbon : {false, true}) {
        SCOPED_TRACE(singleCarbon);
        Atoms({C, C, N, N, C, C, C}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 5}, {1, 6, 5}, {1, 7, 5}});
        ChainRoot({1, 2});
        Principal({Group(193, {3}, "amine!amino", 1), Group(193, {4}, "amine!amino", 1)});
        Engine().AssemblyFlags[2] = singleCarbon;
        for (int moved : {5, 6, 7}) { // the bonds chain completion moved onto atom 1
            Engine().NameText.Push(uint8_t(moved < 7 ? 3 : 4));
            Engine().NameText.Push(uint8_t(moved));
            Engine().NameText.Push(1);
        }
        BuildNameTree();
        EXPECT_EQ(Engine().ErrorCode, singleCarbon ? 0 : kTooManyMarkedBonds);
        Restart();
    }
}

// A functional parent of the ester form (class 39, one attachment 4) is
// expanded at its end atom only: reached through a nitrogen the root itself
// carries the substituent; through an oxygen a second node of the group
// does, with the oxygen's link code.
TEST_F(NameTreeTest, FunctionalParentIsExpandedAtItsEndAtom) {
    for (int end : {N, O}) {
        SCOPED_TRACE(end);
        Atoms({C, O, end, C}, {{1, 2, 2}, {1, 3, 1}, {3, 4, 1}});
        Engine().ParentKind = 18;
        GroupRecord* g = Group(39, {1, 2, 3}, "ester", 0, {4}, 2);
        Principal({g});
        BuildNameTree();
        ASSERT_EQ(Engine().ErrorFlag, 0);
        EXPECT_EQ(g->groupClass, 13);
        EXPECT_EQ(g->endAtom1, 3);
        const NameTreeNode* root = Engine().NameTreeRoot;
        if (end == N) {
            EXPECT_EQ(StackLabels(), (std::vector<std::string>{"AA", "A"}));
            EXPECT_EQ(root->bondOrder, 0);
        } else {
            EXPECT_EQ(StackLabels(), (std::vector<std::string>{"A", "BA", "B"}));
            EXPECT_EQ(root->bondOrder, 13);
            EXPECT_EQ(NodeLabelled("B")->record, g);
            EXPECT_EQ(NodeLabelled("B")->bondOrder, 61);
        }
        Restart();
    }
}

TEST_F(NameTreeTest, ShortChainParentsLoseTheirLocants) {
    struct Case {
        int bond;
        bool ethane;
    };
    // A two-carbon parent with one group: the locants go for a triple bond;
    // for a single bond only when the group's outer atom was moved.
    for (const Case& c : {Case{3, true}, Case{1, false}}) {
        SCOPED_TRACE(c.bond);
        Atoms({C, C, O}, {{1, 2, c.bond}, {2, 3, 1}});
        ChainRoot({1, 2}, {}, 2);
        Principal({Group(30, {3}, "ol%hydroxy", 2)});
        BuildNameTree();
        EXPECT_EQ(Engine().ErrorFlag, 0);
        EXPECT_EQ(Engine().SingleGroupChainParent, 1);
        EXPECT_EQ(Engine().EthaneLocantsOmittable, c.ethane);
        Restart();
    }
}

TEST_F(NameTreeTest, LabelsAndStackOrder) {
    NameTreeNode* list = nullptr;
    int counter = 0;
    for (int k = 0; k < 3; ++k)
        AppendNameTreeNode(list, NameTreeNode{}, counter);
    EXPECT_EQ(counter, 3);
    LabelChildNodes("AB@", list);
    EXPECT_EQ(list->label, "ABA");
    EXPECT_EQ(list->nextSibling->nextSibling->label, "ABC");
    LabelChildNodes("A", list);
    EXPECT_EQ(list->label, "B");
    EXPECT_EQ(list->nextSibling->label, "C");

    // Stack bottom to top: A AA B BA C; regrouped: C, B BA, A AA (top).
    NodeStack stack;
    std::vector<NameTreeNode> nodes(5);
    const char* labels[] = {"A", "AA", "B", "BA", "C"};
    for (size_t k = 0; k < nodes.size(); ++k) {
        nodes[k].label.Assign(labels[k]);
        PushNode(stack, &nodes[k]);
    }
    uint8_t letter = 'A';
    GroupStackByTree(stack, letter);
    EXPECT_EQ(letter, 'C');
    std::vector<std::string> popped;
    while (stack.count)
        popped.push_back(PopNode(stack)->label.Str());
    EXPECT_EQ(popped, (std::vector<std::string>{"AA", "A", "BA", "B", "C"}));
    FreeNodeList(list);
    EXPECT_EQ(list, nullptr);
}

} // namespace
