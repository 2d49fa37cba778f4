// Repeat (Ctrl+Y, Edit menu 55) as a user meets it: after a drag the command moves, duplicates
// or resizes the selection once more by the same amount, as one undo step of its own; a repeat
// that would take objects off the page is refused and changes nothing.
#include "shell/tests/window/ContextWindowFixture.h"

#include <cmath>

#include "app/CommandRegistry.h"
#include "shell/tests/window/WindowTestSupport.h"

namespace {

using ctxwin::ContextWindowTest;


using RepeatWindowTest = ContextWindowTest;

// The only test here whose repeat values come from a real mouse drag; the others fill in the
// shared TransformRepeat and the last command id by hand before choosing Repeat.
TEST_F(RepeatWindowTest, RepeatMovesTheSelectionAgainByTheLastDragAsItsOwnUndoStep) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    Menu(kMenuSelectAll);
    SVBond* bond = FirstBond(document);
    const DPoint a1 = bond->atom1->position;
    const POINT from = Middle(document, bond);
    Drag(document->Port()->window, from, POINT{from.x + 40, from.y + 30});
    // Closes the drag's own undo step first, so the depth read below already counts it and the
    // later depth + 1 stands for the repeat alone.
    document->CommitPendingUndo();
    EXPECT_EQ(CommandHandler_LastCommandId(), kCmdRepeatMove) << "the drag is what Repeat repeats";
    const size_t depth = document->UndoDepth();

    Menu(kMenuSelectAll); // Select All does not become the command to repeat
    Menu(kMenuRepeat);
    document->CommitPendingUndo();
    // The drag was given in pixels and atom positions are in document units, so expected offsets
    // are multiplied by the scale: 40 pixels dragged plus 40 repeated gives 80 * s across, and 30
    // + 30 gives 60 * s down.
    const double s = Scale(document);
    EXPECT_NEAR(bond->atom1->position.x - a1.x, 80 * s, 1e-6) << "moved by the drag's offset once more";
    EXPECT_NEAR(bond->atom1->position.y - a1.y, 60 * s, 1e-6);
    EXPECT_EQ(document->UndoDepth(), depth + 1);
    EXPECT_EQ(document->UndoCode(), UndoCode::Move);
    EXPECT_FALSE(Repeat_IsRepeating());
    Show(document);
    const WindowPixels shot = Window_CapturePixels(document->Port()->window);
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_SHELL_SHOTS, "repeat-move"));
    // The middle is worked out again because the bond has moved since the drag began; the old
    // pixel in from would miss it.
    const POINT now = Middle(document, bond);
    EXPECT_TRUE(ctxwin::IsDark(shot, now.x, now.y, 2)) << "the bond shows at its repeated place";

    Menu(kMenuUndo);
    EXPECT_NEAR(bond->atom1->position.x - a1.x, 40 * s, 1e-6) << "Undo takes back the repeat only";
}

TEST_F(RepeatWindowTest, RepeatOfADuplicateAddsAnotherCopyAndOfAResizeScalesAgain) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    Menu(kMenuSelectAll);
    SVBond* bond = FirstBond(document);
    const POINT from = Middle(document, bond);
    // This is a reference to the values Repeat itself reads, so assigning to it sets up the next
    // repeat without any drag or dialog.
    TransformRepeat& repeat = Transform_RepeatValues();
    const SVViewTransform& view = *document->CurrentDrawing()->View();
    // Starts from default values so that nothing left by an earlier command or test takes part.
    repeat = TransformRepeat{};
    repeat.source = repeat.target = document->CurrentDrawing();
    // DPoint takes y before x in its braces, here and wherever else a point is built in this file.
    repeat.from = DPoint{View_PixelToDocY(view, from.y), View_PixelToDocX(view, from.x)};
    // Only y differs from the start point, so each copy lands 600 document units below its source
    // and not sideways.
    repeat.to = DPoint{repeat.from.y + 600, repeat.from.x};
    repeat.copy = true;
    CommandHandler_SetLastCommandId(kCmdRepeatDuplicate);
    Menu(kMenuRepeat);
    document->CommitPendingUndo();
    EXPECT_EQ(Count(document, SVObjectKind::Bond), 2u) << "Repeat of a duplicate leaves a copy";
    Menu(kMenuRepeat);
    document->CommitPendingUndo();
    // Three and not four: the second repeat copies one bond, not both of those present.
    EXPECT_EQ(Count(document, SVObjectKind::Bond), 3u) << "the copy is duplicated again, below it";

    // Brings the first bond back into the selection, since its length is the one measured before
    // and after the resize.
    Menu(kMenuSelectAll);
    const double before = std::hypot(bond->atom2->position.x - bond->atom1->position.x,
                                     bond->atom2->position.y - bond->atom1->position.y);
    // Equal factors make the length ratio 0.5 whatever the bond's direction; unequal ones would
    // make it depend on the angle.
    repeat.horizontal = repeat.vertical = 0.5;
    CommandHandler_SetLastCommandId(kCmdRepeatResize);
    Menu(kMenuRepeat);
    document->CommitPendingUndo();
    const double after = std::hypot(bond->atom2->position.x - bond->atom1->position.x,
                                    bond->atom2->position.y - bond->atom1->position.y);
    EXPECT_NEAR(after / before, 0.5, 1e-6) << "Repeat of a resize scales by the stored factors";
}

