// Perimeter cycles of ring systems and the peripheral numbering of fused
// systems, on classic parents read from their fragment texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/kvAtom.h"
#include "core/kvCTab.h"
#include "nametostructure/FragmentReader.h"
#include "nametostructure/bench/FusedTexts.h"
#include "nametostructure/FusedNumbering.h"
#include "nametostructure/NameTokens.h"
#include "nametostructure/RingPerimeter.h"

namespace {

// Tests ring perimeters and the locants derived from them. Fused reads a text into a LigandNode,
// whose renumbering replaces its locants map, from locant name to atom index. LocantsInOrder,
// Joined and AtomOf then turn that map into something a test can compare. Some tests run the whole
// renumbering, which prefers retained numberings, while NumberSystematically calls the candidate
// steps directly to get round them.
LigandNode Fused(const std::string& text) {
    LigandNode node;
    auto molecule = ReadFragment(text.c_str(), 0, nullptr, nullptr, kvErr_Discard);
    EXPECT_TRUE(molecule) << text;
    if (molecule) node.fragment = *molecule;
    return node;
}

// The locants in numbering order (by the numbers and letters themselves).
std::vector<std::string> LocantsInOrder(const LigandNode& node) {
    std::vector<std::pair<std::string, int16_t>> named(node.locants.begin(), node.locants.end());
    // Splits a locant into number and letters, so 4a becomes (4, a) and sorts after 4 but before
    // 5, and 10 follows 9 instead of 1. Each locant must begin with a digit, because stoi throws
    // on an empty string.
    auto rank = [](const std::string& t) {
        size_t digits = 0;
        while (digits < t.size() && isdigit(static_cast<unsigned char>(t[digits])))
            ++digits;
        return std::make_pair(std::stoi(t.substr(0, digits)), t.substr(digits));
    };
    std::sort(named.begin(), named.end(),
              [&](const auto& a, const auto& b) { return rank(a.first) < rank(b.first); });
    std::vector<std::string> out;
    for (const auto& entry : named)
        out.push_back(entry.first);
    return out;
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts)
        out += (out.empty() ? "" : ",") + t;
    return out;
}

// Returns -1 for an unknown locant. Callers that go on to use the atom as an index check for this
// first.
int16_t AtomOf(const LigandNode& node, const std::string& locant) {
    const auto found = node.locants.find(locant);
    return found == node.locants.end() ? int16_t(-1) : found->second;
}

} // namespace

