// Connection tables added to a drawing: the labels the records call for, and a table that
// expands a labelled atom growing out of that atom's place.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "analysis/ConnTableDrawing.h"
#include "analysis/LabelInsertion.h"
#include "docio/ReactionMap.h"
#include "core/kvIsotopes.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "text/SVText.h"
#include "text/SVTextLayout.h"

namespace {

// Host callback for the element table: it hands over the whole file as one string. The result is 0
// on success and -43 when the file can't be opened, in which case neither output is written.
int16_t ReadIsotopes(bool* force, std::string* text) {
    std::ifstream in(SKELVANE_ISOTOPES_TABLE, std::ios::binary);
    if (!in) return -43;
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    *force = true;
    return 0;
}

// Coordinates are taken x first, unlike the DPoint literals in the tests below, which list y
// first. A zero isotope, charge or radical adds nothing to the label.
AtomRecord Rec(const char* symbol, int16_t element, double x, double y, int16_t hydrogens = 0, int16_t isotope = 0,
               int8_t charge = 0, int8_t radical = 0) {
    AtomRecord r;
    r.symbol = symbol;
    r.element = element;
    r.x = x;
    r.y = y;
    r.hydrogens = hydrogens;
    r.isotope = isotope;
    r.charge = charge;
    r.radical = radical;
    return r;
}

// Begin and end are indices into the table's atoms, counted from 0. An index of -1 marks the bond
// that leads outside the table, so BondRec(-1, 1) makes record 1 the attachment atom.
BondRecord BondRec(int16_t begin, int16_t end, int8_t order = 1, int8_t style = 1) {
    BondRecord b;
    b.begin = begin;
    b.end = end;
    b.order = order;
    b.style = style;
    return b;
}

class ConnTableDrawingTest : public ::testing::Test {
protected:
    // The element table is shared by the whole process, so it is cleared and loaded afresh for
    // each test. The host has to be set before Elements_Load, which gets its text through
    // readIfNewer.
    ConnTableDrawingTest() {
        Text_InstallServices();
        Text_LayoutPass() = Text_GeometryPass;
        kvIsotopeTableHost host;
        host.readIfNewer = ReadIsotopes;
        Elements_SetHost(host);
        Elements_Clear();
        Elements_Load();
    }
    // This body runs before the members are destroyed, so the document is torn down when the
    // element table is already empty. Putting back a default host keeps later tests from reading
    // through this fixture's callback.
    ~ConnTableDrawingTest() override {
        Elements_Clear();
        Elements_SetHost(kvIsotopeTableHost{});
    }
    SVDrawing* Page() { return doc.Drawings()[0].get(); }
    // A missing label and an empty one both give "", so a comparison with "" doesn't tell them
    // apart.
    static std::string LabelOf(const SVAtom* atom) { return atom->Label() ? atom->Label()->Text() : std::string(); }
    // Walks the page's atom list and uses the set only as a filter, so the result has the page's
    // order and not the set's. The tests that index the result rely on this order matching that of
    // the table's records.
    std::vector<SVAtom*> AtomsOf(const SVObjectSet& set) {
        std::vector<SVAtom*> atoms;
        for (SVObject* o : Page()->KindList(SVObjectKind::Atom))
            if (set.count(o)) atoms.push_back(static_cast<SVAtom*>(o));
        return atoms;
    }

