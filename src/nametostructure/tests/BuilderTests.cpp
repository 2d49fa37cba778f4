// The builder's bookkeeping (locant resolution, atom removal, bond edits,
// merged names), token definitions, the final build (bond orders, indicated
// hydrogen, ion layout, orientation) and the transform sequence, down to
// whole names converted with a small lexicon and checked against a
// reference converter's structures (tools/refs/name_structures_opsin.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvPeriodicTable.h"
#include "nametostructure/LexiconFormat.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"

namespace {

// The subtype comes before the type in this helper, so a call can change the subtype alone and
// leave the type at kTypeRoot.
LigandNode Node(const std::string& definition, int subtype = kSubTrivial, int type = kTypeRoot) {
    return LigandNode("word", type, subtype, definition);
}

// A ring of the elements with delocalised bonds, atoms named 1, 2, ...
LigandNode AromaticRing(const std::vector<int>& elements) {
    // The text "x,x" gives a node without atoms, names or sites, so the atoms added below get the
    // indexes 0, 1, 2 and so on in the order of the elements.
    LigandNode node("ring", kTypeRoot, kSubTrivial, "x,x");
    for (int e : elements)
        node.fragment.AddAtom(kvAtom::Create(e, 0, 0));
    const auto n = static_cast<int16_t>(elements.size());
    // Bond i joins atom i to the next one, and the modulo closes the ring: with six atoms, bond 5
    // runs from atom 5 back to atom 0. The large chain test relies on this order when it removes
    // the last bond.
    for (int16_t i = 0; i < n; ++i)
        node.fragment.AddBond(kvBond_New(i, static_cast<int16_t>((i + 1) % n), 6));
    // Names run one ahead of indexes: atom 0 is "1". A test that needs other names replaces the
    // map afterwards.
    for (int16_t i = 0; i < n; ++i)
        node.locants[std::to_string(i + 1)] = i;
    return node;
}

// Order 6 is the delocalised bond that AromaticRing writes, so a count of order 6 above zero after
// AssignBondOrders means that some bonds got no single or double order.
int CountBonds(const kvMolecule& m, int order) {
    int n = 0;
    for (int16_t b = 0; b < m.GetNB(); ++b)
        n += m.GetBond(b)->GetOrder() == order;
    return n;
}

// Reads the bond list directly and needs no connection table. Each call passes over all bonds, so
// asking for every atom of the 2000-atom chain costs about four million looks.
int DoubleBondsAt(const kvMolecule& m, int16_t atom) {
    int n = 0;
    for (int16_t b = 0; b < m.GetNB(); ++b) {
        const kvBond* bond = m.GetBond(b);
        n += bond->GetOrder() == 2 && (bond->GetAtom1() == atom || bond->GetAtom2() == atom);
    }
    return n;
}

// A file that can't be opened is recorded as a failure, but the function still returns, with no
// rows, because the fatal ASSERT macros can't be used in a function that returns a value. Callers
// have to check what they got.
std::vector<std::vector<std::string>> ReadTable(const std::string& file) {
    std::ifstream in(std::string(SKELVANE_NTS_TEST_DATA "/") + file);
    EXPECT_TRUE(in) << file;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream cut(line);
        std::string field;
        // An empty field between two tabs is kept, but a tab at the end of the line adds no field:
        // "a", tab, "b", tab gives two fields. The tests compare the number of fields with a fixed
        // count.
        while (std::getline(cut, field, '\t'))
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

// RecordStep receives nothing but the step number, so the list it fills has to be reachable from
// namespace scope.
std::vector<int> g_steps;
void RecordStep(int step) {
    g_steps.push_back(step);
}

// Ties the step observer to a scope. The constructor empties the list before it installs the
// observer, and the destructor takes the observer out even when a failed ASSERT leaves the test
// early. Recorders must not overlap: the end of one would stop the recording of the other.
class StepRecorder {
public:
    StepRecorder() {
        g_steps.clear();
        nomTree::SetStepObserver(RecordStep);
    }
    ~StepRecorder() { nomTree::SetStepObserver(nullptr); }
};

} // namespace

// --- Locant resolution ----------------------------------------------------

TEST(Locants, FindLocantStrategies) {
    // Two pairs of rows show the order of choices. "4a" is a plain name where an atom bears it
    // (atom 1, no Greek flag), but in a ring named 1 to 6 it falls back to atom 3, named 4, with
    // the flag set. In the hydro alias row atom 1, named 2, already has four carbon neighbours and
    // no hydrogen, so the answer is atom 4, named 2hydro.
    struct Case {
        const char* what;
        const char* definition;
        int subtype;
        const char* locant;
        bool force;
        int expected;
        bool greek;
    } cases[] = {
        {"only nitrogen", "C,1,C,2,N,3", kSubTrivial, "N", false, 2, false},
        {"two carbons", "C,1,C,2,O,3", kSubTrivial, "C", false, -1, false},
        {"chain nitrogen", "C1,1,(N),x,CCCN1,x", kSubTrivial, "N1", false, 1, false},
        {"ring nitrogen when it is the atom", "N1,1,CCCC1,x", kSubTrivial, "N1", false, 0, false},
        {"fusion letter as a name", "C1,1,C,4a,CCCC1,x", kSubTrivial, "4a", false, 1, false},
        {"fusion letter by step 7", "C1,1,C,2,C,3,C,4,C,5,C1,6", kSubTrivial, "4a", false, 3, true},
        {"steroid 5alpha without hydrogen", "C,x,C,5,(C),x,(C),x,C,x", kSubSteroid, "5alpha", true, 1, true},
        {"hydro alias", "C,1,C,2,(C),x,(C),x,C,2hydro", kSubTrivial, "2", false, 4, false},
        {"unknown name", "C,1", kSubTrivial, "9", false, -1, false},
        {"empty text", "C,1", kSubTrivial, "", false, -1, false},
        {"element with a missing number", "C,1,N,2", kSubTrivial, "N7", false, -1, false},
    };
    for (const Case& c : cases) {
        LigandNode node = Node(c.definition, c.subtype);
        EXPECT_EQ(node.FindLocant(c.locant, false, c.force), c.expected) << c.what;
        // The flag belongs to the class, not to the node, and tells of the latest FindLocant call.
        // It must be read before the next lookup; the rows that expect false after a row with true
        // show that a lookup also clears it.
        EXPECT_EQ(LigandNode::GreekFlag(), c.greek) << c.what;
    }
}

TEST(Locants, GreekStereoAndNextLocant) {
    LigandNode steroid = Node("C,x,C,5,(C),x,(C),x,C,x", kSubSteroid);
    const int16_t atom = steroid.FindLocant("5alpha", false, true);
    // AddGreekStereo relies on the flag left by the FindLocant call just above, so the two calls
    // belong together in this order.
    steroid.AddGreekStereo("5alpha", atom, -1);
    ASSERT_EQ(steroid.stereoTerms.size(), 1u);
    EXPECT_EQ(steroid.stereoTerms[0].word, "5alpha");
    EXPECT_EQ(steroid.stereoTerms[0].atom, 1);
    // Alpha is recorded as kind 14, and beta as kind 15 in the loop below.
    EXPECT_EQ(steroid.stereoTerms[0].kind, 14);
    // Without a Greek resolution nothing is recorded; "17b" becomes 17beta.
    steroid.FindLocant("5", false, true);
    // The word given here, 5a, could be read as alpha, but what decides is the lookup of the plain
    // 5 before it, which left the flag unset.
    steroid.AddGreekStereo("5a", atom, -1);
    EXPECT_EQ(steroid.stereoTerms.size(), 1u);
    // Beta, written out or short, is beta (the word ends in an a).
    for (const char* beta : {"5beta", "5b"}) {
        // The lookup is repeated for each spelling, since the entry is recorded only if the latest
        // lookup was a Greek one.
        steroid.FindLocant(beta, false, true);
        steroid.AddGreekStereo(beta, atom, -1);
        // Stops the test before back() is called on an empty list, which would be undefined.
        ASSERT_FALSE(steroid.stereoTerms.empty()) << beta;
        EXPECT_EQ(steroid.stereoTerms.back().kind, 15) << beta;
        EXPECT_EQ(steroid.stereoTerms.back().word, "5beta") << beta;
    }

    // After 2' comes 3' (bonded to it), not the next atom index (3).
    LigandNode chain = Node("C,3',C,2',C,3,C,2");
    EXPECT_EQ(chain.FindNextLocant("2'"), 0);
    // No atom is named 4, so the answer for 3, which is atom 2, is the atom with the next index,
    // although that one is named 2.
    EXPECT_EQ(chain.FindNextLocant("3"), 3);
    EXPECT_EQ(chain.FindNextLocant("7"), -1);
    EXPECT_EQ(chain.NumericLocantOf(2), 3);
    // Atom 0 is named 3', and a primed name does not count as a numeric locant.
    EXPECT_EQ(chain.NumericLocantOf(0), -1);
}

TEST(Locants, BondLocantErrorsLeaveTheFragment) {
    LigandNode node = Node("C,1,C,2,C,3");
    try {
        node.BondLocants("1", "9", 1);
        FAIL();
    } catch (const ChemNameExceptionVerbose& e) {
        EXPECT_EQ(e.code, 2);
        EXPECT_STREQ(e.what(), "Could not identify locant '9'");
    }
    // Locant 1 could be found and 9 could not. The chain still has its two bonds, so a failed
    // lookup leaves nothing half made.
    EXPECT_EQ(node.fragment.GetNB(), 2);
    node.BondLocants("1", "3", 1);
    EXPECT_EQ(node.fragment.GetNB(), 3);
    node.RemoveBondAtLocants("1", "3");
    EXPECT_EQ(node.fragment.GetNB(), 2);
    // Both names still resolve here; the call throws because the bond between them is already
    // gone.
    EXPECT_THROW(node.RemoveBondAtLocants("1", "3"), ChemNameExceptionVerbose);
}

// --- Bookkeeping ----------------------------------------------------------

TEST(Bookkeeping, RemoveAtomRenumbersEverything) {
    LigandNode node = Node("C,1,C,2,C,3,C,4,C,5,C,6");
    node.sites.emplace(3, 1);
    node.sites.emplace(5, 1);
    node.freeValences.emplace(4, 2);
    StereoObj term("r", 4, "4");
    // The term is copied into the list below, so its atoms have to be set before the push_back.
    term.atom = 3;
    term.atom2 = 5;
    node.stereoTerms.push_back(term);
    // Atom indexes above 3 move down by one in every list: the site on 5 goes to 4, the free
    // valence on 4 goes to 3, and the name "5" now means atom 3. Entries on atom 3 itself, its
    // site and the name "4", are dropped.
    node.RemoveAtom(3);
    EXPECT_EQ(node.AtomCount(), 5);
    EXPECT_EQ(node.fragment.GetNB(), 3); // the bonds 3-4 and 4-5 went with the atom
    ASSERT_EQ(node.sites.size(), 1u);
    EXPECT_EQ(node.sites.begin()->first, 4);
    ASSERT_EQ(node.freeValences.size(), 1u);
    EXPECT_EQ(node.freeValences.begin()->first, 3);
    EXPECT_EQ(node.locants.count("4"), 0u);
    EXPECT_EQ(node.locants.at("5"), 3);
    // The term stays in the list, but its reference to the removed atom becomes -1. Left at 3 it
    // would point to the atom that used to be 4.
    EXPECT_EQ(node.stereoTerms[0].atom, -1);
    EXPECT_EQ(node.stereoTerms[0].atom2, 4);
}

TEST(Bookkeeping, BondsToMetalsAndMergedAtoms) {
    LigandNode metal = Node("[Mg+2],1,.C,2", kSubMetal);
    metal.value = 1;
    // The dot in the definition keeps magnesium and carbon apart, so this is their first bond. It
    // takes one off the charge of the cation: +2 becomes +1.
    metal.AddBond(0, 1, 1);
    EXPECT_EQ(metal.AtomCharge(0), 1);

    // An explicit valence too small for the new bond is dropped.
    LigandNode chain = Node("C,1,C,2,C,3");
    chain.SetAtomValence(0, 2);
    chain.AddBond(0, 2, 1);
    EXPECT_EQ(chain.AtomValence(0), 0);

    // Merging atom 3 into atom 0 re-makes its bonds there.
    LigandNode four = Node("C,1,C,2,O,3,.N,4");
    four.AddBond(3, 2, 2);
    // The atom that stays comes first. The double bond between atoms 3 and 2 returns as one
    // between 0 and 2 with its order kept, and the name "4" disappears with atom 3.
    four.MergeAtomInto(0, 3);
    EXPECT_EQ(four.AtomCount(), 3);
    EXPECT_EQ(four.BondOrderBetweenLocants("1", "3"), 2);
    EXPECT_EQ(four.locants.count("4"), 0u);
}

TEST(Bookkeeping, MergedAndDroppedNames) {
    LigandNode node = Node("C,1,C,1'");
    LigandNode other = Node("N,1,O,o");
    // The 2 is added to the atom indexes of the other node, so its atoms 0 and 1 become 2 and 3.
    // Its name "1" needs two primes because "1" and "1'" are both taken; "o" is free and stays as
    // it is.
    node.MergeLocantNames(other, 2);
    EXPECT_EQ(node.locants.at("1''"), 2);
    EXPECT_EQ(node.locants.at("o"), 3);

    LigandNode ortho = Node("C,o,C,o',C,o''',C,1");
    // The names o and o' are dropped while o''' stays, so the first letter alone does not decide.
    ortho.DropOrthoLocants();
    EXPECT_EQ(ortho.locants.count("o"), 0u);
    EXPECT_EQ(ortho.locants.count("o'"), 0u);
    EXPECT_EQ(ortho.locants.count("o'''"), 1u);

    LigandNode ring = Node("C1,1,C,2,C,3,C,4,C,5,C1,omega");
    // Atom 5 starts out as omega. There are still six names afterwards and "6" is atom 5, so the
    // number takes the place of the word and is not added beside it.
    ring.NumberAtoms(0, 9999, 0);
    EXPECT_EQ(ring.locants.size(), 6u);
    EXPECT_EQ(ring.locants.at("6"), 5);
    EXPECT_EQ(ring.HighestNumericLocant(), 6);

    // Charging a site atom removes one of its sites; 0 to 0 keeps it.
    LigandNode site = Node("C,1@1");
    site.SetAtomCharge(0, 0);
    EXPECT_EQ(site.sites.size(), 1u);
    site.SetAtomCharge(0, -1);
    EXPECT_TRUE(site.sites.empty());
}

TEST(Bookkeeping, FreeHydrogenReckoning) {
    // The number before @ is a mark, the text after it the name. Mark 1 sets a site, which takes
    // one hydrogen from methane (4 - 1 = 3), and mark 4 sets a free valence, which does the same.
    // In the last row atom 1 has one bond to sulfur and mark 2 for two sites: 4 - 1 - 2 = 1.
    struct Case {
        const char* definition;
        int16_t atom;
        int expected;
    } cases[] = {
        {"[Na+],1", 0, 0}, {"[Al],1", 0, 3}, {"C,1", 0, 4},          {"C,1@1", 0, 3},
        {"C,4@1", 0, 3},   {"S,1@2", 0, 1},  {"[SH],1,C,2@3", 1, 1},
    };
    for (const Case& c : cases) {
        LigandNode node = Node(c.definition);
        EXPECT_EQ(node.FreeHydrogens(c.atom, false), c.expected) << c.definition;
    }
    // Over-valent fragments fail the valence check, ordinary ones pass.
    EXPECT_TRUE(Node("C,1,C,2,O,3").IsWithinValence());
    // An uncharged nitrogen with four carbon neighbours. The lexicon entry crowdedamine uses the
    // same definition to bring out the valence caution.
    LigandNode crowded = Node("N,1,(C),x,(C),x,(C),x,C,x");
    EXPECT_FALSE(crowded.IsWithinValence());
}

TEST(Bookkeeping, OpeningsOfAtomsAndBonds) {
    // A given double bond opens into two free valences ...
    LigandNode given = Node("C,1,=C,2,C,3,=O,4");
    // The second argument is the index of the bond: 0 is the C=C, so the C=O further on is not
    // touched.
    EXPECT_TRUE(given.OpenDoubleBond(1, 0));
    EXPECT_EQ(given.FreeValenceCount(), 2);
    // ... without one, the first double bond opens into charges.
    LigandNode charged = Node("C,1,=O,2");
    EXPECT_TRUE(charged.OpenDoubleBond(2, -1));
    EXPECT_EQ(charged.AtomCharge(0), 1);
    EXPECT_EQ(charged.AtomCharge(1), 1);
    EXPECT_TRUE(charged.freeValences.empty());
    // With no double bond to open the answer is false, not an exception, so callers have to look
    // at the result.
    EXPECT_FALSE(Node("C,1,C,2").OpenDoubleBond(1, -1));

    LigandNode alkene = Node("C,1,C,2,=C,3,C,~");
    EXPECT_TRUE(alkene.OpenCarbonDoubleBond(-1));
    EXPECT_EQ(alkene.freeValences.count(1) + alkene.freeValences.count(2), 2u);
    // The name ~ was on atom 3, which is not an end of the double bond, and the opening removes it
    // all the same.
    EXPECT_EQ(alkene.locants.count("~"), 0u);

    LigandNode acid = Node("P,1,(O),x,(O),x,(=O),x,O,x");
    // Two atoms of element 8, oxygen, are opened in atom order. Atoms 1 and 2 use up the count, so
    // the oxo oxygen (3) and the last hydroxyl (4) get no site.
    acid.OpenTerminalAtoms(2, 8);
    EXPECT_EQ(acid.SiteCount(), 2);
    EXPECT_TRUE(acid.IsSite(1) && acid.IsSite(2));

    // The thio acid's hydroxyl form with the attachment on its sulfur.
    LigandNode thio = Node("C,1,(=S),x,O,1@o1");
    // C(=S)O with the site on oxygen becomes C(=O)S with the site on sulfur: the bond from 1 to o1
    // goes from single to double, and the site moves from atom 2 to atom 1.
    ASSERT_TRUE(thio.PreferOxoTautomer(0));
    EXPECT_EQ(thio.BondOrderBetweenLocants("1", "o1"), 2);
    EXPECT_TRUE(thio.IsSite(1));
    EXPECT_FALSE(thio.IsSite(2));
    EXPECT_FALSE(Node("C,1,C,2").PreferOxoTautomer(0));
}

// --- Token definitions ----------------------------------------------------

TEST(Definitions, PiecesNamesAndMarks) {
    LigandNode none = Node("x,x");
    EXPECT_TRUE(none.fragment.IsEmpty());
    EXPECT_TRUE(none.locants.empty() && none.sites.empty() && none.freeValences.empty());

    // Mark 5 combines marks 1 and 4, so the one atom gets both a site and a free valence.
    LigandNode marked = Node("C,5@1");
    EXPECT_EQ(marked.SiteCount(), 1);
    EXPECT_EQ(marked.FreeValenceCount(), 1);
    EXPECT_EQ(marked.locants.at("1"), 0);

    // Several names for one atom are divided by bars. Neither x nor a name beginning with Ring is
    // stored, which leaves "1" alone.
    LigandNode names = Node("C,1|x|Ringa,C,x");
    EXPECT_EQ(names.locants.size(), 1u);
    EXPECT_EQ(names.locants.at("1"), 0);

    // An open bond at the front ends in a dummy atom; names keep their
    // positions on the final text, so "1" names the dummy.
    LigandNode open = Node("-C,1");
    ASSERT_EQ(open.AtomCount(), 2);
    EXPECT_EQ(open.locants.at("1"), 0);
    EXPECT_NE(open.AtomElement(0), 6);

    // Ring pieces close rings between earlier pieces and name nothing.
    LigandNode ring = Node("C1,1,C,2,C,3,Ring,Ringb1");
    // Three carbons in a row have two bonds; the third bond closes the ring that the digit in C1
    // opened.
    EXPECT_EQ(ring.fragment.GetNB(), 3);
    EXPECT_EQ(ring.locants.size(), 3u);

    LigandNode two = Node("C,1@,C,1@");
    EXPECT_EQ(two.SiteCount(), 2);
    // Mark 2 puts two entries for the same atom into the sites, which are keyed by atom and allow
    // duplicates. Code that uses up a site must therefore take out one entry and not all entries
    // of the atom.
    LigandNode sites = Node("C,x,C,2@");
    EXPECT_EQ(sites.SiteCount(), 2);
    EXPECT_EQ(sites.sites.count(1), 2u);

    // With the default subtype the same text "C,1@1" gives a site. For a bridge it gives a free
    // valence instead, stored with the value 0.
    LigandNode bridge = Node("C,1@1", kSubBridge);
    ASSERT_EQ(bridge.freeValences.size(), 1u);
    EXPECT_EQ(bridge.freeValences.begin()->second, 0);

    LigandNode radical = Node("C,16@1,C,32@2");
    EXPECT_EQ(radical.fragment.GetAtom(0)->GetRadical(), 1);
    EXPECT_EQ(radical.fragment.GetAtom(1)->GetRadical(), 3);

    // With this subtype the atom marked 8 shows up in value, and the list of free valences stays
    // empty.
    LigandNode diacid = Node("C,1,C,8@2", kSubDiacid);
    EXPECT_EQ(diacid.value, 1);
    EXPECT_TRUE(diacid.freeValences.empty());
}

TEST(Definitions, NumbersAndRefusedTexts) {
    EXPECT_EQ(LigandNode("tri", kTypePrefix, kSubUnknown, "3").value, 3);
    EXPECT_EQ(LigandNode("ene", kTypeSuffix, kSubBondChange, "2,x").value, 2);
    // A text that is no number gives 0 and raises no error, so 0 can also mean that nothing could
    // be read.
    EXPECT_EQ(LigandNode("odd", kTypePrefix, kSubUnknown, "abc").value, 0);
    EXPECT_TRUE(LigandNode("ol", kTypeSuffix, kSubSuffix, "O,1@1").AtomCount() == 1);
    // A text the fragment reader refuses leaves the token without fragment.
    LigandNode bad("bad", kTypeRoot, kSubTrivial, "x,x");
    // The ring digit in C1CC is never closed, so the text is refused. BuildFragment answers false,
    // and the name "1" that came with the text is not kept either.
    EXPECT_FALSE(bad.BuildFragment("C1CC,1"));
    EXPECT_TRUE(bad.fragment.IsEmpty());
    EXPECT_TRUE(bad.locants.empty());
    // Steroid skeletons get their orientation anchors.
    LigandNode steroid = Node("C,8,C,9,C,11", kSubSteroid);
    // The anchors come from the numbered atoms: 11 is the top, 9 the bottom and 8 the right.
    // FinishStructure turns the drawing by these three names, as AnchorsTurnTheFragment shows.
    EXPECT_EQ(steroid.locants.at("a-t"), 2);
    EXPECT_EQ(steroid.locants.at("a-b"), 1);
    EXPECT_EQ(steroid.locants.at("a-r"), 0);
}

// --- Final build ----------------------------------------------------------

TEST(FinalBuild, BondOrdersAndIndicatedHydrogen) {
    LigandNode benzene = AromaticRing({6, 6, 6, 6, 6, 6});
    benzene.AssignBondOrders();
    EXPECT_EQ(CountBonds(benzene.fragment, 2), 3);
    EXPECT_EQ(CountBonds(benzene.fragment, 6), 0);
    for (int16_t i = 0; i < 6; ++i)
        EXPECT_EQ(DoubleBondsAt(benzene.fragment, i), 1) << i;

    // Odd ring: the hydrogen goes to the lowest hetero position ...
    LigandNode pyrrole = AromaticRing({6, 6, 6, 7, 6});
    // The nitrogen has index 3 but bears the name "1", so the expected place of the hydrogen does
    // not depend on the atom order. Five atoms give two double bonds and leave one atom over.
    pyrrole.locants = {{"1", 3}, {"2", 4}, {"3", 0}, {"4", 1}, {"5", 2}};
    pyrrole.AssignBondOrders();
    EXPECT_EQ(CountBonds(pyrrole.fragment, 2), 2);
    EXPECT_EQ(DoubleBondsAt(pyrrole.fragment, 3), 0);
    // ... or to the atom the lexicon prefers.
    LigandNode preferred = AromaticRing({7, 6, 6, 6, 6});
    // The preference is stored as an ordinary entry in the locant map. It wins over the nitrogen
    // at atom 0, which then has to take part in a double bond.
    preferred.locants["prefhydro"] = 2;
    preferred.AssignBondOrders();
    EXPECT_EQ(CountBonds(preferred.fragment, 2), 2);
    EXPECT_EQ(DoubleBondsAt(preferred.fragment, 2), 0);
    EXPECT_EQ(DoubleBondsAt(preferred.fragment, 0), 1);

    // A chain of delocalised bonds with an even count alternates.
    LigandNode chain("chain", kTypeRoot, kSubTrivial, "x,x");
    for (int i = 0; i < 4; ++i)
        chain.fragment.AddAtom(kvAtom::Create(6, 0, 0));
    for (int16_t i = 0; i < 3; ++i)
        chain.fragment.AddBond(kvBond_New(i, static_cast<int16_t>(i + 1), 6));
    chain.AssignBondOrders();
    // The double bonds have to begin at the end of the chain: the order 1, 2, 1 would leave both
    // end atoms without one.
    EXPECT_EQ(chain.BondOrder(0), 2);
    EXPECT_EQ(chain.BondOrder(1), 1);
    EXPECT_EQ(chain.BondOrder(2), 2);

    // One atom is left as it is.
    LigandNode single = Node("C,1");
    // A position that no layout would be likely to choose, so any move of the lone atom would show
    // in the checks.
    single.fragment.GetAtom(0)->SetX(5);
    single.AssignBondOrders();
    single.FinishStructure();
    EXPECT_EQ(single.AtomX(0), 5);
    EXPECT_EQ(single.AtomY(0), 0);
}

// The bond orders of a large ring or chain are placed with a fixed number of
// connection-table builds, not one for each atom the walk passes (setting an
// order drops the table; the walk read its neighbours from a new one at every
// step, so [999]annulene built it about a thousand times).
TEST(FinalBuild, LargeRingsAndChainsBuildTheTableAFewTimes) {
    struct Case {
        const char* what;
        int atoms;
        bool ring;
        int doubles;
    };
    for (const Case& c : {Case{"odd ring", 999, true, 499}, Case{"even ring", 1000, true, 500},
                          Case{"chain", 2000, false, 1000}}) {
        LigandNode node = AromaticRing(std::vector<int>(size_t(c.atoms), 6));
        if (!c.ring) {
            // This is the bond AromaticRing made last, from the last atom back to atom 0; without
            // it the ring becomes a chain.
            node.fragment.RemoveBond(static_cast<int16_t>(c.atoms - 1));
            node.fragment.Compact();
        }
        const uint64_t before = kvCTab::BuildsSoFar();
        node.AssignBondOrders();
        // The counter runs on for the whole process, so only the difference counts. It is taken
        // before the checks below, so that it covers nothing but AssignBondOrders.
        const uint64_t builds = kvCTab::BuildsSoFar() - before;
        EXPECT_LE(builds, 10u) << c.what;
        EXPECT_EQ(CountBonds(node.fragment, 2), c.doubles) << c.what;
        EXPECT_EQ(CountBonds(node.fragment, 6), 0) << c.what;
        int atomsWithout = 0;
        for (int16_t i = 0; i < c.atoms; ++i) {
            const int doubles = DoubleBondsAt(node.fragment, i);
            EXPECT_LE(doubles, 1) << c.what << " atom " << i;
            atomsWithout += doubles == 0;
        }
        // The odd ring has 999 - 2 * 499 = 1 atom left over for the hydrogen; the even ring and
        // the chain have none.
        EXPECT_EQ(atomsWithout, c.atoms - 2 * c.doubles) << c.what;
    }
}

// The atom of a large odd ring that takes the indicated hydrogen is chosen
// with work that grows with the ring, not with its square: each step of a
// candidate's matching looked at every atom for the one with the fewest
// choices left ([999]annulene: about a million looks).
TEST(FinalBuild, IndicatedHydrogenOfALargeOddRingIsChosenInLinearWork) {
    const int atoms = 999;
    LigandNode ring = AromaticRing(std::vector<int>(size_t(atoms), 6));
    // The block holds every atom of the ring, and the chooser is called directly, so the work
    // counted is that of the choice alone.
    kvSet block(atoms);
    block.Fill();
    const uint64_t before = LigandNode::MatchingWorkSoFar();
    EXPECT_EQ(ring.ChooseAtomForIndicatedHydrogen(block), 0);
    // The limit is 19,980 looks for 999 atoms, while work that grew with the square would need
    // close to a million.
    EXPECT_LT(LigandNode::MatchingWorkSoFar() - before, uint64_t(20 * atoms));
}

TEST(FinalBuild, IonsAreLaidOutSideBySide) {
    LigandNode salt = Node("[Na+],1,.CC(=O)[O-],2");
    // The count is taken before the layout, to show that placing the ions next to each other
    // leaves no bond between them.
    const int bonds = salt.fragment.GetNB();
    salt.FinishStructure();
    EXPECT_EQ(salt.fragment.GetNB(), bonds);
    EXPECT_EQ(salt.AtomCount(), 5);
    // Atom 4 is the charged oxygen, the partner the sodium should lie beside. The loop below
    // checks that sodium does not land on the other atoms of the acetate.
    const double dx = salt.AtomX(0) - salt.AtomX(4);
    const double dy = salt.AtomY(0) - salt.AtomY(4);
    const double distance = std::sqrt(dx * dx + dy * dy);
    EXPECT_GT(distance, 0.5);
    EXPECT_LT(distance, 3.5);
    for (int16_t i = 1; i < 4; ++i)
        EXPECT_GT(std::hypot(salt.AtomX(0) - salt.AtomX(i), salt.AtomY(0) - salt.AtomY(i)), 0.5);

    // Two neutral parts (no charges to pair) are placed apart too.
    LigandNode mixture = Node("CCO,1,.CC,2");
    mixture.FinishStructure();
    EXPECT_EQ(mixture.fragment.GetNB(), 3);
    EXPECT_GT(std::hypot(mixture.AtomX(0) - mixture.AtomX(3), mixture.AtomY(0) - mixture.AtomY(3)), 0.5);
}

TEST(FinalBuild, AnchorsTurnTheFragment) {
    LigandNode node = Node("C1,a-t,C,a-r,C,x,C,a-b,C,x,C1,x");
    node.FinishStructure();
    // The anchors are looked up after FinishStructure, so the indexes are those of the finished
    // fragment. Top and bottom are opposite atoms of the six-ring, so they can stand exactly above
    // each other.
    const int16_t top = node.locants.at("a-t"), bottom = node.locants.at("a-b"),
                  right = node.locants.at("a-r");
    EXPECT_NEAR(node.AtomX(top), node.AtomX(bottom), 1e-3);
    EXPECT_GT(node.AtomY(top), node.AtomY(bottom));
    // Top above bottom would also hold for the mirrored drawing; the third anchor settles which
    // side is right.
    EXPECT_GT(node.AtomX(right), node.AtomX(top));
}

// --- Transform sequence ---------------------------------------------------

TEST(Sequence, StepsThatRun) {
    {
        StepRecorder recorder;
        nomTree tree(nullptr, new LigandNode("x", kTypeRoot, kSubRoot, "C,1"));
        tree.Transform();
        EXPECT_EQ(g_steps, std::vector<int>{0});
    }
    {
        StepRecorder recorder;
        nomTree tree(nullptr, new LigandNode("x", kTypeRoot, kSubTrivial, "C,1"));
        tree.Append(new LigandNode("y", kTypeRoot, kSubTrivial, "C,1"));
        tree.Transform();
        EXPECT_EQ(g_steps.size(), 72u);
        // Step 47 depends on the separator. It is skipped here and runs once in the next block,
        // where the only difference is the space set on the second node.
        EXPECT_EQ(std::count(g_steps.begin(), g_steps.end(), 47), 0);
        EXPECT_EQ(g_steps.back(), 73);
    }
    {
        StepRecorder recorder;
        nomTree tree(nullptr, new LigandNode("x", kTypeRoot, kSubTrivial, "C,1"));
        auto* second = new LigandNode("y", kTypeRoot, kSubTrivial, "C,1");
        second->separator = ' ';
        tree.Append(second);
        tree.Transform();
        EXPECT_EQ(std::count(g_steps.begin(), g_steps.end(), 47), 1);
    }
}

TEST(Sequence, MergeAmbigs) {
    // A node without attached lists, or merged before, stays as it is.
    nomTree plain(nullptr, new LigandNode("x", kTypeRoot, kSubTrivial, "C,1"));
    EXPECT_TRUE(plain.MergeAmbigs(plain.root));
    EXPECT_EQ(plain.Size(), 1);

    // A node with a prefix word without atoms: the node is rebuilt in place.
    nomTree tree(nullptr, new LigandNode("x", kTypeRoot, kSubTrivial, "C,1,C,2"));
    LigandNode* node = tree.root;
    node->separator = ' ';
    // The count and the separator are set only to show that they survive when the node is rebuilt
    // in place.
    node->count = 3;
    node->prefixes = new LigandNode("2", kTypeUnknown, kSubUnknown, "x,x");
    tree.Append(new LigandNode("after", kTypeRoot, kSubTrivial, "N,1"));
    ASSERT_TRUE(tree.MergeAmbigs(node));
    EXPECT_EQ(tree.Size(), 3); // the unbuilt prefix word stays beside the node
    EXPECT_EQ(node->AtomCount(), 2);
    EXPECT_EQ(node->count, 3);
    EXPECT_EQ(node->separator, ' ');
    // The prefix word has moved from the attached list into the main list, between the node and
    // "after", so the attached list must be empty or the word would be there twice.
    EXPECT_EQ(node->prefixes, nullptr);
    EXPECT_EQ(tree.Last()->name, "after");
    EXPECT_FALSE(node->pending);

    // Two built fragments in the group (two carbon words, which no class
    // word joins), or none, is an error.
    for (const char* definition : {"CC,1", "x,x"}) {
        // The first round pairs a built root with a built suffix, which makes two fragments; in
        // the second neither has atoms, which makes none.
        nomTree two(nullptr, new LigandNode("x", kTypeRoot, kSubTrivial,
                                            std::string(definition) == "x,x" ? "x,x" : "C,1"));
        two.root->suffixes = new LigandNode("s", kTypeRoot, kSubTrivial, definition);
        try {
            two.MergeAmbigs(two.root);
            FAIL() << definition;
        } catch (const ChemNameExceptionVerbose& e) {
            EXPECT_EQ(ChemNameExceptionVerbose_Report(e), "Parse error: Failed to merge ambigs");
        }
    }
}

TEST(Sequence, DeepNestingIsRefused) {
    // Attached lists nested far deeper than any name: an error, no crash.
    auto* top = new LigandNode("x", kTypeRoot, kSubTrivial, "C,1");
    LigandNode* inner = top;
    for (int i = 0; i < 500; ++i) {
        inner->prefixes = new LigandNode("p", kTypeRoot, kSubTrivial, "x,x");
        inner = inner->prefixes;
    }
    nomTree tree(nullptr, top);
    // In StepsThatRun a lone node stops after step 0 while two nodes go through the sequence, so
    // this second word takes the tree past that early end.
    tree.Append(new LigandNode("y", kTypeRoot, kSubTrivial, "C,1"));
    try {
        tree.Transform();
        FAIL();
    } catch (const ChemNameException& e) {
        // This error has code 0, unlike the code 2 of a locant that can't be found.
        EXPECT_EQ(e.code, 0);
    }
}

TEST(Sequence, TokenListSearches) {
    nomTree tree(nullptr, new LigandNode("2", kTypeUnknown, kSubUnknown, "x,x"));
    tree.Append(new LigandNode("3", kTypeUnknown, kSubUnknown, "x,x"));
    auto* chloro = new LigandNode("chloro", kTypeRoot, kSubTrivial, "Cl,1");
    tree.Append(chloro);
    auto* parent = new LigandNode("propane", kTypeRoot, kSubTrivial, "C,1,C,2,C,3");
    tree.Append(parent);
    EXPECT_TRUE(HasLocantChain(2, chloro, parent));
    EXPECT_FALSE(HasLocantChain(3, chloro, parent));
    // Of the two locants in front of chloro the nearer one is returned, while FirstOfCountLocants
    // below goes back over as many as the count of the parent, two, and reaches "2".
    EXPECT_EQ(LocantBefore(chloro, parent, 0, false)->name, "3");
    EXPECT_EQ(LocantCountBefore(chloro), 2);
    EXPECT_EQ(LocantCountBefore(tree.root), 0);
    EXPECT_EQ(NextParent(tree.root, false), chloro);
    EXPECT_EQ(PreviousParent(parent), chloro);
    EXPECT_EQ(FindByType(nullptr, kTypeRoot), nullptr);
    parent->separator = ' ';
    // The space on the parent begins a new word, and with true the search does not go on into it.
    EXPECT_EQ(NextParent(chloro, true), nullptr);
    parent->count = 2;
    EXPECT_EQ(FirstOfCountLocants(chloro, parent)->name, "2");
}

TEST(Sequence, PrefixGroupsAndMoves) {
    nomTree tree;
    tree.Append(new LigandNode("2", kTypeUnknown, kSubUnknown, "x,x"));
    auto* di = new LigandNode("di", kTypePrefix, kSubChainable, "2");
    tree.Append(di);
    auto* chloro = new LigandNode("chloro", kTypeRoot, kSubTrivial, "Cl,4@1");
    tree.Append(chloro);
    auto* metal = new LigandNode("tin", kTypeRoot, kSubMetal, "[Sn],1");
    tree.Append(metal);
    EXPECT_EQ(SkipPrefixGroup(tree.root), di);
    // From the multiplier the skip passes over di and the chloro it multiplies together. From a
    // locant, as in the line above, it moves only to the multiplier.
    EXPECT_EQ(SkipPrefixGroup(di), metal);
    EXPECT_EQ(ParentOfPrefixes(tree.root), metal);
    EXPECT_EQ(ParentOfPrefixes(chloro), metal);
    int ligands = 0, valences = 0;
    // The multiplier counts: di with one chloro makes two ligands, and each brings the one free
    // valence set by its mark 4.
    CountLigandValences(tree, metal, ligands, valences);
    EXPECT_EQ(ligands, 2);
    EXPECT_EQ(valences, 2);
    EXPECT_FALSE(tree.AllMultipliers());
    EXPECT_EQ(tree.Length(), 4);

    // Moves: the node goes under the parent, the caller's pointer on.
    LigandNode* cursor = chloro;
    // The cursor is passed by address because the node leaves the main list; it is set to the node
    // that followed, so a loop can go on from there. The last argument ends up in atomOffset.
    ASSERT_TRUE(tree.MoveToPrefixes(metal, &cursor, 1));
    EXPECT_EQ(cursor, metal);
    EXPECT_EQ(metal->prefixes, chloro);
    EXPECT_EQ(chloro->count, 0);
    EXPECT_EQ(chloro->atomOffset, 1);
    EXPECT_EQ(tree.Length(), 3);
    LigandNode* first = tree.root;
    // The node moved here is the first of the list, so the root of the tree has to pass on to di
    // as well.
    ASSERT_TRUE(tree.MoveToSuffixes(metal, &first, 0));
    EXPECT_EQ(tree.root, di);
    EXPECT_EQ(metal->suffixes->name, "2");
    // Once the parent's lists are expanded it takes no more.
    metal->pending = 0;
    LigandNode* next = di;
    // A refused move leaves the cursor where it was. A loop that moves nodes has to check the
    // result, or it would stay on the same node for ever.
    EXPECT_FALSE(tree.MoveToPrefixes(metal, &next, 0));
    EXPECT_EQ(next, di);
}

// --- Whole names ----------------------------------------------------------

class WholeNames : public ::testing::Test {
protected:
    void SetUp() override {
        nomLexiconWriter writer;
        for (const auto& row : ReadTable("name_structures.txt")) {
            ASSERT_EQ(row.size(), 2u);
            nomToken token(row[0], kTypeRoot, kSubTrivial, row[1]);
            // A definition the reader refuses raises no error and only leaves the fragment empty,
            // so it is caught here with the name of the entry.
            ASSERT_FALSE(token.fragment.IsEmpty()) << row[0];
            writer.AddEntry(token);
        }
        writer.AddEntry(nomToken("crowdedamine", kTypeRoot, kSubTrivial, "N,1,(C),x,(C),x,(C),x,C,x"));
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(writer.Write(bytes, error)) << error;
        ASSERT_TRUE(lexicon.LoadLexiconData(bytes.data(), bytes.size()));
    }

