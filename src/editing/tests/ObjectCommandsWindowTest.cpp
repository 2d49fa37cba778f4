// The arranging commands as a user gives them: bonds dragged out in a document window of the
// program's frame, Select All, then the Object or View menu command sent to the frame. The
// document, the undo step with its name, the menu's greyed items and the pixels are checked;
// screenshots go under the build folder (editing-shots).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "clipboard/CopyPaste.h"
#include "clipboard/ExportByType.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVGroup.h"
#include "document/Undo.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "editing/commands/AlignCommands.h"
#include "editing/commands/CenterOnPage.h"
#include "editing/commands/CurveCommands.h"
#include "editing/commands/GroupCommands.h"
#include "editing/commands/JoinCommand.h"
#include "editing/commands/Magnification.h"
#include "editing/commands/ObjectCommands.h"
#include "editing/tests/BondToolFixture.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/Control.h"
#include "framework/Event.h"
#include "framework/Port.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "graphics/SVSpline.h"
#include "document/selection/DrawingSelections.h"
#include "graphics/TransformSelection.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "shell/AppMain.h"
#include "shell/DocWindow.h"
#include "shell/DrawingAidCommands.h"
#include "shell/MenuSet.h"
#include "shell/MenuState.h"
#include "shell/Menus.h"
#include "shell/SelectionMover.h"
#include "text/SVText.h"
#include "text/TextEditing.h"
#include "text/portable/Ter.h"

namespace {

using docwin::Pump;

// Menu() puts these numbers unchanged into the wParam of WM_COMMAND, so they must equal the
// frame's own command numbers for Undo, Redo and Select All. The other commands used below come as
// named constants from the included headers.
constexpr WPARAM kMenuUndo = 48, kMenuRedo = 49, kMenuSelectAll = 54;

// Fixture for the tests that need a real document window. The frame is shared by the suite, while
// the document, the menus and the recorder are set up afresh for each test. Commands go through
// the frame's window procedure and drags through the document window's, with a scripted event
// source standing in for the mouse. Both run synchronously, so a test can look at the document as
// soon as a helper returns. Coordinates come in three kinds: document units, port pixels, and
// client pixels, which are port pixels less the port's origin.
class ObjectCommandsWindowTest : public ::testing::Test {
protected:
    // Runs once after the last test of the suite. The frame outlives the single tests, and
    // EnsureFrame at the start of SetUp makes sure it is there.
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    // The frame must exist before anything is installed or opened in it, and the menus before the
    // first command is sent. If one of the ASSERTs here fails, GoogleTest skips the test body but
    // still runs TearDown, which therefore does not touch the document pointer.
    void SetUp() override {
        docwin::EnsureFrame();
        Ui_SetRecorder(&recorder);
        ToolState_Reset();
        Document_SetTool(nullptr, TypeToolBond, 1);
        // With fixed lengths and angles off, a dragged bond keeps the length and direction of the
        // drag. The tests count on it: a drag of 60 pixels across is later taken to be 60 *
        // Scale() document units wide.
        Prefs_App().fixedLengths = 0;
        Prefs_App().fixedAngles = 0;
        Prefs_App().checkStructure = 0;
        Export_InstallServices();
        Clipboard_InstallCommands();
        Text_InstallServices();
        SelectionMover_Install();
        ObjectCommands_Install();
        CurveCommands_Register();
        ASSERT_TRUE(Menus_Install());
        ASSERT_EQ(DocWindow_NewDocument(document, nullptr, kWindowDocument, 0), noErr);
        ASSERT_NE(document, nullptr);
        DocWindow_Select(document->Port());
        // The screen scale is 100 %: the magnification tests compute the percentage as base * 100
        // / Scale(), with this value as the base. It is set before the layout of the scroll bars
        // and the first paint, which follow.
        document->CurrentDrawing()->SetScale(App_ScreenScale());
        DocWindow_PageChanged(document);
        DocWindow_LayoutScrollBars(document, 600, 500);
        Repaint();
    }
    // The scripted source goes first, so that closing the documents does not draw on a script
    // object whose scope has ended. The recorder is a member of this fixture and must be unset
    // before the fixture is destroyed.
    void TearDown() override {
        Event_SetSource(nullptr);
        docwin::CloseDocuments();
        // The menu bar goes with the test: later suites' stand-in objects are not for the menus.
        Menus_Uninstall();
        Menus_ResetState();
        Ui_SetRecorder(nullptr);
        Pump();
    }
    // Dropping the offscreen port before invalidating makes the next paint build the picture anew
    // instead of reusing a kept one. UpdateWindow sends WM_PAINT directly, so the window is up to
    // date when this returns.
    void Repaint() {
        document->DropOffscreenPort();
        InvalidateRect(Window(), nullptr, FALSE);
        UpdateWindow(Window());
        Pump();
    }
    HWND Window() const { return document->Port()->window; }
    SVDrawing* Page() const { return document->CurrentDrawing(); }
    // SendMessage returns after the command has been handled, and an lParam of 0 is what a menu
    // choice carries. The message reaches the frame even when the item is greyed. Many commands
    // leave their undo records pending, so tests call CommitPendingUndo before they check the undo
    // depth or code.
    static void Menu(WPARAM command) {
        SendMessageA(App_FramePort()->window, WM_COMMAND, command, 0);
        Pump();
    }
    // Whether the menu pass leaves the item enabled for the front document.
    bool Enabled(int16_t menu, uint16_t command) {
        Menus_Invalidate();
        Menus_Update(document);
        return Menu_IsItemEnabled(Menus_Get(menu), command);
    }
    // A bond dragged from (x, y) by (dx, dy), in pixels from the page's top left corner.
    SVBond* DrawBond(int x, int y, int dx, int dy) {
        const Rect page = Document_DrawingAreaRect(*document);
        const Point origin = Port_GetOrigin(document->Port());
        // The drawing area is in port pixels, so subtracting the port's origin gives client
        // pixels. With the area's left edge at 20 and an origin of 5, x = 60 becomes client column
        // 75.
        const POINT from{page.left - origin.h + x, page.top - origin.v + y};
        std::vector<POINT> path;
        // Thirteen points from start to end in integer steps: for dx = 80 the second lies 80 / 12
        // = 6 pixels along and the last exactly 80. The script takes screen coordinates, whereas
        // the button message below takes client ones.
        for (int i = 0; i <= 12; ++i) {
            POINT p{from.x + dx * i / 12, from.y + dy * i / 12};
            ClientToScreen(Window(), &p);
            path.push_back(p);
        }
        // The pointer jumps to the far end right after the press, then goes through the steps and
        // ends there again, which makes 14 points. Inserting an element of the same vector is
        // allowed: the library must cope with it even when the storage moves.
        path.insert(path.begin() + 1, path.back());
        ScriptedEventSource script(5000, 10);
        // The source must be in place before the button message, because the tool follows the drag
        // inside that SendMessage call. It is taken away again before the local script object goes
        // out of scope.
        Event_SetSource(&script);
        script.ScriptDrag(path, Window());
        SendMessageA(Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        Event_SetSource(nullptr);
        Pump();
        // Closes the drag's undo step, so that each bond is a step of its own and a later Undo of
        // a command does not take the bond with it.
        document->CommitPendingUndo();
        const auto& bonds = Page()->KindList(SVObjectKind::Bond);
        return bonds.empty() ? nullptr : static_cast<SVBond*>(bonds.back());
    }
    // The user's selection becomes the given objects.
    void SelectOnly(const SVObjectSet& objects) {
        for (SVObject* object : Page()->Objects()) object->SetSelected(false);
        for (SVObject* object : objects) object->SetSelected(true);
        Page()->NoteSelectionChanged();
    }
    size_t Count(SVObjectKind kind) const { return Page()->KindList(kind).size(); }
    // Counts by IsGroup and not by the length of the list, so that an entry of the Group kind that
    // is not a user's group, such as a structure's fragment, is not counted.
    size_t Groups() const {
        size_t n = 0;
        for (SVObject* object : Page()->KindList(SVObjectKind::Group)) n += object->IsGroup() ? 1 : 0;
        return n;
    }
    static DRect Bounds(SVObject* object) {
        DRect r{};
        return object->GetBounds(r);
    }
    // The end atoms may lie in either order, so the smaller x is taken. This is the edge of the
    // atom positions and leaves out the width of the drawn line.
    static double Left(const SVBond* b) { return std::min(b->atom1->position.x, b->atom2->position.x); }
    static double CentreX(const SVBond* b) { return (b->atom1->position.x + b->atom2->position.x) / 2; }
    // Document units per pixel, so a larger value means a smaller picture: twice the base is 50 %,
    // half of it 200 %. Adding Scale() to a coordinate moves it by one pixel.
    double Scale() const { return Page()->View()->scale; }
    // Client pixels of a document point.
    POINT Client(const DPoint& p) const {
        const SVViewTransform& view = *Page()->View();
        const Point origin = Port_GetOrigin(document->Port());
        return POINT{View_DocToPixelX(view, p.x) - origin.h, View_DocToPixelY(view, p.y) - origin.v};
    }
    // Looks at the square of 2r + 1 pixels a side around p, 9 pixels for r = 1 and 25 for r = 2,
    // which absorbs rounding in the position of a thin line. Pixels outside the picture are
    // skipped, so a point far outside gives false.
    bool DarkAt(const WindowPixels& shot, POINT p, int r) const {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const int x = p.x + dx, y = p.y + dy;
                if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
                const uint32_t c = shot.pixels[static_cast<size_t>(y) * shot.width + x];
                // Dark means that the three channels add up to less than 288. A grey of 80 gives
                // 240 and counts, a grey of 128 gives 384 and does not; pure red gives 255 and
                // counts too.
                if (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 96) return true;
            }
        return false;
    }
    // Repaints before capturing, so the picture shows the document as it stands and not what an
    // earlier partial paint left. A test that wants the earlier pixels has to capture them before
    // calling this. A failed save is reported, but the picture is still returned.
    WindowPixels Shot(const char* name) {
        Repaint();
        WindowPixels shot = Window_CapturePixels(Window());
        EXPECT_TRUE(Window_SavePng(shot, SKELVANE_EDITING_SHOTS, name));
        return shot;
    }

