/*
 * Checks the text that LinearConnTab writes, reaching the writer by three routes: a table filled
 * by hand, SMILES sent through a document and back by RoundTrip, and documents assembled with
 * TreeBuilder. Many expectations compare whole strings, so a change in the order in which the
 * writer visits atoms fails here even if the molecule stays the same. The other tests count or
 * search for characters, or look at the flattened table itself. The fixture loads the element
 * table before each test, and MetalTable queries that table directly.
 */
#include "formats/tests/SmilesTestSupport.h"

#include "core/kvPeriodicTable.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXReactionStep.h"
#include "interchange/SVXText.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using smiles_test::SmilesTest;

// A small interchange document built node by node.
class TreeBuilder {
public:
    // The document and its page both take id 0. Ids for everything else come from ++m_id and so
    // start at 1, which leaves 0 free to mean "no bond" in a BondOrdering.
    TreeBuilder() : m_doc(std::make_unique<SVXDocument>(0)) {
        m_page = static_cast<SVXPage*>(m_doc->AddChild(std::make_unique<SVXPage>(0)));
    }
    // The returned pointer is borrowed: the tree owns the object and frees it together with the
    // builder. The same holds for Node and Bond.
    SVXFragment* Fragment() {
        return static_cast<SVXFragment*>(m_page->AddChild(std::make_unique<SVXFragment>(++m_id)));
    }
    SVXNode* Node(SVXObject* parent, int element, int charge = 0) {
        auto* node = static_cast<SVXNode*>(parent->AddChild(std::make_unique<SVXNode>(++m_id)));
        node->Element = int16_t(element);
        // Charge is stored in units of 1 << 24, so +1 becomes 16777216. Multiplying also works for
        // -1, where shifting a negative number left is undefined before C++20.
        node->Charge = charge * (1 << 24);
        return node;
    }
    // The order of a and b matters for directed bonds: with order 0x1000 the bond runs from a to
    // b. Order is a code rather than a count, as 0x80 and 0x1000 below show.
    SVXBond* Bond(SVXObject* parent, SVXNode* a, SVXNode* b, int32_t order = 1) {
        auto* bond = static_cast<SVXBond*>(parent->AddChild(std::make_unique<SVXBond>(++m_id)));
        bond->Order = order;
        bond->Connect(a, b);
        return bond;
    }
    SVXPage* Page() { return m_page; }
    const SVXDocument& Doc() const { return *m_doc; }
    // For objects that a test creates itself, so that their ids never collide with those the
    // builder gives out.
    uint32_t NextID() { return ++m_id; }

    // Flattens the tree anew on each call, so changes made to nodes after they were added are
    // included.
    std::string Smiles() const {
        LinearConnTab tab;
        tab.FromSVXDocument(*m_doc);
        return tab.WriteSMILES();
    }

private:
    std::unique_ptr<SVXDocument> m_doc;
    // Borrowed from m_doc, which owns the page.
    SVXPage* m_page;
    uint32_t m_id = 0;
};

// The atoms are N, C, O, C with atom 1 in the middle. The expected text puts the carbon branch
// before the oxygen although the oxygen was appended first, so the writer's order is not the
// table's order.
TEST_F(SmilesTest, ChainBranchAndRing) {
    LinearConnTab tab;
    for (int element : {7, 6, 8, 6}) {
        LinearConnAtom atom;
        atom.element = element;
        atom.valenceCode = element == 7 ? 3 : element == 8 ? 2 : 4;
        tab.AppendAtom(atom);
    }
    for (auto [a, b] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{1, 3}}) {
        LinearConnBond bond;
        bond.atom1 = a;
        bond.atom2 = b;
        const int32_t index = tab.AppendBond(bond);
        // The bond's index is entered at both ends, so that each atom lists all its bonds.
        tab.Atom(a).bondList.push_back(index);
        tab.Atom(b).bondList.push_back(index);
    }
    EXPECT_EQ(tab.WriteSMILES(), "NC(C)O");
    EXPECT_EQ(RoundTrip("C1CCCCC1"), "C1CCCCC1");
}

struct WriteCase {
    const char* smiles;
    const char* written;
};

