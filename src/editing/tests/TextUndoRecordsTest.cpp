// Undo records of caption attributes: characters with style runs, wrap width and line height.
#include <gtest/gtest.h>

#include "editing/tests/EditingFixture.h"
#include "text/TextUndoRecords.h"
#include "text/SVText.h"

namespace {

using editfix::EditingTest;
using TextUndoRecordsTest = EditingTest;

TEST_F(TextUndoRecordsTest, CharactersAndRunsComeBackAndGoAgain) {
    SVText* caption = Drawing_CreateText(Page(), nullptr, -1);
    ASSERT_NE(caption, nullptr);
    caption->SetText("CH3");
    doc.CommitPendingUndo();
    // A copy of the runs, so the changes below don't reach it.
    const std::vector<TextStyleRun> before = caption->StyleRuns();
    // Posted before the edits, while the caption still has the characters and runs that Undo must
    // bring back.
    caption->PostUndo(std::make_unique<UndoTitleText>(caption));
    // A caption may have no runs yet; a default run then serves as the base for the colour.
    TextStyleRun red = before.empty() ? TextStyleRun{} : before.front();
    red.color = 5;
    caption->SetStyleRuns({red});
    caption->SetText("Ethanol");
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(caption->Characters(), "CH3");
    EXPECT_EQ(caption->StyleRuns(), before);
    EXPECT_EQ(doc.RedoCode(), UndoCode::Typing);
    doc.Redo();
    EXPECT_EQ(caption->Characters(), "Ethanol");
    ASSERT_EQ(caption->StyleRuns().size(), 1u);
    EXPECT_EQ(caption->StyleRuns().front().color, 5);
}

TEST_F(TextUndoRecordsTest, WrapWidthAndLineHeight) {
    SVText* caption = Drawing_CreateText(Page(), nullptr, -1);
    ASSERT_NE(caption, nullptr);
    caption->SetWrapWidth(1440.0);
    doc.CommitPendingUndo();
    // Both records are posted between two commits and so form one step: a single Undo takes the
    // width from 2880 back to 1440 and the line height back as well.
    caption->PostUndo(std::make_unique<UndoTextWidth>(caption));
    caption->PostUndo(std::make_unique<UndoLineHeight>(caption));
    // The starting height is read, not assumed, since this test never sets it.
    const int32_t height = caption->LineHeightSetting();
    caption->SetWrapWidth(2880.0);
    caption->SetSetting(SVSettingId::CaptionLineHeight, SVSettingValue::FromInt(300));
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(caption->WrapWidth(), 1440.0);
    EXPECT_EQ(caption->LineHeightSetting(), height);
    doc.Redo();
    EXPECT_EQ(caption->WrapWidth(), 2880.0);
    EXPECT_EQ(caption->LineHeightSetting(), 300);
    // This record is never posted; it is built with an explicit width only to ask for its code.
    EXPECT_EQ(UndoTextWidth(caption, 720).Code(), UndoCode::CaptionWidthChange);
}

} // namespace
