// Moving the selection as a user does in a document window of the program's frame: a drag of the
// selected bond moves it as one undoable Move, a drag with Control held leaves a duplicate, the
// resize handle scales it, the arrow keys nudge it a pixel at a time (ten with Alt), Delete
// clears it and Escape deselects; Home and End scroll to the corners of the page.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "clipboard/CopyPaste.h"
#include "clipboard/ExportByType.h"
#include "core/kvCore.h"
#include "core/kvIsotopes.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/AppFrame.h"
#include "framework/Control.h"
#include "framework/Event.h"
#include "framework/Port.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "graphics/SVTable.h"
#include "shell/tests/window/ContextWindowFixture.h"
#include "document/selection/DrawingSelections.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "app/CommandRegistry.h"
#include "shell/DocWindow.h"
#include "shell/SelectionMover.h"
#include "text/SVText.h"
#include "text/TextEditing.h"
#include "shell/tests/window/WindowTestSupport.h"

namespace {


using docwin::Pump;

using docwin::IsDark;

using ctxwin::HeldKeys;

// Gives each test its own recorder and documents in a frame shared by the suite. The tests act
// through window messages and then read the atoms, the selection and the undo stack directly, with
// CommitPendingUndo before they count undo steps.
class SelectionMoveWindowTest : public ::testing::Test {
protected:
    // Runs once after the last test. Between tests the frame stays and just the documents are
    // closed.
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        docwin::StartDrawingTest(recorder);
        // The menus, typing and drags of the tests rely on these services, so they are installed
        // before a document is opened.
        Export_InstallServices();
        Clipboard_InstallCommands();
        Text_InstallServices();
        SelectionMover_Install();
    }
    void TearDown() override {
        // Drops whatever event source a test set, so closing the documents does not read scripted
        // input.
        Event_SetSource(nullptr);
        docwin::CloseDocuments();
        // The recorder is a member and dies with the fixture, so the program must let go of it
        // here. This comes after the documents are closed, so that their closing is still
        // recorded.
        Ui_SetRecorder(nullptr);
        // The element table is shared by the whole program. Clearing it and giving it an empty
        // host keeps one test's table from reaching the next.
        Elements_Clear();
        Elements_SetHost(kvIsotopeTableHost{});
        Pump();
    }
    static HWND Frame() { return App_FramePort()->window; }
    static void Menu(WPARAM command) {
        // Sent rather than posted, so the command has been carried out when the call returns. Pump
        // then handles the messages it left in the queue.
        SendMessageA(Frame(), WM_COMMAND, command, 0);
        Pump();
    }
    static void Show(Document* document) { docwin::Show(document); }
    // A press at from, a drag to to and the release there, in client pixels of the window.
    static void Drag(HWND window, POINT from, POINT to, std::initializer_list<int> held = {}) {
        docwin::Drag(window, from, to, held);
        Pump();
    }
    static POINT Client(Document* document, const DPoint& p) { return docwin::ClientPoint(document, p); }
    static Document* NewWindow() { return docwin::NewWindow(); }
    // A new document window with one bond dragged in it, everything selected.
    static Document* SelectedBond() {
        Document* drawn = NewWindow();
        // A null document is passed on, and the tests stop at it with ASSERT_NE.
        if (!drawn) return nullptr;
        const Rect page = Document_DrawingAreaRect(*drawn);
        const Point origin = Port_GetOrigin(drawn->Port());
        // The page rectangle less the port's origin gives client pixels, so the drag starts 80
        // pixels inside the page's top left corner.
        const POINT from{page.left - origin.h + 80, page.top - origin.v + 80};
        Drag(drawn->Port()->window, from, POINT{from.x + 120, from.y + 60});
        // Closes the undo step of the drawing, so the steps a test counts or takes back afterwards
        // are its own.
        drawn->CommitPendingUndo();
        Menu(kMenuSelectAll);
        return drawn;
    }
    static SVBond* FirstBond(Document* document) {
        // Gives null when the page has no bond, as after the selection was dropped into a table
        // cell.
        const auto& bonds = document->CurrentDrawing()->KindList(SVObjectKind::Bond);
        return bonds.empty() ? nullptr : static_cast<SVBond*>(bonds[0]);
    }
    static size_t Count(Document* document, SVObjectKind kind) {
        return document->CurrentDrawing()->KindList(kind).size();
    }
    // Document units per screen pixel. A drag of 40 pixels is expected to move atoms by 40 times
    // this value.
    static double Scale(Document* document) { return document->CurrentDrawing()->View()->scale; }
    // The midpoint of the bond in client pixels, where a press lands on the bond itself. DPoint
    // takes y first, so the y average comes before the x average.
    static POINT Middle(Document* document, const SVBond* bond) {
        return Client(document, DPoint{(bond->atom1->position.y + bond->atom2->position.y) / 2,
                                       (bond->atom1->position.x + bond->atom2->position.x) / 2});
    }
    static void Key(Document* document, WPARAM key) {
        // A sent message does not pass through TranslateMessage, so it brings no WM_CHAR with it.
        // Keys the window takes as characters go through Char instead.
        SendMessageA(document->Port()->window, WM_KEYDOWN, key, 1);
        Pump();
    }
    static void Char(Document* document, WPARAM c) {
        SendMessageA(document->Port()->window, WM_CHAR, c, 1);
        Pump();
    }