    // The recorder is handed over by address in SetUp, so it has to live as long as the test.
    UiRecorder recorder;
    Document* document = nullptr;
};

// The chain checked here is bond, fragment, group: Parent() of a bond is its fragment and Parent()
// of the fragment is the group, or null when the structure is free.
TEST_F(ObjectCommandsWindowTest, GroupMakesOneGroupOfTwoStructuresAndUngroupAndUndoTakeItApart) {
    SVBond* first = DrawBond(60, 60, 80, 0);
    SVBond* second = DrawBond(60, 160, 80, 40);
    ASSERT_TRUE(first && second && first != second);
    ASSERT_NE(first->Parent(), second->Parent()) << "two structures, two fragments";
    Menu(kMenuSelectAll);
    EXPECT_TRUE(Enabled(kMenuObject, kCmdGroup));
    EXPECT_FALSE(Enabled(kMenuObject, kCmdUngroup)) << "nothing is grouped yet";

    // Read after Select All, so the difference counts what Group itself adds: exactly one step,
    // whatever number of objects it moves.
    const size_t depth = document->UndoDepth();
    Menu(kCmdGroup);
    document->CommitPendingUndo();
    ASSERT_EQ(Groups(), 1u);
    SVObject* group = first->Parent()->Parent();
    ASSERT_NE(group, nullptr) << "the bond's fragment, not the bond, joins the group";
    EXPECT_TRUE(group->IsGroup());
    EXPECT_EQ(second->Parent()->Parent(), group);
    EXPECT_EQ(document->UndoDepth(), depth + 1);
    EXPECT_EQ(document->UndoCode(), 214) << "Grouping";
    EXPECT_TRUE(Enabled(kMenuObject, kCmdUngroup));

    Menu(kCmdUngroup);
    document->CommitPendingUndo();
    EXPECT_EQ(first->Parent()->Parent(), nullptr);
    EXPECT_EQ(second->Parent()->Parent(), nullptr);
    EXPECT_EQ(Groups(), 0u) << "the emptied group goes";
    EXPECT_EQ(document->UndoCode(), 215) << "Ungrouping";

    Menu(kMenuUndo);
    ASSERT_NE(first->Parent()->Parent(), nullptr) << "Undo of Ungroup brings the group back";
    // The two bonds' groups are compared with each other and not with the earlier pointer, so the
    // test does not ask that Undo brings back the very same object.
    EXPECT_EQ(first->Parent()->Parent(), second->Parent()->Parent());
    Menu(kMenuUndo);
    EXPECT_EQ(first->Parent()->Parent(), nullptr) << "Undo of Group takes it apart";
    EXPECT_EQ(Count(SVObjectKind::Bond), 2u);
}

// Ungroup works on one level: of the three groups the outer one is dissolved, and the two inner
// ones come out of it whole, leaving two. The third structure belongs to no group and is selected
// along with the rest.
TEST_F(ObjectCommandsWindowTest, UngroupFreesInnerGroupsAndKeepsAnIntegralOnesMembers) {
    std::vector<SVBond*> bonds;
    for (int i = 0; i < 3; ++i) bonds.push_back(DrawBond(60, 60 + 70 * i, 80, 0));
    // Two inner groups of the first two structures, the second integral, inside an outer group.
    SVGroup* a = Page()->CreateGroup(-1);
    SVGroup* b = Page()->CreateGroup(-1);
    SVGroup* outer = Page()->CreateGroup(-1);
    // The nesting is built directly on the objects, without menu commands. The commit below closes
    // what the set-up has recorded, so Ungroup starts from a clean undo step.
    bonds[0]->Parent()->SetParentNoUndo(a);
    bonds[1]->Parent()->SetParentNoUndo(b);
    b->integral = 1;
    a->SetParentNoUndo(outer);
    b->SetParentNoUndo(outer);
    document->CommitPendingUndo();
    Menu(kMenuSelectAll);
    Menu(kCmdUngroup);
    document->CommitPendingUndo();
    EXPECT_EQ(a->Parent(), nullptr) << "the inner groups are freed";
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_EQ(bonds[0]->Parent()->Parent(), a) << "a freed inner group is not dissolved";
    EXPECT_EQ(bonds[1]->Parent()->Parent(), b) << "an integral group keeps its members";
    EXPECT_EQ(Groups(), 2u) << "the outer group is dissolved";
}

// Selecting one structure takes it out of the group, which would leave a group with a single
// member. That member has to be released in the same command and the empty group removed.
TEST_F(ObjectCommandsWindowTest, UngroupOfOneOfTwoMembersReleasesTheOtherToo) {
    SVBond* first = DrawBond(60, 60, 80, 0);
    SVBond* second = DrawBond(60, 160, 80, 0);
    Menu(kMenuSelectAll);
    Menu(kCmdGroup);
    document->CommitPendingUndo();
    ASSERT_EQ(Groups(), 1u);
    SelectOnly(SVObjectSet{first, first->atom1, first->atom2});
    EXPECT_TRUE(Enabled(kMenuObject, kCmdUngroup));
    Menu(kCmdUngroup);
    document->CommitPendingUndo();
    EXPECT_EQ(first->Parent()->Parent(), nullptr);
    EXPECT_EQ(second->Parent()->Parent(), nullptr) << "the group's last member is released as well";
    EXPECT_EQ(Groups(), 0u);
}

TEST_F(ObjectCommandsWindowTest, GroupingASelectedGroupWithItsMembersNestsTheGroup) {
    SVBond* first = DrawBond(60, 60, 80, 0);
    SVBond* second = DrawBond(60, 160, 80, 0);
    SVBond* third = DrawBond(60, 260, 80, 0);
    // The atoms are listed with their bonds, and the third structure is left out so that it can
    // stand beside the inner group in the second grouping.
    SelectOnly(SVObjectSet{first, first->atom1, first->atom2, second, second->atom1, second->atom2});
    Menu(kCmdGroup);
    document->CommitPendingUndo();
    SVObject* inner = first->Parent()->Parent();
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(third->Parent()->Parent(), nullptr);
    // The inner group is marked along with its members: it stands for them.
    Menu(kMenuSelectAll);
    Menu(kCmdGroup);
    document->CommitPendingUndo();
    ASSERT_NE(inner->Parent(), nullptr);
    // Afterwards the third bond's fragment and the inner group are siblings under the new group,
    // while the first two fragments stay one level deeper. That makes two groups in all; a flat
    // regrouping would have moved the members out of the inner one.
    EXPECT_EQ(third->Parent()->Parent(), inner->Parent());
    EXPECT_EQ(first->Parent()->Parent(), inner) << "the members stay in their own group";
    EXPECT_EQ(second->Parent()->Parent(), inner);
    EXPECT_EQ(Groups(), 2u);
}

// Bonds drawn once a group exists: one dragged on the free paper between the group's structures,
// and one clicked there, each make a structure of their own outside the group; a bond drawn from
// a grouped atom extends that atom's structure, and so lies in the group with it.
TEST_F(ObjectCommandsWindowTest, BondsDrawnBesideAGroupStayOutOfItAndOneFromItsAtomJoinsIt) {
    SVBond* first = DrawBond(60, 60, 200, 0);
    SVBond* second = DrawBond(60, 260, 200, 0);
    Menu(kMenuSelectAll);
    Menu(kCmdGroup);
    document->CommitPendingUndo();
    SVObject* group = first->Parent()->Parent();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(second->Parent()->Parent(), group);
    Document_SetTool(document, TypeToolBond, 1); // Select All chose the selection tool
    const auto outermost = [](SVObject* o) { return o->GetGroup(true); };

    SVBond* dragged = DrawBond(100, 160, 80, 0);
    // DrawBond returns the last bond of the page even when nothing was drawn, so comparing with
    // the previous bond is what shows that the drag worked.
    ASSERT_NE(dragged, second) << "a bond is drawn inside the group's bounds";
    EXPECT_NE(outermost(dragged), group);
    EXPECT_NE(outermost(dragged->atom1), group);
    EXPECT_NE(outermost(dragged->atom2), group);

    const Rect page = Document_DrawingAreaRect(*document);
    const Point origin = Port_GetOrigin(document->Port());
    POINT click{page.left - origin.h + 100, page.top - origin.v + 200};
    POINT screen = click;
    ClientToScreen(Window(), &screen);
    {
        // A script with a single point is a press and release on the spot. The block ends the
        // script's life right after the source has been unset.
        ScriptedEventSource script(5000, 10);
        Event_SetSource(&script);
        script.ScriptDrag({screen}, Window());
        SendMessageA(Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(click.x, click.y));
        Event_SetSource(nullptr);
    }
    Pump();
    document->CommitPendingUndo();
    SVBond* clicked = static_cast<SVBond*>(Page()->KindList(SVObjectKind::Bond).back());
    ASSERT_NE(clicked, dragged) << "the click draws a bond";
    EXPECT_NE(outermost(clicked), group);

    const POINT end = Client(first->atom2->position);
    // DrawBond wants offsets from the page's corner, so the atom's client position has the same
    // corner taken off that DrawBond adds again. The drag thus starts on the grouped atom itself.
    // Either end of the new bond may be the shared atom, so the next check accepts both.
    SVBond* extension = DrawBond(end.x - (page.left - origin.h), end.y - (page.top - origin.v), 60, 60);
    ASSERT_TRUE(extension->atom1 == first->atom2 || extension->atom2 == first->atom2);
    EXPECT_EQ(extension->Parent(), first->Parent()) << "one structure, one fragment";
    EXPECT_EQ(outermost(extension), group);
    EXPECT_EQ(Groups(), 1u);
}

// The bond is selected without its atoms, yet they have to change places with it; otherwise they
// would stay behind at their former depth.
TEST_F(ObjectCommandsWindowTest, BringToFrontAndSendToBackReorderTheSelectionWithItsEndAtoms) {
    SVBond* low = DrawBond(60, 60, 80, 0);
    SVBond* high = DrawBond(60, 160, 80, 0);
    ASSERT_LT(low->DrawOrder(), high->DrawOrder());
    // Select the first bond alone.
    SelectOnly(SVObjectSet{low});
    EXPECT_TRUE(Enabled(kMenuObject, kCmdBringToFront));
    Menu(kCmdBringToFront);
    document->CommitPendingUndo();
    EXPECT_GT(low->DrawOrder(), high->DrawOrder()) << "the selected bond is on top";
    EXPECT_GT(low->atom1->DrawOrder(), high->DrawOrder()) << "its unlabelled end atoms come along";
    EXPECT_EQ(document->UndoCode(), UndoCode::Move) << "named by its first record";

    Menu(kCmdSendToBack);
    document->CommitPendingUndo();
    EXPECT_LT(low->DrawOrder(), high->DrawOrder());
    // It must lie below the other bond's atom as well as the bond itself, so it is under that
    // whole structure.
    EXPECT_LT(low->DrawOrder(), high->atom1->DrawOrder());
    Menu(kMenuUndo);
    // One Undo takes back Send to Back alone. Bring to Front is a step of its own and remains, so
    // the first bond is on top again and not back at its original place.
    EXPECT_GT(low->DrawOrder(), high->DrawOrder()) << "Undo gives the former order back";

    // With everything selected Send to Back changes nothing.
    Menu(kMenuSelectAll);
    EXPECT_FALSE(Enabled(kMenuObject, kCmdSendToBack));
    // A copy of the order, because Objects() is the live list that the command would change. The
    // command is sent although its item is greyed, and the order has to survive that too.
    std::vector<SVObject*> before(Page()->Objects().begin(), Page()->Objects().end());
    Menu(kCmdSendToBack);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Page()->Objects().begin()));
}

