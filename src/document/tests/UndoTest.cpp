// The undo manager: naming of steps, the undo and redo stacks, suspension, clearing, Undo and
// Redo of objects, selection and modified flag, drawing switches; and the base undo records of
// the object layer (grouping, visibility, tags, settings).
#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "document/UndoRecords.h"
#include "document/tests/DocumentFixture.h"
#include "document/tests/ObjectStandIns.h"

using docfix::CountedRecord;
using docfix::MoveWithUndo;
using docfix::PositionOf;
using standin::Box;
using standin::Make;
using standin::Tag;

namespace {

// The fixture holds a document and counters that records and tags raise when they are destroyed.
// The tests post records, close them into steps with CommitPendingUndo, and then compare stack
// depths, step names, object state and the counters.
class UndoTest : public ::testing::Test {
protected:
    // Ownership goes to the document through AddUndoCommand; the record keeps only a pointer to
    // the counter, which therefore has to outlive it.
    std::unique_ptr<CountedRecord> Record(int32_t code) {
        return std::make_unique<CountedRecord>(&doc, code, &deleted);
    }
    SVDrawing* Page(size_t i = 0) { return doc.Drawings()[i].get(); }

    // Members are destroyed in reverse order. With doc declared last it goes first, while the
    // counters that its records and tags write to still exist.
    docfix::FactorySettingsScope factory;
    int deleted = 0;
    int tagsDestroyed = 0; // a tag still attached at the end dies with the document, after the test body
    Document doc;
};

// Traces one group through its names: 206 from the first record, 203 from the explicit call, and
// still 203 after record 207 arrives and after the commit.
TEST_F(UndoTest, FirstRecordNamesTheStepUnlessNamedExplicitly) {
    EXPECT_EQ(doc.UndoCode(), UndoCode::None) << "nothing to undo";
    doc.AddUndoCommand(Record(206));
    EXPECT_EQ(doc.UndoCode(), 206) << "the first record names the group";
    doc.SetUndoCode(203);
    EXPECT_EQ(doc.UndoCode(), 203) << "an explicit name renames it";
    doc.AddUndoCommand(Record(207));
    EXPECT_EQ(doc.UndoCode(), 203) << "a later record keeps the name";
    doc.CommitPendingUndo();
    EXPECT_EQ(doc.UndoCode(), 203) << "the top of the stack names the step";
    EXPECT_EQ(doc.RedoCode(), UndoCode::None);
}

// A code without a name, whether negative or between named ones like 230, gives a readable text
// and not a null pointer.
TEST_F(UndoTest, ActionCodesHaveNames) {
    struct Case {
        int32_t code;
        const char* name;
    } cases[] = {{200, "not available"}, {203, "Move"},   {225, "Settings Change"},
                 {261, "Label Change"},  {230, "not available"}, {-1, "not available"}};
    for (const Case& c : cases) EXPECT_STREQ(UndoCode_Name(c.code), c.name) << "code " << c.code;
}

// SetUndoCode alone begins a group, and the group notes the selection and the modified flag at
// that moment. The box therefore has to be selected before the call and unselected after it, so
// that Undo has something to bring back.
TEST_F(UndoTest, NamedEmptyStepIsCommittedAndRestoresState) {
    Box* box = Make<Box>(Page(), -1);
    box->SetSelected(true);
    doc.SetUndoCode(UndoCode::Rotate);
    EXPECT_TRUE(doc.CanUndo());
    doc.CommitPendingUndo();
    ASSERT_EQ(doc.UndoDepth(), 1u) << "a group without records is still a step";

    box->SetSelected(false);
    doc.SetModified();
    doc.Undo();
    EXPECT_FALSE(box->SelectedParts().IsEmpty()) << "the selection at the start comes back";
    EXPECT_FALSE(doc.IsModified()) << "the modified flag comes back";
    EXPECT_EQ(doc.RedoCode(), UndoCode::Rotate);
}

// Redo posts records of its own, which must not count as a new user step, or the first Redo would
// throw away the second. Two undone steps leave a depth of 2, one Redo lowers it to 1, and only
// the later move empties the stack.
TEST_F(UndoTest, PostingAfterUndoEmptiesRedoButRedoDoesNot) {
    Box* box = Make<Box>(Page(), -1);
    MoveWithUndo(box, DPoint{10, 10});
    doc.CommitPendingUndo();
    MoveWithUndo(box, DPoint{20, 20});
    doc.CommitPendingUndo();
    doc.Undo();
    doc.Undo();
    ASSERT_EQ(doc.RedoDepth(), 2u);

    doc.Redo();
    EXPECT_EQ(doc.RedoDepth(), 1u) << "the records Redo posts keep the other redo step";
    EXPECT_EQ(PositionOf(box).x, 10.0);
    // Closing the step that Redo posted leaves the remaining redo step in place as well.
    doc.CommitPendingUndo();
    EXPECT_TRUE(doc.CanRedo());

    MoveWithUndo(box, DPoint{30, 30});
    EXPECT_FALSE(doc.CanRedo()) << "a new step makes the undone steps unreachable";
}

// Suspension is a counter, so recording resumes only when the last suspender lets go. Meanwhile
// records are still accepted, and so still owned, but destroyed at once.
TEST_F(UndoTest, SuspendedRecordingDeletesRecordsAndNamesNothing) {
    doc.AddUndoCommand(Record(206));
    doc.CommitPendingUndo();
    {
        SVUndoSuspender quiet(&doc);
        SVUndoSuspender nested(&doc);
        // Two suspenders make the counter 2 and this lowers it to 1. If the second Release counted
        // too, it would reach 0 and recording would resume while quiet is still in force.
        nested.Release();
        nested.Release(); // lowers the counter once only
        EXPECT_TRUE(doc.IsUndoSuspended());
        doc.AddUndoCommand(Record(207));
        EXPECT_EQ(deleted, 1) << "the record is deleted on arrival";
        doc.SetUndoCode(219);
        EXPECT_EQ(doc.PendingUndo(), nullptr) << "no group is begun while suspended";
        EXPECT_EQ(doc.UndoCode(), 206) << "the top of the stack is reported";
    }
    EXPECT_FALSE(doc.IsUndoSuspended());
    SVUndoSuspender none(nullptr); // a missing document is allowed
}

// Fills the pending group, the undo stack and the redo stack at the same time, so that ClearUndo
// has to empty all three.
TEST_F(UndoTest, ClearUndoDeletesEveryGroupOnce) {
    doc.AddUndoCommand(Record(202));
    doc.CommitPendingUndo();
    doc.AddUndoCommand(Record(206));
    doc.CommitPendingUndo();
    doc.AddUndoCommand(Record(207));
    doc.CommitPendingUndo();
    doc.Undo(); // the inverse of the 207 step waits on the redo stack
    EXPECT_EQ(deleted, 1) << "a performed record is deleted";
    // PopUndo hands the group over and ReopenUndoGroup takes it back as the pending one, so no
    // record is destroyed on the way.
    doc.ReopenUndoGroup(doc.PopUndo()); // the 206 step is pending again
    // This record joins a group that is already open, so it neither renames the step nor empties
    // the redo stack; the asserts below rely on both.
    doc.AddUndoCommand(Record(203));
    ASSERT_TRUE(doc.CanRedo());
    ASSERT_EQ(doc.UndoDepth(), 1u);
    ASSERT_NE(doc.PendingUndo(), nullptr);
    EXPECT_EQ(doc.UndoCode(), 206);

    doc.ClearUndo();
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());
    // The performed 207 record was counted before. Clearing adds 202 from the undo stack, 206 and
    // 203 from the pending group and the inverse of 207 from the redo stack: 1 + 4 = 5.
    EXPECT_EQ(deleted, 5) << "every record of the pending group and of both stacks, once";
    // With everything empty, popping and closing give null, and reopening null begins no group.
    EXPECT_EQ(doc.PopUndo(), nullptr);
    EXPECT_EQ(doc.PopRedo(), nullptr);
    EXPECT_EQ(doc.CloseUndoGroup(), nullptr);
    doc.ReopenUndoGroup(nullptr);
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(UndoTest, UndoThenRedoRestoresObjectsSelectionAndModifiedFlag) {
    Box* a = Make<Box>(Page(), -1);
    Box* b = Make<Box>(Page(), -1);
    doc.CommitPendingUndo();
    // Selected before the first move, because the group that the move begins keeps the selection
    // found at its start.
    a->SetSelected(true);

    // Points are y first, so this puts a at x = 200 and b, on the next line, at x = -6; the checks
    // after Redo read those values.
    MoveWithUndo(a, DPoint{100, 200});
    MoveWithUndo(b, DPoint{-5, -6});
    doc.SetModified();
    a->SetSelected(false);
    b->SetSelected(true);
    // The new selection is filled before the commit, so that the closed step carries it and Redo
    // can bring it back.
    doc.ClearNewSelection();
    doc.AddToNewSelection(b);
    doc.CommitPendingUndo();

    doc.Undo();
    EXPECT_EQ(PositionOf(a).x, 0.0);
    EXPECT_EQ(PositionOf(b).y, 0.0);
    EXPECT_FALSE(a->SelectedParts().IsEmpty()) << "undo reselects what was selected before the step";
    EXPECT_TRUE(b->SelectedParts().IsEmpty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.RedoCode(), UndoCode::Move);

    doc.Redo();
    EXPECT_EQ(PositionOf(a).x, 200.0);
    EXPECT_EQ(PositionOf(b).x, -6.0);
    EXPECT_TRUE(doc.IsModified()) << "redo brings back the flag of the undo's start";
    EXPECT_EQ(doc.NewSelection(), std::set<SVObject*>{b}) << "the step's restore selection";
    // The records Redo posted are closed into a step here, so that the following Undo has one to
    // take back.
    doc.CommitPendingUndo();
    EXPECT_EQ(doc.UndoCode(), UndoCode::Move);

    doc.Undo();
    EXPECT_EQ(PositionOf(a).x, 0.0) << "the redone step undoes again";
}

// Both cases begin the group on drawing 0 and reopen it while drawing 1 is current. One template
// page record in the group is enough to keep the document on drawing 1, even though an ordinary
// record came first.
TEST_F(UndoTest, ReopenedGroupReturnsToItsDrawing) {
    struct Case {
        bool templateRecord;
        int32_t drawingAfter;
        const char* name;
    } cases[] = {
        {false, 0, "a group begun on drawing 0 switches back to it"},
        {true, 1, "a template page change stays on the current drawing"},
    };
    for (const Case& c : cases) {
        Document d;
        d.Drawings().push_back(std::make_unique<SVDrawing>(&d, nullptr));
        d.AddUndoCommand(std::make_unique<CountedRecord>(&d, 206, &deleted));
        if (c.templateRecord) d.AddUndoCommand(std::make_unique<docfix::TemplatePageRecord>(&d));
        d.CommitPendingUndo();
        d.SetCurrentDrawing(1);
        d.ReopenUndoGroup(d.PopUndo());
        EXPECT_EQ(d.CurrentDrawingIndex(), c.drawingAfter) << c.name;
        // An ordinary switch of drawings commits the pending group, so reopening has to switch
        // without that; otherwise the group would go straight back to the stack.
        EXPECT_NE(d.PendingUndo(), nullptr) << c.name << ": the switch does not commit the group";
    }
}

// A step belongs to one drawing, so leaving the drawing closes it. Index 7 does not exist among
// the drawings here and is ignored.
TEST_F(UndoTest, SwitchingDrawingCommitsThePendingStep) {
    doc.Drawings().push_back(std::make_unique<SVDrawing>(&doc, nullptr));
    doc.AddUndoCommand(Record(206));
    doc.SetCurrentDrawing(1);
    EXPECT_EQ(doc.PendingUndo(), nullptr);
    EXPECT_EQ(doc.UndoDepth(), 1u);
    doc.SetCurrentDrawing(7);
    EXPECT_EQ(doc.CurrentDrawingIndex(), 1) << "an invalid index changes nothing";
}

// Builds the state in which the pending group belongs to drawing 0 while drawing 1 is current,
// then posts a record. Joining the old group would mix two drawings in one step, so that group is
// committed and a new one begun.
TEST_F(UndoTest, RecordForAnotherDrawingCommitsTheOldStepFirst) {
    doc.Drawings().push_back(std::make_unique<SVDrawing>(&doc, nullptr));
    Box* first = Make<Box>(Page(0), -1);
    Box* second = Make<Box>(Page(1), -1);
    MoveWithUndo(first, DPoint{1, 1});
    doc.SetReplaying(true); // a switch that does not commit, as while a group is reopened
    doc.SetCurrentDrawing(1);
    doc.SetReplaying(false);
    ASSERT_EQ(doc.PendingUndo()->drawingIndex, 0);

    doc.AddUndoCommand(Record(206));
    // Joins the step that record 206 began, so a single Undo takes this move back.
    MoveWithUndo(second, DPoint{2, 2});
    EXPECT_EQ(doc.UndoDepth(), 1u) << "the step of drawing 0 is kept as a step of its own";
    EXPECT_EQ(doc.UndoCode(), 206) << "the fresh step is named by its first record";
    doc.CommitPendingUndo();

    doc.Undo();
    EXPECT_EQ(PositionOf(second).x, 0.0);
    // The second Undo reaches the step of drawing 0, and so also has to switch the current drawing
    // back.
    doc.Undo();
    EXPECT_EQ(doc.CurrentDrawingIndex(), 0) << "undo goes back to the drawing of the step";
    EXPECT_EQ(PositionOf(first).x, 0.0) << "the change on drawing 0 did not drop out";
}

// Rectangles are written top, left, bottom, right. The first two unite to {0, 10, 20, 40}, which
// leaves the document with the closed group; the third, {50, 50, 60, 60}, is added when the group
// is reopened and gives {0, 10, 60, 60}.
TEST_F(UndoTest, DirtyRectangleTravelsWithTheGroup) {
    doc.AddUndoCommand(Record(206));
    doc.InvalidateRect(Rect{10, 10, 20, 20});
    doc.InvalidateRect(Rect{0, 15, 5, 40});
    doc.CommitPendingUndo();
    EXPECT_TRUE(Rect_IsEmpty(doc.UndoDirtyRect())) << "closing the group clears the document's";

    doc.InvalidateRect(Rect{50, 50, 60, 60});
    doc.ReopenUndoGroup(doc.PopUndo());
    Rect expected{0, 10, 60, 60};
    EXPECT_EQ(doc.UndoDirtyRect(), expected) << "reopening unites both rectangles";

    // Performing a group redraws objects too. Without this state the next rectangle would stretch
    // the result to {0, 10, 200, 200}.
    doc.SetReplaying(true);
    EXPECT_EQ(doc.CloseUndoGroup(), nullptr) << "a group being performed is never closed";
    doc.InvalidateRect(Rect{100, 100, 200, 200});
    EXPECT_EQ(doc.UndoDirtyRect(), expected) << "the rectangle does not grow while replaying";
    doc.SetReplaying(false);
}

// --- Base undo records -------------------------------------------------------------------------

TEST_F(UndoTest, UndoneTagInsertionKeepsTheTagForRedo) {
    // A local counter is enough here, since the tag is destroyed before the test body ends.
    int destroyed = 0;
    Box* owner = Make<Box>(Page(), -1);
    auto* tag = new Tag(Page(), "stereo", &destroyed);
    doc.CommitPendingUndo();
    // Passing true marks an insertion and false an assignment. In both cases the attached tag
    // belongs to its owner, and whatever detaches it has to take the ownership over.
    owner->AttachTag("stereo", tag, true);
    doc.CommitPendingUndo();

    doc.Undo();
    EXPECT_EQ(owner->FindTag("stereo"), nullptr);
    EXPECT_EQ(tag->TagOwner(), nullptr);
    EXPECT_EQ(destroyed, 0) << "the redo record keeps the tag alive";
    doc.Redo();
    EXPECT_EQ(owner->FindTag("stereo"), tag) << "redo attaches the same object";
    doc.CommitPendingUndo();

    doc.Undo();
    // Begins a new step, which empties the redo stack. The record there was the last holder of the
    // detached tag, so the tag goes with it.
    MoveWithUndo(owner, DPoint{3, 3}); // discards the redo stack
    EXPECT_EQ(destroyed, 1) << "discarding the redo record destroys the detached tag";
    doc.ClearUndo();
    EXPECT_EQ(destroyed, 1) << "exactly once";
}

TEST_F(UndoTest, InsertedTagRemovedLaterDiesOnceWithTheUndoHistory) {
    // A tag attached as an insertion and later taken away by an assignment (a spectrum assignment
    // cleared, a tag of a kind read from a file replaced): the assignment's record holds it, and the
    // insertion's record must not destroy it a second time.
    int destroyed = 0;
    Box* owner = Make<Box>(Page(), -1);
    auto* tag = new Tag(Page(), "number", &destroyed);
    doc.CommitPendingUndo();
    owner->AttachTag("number", tag, true);
    doc.CommitPendingUndo();
    // Assigning null removes the tag. The tag now belongs to the record of this assignment, while
    // the earlier insertion record still knows of it.
    owner->AttachTag("number", nullptr, false);
    doc.CommitPendingUndo();
    EXPECT_EQ(owner->FindTag("number"), nullptr);
    EXPECT_EQ(destroyed, 0);

    doc.Undo();
    EXPECT_EQ(owner->FindTag("number"), tag) << "undo brings the removed tag back";
    doc.Redo();
    // Closes the redone removal, so that the tag is detached and held by the undo history when it
    // is cleared.
    doc.CommitPendingUndo();
    EXPECT_EQ(owner->FindTag("number"), nullptr);
    doc.ClearUndo();
    EXPECT_EQ(destroyed, 1) << "the removed tag is destroyed exactly once";
    // The owner is taken off the page before it is deleted, so the page is not left with a
    // dangling pointer. The history is cleared first, because its records concern this owner.
    Page()->RemoveObject(owner);
    delete owner;
}

// Ownership moves with each step: the second assignment hands the first tag to its record, Undo
// attaches it again and gives the second tag to the redo record. Two undos and two redos must
// therefore end with the same two objects and no destruction.
TEST_F(UndoTest, UndoneTagReplacementBringsBackTheSameTag) {
    int& destroyed = tagsDestroyed;
    Box* owner = Make<Box>(Page(), -1);
    auto* first = new Tag(Page(), "stereo", &destroyed);
    auto* second = new Tag(Page(), "stereo", &destroyed);
    doc.CommitPendingUndo();
    owner->AttachTag("stereo", first, false);
    doc.CommitPendingUndo();
    owner->AttachTag("stereo", second, false);
    doc.CommitPendingUndo();
    EXPECT_EQ(owner->FindTag("stereo"), second);

    doc.Undo();
    EXPECT_EQ(owner->FindTag("stereo"), first) << "the previous tag object, not a copy";
    EXPECT_EQ(first->TagOwner(), owner);
    EXPECT_EQ(destroyed, 0);
    doc.Undo();
    EXPECT_EQ(owner->FindTag("stereo"), nullptr) << "undoing the first assignment removes the tag";
    doc.Redo();
    doc.CommitPendingUndo();
    doc.Redo();
    EXPECT_EQ(owner->FindTag("stereo"), second);
    doc.CommitPendingUndo();
    // The second tag is attached at this point and the first is held by a record, so clearing the
    // history destroys one tag and not two.
    doc.ClearUndo();
    EXPECT_EQ(destroyed, 1) << "the replaced tag dies with the record that held it";
    EXPECT_EQ(second->TagOwner(), owner) << "the attached tag belongs to its owner";
    Page()->RemoveObject(owner);
    delete owner;
    EXPECT_EQ(destroyed, 2) << "the attached tag dies with its owner";
}

TEST_F(UndoTest, VisibilityUndoRecordsItsInverseEvenWhenNothingChanges) {
    Box* box = Make<Box>(Page(), -1);
    box->SetSelected(true);
    doc.CommitPendingUndo();
    box->SetVisible(false);
    EXPECT_TRUE(box->SelectedParts().IsEmpty()) << "hiding unselects";
    doc.CommitPendingUndo();

    // ApplyVisibility changes the state without posting. The following Undo thus finds the box
    // already visible, yet must still post its inverse, or the step would vanish from the redo
    // stack.
    box->ApplyVisibility(true); // meanwhile shown again, without a record
    doc.Undo();
    EXPECT_TRUE(box->IsVisible());
    EXPECT_TRUE(doc.CanRedo()) << "the inverse is recorded";

    // The usual round trip, for comparison: hide, undo to visible, redo to hidden.
    box->SetVisible(false);
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_TRUE(box->IsVisible());
    doc.Redo();
    EXPECT_FALSE(box->IsVisible());
}

// The link is stored twice, as the parent of the box and as a member of the group. Undo and Redo
// have to change both, or the group would list a box that no longer names it as parent.
TEST_F(UndoTest, GroupingUndoRestoresTheParent) {
    auto* group = Make<standin::Group>(Page(), -1);
    Box* box = Make<Box>(Page(), -1);
    doc.CommitPendingUndo();
    box->SetParent(group);
    EXPECT_EQ(doc.UndoCode(), UndoCode::Grouping);
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(box->Parent(), nullptr);
    EXPECT_EQ(group->members.count(box), 0u);
    doc.Redo();
    EXPECT_EQ(box->Parent(), group);
    EXPECT_EQ(group->members.count(box), 1u);
}

// The box starts without an own line width and reads 15 from the document. Undo has to erase the
// entry of 30, not write 15 into it, so that the box inherits again.
TEST_F(UndoTest, SettingUndoGoesBackToTheDocumentValue) {
    Box* box = Make<Box>(Page(), -1);
    box->accepted = {SVSettingId::LineWidth, SVSettingId::BoldWidth};
    doc.CommitPendingUndo();
    box->SetSetting(SVSettingId::LineWidth, SVSettingValue::FromDouble(30.0));
    EXPECT_EQ(doc.UndoCode(), UndoCode::SettingsChange);
    doc.CommitPendingUndo();
    ASSERT_EQ(box->OwnSettings().count(SVSettingId::LineWidth), 1u);

    doc.Undo();
    EXPECT_DOUBLE_EQ(box->GetSetting(SVSettingId::LineWidth).doubleValue, 15.0);
    EXPECT_EQ(box->OwnSettings().count(SVSettingId::LineWidth), 0u)
        << "the document's value leaves no own entry";
    doc.Redo();
    EXPECT_DOUBLE_EQ(box->GetSetting(SVSettingId::LineWidth).doubleValue, 30.0);
}

TEST_F(UndoTest, WholeSettingsUndoRestoresTheOwnMap) {
    Box* box = Make<Box>(Page(), -1);
    box->accepted = {SVSettingId::LineWidth, SVSettingId::BoldWidth};
    SVSettingsMap before{{SVSettingId::LineWidth, SVSettingValue::FromDouble(30.0)}};
    box->SetAllSettings(before);
    doc.CommitPendingUndo();

    // Posted before the map changes, because the record has to hold the old map; built afterwards,
    // it would restore the new values.
    box->PostUndo(std::make_unique<UndoChangeDrawSettings>(box));
    box->SetAllSettings({{SVSettingId::LineWidth, SVSettingValue::FromDouble(45.0)},
                         {SVSettingId::BoldWidth, SVSettingValue::FromDouble(90.0)}});
    EXPECT_EQ(doc.UndoCode(), UndoCode::StyleChange);
    doc.CommitPendingUndo();
    doc.Undo();
    // Compares the whole map: the width is 30 again and the bold width, which was not there
    // before, is gone. Redo then brings both entries back.
    EXPECT_EQ(box->OwnSettings(), before);
    doc.Redo();
    EXPECT_EQ(box->OwnSettings().size(), 2u);
}

} // namespace
