// The text object: characters and parser, settings that restyle the runs with their undo
// records, geometry before any layout, moving, deleting, hit testing and character lookup.
#include <gtest/gtest.h>

#include <cmath>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "framework/AppFrame.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/selection/SelectionServices.h"
#include "text/SVText.h"
#include "text/TextUndo.h"
#include "text/tests/TextStandIns.h"

namespace {

class TextObjectTest : public ::testing::Test {
protected:
    TextObjectTest() {
        doc.MutableSettings()[SVSettingId::CaptionSize] = SVSettingValue::FromDouble(150.0);
        doc.MutableSettings()[SVSettingId::CaptionFont] = SVSettingValue::FromInt(4);
        page()->View()->scale = 1.0;
    }
    SVDrawing* page() { return doc.Drawings()[0].get(); }
    SVText* Caption(const std::string& characters) {
        SVText* text = Drawing_CreateText(page(), nullptr, -1);
        SVUndoSuspender quiet(&doc);
        text->SetText(characters);
        return text;
    }
    // Returns the codes in the order the records were posted, which lets tests check that order.
    // It is empty if nothing is pending.
    std::vector<int32_t> PendingCodes() const {
        std::vector<int32_t> codes;
        if (doc.PendingUndo())
            for (const auto& record : doc.PendingUndo()->records) codes.push_back(record->Code());
        return codes;
    }

