// Stereodescriptor blocks of name-tree nodes: one entry without its locant,
// several in locant order, each atom cited once per name.
#include <gtest/gtest.h>

#include <string>

#include "naming/NameMarkup.h"
#include "naming/StereoDescriptors.h"
#include "naming/tests/NameTreeSupport.h"

using namespace tavlex;

namespace {

// These tests put a small structure in place, write raw descriptor codes for its atoms into the
// engine's DoubleBondDescriptor and CentreDescriptor arrays, and compare the marked-up text that
// comes back for a node. The two arrays are shared state: citing a descriptor rewrites its code,
// so a repeated call on the same node gives nothing and the order of calls within a test matters.
// SetUp clears both arrays, and the tests set their codes after it.
class StereoDescriptorsTest : public naming_test::NameTreeTest {
protected:
    void SetUp() override {
        NameTreeTest::SetUp();
        Engine().DoubleBondDescriptor.fill(0);
        Engine().CentreDescriptor.fill(0);
    }
    // A chain node of atoms 1..n whose bonds are given by the structure.
    NameTreeNode ChainNode(int n) {
        std::vector<int> atoms;
        for (int k = 1; k <= n; ++k)
            atoms.push_back(k);
        NameTreeNode node;
        node.kind = kChainNode;
        node.record = ChainRoot(atoms);
        return node;
    }
    static std::string Rendered(const std::string& text) {
        NameString t(text + "hexene");
        ConvertNameText(t);
        return t.Str();
    }
};

TEST_F(StereoDescriptorsTest, OneDoubleBondIsCitedWithoutItsLocant) {
    Atoms({6, 6, 6, 6}, {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}});
    // Both ends of the double bond carry the same code, and both are rewritten when the bond is
    // cited once: 18 becomes 180.
    Engine().DoubleBondDescriptor[2] = Engine().DoubleBondDescriptor[3] = 18;
    const NameTreeNode node = ChainNode(4);
    // The old text must vanish, since EZDescriptorPrefix replaces the string, whereas
    // RSDescriptorPrefix adds to what is there.
    std::string out = "stale";
    EZDescriptorPrefix(node, out);
    EXPECT_EQ(out, "\x08\xBF\x09-");
    EXPECT_EQ(Rendered(out), "(E)-hexene");
    EXPECT_EQ(Engine().DoubleBondDescriptor[2], 180);
    EXPECT_EQ(Engine().DoubleBondDescriptor[3], 180);
    EZDescriptorPrefix(node, out); // every atom cited: nothing the second time
    EXPECT_EQ(out, "");
}

TEST_F(StereoDescriptorsTest, ChainDoubleBondsInLocantOrder) {
    Atoms({6, 6, 6, 6, 6, 6}, {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}, {4, 5, 2}, {5, 6, 1}});
    AtomBytes& d = Engine().DoubleBondDescriptor;
    d[2] = d[3] = 10;
    d[4] = d[5] = 18;
    const NameTreeNode node = ChainNode(6);
    std::string out;
    EZDescriptorPrefix(node, out);
    // Two entries need locants, the lower end of each bond: 2 for 2-3 and 4 for 4-5. The literal
    // is split after \x08 because the digit 2 would otherwise be read as part of the hex escape.
    EXPECT_EQ(out, "\x08" "2\xC0,4\xBF\x09-");
    for (int a : {2, 3})
        EXPECT_EQ(d[size_t(a)], 100) << a;
    for (int a : {4, 5})
        EXPECT_EQ(d[size_t(a)], 180) << a;
}

TEST_F(StereoDescriptorsTest, StereocentresOfGroupsAndChains) {
    Atoms({6, 6, 8, 6}, {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}});
    Engine().CentreDescriptor[3] = 2;
    NameTreeNode group;
    group.kind = kGroupNode;
    group.record = Group(183, {3}, "ol%hydroxy", 2);
    std::string out = "x";
    RSDescriptorPrefix(group, out); // appends: the marker without a locant
    EXPECT_EQ(out, "x\x08\xC7\x09-");
    EXPECT_EQ(Engine().CentreDescriptor[3], 22);

    Engine().CentreDescriptor[2] = 1;
    Engine().CentreDescriptor[4] = 2;
    const NameTreeNode chain = ChainNode(2);
    EXPECT_EQ(DescriptorBlock(chain), "\x08\xC6\x09-");
    EXPECT_EQ(DescriptorBlock(chain), "");
    EXPECT_EQ(Engine().CentreDescriptor[4], 2); // not an atom of the node
}

TEST_F(StereoDescriptorsTest, RingDoubleBondCitesTheLowerLocant) {
    Atoms({6, 6, 6, 6, 6, 6, 6, 6},
          {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 2}, {5, 6, 1}, {6, 7, 1}, {7, 8, 1}, {8, 1, 1}});
    RingParent* ring = Ring({1, 2, 3, 4, 5, 6, 7, 8});
    for (int k = 0; k < 8; ++k)
        ring->numberings[0][size_t(k)].number = uint8_t(k + 1);
    AtomBytes& d = Engine().DoubleBondDescriptor;
    // The double bond and the centre give two separate blocks, double bond first. Entries are
    // counted per block, so neither block shows a locant although the node has two descriptors.
    d[4] = d[5] = 10;
    Engine().CentreDescriptor[7] = 1;
    NameTreeNode node;
    node.kind = kRingSystemNode;
    node.record = ring;
    EXPECT_EQ(DescriptorBlock(node), "\x08\xC0\x09-\x08\xC6\x09-");
    EXPECT_EQ(d[4], 100);
    EXPECT_EQ(d[5], 100);
}

} // namespace
