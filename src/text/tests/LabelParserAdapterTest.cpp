// The label parser over a drawn atom and its label text: statuses and the hydrogen fix that the
// atom's label re-interpretation asks for, the expansion placed on the atom, the parser that the
// text layer installs, and contracted labels that own their hidden objects.
#include <gtest/gtest.h>

#include "core/kvIsotopes.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "framework/ResourceStrings.h"
#include "text/LabelParser.h"
#include "text/SVText.h"
#include "text/SVTextLayout.h"
#include "text/tests/TextStandIns.h"
#include "text/tests/portable/LabelTestSource.h"

namespace {

// Each test gets a fresh document with the text services installed and the element table loaded.
// The members are built before the constructor's body runs, standIns ahead of doc, and are
// destroyed in the opposite order after the destructor's body.
class LabelAdapterTest : public ::testing::Test {
protected:
    LabelAdapterTest() {
        Text_InstallServices();
        Text_LayoutPass() = Text_GeometryPass;
        kvIsotopeTableHost host;
        // The reader has to be in the host before Elements_Load runs, since the load takes its
        // table from the installed host.
        host.readIfNewer = labeltest::ReadShippedTable;
        Elements_SetHost(host);
        Elements_Clear();
        Elements_Load();
    }
    ~LabelAdapterTest() override {
        // The maker and the element table are global, so they are reset for whichever test runs
        // next. This happens before doc is destroyed, so the document goes away with no maker
        // installed.
        Objects_LabelServices().makeParser = nullptr;
        Elements_Clear();
        Elements_SetHost(kvIsotopeTableHost{});
    }
    SVDrawing* page() { return doc.Drawings()[0].get(); }
    // An atom at (2000, 3000) bonded once to a plain atom, labelled with the text.
    SVAtom* Labelled(const std::string& characters, SVText** label) {
        // DPoint takes the vertical coordinate first: this atom is at y 2000, x 3000, and its
        // neighbour lies 1000 to the right.
        SVAtom* atom = page()->CreateAtom(DPoint{2000, 3000}, nullptr, -1);
        SVAtom* other = page()->CreateAtom(DPoint{2000, 4000}, nullptr, -1);
        page()->CreateBond(atom, other, 1, 1, 0, -1, -1);
        *label = dynamic_cast<SVText*>(atom->CreateLabel(nullptr));
        // The label stays null if the cast fails, so callers check it before building a parser.
        if (*label) (*label)->SetText(characters);
        return atom;
    }

