/*
 * Checks the connection-table text made from interchange documents, and in several tests reads it
 * back to see which chemistry survives. Tests draw with Node and Bond into the fixture's fragment;
 * Lines then flattens the document into a fresh ffTextStructure, writes it and splits the text.
 * The order is title, counts, atoms, bonds, so with n atoms the first bond is lines[2 + n].
 * Hydrogens are written as atoms of their own and shift those indices, which is why some tests set
 * NumHydrogens to 0.
 */
#include "formats/CTabTextWriter.h"

#include "core/kvIsotopes.h"
#include "formats/tests/SmilesTestSupport.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXTags.h"
#include "interchange/SVXText.h"

#include <cmath>
#include <sstream>
#include <vector>

namespace {

constexpr int32_t kPoint = 65536;
// 14.4 x 65536 is 943718.4, cut to a whole number. A bond of this length is 1.5 units long in the
// written file.
constexpr int32_t kBond = 943718; // the standard bond length, 14.4 points

// A document of one fragment, built node by node, written with LF line ends.
class CTabTextTest : public smiles_test::SmilesTest {
protected:
    void SetUp() override {
        SmilesTest::SetUp();
        // The line end is a setting shared beyond this fixture, so the old value is kept for
        // TearDown to put back. Lines splits at LF, and with CR LF each line would keep a CR and
        // miss its expected text.
        m_savedNewline = SVXNewline;
        SVXSetNewline("\n");
        m_doc = std::make_unique<SVXDocument>(0);
        m_doc->name = SVXString(std::string("Title"));
        auto* page = m_doc->AddChild(std::make_unique<SVXPage>(0));
        m_fragment = static_cast<SVXFragment*>(page->AddChild(std::make_unique<SVXFragment>(++m_id)));
    }
    void TearDown() override { SVXSetNewline(m_savedNewline); }

