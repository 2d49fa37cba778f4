// Expanding name-tree nodes: the group entries settled for the bond by which
// a group hangs on its parent, and the choice and numbering of substituent
// chains with their chain-end groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "naming/tests/NameTreeSupport.h"

using namespace tavlex;
using naming_test::BondSpec;
using naming_test::Shown;

namespace {

class NodeExpansionTest : public naming_test::NameTreeTest {};

constexpr int C = 6, N = 7, O = 8, Si = 14;
const std::string kC = "%\xFC";
const std::string kZero(1, '\0');

// A 3-ring (atoms 1-3, atom 1 of element ringElement) carrying one group
// through atom 4 by a bond of value link; atoms 4.. and their bonds follow.
struct EntryCase {
    const char* what;
    int ringElement;
    int link;
    std::vector<int> elements; // atoms 4, 5, ...
    std::vector<BondSpec> bonds;
    std::vector<int> groupAtoms;
    std::string entry;
    int endAtom1;
    std::string expected;
    int expectedEnd1; // -1: not checked
    int marker = -1;  // -1: not checked
};

TEST_F(NodeExpansionTest, GroupEntriesFollowTheirAttachment) {
    const std::vector<EntryCase> cases = {
        {"amino on a double bond", C, 2, {N}, {}, {4}, "%amino", 0, "%imino", -1},
        {"imino on a single bond", C, 1, {N}, {}, {4}, "imine!imino", 0, "amine!amino", -1},
        {"hydrazono on a single bond", C, 1, {N, N}, {{4, 5, 1}}, {4, 5}, "hydrazine!hydrazono", 4,
         "hydrazine!hydrazino", 4},
        {"hydrazino on a double bond, reached at its second end", C, 2, {N, N}, {{4, 5, 1}}, {4, 5},
         "hydrazine!hydrazino", 5, "hydrazine!hydrazono", 4},
        {"formimidic acid through N, terminal O", C, 1, {N, C, O}, {{4, 5, 2}, {5, 6, 1}}, {4, 5, 6},
         "formimidic acid" + kC + "formimidoyloxy", 0, "formimidic acid" + kC + "hydroxymethyleneamino", -1},
        {"trisilane through its middle silicon", C, 1, {Si, Si, Si}, {{4, 5, 1}, {4, 6, 1}}, {5, 4, 6},
         "\x1Dtrisilane%trisilanyl", 0, "\x1D" + kC + "trisilan-2-yl", 5},
        {"trisilane through an end silicon", C, 1, {Si, Si, Si}, {{4, 5, 1}, {5, 6, 1}}, {4, 5, 6},
         "\x1Dtrisilane%trisilanyl", 0, "\x1D" + kC + "trisilan-1-yl", 4},
        {"ring N-oxide", N, 1, {O}, {}, {4}, "oxide%oxo", 0, "%oxy", -1},
        {"azo reached from a ring carbon without attachments", C, 1, {N, N}, {{4, 5, 2}}, {4, 5},
         "diazene!\xFC" "azo", 0, "diazene!\xFC" "diazenyl", -1},
        {"ylidene ending of a coded entry", C, 2, {C}, {}, {4}, "\x01m$ethyl", 0, "\x01mthylidene", -1},
        {"ylidyne ending of a coded entry", C, 3, {C}, {}, {4}, "\x02meth", 0, "\x02methidyne", -1},
        {"azoxy with its oxygen on the reached nitrogen", C, 1, {N, N, O}, {{4, 5, 2}, {4, 6, 1}}, {4, 5, 6},
         "diazene >-oxide!azoxy", 4, "diazene >-oxide!\xFC\xE2-azoxy", 0},
        {"azoxy with its oxygen on the far nitrogen", C, 1, {N, N, O}, {{4, 5, 2}, {5, 6, 1}}, {4, 5, 6},
         "diazene >-oxide!azoxy", 4, "diazene >-oxide!\xFC\xE3-azoxy", 0},
        {"disilazane through its nitrogen, ends alike", C, 1, {N, Si, Si, C, C},
         {{4, 5, 1}, {4, 6, 1}, {5, 7, 1}, {6, 8, 1}}, {5, 4, 6}, "\x17" "disilazane%disilazanyl", 0,
         "\x17" + kC + "disilazan-2-yl", 5, 55},
        {"formimidic acid through N, linked O", C, 1, {N, C, O, C}, {{4, 5, 2}, {5, 6, 1}, {6, 7, 1}}, {4, 5, 6},
         "formimidic acid" + kC + "formimidoyloxy", 0, "formimidic acid" + kC + "oxymethyleneamino", -1},
        // Dictionary entries carry their code byte (here 0) in front: the
        // rules compare the entry behind it and keep it.
        {"coded imino on a single bond", C, 1, {N}, {}, {4}, kZero + "imine!imino", 0, kZero + "amine!amino", -1},
        {"coded hydrazino on a double bond", C, 2, {N, N}, {{4, 5, 1}}, {4, 5}, kZero + "hydrazine!hydrazino", 5,
         kZero + "hydrazine!hydrazono", 4},
        {"coded azo reached from a ring nitrogen", N, 1, {N, N}, {{4, 5, 2}}, {4, 5},
         "\x04" "diazene!\xFC" "azo", 0, "\x04" "diazene!\xFC" "diazenyl", -1},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> elements = {c.ringElement, C, C};
        elements.insert(elements.end(), c.elements.begin(), c.elements.end());
        std::vector<BondSpec> bonds = {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {1, 4, c.link}};
        bonds.insert(bonds.end(), c.bonds.begin(), c.bonds.end());
        Atoms(elements, bonds);
        RingRoot(Ring({1, 2, 3}));
        GroupRecord* g = Group(30, c.groupAtoms, c.entry);
        g->endAtom1 = uint8_t(c.endAtom1);
        if (c.endAtom1 == 5) g->endAtom2 = 4;
        BuildNameTree();
        ASSERT_EQ(Engine().ErrorFlag, 0);
        EXPECT_EQ(Shown(g->name.Str()), Shown(c.expected));
        if (c.expectedEnd1 >= 0) {
            EXPECT_EQ(g->endAtom1, c.expectedEnd1);
        }
        if (c.marker >= 0) {
            EXPECT_EQ(g->marker, c.marker);
        }
        EXPECT_EQ(Engine().AtomElement[4], c.elements[0]); // the middle silicon is 14 again
        const NameTreeNode* node = NodeLabelled("AA");
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->kind, kGroupNode);
        EXPECT_EQ(node->record, g);
        EXPECT_EQ(node->bondOrder, c.link);
        Restart();
    }
    // A charged ring nitrogen doubly bonded to its oxygen keeps the oxo form.
    Atoms({N, C, C, O}, {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {1, 4, 2}});
    RingRoot(Ring({1, 2, 3}));
    Engine().ChargedAtom = 1;
    GroupRecord* g = Group(30, {4}, "oxide%oxo");
    BuildNameTree();
    EXPECT_EQ(g->name, "oxide%oxo");
}