// One bond lies across and one upright, and they are placed so that one atom of each nearly
// coincides. Joining removes one atom, merges the fragments and moves the structure that loses its
// atom so that the two fit exactly.
TEST_F(ObjectCommandsWindowTest, JoinFusesCoincidingAtomsOfTwoStructures) {
    SVBond* first = DrawBond(60, 60, 80, 0);
    SVBond* second = DrawBond(60, 200, 0, 80);
    ASSERT_TRUE(first && second);
    // The second structure laid with its first atom a pixel away from the first bond's end.
    SVAtom* end = first->atom2;
    SVAtom* lying = second->atom1;
    VwTransform shift{};
    // Moves the lying atom to the end atom's place plus one pixel in x, with the same y. The
    // bond's other atom is in the set too, so the structure moves without being stretched.
    Transform_Translate(shift, end->position.x - lying->position.x + Scale(),
                        end->position.y - lying->position.y);
    Objects_TransformSet(shift, SVObjectSet{second, second->atom1, second->atom2});
    document->CommitPendingUndo();
    Page()->RefreshCrossingGrid(Page()->PendingBonds(), 0); // what the idle work does
    // Taken before the join as the reference for the slide: after it this atom should lie one
    // pixel further right, the distance between the two fused atoms.
    const DPoint other = first->atom1->position;
    ASSERT_EQ(Count(SVObjectKind::Atom), 4u);
    Menu(kMenuSelectAll);
    EXPECT_TRUE(Enabled(kMenuObject, kCmdJoin));

    Menu(kCmdJoin);
    document->CommitPendingUndo();
    EXPECT_EQ(document->UndoCode(), kUndoJoin);
    ASSERT_EQ(Count(SVObjectKind::Atom), 3u) << "the two atoms became one";
    EXPECT_EQ(Count(SVObjectKind::Bond), 2u);
    // The atom with the larger ID stays. The choice is written out with both atoms, so this check
    // does not depend on which was created first, whereas the check of the slide below does.
    SVAtom* survivor = end->ID() > lying->ID() ? end : lying;
    EXPECT_EQ(survivor->bonds.size(), 2u) << "the survivor has the bonds of both";
    EXPECT_EQ(first->Parent(), second->Parent()) << "one structure now";
    // The first structure's atom is older, has the smaller ID and goes; its structure slides.
    EXPECT_NEAR(first->atom1->position.x, other.x + Scale(), 1e-6) << "the removed atom's structure slid onto it";
    EXPECT_FALSE(Enabled(kMenuObject, kCmdJoin)) << "nothing left to join";
    EXPECT_EQ(bondfix::RDKitSmilesOfExport("join_ethanes", bondfix::ExportedMolfile(*document)), "CCC")
        << "RDKit reads the two ethanes joined at one atom as propane";
    const WindowPixels shot = Shot("join-atoms");
    // The middle of each bond is checked at its position after the join, with y given first as a
    // DPoint expects.
    EXPECT_TRUE(DarkAt(shot, Client(DPoint{(first->atom1->position.y + first->atom2->position.y) / 2,
                                           (first->atom1->position.x + first->atom2->position.x) / 2}), 1));
    EXPECT_TRUE(DarkAt(shot, Client(DPoint{(second->atom1->position.y + second->atom2->position.y) / 2,
                                           (second->atom1->position.x + second->atom2->position.x) / 2}), 1));

    Menu(kMenuUndo);
    EXPECT_EQ(Count(SVObjectKind::Atom), 4u) << "one Undo separates them again";
    EXPECT_NE(first->Parent(), second->Parent());
}