    // Handed to the program in SetUp and withdrawn in TearDown, so it must live as long as the
    // fixture.
    UiRecorder recorder;
};

TEST_F(SelectionMoveWindowTest, DraggingTheSelectionMovesItAsOneUndoableMove) {
    Document* document = SelectedBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    ASSERT_NE(bond, nullptr);
    // Copies, because the drag changes the positions of these same atoms.
    const DPoint a1 = bond->atom1->position, a2 = bond->atom2->position;
    const POINT from = Middle(document, bond);
    const size_t depth = document->UndoDepth();

    Drag(document->Port()->window, from, POINT{from.x + 40, from.y + 30});
    // The drag's undo step is closed before the depth is compared.
    document->CommitPendingUndo();
    const double s = Scale(document);
    EXPECT_EQ(Count(document, SVObjectKind::Bond), 1u) << "a plain drag moves, it does not copy";
    // The drag of (40, 30) pixels becomes (40 * s, 30 * s) document units. At a scale of 20 units
    // a pixel, for example, that is 800 and 600.
    EXPECT_NEAR(bond->atom1->position.x - a1.x, 40 * s, 1e-6);
    EXPECT_NEAR(bond->atom1->position.y - a1.y, 30 * s, 1e-6);
    EXPECT_NEAR(bond->atom2->position.x - a2.x, 40 * s, 1e-6) << "both atoms move together";
    EXPECT_EQ(document->UndoDepth(), depth + 1) << "the drag is one undo step";
    EXPECT_EQ(document->UndoCode(), UndoCode::Move);
    EXPECT_EQ(Document_Selection(document)->Members().count(bond), 1u) << "the moved bond stays selected";
    // Brings the window up to date before its pixels are read, since the checks below look at the
    // picture and not at the model.
    Show(document);
    const WindowPixels shot = Window_CapturePixels(document->Port()->window);
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_SHELL_SHOTS, "selection-moved"));
    // The bond's middle is drawn at the new place, and nothing is left at the old one.
    const POINT now = Middle(document, bond);
    EXPECT_TRUE(IsDark(shot, now.x, now.y, 2)) << "the bond shows where it was dropped";
    EXPECT_FALSE(IsDark(shot, from.x, from.y, 1)) << "nothing is left where it was";

    Menu(kMenuUndo);
    EXPECT_NEAR(bond->atom1->position.x, a1.x, 1e-9) << "Undo puts the bond back";
    EXPECT_NEAR(bond->atom2->position.y, a2.y, 1e-9);
}

TEST_F(SelectionMoveWindowTest, ACaptionInTheSelectionMovesWithItAndUndoPutsItBack) {
    Document* document = SelectedBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    SVText* caption = Drawing_CreateText(document->CurrentDrawing(), nullptr, 0);
    ASSERT_NE(caption, nullptr);
    caption->SetText("Ethane");
    // Places the caption 40 pixels below the second atom, away from the bond's middle, so the
    // press below lands on the bond and not on the caption.
    caption->MoveTo(DPoint{bond->atom2->position.y + 40 * Scale(document), bond->atom1->position.x});
    // Makes the caption a step of its own. The single Undo at the end then takes back the move and
    // leaves the caption in the drawing.
    document->CommitPendingUndo();
    // The caption was made after SelectedBond had selected everything, so the selection has to be
    // taken again to include it.
    Menu(kMenuSelectAll);
    ASSERT_EQ(Document_Selection(document)->Members().count(caption), 1u);
    const DPoint at = caption->Position(), a1 = bond->atom1->position;

    const POINT from = Middle(document, bond);
    Drag(document->Port()->window, from, POINT{from.x + 50, from.y + 20});
    document->CommitPendingUndo();
    const double s = Scale(document);
    EXPECT_NEAR(bond->atom1->position.x - a1.x, 50 * s, 1e-6);
    EXPECT_NEAR(caption->Position().x - at.x, 50 * s, 1e-6) << "the caption goes along with the bond";
    EXPECT_NEAR(caption->Position().y - at.y, 20 * s, 1e-6);

    Menu(kMenuUndo);
    EXPECT_NEAR(caption->Position().x, at.x, 1e-9) << "one Undo puts bond and caption back";
    EXPECT_NEAR(bond->atom1->position.x, a1.x, 1e-9);
}