    textstandin::Scope standIns;
    Document doc;
};

TEST_F(LabelAdapterTest, ValenceFailureTellsWhereTheHydrogensGo) {
    SVText* text = nullptr;
    SVAtom* atom = Labelled("CH2", &text);
    ASSERT_NE(text, nullptr);
    LabelParserDerived parser(text, atom, nullptr, false);
    // The bond and the two written hydrogens use three of carbon's four valences, which makes the
    // label invalid.
    EXPECT_EQ(parser.ParseResult(), 1);
    // The position starts at -1, so the 0 expected below must have been written by the query.
    int32_t position = -1, needed = 0, element = 0, charge = 0, shown = 0;
    parser.HydrogenQuery(position, needed);
    EXPECT_EQ(position, 0);
    // Four valences less the one bond leave three hydrogens, whatever number the label shows.
    EXPECT_EQ(needed, 3);
    EXPECT_EQ(parser.SingleGroup(), 1);
    parser.GroupValues(element, charge, shown);
    EXPECT_EQ(element, 6);
    EXPECT_EQ(shown, 2);
    std::string message;
    parser.StatusMessage(message);
    EXPECT_EQ(message, "An atom in this label has an invalid valence.");
}

// The program's list of label messages holds all 13 entries, each the built-in text of its
// number; the structure check's kind 9 has none of its own and falls back to entry 5.
TEST_F(LabelAdapterTest, MessageListMatchesTheBuiltInTexts) {
    VwStringList list;
    Rsrc_GetStringList(list, 31);
    ASSERT_EQ(list.size(), 13u);
    for (int16_t n = 1; n <= 13; ++n) {
        std::string entry;
        // GetIndString counts entries from 1, while the vector counts from 0: entry 12 is
        // list[11].
        Rsrc_GetIndString(entry, 31, n);
        if (n == 9)
            EXPECT_EQ(entry, "");
        else
            EXPECT_EQ(entry, Label_StatusMessageText(n)) << "entry " << n;
    }
    EXPECT_EQ(list[11], "This stereobond connects two stereocenters.");
}

TEST_F(LabelAdapterTest, ExpansionSitsOnTheAtomAndMovesWithIt) {
    SVText* text = nullptr;
    SVAtom* atom = Labelled("CH2OH", &text);
    ASSERT_NE(text, nullptr);
    LabelParserDerived parser(text, atom, nullptr, false);
    // Every valence is filled here: carbon has the bond, two hydrogens and the oxygen; oxygen has
    // the carbon and one hydrogen.
    ASSERT_EQ(parser.GetStatus(), 0);
    EXPECT_EQ(parser.Classify(), 5);
    LabelFragment& f = parser.Fragment();
    // Only C and O become fragment atoms; hydrogens are kept as a count on the atom that bears
    // them.
    ASSERT_EQ(f.atoms.size(), 2u);
    EXPECT_EQ(f.atoms[0].symbol, "C");
    EXPECT_EQ(f.atoms[1].hydrogens, 1);
    EXPECT_DOUBLE_EQ(f.atoms[0].x, 3000);
    EXPECT_DOUBLE_EQ(f.atoms[0].y, 2000);
    VwTransform shift;
    // The translation takes the horizontal shift first: x goes from 3000 to 3100, y from 2000 to
    // 1950.
    Transform_Translate(shift, 100, -50);
    parser.Transform(shift);
    EXPECT_DOUBLE_EQ(parser.Fragment().atoms[0].x, 3100);
    EXPECT_DOUBLE_EQ(parser.Fragment().atoms[0].y, 1950);
    // The second argument is the sum of the old and new x, twice the mirror axis: 6000 - 3100 =
    // 2900.
    parser.Flip(false, 6000, false);
    EXPECT_DOUBLE_EQ(parser.Fragment().atoms[0].x, 2900);
}

TEST_F(LabelAdapterTest, TextLayerInstallsTheParserMaker) {
    SVText* text = nullptr;
    SVAtom* atom = Labelled("NO2", &text);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(Objects_LabelServices().makeParser, nullptr);
    // The caller owns the parser it gets back; the cast pointer below only borrows it from made.
    std::unique_ptr<SVLabelParser> made = Objects_LabelServices().makeParser(atom);
    auto* parser = dynamic_cast<LabelParser*>(made.get());
    ASSERT_NE(parser, nullptr);
    EXPECT_EQ(parser->GetStatus(), 0);
    EXPECT_EQ(parser->Classify(), 5);
    // One nitrogen and two oxygens.
    EXPECT_EQ(parser->Fragment().atoms.size(), 3u);
}

// A hidden atom that moves with the transforms it is given.
class MovingAtom : public SVAtom {
public:
    using SVAtom::SVAtom;
    // Goes to SVObject's version directly, then maps the point from a copy, so the source can't
    // change while the result is written.
    void Transform(const VwTransform& t) override {
        SVObject::Transform(t);
        Transform_MapPoint(t, position, DPoint(position));
    }
};

TEST_F(LabelAdapterTest, ContractedLabelOwnsAndMovesItsObjects) {
    // Declared before the parser, so it outlives it: undo is still suspended when the parser goes
    // away with the objects it holds.
    SVUndoSuspender quiet(&doc);
    auto* hidden = new MovingAtom(page());
    // Vertical first again: y 100, x 200, the same place as the fragment's atom, so both must end
    // at 210, 120.
    hidden->position = DPoint{100, 200};
    auto* other = new SVAtom(page());
    LabelFragment fragment;
    fragment.atoms.resize(1);
    fragment.atoms[0].x = 200;
    fragment.atoms[0].y = 100;
    fragment.atoms[0].symbol = "C";
    LabelParserContracted parser({hidden, other}, fragment, nullptr, 0);
    EXPECT_EQ(parser.Classify(), 5);
    EXPECT_TRUE(parser.KeepContracted());
    VwTransform shift;
    Transform_Translate(shift, 10, 20);
    parser.Transform(shift);
    EXPECT_DOUBLE_EQ(hidden->position.x, 210);
    EXPECT_DOUBLE_EQ(hidden->position.y, 120);
    EXPECT_DOUBLE_EQ(parser.Fragment().atoms[0].x, 210);
    EXPECT_DOUBLE_EQ(parser.Fragment().atoms[0].y, 120);
    SVObjectSet held;
    parser.GetObjects(held);
    EXPECT_EQ(held.size(), 2u);
    // Objects left out of the new set are handed back and belong to the caller, hence the delete
    // below.
    std::vector<SVObject*> released = parser.SetObjects(SVObjectSet{hidden});
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0], other);
    delete released[0];
    // The set still holds both earlier pointers, so the exact match shows that GetObjects replaces
    // its contents instead of adding to them.
    parser.GetObjects(held);
    EXPECT_EQ(held, SVObjectSet{hidden});
}

} // namespace