// Ring 1-3; the branch 4 on ring atom 1, 4-5, and two arms from 5:
// A = 5-6-7 (-11) and B = 5-8-9 (-12). Extra atoms from 10 on.
struct ChainCase {
    const char* what;
    std::vector<int> extraElements; // atoms 10, 11, ...
    std::vector<BondSpec> bonds;    // the arms and extras
    std::vector<int> chlorines;     // one-atom groups
    std::vector<int> expected;
};

TEST_F(NodeExpansionTest, SubstituentChainTiesAreBrokenInOrder) {
    const std::vector<ChainCase> cases = {
        {"more multiple bonds", {}, {{5, 6, 1}, {6, 7, 1}, {5, 8, 1}, {8, 9, 2}}, {}, {4, 5, 8, 9}},
        {"lower multiple-bond locants", {}, {{5, 6, 1}, {6, 7, 2}, {5, 8, 2}, {8, 9, 1}}, {}, {4, 5, 8, 9}},
        {"lower double-bond locants", {}, {{5, 6, 3}, {6, 7, 2}, {5, 8, 2}, {8, 9, 3}}, {}, {4, 5, 8, 9}},
        {"more substituted", {17}, {{5, 6, 1}, {6, 7, 1}, {5, 8, 1}, {8, 9, 1}, {8, 10, 1}}, {10}, {4, 5, 8, 9}},
        {"lower substituted locants",
         {C, C, 17, 17},
         {{5, 6, 1}, {6, 7, 1}, {7, 10, 1}, {5, 8, 1}, {8, 9, 1}, {9, 11, 1}, {7, 12, 1}, {8, 13, 1}},
         {12, 13},
         {4, 5, 8, 9, 11}},
        {"first found", {}, {{5, 6, 1}, {6, 7, 1}, {5, 8, 1}, {8, 9, 1}}, {}, {4, 5, 6, 7}},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> elements(9, C);
        elements.insert(elements.end(), c.extraElements.begin(), c.extraElements.end());
        std::vector<BondSpec> bonds = {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {1, 4, 1}, {4, 5, 1}};
        bonds.insert(bonds.end(), c.bonds.begin(), c.bonds.end());
        Atoms(elements, bonds);
        RingRoot(Ring({1, 2, 3}));
        for (int cl : c.chlorines)
            Group(31, {cl}, "%chloro");
        BuildNameTree();
        ASSERT_EQ(Engine().ErrorFlag, 0);
        const NameTreeNode* chain = NodeLabelled("AA");
        ASSERT_NE(chain, nullptr);
        EXPECT_EQ(ChainAtoms(chain), c.expected);
        Restart();
    }
}