TEST_F(SelectionMoveWindowTest, ControlDragLeavesADuplicateAndTheOriginalStays) {
    Document* document = SelectedBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    const DPoint a1 = bond->atom1->position;
    const POINT from = Middle(document, bond);
    // The drag goes straight down, so the copy must differ from the original by 60 pixels in y and
    // by nothing in x.
    Drag(document->Port()->window, from, POINT{from.x, from.y + 60}, {VK_CONTROL});
    document->CommitPendingUndo();
    ASSERT_EQ(Count(document, SVObjectKind::Bond), 2u) << "Control makes the drag a duplicate";
    EXPECT_EQ(Count(document, SVObjectKind::Atom), 4u);
    EXPECT_NEAR(bond->atom1->position.x, a1.x, 1e-9) << "the original stays where it was";
    const auto& bonds = document->CurrentDrawing()->KindList(SVObjectKind::Bond);
    // The order of the list is not assumed: the copy is whichever bond is not the original.
    SVBond* copy = static_cast<SVBond*>(bonds[0] == bond ? bonds[1] : bonds[0]);
    EXPECT_NEAR(copy->atom1->position.y - a1.y, 60 * Scale(document), 1e-6);
    EXPECT_NEAR(copy->atom1->position.x, a1.x, 1e-6);
    const SVObjectSet& selected = Document_Selection(document)->Members();
    EXPECT_EQ(selected.count(copy), 1u) << "the duplicate becomes the selection";
    // The selection passes to the copy, so a further drag would move the copy and leave the
    // original alone.
    EXPECT_EQ(selected.count(bond), 0u);
    EXPECT_EQ(Transform_RepeatValues().lastCommand, 704);

    Menu(kMenuUndo);
    EXPECT_EQ(Count(document, SVObjectKind::Bond), 1u) << "one Undo takes the duplicate away";
    EXPECT_EQ(Count(document, SVObjectKind::Atom), 2u);
}

// A bond dragged onto a cell of a table moves into that cell's drawing; dropped on the table's
// grid line it stays on the page; one Undo brings it back.
TEST_F(SelectionMoveWindowTest, DroppedOnATableCellTheSelectionMovesIntoTheCell) {
    Document* document = SelectedBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    SVDrawing* page = document->CurrentDrawing();
    const double s = Scale(document);
    const DPoint a1 = bond->atom1->position;
    SVTable* table = nullptr;
    {
        // Two by two cells of 160 pixels, right of the bond, not selected.
        SVUndoSuspender off(document);
        // The table is made while the suspender is in scope, so that the Undo commands below
        // concern the drags and not the table.
        table = Drawing_CreateTable(page, -1);
        ASSERT_NE(table, nullptr);
        const double w = table->GetLineWidth();
        // The bounds are top, left, bottom, right. Both sides measure 320 pixels plus one line
        // width: 500 - 180 across and 260 + 60 down, so each of the two rows and columns gets 160
        // pixels.
        table->SetBounds(DRect{a1.y - 60 * s, a1.x + 180 * s, a1.y + 260 * s + w, a1.x + 500 * s + w});
    }
    // A selected table would be dragged along with the bond instead of receiving it.
    ASSERT_EQ(Document_Selection(document)->Members().count(table), 0u);
    // Cells are numbered from 0 along the rows, so in a table of two by two, 3 is the bottom right
    // one.
    SVDrawing* cell = table->Cell(3);
    ASSERT_NE(cell, nullptr);
    const DRect e = cell->Extent();
    const DPoint centre{(e.top + e.bottom) / 2, (e.left + e.right) / 2};
    const POINT from = Middle(document, bond);

    // Dropped on the grid line between the columns: no cell takes it, it moves on the page.
    const DPoint onLine{centre.y, e.left};
    Drag(document->Port()->window, from, Client(document, onLine));
    document->CommitPendingUndo();
    ASSERT_EQ(Count(document, SVObjectKind::Bond), 1u) << "a drop on a grid line stays in the page";
    EXPECT_TRUE(cell->KindList(SVObjectKind::Bond).empty());
    Menu(kMenuUndo);
    // The bond is looked up again after the Undo, so the steps below do not depend on the earlier
    // pointer.
    bond = FirstBond(document);
    ASSERT_NE(bond, nullptr);

    const size_t depth = document->UndoDepth();
    Drag(document->Port()->window, Middle(document, bond), Client(document, centre));
    document->CommitPendingUndo();
    EXPECT_EQ(Count(document, SVObjectKind::Bond), 0u) << "the bond left the page";
    ASSERT_EQ(cell->KindList(SVObjectKind::Bond).size(), 1u) << "and is in the bottom right cell";
    EXPECT_EQ(cell->KindList(SVObjectKind::Atom).size(), 2u);
    EXPECT_TRUE(table->Cell(0)->KindList(SVObjectKind::Bond).empty());
    auto* moved = static_cast<SVBond*>(cell->KindList(SVObjectKind::Bond)[0]);
    // The moved atoms have coordinates of the cell's own drawing, so the drop point is mapped into
    // the cell before the two are compared.
    const DPoint mid{(moved->atom1->position.y + moved->atom2->position.y) / 2,
                     (moved->atom1->position.x + moved->atom2->position.x) / 2};
    const DPoint expected = table->MapPointToCell(3, centre);
    const double pixel = cell->View()->scale;
    // The press and the drop are both rounded to whole pixels, so the middle may be off by up to
    // two pixels at the cell's scale.
    EXPECT_NEAR(mid.y, expected.y, 2 * pixel) << "its middle is where it was dropped";
    EXPECT_NEAR(mid.x, expected.x, 2 * pixel);
    EXPECT_EQ(document->UndoDepth(), depth + 1) << "the move into the cell is one undo step";
    Show(document);
    const WindowPixels shot = Window_CapturePixels(document->Port()->window);
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_SHELL_SHOTS, "selection-dropped-in-cell"));
    const POINT drawnAt = Client(document, centre);
    EXPECT_TRUE(IsDark(shot, drawnAt.x, drawnAt.y, 3)) << "the cell shows the bond";
    // The Undo of the first drop had put the bond back at this point, so it is also where the
    // second drag started.
    EXPECT_FALSE(IsDark(shot, from.x, from.y, 1)) << "nothing is left where it was";

    Menu(kMenuUndo);
    EXPECT_EQ(Count(document, SVObjectKind::Bond), 1u) << "Undo puts the bond back on the page";
    EXPECT_TRUE(cell->KindList(SVObjectKind::Bond).empty()) << "and takes it out of the cell";

    // With Control the cell gets a duplicate and the page keeps its bond.
    bond = FirstBond(document);
    ASSERT_NE(bond, nullptr);
    // The Undo above emptied the cell, so the one bond counted in it below can come from this drag
    // alone.
    Drag(document->Port()->window, Middle(document, bond), Client(document, centre), {VK_CONTROL});
    document->CommitPendingUndo();
    EXPECT_EQ(Count(document, SVObjectKind::Bond), 1u) << "the page keeps its bond";
    EXPECT_EQ(cell->KindList(SVObjectKind::Bond).size(), 1u) << "and the cell has a copy";
}