TEST_F(RepeatWindowTest, RepeatOfARotationTurnsTheSelectionByTheSameAngleAgain) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    Menu(kMenuSelectAll);
    SVBond* bond = FirstBond(document);
    const double dx = bond->atom2->position.x - bond->atom1->position.x;
    const double dy = bond->atom2->position.y - bond->atom1->position.y;
    TransformRepeat& repeat = Transform_RepeatValues();
    repeat = TransformRepeat{};
    repeat.horizontal = 90; // degrees, as the Rotate dialog stores them
    repeat.vertical = 2;
    CommandHandler_SetLastCommandId(kCmdRepeatRotate);
    const size_t depth = document->UndoDepth();
    Menu(kMenuRepeat);
    document->CommitPendingUndo();
    const double ex = bond->atom2->position.x - bond->atom1->position.x;
    const double ey = bond->atom2->position.y - bond->atom1->position.y;
    // The dot product of the old and new directions is zero only after a quarter turn: (3, 4)
    // turned to (-4, 3) gives -12 + 12 = 0. It holds for either sense of rotation, so the test
    // does not fix which way the bond turns.
    EXPECT_NEAR(dx * ex + dy * ey, 0, 1e-6) << "turned a quarter, not 90 radians: " << dx << "," << dy << " -> " << ex << "," << ey;
    // Rules out a bond shrunk to nothing, which would also give a zero dot product.
    EXPECT_NEAR(std::hypot(ex, ey), std::hypot(dx, dy), 1e-6);
    EXPECT_EQ(document->UndoDepth(), depth + 1);
    Menu(kMenuUndo);
    EXPECT_NEAR(bond->atom2->position.x - bond->atom1->position.x, dx, 1e-6);
}

TEST_F(RepeatWindowTest, ARepeatedMoveOffThePageIsRefusedAndChangesNothing) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    Menu(kMenuSelectAll);
    SVBond* bond = FirstBond(document);
    const DPoint a1 = bond->atom1->position;
    const size_t depth = document->UndoDepth();
    TransformRepeat& repeat = Transform_RepeatValues();
    repeat = TransformRepeat{};
    repeat.horizontal = -1e6;
    CommandHandler_SetLastCommandId(kCmdRepeatMove);
    const size_t alerts = recorder.Count(UiEvent::kAlert);
    Menu(kMenuRepeat);
    document->CommitPendingUndo();
    // Asserted, not merely expected, because the next line reads the last recorded event and needs
    // one to be there.
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), alerts + 1);
    EXPECT_EQ(recorder.events.back().text, "That would move objects off the page.");
    EXPECT_NEAR(bond->atom1->position.x, a1.x, 1e-9);
    EXPECT_EQ(document->UndoDepth(), depth) << "nothing to undo";
    EXPECT_EQ(Document_Selection(document)->Members().count(bond), 1u);
}