// Forty equal two-carbon arms on the branch carbon 5: every one is compared,
// and the last, whose end carries a chlorine, is the most substituted.
TEST_F(NodeExpansionTest, EveryEqualChainIsCompared) {
    std::vector<int> elements(45, C);
    elements.push_back(17);
    std::vector<BondSpec> bonds = {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {1, 4, 1}, {4, 5, 1}, {45, 46, 1}};
    for (int end = 6; end <= 45; ++end)
        bonds.push_back({5, end, 1});
    Atoms(elements, bonds);
    RingRoot(Ring({1, 2, 3}));
    Group(31, {46}, "%chloro");
    BuildNameTree();
    ASSERT_EQ(Engine().ErrorFlag, 0);
    EXPECT_EQ(ChainAtoms(NodeLabelled("AA")), (std::vector<int>{4, 5, 45}));
}

// A "#" group (sulfur 4 on ring atom 1) carrying the chain 5-6-7-8 at 7: the
// attachment may lie inside the chain, numbered from the end that gives it
// the lower position; a plain group takes the longest chain from 7.
TEST_F(NodeExpansionTest, SubstituentsOfHashGroupsMayHangInsideTheirChain) {
    for (const char* entry : {"#\xFC" "sulfonyl", "%sulfanyl"}) {
        const bool hash = entry[0] == '#';
        SCOPED_TRACE(hash);
        Atoms({C, C, C, 16, C, C, C, C},
              {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {1, 4, 1}, {4, 7, 1}, {5, 6, 1}, {6, 7, 1}, {7, 8, 1}});
        RingRoot(Ring({1, 2, 3}));
        Group(30, {4}, entry);
        BuildNameTree();
        ASSERT_EQ(Engine().ErrorFlag, 0);
        const NameTreeNode* chain = NodeLabelled("AAA");
        ASSERT_NE(chain, nullptr);
        EXPECT_EQ(ChainAtoms(chain), hash ? (std::vector<int>{8, 7, 6, 5}) : (std::vector<int>{7, 6, 5}));
        EXPECT_EQ(static_cast<const ChainCandidate*>(chain->record)->score, hash ? 13 : 0);
        Restart();
    }
    // Attached at the middle of a symmetric chain: the first numbering stays.
    Atoms({C, C, C, 16, C, C, C}, {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {1, 4, 1}, {4, 6, 1}, {5, 6, 1}, {6, 7, 1}});
    RingRoot(Ring({1, 2, 3}));
    Group(30, {4}, "#\xFC" "sulfonyl");
    BuildNameTree();
    ASSERT_EQ(Engine().ErrorFlag, 0);
    EXPECT_EQ(ChainAtoms(NodeLabelled("AAA")), (std::vector<int>{5, 6, 7}));
}

