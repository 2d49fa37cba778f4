// Assembly of one component tree: finished substituents with their locants,
// single attachments and the level-by-level joins.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "naming/ComponentAssembly.h"
#include "naming/RetainedSubstituentNames.h"
#include "naming/SingleAttachment.h"
#include "naming/tests/NameTreeSupport.h"

using namespace tavlex;

namespace {

class ComponentAssemblyTest : public naming_test::NameTreeTest {
protected:
    void SetUp() override {
        NameTreeTest::SetUp();
        Engine().DoubleBondDescriptor.fill(0);
        Engine().CentreDescriptor.fill(0);
        Engine().LastComponentLetter = 'A';
        Engine().EthaneLocantsOmittable = 0;
        // Atoms 1..20 in a row, so that every node is bonded to its parent atom.
        std::vector<int> elements(20, 6);
        std::vector<naming_test::BondSpec> bonds;
        for (int k = 1; k < 20; ++k)
            bonds.push_back({k, k + 1, 1});
        Atoms(elements, bonds);
    }

    // A node on the stack and an item for it; nodes pushed last are popped
    // first, so the item numbers follow the calls in reverse.
    NameTreeNode* Node(const std::string& label, int kind, void* record, int position = 0, int parentKind = 2,
                       int parentAtom = 1, int childAtom = 2, int bondOrder = 1) {
        nodes_.push_back(std::make_unique<NameTreeNode>());
        NameTreeNode* n = nodes_.back().get();
        n->label.Assign(label);
        n->kind = uint8_t(kind);
        n->record = record;
        n->position = uint8_t(position);
        n->parentKind = uint8_t(parentKind);
        n->parentAtom = uint8_t(parentAtom);
        n->childAtom = uint8_t(childAtom);
        n->bondOrder = uint8_t(bondOrder);
        PushNode(a_.stack, n);
        return n;
    }
    // An item by hand for the node just pushed.
    int Item(const std::string& name, int assembled = 0) {
        const int k = a_.stack.count;
        NameTreeNode* n = a_.stack.slots[size_t(k)];
        AssemblyItem& it = a_.items[size_t(k)];
        it.label = n->label.Str();
        it.locantValue = n->position;
        it.locantStyle = n->parentKind;
        it.stackIndex = uint8_t(k);
        it.assembled = uint8_t(assembled);
        it.name = name;
        return k;
    }
    ChainCandidate* Chain(int n, int first = 1) {
        std::vector<int> atoms;
        for (int k = 0; k < n; ++k)
            atoms.push_back(first + k);
        return ChainRoot(atoms);
    }

    void ClearItems() {
        for (AssemblyItem& it : a_.items)
            it.label.clear();
    }