TEST_F(SelectionMoveWindowTest, ADragThatEndsWhereItStartedChangesNothing) {
    Document* document = SelectedBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    const DPoint a1 = bond->atom1->position;
    const size_t depth = document->UndoDepth();
    // Clears what the earlier commands left, so the zero expected at the end shows that the drag
    // recorded nothing to repeat.
    CommandHandler_SetLastCommandId(0);
    const POINT from = Middle(document, bond);
    // Press and release at the same pixel: a click on the selection, with no distance to apply.
    Drag(document->Port()->window, from, from);
    document->CommitPendingUndo();
    EXPECT_NEAR(bond->atom1->position.x, a1.x, 1e-9);
    EXPECT_NEAR(bond->atom1->position.y, a1.y, 1e-9);
    EXPECT_EQ(Count(document, SVObjectKind::Bond), 1u);
    EXPECT_EQ(document->UndoDepth(), depth) << "nothing to undo";
    EXPECT_EQ(CommandHandler_LastCommandId(), 0) << "nothing to repeat";
}

// A drag whose Control key goes down and up again while the button is held: the source presses
// Control at one look at the pointer and lets it go at another.
class ControlDuringDrag : public ScriptedEventSource {
public:
    ControlDuringDrag(int pressAt, int releaseAt) : ScriptedEventSource(5000, 10), press_(pressAt), release_(releaseAt) {
        // The press reaches the window as a message, so the source has to report the button as
        // down for the drag to go on.
        SetKeyDown(VK_LBUTTON, true);
    }
    POINT CursorPos() override {
        // Counted before the comparison, so the first look is number 1. With a press at 4 and a
        // release at 9, Control is down from the fourth look through the eighth.
        ++reads_;
        if (reads_ == press_) SetKeyDown(VK_CONTROL, true);
        if (reads_ == release_) SetKeyDown(VK_CONTROL, false);
        // The key changes before the position is returned, so code that asks for Control right
        // after this look already sees the new state.
        return ScriptedEventSource::CursorPos();
    }

private:
    // A release at 1000 lies far beyond the looks a path of 13 points is meant to take, so Control
    // is still down when the button goes up.
    int press_, release_, reads_ = 0;
};

