// Undo and Redo as the commands run them: empty stacks, the pending group first, the state after
// a round trip, the modified flag around saves, the tool that a replay makes current, and closing
// a group at once.
#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "editing/tests/EditingFixture.h"
#include "editing/undo/ObjectUndoRecords.h"
#include "document/selection/DrawingSelections.h"
#include "app/ToolState.h"

namespace {

using editfix::EditingTest;
using editfix::Label;
using UndoReplayTest = EditingTest;

TEST_F(UndoReplayTest, EmptyStacksDoNothing) {
    // With nothing to replay both calls return 0, and neither leaves a pending group behind.
    EXPECT_EQ(doc.Undo(), 0);
    EXPECT_EQ(doc.Redo(), 0);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_EQ(doc.PendingUndo(), nullptr);
}

TEST_F(UndoReplayTest, PendingGroupIsUndoneBeforeTheStack) {
    SVAtom* committed = Page()->CreateAtom(DPoint{0, 0}, nullptr, -1);
    doc.CommitPendingUndo();
    // Left uncommitted on purpose: one group is on the stack and a second one is still open when
    // Undo is called.
    SVAtom* pending = Page()->CreateAtom(DPoint{0, 300}, nullptr, -1);
    ASSERT_NE(doc.PendingUndo(), nullptr);
    doc.Undo();
    EXPECT_TRUE(pending->IsDeleted()) << "the pending edit goes first";
    EXPECT_FALSE(committed->IsDeleted()) << "the stack is not touched";
    EXPECT_EQ(doc.UndoDepth(), 1u);
}

TEST_F(UndoReplayTest, UndoThenRedoLeavesDrawingSelectionAndFlag) {
    SVAtom* atom = Page()->CreateAtom(DPoint{0, 0}, nullptr, -1);
    doc.CommitPendingUndo();
    Document_SetTool(&doc, TypeToolLasso, 0);
    // Selected before the record is posted, so that the selection is part of the state the group
    // starts from.
    atom->SetSelected(true);
    doc.SetModified();
    atom->PostUndo(std::make_unique<UndoColorObject>(atom));
    atom->SetColor(5);
    doc.CommitPendingUndo();
    // A copy of the set, to compare with the selection after the round trip.
    const std::set<SVObject*> selected = doc.SelectedObjects();
    doc.Undo();
    doc.Redo();
    doc.CommitPendingUndo();
    EXPECT_EQ(atom->GetColor(), 5);
    EXPECT_TRUE(Page()->Contains(atom));
    EXPECT_FALSE(atom->SelectedParts().IsEmpty());
    EXPECT_EQ(doc.SelectedObjects(), selected);
    EXPECT_TRUE(doc.IsModified());
}

// The modified flag follows the position of the last save in the history.
TEST_F(UndoReplayTest, ModifiedFlagFollowsTheSave) {
    SVAtom* atom = Page()->CreateAtom(DPoint{0, 0}, nullptr, -1);
    doc.CommitPendingUndo();
    doc.ClearModified(); // opened or saved: clean
    // One complete step: the record is made while the old colour is in place, and the commit
    // closes the group, so each call adds one position to the history.
    const auto edit = [&](int16_t color) {
        atom->PostUndo(std::make_unique<UndoColorObject>(atom));
        atom->SetColor(color);
        doc.SetModified();
        doc.CommitPendingUndo();
    };
    edit(5);
    doc.Undo();
    EXPECT_FALSE(doc.IsModified()) << "undoing the first edit after a save";
    doc.Redo();
    doc.CommitPendingUndo();
    EXPECT_TRUE(doc.IsModified()) << "redoing it";

    doc.ClearModified(); // saved with colour 5
    // The save lies after the first edit. Undo moves to the position before it, so the document is
    // modified; Redo returns to it, so it is not. The edit to colour 6 goes one further, and its
    // Undo ends at the save again.
    doc.Undo();
    EXPECT_TRUE(doc.IsModified()) << "edit, save, Undo: the document differs from its file";
    doc.Redo();
    doc.CommitPendingUndo();
    EXPECT_FALSE(doc.IsModified()) << "redo brings back the saved state";

    edit(6);
    doc.Undo();
    EXPECT_FALSE(doc.IsModified()) << "back to the saved state";
}

TEST_F(UndoReplayTest, ReplayChoosesTheToolOfTheRememberedText) {
    // The two integers only lend their addresses, which stand for two different texts; the
    // functions below compare them and never read through them. The variables are static so that
    // lambdas without captures can use them.
    static int altGroupText, plainText;
    static Label* groupObject;
    auto group = std::make_unique<Label>(Page(), "R1");
    groupObject = group.get();
    SelectionServices& services = Selection_Services();
    services.textObject = [](SVText* text) -> SVObject* {
        return text == reinterpret_cast<SVText*>(&altGroupText) ? groupObject : nullptr;
    };
    // The returned pointer only has to be non-null to say that the object names a group; it is the
    // label's address under another type.
    services.alternativeGroup = [](SVObject* text, std::string& name) -> SVAltGroup* {
        name = "R1";
        return text == groupObject ? reinterpret_cast<SVAltGroup*>(groupObject) : nullptr;
    };
    struct Case {
        SVText* text;
        int32_t tool;
    } cases[] = {{reinterpret_cast<SVText*>(&altGroupText), TypeToolAltGroup},
                 {reinterpret_cast<SVText*>(&plainText), TypeToolText}};
    SVAtom* atom = Page()->CreateAtom(DPoint{0, 0}, nullptr, -1);
    doc.CommitPendingUndo();
    for (const Case& c : cases) {
        // Starts from a tool that neither case expects, so the tool found after Undo was chosen by
        // the replay.
        Document_SetTool(&doc, TypeToolBond, 1);
        doc.SetActiveText(c.text, nullptr); // the group remembers the text being edited (a stand-in, no object)
        atom->PostUndo(std::make_unique<UndoColorObject>(atom));
        atom->SetColor(4);
        doc.CommitPendingUndo();
        doc.Undo();
        EXPECT_EQ(ToolState().type, c.tool);
        doc.SetActiveText(nullptr);
        // Together with clearing the active text this lets the second case start like the first.
        doc.ClearRedoStack();
    }
}

TEST_F(UndoReplayTest, ReplayThatSelectsMakesTheSelectionToolCurrent) {
    // The lasso is made current with subtype 1 and then left for the bond tool, so that there is a
    // selection subtype to return to.
    Document_SetTool(&doc, TypeToolLasso, 1);
    Document_SetTool(&doc, TypeToolBond, 1);
    SVAtom* atom = Page()->CreateAtom(DPoint{0, 0}, nullptr, -1);
    doc.CommitPendingUndo();
    atom->SetSelected(true);
    atom->PostUndo(std::make_unique<UndoColorObject>(atom)); // opens the group: atom selected
    atom->SetColor(4);
    // Unselected before the commit, so nothing is selected when Undo runs; the selection it brings
    // back is what calls for the selection tool.
    atom->SetSelected(false);
    doc.CommitPendingUndo();
    ASSERT_TRUE(doc.SelectedObjects().empty());
    doc.Undo();
    EXPECT_EQ(ToolState().type, TypeToolLasso);
    EXPECT_EQ(ToolState().subtype, 1) << "with the remembered selection subtype";
}

TEST_F(UndoReplayTest, EndingTheGroupAtOnce) {
    Page()->CreateAtom(DPoint{0, 0}, nullptr, -1);
    doc.EndUndoGroup();
    // Nothing is pending any more at the second call, so no empty group is pushed.
    doc.EndUndoGroup();
    EXPECT_EQ(doc.UndoDepth(), 1u) << "twice pushes one group";
    EXPECT_EQ(doc.PendingUndo(), nullptr);
    Page()->CreateAtom(DPoint{0, 300}, nullptr, -1);
    doc.SuspendUndo();
    doc.EndUndoGroup();
    doc.ResumeUndo();
    EXPECT_NE(doc.PendingUndo(), nullptr) << "while recording is suspended the group stays pending";
    EXPECT_EQ(doc.UndoDepth(), 1u);
    // The first Undo takes the group still pending, the second the one on the stack, which makes
    // two steps to redo.
    doc.Undo();
    doc.Undo();
    ASSERT_EQ(doc.RedoDepth(), 2u);
    doc.SuspendUndo();
    doc.ClearRedoStack();
    doc.ResumeUndo();
    EXPECT_EQ(doc.RedoDepth(), 2u) << "the redo stack stays while recording is suspended";
    // No group is open here, so this call has nothing to push and the redo steps remain.
    doc.EndUndoGroup();
    EXPECT_EQ(doc.RedoDepth(), 2u) << "ending a group leaves the redo stack";
    // The same call that did nothing under suspension now empties the stack.
    doc.ClearRedoStack();
    EXPECT_EQ(doc.RedoDepth(), 0u);
}

} // namespace