    textstandin::Scope standIns;
    Document doc;
};

TEST_F(TextObjectTest, NewCaptionTakesTheCaptionStyle) {
    SVText* text = Caption("CH3");
    ASSERT_EQ(text->StyleRuns().size(), 1u);
    // Font and size come from the settings made in the fixture. No colour was set there, so 3 is
    // the default.
    EXPECT_EQ(text->StyleRuns()[0].font, 4);
    EXPECT_EQ(text->StyleRuns()[0].size, 150.0);
    EXPECT_EQ(text->StyleRuns()[0].color, 3);
    EXPECT_TRUE(page()->Contains(text));
    EXPECT_EQ(page()->KindList(SVObjectKind::Text).size(), 1u);
    SVText copy(page(), text);
    EXPECT_EQ(copy.Characters(), "CH3");
    EXPECT_EQ(copy.Alignment(), 15);
}

TEST_F(TextObjectTest, SetTextKeepsTheParserUnlessTheCharactersChange) {
    SVText* text = Caption("CH3");
    // The text takes ownership below; the raw pointer is kept only to recognise the same parser
    // later.
    auto* parser = new textstandin::Parser;
    {
        SVUndoSuspender quiet(&doc);
        text->SetParser(std::unique_ptr<SVLabelParser>(parser));
    }
    text->SetText("CH3");
    EXPECT_EQ(text->Parser(), parser) << "the same characters";
    // Blank, carriage return and tab at the end do not count as a change, so the parser stays and
    // no record is posted.
    text->SetText("CH3 \r\t");
    EXPECT_EQ(text->Parser(), parser) << "only trailing white space changed";
    EXPECT_TRUE(PendingCodes().empty());

    text->SetText("CH4");
    EXPECT_EQ(text->Parser(), nullptr) << "other characters detach the parser";
    // The detached parser is handed to this record and not destroyed, which is why the pointer is
    // still valid for the comparison after the undo.
    EXPECT_EQ(PendingCodes(), (std::vector<int32_t>{UndoCode::Delete}));
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(text->Parser(), parser) << "undo gives the parser back";
}

TEST_F(TextObjectTest, RefusedAndOverlongTextsAreNotStored) {
    SVText* text = Caption("abc");
    // One character over the limit refuses the whole text and does not cut it short, so the old
    // characters remain. A text of exactly the limit is accepted.
    text->SetText(std::string(kTextMaxLength + 1, 'x'));
    EXPECT_EQ(text->Characters(), "abc") << "positions are 16-bit";
    text->SetText(std::string(kTextMaxLength, 'x'));
    EXPECT_EQ(text->Characters().size(), static_cast<size_t>(kTextMaxLength));
}

TEST_F(TextObjectTest, BoundsBeforeAnyLayoutAreAOneUnitBox) {
    // Without a pass no layout can take place, so the bounds have to come from the position alone.
    Text_LayoutPass() = nullptr;
    SVText* text = Caption("CH3");
    text->SetPositionNoUndo(DPoint{100, 200});
    DRect bounds;
    text->GetBounds(bounds);
    // The box starts at the position, y 100 and x 200, and is one unit high and wide, so it is
    // never empty.
    EXPECT_EQ(bounds, (DRect{100, 200, 101, 201}));
    SVText* blank = Caption("  \r");
    blank->SetPositionNoUndo(DPoint{5, 6});
    blank->Invalidate();
    blank->GetBounds(bounds);
    EXPECT_EQ(bounds, (DRect{5, 6, 6, 7})) << "a blank text is not laid out";
}

TEST_F(TextObjectTest, SizeChangePostsStyleWidthAndLineHeightRecordsFirst) {
    SVText* text = Caption("Caption");
    {
        // The line height is set without a record, so the codes read below belong to the change of
        // size.
        SVUndoSuspender quiet(&doc);
        text->SetSetting(SVSettingId::CaptionLineHeight, SVSettingValue::FromDouble(300.0));
    }
    text->SetWrapWidth(1000.0);
    // The size goes from 150 to 300, a factor of 2 that also applies to the wrap width (1000 to
    // 2000) and the line height (300 to 600).
    text->SetSetting(SVSettingId::CaptionSize, SVSettingValue::FromDouble(300.0));
    const std::vector<int32_t> codes = PendingCodes();
    ASSERT_GE(codes.size(), 4u);
    // The run styles are recorded before the setting itself, so the undo step holds the old runs
    // as well as the old setting.
    EXPECT_EQ(codes[0], UndoCode::StyleChange);
    EXPECT_EQ(codes[1], 223);
    EXPECT_EQ(codes[2], 224);
    EXPECT_EQ(codes.back(), UndoCode::SettingsChange) << "the setting's own record comes last";
    EXPECT_EQ(text->StyleRuns()[0].size, 300.0);
    EXPECT_EQ(text->WrapWidth(), 2000.0);
    EXPECT_EQ(text->GetSetting(SVSettingId::CaptionLineHeight).doubleValue, 600.0);

    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(text->StyleRuns()[0].size, 150.0) << "the style record gives the runs back";
}

TEST_F(TextObjectTest, ScalingKeepsLineHeightAndRunSizesReadable) {
    SVText* text = Caption("tiny");
    SVUndoSuspender quiet(&doc);
    // A factor of 0.01 would turn 3 into 0.03 and the run size of 150 into 1.5, so both results
    // run into their lower limits.
    text->SetSetting(SVSettingId::CaptionLineHeight, SVSettingValue::FromDouble(3.0));
    VwTransform shrink;
    Transform_Scale(shrink, 0.01);
    text->ScaleBy(shrink, nullptr);
    EXPECT_EQ(text->GetSetting(SVSettingId::CaptionLineHeight).doubleValue, 2.0) << "never below 2";
    EXPECT_EQ(text->StyleRuns()[0].size, 2.0 * App_TwipsPerPixel()) << "never below two pixels";
}

TEST_F(TextObjectTest, SizeChangeOfAZeroSizedRunScalesNothing) {
    SVText* text = Caption("zero");
    std::vector<TextStyleRun> runs = text->StyleRuns();
    runs[0].size = 0.0; // as read from a damaged file
    text->SetStyleRuns(runs);
    text->SetSetting(SVSettingId::CaptionSize, SVSettingValue::FromDouble(200.0));
    // The factor is the new size over the old one, which does not exist for an old size of 0. The
    // run is left as it is, and the wrap width must not become infinite or NaN.
    EXPECT_EQ(text->StyleRuns()[0].size, 0.0);
    EXPECT_TRUE(std::isfinite(text->WrapWidth()));
}

TEST_F(TextObjectTest, FontSettingRestylesEveryRunOfItsRoleOnly) {
    SVText* text = Caption("ab");
    // The style covers everything from index 1; the end of 255 lies beyond the two characters.
    // This splits the text into two runs, and the font change below has to reach both.
    text->ApplyStyle(TextStyleRun{1, 4, 150.0, 0x01, 3}, 255);
    ASSERT_EQ(text->StyleRuns().size(), 2u);
    text->SetSetting(SVSettingId::LabelFont, SVSettingValue::FromInt(6));
    EXPECT_EQ(text->StyleRuns()[0].font, 4) << "a caption ignores the label font";
    text->SetSetting(SVSettingId::CaptionFont, SVSettingValue::FromInt(6));
    EXPECT_EQ(text->StyleRuns()[0].font, 6);
    EXPECT_EQ(text->StyleRuns()[1].font, 6);
    EXPECT_FALSE(text->AcceptsSetting(SVSettingId::LineWidth));
}

TEST_F(TextObjectTest, MoveShiftsBoxesAndExpansionWithUndo) {
    SVText* text = Caption("OH");
    textstandin::TheLayout().boxes = {DRect{0, 0, 10, 10}, DRect{0, 10, 10, 20}};
    auto* parser = new textstandin::Parser;
    {
        SVUndoSuspender quiet(&doc);
        text->SetParser(std::unique_ptr<SVLabelParser>(parser));
    }
    text->Update();
    text->MoveTo(DPoint{100, 50});
    EXPECT_EQ(text->Position(), (DPoint{100, 50}));
    // The text moves from 0, 0 by 100 down and 50 to the right, so the second box goes from left
    // 10 to 60 and from top 0 to 100.
    EXPECT_EQ(text->CharBox(1), (DRect{100, 60, 110, 70}));
    // The parser receives the same offset, so its expanded structure stays with the characters.
    EXPECT_EQ(parser->moved, (DPoint{100, 50}));
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(text->Position(), (DPoint{0, 0}));
    EXPECT_EQ(text->CharBox(0), (DRect{0, 0, 10, 10}));
}

TEST_F(TextObjectTest, DeletedCaptionComesBackWithUndo) {
    SVText* text = Caption("gone");
    // The text leaves the page but is not destroyed: the undo record keeps it, so the pointer can
    // still be used below.
    text->DeleteText();
    EXPECT_FALSE(page()->Contains(text));
    EXPECT_TRUE(text->IsDeleted());
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_TRUE(page()->Contains(text));
    EXPECT_FALSE(text->IsDeleted());

    SVText* other = Caption("kept by the record");
    other->DeleteText();
    doc.CommitPendingUndo(); // the record owns the text until the document drops it
}

TEST_F(TextObjectTest, HitTestNeedsInkWithinTheToleranceSquare) {
    SVText* text = Caption("x");
    // PickTolerance returns a reference to a shared value, so the old one is saved and put back
    // after the loop.
    const int16_t savedTolerance = SVObject::PickTolerance();
    SVObject::PickTolerance() = 3;
    struct Case {
        DPoint point;
        bool hit;
        const char* name;
    } cases[] = {
        {{40, 40}, true, "on the inked pixel"},
        {{40, 43}, true, "within the tolerance"},
        {{40, 45}, false, "inside the bounds but over no ink"},
        {{10, 10}, false, "far from the ink"},
        {{200, 200}, false, "outside the bounds"},
    };
    for (const Case& c : cases) EXPECT_EQ(text->HitTest(c.point), c.hit) << c.name;
    SVObject::PickTolerance() = savedTolerance;
}

TEST_F(TextObjectTest, PartAtPrefersTheContainingThenTheNearerBox) {
    SVText* text = Caption("ab");
    EXPECT_EQ(text->PartAt(DPoint{5, 5}), -1) << "no boxes yet";
    // The boxes span x 0 to 100 and x 200 to 300. A point at 150 is equally far from both and goes
    // to the first; at 160 it is closer to the second. Points on an edge belong to their box.
    text->CharBoxes() = {DRect{0, 0, 100, 100}, DRect{0, 200, 100, 300}};
    struct Case {
        DPoint point;
        int32_t part;
    } cases[] = {{{50, 250}, 1}, {{50, 150}, 0}, {{50, 160}, 1}, {{50, 100}, 0}, {{100, 0}, 0}};
    for (const Case& c : cases) EXPECT_EQ(text->PartAt(c.point), c.part) << c.point.x;
}

TEST_F(TextObjectTest, FormulaTextAndColour) {
    SVText* text = Caption("H2O");
    EXPECT_FALSE(text->IsFormulaText());
    std::vector<TextStyleRun> runs = text->StyleRuns();
    // Sets the bits 0x20 and 0x40 together; the face a new caption starts with does not count as
    // formula text.
    runs[0].face = 0x60;
    text->SetStyleRuns(runs);
    EXPECT_TRUE(text->IsFormulaText());
    text->SetColor(5);
    EXPECT_EQ(text->GetColor(), 5);
}

TEST_F(TextObjectTest, JustificationSettingFollowsTheRole) {
    SVText* text = Caption("Title");
    text->SetJustificationSetting(-1);
    // The caption belongs to no atom, so the value goes into the caption setting and the label
    // setting keeps its 0.
    EXPECT_EQ(text->JustificationSetting(), -1);
    EXPECT_EQ(text->GetSetting(SVSettingId::CaptionJustification).intValue, -1);
    EXPECT_EQ(text->GetSetting(SVSettingId::LabelJustification).intValue, 0);
}

TEST(SettingValueTest, RoundingAndComparison) {
    EXPECT_EQ(SVSettingValue::FromDouble(0.49).intValue, 0);
    // Halves are rounded away from zero, so -2.5 becomes -3 and not -2.
    EXPECT_EQ(SVSettingValue::FromDouble(-2.5).intValue, -3);
    EXPECT_EQ(SVSettingValue::FromBool(true).intValue, 1);
    EXPECT_FALSE(SVSettingValue("Arial").Equals(SVSettingValue("arial"))) << "texts compare by case";
    SVSettingValue text("2.5");
    // Only two texts are compared as texts. Here one side is a number, so the values are compared,
    // and the text counts as 2.5.
    EXPECT_TRUE(text.Equals(SVSettingValue::FromDouble(2.5))) << "one text flag does not count";
}

} // namespace

