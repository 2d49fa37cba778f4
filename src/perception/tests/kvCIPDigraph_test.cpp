// The CIP priority tree: sphere comparison, ring closures and duplicates,
// delocalised and hetero bonds, isotopes at stage 2, the depth limit and the
// dump.
#include "perception/kvCIPDigraph.h"

#include "core/host/host.h"
#include "core/kvMolecule.h"
#include "perception/kvCIPLabeler.h"
#include "perception/tests/kvTestSmiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A labeler run with unspecified centres reported, so that trees can be
// asked for any atom afterwards.
struct TreeFixture {
    // Declared before the labeler because the labeler is built from its raw pointer; members are
    // initialised in this order and destroyed in reverse.
    std::unique_ptr<kvMolecule> mol;
    std::unique_ptr<kvCIPLabeler> labeler;

    explicit TreeFixture(const char* smiles)
        : mol(kvtest::FromSmiles(smiles)), labeler(std::make_unique<kvCIPLabeler>(mol.get(), true, false)) {}

    // A freshly grown tree for the atom.
    hierarchicalDigraph* Tree(int16_t atom) {
        // Drops the cached tree so that the next call grows one under the current settings, which
        // the depth-limit test relies on. Don't keep using a pointer from an earlier call for the
        // same atom.
        labeler->m_digraphs[size_t(atom)].reset();
        return labeler->DigraphOf(atom);
    }
};

// Every node below (and including) node, depth first.
void Visit(const hierarchicalDigraph* node, const std::function<void(const hierarchicalDigraph*)>& f) {
    // The node comes before its branches, and those in stored order, so a search built on this
    // meets an ancestor before its descendants.
    f(node);
    for (const auto& b : node->m_branches)
        Visit(b.get(), f);
}

// Returns the first match in visiting order, or null. The walk goes on after a match, but the
// predicate is no longer called.
const hierarchicalDigraph* Find(const hierarchicalDigraph* root,
                                const std::function<bool(const hierarchicalDigraph*)>& match) {
    const hierarchicalDigraph* found = nullptr;
    Visit(root, [&](const hierarchicalDigraph* n) {
        if (!found && match(n)) found = n;
    });
    return found;
}

int CountBranches(const hierarchicalDigraph* node, int16_t atom, double value) {
    int n = 0;
    for (const auto& b : node->m_branches)
        if (b->m_atom == atom && b->m_value == value) ++n;
    return n;
}

TEST(CIPDigraph, HighestBranchFirstDecidesSpheres) {
    // C2 carries CH2OH {O,H,H} and tert-butyl {C,C,C}: O beats C at once.
    TreeFixture f("OCC(Cl)C(C)(C)C");
    hierarchicalDigraph* t = f.Tree(2);
    ASSERT_EQ(t->m_branches.size(), 4u);
    // The sets are compared from their highest member down, not by sum: 8 against 6 decides,
    // although {C,C,C} adds up to 18 and {O,H,H} to 10.
    EXPECT_EQ(t->FindBranch(1)->Compare(t->FindBranch(4), 1), 1);
    EXPECT_EQ(t->FindBranch(4)->Compare(t->FindBranch(1), 1), -1);
    // Branches are stored from highest to lowest priority: chlorine, the CH2OH carbon, the
    // tert-butyl carbon, then the implicit hydrogen as -1.
    EXPECT_EQ(t->BranchAtoms(), (std::vector<int16_t>{3, 1, 4, -1}));
}