    std::vector<std::unique_ptr<NameTreeNode>> nodes_;
    ComponentAssembly a_;
};

TEST_F(ComponentAssemblyTest, RetainedNamesKeepTheirDescriptorBlockInBrackets) {
    std::string text = "\x08S\x09-1-oxo-ethyl";
    EXPECT_TRUE(ApplyRetainedSubstituentName(text));
    EXPECT_EQ(text, "(\x05S\x06-acetyl)");
    text = "\x92\x08\xC0\x09-2-chloro\x93-vinyl"; // not retained: the optional brackets are put in
    EXPECT_FALSE(ApplyRetainedSubstituentName(text));
    EXPECT_EQ(text, "(\x05\xC0\x06-2-chloro)-vinyl");
    text = "1-methyl\x92-eth\x93yl"; // no block: the marks go, no brackets
    EXPECT_TRUE(ApplyRetainedSubstituentName(text));
    EXPECT_EQ(text, "isopropyl");
}

TEST_F(ComponentAssemblyTest, FinishedSubstituentsTakeTheirLocant) {
    Node("A", kChainNode, Chain(6));
    Item("hexane");
    struct Case {
        std::string text;
        int position;
        bool startsSimple, retained, ethane;
        std::string result;
    } cases[] = {
        {"chloro-methyl", 2, false, false, false, "2-(chloro-methyl)"},
        {"chloro-methyl", 2, true, false, false, "2-\xFC" "chloro-methyl"},
        {"methoxy", 4, false, false, false, "4-methoxy"},
        {"methylamino", 4, false, false, false, "4-\xFCmethylamino"},
        {"isopropyl", 2, false, true, false, "2-isopropyl"},
        {"chloro-methyl", 2, false, false, true, "(chloro-methyl)"},
        {"methylamino", 3, false, false, true, "\xFCmethylamino"},
        // So is a substituted chain of chalcogens that numbers its own atoms:
        // bare, the parent's locant reads as one of the chain's.
        {"methyl\xFC" "disulfanyl", 2, false, false, false, "2-(methyl\xFC" "disulfanyl)"},
        {"isopropyl\xFC" "trisulfanyl", 2, true, false, false, "2-(isopropyl\xFC" "trisulfanyl)"},
        {"phenyl\xFC" "diselanyl", 2, false, false, true, "(phenyl\xFC" "diselanyl)"},
        {"\xFC" "disulfanyl", 2, false, false, false, "2-\xFC\xFC" "disulfanyl"},
        {"methyl\xFC" "sulfanyl", 2, false, false, false, "2-\xFC" "methyl\xFC" "sulfanyl"},
        // A substituted azo prefix is bracketed: bare it reads as an azo
        // compound of the parent.
        {"phenyl\xFC" "azo", 4, false, false, false, "4-(phenyl\xFC" "azo)"},
        {"phenyl\xFC" "azo", 4, true, false, false, "4-(phenyl\xFC" "azo)"},
        {"phenyl\xFC" "azo", 2, false, false, true, "(phenyl\xFC" "azo)"},
    };
    for (const Case& c : cases) {
        SetBond(c.position, 7, 1);
        Node("AA", kChainNode, Chain(1, 7), c.position, 2, c.position, 7);
        const int item = Item(c.text, 1);
        Engine().EthaneLocantsOmittable = c.ethane;
        a_.retained = c.retained;
        PrefixParentLocant(a_, c.startsSimple, item);
        EXPECT_EQ(a_.items[size_t(item)].name, c.result) << c.text;
        PopNode(a_.stack);
    }
    Node("AA", kChainNode, Chain(1, 7), 2, 2, 2, 7);
    const int item = Item(std::string(250, 'x'), 1);
    PrefixParentLocant(a_, false, item);
    EXPECT_EQ(Engine().ErrorCode, 229);
}

TEST_F(ComponentAssemblyTest, SingleAttachments) {
    // "1-chloro" on the root "methane": the locant is dropped.
    Node("A", kChainNode, Chain(1));
    const int root = Item("methane");
    Node("AA", kGroupNode, Group(0, {2}, "%chloro", 1), 1, 2, 1, 2);
    const int chloro = Item("chloro");
    EXPECT_EQ(AttachSingleSubstituent(a_, chloro), root);
    EXPECT_EQ(a_.items[size_t(root)].name, "chloromethane");
    EXPECT_EQ(a_.items[size_t(chloro)].label, "");
    EXPECT_EQ(a_.items[size_t(root)].assembled, 1);

    // "phenyl" on a deeper "methyl" or "methylene": benzyl, benzylidene.
    for (const std::string parent : {"methyl", "methylene"}) {
        Node("AA", kChainNode, Chain(1, 3), 2, 2, 2, 3);
        const int methyl = Item(parent);
        Node("AAA", kRingSystemNode, Ring({4, 5, 6, 7, 8, 9}), 1, 2, 3, 4);
        const int phenyl = Item("phenyl");
        EXPECT_EQ(AttachSingleSubstituent(a_, phenyl), methyl);
        std::string text = a_.items[size_t(methyl)].name;
        ASSERT_EQ(text.substr(0, 1), "\xFE");
        text.erase(0, 1);
        EXPECT_TRUE(ApplyRetainedSubstituentName(text));
        EXPECT_EQ(text, parent == "methyl" ? "benzyl" : "benzylidene");
        PopNode(a_.stack);
        PopNode(a_.stack);
    }
}

TEST_F(ComponentAssemblyTest, AttachmentsToGroupsAndFunctionalClassWords) {
    // A leaf "methyl" on the tree-"B" root "ester": "methyl ester".
    Engine().LastComponentLetter = 'B';
    Node("B", kGroupNode, Group(1, {1, 2, 3}, "carboxylic acid%\xFCoxycarbonyl", 0, {4}, 2), 0, 1);
    const int ester = Item("ester");
    Node("BA", kChainNode, Chain(1, 4), 3, 1, 3, 4);
    EXPECT_EQ(AttachSingleSubstituent(a_, Item("methyl")), ester);
    EXPECT_EQ(a_.items[size_t(ester)].name, "methyl ester");

    // An assembled one-carbon chain child on "amine": the italic C locant.
    ClearItems();
    Engine().LastComponentLetter = 'A';
    Node("A", kGroupNode, Group(193, {10}, "amine!amino", 0), 0, 1);
    const int amine = Item("amine");
    Node("AA", kChainNode, Chain(1, 11), 10, 1, 10, 11);
    EXPECT_EQ(AttachSingleSubstituent(a_, Item("chloromethyl", 1)), amine);
    EXPECT_EQ(a_.items[size_t(amine)].name, "@-chloro-methylamine");

    // A child whose text begins with 0xFB is bracketed after its locant.
    ClearItems();
    Node("A", kChainNode, Chain(6, 12));
    const int hexane = Item("hexane");
    Node("AA", kRingSystemNode, Ring({1, 2, 3}), 2, 2, 13, 14);
    EXPECT_EQ(AttachSingleSubstituent(a_, Item("\xFB" "bicyclo")), hexane);
    EXPECT_EQ(a_.items[size_t(hexane)].name, "2-(\xFB" "bicyclo)-hexane");
}

TEST_F(ComponentAssemblyTest, ATreeOfOneRing) {
    RingParent* ring = Ring({1, 2, 3, 4, 5, 6});
    ring->name.Assign("cyclohexane");
    for (int k = 0; k < 6; ++k)
        ring->numberings[0][size_t(k)].number = uint8_t(k + 1);
    Engine().CentreDescriptor[3] = 1;
    Node("A", kRingSystemNode, ring, 0, 0);
    AssembleComponentName(a_, 'A');
    EXPECT_EQ(a_.items[1].label, "A");
    EXPECT_EQ(a_.items[1].name, "\x08\xC6\x09-cyclohexane");

    a_.ringNameVariant = 0; // no alternative name: the primary one
    AssembleComponentName(a_, 'A');
    EXPECT_EQ(a_.items[1].name, "cyclohexane");
    ring->secondName.Assign("hexamethylene");
    AssembleComponentName(a_, 'A');
    EXPECT_EQ(a_.items[1].name, "hexamethylene");

    AssembleComponentName(a_, 'B'); // no node of tree "B": nothing assembled
    EXPECT_EQ(a_.items[1].label, "");
}

TEST_F(ComponentAssemblyTest, AChainOfNestedSubstituents) {
    // hexane <- 3-(chloromethyl): a chain of single attachments.
    SetBond(3, 7, 1);
    Node("A", kChainNode, Chain(6));
    Node("AA", kChainNode, Chain(1, 7), 3, 2, 3, 7);
    Node("AAA", kGroupNode, Group(0, {8}, "%chloro", 7), 1, 2, 7, 8);
    AssembleComponentName(a_, 'A');
    ASSERT_EQ(Engine().ErrorCode, 0);
    int kept = 0;
    for (int k = 1; k <= kAssemblyItems; ++k)
        if (!a_.items[size_t(k)].label.empty()) kept = k;
    ASSERT_NE(kept, 0);
    EXPECT_EQ(a_.items[size_t(kept)].label, "A");
    EXPECT_EQ(a_.items[size_t(kept)].name, "3-\xFC" "chloromethyl-hexane");
}

TEST_F(ComponentAssemblyTest, FortyFiveItemsOnOneLevelAreTooMany) {
    for (int n : {44, 45}) {
        Restart();
        SetUp();
        a_ = ComponentAssembly();
        nodes_.clear();
        Node("A", kChainNode, Chain(1));
        for (int k = 0; k < n; ++k) {
            const std::string parent = std::string("A") + char('A' + k % 20) + char('A' + k / 20);
            Node(parent + "A", kGroupNode, Group(0, {2}, "%chloro", 1), 1, 2, 1, 2);
        }
        // Only the third level is filled here: its parents are missing, so
        // the count is what decides before any join.
        AssembleComponentName(a_, 'A');
        if (n == 45)
            EXPECT_EQ(Engine().ErrorCode, 287);
        else
            EXPECT_NE(Engine().ErrorCode, 287);
    }
}

} // namespace

