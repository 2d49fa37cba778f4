// Whole streams written by the interchange library (the example document and a fixture made from
// SVXML) read into a tree and converted into document objects; the reaction-step layout.
#include <gtest/gtest.h>

#include "core/kvIsotopes.h"
#include "docio/tests/ReadStandIns.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "text/SVText.h"

using docio_test::Bytes;
using standin::PointAt;

namespace {

class FixtureConversion : public standin::ReadFixture {
protected:
    void SetUp() override {
        ReadFixture::SetUp();
        ASSERT_EQ(docio_test::LoadShippedElements(), 0);
    }
    OSErr ConvertFile(const std::string& path) { return ConvertPage(docio_test::ReadFile(path)); }
    // Three single-atom fragments named by a step as two reactants and a product (and a product
    // that is no component), converted and laid out in a row with a bond length of 400.
    void ConvertLaidOutStep() {
        document_->SetSetting(SVSettingId::BondLength, SVSettingValue::FromDouble(400.0));
        Bytes b = standin::Begin();
        for (int f = 0; f < 3; ++f) {
            b.object(SVXObj::Fragment, 10 * (f + 1));
            b.object(SVXObj::Node, 10 * (f + 1) + 1).prop(SVXProp::p, PointAt(50, 10 + 100 * f)).end();
            b.end();
        }
        b.object(SVXObj::ReactionStep, 40);
        b.prop(SVXProp::ReactionStepReactants, Bytes().u32(10).u32(20).str());
        b.prop(SVXProp::ReactionStepProducts, Bytes().u32(30).u32(99).str()); // 99 is not a component
        b.end();
        ASSERT_EQ(ConvertPage(standin::End(b)), 0);
        const CSVXObject* step = tree_->FindChild(SVXObj::Page, 1)->FindChild(SVXObj::ReactionStep, 40);
        ASSERT_TRUE(step);
        context_->ConvertReactionStep(*step, true, Drawing());
    }
};

struct ArrowsAndPluses {
    int arrows = 0;
    int pluses = 0;
    double arrowY = 0, arrowFrom = 0, arrowTo = 0;
};

ArrowsAndPluses& Made() {
    static ArrowsAndPluses made;
    return made;
}

void MakeArrow(SVDrawing&, double y, double from, double to) {
    ++Made().arrows;
    Made().arrowY = y, Made().arrowFrom = from, Made().arrowTo = to;
}

void MakePlus(SVDrawing&, double, double) {
    ++Made().pluses;
}

} // namespace

TEST_F(FixtureConversion, ExampleDocumentBecomesBenzeneAndItsCaption) {
    ASSERT_EQ(ConvertFile(docio_test::PathOf(SKELVANE_EXAMPLES_DIR, "Example.svx")), 0);
    EXPECT_EQ(Drawing().KindList(SVObjectKind::Atom).size(), 6u);
    ASSERT_EQ(Drawing().KindList(SVObjectKind::Bond).size(), 6u);
    int doubles = 0;
    for (SVObject* object : Drawing().KindList(SVObjectKind::Bond)) {
        auto* bond = static_cast<SVBond*>(object);
        if (bond->order == 2) ++doubles;
        EXPECT_EQ(bond->atom1->Parent(), bond->Parent());
    }
    EXPECT_EQ(doubles, 3);
    EXPECT_EQ(Atom(11)->position, (DPoint{180 * 20.0, 200 * 20.0}));
    EXPECT_EQ(Bond(20)->atom1, Atom(10));
    EXPECT_EQ(standin::Seen().texts, std::vector<int32_t>{30}) << "the caption reached the text converter";
    EXPECT_TRUE(context_->pendingLabels.empty());
}