    // The tree owns the node; the returned pointer is good only while the document lives. A null
    // parent means the current fragment, and an inner fragment is passed to build the content of
    // an abbreviation.
    SVXNode* Node(int element, int32_t x, int32_t y, SVXObject* parent = nullptr) {
        auto* node = static_cast<SVXNode*>(
            (parent ? parent : m_fragment)->AddChild(std::make_unique<SVXNode>(++m_id)));
        node->Element = int16_t(element);
        node->SetPosition(x, y);
        return node;
    }
    SVXBond* Bond(SVXNode* a, SVXNode* b, int32_t order = 1, SVXObject* parent = nullptr) {
        auto* bond = static_cast<SVXBond*>(
            (parent ? parent : m_fragment)->AddChild(std::make_unique<SVXBond>(++m_id)));
        bond->Order = order;
        bond->Connect(a, b);
        return bond;
    }
    // Starts from a new table on each call, so a test may change the drawing and call it again.
    // The line end after the last bond gives no extra empty line.
    std::vector<std::string> Lines() const {
        ffTextStructure table;
        ffTextStructure_FromSVXDocument(table, *m_doc);
        std::istringstream in(ffTextStructure_WriteConnectionTable(table));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::unique_ptr<SVXDocument> m_doc;
    // Points into m_doc. A test that replaces the document must set this again before calling Node
    // or Bond, which add to it by default.
    SVXFragment* m_fragment = nullptr;
    // Runs on when a test replaces the document, so ids are not reused within a test.
    uint32_t m_id = 0;

private:
    std::string m_savedNewline;
};

TEST_F(CTabTextTest, EthanolAtTheStandardBondLength) {
    SVXNode* c1 = Node(6, 100 * kPoint, 100 * kPoint);
    SVXNode* c2 = Node(6, 100 * kPoint + kBond, 100 * kPoint);
    SVXNode* o = Node(8, 100 * kPoint + kBond, 100 * kPoint + kBond);
    Bond(c1, c2);
    Bond(c2, o);
    const std::vector<std::string> lines = Lines();
    // Title and counts, then 3 drawn atoms with 3 + 2 + 1 hydrogens, then 2 drawn bonds and 6 to
    // hydrogens.
    ASSERT_EQ(lines.size(), 2u + 9u + 8u) << "the six hydrogens are atoms of the file";
    EXPECT_EQ(lines[0], "Title");
    EXPECT_EQ(lines[1], "9 8");
    // The drawn atoms span 1.5 units each way and are centred on zero, giving 0.75 on either side.
    // The y axis turns over: the oxygen is drawn lowest and gets the negative y.
    EXPECT_EQ(lines[2], "   -0.7500    0.7500    0.0000 C");
    EXPECT_EQ(lines[3], "    0.7500    0.7500    0.0000 C");
    EXPECT_EQ(lines[4], "    0.7500   -0.7500    0.0000 O");
    EXPECT_EQ(lines[11], "1 2  1  1");
    // Three coordinates of ten characters and a blank put the symbol at index 31.
    for (size_t i = 5; i < 11; ++i)
        EXPECT_EQ(lines[i].substr(31), "H") << lines[i];

    ffTextStructure table;
    ffTextStructure_FromSVXDocument(table, *m_doc);
    std::istringstream in(ffTextStructure_WriteConnectionTable(table));
    const ffTextStructure back(in, ffTextStructure::kConnTabText);
    ASSERT_EQ(back.atoms.size(), 3u) << "the hydrogens fold back into their atoms";
    ASSERT_EQ(back.bonds.size(), 2u);
    // The tolerance covers coordinates written with four decimals.
    EXPECT_NEAR(std::hypot(back.atoms[1].x - back.atoms[0].x, back.atoms[1].y - back.atoms[0].y), 1.5, 1e-4);
    EXPECT_EQ(back.atoms[2].symbol, "O");
    EXPECT_EQ(back.atoms[2].hydrogens, 1);
    EXPECT_EQ(back.atoms[0].hydrogens, -1) << "a carbon's hydrogens stay implied";
}

TEST_F(CTabTextTest, ChargesLabelsAndStereoHydrogens) {
    SVXNode* o = Node(8, 0, 0);
    // The charge is held in units of 1 << 24, so this is -2, written as two minus signs.
    o->Charge = -2 * (1 << 24);
    SVXNode* c = Node(6, kBond, 0);
    c->NumHydrogens = 1;
    c->MutableDetails().HydrogenDotOrDash = SVXProp::HDash;
    SVXNode* label = Node(6, 2 * kBond, 0);
    label->NodeType = 4;
    // With no fragment inside, the label itself is written as one atom and gets no hydrogens.
    // AbbreviationsAreExpanded gives the same label a fragment, and there the inner atoms are
    // written instead.
    label->AddChild(std::make_unique<SVXText>(++m_id, "OMe"));
    Bond(o, c);
    Bond(c, label);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u + 4u + 3u);
    EXPECT_EQ(lines[1], "4 3") << "no implied hydrogen is left: the H-dash mark is the carbon's";
    EXPECT_EQ(lines[2].substr(31), "O--");
    EXPECT_EQ(lines[4].substr(31), "H") << "the H-dash mark becomes the next atom";
    EXPECT_EQ(lines[5].substr(31), "OMe") << "a label replaces the symbol";
    // The bond to the marked hydrogen comes before the drawn bonds, and its last number is 4 where
    // a plain single bond has 1.
    EXPECT_EQ(lines[6], "2 3  1  4");
    EXPECT_EQ(lines[7], "1 2  1  1");
}

TEST_F(CTabTextTest, BondTypeTexts) {
    struct Case {
        int32_t order, display, display2, doublePosition;
        const char* text;
    };
    // The text is two fields of three characters after the atom numbers. The first is the
    // multiplicity, not the Order value: Order 4 gives 3, 0x80 gives 2, and 0x1000 or -1 give 1.
    // The second depends on order, display and double bond position together.
    const Case cases[] = {
        {1, 0, 0, 0, "  1  1"},  {1, 6, 0, 0, "  1  7"},    {1, 8, 0, 0, "  1  9"},
        {1, 14, 0, 0, "  1  2"}, {2, 8, 0, 0, "  2 34"},    {2, 0, 0, 0x101, "  2  8"},
        {2, 1, 0, 1, "  2  4"},  {0x80, 0, 1, 0, "  2  6"}, {0x80, 1, 0, 0, "  2 66"},
        {4, 0, 0, 0, "  3  1"},  {3, 0, 0, 0, "  1 15"},    {0x1000, 0, 0, 0, "  1 12"},
        {-1, 0, 0, 0, "  1 14"}, {0x81, 0, 0, 0, "  1 17"}, {0x40, 2, 0, 0, "  1  3"},
    };
    SVXNode* a = Node(6, 0, 0);
    SVXNode* b = Node(6, kBond, 0);
    // Without hydrogens the file is title, counts, two atoms and one bond, so the bond is at
    // lines[4] in each case.
    a->NumHydrogens = b->NumHydrogens = 0;
    SVXBond* bond = Bond(a, b);
    // One bond serves all cases, so each round sets all four fields; a field left out would carry
    // over from the case before.
    for (const Case& c : cases) {
        bond->Order = c.order;
        bond->MutableDetails().Display = c.display;
        bond->MutableDetails().Display2 = c.display2;
        bond->DoublePosition = c.doublePosition;
        const std::vector<std::string> lines = Lines();
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[4], std::string("1 2") + c.text)
            << "order " << c.order << " display " << c.display << " position " << c.doublePosition;
    }
}