namespace {

class SubstituentSetTest : public ComponentAssemblyTest {};

TEST_F(SubstituentSetTest, TwoMethylsOnButane) {
    // Butane 1..4 with methyls 5 on 2 and 6 on 3.
    Atoms({6, 6, 6, 6, 6, 6}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {2, 5, 1}, {3, 6, 1}});
    Node("A", kChainNode, ChainRoot({1, 2, 3, 4}));
    Node("AA", kChainNode, Chain(1, 5), 2, 2, 2, 5);
    Node("AB", kChainNode, Chain(1, 6), 3, 2, 3, 6);
    AssembleComponentName(a_, 'A');
    ASSERT_EQ(Engine().ErrorCode, 0);
    EXPECT_EQ(a_.items[3].label, "A");
    EXPECT_EQ(a_.items[3].name, "2,3-dimethyl-butane");
}

TEST_F(SubstituentSetTest, OxoAndMethylOnPropylGiveIsobutyryl) {
    // Hexane 1..6; propyl 7-8-9 on atom 2 with =O 10 on 7 and methyl 11 on 8.
    Atoms({6, 6, 6, 6, 6, 6, 6, 6, 6, 8, 6},
          {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {2, 7, 1}, {7, 8, 1}, {8, 9, 1}, {7, 10, 2},
           {8, 11, 1}});
    Node("A", kChainNode, ChainRoot({1, 2, 3, 4, 5, 6}));
    Node("AA", kChainNode, Chain(3, 7), 2, 2, 2, 7);
    Node("AAA", kGroupNode, Group(179, {10}, "one%oxo", 7), 1, 2, 7, 10, 2);
    Node("AAB", kChainNode, Chain(1, 11), 2, 2, 8, 11);
    AssembleComponentName(a_, 'A');
    ASSERT_EQ(Engine().ErrorCode, 0);
    EXPECT_EQ(a_.items[4].name, "2-isobutyryl-hexane");
}

} // namespace