TEST(RingPerimeter, Cycles) {
    // A cycle lists atom indices in walking order. In C1CCC2CCCCC2C1 the shared bond 3-8 is not
    // followed, so all ten atoms appear once. In CC1CCC1C the end carbons 0 and 5 lie outside the
    // ring and are left out.
    struct Case {
        const char* text;
        AtomCycle cycle;
    } cases[] = {
        {"C1CCCCC1", {0, 1, 2, 3, 4, 5}},
        {"C1CCC2CCCCC2C1", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        // Two ring systems: the second continues the same cycle.
        {"C1CC1.C1CCC1", {0, 1, 2, 3, 4, 5, 6}},
        {"CC1CCC1C", {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        auto m = ReadFragment(c.text, 0, nullptr, nullptr, kvErr_Discard);
        ASSERT_TRUE(m) << c.text;
        AtomCycle cycle;
        RingPerimeter(cycle, *m);
        EXPECT_EQ(cycle, c.cycle) << c.text;
    }
}

TEST(RingPerimeter, OrientRotateSortAndUnique) {
    AtomCycle six = {0, 1, 2, 3, 4, 5};
    // The second atom two places behind the first: reversed so that it comes
    // two places after.
    ASSERT_TRUE(OrientCycle(six, 2, 0));
    EXPECT_EQ(six, (AtomCycle{2, 1, 0, 5, 4, 3}));
    // Starting the present cycle at 3 gives 3, 2, 1, 0, 5, 4, with atom 5 two places behind the
    // start. Reversing the direction puts it two places after.
    ASSERT_TRUE(OrientCycle(six, 3, 5));
    EXPECT_EQ(six, (AtomCycle{3, 4, 5, 0, 1, 2}));
    // An absent atom makes the call fail and leaves the cycle alone: the next check still finds
    // atom 0 at index 3.
    EXPECT_FALSE(OrientCycle(six, 3, 9));
    EXPECT_EQ(CycleIndexOf(six, 0), 3);
    EXPECT_EQ(CycleIndexOf(six, 9), -1);
    EXPECT_TRUE(RotateCycle(six, 0));
    EXPECT_EQ(six, (AtomCycle{0, 1, 2, 3, 4, 5}));
    // Unlike OrientCycle, RotateCycle returns true for an atom that is not in the cycle, and
    // changes nothing.
    EXPECT_TRUE(RotateCycle(six, 42));
    EXPECT_EQ(six, (AtomCycle{0, 1, 2, 3, 4, 5}));

    // Sorting orders the cycles in the list, never the atoms within a cycle, whose sequence is the
    // walk itself.
    CycleList one = {{3, 1, 2}};
    SortCycles(one);
    EXPECT_EQ(one, (CycleList{{3, 1, 2}}));
    // The order is lexicographic and a prefix comes first, so {0, 5} precedes {0, 5, 1}. Sorting
    // puts equal cycles side by side before the repeats are removed.
    CycleList list = {{2, 1}, {0, 5}, {2, 1}, {0, 5, 1}, {0, 5}};
    SortCycles(list);
    RemoveRepeatedCycles(list);
    EXPECT_EQ(list, (CycleList{{0, 5}, {0, 5, 1}, {2, 1}}));
}

TEST(FusedNumbering, HeteroatomSeniority) {
    // A higher value is more senior: oxygen 92, sulfur 91, nitrogen 87, phosphorus 86. Carbon
    // scores 0, as does element 104, and element 0 falls below carbon with -1.
    struct Case {
        int element, value;
    } cases[] = {{0, -1}, {6, 0},   {2, 103}, {8, 92}, {16, 91},
                 {7, 87}, {15, 86}, {72, 98}, {87, 2}, {104, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(FusionHeteroatomSeniority(c.element), c.value) << c.element;
}

TEST(FusedNumbering, ClassicParents) {
    // The expected locants cover the perimeter only. Pyrene has 16 atoms but 14 locants, as its
    // two interior carbons get none.
    struct Case {
        const char* name;
        const char* text;
        const char* locants;
        std::map<std::string, int> elements; // element at a locant
    } cases[] = {
        {"naphthalene", "c1ccc2ccccc2c1", "1,2,3,4,4a,5,6,7,8,8a", {{"4a", 6}}},
        {"azulene", "c1cc2cccccc2c1", "1,2,3,3a,4,5,6,7,8,8a", {}},
        {"quinoline", "c1ccc2ncccc2c1", "1,2,3,4,4a,5,6,7,8,8a", {{"1", 7}}},
        {"isoquinoline", "c1ccc2cnccc2c1", "1,2,3,4,4a,5,6,7,8,8a", {{"2", 7}}},
        {"indole", "c1ccc2[nH]ccc2c1", "1,2,3,3a,4,5,6,7,7a", {{"1", 7}}},
        {"benzofuran", "c1ccc2occc2c1", "1,2,3,3a,4,5,6,7,7a", {{"1", 8}}},
        {"pyrene", "c1cc2ccc3cccc4ccc(c1)c2c34", "1,2,3,3a,4,5,5a,6,7,8,8a,9,10,10a", {}},
        // A fusion nitrogen is numbered, not lettered.
        {"indolizine", "c1ccn2cccc2c1", "1,2,3,4,5,6,7,8,8a", {{"4", 7}}},
    };
    for (const Case& c : cases) {
        LigandNode node = Fused(c.text);
        // A leftover name shows that renumbering clears the old map. If it survived,
        // LocantsInOrder would throw on it, as it has no leading digits.
        node.locants["old"] = 0;
        node.RenumberFusedSystem();
        EXPECT_EQ(Joined(LocantsInOrder(node)), c.locants) << c.name;
        for (const auto& [locant, element] : c.elements) {
            const int16_t atom = AtomOf(node, locant);
            ASSERT_GE(atom, 0) << c.name << " " << locant;
            EXPECT_EQ(node.AtomElement(atom), element) << c.name << " " << locant;
        }
        // Consecutive perimeter locants name bonded atoms.
        const std::vector<std::string> order = LocantsInOrder(node);
        // The locant list alone could be right with the names on the wrong atoms. Requiring a bond
        // between each locant and the next ties the numbering to a real walk round the perimeter.
        for (size_t i = 0; i + 1 < order.size(); ++i)
            EXPECT_GE(node.fragment.FindBond(AtomOf(node, order[i]), AtomOf(node, order[i + 1])), 0)
                << c.name << " " << order[i] << "-" << order[i + 1];
    }
}

// The systematic numbering alone, as for a system without a retained one.
void NumberSystematically(LigandNode& node) {
    std::vector<std::vector<int16_t>> candidates;
    node.FusedNumberingCandidates(candidates);
    SortCycles(candidates);
    RemoveRepeatedCycles(candidates);
    // The heteroatom rule filters first, and the fusion carbon rule only chooses among the
    // candidates it leaves. Swapping the two calls could let a fusion carbon outweigh a
    // heteroatom.
    candidates = node.KeepFusionCarbonLowLocants(node.KeepHeteroatomLowLocants(candidates));
    // A failed ASSERT returns from this helper only. The calling test goes on with the node's old
    // locants.
    ASSERT_FALSE(candidates.empty());
    node.ClearLocantNames();
    node.AssignPeripheralLocants(candidates.front());
}

TEST(FusedNumbering, SystematicAnthracene) {
    // One row of two fusion bonds spans all three rings.
    LigandNode node = Fused("c1ccc2cc3ccccc3cc2c1");
    NumberSystematically(node);
    // The middle ring's two free carbons are 5 and 10 here, reached in walking order. The retained
    // numbering in the next test calls them 9 and 10.
    EXPECT_EQ(Joined(LocantsInOrder(node)), "1,2,3,4,4a,5,5a,6,7,8,9,9a,10,10a");
    EXPECT_EQ(node.RingCountOfAtom(AtomOf(node, "5")), 1);
    EXPECT_EQ(node.RingCountOfAtom(AtomOf(node, "9")), 1);
}

TEST(FusedNumbering, RetainedNumberingsAreKept) {
    struct Case {
        const char* name;
        const char* text;
        const char* locants;
        std::map<std::string, int> elements;
        const char* middle; // a locant whose two ring neighbours are fusion atoms, or none
    } cases[] = {
        {"anthracene", "C1=CC2=CC3=CC=CC=C3C=C2C=C1", "1,2,3,4,4a,5,6,7,8,8a,9,9a,10,10a", {}, "9"},
        {"acridine", "c1ccc2nc3ccccc3cc2c1", "1,2,3,4,4a,5,6,7,8,8a,9,9a,10,10a", {{"10", 7}}, "9"},
        {"phenanthrene", "c1ccc2c(c1)ccc1ccccc12", "1,2,3,4,4a,4b,5,6,7,8,8a,9,10,10a", {}, nullptr},
        {"carbazole", "c1ccc2c(c1)[nH]c1ccccc12", "1,2,3,4,4a,4b,5,6,7,8,8a,9,9a", {{"9", 7}}, "9"},
        {"purine",
         "c1ncc2nc[nH]c2n1",
         "1,2,3,4,5,6,7,8,9",
         {{"1", 7}, {"3", 7}, {"4", 6}, {"5", 6}, {"7", 7}, {"9", 7}},
         nullptr},
    };
    for (const Case& c : cases) {
        LigandNode node = Fused(c.text);
        node.RenumberFusedSystem();
        EXPECT_EQ(Joined(LocantsInOrder(node)), c.locants) << c.name;
        for (const auto& [locant, element] : c.elements)
            EXPECT_EQ(node.AtomElement(AtomOf(node, locant)), element) << c.name << " " << locant;
        // The joined list does not show where a locant sits. In anthracene, 9 must lie between 8a
        // and 9a, so both of its ring neighbours belong to two rings.
        if (c.middle) {
            const int16_t atom = AtomOf(node, c.middle);
            ASSERT_GE(atom, 0) << c.name;
            const kvCTab* ctab = node.fragment.GetCTab();
            for (int j = 0; j < ctab->NumNeighbours(atom); ++j)
                EXPECT_EQ(node.RingCountOfAtom(ctab->NeighbourAtom(atom, j)), 2) << c.name << " " << c.middle;
        }
    }
    // Phenanthrene's 9 and 10 are the bonded pair of the middle ring.
    LigandNode phenanthrene = Fused("c1ccc2c(c1)ccc1ccccc12");
    phenanthrene.RenumberFusedSystem();
    EXPECT_GE(phenanthrene.fragment.FindBond(AtomOf(phenanthrene, "9"), AtomOf(phenanthrene, "10")), 0);
    EXPECT_GE(phenanthrene.fragment.FindBond(AtomOf(phenanthrene, "4a"), AtomOf(phenanthrene, "4b")), 0);
}

TEST(FusedNumbering, EarliestAndSeniorHeteroatoms) {
    // Oxygen outranks nitrogen: in a furo-pyrrole-like pair the oxygen takes
    // the lower locant.
    LigandNode mixed = Fused("c1cc2occc2[nH]1");
    mixed.RenumberFusedSystem();
    const int16_t o = AtomOf(mixed, "1");
    ASSERT_GE(o, 0);
    // Position alone cannot decide here: starting from either heteroatom gives the pair locants 1
    // and 4. Seniority breaks the tie, with oxygen at 92 against nitrogen at 87.
    EXPECT_EQ(mixed.AtomElement(o), 8);
    EXPECT_EQ(mixed.AtomElement(AtomOf(mixed, "4")), 7);
    // Low locants for fusion carbons next: naphthalene's fusion atoms are 4a
    // and 8a, not 1a-like.
    LigandNode n = Fused("C1CCC2CCCCC2C1");
    n.RenumberFusedSystem();
    EXPECT_EQ(n.RingCountOfAtom(AtomOf(n, "4a")), 2);
    EXPECT_EQ(n.RingCountOfAtom(AtomOf(n, "8a")), 2);
}

TEST(FusedNumbering, SingleRingAndNoCandidatesKeepLocants) {
    LigandNode ring = Fused("c1ccccc1");
    // The locant is set on an arbitrary atom to show that a single ring is left untouched, neither
    // cleared nor renumbered. The chain below checks the same for a fragment without rings.
    ring.locants["1"] = 3;
    ring.RenumberFusedSystem();
    EXPECT_EQ(ring.locants, (std::map<std::string, int16_t>{{"1", 3}}));
    LigandNode chain = Fused("CCCC");
    chain.locants["2"] = 1;
    chain.RenumberFusedSystem();
    EXPECT_EQ(chain.locants.size(), 1u);
}

TEST(FusedNumbering, KeepRulesOnEmptyLists) {
    // With no candidates there is no best one to compare against, so both rules must hand back an
    // empty list.
    LigandNode node = Fused("c1ccc2ccccc2c1");
    EXPECT_TRUE(node.KeepHeteroatomLowLocants({}).empty());
    EXPECT_TRUE(node.KeepFusionCarbonLowLocants({}).empty());
}

TEST(FusedNumbering, LargeSystemsEndWithinBounds) {
    // Long acenes, a honeycomb sheet and a closed belt of rings, whose rows
    // could run round for ever: each is numbered (or left) in bounded work.
    LigandNode acene = Fused(fusedtexts::Acene(20));
    acene.RenumberFusedSystem();
    // A row of n six-membered rings has 4n + 2 atoms, so 20 rings give 82.
    EXPECT_EQ(acene.locants.size(), 82u); // every atom of an acene is on its perimeter
    EXPECT_GE(AtomOf(acene, "1"), 0);

    LigandNode sheet = Fused(fusedtexts::Sheet());
    sheet.RenumberFusedSystem();
    EXPECT_GE(AtomOf(sheet, "1"), 0);
    for (const auto& [locant, atom] : sheet.locants)
        EXPECT_GE(sheet.RingCountOfAtom(atom), 1) << locant;
    EXPECT_LT(sheet.locants.size(), 96u); // interior atoms get none

    LigandNode belt = Fused(fusedtexts::Belt());
    // With this locant preset, the last check holds whether the belt is renumbered or left as it
    // was. What the case really tests is that the call returns.
    belt.locants["1"] = 0;
    belt.RenumberFusedSystem();
    EXPECT_FALSE(belt.locants.empty());
}

TEST(FusedNumbering, LayoutFragmentGivesCoordinates) {
    LigandNode node = Fused("c1ccc2ccccc2c1");
    ASSERT_TRUE(LayoutFragment(&node.fragment, nullptr, nullptr, 1.4));
    // The extremes start out of range, so a fragment without bonds would fail both comparisons.
    // Checking the shortest and the longest bond bounds all the others between them.
    double shortest = 1e9, longest = 0;
    for (int16_t b = 0; b < node.fragment.GetNB(); ++b) {
        const double length = node.fragment.BondLength(b, false);
        shortest = std::min(shortest, length);
        longest = std::max(longest, length);
    }
    EXPECT_NEAR(shortest, 1.4, 0.05);
    EXPECT_NEAR(longest, 1.4, 0.05);
    kvMolecule empty;
    // A molecule without atoms has nothing to lay out, and the call reports that by returning
    // false.
    EXPECT_FALSE(LayoutFragment(&empty, nullptr, nullptr, 1.4));
}