TEST_F(CTabTextTest, AbbreviationsAreExpanded) {
    SVXNode* c = Node(6, 0, 0);
    c->NumHydrogens = 0;
    SVXNode* abbreviation = Node(6, kBond, 0);
    abbreviation->NodeType = 4;
    abbreviation->AddChild(std::make_unique<SVXText>(++m_id, "OMe"));
    auto* inner = static_cast<SVXFragment*>(abbreviation->AddChild(std::make_unique<SVXFragment>(++m_id)));
    // The inner fragment's connection point. It is not written as an atom, and its bond to the
    // oxygen disappears: the outer bond, drawn to the abbreviation, ends on that oxygen, atom 2.
    SVXNode* point = Node(0, 0, 0, inner);
    point->NodeType = 12;
    SVXNode* io = Node(8, kBond, 0, inner);
    SVXNode* ic = Node(6, 2 * kBond, 0, inner);
    ic->NumHydrogens = 0;
    Bond(point, io, 1, inner);
    Bond(io, ic, 1, inner);
    Bond(c, abbreviation);
    const std::vector<std::string> lines = Lines();
    // Three atoms: the outer carbon and the inner oxygen and carbon. The oxygen states no
    // hydrogens but has both its bonds, so none are added.
    ASSERT_EQ(lines.size(), 2u + 3u + 2u);
    EXPECT_EQ(lines[1], "3 2");
    EXPECT_EQ(lines[3].substr(31), "O");
    EXPECT_EQ(lines[5], "2 3  1  1");
    EXPECT_EQ(lines[6], "1 2  1  1") << "the outer bond lands on the inner atom";
}

// An element atom drawn with a label is written as its element, its charge
// as signs and its hydrogens as atoms; what is read back is the same
// chemistry, shown by the document's own labels.
TEST_F(CTabTextTest, LabelledElementsAreWrittenAsElements) {
    struct Case {
        int element;
        int16_t hydrogens;
        int32_t charge;
        const char* label;
        const char* written;
        size_t hydrogenAtoms;
    };
    const Case cases[] = {
        {8, 1, 0, "OH", "O", 1},      {7, 1, 0, "NH", "N", 1}, {8, -1, -2, "O--", "O--", 0},
        {11, -1, 1, "Na+", "Na+", 0}, {7, 3, 1, "NH3+", "N+", 3},
    };
    for (const Case& k : cases) {
        // Replacing the document destroys the old tree and leaves m_fragment dangling until it is
        // set again below.
        m_doc = std::make_unique<SVXDocument>(0);
        auto* page = m_doc->AddChild(std::make_unique<SVXPage>(0));
        m_fragment = static_cast<SVXFragment*>(page->AddChild(std::make_unique<SVXFragment>(++m_id)));
        SVXNode* c = Node(6, 0, 0);
        c->NumHydrogens = 0;
        SVXNode* x = Node(k.element, kBond, 0);
        x->NumHydrogens = k.hydrogens;
        x->Charge = k.charge * (1 << 24);
        x->AddChild(std::make_unique<SVXText>(++m_id, k.label));
        // O-- and Na+ stay unbonded, as free ions; the other cases hang on the carbon.
        if (k.charge > -2 && k.element != 11) Bond(c, x);
        const std::vector<std::string> lines = Lines();
        ASSERT_GE(lines.size(), 4u) << k.label;
        EXPECT_EQ(lines[3].substr(31), k.written) << k.label;
        // Comparing one character works because the atom count stays a single digit: at most 2 + 3
        // = 5, for NH3+.
        EXPECT_EQ(lines[1].substr(0, 1), std::to_string(2 + k.hydrogenAtoms)) << k.label;

        ffTextStructure table;
        ffTextStructure_FromSVXDocument(table, *m_doc);
        std::istringstream in(ffTextStructure_WriteConnectionTable(table));
        const ffTextStructure back(in, ffTextStructure::kConnTabText);
        ASSERT_EQ(back.atoms.size(), 2u) << k.label;
        EXPECT_EQ(back.atoms[1].symbol, Elements_GetByNumber(k.element).Symbol()) << k.label;
        EXPECT_EQ(back.atoms[1].charge, k.charge) << k.label;
        // Hydrogen atoms fold back into a stated count. With none in the file the count reads as
        // -1, not stated, rather than 0.
        EXPECT_EQ(back.atoms[1].hydrogens, k.hydrogenAtoms ? int32_t(k.hydrogenAtoms) : -1) << k.label;
    }
}