TEST(CIPDigraph, RingClosuresAndDuplicates) {
    {
        TreeFixture f("C1CC1");
        const hierarchicalDigraph* t = f.Tree(0);
        // The root is excluded by address because rank cannot do it: a closure back to the root
        // has rank 0, the same as a full node.
        const hierarchicalDigraph* closure =
            Find(t, [t](const hierarchicalDigraph* n) { return n != t && n->m_atom == 0; });
        ASSERT_NE(closure, nullptr) << "closure back to the root";
        EXPECT_EQ(closure->DuplicateRank(), 0);
        EXPECT_EQ(CountBranches(closure, -1, 0.0), 3) << "the root's duplicate ends in phantoms";
        EXPECT_EQ(closure->m_branches.size(), 3u);
    }
    {
        TreeFixture f("CC1CC1");
        const hierarchicalDigraph* t = f.Tree(0);
        // A rank above 0 separates the duplicate from the real C1 node, which the walk reaches
        // first.
        const hierarchicalDigraph* dup = Find(t, [](const hierarchicalDigraph* n) {
            return n->m_atom == 1 && n->DuplicateRank() > 0;
        });
        ASSERT_NE(dup, nullptr) << "closure to the ancestor at path position 1";
        EXPECT_EQ(dup->DuplicateRank(), 1);
    }
    {
        // Tree of C2 in C0=C1-C2: C1 (path length 2) carries a duplicate of
        // C0 ranked 3; C0 (path length 3) one of C1, where it came from, ranked 2.
        TreeFixture f("C=CC");
        const hierarchicalDigraph* t = f.Tree(2);
        const hierarchicalDigraph* c1 = t->FindBranch(1);
        ASSERT_NE(c1, nullptr);
        const hierarchicalDigraph* forward = nullptr;
        // C1 has two branches for atom 0, the real C0 and its duplicate, so a lookup by atom alone
        // is not enough and the rank is checked too.
        for (const auto& b : c1->m_branches)
            if (b->m_atom == 0 && b->DuplicateRank() > 0) forward = b.get();
        ASSERT_NE(forward, nullptr);
        EXPECT_EQ(forward->DuplicateRank(), 3);
        EXPECT_EQ(CountBranches(forward, -1, 0.0), 3) << "a duplicate's substituents are phantoms";
        EXPECT_EQ(forward->m_branches.size(), 3u);
        // This lookup has to yield the real C0. The duplicate has only phantoms below it, so
        // finding C1 under it would fail.
        const hierarchicalDigraph* c0 = c1->FindBranch(0);
        ASSERT_NE(c0, nullptr);
        const hierarchicalDigraph* back = c0->FindBranch(1);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->DuplicateRank(), 2);
    }
}

TEST(CIPDigraph, DelocalisedAndHeteroBonds) {
    {
        TreeFixture f("c1ccccc1");
        const hierarchicalDigraph* t = f.Tree(0);
        // The duplicate stands for both ring neighbours at once, (6 + 6) / 2 = 6.0, and so carries
        // atom -1 instead of a real index.
        EXPECT_EQ(CountBranches(t, -1, 6.0), 1) << "benzene: one averaged duplicate";
        EXPECT_EQ(CountBranches(t, -1, 1.0), 1) << "benzene: the hydrogen";
    }
    {
        TreeFixture f("c1ccncc1");
        // Atom 2 lies between carbon 1 and nitrogen 3, hence (6 + 7) / 2 = 6.5.
        EXPECT_EQ(CountBranches(f.Tree(2), -1, 6.5), 1) << "pyridine C next to N: mean of C and N";
    }
    {
        // Five-valent nitro N: no duplicate atoms below it.
        TreeFixture f("CN(=O)=O");
        const hierarchicalDigraph* n = f.Tree(0)->FindBranch(1);
        ASSERT_NE(n, nullptr);
        // Rank 0 marks a full node and 99 a plain leaf; other ranks would be duplicates. The count
        // below backs this up: each oxygen appears once, where duplicates would raise the total
        // above 2.
        for (const auto& b : n->m_branches)
            EXPECT_TRUE(b->DuplicateRank() == 0 || b->DuplicateRank() == 99) << "rank " << b->DuplicateRank();
        EXPECT_EQ(CountBranches(n, 2, 8.0) + CountBranches(n, 3, 8.0), 2);
    }
    {
        // Sulfoxide: S=O makes no duplicate; the lone pair is a 0.0 branch.
        TreeFixture f("CS(=O)C");
        const hierarchicalDigraph* s = f.Tree(1);
        // Two carbons, the oxygen and the lone pair. A duplicate for S=O would make five.
        EXPECT_EQ(s->m_branches.size(), 4u);
        EXPECT_EQ(CountBranches(s, -1, 0.0), 1);
        EXPECT_EQ(CountBranches(s, 2, 8.0), 1);
    }
    {
        // Carbonyl oxygen: its carbon duplicate plus two phantoms.
        TreeFixture f("CC=O");
        const hierarchicalDigraph* o = f.Tree(0)->FindBranch(1)->FindBranch(2);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(CountBranches(o, 1, 6.0), 1);
        EXPECT_EQ(CountBranches(o, -1, 0.0), 2);
    }
}