// Ring 1-3, chain 4-5-6 on ring atom 1 (or 4-5 when the group carbon is 5).
TEST_F(NodeExpansionTest, ChainEndGroups) {
    // A two-atom C=O group at the chain end: the carbon stays, "%oxo" hangs on it.
    Atoms({C, C, C, C, C, O}, {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {1, 4, 1}, {4, 5, 1}, {5, 6, 2}});
    RingRoot(Ring({1, 2, 3}));
    GroupRecord* oxo = Group(173, {5, 6}, "one%oxo");
    BuildNameTree();
    ASSERT_EQ(Engine().ErrorFlag, 0);
    EXPECT_EQ(ChainAtoms(NodeLabelled("AA")), (std::vector<int>{4, 5}));
    EXPECT_EQ(oxo->name, "%oxo");
    EXPECT_EQ(AtomsOf(*oxo), std::vector<int>{6});
    EXPECT_EQ(oxo->groupClass, 0);
    ASSERT_NE(NodeLabelled("AAA"), nullptr);
    EXPECT_EQ(NodeLabelled("AAA")->record, oxo);
    EXPECT_EQ(NodeLabelled("AAA")->position, 2);
    Restart();

    // A carboxy-type carbon is left to its group: the chain loses it and its
    // new last position is flagged substituted.
    Atoms({C, C, C, C, C, C, O, N},
          {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {1, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 7, 2}, {6, 8, 1}});
    RingRoot(Ring({1, 2, 3}));
    GroupRecord* amide = Group(176, {6, 7, 8}, "amide%carbamoyl");
    BuildNameTree();
    ASSERT_EQ(Engine().ErrorFlag, 0);
    const NameTreeNode* chain = NodeLabelled("AA");
    EXPECT_EQ(ChainAtoms(chain), (std::vector<int>{4, 5}));
    EXPECT_EQ(static_cast<const ChainCandidate*>(chain->record)->substituted[1], 1);
    ASSERT_NE(NodeLabelled("AAA"), nullptr);
    EXPECT_EQ(NodeLabelled("AAA")->record, amide);
    EXPECT_EQ(NodeLabelled("AAA")->childAtom, 6);
    Restart();

    // An oxime end: "%hydroxyimino", or "%oxyimino" when its O has a partner (9).
    for (bool partner : {false, true}) {
        SCOPED_TRACE(partner);
        std::vector<BondSpec> bonds = {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {1, 4, 1}, {4, 5, 1},
                                       {5, 6, 1}, {6, 7, 2}, {7, 8, 1}};
        if (partner) bonds.push_back({8, 9, 1});
        std::vector<int> elements = {C, C, C, C, C, C, N, O};
        if (partner) elements.push_back(C);
        Atoms(elements, bonds);
        RingRoot(Ring({1, 2, 3}));
        GroupRecord* oxime = Group(175, {6, 7, 8}, "oxime%hydroxyimino", int(elements.size()) + 1,
                                   partner ? std::vector<int>{9} : std::vector<int>{});
        BuildNameTree();
        ASSERT_EQ(Engine().ErrorFlag, 0);
        EXPECT_EQ(ChainAtoms(NodeLabelled("AA")), (std::vector<int>{4, 5, 6}));
        EXPECT_EQ(oxime->name, partner ? "%oxyimino" : "%hydroxyimino");
        EXPECT_EQ(AtomsOf(*oxime), (std::vector<int>{7, 8}));
        Restart();
    }
}

} // namespace