TEST_F(ObjectCommandsWindowTest, JoinOfTwoBondsLaidOnEachOtherKeepsOneBond) {
    // Two one-bond structures drawn on top of each other: both pairs of atoms fuse, and the bond
    // that the second fusion would double goes with the removed atom.
    SVAtom* a = Page()->CreateAtom(DPoint{1500, 1500}, nullptr, -1);
    SVAtom* n = Page()->CreateAtom(DPoint{1500, 2500}, a->Parent(), -1);
    Page()->CreateBond(a, n, 1, 1, -1, -1, -1);
    SVAtom* b = Page()->CreateAtom(DPoint{1500, 1500}, nullptr, -1);
    SVAtom* m = Page()->CreateAtom(DPoint{1500, 2500}, b->Parent(), -1);
    Page()->CreateBond(b, m, 1, 1, -1, -1, -1);
    // Two atoms of a's structure lying on each other are not joined.
    SVAtom* same = Page()->CreateAtom(DPoint{3000, 3000}, a->Parent(), -1);
    SVAtom* twin = Page()->CreateAtom(DPoint{3000, 3000}, a->Parent(), -1);
    Page()->CreateBond(n, same, 1, 1, -1, -1, -1);
    Page()->CreateBond(same, twin, 1, 1, -1, -1, -1);
    // Commits the construction separately, so that the Undo at the end takes back the join and not
    // the creation of the atoms.
    document->CommitPendingUndo();
    // The join is called directly with the same selection for both arguments. Atoms are therefore
    // compared within one set, and belonging to the same structure is what keeps the last two
    // apart.
    SvSetSelection both(Page(), true, SVObjectSet{a, b, n, m, same, twin});
    Selection_JoinAtoms(both, both);
    document->CommitPendingUndo();
    EXPECT_TRUE(a->IsDeleted()) << "the atoms with the smaller IDs go";
    EXPECT_TRUE(n->IsDeleted());
    EXPECT_FALSE(same->IsDeleted() || twin->IsDeleted());
    EXPECT_EQ(b->bonds.size(), 1u) << "one bond between the survivors";
    EXPECT_EQ(m->bonds.size(), 2u) << "the survivor took the other structure's bond onwards";
    EXPECT_EQ(Count(SVObjectKind::Bond), 3u);
    EXPECT_EQ(Count(SVObjectKind::Atom), 4u);
    document->Undo();
    EXPECT_EQ(Count(SVObjectKind::Atom), 6u) << "one undo step";
    EXPECT_EQ(Count(SVObjectKind::Bond), 4u);
}

// One straight open curve along y = 3000 from x0 to x1: two anchors with their handles, the outer
// ones a little beyond the ends.
SVSpline* StraightCurve(SVDrawing* drawing, double x0, double x1) {
    SVSpline* curve = Drawing_CreateSpline(drawing, -1);
    const double y = 3000;
    curve->SetPoints({{y, x0 - 100}, {y, x0}, {y, x0 + 500}, {y, x1 - 500}, {y, x1}, {y, x1 + 100}});
    curve->SetSelected(true);
    return curve;
}

TEST_F(ObjectCommandsWindowTest, JoinMakesOneCurveOfOpenCurvesNearestEndsFirst) {
    SVSpline* a = StraightCurve(Page(), 0, 2000);
    SVSpline* b = StraightCurve(Page(), 3000, 5000);
    SVSpline* c = StraightCurve(Page(), 5000 + Scale(), 7000); // a pixel from b's end
    // Its start is 1000 units from the end of the third curve, the same gap as between the first
    // two, which are joined. Distance alone would not keep it out; being closed does.
    SVSpline* closed = StraightCurve(Page(), 8000, 9000);
    closed->style = CurveStyle::Closed;
    // Two curves a pixel apart but grouped: they are left out too.
    SVSpline* g1 = StraightCurve(Page(), 10000, 11000);
    SVSpline* g2 = StraightCurve(Page(), 11000 + Scale(), 12000);
    document->CommitPendingUndo();
    SelectOnly(SVObjectSet{g1, g2});
    Menu(kCmdGroup);
    document->CommitPendingUndo();
    ASSERT_NE(g1->GetGroup(true), nullptr);
    SelectOnly(SVObjectSet{a, b, c, closed, g1, g2});
    EXPECT_TRUE(Enabled(kMenuObject, kCmdJoin));
    Menu(kCmdJoin);
    document->CommitPendingUndo();
    EXPECT_EQ(document->UndoCode(), kUndoJoin);
    std::vector<SVSpline*> left;
    // Any of the three may be the survivor, so the test looks for the one that is not deleted
    // instead of naming it.
    for (SVSpline* curve : {a, b, c})
        if (!curve->IsDeleted()) left.push_back(curve);
    ASSERT_EQ(left.size(), 1u) << "three open curves become one";
    EXPECT_FALSE(closed->IsDeleted()) << "a closed curve is left out";
    EXPECT_FALSE(g1->IsDeleted() || g2->IsDeleted()) << "grouped curves are left out";
    EXPECT_EQ(g1->UsedPoints().size(), 6u);
    EXPECT_EQ(g2->UsedPoints().size(), 6u);
    std::vector<DPoint> points = left[0]->UsedPoints();
    // Three curves have six anchors. The pair a pixel apart becomes one, which leaves five anchors
    // with three points each, 15 in all, with the anchors at indices 1, 4, 7, 10 and 13.
    ASSERT_EQ(points.size(), 15u) << "six anchors, the two a pixel apart made one";
    // The joined curve may run from right to left. Its first and last anchors, at index 1 and next
    // to last, tell the direction, and reversing keeps the handle, anchor, handle pattern, so the
    // fixed indices below hold either way.
    if (points[1].x > points[points.size() - 2].x) std::reverse(points.begin(), points.end());
    for (size_t i = 4; i < points.size(); i += 3) EXPECT_GT(points[i].x, points[i - 3].x) << "anchors in chain order";
    EXPECT_DOUBLE_EQ(points[2].x, 500);
    // The first gap runs from 2000 to 3000. It is bridged by a straight piece whose two handles,
    // at indices 5 and 6, both lie in its middle: 2000 + 1000 / 2 = 2500.
    EXPECT_DOUBLE_EQ(points[5].x, 2500) << "the bridge's handles lie half the gap from the ends";
    EXPECT_DOUBLE_EQ(points[6].x, 2500);
    // A gap of one pixel is closed without a bridge: the anchors at 5000 and 5000 + Scale() are
    // replaced by one at their mean.
    EXPECT_NEAR(points[10].x, 5000 + Scale() / 2, 1e-9) << "the near ends meet half way";
    Shot("join-curves");

    Menu(kMenuUndo);
    for (SVSpline* curve : {a, b, c}) EXPECT_FALSE(curve->IsDeleted());
    EXPECT_EQ(a->UsedPoints().size(), 6u);
    EXPECT_EQ(b->UsedPoints().size(), 6u);
    EXPECT_EQ(c->UsedPoints().size(), 6u);
}