// The right column is the writer's own form, not an echo of the input. A stereo mark depends on
// the order in which neighbours are written: "N[C@@H](C)O" comes back with C and O swapped, and
// one swap turns "@@" into "@". In "[C@@H](F)(Cl)Br" the order H, F, Cl, Br becomes F, H, Br, Cl,
// which is two swaps, so the mark stays. A lone direction as in "F/C=CF" fixes no geometry and is
// dropped.
const WriteCase kWriteCases[] = {
    {"C", "[CH4]"},
    {"CC", "CC"},
    {"C=CC#N", "C=CC#N"},
    {"c1ccccc1", "c1ccccc1"},
    {"c1cc[nH]c1", "c1c[nH]cc1"},
    {"Cn1cccc1", "Cn1cccc1"},
    {"C[NH3+]", "C[NH3+]"},
    {"CC(=O)[O-]", "CC([O-])=O"},
    {"[Na+].[Cl-]", "[Na+].[Cl-]"},
    {"[13CH4]", "[13CH4]"},
    {"[X]", "[F,Cl,Br,I]"},
    {"*C", "[*]C"},
    {"F/C=C/F", "F/C=C/F"},
    {"F/C=C\\F", "F/C=C\\F"},
    {"F/C=CF", "FC=CF"},
    {"N[C@@H](C)O", "N[C@H](O)C"},
    {"[C@@H](F)(Cl)Br", "F[C@@H](Br)Cl"},
    {"CO.N>>CN.O", "CO.N>>CN.O"},
    {"[CH3:1]O>>[CH3:1]N", "[CH3:1]O>>[CH3:1]N"},
    {"C1CC2CCC1C2", "C12CCC(C2)CC1"},
    // The bond between the two double bonds carries the direction for both,
    // so that no atom gets two directions that contradict each other.
    {"O/N=C(c1ccccc1)/C(c1ccccc1)=N\\O", "O/N=C(/C(c1ccccc1)=N\\O)c1ccccc1"},
    // A stated single bond between aromatic atoms stays single both ways.
    {"c1ccc2c(c1)-c1ccccc1-2", "c1-2c(-c3c2cccc3)cccc1"},
    {"[te]1cccc1", "[te]1cccc1"},
};

TEST_F(SmilesTest, WrittenForms) {
    for (const WriteCase& c : kWriteCases)
        EXPECT_EQ(RoundTrip(c.smiles), c.written) << "SMILES \"" << c.smiles << "\"";
}

TEST_F(SmilesTest, RingNumbersAreReused) {
    // Ten rings open at once need "%10"; separate rings take 1 again.
    std::string star = "C";
    // Builds "C123456789%10", then adds "CC1", "CC2" and so on up to "CC%10", so every second
    // later carbon bonds back to the first. Without the percent sign, "10" would read as ring 1
    // followed by ring 0.
    for (int i = 1; i <= 10; ++i)
        star += i < 10 ? std::to_string(i) : "%10";
    for (int i = 1; i <= 10; ++i)
        star += "CC" + (i < 10 ? std::to_string(i) : std::string("%10"));
    const std::string written = RoundTrip(star);
    EXPECT_NE(written.find("%10"), std::string::npos) << written;
    // Ten open rings need no eleventh number, so "%11" would mean that a number was wasted.
    EXPECT_EQ(written.find("%11"), std::string::npos) << written;
    std::string chainOfRings;
    for (int i = 0; i < 12; ++i)
        chainOfRings += "C1CC1";
    // Twelve triangles in a row exceed the nine single digits, yet each closes before the next
    // opens, so no two-digit number may appear.
    EXPECT_EQ(RoundTrip(chainOfRings).find('%'), std::string::npos);
}