TEST_F(SelectionMoveWindowTest, ControlSwitchesADragBetweenMoveAndDuplicateWhileTheButtonIsDown) {
    struct Case {
        const char* name;
        int pressAt, releaseAt;
        size_t bonds;
    } cases[] = {{"Control pressed during the drag", 5, 1000, 2}, {"pressed and let go again", 4, 9, 1}};
    Document* document = SelectedBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    ASSERT_NE(bond, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Menu(kMenuSelectAll);
        // Taken in each pass, after the Undo of the one before, so the move is measured from where
        // the bond stands now.
        const DPoint a1 = bond->atom1->position;
        HWND window = document->Port()->window;
        const POINT from = Middle(document, bond), to{from.x, from.y + 60};
        std::vector<POINT> path;
        // Thirteen points from 0 to 60 pixels down, 5 pixels apart: i = 3 gives 60 * 3 / 12 = 15.
        for (int i = 0; i <= 12; ++i) {
            POINT p{from.x, from.y + (to.y - from.y) * i / 12};
            // The event source reports the pointer in screen coordinates, as GetCursorPos does,
            // while the press below is in client coordinates.
            ClientToScreen(window, &p);
            path.push_back(p);
        }
        {
            // The script is declared before the scope that installs it. Destruction runs the other
            // way round, so the source is withdrawn before the script is gone.
            ControlDuringDrag script(c.pressAt, c.releaseAt);
            ScopedEventSource scoped(script);
            script.ScriptDrag(path, window);
            // The press is sent, so the whole drag runs inside this call, reading the script, and
            // has ended when the block closes.
            SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        }
        Pump();
        document->CommitPendingUndo();
        EXPECT_EQ(Count(document, SVObjectKind::Bond), c.bonds);
        // The same path gives two results: a duplicate leaves the original in place, while a move
        // carries it 60 pixels down. The state of Control at the release decides between them.
        const bool duplicated = c.bonds == 2;
        EXPECT_NEAR(bond->atom1->position.y - a1.y, duplicated ? 0.0 : 60 * Scale(document), 1e-6)
            << (duplicated ? "the original stays" : "the bond moved");
        // Leaves one bond for the next pass, whether a copy was made or the bond was moved.
        Menu(kMenuUndo);
        EXPECT_EQ(Count(document, SVObjectKind::Bond), 1u);
    }
}

TEST_F(SelectionMoveWindowTest, ShiftLocksTheDragToTheAxisOfTheLargerDistance) {
    Document* document = SelectedBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    const DPoint a1 = bond->atom1->position;
    const POINT from = Middle(document, bond);
    // 50 pixels across against 12 down, so the drag is locked to the horizontal and the 12 are
    // dropped.
    Drag(document->Port()->window, from, POINT{from.x + 50, from.y + 12}, {VK_SHIFT});
    EXPECT_NEAR(bond->atom1->position.x - a1.x, 50 * Scale(document), 1e-6);
    EXPECT_NEAR(bond->atom1->position.y, a1.y, 1e-9) << "the smaller distance does not count";
}

TEST_F(SelectionMoveWindowTest, ArrowKeysNudgeAPixelAndTenWithAlt) {
    Document* document = SelectedBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    const DPoint a1 = bond->atom1->position;
    const double s = Scale(document);
    Key(document, VK_RIGHT);
    // Closing the step after each nudge keeps the two apart, so the Undo below can take back the
    // second alone.
    document->CommitPendingUndo();
    EXPECT_NEAR(bond->atom1->position.x - a1.x, s, 1e-6) << "a tap of the right arrow moves one pixel";
    EXPECT_EQ(document->UndoCode(), UndoCode::Move);
    {
        // Alt is held just inside this block, so the Undo below is not given with Alt down.
        HeldKeys alt{VK_MENU};
        Key(document, VK_UP);
    }
    document->CommitPendingUndo();
    // y grows downwards, so a nudge up is negative.
    EXPECT_NEAR(bond->atom1->position.y - a1.y, -10 * s, 1e-6) << "with Alt ten pixels";
    Menu(kMenuUndo);
    EXPECT_NEAR(bond->atom1->position.y, a1.y, 1e-6) << "each nudge is its own undo step";
    // The step to the right is still there after the one Undo, which shows that it took back the
    // nudge with Alt and no more.
    EXPECT_NEAR(bond->atom1->position.x - a1.x, s, 1e-6);
}

TEST_F(SelectionMoveWindowTest, DeleteClearsTheSelectionAndEscapeDeselects) {
    Document* document = SelectedBond();
    ASSERT_NE(document, nullptr);
    // Escape arrives as the character 27, while Delete below arrives as a key press, hence the two
    // helpers.
    Char(document, 27);
    EXPECT_TRUE(Document_Selection(document)->Members().empty()) << "Escape deselects";
    EXPECT_EQ(Count(document, SVObjectKind::Bond), 1u);
    // Delete is tried on the empty selection first, while the bond is still there to be lost.
    Key(document, VK_DELETE);
    EXPECT_EQ(Count(document, SVObjectKind::Bond), 1u) << "Delete with nothing selected deletes nothing";

    Menu(kMenuSelectAll);
    Key(document, VK_DELETE);
    EXPECT_EQ(Count(document, SVObjectKind::Bond), 0u) << "Delete clears the selection";
    EXPECT_EQ(Count(document, SVObjectKind::Atom), 0u);
    Menu(kMenuUndo);
    EXPECT_EQ(Count(document, SVObjectKind::Bond), 1u) << "and Undo brings it back";
}