TEST_F(ObjectCommandsWindowTest, AlignLeftEdgesAndDistributeCentresMoveWholeStructures) {
    SVBond* a = DrawBond(200, 60, 80, 0);
    SVBond* b = DrawBond(60, 140, 60, 30);
    SVBond* c = DrawBond(120, 240, 100, 0);
    Menu(kMenuSelectAll);
    EXPECT_TRUE(Enabled(kMenuAlign, kCmdAlignLeft));
    EXPECT_TRUE(Enabled(kMenuDistribute, kCmdDistributeHorizontally));
    // The second bond starts furthest left, at 60 pixels, so the edge to align to is its own. The
    // first, at 200, has to move 140 pixels.
    const double leftmost = std::min({Left(a), Left(b), Left(c)});
    // The slanted bond's width is kept to show that it is moved and not squeezed: aligning its
    // atoms one by one would bring this to zero.
    const double length = std::fabs(b->atom2->position.x - b->atom1->position.x);
    Menu(kCmdAlignLeft);
    document->CommitPendingUndo();
    EXPECT_EQ(document->UndoCode(), kUndoAlignment);
    for (SVBond* bond : {a, b, c}) EXPECT_NEAR(Left(bond), leftmost, 1e-6);
    EXPECT_NEAR(std::fabs(b->atom2->position.x - b->atom1->position.x), length, 1e-6) << "structures move whole";
    const WindowPixels shot = Shot("align-left");
    EXPECT_TRUE(DarkAt(shot, Client(DPoint{a->atom1->position.y, CentreX(a)}), 1)) << "drawn at its new place";

    Menu(kMenuUndo);
    // The first bond was 140 pixels right of the leftmost edge when drawn, so being more than 100
    // to the right shows that it is back.
    EXPECT_GT(Left(a), leftmost + 100 * Scale()) << "one Undo moves all back";

    Menu(kMenuSelectAll);
    Menu(kCmdDistributeHorizontally);
    document->CommitPendingUndo();
    EXPECT_EQ(document->UndoCode(), kUndoDistribution);
    // b (60..120), a (200..280), c (120..220) by centres: b, c, a; the gaps between them equal.
    const double gap1 = Left(c) - (Left(b) + 60 * Scale()), gap2 = Left(a) - (Left(c) + 100 * Scale());
    EXPECT_NEAR(gap1, gap2, 1e-6);
}

// The two selected atoms belong to one structure, and aligning them separately would fold it. They
// count as one unit, whose left edge is that of the selected atoms, and the move is applied to the
// whole structure.
TEST_F(ObjectCommandsWindowTest, AligningTwoAtomsOfOneStructureMovesTheStructureAsOneUnit) {
    SVBond* bond = DrawBond(200, 60, 80, 0);
    SVBond* tail = DrawBond(280, 60, 0, 60);
    SVBond* loose = DrawBond(60, 240, 60, 0);
    ASSERT_EQ(bond->atom2, tail->atom1);
    SelectOnly(SVObjectSet{bond->atom1, bond->atom2, loose, loose->atom1, loose->atom2});
    // The loose bond starts at 60 and the other at 200 pixels, so the shift is -140 pixels. The
    // tail's far atom is not selected, yet it must move by the same amount and keep its y.
    const double shift = Left(loose) - Left(bond);
    const DPoint end = tail->atom2->position;
    Menu(kCmdAlignLeft);
    document->CommitPendingUndo();
    EXPECT_NEAR(Left(bond), Left(loose), 1e-6) << "the selected atoms' left edge meets the loose bond's";
    EXPECT_NEAR(tail->atom2->position.x, end.x + shift, 1e-6) << "the unselected rest of the structure came along";
    EXPECT_NEAR(tail->atom2->position.y, end.y, 1e-6);
    Menu(kMenuUndo);
    EXPECT_NEAR(tail->atom2->position.x, end.x, 1e-6);
}

// The selected bond's bounds decide where the centre goes, while the whole structure is what
// moves. The unselected tail therefore hangs off centre but keeps its place relative to the bond.
TEST_F(ObjectCommandsWindowTest, CenterOnPageCentresTheSelectionWithItsWholeStructure) {
    SVBond* bond = DrawBond(40, 40, 80, 0);
    SVBond* tail = DrawBond(120, 40, 0, 60);
    ASSERT_EQ(bond->atom2, tail->atom1) << "the second bond starts on the first bond's end";
    SelectOnly(SVObjectSet{bond});
    EXPECT_TRUE(Enabled(kMenuObject, kCmdCenterOnPage));
    Menu(kCmdCenterOnPage);
    document->CommitPendingUndo();
    const DRect page = document->DrawingArea();
    const DRect moved = Bounds(bond);
    EXPECT_NEAR((moved.left + moved.right) / 2, (page.left + page.right) / 2, 2 * Scale());
    EXPECT_NEAR((moved.top + moved.bottom) / 2, (page.top + page.bottom) / 2, 2 * Scale());
    // The second bond was drawn straight down from the shared atom, so equal x values at its far
    // end show that it was moved and not bent.
    EXPECT_NEAR(tail->atom2->position.x, bond->atom2->position.x, 1e-6) << "the unselected bond came along";
    const size_t depth = document->UndoDepth();
    Menu(kCmdCenterOnPage);
    document->CommitPendingUndo();
    EXPECT_EQ(document->UndoDepth(), depth) << "already centred: nothing moves";
    Shot("center-on-page");
    Menu(kMenuUndo);
    // The bond was drawn 40 pixels from the page's left edge, well below this bound, while the
    // centred position lies far to the right of it.
    EXPECT_LT(bond->atom1->position.x, 200 * Scale());
}