// The format has no radical field: a radical carbon is written with the
// hydrogens it has, and those are what it keeps on reading (the ethyl
// radical came back as ethane, its carbon filled up to three hydrogens).
TEST_F(CTabTextTest, RadicalCarbonsKeepTheirHydrogens) {
    struct Case {
        const char* what;
        int32_t radical;      // of the first carbon
        bool bonded;          // to a second carbon
        int32_t hydrogens;    // read back
        int32_t readRadical;  // read back
        const char* label;    // read back
    };
    // A carbon one short of four bonds reads back as radical 2: the ethyl carbon has one bond and
    // 2 hydrogens, the methyl 3 hydrogens. Methylene is two short and keeps its count of 2, but
    // its radical value comes back as 0. Full carbons return to -1, and lone methane gains the
    // label "CH4".
    const Case cases[] = {
        {"ethyl radical", 2, true, 2, 2, ""},
        {"methyl radical", 2, false, 3, 2, ""},
        {"triplet methylene", 3, false, 2, 0, ""},
        {"ethane", 0, true, -1, 0, ""},
        {"methane", 0, false, -1, 0, "CH4"},
    };
    for (const Case& k : cases) {
        m_doc = std::make_unique<SVXDocument>(0);
        auto* page = m_doc->AddChild(std::make_unique<SVXPage>(0));
        m_fragment = static_cast<SVXFragment*>(page->AddChild(std::make_unique<SVXFragment>(++m_id)));
        SVXNode* c = Node(6, 0, 0);
        c->MutableDetails().Radical = k.radical;
        if (k.bonded) Bond(c, Node(6, kBond, 0));

        ffTextStructure table;
        ffTextStructure_FromSVXDocument(table, *m_doc);
        std::istringstream in(ffTextStructure_WriteConnectionTable(table));
        const ffTextStructure back(in, ffTextStructure::kConnTabText);
        ASSERT_EQ(back.atoms.size(), k.bonded ? 2u : 1u) << k.what;
        EXPECT_EQ(back.atoms[0].hydrogens, k.hydrogens) << k.what;
        EXPECT_EQ(back.atoms[0].radical, k.readRadical) << k.what;
        EXPECT_EQ(back.atoms[0].label, k.label) << k.what;
        // The radical's neighbour must not be given a stated count as well.
        if (k.bonded) EXPECT_EQ(back.atoms[1].hydrogens, -1) << k.what << ": a methyl stays implied";
    }
}

// With no page there is nothing to flatten: the name still becomes the title, and the counts line
// is written with zeros. The whole text is compared, so the final line end is checked too.
TEST_F(CTabTextTest, DocumentWithoutPage) {
    ffTextStructure table;
    SVXDocument empty(0);
    empty.name = SVXString(std::string("Empty"));
    ffTextStructure_FromSVXDocument(table, empty);
    EXPECT_EQ(ffTextStructure_WriteConnectionTable(table), "Empty\n0 0\n");
}

} // namespace