TEST_F(SmilesTest, SlnForms) {
    struct Case {
        const char* smiles;
        const char* sln;
    };
    // SLN states the hydrogens on each atom and closes a ring with "@n", where n is the number in
    // brackets on the atom it returns to. In the pyridinium case that number is 4, and the
    // nitrogen is the fourth atom of the input although it is written second.
    const Case cases[] = {
        {"CCO", "CH3CH2OH"},
        {"CO.N>>CN.O", "CH3OH.NH3.CH3NH2.OH2"},
        {"C1CCCCC1", "C[1]H2CH2CH2CH2CH2CH2@1"},
        {"C[N+](C)(C)C", "CH3N[+](CH3)(CH3)CH3"},
        {"c1cc[n+](C)cc1", "CH3N[4:+]:CH:CH:CH:CH:CH:@4"},
        // A ring closed from inside a branch refers back to the atom written first.
        {"C12CCC(CC1)CC2", "C[1]HCH2CH2CH(CH2CH2@1)CH2CH2@1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundTrip(c.smiles, true), c.sln) << "SMILES \"" << c.smiles << "\"";
}

// No node states its hydrogens, so they must come from element, charge and bonds. N+ with one bond
// has room for three hydrogens, and O- with one bond has room for none.
TEST_F(SmilesTest, HydrogensFromValence) {
    TreeBuilder tree;
    SVXFragment* fragment = tree.Fragment();
    SVXNode* c = tree.Node(fragment, 6);
    SVXNode* n = tree.Node(fragment, 7, +1);
    SVXNode* o = tree.Node(fragment, 8, -1);
    SVXNode* c2 = tree.Node(fragment, 6);
    tree.Bond(fragment, c, n);
    tree.Bond(fragment, c, c2);
    tree.Bond(fragment, c2, o);
    EXPECT_EQ(tree.Smiles(), "[NH3+]CC[O-]");
}

// A radical on a drawn carbon (no label, no stated hydrogens) must reach the text: the carbon
// leaves the implicit form and is written in brackets with the hydrogens its valence leaves.
TEST_F(SmilesTest, RadicalsOnCarbonAreWritten) {
    struct Case {
        int radical; // interchange value: 1 singlet, 2 doublet, 3 triplet
        const char* smiles;
    } const cases[] = {
        {2, "[CH2]C([O-])=O"}, // the carboxymethyl radical
        {1, "[CH]C([O-])=O"},  // a carbene
        {3, "[CH]C([O-])=O"},
        {0, "CC([O-])=O"},
    };
    // The first carbon has one bond, which leaves three hydrogens. A doublet takes one of them and
    // gives CH2, while a singlet and a triplet both take two and give CH, so the text does not
    // tell those two apart.
    for (const Case& c : cases) {
        TreeBuilder tree;
        SVXFragment* fragment = tree.Fragment();
        SVXNode* ch2 = tree.Node(fragment, 6);
        SVXNode* carbonyl = tree.Node(fragment, 6);
        SVXNode* o1 = tree.Node(fragment, 8, -1);
        SVXNode* o2 = tree.Node(fragment, 8);
        tree.Bond(fragment, ch2, carbonyl);
        tree.Bond(fragment, carbonyl, o1);
        tree.Bond(fragment, carbonyl, o2, 2);
        ch2->MutableDetails().Radical = c.radical;
        EXPECT_EQ(tree.Smiles(), c.smiles) << "radical " << c.radical;
    }
}

// The same dative order is flattened in two ways. From sulfur it becomes a double bond; from
// nitrogen it becomes a single bond with +1 on the donor and -1 on the acceptor.
TEST_F(SmilesTest, DativeBonds) {
    TreeBuilder tree;
    SVXFragment* fragment = tree.Fragment();
    SVXNode* s = tree.Node(fragment, 16);
    SVXNode* o = tree.Node(fragment, 8);
    SVXNode* n = tree.Node(fragment, 7);
    SVXNode* o2 = tree.Node(fragment, 8);
    SVXNode* c1 = tree.Node(fragment, 6);
    SVXNode* c2 = tree.Node(fragment, 6);
    tree.Bond(fragment, c1, s);
    tree.Bond(fragment, c2, s);
    tree.Bond(fragment, s, o, 0x1000);
    // A lone atom in a second fragment, created before the last bond is added to the first one.
    // The indices checked below must not shift because of it.
    SVXFragment* second = tree.Fragment();
    SVXNode* n2 = tree.Node(second, 7);
    (void)n2;
    tree.Bond(fragment, n, o2, 0x1000);
    // Atom and bond indices count from 0 in creation order: atoms 2 and 3 are n and o2, bond 2 is
    // S to O and bond 3 is N to O.
    LinearConnTab tab;
    tab.FromSVXDocument(tree.Doc());
    EXPECT_EQ(tab.Bond(2).type, LinearBond::kDouble) << "a dative bond from sulfur";
    EXPECT_EQ(tab.Bond(3).type, LinearBond::kSingle) << "a dative bond from nitrogen";
    EXPECT_EQ(tab.Atom(2).charge, 1);
    EXPECT_EQ(tab.Atom(3).charge, -1);
}

TEST_F(SmilesTest, ReactionStepAndAbbreviation) {
    TreeBuilder tree;
    SVXFragment* reactant = tree.Fragment();
    SVXNode* c = tree.Node(reactant, 6);
    SVXNode* abbreviation = tree.Node(reactant, 6);
    // The abbreviation node stands for the fragment inside it. On flattening, its own carbon and
    // its "OMe" text vanish and the inner O and C take its place.
    abbreviation->NodeType = 4;
    abbreviation->AddChild(std::make_unique<SVXText>(tree.NextID(), "OMe"));
    auto* inner =
        static_cast<SVXFragment*>(abbreviation->AddChild(std::make_unique<SVXFragment>(tree.NextID())));
    // The attachment point is not written either. Its bond to the oxygen shows where the outer
    // bond from c continues, which gives C-O-C.
    SVXNode* point = tree.Node(inner, 0);
    point->NodeType = 12;
    SVXNode* io = tree.Node(inner, 8);
    SVXNode* ic = tree.Node(inner, 6);
    tree.Bond(inner, point, io);
    tree.Bond(inner, io, ic);
    tree.Bond(reactant, c, abbreviation);
    SVXFragment* product = tree.Fragment();
    SVXNode* p = tree.Node(product, 6);
    auto* step = static_cast<SVXReactionStep*>(
        tree.Page()->AddChild(std::make_unique<SVXReactionStep>(tree.NextID())));
    step->ReactionStepReactants = {int32_t(reactant->GetObjectID())};
    step->ReactionStepProducts = {int32_t(product->GetObjectID())};
    // The map pairs atoms by object id. Both atoms get map number 1, which forces brackets and
    // stated hydrogens: "[CH3:1]" and "[CH4:1]".
    step->ReactionStepAtomMap = {{int32_t(c->GetObjectID()), int32_t(p->GetObjectID())}};
    EXPECT_EQ(tree.Smiles(), "[CH3:1]OC>>[CH4:1]");
}

TEST_F(SmilesTest, MetalTable) {
    struct Case {
        int number;
        bool metal;
    };
    // Several pairs sit on either side of a border, such as 2 and 3, 13 and 14, or 86 and 87.
    // Number 0, which is no element, must answer false.
    const Case cases[] = {{0, false},  {2, false},  {3, true},   {5, false}, {11, true},
                          {13, true},  {14, false}, {19, true},  {32, false}, {33, false},
                          {37, true},  {49, true},  {50, true}, {55, true}, {81, true},
                          {82, true}, {86, false}, {87, true},  {103, true}};
    for (const Case& c : cases)
        EXPECT_EQ(Element_IsMetal(c.number), c.metal) << "element " << c.number;
}

} // namespace

namespace {

// A ring carbon at the far end of a stereo bond carries an ordering in the
// drawing, but a carbon with a double or aromatic bond is no stereocentre:
// only the ring's neighbour gets a mark (nicotine's pyridine carbon was
// written "[C@]1=CC=CN=C1").
TEST_F(SmilesTest, NoStereoMarkOnAMultiplyBondedCarbon) {
    // Runs once with alternating double and single bonds and once with aromatic order 0x80. In the
    // first run ring[0] has its double bond through ringBonds[0].
    for (const int32_t ringOrder : {2, 0x80}) {
        TreeBuilder t;
        SVXFragment* f = t.Fragment();
        SVXNode* centre = t.Node(f, 6);
        SVXNode* fluorine = t.Node(f, 9);
        SVXNode* chlorine = t.Node(f, 17);
        std::vector<SVXNode*> ring;
        for (int i = 0; i < 6; ++i) ring.push_back(t.Node(f, 6));
        SVXBond* toRing = t.Bond(f, centre, ring[0]);
        SVXBond* toF = t.Bond(f, centre, fluorine);
        SVXBond* toCl = t.Bond(f, centre, chlorine);
        std::vector<SVXBond*> ringBonds;
        for (int i = 0; i < 6; ++i)
            ringBonds.push_back(t.Bond(f, ring[size_t(i)], ring[size_t((i + 1) % 6)],
                                       ringOrder == 2 ? (i % 2 ? 1 : 2) : ringOrder));
        centre->MutableDetails().Geometry = 7;
        // The ordering lists bond ids. The centre has only three bonds, so the fourth place is 0.
        centre->MutableDetails().BondOrdering = {int32_t(toRing->GetObjectID()), int32_t(toF->GetObjectID()),
                                                 int32_t(toCl->GetObjectID()), 0};
        // ring[0] gets the same kind of ordering as the centre, and the writer must ignore it
        // because of the bonds in the ring.
        ring[0]->MutableDetails().Geometry = 7;
        ring[0]->MutableDetails().BondOrdering = {int32_t(toRing->GetObjectID()),
                                                  int32_t(ringBonds[0]->GetObjectID()),
                                                  int32_t(ringBonds[5]->GetObjectID()), 0};
        const std::string smiles = t.Smiles();
        // "@@" is one mark of two characters, so one is taken off when it occurs. "[C@@H]" gives 2
        // - 1 = 1, while marks on two atoms give at least 2.
        EXPECT_EQ(std::count(smiles.begin(), smiles.end(), '@') - (smiles.find("@@") != std::string::npos), 1)
            << "order " << ringOrder << ": " << smiles;
        EXPECT_NE(smiles.find("[C@"), std::string::npos) << smiles;
        EXPECT_EQ(smiles.find("[c@"), std::string::npos) << smiles;
        EXPECT_EQ(smiles.find("]1="), std::string::npos) << smiles;
    }
}

TEST_F(SmilesTest, DeeplyNestedBranches) {
    // Each side chain is walked first, so every later part of the backbone
    // becomes a branch inside the one before.
    std::string comb = "C";
    for (int i = 0; i < 10000; ++i)
        comb += "C(CC)";
    const std::string written = RoundTrip(comb);
    // One starting carbon plus three for each of the 10000 units makes 30001, so no atom is lost
    // or written twice at this depth.
    EXPECT_EQ(std::count(written.begin(), written.end(), 'C'), 30001);
    EXPECT_EQ(std::count(written.begin(), written.end(), '('),
              std::count(written.begin(), written.end(), ')'));
}

// A free-site query limits the atom to its drawn neighbours plus its open
// sites; the other kinds give their count as it stands.
TEST_F(SmilesTest, SubstituentLimitOfAFreeSiteCountsTheDrawnNeighbours) {
    const struct {
        const char* name;
        uint16_t kind;
        int8_t count;
        int neighbours;
        const char* mark;
    } cases[] = {
        {"one site, one neighbour", SVXProp::FreeSites, 1, 1, ";2]"},
        {"one site, two neighbours", SVXProp::FreeSites, 1, 2, ";3]"},
        {"two sites, no neighbour", SVXProp::FreeSites, 2, 0, ";2]"},
        {"no site, two neighbours", SVXProp::FreeSites, 0, 2, ";2]"},
        {"up to three, one neighbour", SVXProp::SubstituentsUpTo, 3, 1, ";3]"},
        {"exactly two, two neighbours", SVXProp::SubstituentsExactly, 2, 2, ";2]"},
    };
    for (const auto& c : cases) {
        TreeBuilder b;
        SVXFragment* f = b.Fragment();
        SVXNode* centre = b.Node(f, 8);
        centre->MutableDetails().SubstituentKind = c.kind;
        centre->MutableDetails().SubstituentCount = c.count;
        // The neighbours carry no query of their own, so the single ";" expected below belongs to
        // the oxygen.
        for (int i = 0; i < c.neighbours; ++i) b.Bond(f, centre, b.Node(f, 6));
        const std::string written = b.Smiles();
        EXPECT_NE(written.find("[O"), std::string::npos) << c.name << ": " << written;
        // One free site with two neighbours gives 1 + 2 = 3, whereas "up to three" stays 3 with
        // one neighbour. A free-site count of 0 still writes a limit, equal to the neighbours
        // alone.
        EXPECT_NE(written.find(c.mark), std::string::npos) << c.name << ": " << written;
        EXPECT_EQ(std::count(written.begin(), written.end(), ';'), 1) << c.name << ": " << written;
    }
}

} // namespace