TEST_F(FixtureConversion, FixtureFromSVXMLBecomesItsStructures) {
    ASSERT_EQ(ConvertFile(docio_test::PathOf(SKELVANE_DOCIO_TEST_DATA, "structure.svx")), 0);
    EXPECT_EQ(Drawing().KindList(SVObjectKind::Atom).size(), 5u);
    EXPECT_EQ(LabelText(6), "NOT [N, O]");
    EXPECT_EQ(LabelText(10), "Alk");
    ASSERT_TRUE(Bond(7) && Bond(8));
    EXPECT_EQ(Bond(7)->order, 2);
    EXPECT_EQ(Bond(7)->displayType, 0x09) << "the writer stores Left as placed by the user (258)";
    EXPECT_EQ(Bond(8)->order, 1);
    EXPECT_EQ(Bond(8)->displayType, 7) << "wedge at the beginning";
    // The oxygen and the link node wait for their labels; each container that added one ran the resolver.
    ASSERT_EQ(context_->pendingLabels.size(), 2u);
    EXPECT_EQ(context_->pendingLabels[0].atom, Atom(5));
    EXPECT_EQ(context_->pendingLabels[0].hydrogenCode, ~1);
    EXPECT_EQ(context_->pendingLabels[1].atom, Atom(11));
    EXPECT_EQ(context_->pendingLabels[1].linkHigh, 3);
    EXPECT_EQ(standin::Seen().resolves, 2) << "once after the group, once after the page's fragment";
}

TEST_F(FixtureConversion, TruncatedFixturesFailWithoutATree) {
    const std::string bytes = docio_test::ReadFile(docio_test::PathOf(SKELVANE_DOCIO_TEST_DATA, "structure.svx"));
    for (size_t cut : {size_t{20}, size_t{60}, bytes.size() / 2, bytes.size() - 5}) {
        OSErr status = 0;
        EXPECT_FALSE(docio_test::ReadTree(bytes.substr(0, cut), &status)) << cut;
        EXPECT_EQ(status, eofErr) << cut;
    }
}

TEST_F(FixtureConversion, ReactionStepLayoutPutsTheArrowBetweenReactantsAndProducts) {
    Made() = ArrowsAndPluses{};
    Docio_ReadServices().makeStepArrow = MakeArrow;
    Docio_ReadServices().makePlusSign = MakePlus;
    ConvertLaidOutStep();
    EXPECT_EQ(Made().pluses, 1) << "between the two reactants";
    EXPECT_EQ(Made().arrows, 1) << "before the first product; the missing one adds nothing";
    EXPECT_GT(Made().arrowFrom, Made().arrowTo) << "the first point lies a bond length to the right";
    EXPECT_DOUBLE_EQ(Made().arrowFrom - Made().arrowTo, 400.0);
}

// Without a layer of its own the reader draws the step's arrow (code 2, head a bond length to the
// right of its tail, between the reactants and the product) and a "+" caption between the reactants.
TEST_F(FixtureConversion, ReactionStepLayoutDrawsItsOwnArrowAndPlusSign) {
    Graphics_RegisterTypes();
    Docio_ReadServices().makeStepArrow = nullptr;
    Docio_ReadServices().makePlusSign = nullptr;
    ConvertLaidOutStep();
    const auto& graphics = Drawing().KindList(SVObjectKind::Graphic);
    ASSERT_EQ(graphics.size(), 1u);
    const auto* arrow = static_cast<const SVArrow*>(graphics[0]);
    EXPECT_EQ(arrow->code, 2);
    EXPECT_DOUBLE_EQ(arrow->first.x - arrow->second.x, 400.0);
    EXPECT_DOUBLE_EQ(arrow->first.y, arrow->second.y);
    EXPECT_LT(Atom(21)->position.x, arrow->second.x) << "the reactants left of the tail";
    EXPECT_GT(Atom(31)->position.x, arrow->first.x) << "the product right of the head";
    std::vector<const SVText*> texts;
    for (const SVObject* object : Drawing().Objects())
        if (const auto* text = dynamic_cast<const SVText*>(object)) texts.push_back(text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Characters(), "+");
    EXPECT_GT(texts[0]->Position().x, Atom(11)->position.x);
    EXPECT_LT(texts[0]->Position().x, Atom(21)->position.x);
}