    // Labels are laid out by the text layer itself, as in the program.
    struct TextServices {
        TextServices() { Text_InstallServices(); }
    } textServices;
    // Members are constructed in declaration order, before the constructor's body. The document
    // must stay below textServices so that the text services are already installed when it is
    // created.
    Document doc;
};

TEST_F(ConnTableDrawingTest, SingleAtomTablesShowWhatTheirRecordsSay) {
    struct Case {
        const char* name;
        AtomRecord record;
        std::string label;
    } cases[] = {
        {"lone carbon", Rec("C", 6, 0, 0, 4), "CH4"},
        {"deuterium", Rec("H", 1, 0, 0, 1, 2), "D"},
        {"tritium", Rec("H", 1, 0, 0, 1, 3), "T"},
        {"amine nitrogen", Rec("N", 7, 0, 0, 2), "NH2"},
        {"hydroxide", Rec("O", 8, 0, 0, 1, 0, -1), "OH-"},
        {"methyl cation", Rec("C", 6, 0, 0, 3, 0, 1), "CH3+"},
        {"carbon 13", Rec("C", 6, 0, 0, 4, 13), "13CH4"},
        // Helium 3 keeps its mass number: only hydrogen's isotopes have letters of their own.
        {"helium 3", Rec("He", 2, 0, 0, 0, 3), "3He"},
        {"methyl radical", Rec("C", 6, 0, 0, 3, 0, 0, 1), "CH3\x95"},
        {"atomic carbon", Rec("C", 6, 0, 0, 0), "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConnTable table;
        table.atoms.push_back(c.record);
        // The cases all add to the same page, so a fresh set is needed each time: it alone
        // separates this case's atom from those of earlier cases.
        SVObjectSet created;
        ASSERT_EQ(ConnTable_AddToDrawing(*Page(), table, nullptr, created, nullptr), 0);
        std::vector<SVAtom*> atoms = AtomsOf(created);
        ASSERT_EQ(atoms.size(), 1u);
        EXPECT_EQ(LabelOf(atoms[0]), c.label);
        // The record's hydrogens show up in the label text only. The atom's own mode stays 0, even
        // for CH4 with its four.
        EXPECT_EQ(atoms[0]->hydrogenMode, 0);
    }
}

TEST_F(ConnTableDrawingTest, SkeletonCarbonsStayBareAndAnAlleneCentreShowsItsSymbol) {
    ConnTable table;
    table.atoms = {Rec("C", 6, 0, 0, 2), Rec("C", 6, 1000, 0, 0), Rec("C", 6, 2000, 0, 1), Rec("O", 8, 3000, 0, 1)};
    table.bonds = {BondRec(0, 1, 2, 2), BondRec(1, 2, 2, 2), BondRec(2, 3)};
    SVObjectSet created;
    ASSERT_EQ(ConnTable_AddToDrawing(*Page(), table, nullptr, created, nullptr), 0);
    std::vector<SVAtom*> atoms = AtomsOf(created);
    ASSERT_EQ(atoms.size(), 4u);
    // Four atoms and three bonds: the set receives both kinds of object.
    EXPECT_EQ(created.size(), 7u);
    EXPECT_EQ(LabelOf(atoms[0]), "");
    // Record 1 sits between two double bonds on a straight line, where a bare vertex would be
    // invisible. Its neighbours in the chain are carbons too but stay unlabelled.
    EXPECT_EQ(LabelOf(atoms[1]), "C");
    EXPECT_EQ(LabelOf(atoms[2]), "");
    EXPECT_EQ(LabelOf(atoms[3]), "OH");
    EXPECT_EQ(atoms[1]->bonds.size(), 2u);
}

TEST_F(ConnTableDrawingTest, AnExpansionGrowsOutOfTheLabelledAtom) {
    SVAtom* ring = Page()->CreateAtom(DPoint{1000, 1000}, nullptr, -1);
    SVAtom* anchor = Page()->CreateAtom(DPoint{1000, 2000}, nullptr, -1);
    anchor->colorIndex = 5;
    SVBond* bond = Page()->CreateBond(ring, anchor, 1, 1, -1, -1, -1);
    // Methoxy drawn as C-O with the outside bond on record 1, the oxygen.
    ConnTable table;
    // The oxygen at (100, 700) has to land on the anchor at x 2000, y 1000, a shift of +1900 and
    // +300. The same shift takes the carbon from (500, 300) to (2400, 600), which gives the
    // offsets of 400 and -400 checked at the end.
    table.atoms = {Rec("C", 6, 500, 300, 3), Rec("O", 8, 100, 700, 0)};
    table.bonds = {BondRec(1, 0), BondRec(-1, 1)};
    SVObjectSet created;
    SVAtom* attachment = nullptr;
    ASSERT_EQ(ConnTable_AddToDrawing(*Page(), table, anchor, created, &attachment), 0);
    ASSERT_NE(attachment, nullptr);
    EXPECT_EQ(LabelOf(attachment), "O");
    EXPECT_EQ(attachment->position.y, anchor->position.y);
    EXPECT_EQ(attachment->position.x, anchor->position.x);
    // The outside bond is not replaced by a new one. The existing bond object has its anchor end
    // moved to the attachment atom, and it is reported in the set although it was there before the
    // call.
    EXPECT_TRUE(created.count(bond));
    EXPECT_TRUE(bond->atom1 == ring && bond->atom2 == attachment);
    EXPECT_TRUE(anchor->bonds.empty());
    for (SVAtom* atom : AtomsOf(created))
        EXPECT_EQ(atom->colorIndex, 5);
    // The methyl carbon keeps its place relative to the oxygen.
    std::vector<SVAtom*> atoms = AtomsOf(created);
    ASSERT_EQ(atoms.size(), 2u);
    EXPECT_DOUBLE_EQ(atoms[0]->position.x - attachment->position.x, 400);
    EXPECT_DOUBLE_EQ(atoms[0]->position.y - attachment->position.y, -400);
}

// A mapped labelled atom's partner is mapped to the attachment atom that takes its place.
TEST_F(ConnTableDrawingTest, TheAnchorsMapPartnerGoesToTheAttachmentAtom) {
    SVAtom* ring = Page()->CreateAtom(DPoint{1000, 1000}, nullptr, -1);
    SVAtom* anchor = Page()->CreateAtom(DPoint{1000, 2000}, nullptr, -1);
    Page()->CreateBond(ring, anchor, 1, 1, -1, -1, -1);
    SVAtom* product = Page()->CreateAtom(DPoint{1000, 6000}, nullptr, -1);
    ReactionMap_SetPartner(*anchor, product);
    ASSERT_EQ(ReactionMap_PartnerOf(*anchor), product);
    ConnTable table;
    table.atoms = {Rec("C", 6, 500, 300, 3), Rec("O", 8, 100, 700, 0)};
    table.bonds = {BondRec(1, 0), BondRec(-1, 1)};
    SVObjectSet created;
    SVAtom* attachment = nullptr;
    ASSERT_EQ(ConnTable_AddToDrawing(*Page(), table, anchor, created, &attachment), 0);
    ASSERT_NE(attachment, nullptr);
    EXPECT_EQ(ReactionMap_PartnerOf(*attachment), product);
    // The mapping is checked from both ends, and the count of one pair shows that it was moved and
    // not added a second time.
    EXPECT_EQ(ReactionMap_PartnerOf(*product), attachment);
    EXPECT_EQ(ReactionMap_PartnerOf(*anchor), nullptr);
    EXPECT_EQ(ReactionMap_PairCount(*Page()), 1);
}

// Neither the anchor nor the table has an outside bond here, so record 0 becomes the attachment.
// It moves from (100, 200) to the anchor's x 4000 and y 3000.
TEST_F(ConnTableDrawingTest, AnAnchorWithoutBondsGivesItsPlaceToTheFirstRecord) {
    SVAtom* anchor = Page()->CreateAtom(DPoint{3000, 4000}, nullptr, -1);
    ConnTable table;
    table.atoms = {Rec("N", 7, 100, 200, 2), Rec("C", 6, 1100, 200, 3)};
    table.bonds = {BondRec(0, 1)};
    SVObjectSet created;
    SVAtom* attachment = nullptr;
    ASSERT_EQ(ConnTable_AddToDrawing(*Page(), table, anchor, created, &attachment), 0);
    ASSERT_NE(attachment, nullptr);
    EXPECT_EQ(attachment->position.x, 4000);
    EXPECT_EQ(attachment->position.y, 3000);
    EXPECT_EQ(LabelOf(attachment), "NH2");
}

// Here the anchor does have a bond, but no record of the table claims it. No attachment is
// reported, and the chlorine keeps its record's own coordinates.
TEST_F(ConnTableDrawingTest, AnExpansionWithoutAnOutsideBondIsNotMoved) {
    SVAtom* ring = Page()->CreateAtom(DPoint{1000, 1000}, nullptr, -1);
    SVAtom* anchor = Page()->CreateAtom(DPoint{1000, 2000}, nullptr, -1);
    Page()->CreateBond(ring, anchor, 1, 1, -1, -1, -1);
    ConnTable table;
    table.atoms = {Rec("Cl", 17, 50, 60, 0)};
    SVObjectSet created;
    // A non-null start value, which is not dereferenced, proves that the call itself writes the
    // null.
    SVAtom* attachment = reinterpret_cast<SVAtom*>(&table);
    ASSERT_EQ(ConnTable_AddToDrawing(*Page(), table, anchor, created, &attachment), 0);
    EXPECT_EQ(attachment, nullptr);
    std::vector<SVAtom*> atoms = AtomsOf(created);
    ASSERT_EQ(atoms.size(), 1u);
    EXPECT_EQ(atoms[0]->position.x, 50);
    EXPECT_EQ(LabelOf(atoms[0]), "Cl");
}

// A charge of -2 repeats its sign, while 5 is written as a sign and a digit. A null text is
// refused with -50, the same code as a position outside the text.
TEST_F(ConnTableDrawingTest, ChargeAndRadicalTexts) {
    EXPECT_EQ(Label_ChargeText(-2), "--");
    EXPECT_EQ(Label_ChargeText(5), "+5");
    EXPECT_EQ(Label_ChargeText(0), "");
    EXPECT_EQ(Label_InsertNumber(nullptr, 3, 0), -50);
}

// Pieces inserted into a label text: a raised charge, a radical bullet at 1.25 times the size of
// the run it joins, nothing for a position beyond the text.
TEST_F(ConnTableDrawingTest, ChargesAndRadicalsAreInsertedStyledIntoTheLabel) {
    SVText* text = Drawing_CreateText(Page(), nullptr, -1);
    ASSERT_NE(text, nullptr);
    text->SetText("NH");
    // Position 2 equals the length of "NH", so inserting at the very end is allowed. The new signs
    // form a run of their own, starting at 2.
    EXPECT_EQ(Label_InsertCharge(text, -2, 2), 0);
    EXPECT_EQ(text->Characters(), "NH--");
    std::vector<TextStyleRun> runs = text->StyleRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].start, 2);
    // The mask 0x60 covers both the raised and the lowered bit, so comparing with 0x40 also shows
    // that the text isn't lowered.
    EXPECT_EQ(runs[1].face & 0x60, 0x40) << "raised";
    EXPECT_EQ(Label_InsertCharge(text, 5, 0), 0);
    EXPECT_EQ(text->Characters(), "+5NH--");
    // The text is now six characters long, which makes 7 the first position to be refused.
    EXPECT_EQ(Label_InsertStyled(text, "x", 7, 0, 0x60, 1.0), -50) << "beyond the text's length";
    EXPECT_EQ(Label_InsertNumber(text, 13, -1), -50);
    EXPECT_EQ(text->Characters(), "+5NH--") << "a refused insertion changes nothing";