TEST_F(ObjectCommandsWindowTest, CenterOnPageRecordsCrossingsWithTheBondsItLandsOn) {
    SVBond* standing = DrawBond(200, 60, 0, 100);
    SVBond* lying = DrawBond(40, 300, 100, 0);
    ASSERT_TRUE(standing && lying && standing != lying);
    // The upright bond stands across the middle of the page.
    const DRect page = document->DrawingArea();
    VwTransform shift{};
    // The upright bond's atoms share one x, so atom1 serves for the horizontal shift, while the
    // vertical one needs the mean of both y values. Afterwards its middle is the page's centre,
    // which is where the command will put the other bond.
    Transform_Translate(shift, (page.left + page.right) / 2 - standing->atom1->position.x,
                        (page.top + page.bottom) / 2 - (standing->atom1->position.y + standing->atom2->position.y) / 2);
    Objects_TransformSet(shift, SVObjectSet{standing, standing->atom1, standing->atom2});
    // Setting up the upright bond is a step of its own, so the Undo at the end takes back the
    // centring and its crossing and leaves that bond in the middle.
    document->CommitPendingUndo();
    ASSERT_TRUE(lying->crossings.empty());
    SelectOnly(SVObjectSet{lying});
    Menu(kCmdCenterOnPage);
    document->CommitPendingUndo();
    // A crossing is recorded on both bonds, so each side is checked, here and after Undo.
    EXPECT_EQ(lying->crossings.count(standing), 1u) << "the centred bond now crosses the upright one";
    EXPECT_EQ(standing->crossings.count(lying), 1u);
    Menu(kMenuUndo);
    EXPECT_TRUE(lying->crossings.empty()) << "Undo takes the crossing back";
    EXPECT_TRUE(standing->crossings.empty());
}

TEST_F(ObjectCommandsWindowTest, ABondStretchedAcrossAnotherByItsAtomRecordsTheCrossing) {
    SVBond* standing = DrawBond(200, 60, 0, 100);
    SVBond* lying = DrawBond(40, 300, 100, 0);
    ASSERT_TRUE(standing && lying && standing != lying);
    ASSERT_TRUE(lying->crossings.empty());
    // The lying bond's far atom alone moves to where the bond runs through the upright one's middle.
    const DPoint mid{(standing->atom1->position.y + standing->atom2->position.y) / 2,
                     (standing->atom1->position.x + standing->atom2->position.x) / 2};
    const DPoint from = lying->atom2->position;
    VwTransform shift{};
    // The far atom goes to 2 * mid - atom1, which makes mid the midpoint of the stretched bond;
    // the shift is that target less its present place. In pixels, with atom1 at (40, 300) and the
    // middle at (200, 110), the target is (360, -80).
    Transform_Translate(shift, 2 * mid.x - lying->atom1->position.x - from.x,
                        2 * mid.y - lying->atom1->position.y - from.y);
    // The moved set holds the atom but not the bond. The bond still changes shape, so its
    // crossings have to be renewed from the atom's move.
    Objects_TransformSet(shift, SVObjectSet{lying->atom2});
    document->CommitPendingUndo();
    EXPECT_EQ(lying->crossings.count(standing), 1u) << "the stretched bond now crosses the upright one";
    EXPECT_EQ(standing->crossings.count(lying), 1u);
    Menu(kMenuUndo);
    EXPECT_NEAR(lying->atom2->position.x, from.x, 1e-6);
    EXPECT_NEAR(lying->atom2->position.y, from.y, 1e-6);
    EXPECT_TRUE(lying->crossings.empty()) << "Undo takes the crossing back with the position";
    EXPECT_TRUE(standing->crossings.empty());
}

// With one row and three columns the target is the column that holds the selection. On a page 600
// pixels wide a column is 200, the bond runs from 420 to 460, and its centre should come to 500
// instead of the page's 300.
TEST_F(ObjectCommandsWindowTest, CenterOnPageInATemplateGridCentresInTheColumnThatHoldsTheSelection) {
    const Rect page = Page()->View()->DocRectToPixels(document->DrawingArea());
    const int32_t third = (page.right - page.left) / 3;
    SVBond* bond = DrawBond(2 * third + 20, 60, 40, 0);
    ASSERT_NE(bond, nullptr);
    SelectOnly(SVObjectSet{bond});
    // A reference, so that the settings below reach the document, and next to it a copy that is
    // put back as soon as the command has run.
    Document::TemplateGrid& grid = document->Template();
    const Document::TemplateGrid saved = grid;
    grid.paneHeight = 1;
    grid.rows = 1;
    grid.columns = 3;
    Menu(kCmdCenterOnPage);
    grid = saved;
    document->CommitPendingUndo();
    const Rect moved = Page()->View()->DocRectToPixels(Bounds(bond));
    const int32_t column = page.left + 2 * third + third / 2;
    EXPECT_NEAR((moved.left + moved.right) / 2, column, 1) << "centred in the right column, not on the page";
    EXPECT_NEAR((moved.top + moved.bottom) / 2, (page.top + page.bottom) / 2, 1) << "one row: the page's middle";
}

TEST_F(ObjectCommandsWindowTest, MagnifyAndReduceStepThroughTheTableAndUndoRestoresTheView) {
    // Far enough into the page that the window can scroll its centre there.
    DrawBond(400, 350, 80, 0);
    const double base = App_ScreenScale();
    ASSERT_NEAR(Scale(), base, 1e-9);
    EXPECT_FALSE(Enabled(kMenuView, kCmdActualSize)) << "already at actual size";
    Menu(kMenuSelectAll);
    Repaint();
    // A document point taken before the change of scale. It can be converted again afterwards,
    // with the new view, to see where it has come to lie in the window.
    const DPoint centre = Page()->MagnifyCenter();
    Menu(kCmdMagnify);
    EXPECT_NEAR(base * 100 / Scale(), 150, 1e-6);
    // Magnification commits its own undo step, so this test does not call CommitPendingUndo
    // between the commands.
    EXPECT_EQ(document->PendingUndo(), nullptr) << "the change is committed at once";
    EXPECT_EQ(document->UndoCode(), kUndoMagnification);
    // The selection, where Magnify centres, lies in the middle of the window.
    const Rect area = document->GetDrawingAreaInWindow();
    const POINT middle = Client(centre);
    const Point origin = Port_GetOrigin(document->Port());
    // Client() has taken the port's origin off, and the window's drawing area is in port pixels,
    // so it is added back before comparing.
    EXPECT_NEAR(middle.x + origin.h, (area.left + area.right) / 2, 1);
    EXPECT_NEAR(middle.y + origin.v, (area.top + area.bottom) / 2, 1);
    const WindowPixels shot = Shot("magnified");
    EXPECT_TRUE(DarkAt(shot, middle, 2)) << "the bond is drawn at the window's centre";

    Menu(kCmdMagnify);
    EXPECT_NEAR(base * 100 / Scale(), 200, 1e-6);
    Menu(kCmdReduce);
    EXPECT_NEAR(base * 100 / Scale(), 150, 1e-6);
    // The steps so far are 100 to 150, 150 to 200 and 200 to 150. Undo takes back the last one,
    // giving 200, and Redo repeats it, giving 150.
    Menu(kMenuUndo);
    EXPECT_NEAR(base * 100 / Scale(), 200, 1e-6) << "Undo of Reduce";
    Menu(kMenuRedo);
    EXPECT_NEAR(base * 100 / Scale(), 150, 1e-6) << "Redo";
    Menu(kCmdActualSize);
    EXPECT_NEAR(Scale(), base, 1e-9);
    Menu(kCmdFitToWindow);
    // A larger scale value means more document units to a pixel, so the page is shown at less than
    // 100 %.
    EXPECT_GT(Scale(), base) << "a whole page does not fit at 100 %";
}