// A repeated duplicate is checked by its own displacement, not by the offsets the last move left.
TEST_F(RepeatWindowTest, ARepeatedDuplicateIsCheckedByItsOwnDisplacement) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    Menu(kMenuSelectAll);
    SVBond* bond = FirstBond(document);
    const POINT from = Middle(document, bond);
    const SVViewTransform& view = *document->CurrentDrawing()->View();
    // Each case pairs a harmless value with one far off the page, so checking the wrong one
    // reverses the outcome: with -1e6 and 600 the copy must appear, with 10 and 1e6 it must be
    // refused.
    struct Case {
        const char* name;
        double lastMove, displacement;
        size_t bonds;
    } cases[] = {{"a duplicate just below, after a move far to the left", -1e6, 600, 2},
                 {"a duplicate far below, after a small move", 10, 1e6, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransformRepeat& repeat = Transform_RepeatValues();
        repeat = TransformRepeat{};
        repeat.horizontal = c.lastMove;
        repeat.source = repeat.target = document->CurrentDrawing();
        repeat.from = DPoint{View_PixelToDocY(view, from.y), View_PixelToDocX(view, from.x)};
        repeat.to = DPoint{repeat.from.y + c.displacement, repeat.from.x};
        repeat.copy = true;
        CommandHandler_SetLastCommandId(kCmdRepeatDuplicate);
        const size_t alerts = recorder.Count(UiEvent::kAlert);
        Menu(kMenuRepeat);
        document->CommitPendingUndo();
        EXPECT_EQ(Count(document, SVObjectKind::Bond), c.bonds);
        // A count of one bond means the copy was refused, which must raise exactly one alert; a
        // successful copy raises none.
        EXPECT_EQ(recorder.Count(UiEvent::kAlert), alerts + (c.bonds == 1 ? 1 : 0));
        // Returns to a single bond for the next case. After a refusal there is no copy to take
        // back.
        if (c.bonds == 2) Menu(kMenuUndo);
        Menu(kMenuSelectAll);
    }
}

// A repeat whose result leaves the page (a rotation about the centre of a bond along the page's
// top) is taken back at once with 673, and the same objects stay selected.
TEST_F(RepeatWindowTest, ARepeatThatEndsOffThePageIsUndoneAndTold) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    const DRect page = document->DrawingArea();
    const double s = Scale(document);
    {
        // The suspender lives only to the end of this block, so it covers the placing of the bond
        // but not the repeat, which has to be undone.
        SVUndoSuspender quiet(document);
        // The bond lies level, 8 * s below the top edge and 200 * s long. A quarter turn about its
        // centre puts one end 100 * s higher, at 8 - 100 = -92, which is above the page.
        bond->atom1->position = DPoint{page.top + 8 * s, page.left + 100 * s};
        bond->atom2->position = DPoint{page.top + 8 * s, page.left + 300 * s};
        bond->atom1->MarkChanged();
        bond->atom2->MarkChanged();
        bond->MarkChanged();
    }
    Menu(kMenuSelectAll);
    const DPoint a1 = bond->atom1->position, a2 = bond->atom2->position;
    TransformRepeat& repeat = Transform_RepeatValues();
    repeat = TransformRepeat{};
    repeat.horizontal = 90;
    repeat.vertical = 2; // about the centre
    CommandHandler_SetLastCommandId(kCmdRepeatRotate);
    const size_t alerts = recorder.Count(UiEvent::kAlert);
    Menu(kMenuRepeat);
    document->CommitPendingUndo();
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), alerts + 1);
    // Searches for the last alert instead of taking the last event, so other events may follow the
    // message.
    std::string told;
    for (const UiEvent& e : recorder.events)
        if (e.kind == UiEvent::kAlert) told = e.text;
    EXPECT_EQ(told, "The selected objects cannot be moved off the edge of the page.");
    // Left in place, the rotation would put both atoms at the centre's x, 100 * s away from where
    // atom1 began, so this check would notice it.
    EXPECT_NEAR(bond->atom1->position.x, a1.x, 1e-6) << "the rotation is taken back";
    EXPECT_NEAR(bond->atom1->position.y, a1.y, 1e-6);
    EXPECT_NEAR(bond->atom2->position.x, a2.x, 1e-6);
    EXPECT_EQ(Document_Selection(document)->Members().count(bond), 1u) << "the bond is selected again";
    ExpectShowsTheDocument(document, "repeat-taken-back");
}

} // namespace