    // The atoms as "element:hydrogens:heavy neighbours", sorted.
    static std::string Describe(kvMolecule& molecule, int& doubles) {
        const kvCTab* table = molecule.GetCTab();
        std::vector<std::string> atoms;
        for (int16_t i = 0; i < molecule.GetNA(); ++i)
            atoms.push_back(kvPeriodicTable::Instance().SymbolOf(molecule.GetAtom(i)->GetType()) + ":" +
                            std::to_string(table->TotalHydrogens(i)) + ":" +
                            std::to_string(table->NumNeighbours(i)));
        // Sorting makes the text independent of atom numbering, which differs between converters.
        // Ethanol gives "atoms=C:2:2,C:3:1,O:1:1".
        std::sort(atoms.begin(), atoms.end());
        std::string text = "atoms=";
        for (size_t i = 0; i < atoms.size(); ++i)
            text += (i ? "," : "") + atoms[i];
        doubles = CountBonds(molecule, 2);
        return text;
    }

    nomConverter lexicon;
};

TEST_F(WholeNames, MatchTheReferenceConverter) {
    const auto answers = ReadTable("name_structures_opsin.txt");
    // Without a fixed number of rows, a missing or shortened table would let the loop below pass
    // with little or nothing compared.
    ASSERT_EQ(answers.size(), 14u);
    for (const auto& row : answers) {
        ASSERT_EQ(row.size(), 4u);
        std::string message;
        auto molecule = lexicon.ConvertName(row[0], message, true, true, true);
        ASSERT_TRUE(molecule) << row[0] << ": " << message;
        EXPECT_EQ(message, "") << row[0];
        int doubles = 0;
        EXPECT_EQ(Describe(*molecule, doubles), row[2]) << row[0] << " (" << row[1] << ")";
        EXPECT_EQ("doubles=" + std::to_string(doubles), row[3]) << row[0];
        for (int16_t b = 0; b < molecule->GetNB(); ++b)
            EXPECT_NE(molecule->GetBond(b)->GetOrder(), 6) << row[0];
    }
}

TEST_F(WholeNames, CautionsAreJoined) {
    std::string message;
    auto molecule = lexicon.ConvertName("crowdedamine", message, true, true, true);
    // A caution does not reject the name: the molecule is returned along with the message.
    EXPECT_TRUE(molecule);
    EXPECT_EQ(message, "Caution: Valence appears to be exceeded");
    // An unapplied stereo term and the valence caution, one a line.
    molecule = lexicon.ConvertName("(-)-crowdedamine", message, true, true, true);
    EXPECT_TRUE(molecule);
    // The message still holds the caution of the first call when it is passed in again. The
    // valence line is expected just once, so the converter must replace the text and not add to
    // it.
    EXPECT_EQ(message, "Caution: Stereochemical terms discarded: -\nCaution: Valence appears to be exceeded");
}
