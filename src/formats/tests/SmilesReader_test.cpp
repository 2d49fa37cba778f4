/*
 * Checks the SMILES reader in its two stages. Read and ReadError turn text into a LinearConnTab or
 * an error message, and the tests look at the atoms, bonds, labels and stereo lists of that table.
 * MakeSVXDocument then turns the table into a document, where the tests walk from page to fragment
 * to nodes and bonds, or to the reaction step. Table entries are indexed from 0 while document
 * objects carry IDs from 1, so the same atom has two numbers.
 */
#include "formats/tests/SmilesTestSupport.h"

#include "interchange/SVXBond.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXReactionStep.h"
#include "interchange/SVXText.h"

#include <vector>

namespace {

using smiles_test::SmilesTest;

struct ErrorCase {
    const char* smiles;
    const char* message; // "" reads
};

// The messages are compared as whole strings. A blank ends the SMILES, so one leading blank leaves
// an empty structure and text after a blank is ignored, but a tab is an error. The order of bond
// signs matters: C-=C reads and C=-C does not.
const ErrorCase kErrorCases[] = {
    {"C1NN", "non-matching branch"},
    {"N(N", "parenthesis mismatch"},
    {"N)N", "parenthesis mismatch"},
    {"", "empty structure"},
    {" C", "empty structure"},
    {"N>O>N", "exactly two reaction separators required in SMIRKS strings"},
    {"N>>O>>N", "exactly two reaction separators required in SMIRKS strings"},
    {"C==C", "non-atomic symbol where atomic symbol is expected"},
    {"C=-C", "non-atomic symbol where atomic symbol is expected"},
    {"C-=C", ""},
    {"1CC", "non-atomic symbol where atomic symbol is expected"},
    {"[Na", "bracket mismatch"},
    {"K", "missing bracket where bracket is needed"},
    {"CSe", "unexpected character"},
    {"CU", "missing bracket where bracket is needed"},
    {"CX", "bad atom symbol"},
    {"(C)C", "bad atom symbol"},
    {"C=(O)C", "parenthesis misplaced"},
    {"C%1C", "non-digit character where two digit branching index is expected"},
    {"C%", "non-digit character where two digit branching index is expected"},
    {"CH4", "unexpected character"},
    {"C\tC", "unexpected character"},
    {"C=1CC#1", "bond order mismatch"},
    {"C11", "ring closure bonds an atom to itself"},
    {"C12CC12", "ring closure repeats a bond"},
    {"C1.C1", "ring closure joins separate components"},
    {"[]", "bad atom symbol"},
    // Mended: a direction on one side only says nothing; aromatic boron reads.
    {"F/C=CF", ""},
    {"b1ccccc1", ""},
    {"F/C(/F)=C/F", ""},
    {"F/C(\\F)=C/F", "bad double bond configuration"},
    {"C\r\n", ""},
    {"CC garbage after a blank", ""},
};

TEST_F(SmilesTest, ErrorTable) {
    // EXPECT lets the loop go on after a mismatch, so one run reports every row that differs.
    for (const ErrorCase& c : kErrorCases)
        EXPECT_EQ(ReadError(c.smiles), c.message) << "SMILES \"" << c.smiles << "\"";
}

// The atom limit is counted from the text before anything is built: one atom
// over it is refused with the shared message; the count is the reader's own
// for two-letter symbols, brackets, aromatic atoms and what follows a blank.
TEST_F(SmilesTest, AtomLimit) {
    const size_t limit = size_t(kSmilesMaxAtoms);
    EXPECT_EQ(ReadError(std::string(limit + 1, 'C')),
              "The SMILES has 1,000,001 atoms; at most 1,000,000 can be read");
    // The message gives the full count, so counting must go on past the limit instead of stopping
    // at the first atom too many.
    EXPECT_EQ(ReadError(std::string(10000000, 'C')),
              "The SMILES has 10,000,000 atoms; at most 1,000,000 can be read");
    std::string over;
    // Each piece has four atoms: Cl, C, Br and the bracketed carbon. 1,000,000 / 4 + 1 = 250,001
    // pieces give 1,000,004 atoms.
    for (size_t i = 0; i < limit / 4 + 1; ++i)
        over += "ClC(Br)[13CH3]";
    EXPECT_EQ(ReadError(over), "The SMILES has 1,000,004 atoms; at most 1,000,000 can be read");
    // The count is taken apart from the reading, so the two must agree on what an atom is. If they
    // drifted apart, a readable text could be refused or an oversized one let through.
    for (const char* smiles : {"ClC(Br)[13CH3]", "c1ccc2[nH]ccc2c1", "[Na+].[Cl-]", "C=C.O>>CCO", "*C(=O)[O-]",
                               "BrC=CBr", "OC(=O)C1=CC=CC=C1 garbage", "Sc1ccccc1", "[as]1cccc1", "C%12CC%12"})
        EXPECT_EQ(LinearConnTab_CountSmilesAtoms(smiles), Read(smiles).AtomCount()) << smiles;
}

TEST_F(SmilesTest, ReadsOnlyTheFirstLine) {
    EXPECT_EQ(Read("CC\nO").AtomCount(), 2);
}

TEST_F(SmilesTest, PercentRingNumbers) {
    // Three atoms give two chain bonds, and the ring closure adds the third.
    EXPECT_EQ(Read("C%01CC%01").BondCount(), 3) << "%01 is ring 1";
    EXPECT_EQ(Read("C%99CC%99").BondCount(), 3);
}

TEST_F(SmilesTest, BracketAtoms) {
    const LinearConnTab tab = Read("[13CH4].[NH4+].[O-2].[Fe+++].[2H].[X].[R1].[C@XY1H]");
    ASSERT_EQ(tab.AtomCount(), 8);
    EXPECT_EQ(tab.Atom(0).isotope, 13);
    // Hydrogens inside brackets are taken as stated, and none stated means 0, as for the oxygen
    // below.
    EXPECT_EQ(tab.Atom(0).hydrogenCount, 4);
    EXPECT_EQ(tab.Atom(0).label, "") << "an isotope keeps the lone carbon unlabelled";
    EXPECT_EQ(tab.Atom(1).charge, 1);
    EXPECT_EQ(tab.Atom(1).hydrogenCount, 4);
    EXPECT_EQ(tab.Atom(2).charge, -2);
    EXPECT_EQ(tab.Atom(2).hydrogenCount, 0);
    EXPECT_EQ(tab.Atom(3).charge, 3);
    // Bracketed 2H is an atom of its own, hydrogen with mass 2, not a hydrogen count on something
    // else.
    EXPECT_EQ(tab.Atom(4).element, 1);
    EXPECT_EQ(tab.Atom(4).isotope, 2);
    // Bracket text that does not read as an atom is no error: the atom gets element 0 and the
    // whole text between the brackets as its label.
    for (int i : {5, 6, 7}) {
        EXPECT_EQ(tab.Atom(i).element, 0) << "atom " << i;
    }
    EXPECT_EQ(tab.Atom(5).label, "X");
    EXPECT_EQ(tab.Atom(6).label, "R1");
    EXPECT_EQ(tab.Atom(7).label, "C@XY1H");
    EXPECT_EQ(Read("[C" + std::string(200, '+') + "]").Atom(0).label, "C" + std::string(200, '+'))
        << "an absurd charge makes a label";
}

TEST_F(SmilesTest, OrganicSubsetSymbols) {
    // The atoms are Cl, C, Br, S and then the ring, so bond 3 joins S to the ring and bond 4 is
    // the first one inside it. A plain bond between S and an aromatic carbon stays single.
    const LinearConnTab tab = Read("ClCBrSc1ccccc1");
    ASSERT_GE(tab.AtomCount(), 5);
    EXPECT_EQ(tab.Atom(0).element, 17);
    EXPECT_EQ(tab.Atom(2).element, 35);
    EXPECT_EQ(tab.Atom(3).element, 16) << "Sc outside brackets is S and an aromatic c";
    EXPECT_EQ(tab.Bond(3).type, LinearBond::kSingle);
    EXPECT_EQ(tab.Bond(4).type, LinearBond::kAromatic);
}

TEST_F(SmilesTest, CarbonLabels) {
    // A lone carbon gets the label CH4 and the middle carbon of C=C=C gets C, while the end
    // carbons of that chain stay unlabelled.
    EXPECT_EQ(Read("C").Atom(0).label, "CH4");
    EXPECT_EQ(Read("C=C=C").Atom(1).label, "C");
    EXPECT_EQ(Read("C=C=C").Atom(0).label, "");
    EXPECT_EQ(Read("[C]").Atom(0).label, "") << "a bare carbon atom is not methane";
}

TEST_F(SmilesTest, DocumentIDs) {
    std::unique_ptr<SVXDocument> doc = Read("OC(=O)N").MakeSVXDocument();
    const SVXObject* page = doc->FindChildrenByTag(SVXObj::Page).begin()->second.get();
    const SVXChildRange fragments = page->FindChildrenByTag(SVXObj::Fragment);
    ASSERT_EQ(fragments.size(), 1u);
    const SVXObject* fragment = fragments.begin()->second.get();
    // For four atoms and three bonds the nodes take IDs 1 to 4, the bonds 6 to 8 and the fragment
    // 10; 5 and 9 are not among them.
    EXPECT_EQ(fragment->GetObjectID(), 10u);
    std::vector<uint32_t> nodeIDs, bondIDs;
    int doubles = 0;
    for (const auto& [tag, node] : fragment->FindChildrenByTag(SVXObj::Node))
        nodeIDs.push_back(node->GetObjectID());
    for (const auto& [tag, bond] : fragment->FindChildrenByTag(SVXObj::Bond)) {
        bondIDs.push_back(bond->GetObjectID());
        doubles += static_cast<const SVXBond&>(*bond).Order == 2;
    }
    EXPECT_EQ(nodeIDs, (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(bondIDs, (std::vector<uint32_t>{6, 7, 8}));
    EXPECT_EQ(doubles, 1);
}

TEST_F(SmilesTest, AromaticBonds) {
    const LinearConnTab tab = Read("c1ccccc1");
    ASSERT_EQ(tab.BondCount(), 6);
    // The document owns the page and fragment reached through get(), so it must stay in a variable
    // while the raw pointer is used.
    std::unique_ptr<SVXDocument> doc = tab.MakeSVXDocument();
    const SVXObject* fragment = doc->FindChildrenByTag(SVXObj::Page)
                                    .begin()
                                    ->second->FindChildrenByTag(SVXObj::Fragment)
                                    .begin()
                                    ->second.get();
    for (const auto& [tag, child] : fragment->FindChildrenByTag(SVXObj::Bond)) {
        const auto& bond = static_cast<const SVXBond&>(*child);
        // Aromatic bonds keep an order of their own, 0x80, rather than alternating 1 and 2.
        EXPECT_EQ(bond.Order, 0x80) << "bond " << bond.GetObjectID();
        EXPECT_EQ(bond.Details().Display, 1) << "bond " << bond.GetObjectID();
    }
}

TEST_F(SmilesTest, SaltIsOneFragment) {
    std::unique_ptr<SVXDocument> doc = Read("[Na+].[Cl-]").MakeSVXDocument();
    const SVXObject* page = doc->FindChildrenByTag(SVXObj::Page).begin()->second.get();
    // The dot separates components but does not split the fragment, and without a reaction
    // separator there is no step.
    ASSERT_EQ(page->FindChildrenByTag(SVXObj::Fragment).size(), 1u);
    EXPECT_TRUE(page->FindChildrenByTag(SVXObj::ReactionStep).empty());
    const SVXObject* fragment = page->FindChildrenByTag(SVXObj::Fragment).begin()->second.get();
    std::vector<int32_t> charges, hydrogens;
    for (const auto& [tag, child] : fragment->FindChildrenByTag(SVXObj::Node)) {
        // The node holds its charge as fixed point with the whole part in the top byte. Shifting
        // down by 24 bits keeps the sign and gives 1 and -1.
        charges.push_back(static_cast<const SVXNode&>(*child).Charge >> 24);
        hydrogens.push_back(static_cast<const SVXNode&>(*child).NumHydrogens);
    }
    EXPECT_EQ(charges, (std::vector<int32_t>{1, -1}));
    EXPECT_EQ(hydrogens, (std::vector<int32_t>{0, 0}));
}

// Gives null when the page has no reaction step, so callers assert before using it. The step
// belongs to the document, which must outlive the pointer.
const SVXReactionStep* StepOf(const SVXDocument& doc) {
    const SVXObject* page = doc.FindChildrenByTag(SVXObj::Page).begin()->second.get();
    const SVXChildRange steps = page->FindChildrenByTag(SVXObj::ReactionStep);
    return steps.empty() ? nullptr : static_cast<const SVXReactionStep*>(steps.begin()->second.get());
}

TEST_F(SmilesTest, Reactions) {
    // A single separator reads as a reaction too, with the same one reactant and one product.
    for (const char* smiles : {"N>>O", "N>O"}) {
        std::unique_ptr<SVXDocument> doc = Read(smiles).MakeSVXDocument();
        const SVXReactionStep* step = StepOf(*doc);
        ASSERT_NE(step, nullptr) << smiles;
        EXPECT_EQ(step->ReactionStepReactants.size(), 1u) << smiles;
        EXPECT_EQ(step->ReactionStepProducts.size(), 1u) << smiles;
    }
    std::unique_ptr<SVXDocument> doc = Read("[CH3:1]O>>[CH3:1]N").MakeSVXDocument();
    const SVXReactionStep* step = StepOf(*doc);
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->ReactionStepAtomMap.size(), 1u);
    // The pair holds node IDs. C and O on the left are 1 and 2, C and N on the right 3 and 4, so
    // map number 1 ties node 1 to node 3.
    EXPECT_EQ(step->ReactionStepAtomMap[0], (SVXReactionStep::AtomPair{1, 3}));
}

TEST_F(SmilesTest, DoubleBondOrderings) {
    struct Case {
        const char* smiles;
        std::vector<int32_t> ordering; // of the double bond, bond indices
    };
    const Case cases[] = {
        {"F/C=C/F", {0, -1, 2, -1}},
        {"F/C=C\\F", {0, -1, -1, 2}},
        {"C(\\F)=C/F", {0, -1, 2, -1}},
        {"F/C=CF", {}},
    };
    for (const Case& c : cases) {
        // Bond 1 is the double bond in all four texts, since a bond to F comes before it in each.
        const LinearConnTab tab = Read(c.smiles);
        EXPECT_EQ(tab.Bond(1).stereoList, c.ordering) << c.smiles;
    }
}

TEST_F(SmilesTest, TetrahedralOrderings) {
    struct Case {
        const char* smiles;
        int32_t atom;
        // Holds the atom's bond indexes, with -1 for the implicit hydrogen, which is put last.
        // Moving it there from second place, past two neighbours, keeps the sense; from first
        // place, past three, it reverses it. So @@ gives 0, 1, 2 after a preceding atom but 0, 2,
        // 1 at a chain start.
        std::vector<int32_t> ordering;
    };
    const Case cases[] = {
        {"N[C@@H](C)O", 1, {0, 1, 2, -1}},
        {"N[C@H](C)O", 1, {0, 2, 1, -1}},
        // At a chain start only an implicit hydrogen moves in the order.
        {"[C@@H](F)(Cl)Br", 0, {0, 2, 1, -1}},
        {"[C@@](F)(Cl)(Br)I", 0, {0, 1, 2, 3}},
        {"C.[C@](F)(Cl)(Br)I", 1, {0, 1, 3, 2}},
    };
    for (const Case& c : cases) {
        const LinearConnTab tab = Read(c.smiles);
        EXPECT_EQ(tab.Atom(c.atom).stereoList, c.ordering) << c.smiles;
    }
    std::unique_ptr<SVXDocument> doc = Read("N[C@@H](C)O").MakeSVXDocument();
    const SVXObject* fragment = doc->FindChildrenByTag(SVXObj::Page)
                                    .begin()
                                    ->second->FindChildrenByTag(SVXObj::Fragment)
                                    .begin()
                                    ->second.get();
    // ID 2 is the atom with index 1, the stereo carbon.
    const auto* node = static_cast<const SVXNode*>(fragment->FindChild(2));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Details().Geometry, 7);
    // The list from the table is turned into bond IDs: indexes 0, 1 and 2 become 6, 7 and 8, and
    // the hydrogen's -1 becomes 0.
    EXPECT_EQ(node->Details().BondOrdering, (std::vector<int32_t>{6, 7, 8, 0}));
    EXPECT_EQ(node->NumHydrogens, -1) << "a stereo carbon's hydrogen is implied";
}

} // namespace