TEST_F(ObjectCommandsWindowTest, MagnifyWhileEditingATextGivesTheEditorTheNewScale) {
    Document_SetTool(document, TypeToolText, 0);
    const Rect page = Document_DrawingAreaRect(*document);
    const Point origin = Port_GetOrigin(document->Port());
    const POINT at{page.left - origin.h + 200, page.top - origin.v + 150};
    POINT screen = at;
    ClientToScreen(Window(), &screen);
    ScriptedEventSource script(5000, 10);
    Event_SetSource(&script);
    script.SetCursorPos(screen);
    // The release is queued before the press is sent, so any tracking that starts inside the press
    // finds its end at once and the click places the text without a drag.
    script.Post(WM_LBUTTONUP, Window(), screen);
    SendMessageA(Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    Event_SetSource(nullptr);
    for (char c : std::string("abcd")) SendMessageA(Window(), WM_CHAR, static_cast<uint8_t>(c), 1);
    // Ends the typing's undo step, so that Undo further down takes back the magnification and
    // leaves the text open.
    document->CommitPendingUndo();
    Ter* ter = Document_TextEngine(document);
    ASSERT_NE(ter, nullptr);
    const int32_t height = ter->Styles()[0].lineHeight;
    const int32_t width = ter->frame.right - ter->frame.left;
    Menu(kCmdMagnify);
    // The engine is fetched again after every command instead of keeping the old pointer, since a
    // command may end or rebuild the editing.
    ter = Document_TextEngine(document);
    ASSERT_NE(ter, nullptr) << "magnifying does not end the editing";
    EXPECT_NEAR(ter->Styles()[0].lineHeight, height * 3 / 2, 1) << "150 %";
    // The frame is wider than a line is high and is made up of rounded pixel widths, so it gets
    // more tolerance than the line height.
    EXPECT_NEAR(ter->frame.right - ter->frame.left, width * 3 / 2, 4);
    Menu(kMenuUndo);
    ter = Document_TextEngine(document);
    ASSERT_NE(ter, nullptr);
    EXPECT_NEAR(ter->Styles()[0].lineHeight, height, 1) << "Undo of the magnification";
}

TEST_F(ObjectCommandsWindowTest, MagnificationBeyondTheLimitIsClippedAndFlagged) {
    const double base = App_ScreenScale();
    const DRect area = document->DrawingArea();
    const double larger = std::max(area.right - area.left, area.bottom - area.top);
    // The function returns a reference to a flag, which is cleared first so that a true value can
    // come only from the call that follows.
    DocWindow_MagnificationClamped() = false;
    // A scale of base / 100000 asks for 10,000,000 %, far beyond the limit.
    Document_Magnify(document, Page()->MagnifyCenter(), base / 100000);
    EXPECT_TRUE(DocWindow_MagnificationClamped());
    // The limit depends on the page's longer side and is cut down to a whole percent. With 15
    // units to a pixel and a side of 15000 units it would be 3100000 * 15 / 15000 = 3100 %.
    EXPECT_NEAR(base * 100 / Scale(), std::floor(3100000 * base / larger), 1e-6);
    EXPECT_EQ(document->UndoCode(), kUndoMagnification);
    Menu(kMenuUndo);
    EXPECT_NEAR(Scale(), base, 1e-9) << "Undo returns to the former scale";

    // A request within the limit is taken as it stands.
    DocWindow_MagnificationClamped() = false;
    Document_Magnify(document, Page()->MagnifyCenter(), base / 4);
    EXPECT_FALSE(DocWindow_MagnificationClamped());
    EXPECT_NEAR(Scale(), base / 4, 1e-9);
}

TEST_F(ObjectCommandsWindowTest, MagnifyAtTheTopStepAndReduceAtTheBottomStepDoNothing) {
    const double base = App_ScreenScale();
    struct Case {
        int32_t percent;
        WPARAM command;
    };
    for (const Case& c : {Case{800, kCmdMagnify}, Case{12, kCmdReduce}}) {
        // Goes straight to the end step by scale, 800 % being base / 8. This call makes an undo
        // step of its own, so the depth is read after it.
        Document_Magnify(document, Page()->MagnifyCenter(), base * 100 / c.percent);
        ASSERT_NEAR(base * 100 / Scale(), c.percent, 1e-6);
        const size_t depth = document->UndoDepth();
        Menu(c.command);
        EXPECT_NEAR(base * 100 / Scale(), c.percent, 1e-6) << c.percent;
        EXPECT_EQ(document->UndoDepth(), depth) << "no undo step at " << c.percent;
    }
    // Reduce at 12 % leaves the whole page small in the window's middle.
    Shot("reduced-12");
}

TEST_F(ObjectCommandsWindowTest, ActualSizeFromBelowCentresOnTheSelectionAndFromAboveKeepsTheWindowsCentre) {
    // Where the window can scroll its middle at 100 %.
    SVBond* bond = DrawBond(300, 350, 80, 0);
    ASSERT_NE(bond, nullptr);
    const double base = App_ScreenScale();
    // The document point now in the middle of the window. The area is already in port pixels,
    // which the view converts directly, so the origin plays no part here; y comes first in the
    // result.
    const auto middle = [&] {
        const Rect area = document->GetDrawingAreaInWindow();
        const SVViewTransform& view = *Page()->View();
        return DPoint{View_PixelToDocY(view, (area.top + area.bottom) / 2), View_PixelToDocX(view, (area.left + area.right) / 2)};
    };
    SelectOnly(SVObjectSet{bond, bond->atom1, bond->atom2});
    const DPoint selected = Page()->MagnifyCenter();
    // From 50 %: the selection comes to the middle of the window.
    Document_Magnify(document, DPoint{}, base * 2);
    Repaint();
    Menu(kCmdActualSize);
    EXPECT_NEAR(Scale(), base, 1e-9);
    EXPECT_NEAR(middle().x, selected.x, 2 * base);
    EXPECT_NEAR(middle().y, selected.y, 2 * base);
    // From 200 %: what is in the middle stays there.
    const DRect page = document->DrawingArea();
    // Now the page's middle is in the centre of the window while the bond stays selected
    // elsewhere. If Actual Size centred on the selection here too, the check below would fail.
    Document_Magnify(document, DPoint{(page.top + page.bottom) / 2, (page.left + page.right) / 2}, base / 2);
    Repaint();
    const DPoint before = middle();
    Menu(kCmdActualSize);
    EXPECT_NEAR(Scale(), base, 1e-9);
    EXPECT_NEAR(middle().x, before.x, 2 * base);
    EXPECT_NEAR(middle().y, before.y, 2 * base);
}

TEST_F(ObjectCommandsWindowTest, ScrollBarsStepByArrowsAndPagesAndStayStillAtTheirEnds) {
    // Where it stays in view after the scrolling below.
    SVBond* bond = DrawBond(260, 300, 80, 40);
    ASSERT_NE(bond, nullptr);
    SelectOnly(SVObjectSet{});
    ASSERT_TRUE(DocWindow_LayoutScrollBars(document, 415, 400));
    Repaint();
    RECT client{};
    GetClientRect(Window(), &client);
    ASSERT_EQ(client.right, 415);
    const HWND across = Document_WindowFields(document)->hScroll->window;
    const HWND down = Document_WindowFields(document)->vScroll->window;
    // Sends a scroll bar's message as the control does, with the bar's window in lParam and the
    // thumb position in the high word. Validating first empties the update region, so the
    // rectangle returned comes from this one message; it is empty if nothing was invalidated.
    const auto scroll = [&](UINT message, HWND bar, int code, int position = 0) {
        ValidateRect(Window(), nullptr);
        SendMessageA(Window(), message, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(bar));
        RECT dirty{};
        return GetUpdateRect(Window(), &dirty, FALSE) ? dirty : RECT{};
    };
    // Goes to the left end first, so that the starting origin is the end where further steps to
    // the left have no effect.
    scroll(WM_HSCROLL, across, SB_LEFT);
    Pump();
    const Point start = Port_GetOrigin(document->Port());

    // At the left end the left arrow and the page left do nothing, not even a repaint.
    for (int code : {SB_LINELEFT, SB_PAGELEFT}) {
        const RECT dirty = scroll(WM_HSCROLL, across, code);
        EXPECT_TRUE(IsRectEmpty(&dirty)) << code;
        EXPECT_EQ(Port_GetOrigin(document->Port()).h, start.h) << code;
    }
    scroll(WM_HSCROLL, across, SB_PAGERIGHT);
    // A page step is half the visible extent: (415 - 15) / 2 = 200. An arrow then adds 10.
    // Downwards (400 - 15) / 2 is 192 in whole pixels.
    EXPECT_EQ(Port_GetOrigin(document->Port()).h, start.h + 200) << "415 less the bar, halved";
    scroll(WM_HSCROLL, across, SB_LINERIGHT);
    EXPECT_EQ(Port_GetOrigin(document->Port()).h, start.h + 210);
    scroll(WM_VSCROLL, down, SB_PAGEDOWN);
    EXPECT_EQ(Port_GetOrigin(document->Port()).v, start.v + (400 - 15) / 2);
    Pump();

    // A thumb drag: the window repaints whole once the thumb is let go.
    scroll(WM_HSCROLL, across, SB_THUMBTRACK, 120);
    Pump();
    // The release position differs from the tracked one, 50 against 120, so the origin shows that
    // the final message counts.
    const RECT dirty = scroll(WM_HSCROLL, across, SB_THUMBPOSITION, 50);
    EXPECT_EQ(Port_GetOrigin(document->Port()).h, 50) << "the thumb's position";
    EXPECT_TRUE(EqualRect(&dirty, &client)) << "the whole window is redrawn";
    Pump();

    // What the scrolling painted is what a fresh redraw paints.
    const WindowPixels scrolled = Window_CapturePixels(Window());
    const WindowPixels fresh = Shot("scrolled");
    ASSERT_EQ(scrolled.pixels.size(), fresh.pixels.size());
    EXPECT_TRUE(scrolled.pixels == fresh.pixels);
    EXPECT_TRUE(DarkAt(scrolled, Client(DPoint{(bond->atom1->position.y + bond->atom2->position.y) / 2, CentreX(bond)}), 2))
        << "the bond is drawn where the scrolled view puts it";
}

TEST_F(ObjectCommandsWindowTest, WithRulersShownScrollingRepaintsOnlyTheRulerAlongTheAxisThatMoved) {
    SVBond* bond = DrawBond(260, 300, 80, 40);
    ASSERT_NE(bond, nullptr);
    SelectOnly(SVObjectSet{});
    Cmd_ToggleRulers(document);
    ASSERT_TRUE(Document_WindowFields(document)->rulers);
    Repaint();
    const HWND across = Document_WindowFields(document)->hScroll->window;
    const HWND down = Document_WindowFields(document)->vScroll->window;
    // Which bands a scroll leaves to repaint: the top ruler's, the side ruler's, the drawing's.
    struct Dirty {
        bool top, side, drawing;
    };
    // Reads the update region and not its bounding rectangle, since a rectangle may cover a band
    // that the region leaves out. One point stands for each band: (200, 8) for the top ruler, (8,
    // 200) for the side ruler and (200, 200) for the drawing.
    const auto scroll = [&](UINT message, HWND bar, int code) {
        ValidateRect(Window(), nullptr);
        SendMessageA(Window(), message, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(bar));
        // GetUpdateRgn copies into a region that the caller must create and delete. It has to be
        // read before Pump, because painting empties the window's update region.
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        GetUpdateRgn(Window(), region, FALSE);
        const Dirty dirty{PtInRegion(region, 200, 8) != FALSE, PtInRegion(region, 8, 200) != FALSE,
                          PtInRegion(region, 200, 200) != FALSE};
        DeleteObject(region);
        Pump();
        return dirty;
    };
    const Dirty vertical = scroll(WM_VSCROLL, down, SB_LINEDOWN);
    EXPECT_TRUE(vertical.side && vertical.drawing);
    EXPECT_FALSE(vertical.top) << "the ruler across the top keeps its ticks";
    const Dirty horizontal = scroll(WM_HSCROLL, across, SB_LINERIGHT);
    EXPECT_TRUE(horizontal.top && horizontal.drawing);
    EXPECT_FALSE(horizontal.side) << "the ruler down the side keeps its ticks";

    const WindowPixels scrolled = Window_CapturePixels(Window());
    const WindowPixels fresh = Shot("scrolled-rulers");
    ASSERT_EQ(scrolled.pixels.size(), fresh.pixels.size());
    EXPECT_TRUE(scrolled.pixels == fresh.pixels) << "what the scrolling painted is what a fresh redraw paints";
    Cmd_ToggleRulers(document);
}

TEST(MagnificationSteps, NextAndPreviousFollowTheTable) {
    struct Case {
        double percent;
        int32_t next, previous;
    };
    // A 0 means that there is no further step that way. Values off the table go to their
    // neighbours, so 110 gives 150 and 100. Values within half a percent of a step count as that
    // step: 99.5 goes on to 150, not to 100, and 100.5 goes back to 75.
    for (const Case& c : std::vector<Case>{{100, 150, 75}, {110, 150, 100}, {99.5, 150, 75}, {100.5, 150, 75},
                                           {150, 200, 100}, {800, 0, 600}, {12, 25, 0}, {5, 12, 0}})
        EXPECT_EQ(std::make_pair(Magnification_NextStep(c.percent), Magnification_PreviousStep(c.percent)),
                  std::make_pair(c.next, c.previous))
            << c.percent;
}

TEST(MagnificationSteps, FitScaleLeavesAMarginAndFallsBackOnTinyWindows) {
    // A window 30 pixels wide has nothing left after the margin of 35, so the scale stays at 100
    // %.
    EXPECT_DOUBLE_EQ(Magnification_FitScale(15, 30, 500, 15000, 15000), 15);
    // 1000 x 1000 pixels at 100 % into 535 x 435 usable 500 x 400: 40 %.
    EXPECT_DOUBLE_EQ(Magnification_FitScale(15, 535, 435, 15000, 15000), 15 / 0.4);
    // A drawing wider than 32767 pixels at 100 % (40000 into 500): 1 %, not a wrapped width.
    EXPECT_DOUBLE_EQ(Magnification_FitScale(15, 535, 435, 600000, 1500), 15 / 0.01);
    EXPECT_DOUBLE_EQ(Magnification_FitScale(15, 535, 435, 0, 15000), 15) << "a drawing without width";
}

TEST(AlignmentDistribute, OuterUnitsStayAndTheGapsBecomeEqual) {
    std::vector<AlignmentUnit> units(3);
    const double values[] = {100, 0, 10};
    // The units are given out of order on purpose of the check below: the call leaves them sorted
    // by value, so units[0] is afterwards the one at 0. They cover 0 to 110 with 30 taken up,
    // which leaves 80 for two gaps of 40, and the middle unit goes from 10 to 50.
    for (int i = 0; i < 3; ++i) units[i].value = values[i], units[i].extent = 10;
    ASSERT_TRUE(Alignment_Distribute(units));
    EXPECT_DOUBLE_EQ(units[0].target, 0);
    EXPECT_DOUBLE_EQ(units[1].target, 50);
    EXPECT_DOUBLE_EQ(units[2].target, 100);
    units.pop_back();
    EXPECT_FALSE(Alignment_Distribute(units)) << "two units are not distributed";
}

TEST(CenterOnPageTarget, AGridNarrowsToTheCellThatHoldsTheCentre) {
    const Rect page{0, 0, 300, 900};
    // Rect is top, left, bottom, right and Point is vertical first. One row and three columns make
    // cells 300 wide; 700 / 300 gives column 2, from 600 to 900. A point at 2000 would give column
    // 6 and is held to the last one.
    EXPECT_EQ(CenterOnPage_Target(page, Point{100, 700}, 1, 3), (Rect{0, 600, 300, 900}));
    EXPECT_EQ(CenterOnPage_Target(page, Point{100, 2000}, 1, 3), (Rect{0, 600, 300, 900})) << "clamped";
    EXPECT_EQ(CenterOnPage_Target(page, Point{100, 50}, 1, 1), page);
}

} // namespace