TEST_F(SelectionMoveWindowTest, TheResizeHandleScalesTheSelection) {
    Document* document = SelectedBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    const double length = std::hypot(bond->atom2->position.x - bond->atom1->position.x,
                                     bond->atom2->position.y - bond->atom1->position.y);
    Show(document);
    const Rect frame = document->CurrentDrawing()->SelectionFrame();
    ASSERT_GT(frame.right, frame.left);
    const Point origin = Port_GetOrigin(document->Port());
    // Two pixels inside the frame's bottom right corner, so the press falls on the handle and not
    // beside it. The port's origin is taken off to get client pixels.
    const POINT corner{frame.right - 2 - origin.h, frame.bottom - 2 - origin.v};
    const WindowPixels framed = Window_CapturePixels(document->Port()->window);
    ASSERT_TRUE(Window_SavePng(framed, SKELVANE_SHELL_SHOTS, "selection-frame"));
    EXPECT_TRUE(IsDark(framed, corner.x, corner.y, 0)) << "the resize handle shows at the frame's corner";
    // A point left of the handle and close to the bottom edge. It shows that the dark pixel above
    // belongs to the handle and not to a filled frame.
    EXPECT_FALSE(IsDark(framed, corner.x - 30, corner.y - 3, 0)) << "inside the frame, off the bond, is white";
    const int32_t width = frame.right - frame.left;
    // Dragging out by half the frame's width asks for about 1.5 times the size. For a frame 120
    // pixels wide the pointer goes 60 further, and 180 / 120 = 1.5.
    Drag(document->Port()->window, corner, POINT{corner.x + width / 2, corner.y + width / 2});
    document->CommitPendingUndo();
    const double now = std::hypot(bond->atom2->position.x - bond->atom1->position.x,
                                  bond->atom2->position.y - bond->atom1->position.y);
    EXPECT_GT(now / length, 1.3) << "dragging the handle out by half the width enlarges the bond";
    // The bounds are loose because the frame is measured in whole pixels and need not have the
    // same extent as the bond.
    EXPECT_LT(now / length, 1.7);
    EXPECT_EQ(Transform_RepeatValues().lastCommand, 706);
    Menu(kMenuUndo);
    const double back = std::hypot(bond->atom2->position.x - bond->atom1->position.x,
                                   bond->atom2->position.y - bond->atom1->position.y);
    EXPECT_NEAR(back, length, 1e-6);
}

// The resize engine followed step by step, as the handle's drag drives it: the picture's first
// rectangle (the selection image clipped to the page) and a pointer chosen against it.
class ResizeSteps {
public:
    // Makes the selection's picture just to learn its rectangle and then lets it go. Tests place
    // their pointer against that rectangle, and Made tells them whether there is one.
    explicit ResizeSteps(Document* document) : drawing_(document->CurrentDrawing()) {
        SelectionImage image;
        made_ = image.Make(*drawing_, *Drawing_UserSelection(drawing_, true));
        initial_ = image.rect;
    }
    bool Made() const { return made_; }
    const Rect& Initial() const { return initial_; }
    // A mover started at the point, tracked to the other; Shift as the event routines see it.
    std::unique_ptr<SelectionMover> Track(Point start, Point to, bool shift = false) {
        ScriptedEventSource keys;
        keys.SetKeyDown(VK_SHIFT, shift);
        // Installed for this call alone. The mover outlives the key state, which is why Finish has
        // to be told about Shift again.
        ScopedEventSource scoped(keys);
        auto mover = std::make_unique<SelectionMover>(drawing_, start, false, true);
        if (mover->Begin() != 0) return nullptr;
        // The pointer is set directly instead of being read from the event source, so the factor
        // depends on nothing but the two points.
        mover->current = to;
        mover->Track();
        return mover;
    }
    // Applies the resize and closes its undo step. Pass the same shift as to Track, or the end of
    // the resize sees other keys than its start.
    void Finish(SelectionMover& mover, bool shift = false) {
        ScriptedEventSource keys;
        keys.SetKeyDown(VK_SHIFT, shift);
        ScopedEventSource scoped(keys);
        mover.Finish();
        drawing_->GetDocument()->CommitPendingUndo();
    }

private:
    SVDrawing* drawing_;
    bool made_ = false;
    Rect initial_{};
};

