// The engine state's records, lists, node stack and call bracket.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "naming/MolfileReader.h"
#include "naming/tests/NamingTestSupport.h"

using namespace tavlex;

namespace {

// Checks the engine's shared state by driving it through Engine(): records are appended to its
// lists, name nodes are linked into a tree and pushed on a fixed-size stack, and the state is then
// released, reset or filled again from a molfile. What a test allocates is hung on that state, so
// one release can reach it by way of list heads, counted slots and the tree root. A repeated call
// runs in a set order: release, load the name tables, reset, then read.
class EngineStateTest : public naming_test::EngineTest {};

// The node comes from a bare new, so the caller must link it into a tree that hangs from
// NameTreeRoot, or nothing will free it.
NameTreeNode* Node(uint8_t kind = kRingSystemNode) {
    NameTreeNode* n = new NameTreeNode;
    n->kind = kind;
    return n;
}

} // namespace

TEST_F(EngineStateTest, ListsAppendCopiesInOrder) {
    EngineState& s = Engine();
    GroupRecord g;
    g.groupClass = 1;
    AppendGroup(s.GroupList, g);
    g.groupClass = 2;
    GroupRecord* second = AppendGroup(s.GroupList, g);
    // Changing the local record after the append must not reach the list: second still reads 2,
    // which shows that it points to the list's own copy.
    g.groupClass = 3;
    EXPECT_EQ(second->groupClass, 2);
    ASSERT_NE(s.GroupList, nullptr);
    EXPECT_EQ(s.GroupList->groupClass, 1);
    EXPECT_EQ(s.GroupList->next, second);
    EXPECT_EQ(second->next, nullptr);

    ChainCandidate c;
    ChainCandidate* kept = nullptr;
    for (uint8_t score = 1; score <= 4; ++score) {
        c.score = score;
        ChainCandidate* made = AppendChainCandidate(s.ChainCandidateList, c);
        if (score == 3) kept = made;
    }
    // Of scores 1 to 4 the third is kept, so nodes go on both sides of it: the head has to move
    // past 1 and 2, and the link to 4 has to be cleared.
    FreeChainCandidatesExcept(s.ChainCandidateList, kept);
    EXPECT_EQ(s.ChainCandidateList, kept);
    EXPECT_EQ(kept->next, nullptr);

    SetPair* pair = NewSetPair();
    EXPECT_TRUE(pair->first.Empty());
    EXPECT_TRUE(pair->second.Empty());
    // Slots count from 1, so a RingCount of 1 covers Rings[1].
    s.Rings[1] = pair;
    s.RingCount = 1;
}

TEST_F(EngineStateTest, PushTreePushesEveryNodeOnceAndPopsInReverse) {
    // Two top-level nodes A and B; A has children A1 (with child A11) and A2; B has B1.
    NameTreeNode* a = Node();
    NameTreeNode* b = Node();
    NameTreeNode* a1 = Node();
    NameTreeNode* a2 = Node();
    NameTreeNode* a11 = Node();
    NameTreeNode* b1 = Node(kChainNode);
    a->nextSibling = b;
    a->firstChild = a1;
    a1->nextSibling = a2;
    a1->firstChild = a11;
    b->firstChild = b1;
    // The root is set before the first ASSERT, which returns early on failure; the nodes then
    // still hang on the state.
    Engine().NameTreeRoot = a;

    NodeStack stack;
    ASSERT_TRUE(PushTree(a, stack));
    // Pushed: A, then A's child list (A2 first, then A1, then A11), then B and B1.
    const std::vector<NameTreeNode*> pushOrder = {a, a2, a1, a11, b, b1};
    ASSERT_EQ(stack.count, pushOrder.size());
    std::vector<NameTreeNode*> popped;
    while (stack.count)
        popped.push_back(PopNode(stack));
    std::reverse(popped.begin(), popped.end());
    EXPECT_EQ(popped, pushOrder);
    // Popping an empty stack gives null.
    EXPECT_EQ(PopNode(stack), nullptr);
}

TEST_F(EngineStateTest, TheStackRefusesNodesBeyondItsSlots) {
    NodeStack stack;
    NameTreeNode* root = Node();
    NameTreeNode* last = root;
    // With the root this makes kStackSlots + 1 siblings, exactly one more than fits.
    for (int k = 1; k < kStackSlots + 1; ++k) {
        last->nextSibling = Node();
        last = last->nextSibling;
    }
    Engine().NameTreeRoot = root; // released (every node) at the end of the test
    EXPECT_FALSE(PushTree(root, stack));
    // A failed push of the tree is not rolled back: the nodes that fitted stay on the stack.
    EXPECT_EQ(stack.count, kStackSlots);
    EXPECT_FALSE(PushNode(stack, root));
}

