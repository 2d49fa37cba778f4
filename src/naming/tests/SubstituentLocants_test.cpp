// Locants of substituents: fixed positions of group parents, italic N
// locants, and the numbering of ring and chain parents that gives the lowest
// locants.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "naming/SubstituentLocants.h"
#include "naming/tests/NameTreeSupport.h"

using namespace tavlex;

namespace {

// The tests build a group, ring or chain parent, pass prefix texts and their atoms through Assign,
// and compare the locants that come back. They also check what the call changes on the way: the
// open flag, the tag, the ring's stored numberings and the engine's PrincipalAtoms. Because a
// decided numbering overwrites the parent's own data, a test that reuses a ring must refill its
// numberings first. SetUp supplies twelve carbons bonded in a row, which the parents draw their
// atoms from.
class SubstituentLocantsTest : public naming_test::NameTreeTest {
protected:
    void SetUp() override {
        NameTreeTest::SetUp();
        std::vector<int> elements(12, 6);
        std::vector<naming_test::BondSpec> bonds;
        for (int k = 1; k < 12; ++k)
            bonds.push_back({k, k + 1, 1});
        Atoms(elements, bonds);
    }
    struct Result {
        std::vector<std::string> locants;
        // Starts at 1 by default and drops to 0 once one numbering has won; a tie leaves it at 1.
        uint8_t open;
        std::string tag;
        std::vector<std::string> prefixes;
    };
    Result Assign(NameTreeNode& parent, const std::vector<std::string>& prefixes, const std::vector<int>& atoms,
                  uint8_t open = 1, int parentIndex = 1) {
        // The slots past the given prefixes stay empty or zero. The atoms list must be at least as
        // long as prefixes, since it is indexed without a check.
        PrefixTexts p{};
        PrefixAtoms at{};
        for (size_t k = 0; k < prefixes.size(); ++k) {
            p[k] = prefixes[k];
            at[k] = uint8_t(atoms[k]);
        }
        LocantList locants{};
        std::string tag = "parent";
        // The results come back through these locals: open, tag, the prefix texts and the locants
        // are all read after the call, so the argument object has to refer to them and not hold
        // copies.
        AssignSubstituentLocants({parent, open, p, tag, int(prefixes.size()), parentIndex, locants, at});
        Result r{{}, open, tag, {}};
        for (size_t k = 0; k < prefixes.size(); ++k) {
            r.locants.push_back(locants[k]);
            r.prefixes.push_back(p[k]);
        }
        return r;
    }
    static NameTreeNode NodeOf(int kind, void* record) {
        NameTreeNode n;
        n.kind = uint8_t(kind);
        n.record = record;
        return n;
    }
};

using Texts = std::vector<std::string>;

TEST_F(SubstituentLocantsTest, PositionLabelsOfGroupParents) {
    NameTreeNode amidine = NodeOf(kGroupNode, Group(161, {1, 2, 3}, "x", 0));
    // Entries 0 and 1 share locant 1 although they sit on atoms 1 and 3. All three texts are
    // equal, so just the set of locants matters to the name.
    Result r = Assign(amidine, {"methyl", "methyl", "methyl"}, {1, 3, 3});
    EXPECT_EQ(r.locants, (Texts{"1", "1", "3"})); // the rotation puts the pair first
    EXPECT_EQ(r.tag, "GROUP");

    NameTreeNode urea = NodeOf(kGroupNode, Group(157, {1, 2, 3}, "x", 0));
    EXPECT_EQ(Assign(urea, {"methyl", "ethyl"}, {2, 1}).locants, (Texts{"2", "1"}));
    EXPECT_EQ(Assign(urea, {"methyl", "ethyl", "propyl"}, {1, 1, 2}).locants, (Texts{"1", "1", "2"}));

    GroupRecord* silane = Group(183, {4, 5, 6}, "x", 0);
    silane->endAtom1 = 5;
    silane->endAtom2 = 6;
    NameTreeNode si = NodeOf(kGroupNode, silane);
    EXPECT_EQ(Assign(si, {"methyl", "ethyl"}, {4, 4}).locants, (Texts{"`", "`"}));
    // The centre atom 4 gets the backtick, and the two end atoms get the slash, plain for atom 6,
    // which is listed first, and primed for atom 5.
    EXPECT_EQ(Assign(si, {"methyl", "ethyl", "propyl"}, {4, 6, 5}).locants, (Texts{"`", "/", "/'"}));
}

TEST_F(SubstituentLocantsTest, ItalicNLocantsOfSubstituentsOnHeteroatoms) {
    NameTreeNode child;
    child.parentAtom = 2;
    child.childAtom = 9; // not bonded to atom 2
    LocantList parents{};
    parents[0] = "2";
    parents[1] = "4";
    std::string locant = "4";
    MarkHeteroatomLocant(child, parents, locant, false, false);
    EXPECT_EQ(locant, ">%4&");
    Engine().ChainFlagA = 1; // primed N locants
    // The function rewrites the locant in place, so it is set afresh before the next call.
    locant = "4";
    MarkHeteroatomLocant(child, parents, locant, true, true);
    EXPECT_EQ(locant, ">'");
    locant = "3"; // no parent locant matches: unchanged
    MarkHeteroatomLocant(child, parents, locant, true, true);
    EXPECT_EQ(locant, "3");
    // The locant is still 3 from the call above. With one parent locant left, it is replaced even
    // without a match, and no prime is added although ChainFlagA is still 1.
    parents[1].clear();
    MarkHeteroatomLocant(child, parents, locant, true, true);
    EXPECT_EQ(locant, ">");
    // SetUp bonds atoms 2 and 3, whereas atom 9 had no bond to atom 2.
    child.childAtom = 3; // bonded: the locant stays
    locant = "4";
    MarkHeteroatomLocant(child, parents, locant, true, true);
    EXPECT_EQ(locant, "4");
}

TEST_F(SubstituentLocantsTest, LowestLocantsOnRings) {
    // Cyclohexane 1..6 numbered from atom 1 either way round.
    RingParent* ring = Ring({1, 2, 3, 4, 5, 6});
    const std::vector<std::vector<int>> numberings = {{1, 2, 3, 4, 5, 6}, {1, 6, 5, 4, 3, 2}};
    for (size_t t = 0; t < numberings.size(); ++t)
        for (size_t k = 0; k < 6; ++k)
            ring->numberings[t][k].number = uint8_t(numberings[t][k]);
    ring->ambiguous = 1;
    NameTreeNode node = NodeOf(kRingSystemNode, ring);
    // The chloro group ties ({1} both ways); the methyl decides: 3 against 5.
    Result r = Assign(node, {"-chloro", "-methyl"}, {1, 5});
    EXPECT_EQ(r.locants, (Texts{"1", "3"}));
    EXPECT_EQ(r.open, 0);
    // The winning second numbering has been copied into the first slot, where atom 2 has locant 6.
    // A number of 0 marks the other slot as empty.
    EXPECT_EQ(ring->numberings[0][1].number, 6);
    EXPECT_EQ(ring->numberings[1][0].number, 0); // no tie left
    EXPECT_EQ(ring->ambiguous, 0);

    // Only indirect entries: the indirect pass decides and the flag stays set.
    for (size_t t = 0; t < numberings.size(); ++t)
        for (size_t k = 0; k < 6; ++k)
            ring->numberings[t][k].number = uint8_t(numberings[t][k]);
    // The numberings were refilled because the first call dropped one, but ambiguous is still 0
    // from that call. The hyphen also ends the hex escape, as the c of chloro is itself a hex
    // digit.
    r = Assign(node, {"\xEF-chloro", "\xEF-methyl"}, {1, 5});
    EXPECT_EQ(r.locants, (Texts{"1", "3"}));
    EXPECT_EQ(r.open, 1);
    EXPECT_EQ(r.prefixes, (Texts{"-chloro", "-methyl"})); // the marks are removed
}

TEST_F(SubstituentLocantsTest, LowestLocantsOnChains) {
    ChainCandidate* chain = ChainRoot({1, 2, 3, 4, 5, 6});
    NameTreeNode node = NodeOf(kChainNode, chain);
    // Counted from the other end, atoms 2 and 5 become 5 and 2, the same set, so neither direction
    // wins and atom 1 stays first.
    Result r = Assign(node, {"-methyl", "-methyl"}, {2, 5});
    EXPECT_EQ(r.locants, (Texts{"2", "5"}));
    EXPECT_EQ(r.open, 1); // both directions tie
    EXPECT_EQ(Engine().PrincipalAtoms[0], 1);
    // Atom 5 has locant 5 from one end and 2 from the other, so the chain is turned round.
    r = Assign(node, {"-methyl"}, {5});
    EXPECT_EQ(r.locants, (Texts{"2"}));
    EXPECT_EQ(r.open, 0);
    EXPECT_EQ(Engine().PrincipalAtoms[0], 6); // numbered from the other end
}

TEST_F(SubstituentLocantsTest, FusedLocantWithoutLetterIsLower) {
    RingParent* ring = Ring({1, 2, 3, 4});
    ring->ringClass = 11;
    const uint8_t space = ' ';
    // Atom 1 has number 4 in both numberings, so the letter decides: the blank ranks below a, and
    // the second numbering wins.
    ring->numberings[0][0] = {4, 'a'};
    ring->numberings[0][1] = {1, space};
    ring->numberings[1][0] = {4, space};
    ring->numberings[1][1] = {1, space};
    NameTreeNode node = NodeOf(kRingSystemNode, ring);
    const Result r = Assign(node, {"-methyl"}, {1});
    EXPECT_EQ(r.locants[0].substr(0, 1), "4");
    EXPECT_EQ(r.locants[0].size(), 2u); // 4 with the blank's code, which rendering drops
    EXPECT_EQ(ring->numberings[0][0], (LocantPair{4, space})); // the survivor is the numbering now
    EXPECT_EQ(ring->numberings[1][0].number, 0);
}

} // namespace