TEST(CIPDigraph, LeavesOfTerminalAtoms) {
    TreeFixture f("ClC([H])([2H])C");
    const hierarchicalDigraph* t = f.Tree(1);
    const hierarchicalDigraph* cl = t->FindBranch(0);
    ASSERT_NE(cl, nullptr);
    EXPECT_TRUE(cl->m_branches.empty()) << "terminal chlorine";
    const hierarchicalDigraph* h = t->FindBranch(2);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->m_value, 1.0);
    // 99 is a marker and not a path position, so it must not be read as a distance from the root.
    EXPECT_EQ(h->DuplicateRank(), 99) << "hydrogen atom without mass is a leaf";
    const hierarchicalDigraph* d = t->FindBranch(3);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->DuplicateRank(), 0) << "deuterium is a full node";
    const hierarchicalDigraph* methyl = t->FindBranch(4);
    ASSERT_NE(methyl, nullptr);
    EXPECT_EQ(CountBranches(methyl, -1, 1.0), 3);
    EXPECT_EQ(CountBranches(methyl, -1, 0.0), 0) << "no phantom on CH3";
}

TEST(CIPDigraph, IsotopeValueAtStageTwo) {
    // 13CH3 and CH3 tie at rule 1; the mass decides at rule 2.
    TreeFixture f("[13CH3]C(O)C");
    hierarchicalDigraph* t = f.Tree(1);
    // The stage changes the values held in the tree, so it is set before they are read. At stage 2
    // a labelled atom shows its mass, 13, while an unlabelled carbon keeps 6.0 and does not become
    // 12.
    t->SetStage(1);
    EXPECT_EQ(t->FindBranch(0)->m_value, 6.0);
    t->SetStage(2);
    EXPECT_EQ(t->FindBranch(0)->m_value, 13.0);
    EXPECT_EQ(t->FindBranch(3)->m_value, 6.0);
    EXPECT_EQ(t->FindBranch(0)->Compare(t->FindBranch(3), 2), 1);
}

TEST(CIPDigraph, DepthLimitMarksAncestors) {
    TreeFixture f("CCCCCCCCCC");
    // The limit is global. It is lowered only after the fixture's own labeler run and restored
    // before the first assertion, because a failing ASSERT leaves the function and would pass the
    // low limit on to later tests.
    const int saved = kvCIP_DepthLimit;
    kvCIP_DepthLimit = 3;
    const hierarchicalDigraph* t = f.Tree(0);
    kvCIP_DepthLimit = saved;
    // With a limit of 3 the chain still gets a node for atom 4, four steps from the root, but that
    // node has no branches and atom 5 never appears. The mark then reaches every node from atom 3
    // back to the root.
    const hierarchicalDigraph* cut = Find(t, [](const hierarchicalDigraph* n) { return n->m_atom == 4; });
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(cut->m_branches.empty()) << "deeper than the limit";
    EXPECT_EQ(Find(t, [](const hierarchicalDigraph* n) { return n->m_atom == 5; }), nullptr);
    for (int16_t a = 0; a <= 3; ++a) {
        const hierarchicalDigraph* n = Find(t, [a](const hierarchicalDigraph* x) { return x->m_atom == a; });
        ASSERT_NE(n, nullptr);
        EXPECT_TRUE(n->m_truncated) << "ancestor " << a;
    }
}

TEST(CIPDigraph, DumpThroughTheDebugSink) {
    std::string text;
    // Installed before the fixture is built, so output from the labeler run would land ahead of
    // the root line and fail the prefix check. The sink refers to a local string and must be
    // removed before that string goes away.
    host::SetDebugSink([&text](const std::string& line) { text += line; });
    TreeFixture f("CC=O");
    f.Tree(0)->Dump("");
    host::SetDebugSink(nullptr);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(text.rfind("C(0)\n", 0), 0u) << text;
    EXPECT_NE(text.find("+----[H](-1)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("(empty)(-1)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("|    +----"), std::string::npos) << text;
}

TEST(CIPDigraph, CopiesShareBranchesAndKeepThemAlive) {
    TreeFixture f("OCC(Cl)C(C)(C)C");
    hierarchicalDigraph* t = f.Tree(2);
    const size_t before = t->m_branches.size();
    {
        // A copy gets its own id and its own branch list, but the list points to the same nodes.
        // Removing an entry from the copy, and then destroying the copy, must leave the original's
        // list and nodes intact.
        hierarchicalDigraph copy(*t);
        EXPECT_NE(copy.m_id, t->m_id);
        EXPECT_EQ(copy.m_branches.size(), before);
        EXPECT_EQ(copy.m_branches[0].get(), t->m_branches[0].get());
        copy.m_branches.pop_back();
    }
    ASSERT_EQ(t->m_branches.size(), before);
    EXPECT_EQ(t->FindBranch(1)->m_atom, 1) << "branches survive the copy";
}

} // namespace