namespace {

// A record of the chemical analysis that tells when the selection drops it.
struct CountedAnalysis : SelectionRecord {
    explicit CountedAnalysis(int* dropped) : dropped(dropped) {}
    // Counting in the destructor makes the loss of a record visible without asking the selection
    // about it.
    ~CountedAnalysis() override { ++*dropped; }
    int* dropped;
};
// A global, because the replaced service reaches it without a capture and records may still be
// destroyed along with the document after the test body has ended.
int gDropped = 0;

TEST_F(TextObjectTest, ChangedCharactersDropTheSelectionsAnalysis) {
    Selections_Install();
    auto saved = Selection_Services().analysis;
    Selection_Services().analysis = [](SvSelection&, int32_t) -> std::unique_ptr<SelectionRecord> {
        return std::make_unique<CountedAnalysis>(&gDropped);
    };
    SVText* text = Caption("C6H6");
    SvSelection* all = Drawing_AllObjects(page(), false);
    ASSERT_NE(all, nullptr);
    all->GetMemberSet();
    // Asking for the analysis creates the record, so there is something to drop when the
    // characters change.
    ASSERT_NE(all->Analysis(), nullptr);
    // Reset only now, so records dropped during the preparation are not counted.
    gDropped = 0;
    text->SetText("C6H12");
    EXPECT_EQ(gDropped, 1) << "the analysis of the old formula is gone";
    Selection_Services().analysis = saved;
}

} // namespace