TEST_F(SelectionMoveWindowTest, AResizeHasThreeDecimalsAndStaysBetweenAnEighthAndTheDrawingArea) {
    Document* document = SelectedBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    const double dx = bond->atom2->position.x - bond->atom1->position.x;
    const double dy = bond->atom2->position.y - bond->atom1->position.y;
    ResizeSteps steps(document);
    ASSERT_TRUE(steps.Made());
    const Rect r = steps.Initial();
    // The factors below are worked out from horizontal distances, which holds just for a picture
    // wider than it is high.
    ASSERT_GT(r.right - r.left, r.bottom - r.top) << "a wide picture follows the pointer's columns";
    // The drag starts 81 pixels from the picture's left edge, and the factor is the pointer's new
    // distance from that edge divided by 81.
    const Point start{r.bottom, r.left + 81};

    // One pixel from the edge would give 1 / 81 = 0.012, so the lower limit of 0.125 takes over.
    auto low = steps.Track(start, Point{r.bottom, r.left + 1});
    ASSERT_NE(low, nullptr);
    EXPECT_DOUBLE_EQ(low->Factor(), 0.125) << "never below an eighth";
    steps.Finish(*low);
    // The mover is released before Undo changes the drawing it works on.
    low.reset();
    Menu(kMenuUndo);

    // 5000 / 81 would be about 62 times the size, far more than the drawing area holds, so the
    // upper limit has to cut it down.
    auto high = steps.Track(start, Point{r.bottom + 5000, r.left + 5000});
    ASSERT_NE(high, nullptr);
    const Rect area = document->GetDrawingAreaInWindow();
    EXPECT_LE(high->Tracking().right, area.right) << "the corner stays in the drawing area";
    EXPECT_LE(high->Tracking().bottom, area.bottom);
    steps.Finish(*high);
    high.reset();
    Menu(kMenuUndo);

    // 100 / 81 = 1.2345679...: shown as 123.5% and applied as 1.235.
    auto mover = steps.Track(start, Point{r.bottom, r.left + 100});
    ASSERT_NE(mover, nullptr);
    EXPECT_DOUBLE_EQ(mover->Factor(), 1.235);
    EXPECT_EQ(mover->ScaleLabel(), "123.5%");
    steps.Finish(*mover);
    // Both components are compared with the rounded 1.235. With the exact 100 / 81 a dx of 1000
    // would become 1234.57 instead of 1235, well outside the tolerance.
    EXPECT_NEAR(bond->atom2->position.x - bond->atom1->position.x, dx * 1.235, 1e-6);
    EXPECT_NEAR(bond->atom2->position.y - bond->atom1->position.y, dy * 1.235, 1e-6);
    EXPECT_EQ(Transform_RepeatValues().lastCommand, 706);
}

TEST_F(SelectionMoveWindowTest, ShiftLocksAResizeToOneAxisAndKeepsTheOtherDimension) {
    Document* document = SelectedBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    const double dx = bond->atom2->position.x - bond->atom1->position.x;
    const double dy = bond->atom2->position.y - bond->atom1->position.y;
    ResizeSteps steps(document);
    ASSERT_TRUE(steps.Made());
    const Rect r = steps.Initial();
    // Starting at the picture's bottom right corner, the pointer's distances are the growth in
    // each direction.
    const Point start{r.bottom, r.right};

    auto tie = steps.Track(start, Point{start.v + 20, start.h + 20}, true);
    ASSERT_NE(tie, nullptr);
    // Axis gives -1 for a vertical resize and 1 for a horizontal one.
    EXPECT_EQ(tie->Axis(), -1) << "equal distances lock to vertical";
    steps.Finish(*tie, true);
    tie.reset();
    EXPECT_NEAR(bond->atom2->position.x - bond->atom1->position.x, dx, 1e-6) << "the width is kept";
    // The exact factor depends on the picture's height in pixels, so the test asks for a growth of
    // at least 5 %. Absolute values are used because the bond may run up or down.
    EXPECT_GT(std::fabs(bond->atom2->position.y - bond->atom1->position.y), std::fabs(dy) * 1.05);
    // Back to the first size, since the second half compares with dx and dy as they were at the
    // start.
    Menu(kMenuUndo);

    // 40 pixels across against 5 down, so the lock goes to the horizontal.
    auto wide = steps.Track(start, Point{start.v + 5, start.h + 40}, true);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->Axis(), 1) << "the larger distance is horizontal";
    steps.Finish(*wide, true);
    EXPECT_NEAR(bond->atom2->position.y - bond->atom1->position.y, dy, 1e-6) << "the height is kept";
    EXPECT_GT(std::fabs(bond->atom2->position.x - bond->atom1->position.x), std::fabs(dx) * 1.05);
    // The values kept for Repeat hold 1.0 for the locked direction, so repeating the command
    // leaves heights alone too.
    EXPECT_DOUBLE_EQ(Transform_RepeatValues().vertical, 1.0);
}

