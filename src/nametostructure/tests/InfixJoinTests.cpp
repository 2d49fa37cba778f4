// The joins of a linking infix with the words around it: groups written
// before an infix that has hydrogens are built onto it before it links
// (trimethylsilyloxy), a locant after a parent places the infix there
// (naphthalene-2-oxy), and a counted infix that ends its list chains its
// copies. The structures of the names are checked against the reference
// converter in the corpus; these tests pin what it does not decide.
#include <gtest/gtest.h>

#include <string>

#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/tests/LabelledGraph.h"
#include "nametostructure/tests/ShippedLexicon.h"

namespace {

std::string Symbol(const LabelledGraph& g, int atom) {
    return g.atoms[atom].substr(0, g.atoms[atom].find(':'));
}

int Hydrogens(const LabelledGraph& g, int atom) {
    const size_t from = g.atoms[atom].find(':') + 1;
    return std::stoi(g.atoms[atom].substr(from, g.atoms[atom].find(':', from) - from));
}

int NeighboursOf(const LabelledGraph& g, int atom, const std::string& symbol) {
    int count = 0;
    for (const auto& [next, label] : g.next[atom])
        count += Symbol(g, next) == symbol;
    return count;
}

int OnlyAtom(const LabelledGraph& g, const std::string& symbol) {
    int found = -1;
    for (int i = 0; i < static_cast<int>(g.atoms.size()); ++i)
        if (Symbol(g, i) == symbol) {
            EXPECT_EQ(found, -1) << "more than one " << symbol;
            found = i;
        }
    return found;
}

} // namespace

// The groups before the silyl are its own, and the silyl then links through
// the oxygen to the parent; counted groups whose locants name atoms of the
// parent (2,6-dimethyl) stay on the parent.
TEST(InfixJoins, GroupsBeforeASilylAreBuiltOntoItBeforeItLinks) {
    const struct {
        const char* name;
        int carbons;   // carbon neighbours of the silicon
        int hydrogens; // hydrogens on the silicon
        int ringHydrogens;
    } cases[] = {
        {"trimethylsilyloxybenzene", 3, 0, 5},
        {"tert-butyldimethylsilyloxybenzene", 3, 0, 5},
        {"dimethylsilyloxybenzene", 2, 1, 5},
        {"2,6-dimethylsilyloxybenzene", 0, 3, 3},
    };
    for (const auto& c : cases) {
        std::string message;
        auto molecule = ShippedLexicon().ConvertName(c.name, message, true, true, true);
        ASSERT_TRUE(molecule) << c.name << ": " << message;
        const LabelledGraph g = GraphOfMolecule(*molecule);
        const int si = OnlyAtom(g, "Si");
        const int o = OnlyAtom(g, "O");
        ASSERT_GE(si, 0) << c.name;
        ASSERT_GE(o, 0) << c.name;
        EXPECT_EQ(NeighboursOf(g, si, "C"), c.carbons) << c.name;
        EXPECT_EQ(Hydrogens(g, si), c.hydrogens) << c.name;
        EXPECT_EQ(NeighboursOf(g, o, "Si"), 1) << c.name;
        EXPECT_EQ(NeighboursOf(g, o, "C"), 1) << c.name;
        int ringHydrogens = 0;
        for (int i = 0; i < static_cast<int>(g.atoms.size()); ++i)
            ringHydrogens += Symbol(g, i) == "C" && Hydrogens(g, i) == 1;
        EXPECT_EQ(ringHydrogens, c.ringHydrogens) << c.name;
    }
}

// A locant written after a parent and before the infix must name an atom of
// that parent; one that does not is refused, not placed elsewhere.
TEST(InfixJoins, ALocantAfterAParentMustNameOneOfItsAtoms) {
    for (const char* name : {"(naphthalene-11-oxy)acetic acid", "(benzene-7-oxy)acetic acid"}) {
        std::string message;
        EXPECT_FALSE(ShippedLexicon().ConvertName(name, message, true, true, true)) << name;
        EXPECT_FALSE(message.empty()) << name;
    }
}

// A counted silyl ending its list chains its copies by single bonds; a
// counted oxy, whose one free valence stands for both bonds, is left for the
// later steps (and "methyl dioxy" is refused, not built with an O=O bond).
TEST(InfixJoins, ACountedInfixEndingItsListChainsItsCopies) {
    nomTree tree = ShippedLexicon().Parse("silyl");
    tree.Transform();
    ASSERT_EQ(tree.Size(), 1);
    LigandNode* unit = tree.root;
    ASSERT_EQ(unit->type, kTypeInfix);
    unit->count = 2;
    tree.LinkInfixes();
    ASSERT_EQ(tree.root, unit);
    EXPECT_EQ(unit->count, 1);
    ASSERT_EQ(unit->AtomCount(), 2);
    EXPECT_EQ(unit->AtomElement(0), 14);
    EXPECT_EQ(unit->AtomElement(1), 14);
    EXPECT_EQ(unit->NeighbourCount(0), 1);
    EXPECT_EQ(unit->FreeValenceCount(), 1);
    EXPECT_EQ(unit->type, kTypeRoot);

    nomTree oxy = ShippedLexicon().Parse("oxy");
    ASSERT_EQ(oxy.Size(), 1);
    oxy.root->count = 2;
    oxy.LinkInfixes();
    EXPECT_EQ(oxy.root->count, 2);
    EXPECT_EQ(oxy.root->AtomCount(), 1);

    std::string message;
    EXPECT_FALSE(ShippedLexicon().ConvertName("methyl dioxy", message, true, true, true));
}