TEST_F(EngineStateTest, ReleaseFreesEveryRecordOfTheCall) {
    EngineState& s = Engine();
    AllocateBondMatrix();
    for (int k = 1; k <= 3; ++k) {
        s.RingSystems[size_t(k)] = NewSetPair();
        s.AssemblySets[size_t(k)] = NewSetPair();
    }
    s.RingSystemCount = 3;
    s.AssemblySetCount = 3;
    // A descriptor list that was never walked: its head was not saved.
    for (int k = 0; k < 3; ++k) {
        auto* d = new RingSystemDescriptor;
        d->next = s.RingSystemList;
        s.RingSystemList = d;
    }
    // One local record can serve three lists because each append stores a copy.
    RingParent parent;
    AppendRingParent(s.RingParentList, parent);
    AppendRingParent(s.FusedParentList, parent);
    AppendRingParent(s.AuxParentList, parent);
    AppendGroup(s.GroupList, GroupRecord{});
    // Three chain candidates; a chain node owns the second; the tree has two levels.
    ChainCandidate c;
    AppendChainCandidate(s.ChainCandidateList, c);
    ChainCandidate* owned = AppendChainCandidate(s.ChainCandidateList, c);
    AppendChainCandidate(s.ChainCandidateList, c);
    NameTreeNode* root = Node();
    root->firstChild = Node(kChainNode);
    // This candidate is reachable twice, from the candidate list and from the node, yet must be
    // freed once.
    root->firstChild->record = owned;
    root->nextSibling = Node(kChainNode);
    // This one is in no list, so only the node's record pointer leads to it.
    root->nextSibling->record = new ChainCandidate;
    s.NameTreeRoot = root;

    ReleaseCallState();
    EXPECT_EQ(s.BondMatrix, nullptr);
    EXPECT_EQ(s.ChainCandidateList, nullptr);
    EXPECT_EQ(s.NameTreeRoot, nullptr);
    // LeakSanitizer checks that nothing else is left; a second release is harmless.
    ReleaseCallState();
}

TEST_F(EngineStateTest, ResetPreparesAPassAndKeepsTheFirstComponentsFlags) {
    EngineState& s = Engine();
    // The fields get values that differ from what a reset writes, since otherwise a check would
    // pass even if the reset did nothing. ChainFlagA is therefore set to 0, because its reset
    // value is 1.
    s.PairFlags = {1, 1};
    s.ChargedAtom = 7;
    s.ChargeSign2 = 2;
    s.ChargeSign = 1;
    s.UsedAtoms.Add(4);
    s.ErrorFlag = 1;
    s.ErrorCode = 263;
    s.ChainFlagA = 0;
    s.NameText.Assign("C:\\dictionary\\");
    s.GroupFlag = 1;

    // A pass of 1 keeps the pair flags, charge fields and used atoms, while the error fields and
    // name text are cleared.
    s.ComponentPass = 1;
    ResetCallState();
    EXPECT_EQ(s.PairFlags[0], 1);
    EXPECT_EQ(s.ChargedAtom, 7);
    EXPECT_EQ(s.ChargeSign2, 2);
    EXPECT_TRUE(s.UsedAtoms.Has(4));
    EXPECT_EQ(s.ErrorFlag, 0);
    EXPECT_EQ(s.ErrorCode, 0);
    EXPECT_EQ(s.ChainFlagA, 1);
    EXPECT_TRUE(s.NameText.Empty());
    EXPECT_EQ(s.ChargeSign, 1);
    EXPECT_EQ(s.GroupFlag, 1);

    s.ComponentPass = 0;
    ResetCallState();
    EXPECT_EQ(s.PairFlags[0], 0);
    EXPECT_EQ(s.ChargedAtom, 0);
    // The cleared value here is 255, not 0.
    EXPECT_EQ(s.ChargeSign2, 255);
    EXPECT_TRUE(s.UsedAtoms.Empty());
}

TEST_F(EngineStateTest, TwoCallsInARowTheFirstFailing) {
    // The 9 in the third atom's last field makes this read fail, after a structure larger than the
    // good one was begun.
    const std::string bad = naming_test::MolText({{"C"}, {"C"}, {"C", 0, 0, 9}}, {{1, 2, 1}, {2, 3, 1}});
    const std::string good = naming_test::MolText(naming_test::Atoms({"C", "O"}), {{1, 2, 1}});
    EXPECT_FALSE(ReadMolfile(bad));
    EXPECT_EQ(Engine().ErrorCode, 263);
    ReleaseCallState();
    LoadNameTables();
    ResetCallState();
    EXPECT_EQ(Engine().ErrorFlag, 0);
    EXPECT_TRUE(ReadMolfile(good));
    EXPECT_EQ(Engine().AtomCount, 2);
    // The good structure has two atoms, so slot 3 would show an element left over from the failed
    // read.
    EXPECT_EQ(Engine().AtomElement[3], 0);
    // Read again in the same call: nothing of the earlier structure stays.
    EXPECT_TRUE(ReadMolfile(naming_test::MolText(naming_test::Atoms({"C", "C", "C"}), {{1, 3, 2}})));
    EXPECT_EQ(Bond(1, 2), 0);
    EXPECT_EQ(Bond(1, 3), 2);
}