TEST_F(SelectionMoveWindowTest, ALoneLabelledAtomIsResizedAboutItsPosition) {
    Document* document = SelectedBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    Char(document, 27);
    Document_SetTool(document, TypeToolText, -1);
    const POINT at = Client(document, bond->atom2->position);
    // A drag that ends where it starts is a click, and with the text tool on an atom it opens the
    // label for typing.
    Drag(document->Port()->window, at, at);
    ASSERT_NE(document->ActiveText(), nullptr);
    Char(document, 'O');
    // With a label open, Escape ends its edit and keeps the text typed, as the check for label
    // text below confirms.
    Char(document, 27);
    document->CommitPendingUndo();
    ASSERT_TRUE(SVAtom::HasLabelText(bond->atom2));
    document->UnselectAllQuietly();
    // Marks the atom and not its bond, so the selection holds a single labelled atom, the case
    // under test.
    bond->atom2->SetSelected(true);
    SvLassoedOnly* selection = Drawing_UserSelection(document->CurrentDrawing(), true);
    ASSERT_EQ(selection->SingleLabeledAtom(), bond->atom2) << "the labelled atom alone is selected";
    const DPoint a1 = bond->atom1->position, a2 = bond->atom2->position;

    ResizeSteps steps(document);
    ASSERT_TRUE(steps.Made());
    const Rect r = steps.Initial();
    const Point start{r.bottom, r.right};
    auto mover = steps.Track(start, Point{start.v + 20, start.h + 20});
    ASSERT_NE(mover, nullptr);
    // The factor shows that a resize really took place. Otherwise the unchanged position below
    // would prove nothing.
    EXPECT_GT(mover->Factor(), 1.0);
    steps.Finish(*mover);
    // Growing about the picture's corner would push the atom away from there, whereas growing
    // about its own position leaves it in place.
    EXPECT_NEAR(bond->atom2->position.x, a2.x, 1e-6) << "the atom keeps its place";
    EXPECT_NEAR(bond->atom2->position.y, a2.y, 1e-6);
    EXPECT_NEAR(bond->atom1->position.x, a1.x, 1e-9) << "its neighbour is not selected";
}

TEST_F(SelectionMoveWindowTest, HomeAndEndScrollToTheCornersOfThePage) {
    Document* document = NewWindow();
    ASSERT_NE(document, nullptr);
    // Enlarges the page beyond the window. The page change and the layout of the bars have to
    // follow, as the ranges read below depend on both.
    document->CurrentDrawing()->SetScale(3.0);
    DocWindow_PageChanged(document);
    DocWindow_LayoutScrollBars(document, 600, 500);
    DocWindowFields* fields = Document_WindowFields(document);
    // Each bar's lowest value, and the highest a bar takes with its page shown (the last value
    // less the page's length).
    struct Bar {
        const char* name;
        VwControl* control;
        // Filled in by the loop below and compared again after each key.
        int32_t min = 0, max = 0, last = 0;
    } bars[] = {{"vertical", fields->vScroll}, {"horizontal", fields->hScroll}};
    // Taken by reference, so the values read here stay in the array for the later loops.
    for (Bar& bar : bars) {
        ASSERT_NE(bar.control, nullptr) << bar.name;
        bar.control->GetRange(bar.min, bar.max);
        ASSERT_LT(bar.min, bar.max) << bar.name << ": the enlarged page needs scrolling";
        EXPECT_EQ(bar.min, -10) << bar.name << ": a margin of 10 pixels before the page";
        SCROLLINFO info{};
        // GetScrollInfo fails unless the structure states its own size.
        info.cbSize = sizeof info;
        info.fMask = SIF_PAGE;
        GetScrollInfo(bar.control->window, SB_CTL, &info);
        // Windows lets a bar go no further than its maximum less the page length plus one. With a
        // maximum of 1000 and a page of 201 that is 1000 - 200 = 800, and with no page set it is
        // the maximum itself.
        bar.last = bar.max - std::max<int32_t>(static_cast<int32_t>(info.nPage) - 1, 0);
    }
    Key(document, VK_END);
    for (const Bar& bar : bars) EXPECT_EQ(bar.control->GetValue(), bar.last) << bar.name << ": End shows the page's end";
    // Kept for comparison with Home, to show that the window's origin moved and not just the
    // values of the bars.
    const Point scrolled = Port_GetOrigin(document->Port());
    Key(document, VK_HOME);
    for (const Bar& bar : bars) EXPECT_EQ(bar.control->GetValue(), bar.min) << bar.name << ": Home shows the page's start";
    const Point home = Port_GetOrigin(document->Port());
    EXPECT_LT(home.v, scrolled.v) << "the window shows the top again";
    EXPECT_LT(home.h, scrolled.h) << "and the left";
}

TEST_F(SelectionMoveWindowTest, ReturnEndsTheEditOfAnAtomLabel) {
    Document* document = SelectedBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    Char(document, 27);
    Document_SetTool(document, TypeToolText, -1);
    const POINT at = Client(document, bond->atom2->position);
    Drag(document->Port()->window, at, at);
    ASSERT_NE(document->ActiveText(), nullptr) << "a click of the text tool on an atom opens its label";
    Char(document, 'O');
    // The preference under which Return closes a label instead of being taken as text. It is set
    // before the key arrives.
    Prefs_App().labelOptionReturn = 1;
    Char(document, 13);
    EXPECT_EQ(document->ActiveText(), nullptr) << "Return ends the label's edit";
    // Ending the edit keeps the "O" that was typed.
    EXPECT_TRUE(SVAtom::HasLabelText(bond->atom2));
}

} // namespace