namespace {

TEST_F(TextObjectTest, CharacterSetOfTheOlderFormat) {
    // The literal is split after \xC6 because a hex escape takes in every hex digit that follows,
    // and the b is one.
    SVText* text = Caption(std::string("a\xC6" "b\x8E"));
    std::vector<TextStyleRun> runs = text->StyleRuns();
    runs[0].font = 5; // Arial
    text->SetStyleRuns(runs);
    EXPECT_EQ(text->ConvertCharacterSet(0), noErr);
    EXPECT_EQ(text->Characters(), std::string("aDb\xE9")) << "the increment sign is a delta; e acute moves";
    // The converted sign needs another font than its neighbours, so the single run becomes three,
    // starting at 0, 1 and 2.
    ASSERT_EQ(text->StyleRuns().size(), 3u);
    EXPECT_EQ(text->StyleRuns()[1].font, 7) << "the delta in the Symbol font";
    EXPECT_EQ(text->StyleRuns()[1].start, 1);
    EXPECT_EQ(text->StyleRuns()[2].font, 5);
    EXPECT_EQ(text->ConvertCharacterSet(1), noErr);
    // The way back restores \x8E, but the delta stays a D in the Symbol font, so the two
    // conversions do not fully cancel out.
    EXPECT_EQ(text->Characters(), std::string("aDb\x8E"));
}

} // namespace