    SVText* radical = Drawing_CreateText(Page(), nullptr, -1);
    radical->SetText("C");
    // The radical value 2 gives a single bullet, placed at position 1, after the "C". A value of 0
    // later leaves the text as it is and still returns 0.
    EXPECT_EQ(Label_InsertRadical(radical, 2, 1), 0);
    EXPECT_EQ(radical->Characters(), "C\x95");
    runs = radical->StyleRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_DOUBLE_EQ(runs[1].size, 1.25 * radical->StyleRuns()[0].size);
    EXPECT_EQ(runs[1].face & 0x60, 0) << "neither raised nor lowered";
    EXPECT_EQ(Label_InsertRadical(radical, 0, 0), 0);
    EXPECT_EQ(radical->Characters(), "C\x95") << "no unpaired electron, no sign";
}

} // namespace

namespace {

// An atom's label rebuilt from an element and its hydrogens: the explicit count of a negative
// stored value, the implicit count the drawing leaves an element, or the stored count.
TEST_F(ConnTableDrawingTest, LabelsAreRebuiltWithTheAtomsHydrogens) {
    struct Case {
        const char* name;
        int element;     // 0: none, the label's own text stays the symbol
        // A negative value is the bitwise complement of an explicit count: ~2 is stored as -3, and
        // complementing it again gives 2. With 0 the count follows from the bonds, so oxygen with
        // one bond gets 2 - 1 = 1 hydrogen.
        int16_t stored;  // the atom's hydrogenMode
        int bonds;       // single bonds to bare neighbours
        bool first, with;
        std::string label;
    } cases[] = {
        {"explicit two", 7, static_cast<int16_t>(~2), 1, false, true, "NH2"},
        {"implicit of oxygen with one bond", 8, 0, 1, false, true, "OH"},
        {"implicit of a lone carbon", 6, 0, 0, false, true, "CH4"},
        {"one hydrogen has no count", 7, static_cast<int16_t>(~1), 2, false, true, "NH"},
        {"without hydrogens", 7, static_cast<int16_t>(~2), 1, false, false, "N"},
        {"hydrogens first", 7, static_cast<int16_t>(~2), 1, true, true, "H2N"},
        {"the stored count without an element", 0, 3, 1, false, true, "SiH3"},
        {"none left", 8, 0, 2, false, true, "O"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SVAtom* atom = Page()->CreateAtom(DPoint{0, 0}, nullptr, 0);
        ASSERT_NE(atom, nullptr);
        for (int i = 0; i < c.bonds; ++i) {
            SVAtom* other = Page()->CreateAtom(DPoint{100.0 * (i + 1), 50.0}, atom->Parent(), 0);
            Page()->CreateBond(atom, other, 1, 1, -1, -1, 0);
        }
        SVAtomLabel* made = atom->CreateLabel(nullptr);
        ASSERT_NE(made, nullptr);
        auto* text = dynamic_cast<SVText*>(made->Object());
        ASSERT_NE(text, nullptr);
        // Must be set before the rebuild: the case without an element keeps this text as its
        // symbol and becomes "SiH3", while the others have it replaced by the element's symbol.
        text->SetText("Si");
        atom->hydrogenMode = c.stored;
        // Taken before the call, because putting hydrogens first changes the atom's node type.
        // With the symbol first it must come out unchanged.
        const int32_t nodeType = atom->nodeType;
        const ElementInfo* element = c.element ? &Elements_GetByNumber(c.element) : nullptr;
        EXPECT_EQ(Atom_SetLabelWithHydrogens(text, atom, element, c.first, c.with), 0);
        EXPECT_EQ(text->Text(), c.label);
        EXPECT_EQ(atom->nodeType, c.first ? NodeType::LabelRight : nodeType) << "hydrogens first align right";
    }
    SVAtom* bare = Page()->CreateAtom(DPoint{0, 0}, nullptr, 0);
    EXPECT_EQ(Atom_SetLabelWithHydrogens(nullptr, bare, &Elements_GetByNumber(7), false, true), -50);
}

} // namespace
