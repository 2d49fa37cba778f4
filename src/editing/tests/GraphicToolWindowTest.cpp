// The graphic tool the way a user works it: presses and drags of the mouse in a document window of
// the program's own frame, through the window's procedure. The graphics made, the undo steps and
// the window's pixels are checked; screenshots go under the build folder (editing-shots).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/AnalysisGraphics.h"
#include "clipboard/CopyPaste.h"
#include "document/AtomGeometry.h"
#include "text/SVAltGroup.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/AtomDrawing.h"
#include "document/ObjectHighlighter.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "editing/tests/BondToolFixture.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "editing/tools/GraphicTool.h"
#include "editing/undo/UndoReplay.h"
#include "framework/Event.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "graphics/SVSpline.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "shell/ContextMenus.h"
#include "shell/DocWindow.h"
#include "shell/MenuSet.h"
#include "shell/MenuState.h"
#include "shell/Menus.h"
#include "text/SVText.h"
#include "text/TextEditing.h"

#include <windows.h>

namespace {

// The item the scripted user picks from the next popup.
uint16_t& PopupPick() {
    static uint16_t pick = 0;
    return pick;
}
uint16_t PickFromPopup(Menu*, Point) { return PopupPick(); }

constexpr int16_t kSolidArrow = 1;
constexpr int16_t kBox = 42;
constexpr int16_t kSquareBrackets = 39;
constexpr int16_t kOrbital = 50;

// A scripted pointer whose Shift key goes down after the press has been read: Shift held while
// dragging, not at the press.
class ShiftWhileDragging : public ScriptedEventSource {
public:
    ShiftWhileDragging() : ScriptedEventSource(5000, 10) {}
    bool on = false;
    POINT CursorPos() override {
        ++reads_;
        return ScriptedEventSource::CursorPos();
    }
    int16_t AsyncKeyState(int32_t key) override {
        if (on && key == VK_SHIFT) return reads_ > 2 ? static_cast<int16_t>(0x8000) : 0;
        return ScriptedEventSource::AsyncKeyState(key);
    }

private:
    int reads_ = 0;
};

class GraphicToolWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        docwin::EnsureFrame();
        Text_InstallServices(); // atoms get their labels from the text layer
        AnalysisGraphics_Install(); // bracket records and the atoms charge symbols belong to
        Ui_SetRecorder(&recorder);
        ToolState_Reset();
        Prefs_App().fixedLengths = 0;
        Prefs_App().fixedAngles = 0;
        ASSERT_EQ(DocWindow_NewDocument(document, nullptr, kWindowDocument, 0), noErr);
        DocWindow_Select(document->Port());
        document->CurrentDrawing()->SetScale(15.0);
        DocWindow_PageChanged(document);
        DocWindow_LayoutScrollBars(document, 600, 500);
        Repaint();
        window = document->Port()->window;
        page = Document_DrawingAreaRect(*document);
        origin = Port_GetOrigin(document->Port());
    }
    void TearDown() override {
        Event_SetSource(nullptr);
        docwin::CloseDocuments();
        Ui_SetRecorder(nullptr);
        docwin::Pump();
    }
    void Repaint() {
        document->DropOffscreenPort();
        InvalidateRect(document->Port()->window, nullptr, FALSE);
        UpdateWindow(document->Port()->window);
        docwin::Pump();
    }
    POINT At(int x, int y) const { return POINT{page.left - origin.h + x, page.top - origin.v + y}; }
    POINT ClientOf(const DPoint& p) const {
        const SVViewTransform& view = *document->CurrentDrawing()->View();
        return POINT{View_DocToPixelX(view, p.x) - origin.h, View_DocToPixelY(view, p.y) - origin.v};
    }
    // A press at from moving in steps to to and released there; a click when they are equal.
    void Mouse(POINT from, POINT to, std::vector<int> keys = {}, bool shiftWhileDragging = false) {
        std::vector<POINT> path;
        const int steps = from.x == to.x && from.y == to.y ? 0 : 12;
        for (int i = 0; i <= steps; ++i) {
            POINT p{from.x + (steps ? (to.x - from.x) * i / steps : 0), from.y + (steps ? (to.y - from.y) * i / steps : 0)};
            ClientToScreen(window, &p);
            path.push_back(p);
        }
        if (steps) path.insert(path.begin() + 1, path.back());
        ShiftWhileDragging script;
        script.on = shiftWhileDragging;
        Event_SetSource(&script);
        for (int key : keys) script.SetKeyDown(key, true);
        script.ScriptDrag(path, window);
        WPARAM flags = MK_LBUTTON;
        for (int key : keys) flags |= key == VK_SHIFT ? MK_SHIFT : 0;
        SendMessageA(window, WM_LBUTTONDOWN, flags, MAKELPARAM(from.x, from.y));
        Event_SetSource(nullptr);
        document->CommitPendingUndo();
    }
    // A right press on the left bracket of the brackets drawn from At(170, 150) to At(330, 250),
    // the bracket popup answering pick.
    void PickFromLeftBracketPopup(uint16_t pick) {
        PopupPick() = pick;
        const POINT at = At(170, 200 - 20);
        SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
        SendMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        docwin::Pump();
        document->CommitPendingUndo();
    }
    // A chain of four carbons drawn along y = 200 at x = 100, 200, 300, 400 of the page.
    std::vector<SVAtom*> FourAtomChain() {
        SVDrawing* drawing = document->CurrentDrawing();
        std::vector<SVAtom*> chain;
        for (int x : {100, 200, 300, 400}) {
            const POINT c = At(x, 200);
            chain.push_back(drawing->CreateAtom(DPoint{(c.y + origin.v) * 15.0, (c.x + origin.h) * 15.0}, nullptr, -1));
        }
        for (size_t i = 0; i + 1 < chain.size(); ++i) drawing->CreateBond(chain[i], chain[i + 1], 1, 1, -1, -1, -1);
        document->CommitPendingUndo();
        return chain;
    }
    std::vector<SVArrow*> Graphics() const {
        std::vector<SVArrow*> out;
        for (SVObject* o : document->CurrentDrawing()->KindList(SVObjectKind::Graphic))
            out.push_back(static_cast<SVArrow*>(o));
        return out;
    }
    void Undo() {
        document->Undo();
        document->CommitPendingUndo();
    }
    WindowPixels Shot(const std::string& name) {
        Repaint();
        WindowPixels pixels = Window_CapturePixels(window);
        Window_SavePng(pixels, SKELVANE_EDITING_SHOTS, name);
        return pixels;
    }
    // The count of blue pixels (the handles of the curve in editing) in a square around a point.
    static int BlueAround(const WindowPixels& s, POINT c, int r) {
        int n = 0;
        for (int y = c.y - r; y <= c.y + r; ++y)
            for (int x = c.x - r; x <= c.x + r; ++x) {
                if (x < 0 || y < 0 || x >= s.width || y >= s.height) continue;
                const uint32_t p = s.pixels[static_cast<size_t>(y) * s.width + x];
                n += (p & 0xFF) > 0xC0 && ((p >> 16) & 0xFF) < 0x40 && ((p >> 8) & 0xFF) < 0x40 ? 1 : 0;
            }
        return n;
    }
    void Command(uint16_t id) {
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        document->CommitPendingUndo();
    }
    static bool Dark(const WindowPixels& s, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int xx = x + dx, yy = y + dy;
                if (xx < 0 || yy < 0 || xx >= s.width || yy >= s.height) continue;
                const uint32_t p = s.pixels[static_cast<size_t>(yy) * s.width + xx];
                if (((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60) return true;
            }
        return false;
    }
    // Dark pixels along the middle three fifths of a segment (of 13 looked at).
    static int DarkAlong(const WindowPixels& s, POINT a, POINT b) {
        int dark = 0;
        for (int i = 4; i <= 16; ++i) dark += Dark(s, a.x + (b.x - a.x) * i / 20, a.y + (b.y - a.y) * i / 20) ? 1 : 0;
        return dark;
    }

    UiRecorder recorder;
    Document* document = nullptr;
    HWND window = nullptr;
    Rect page{};
    Point origin{};
};

TEST_F(GraphicToolWindowTest, ArrowDraggedOutIsDrawnSnapsToTheAxisAndUndoes) {
    Document_SetTool(document, TypeToolArrow, kSolidArrow);
    const POINT tail = At(100, 100), head = At(260, 102); // two pixels off the horizontal
    Mouse(tail, head);
    ASSERT_EQ(Graphics().size(), 1u);
    SVArrow* arrow = Graphics()[0];
    EXPECT_EQ(arrow->code, kSolidArrow);
    EXPECT_EQ(ClientOf(arrow->second).x, tail.x) << "the press point is the tail";
    EXPECT_EQ(ClientOf(arrow->first).x, head.x) << "the head follows the pointer";
    EXPECT_DOUBLE_EQ(arrow->first.y, arrow->second.y) << "within 4 pixels of the horizontal it is horizontal";
    ASSERT_EQ(document->UndoDepth(), 1u);
    const WindowPixels shot = Shot("graphic-tool-arrow");
    EXPECT_GE(DarkAlong(shot, ClientOf(arrow->second), ClientOf(arrow->first)), 12);
    Undo();
    EXPECT_TRUE(Graphics().empty());
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
}

TEST_F(GraphicToolWindowTest, FixedAnglesTurnAnArrowToFifteenDegreeStepsAndAltFreesIt) {
    Prefs_App().fixedAngles = 1;
    Document_SetTool(document, TypeToolArrow, kSolidArrow);
    const POINT tail = At(100, 300), head = At(200, 270); // 16.7 degrees up
    Mouse(tail, head);
    ASSERT_EQ(Graphics().size(), 1u);
    SVArrow* arrow = Graphics()[0];
    const double degrees = std::atan2(arrow->second.y - arrow->first.y, arrow->first.x - arrow->second.x) * 180 / 3.14159265358979323846;
    EXPECT_NEAR(degrees, 15, 1e-6);
    Mouse(At(100, 400), At(200, 370), {VK_MENU}); // Alt frees it
    ASSERT_EQ(Graphics().size(), 2u);
    SVArrow* free = Graphics()[1];
    const double freeDegrees = std::atan2(free->second.y - free->first.y, free->first.x - free->second.x) * 180 / 3.14159265358979323846;
    EXPECT_GT(std::fabs(freeDegrees - 15), 1);
    EXPECT_EQ(Prefs_App().fixedAngles, 1) << "the drags leave the preference as it was";
    EXPECT_EQ(Prefs_App().fixedLengths, 0);
    Prefs_App().fixedAngles = 0;
}

TEST_F(GraphicToolWindowTest, ClickGivesAnArrowOfTwoBondLengthsAndOtherGraphicsNothing) {
    Document_SetTool(document, TypeToolArrow, kSolidArrow);
    const POINT at = At(200, 200);
    Mouse(at, at);
    ASSERT_EQ(Graphics().size(), 1u);
    SVArrow* arrow = Graphics()[0];
    const double bond = arrow->GetSetting(SVSettingId::BondLength).doubleValue;
    EXPECT_DOUBLE_EQ(arrow->first.x - arrow->second.x, 2 * bond);
    EXPECT_DOUBLE_EQ(arrow->first.y, arrow->second.y);
    EXPECT_EQ(ClientOf(arrow->second).x, at.x);

    const size_t steps = document->UndoDepth();
    Document_SetTool(document, TypeToolArrow, kBox);
    Mouse(At(300, 300), At(300, 300));
    EXPECT_EQ(Graphics().size(), 1u) << "a box clicked and not drawn out is removed";
    EXPECT_EQ(document->UndoDepth(), steps) << "and leaves no undo step";
}

TEST_F(GraphicToolWindowTest, BoxWithShiftIsSquareAndItsCornerIsDraggedByItsHandle) {
    Document_SetTool(document, TypeToolArrow, kBox);
    Mouse(At(100, 100), At(220, 160), {}, true);
    ASSERT_EQ(Graphics().size(), 1u);
    SVArrow* box = Graphics()[0];
    EXPECT_DOUBLE_EQ(std::fabs(box->first.x - box->second.x), std::fabs(box->first.y - box->second.y))
        << "Shift makes a new box a square";
    EXPECT_NEAR(std::fabs(box->first.x - box->second.x), 120 * 15.0, 15.0);
    // A Shift-press on the moving corner drags it; the other corner stays, and Shift held keeps
    // the box square.
    const DPoint stays = box->second;
    const POINT corner = ClientOf(box->first);
    const double side = std::fabs(box->first.x - box->second.x);
    Mouse(corner, POINT{corner.x + 40, corner.y + 30}, {VK_SHIFT});
    EXPECT_DOUBLE_EQ(box->second.x, stays.x);
    EXPECT_DOUBLE_EQ(box->second.y, stays.y);
    EXPECT_NEAR(std::fabs(box->first.x - box->second.x), std::fabs(box->first.y - box->second.y), 1e-6);
    EXPECT_GT(std::fabs(box->first.x - box->second.x), side + 30 * 15.0);
    ASSERT_EQ(document->UndoDepth(), 2u);
    EXPECT_EQ(document->UndoCode(), 203) << "Move";
    const WindowPixels shot = Shot("graphic-tool-box");
    EXPECT_GE(DarkAlong(shot, ClientOf(box->second), POINT{ClientOf(box->first).x, ClientOf(box->second).y}), 12);
    Undo();
    EXPECT_EQ(ClientOf(box->first).x, corner.x);
}

// A half-circle arc is drawn out from its first point; a Shift-drag of that end moves it about
// the arc's centre, which stays, with one Move step that undoes.
TEST_F(GraphicToolWindowTest, ArcEndIsDraggedAboutItsCentre) {
    Document_SetTool(document, TypeToolArrow, 36); // 180-degree plain arc
    Mouse(At(200, 200), At(300, 200));
    ASSERT_EQ(Graphics().size(), 1u);
    SVArrow* arc = Graphics()[0];
    EXPECT_EQ(ClientOf(arc->second).x, At(200, 200).x) << "the press point is the centre";
    const DPoint centre = arc->second;
    const POINT end = ClientOf(arc->first);
    EXPECT_TRUE(arc->HitTest(arc->first)) << "its end is on it";
    EXPECT_EQ(arc->PartAt(arc->first), 0);
    Mouse(end, POINT{end.x, end.y - 60}, {VK_SHIFT});
    EXPECT_DOUBLE_EQ(arc->second.x, centre.x);
    EXPECT_DOUBLE_EQ(arc->second.y, centre.y);
    EXPECT_NEAR(ClientOf(arc->first).y, end.y - 60, 1);
    EXPECT_EQ(document->UndoCode(), 203);
    const WindowPixels shot = Shot("graphic-tool-arc");
    EXPECT_TRUE(Dark(shot, ClientOf(arc->first).x, ClientOf(arc->first).y)) << "the arc reaches its moved end";
    document->Undo();
    EXPECT_EQ(ClientOf(arc->first).x, end.x);
}

TEST_F(GraphicToolWindowTest, ArrowHeadDroppedOnItsTailDeletesItInOneStep) {
    Document_SetTool(document, TypeToolArrow, kSolidArrow);
    const POINT tail = At(100, 200), head = At(250, 200);
    Mouse(tail, head);
    ASSERT_EQ(Graphics().size(), 1u);
    Mouse(ClientOf(Graphics()[0]->first), tail, {VK_SHIFT});
    EXPECT_TRUE(Graphics().empty());
    ASSERT_EQ(document->UndoDepth(), 2u);
    Undo();
    ASSERT_EQ(Graphics().size(), 1u);
}

TEST_F(GraphicToolWindowTest, ShiftPressOnNothingBeepsTwiceThenExplains) {
    Document_SetTool(document, TypeToolArrow, kSolidArrow);
    for (int i = 0; i < 3; ++i) Mouse(At(300, 300), At(300, 300), {VK_SHIFT});
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    EXPECT_EQ(recorder.events.back().text.rfind("To use this tool with the Shift key pressed, you must click", 0), 0u);
    EXPECT_TRUE(Graphics().empty());
}

TEST_F(GraphicToolWindowTest, BracketPairBecomesTwoSingleBracketsAndOrbitalSitsOnItsAtom) {
    Document_SetTool(document, TypeToolArrow, kSquareBrackets);
    Mouse(At(100, 100), At(250, 220));
    ASSERT_EQ(Graphics().size(), 2u);
    for (SVArrow* g : Graphics()) EXPECT_EQ(g->code, 74);

    SVAtom* atom = document->CurrentDrawing()->CreateAtom(DPoint{300 * 15.0, 400 * 15.0}, nullptr, 0);
    document->CommitPendingUndo();
    Repaint();
    Document_SetTool(document, TypeToolArrow, kOrbital);
    const POINT on = ClientOf(atom->position);
    Mouse(on, POINT{on.x, on.y - 60});
    ASSERT_EQ(Graphics().size(), 3u);
    SVArrow* orbital = Graphics().back();
    EXPECT_EQ(orbital->code, kOrbital);
    EXPECT_DOUBLE_EQ(orbital->second.x, atom->position.x) << "the orbital hangs on the atom";
    EXPECT_DOUBLE_EQ(orbital->second.y, atom->position.y);
    EXPECT_LT(orbital->first.y, atom->position.y);
    Shot("graphic-tool-brackets-orbital");
}

// Square brackets drawn around the middle of a chain of four atoms: the end atoms, whose bonds
// cross the brackets, become star atoms; undo takes brackets and stars away.
TEST_F(GraphicToolWindowTest, BracketsAroundAChainGiveItsOpenBondsStarAtoms) {
    const std::vector<SVAtom*> chain = FourAtomChain();
    Repaint();
    ASSERT_EQ(ClientOf(chain[0]->position).x, At(100, 200).x);
    Document_SetTool(document, TypeToolArrow, kSquareBrackets);
    Mouse(At(170, 150), At(330, 250));
    ASSERT_EQ(Graphics().size(), 2u);
    for (SVAtom* end : {chain[0], chain[3]}) {
        ASSERT_TRUE(SVAtom::HasLabelText(end));
        EXPECT_EQ(end->Label()->Text(), "*");
    }
    EXPECT_FALSE(SVAtom::HasLabelText(chain[1])) << "an enclosed atom stays as it is";
    Shot("graphic-tool-star-atoms");
    document->Undo();
    EXPECT_TRUE(Graphics().empty());
    EXPECT_FALSE(SVAtom::HasLabelText(chain[0]));
    EXPECT_FALSE(SVAtom::HasLabelText(chain[3]));
}


// A bracket clicked onto a bond where another bracket already stands is moved across that one, to
// its left along its direction, by half the distance from the bond's atom on its right to its
// line; pairing with nothing, it faces the other way. The atom outside the first becomes a star.
TEST_F(GraphicToolWindowTest, BracketClickedWhereAnotherStandsMovesAcrossItAndFacesAway) {
    SVDrawing* drawing = document->CurrentDrawing();
    const auto docAt = [&](int x, int y) {
        const POINT c = At(x, y);
        return DPoint{(c.y + origin.v) * 15.0, (c.x + origin.h) * 15.0};
    };
    SVAtom* a = drawing->CreateAtom(docAt(200, 300), nullptr, -1);
    SVAtom* b = drawing->CreateAtom(docAt(300, 300), nullptr, -1);
    drawing->CreateBond(a, b, 1, 1, -1, -1, -1);
    document->CommitPendingUndo();
    Repaint();
    Document_SetTool(document, TypeToolArrow, kSquareBrackets);
    Mouse(At(270, 300), At(270, 300));
    ASSERT_EQ(Graphics().size(), 1u);
    SVArrow* first = Graphics()[0];
    EXPECT_EQ(first->code, 74) << "a pair clicked on a bond becomes one bracket";
    const double middle = (a->position.x + b->position.x) / 2;
    EXPECT_DOUBLE_EQ(first->first.x, middle);
    EXPECT_DOUBLE_EQ(first->second.x, middle);
    EXPECT_GT(first->first.y, first->second.y) << "unpaired, it runs up the page";
    ASSERT_TRUE(SVAtom::HasLabelText(a));
    EXPECT_EQ(a->Label()->Text(), "*");
    EXPECT_FALSE(SVAtom::HasLabelText(b));

    const size_t depth = document->UndoDepth();
    Mouse(At(225, 300), At(225, 300)); // on the bond, beside the bracket
    ASSERT_EQ(Graphics().size(), 2u);
    SVArrow* second = Graphics()[1];
    const double across = (3 * a->position.x + b->position.x) / 4; // half of b's distance to the first
    EXPECT_DOUBLE_EQ(second->first.x, across);
    EXPECT_DOUBLE_EQ(second->second.x, across);
    EXPECT_GT(second->first.y, second->second.y) << "it pairs with nothing: mirrored";
    EXPECT_DOUBLE_EQ(first->first.x, middle) << "the first stays where it was";
    EXPECT_EQ(document->UndoDepth(), depth + 1);
    const WindowPixels shot = Shot("graphic-tool-bracket-walk");
    EXPECT_GE(DarkAlong(shot, ClientOf(second->first), ClientOf(second->second)), 10);
    EXPECT_GE(DarkAlong(shot, ClientOf(first->first), ClientOf(first->second)), 10);
    Undo();
    EXPECT_EQ(Graphics().size(), 1u);
}

// Brackets drawn around a chain give its open bonds star atoms; the bracket popup's usage
// "MultipleGroup" takes the stars away from both brackets' bonds and "SRU" gives them back, each
// one undo step with the usage.
TEST_F(GraphicToolWindowTest, BracketUsageOfAGroupTakesTheStarsAwayAndAPolymerUsageGivesThemBack) {
    ASSERT_TRUE(Menus_Install());
    ContextMenus_Install();
    ContextMenu_Tracker() = PickFromPopup;
    const std::vector<SVAtom*> chain = FourAtomChain();
    Repaint();
    Document_SetTool(document, TypeToolArrow, kSquareBrackets);
    Mouse(At(170, 150), At(330, 250));
    ASSERT_EQ(Graphics().size(), 2u);
    const auto stars = [&] {
        return int(SVAtom::HasLabelText(chain[0])) + int(SVAtom::HasLabelText(chain[3]));
    };
    ASSERT_EQ(stars(), 2);
    SVArrow* left = Graphics()[0]->first.x < Graphics()[1]->first.x ? Graphics()[0] : Graphics()[1];
    const size_t depth = document->UndoDepth();
    PickFromLeftBracketPopup(1087); // MultipleGroup
    EXPECT_EQ(left->bracketUsage, 16);
    EXPECT_EQ(stars(), 0) << "a group has no open polymer bonds, at either bracket";
    const WindowPixels plain = Shot("graphic-tool-bracket-group");
    EXPECT_EQ(document->UndoDepth(), depth + 1);
    PickFromLeftBracketPopup(1088); // SRU
    EXPECT_EQ(left->bracketUsage, 3);
    EXPECT_EQ(stars(), 2);
    const WindowPixels starred = Shot("graphic-tool-bracket-sru");
    const POINT end = ClientOf(chain[0]->position);
    // The star stands a little above the atom, where its bond does not reach.
    EXPECT_TRUE(Dark(starred, end.x - 1, end.y - 4)) << "the star is drawn at the end atom";
    EXPECT_FALSE(Dark(plain, end.x - 1, end.y - 4)) << "an unlabelled chain end shows nothing";
    Undo();
    EXPECT_EQ(left->bracketUsage, 16);
    EXPECT_EQ(stars(), 0);
    ContextMenu_Tracker() = nullptr;
    Menus_Uninstall();
}

// Square brackets drawn around the middle of a chain and made a repeating unit from their popup,
// as a chemist then edits it: the molfile holds the unit "n" over the two inner atoms with a
// display line for each bracket (the first bracket made once had no ID, so the file named it by
// none), which RDKit reads back with two brackets. Copying it leaves the undo list as it was (the
// copy once left a step that undid nothing); an inner atom moved within the brackets stays in the
// unit; with the inner atoms cleared the unit holds no atom (it once held the star atom beyond the
// far bracket), and Undo brings them back into it.
TEST_F(GraphicToolWindowTest, RepeatingUnitOfTheBracketToolIsWrittenAsItIsDrawnAndEdited) {
    Clipboard_InstallCommands(); // Copy and Clear
    ASSERT_TRUE(Menus_Install());
    ContextMenus_Install();
    ContextMenu_Tracker() = PickFromPopup;
    const std::vector<SVAtom*> chain = FourAtomChain();
    Repaint();
    Document_SetTool(document, TypeToolArrow, kSquareBrackets);
    Mouse(At(170, 150), At(330, 250));
    ASSERT_EQ(Graphics().size(), 2u);
    for (SVArrow* bracket : Graphics()) EXPECT_GT(bracket->ID(), 0) << "every bracket has an ID a file can name";
    PickFromLeftBracketPopup(1088); // SRU
    ContextMenu_Tracker() = nullptr;

    const std::string drawn = bondfix::ExportedMolfile(*document);
    size_t displayLines = 0;
    for (size_t at = drawn.find("M  SDI"); at != std::string::npos; at = drawn.find("M  SDI", at + 1)) ++displayLines;
    EXPECT_EQ(displayLines, 2u) << drawn;
    EXPECT_EQ(bondfix::RDKitSmilesOfExport("bracket_sru", drawn), "*CC* SRU n atoms 2,3 brackets 2");

    const size_t steps = document->UndoDepth();
    const int32_t last = document->UndoCode();
    Command(51); // Copy
    EXPECT_EQ(document->UndoDepth(), steps) << "a copy is no step of the undo list";
    EXPECT_EQ(document->UndoCode(), last);

    Document_SetTool(document, TypeToolLasso, 1); // marquee
    const POINT inner = ClientOf(chain[1]->position);
    Mouse(inner, POINT{inner.x, inner.y + 20}); // an unselected atom dragged alone, within the brackets
    ASSERT_EQ(ClientOf(chain[1]->position).y, inner.y + 20);
    EXPECT_NE(bondfix::ExportedMolfile(*document).find("M  SAL   1  2   2   3"), std::string::npos)
        << "the moved atom is still in the unit";
    Undo();
    ASSERT_EQ(ClientOf(chain[1]->position).y, inner.y);

    for (SVAtom* atom : {chain[1], chain[2]}) { // each inner atom alone, its bonds going with it
        const POINT at = ClientOf(atom->position);
        Mouse(POINT{at.x - 15, at.y - 15}, POINT{at.x + 15, at.y + 15});
        ASSERT_FALSE(atom->SelectedParts().IsEmpty());
        Command(53); // Clear
        ASSERT_TRUE(atom->IsDeleted());
    }
    const std::string emptied = bondfix::ExportedMolfile(*document);
    EXPECT_EQ(emptied.find("M  SAL"), std::string::npos) << "no atom lies between the brackets:\n" << emptied;
    EXPECT_EQ(bondfix::RDKitSmilesOfExport("bracket_sru_emptied", emptied), "*.* SRU n atoms  brackets 2");
    UpdateWindow(window);
    docwin::Pump();
    const WindowPixels painted = Window_CapturePixels(window);
    const WindowPixels redrawn = Shot("graphic-tool-bracket-sru-emptied");
    EXPECT_TRUE(painted.pixels == redrawn.pixels) << "the window matches a fresh redraw";
    Undo();
    Undo();
    EXPECT_FALSE(chain[1]->IsDeleted());
    EXPECT_FALSE(chain[2]->IsDeleted());
    EXPECT_EQ(bondfix::MolfileBody(bondfix::ExportedMolfile(*document)), bondfix::MolfileBody(drawn))
        << "Undo gives the unit back as it was drawn";
    Menus_Uninstall();
}

// The repeating unit's "n", chosen from the popup of the left bracket of a pair drawn around a
// chain, stands at the lower right of the right-hand bracket, as a chemist writes it (it once
// stood at the lower left of the left bracket); the window shows it there and matches a redraw.
TEST_F(GraphicToolWindowTest, RepeatingUnitLabelStandsAtTheLowerRightOfTheRightBracket) {
    ASSERT_TRUE(Menus_Install());
    ContextMenus_Install();
    ContextMenu_Tracker() = PickFromPopup;
    FourAtomChain();
    Repaint();
    Document_SetTool(document, TypeToolArrow, kSquareBrackets);
    Mouse(At(170, 150), At(330, 250));
    ASSERT_EQ(Graphics().size(), 2u);
    SVArrow* left = Graphics()[0]->first.x < Graphics()[1]->first.x ? Graphics()[0] : Graphics()[1];
    SVArrow* right = left == Graphics()[0] ? Graphics()[1] : Graphics()[0];
    PickFromLeftBracketPopup(1088); // SRU
    ContextMenu_Tracker() = nullptr;
    ASSERT_EQ(left->bracketUsage, 3);

    SVObject* tag = nullptr;
    for (SVArrow* bracket : {left, right})
        if (SVObject* found = bracket->FindTag("bracketusage"); found && found->IsVisible()) tag = found;
    ASSERT_NE(tag, nullptr) << "the unit shows its label";
    DRect box;
    tag->GetBounds(box);
    const double rightEdge = std::max(right->first.x, right->second.x);
    const double lowEnd = std::max(right->first.y, right->second.y), highEnd = std::min(right->first.y, right->second.y);
    EXPECT_GE(box.left, rightEdge) << "beyond the right-hand bracket";
    EXPECT_GT((box.top + box.bottom) / 2, (lowEnd + highEnd) / 2) << "at its lower end";
    EXPECT_LE(box.top, lowEnd);

    UpdateWindow(window);
    docwin::Pump();
    const WindowPixels painted = Window_CapturePixels(window);
    const WindowPixels redrawn = Shot("graphic-tool-bracket-sru-label");
    EXPECT_TRUE(painted.pixels == redrawn.pixels) << "the window matches a fresh redraw";
    const auto inkIn = [&](const POINT& a, const POINT& b) { // pixels not white
        int dark = 0;
        for (int y = a.y; y <= b.y; ++y)
            for (int x = a.x; x <= b.x; ++x)
                dark += (redrawn.pixels[static_cast<size_t>(y) * redrawn.width + x] & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
        return dark;
    };
    const POINT labelFrom = ClientOf(DPoint{box.top, box.left}), labelTo = ClientOf(DPoint{box.bottom, box.right});
    EXPECT_GT(inkIn(labelFrom, labelTo), 0) << "the label is drawn at the lower right";
    const double leftEdge = std::min(left->first.x, left->second.x);
    const POINT besideLeft = ClientOf(DPoint{lowEnd, leftEdge});
    EXPECT_EQ(inkIn(POINT{besideLeft.x - 12, besideLeft.y - 12}, POINT{besideLeft.x - 3, besideLeft.y + 4}), 0)
        << "nothing at the lower left of the left bracket";

    // The right-hand bracket moved further right on its own: the label goes with it.
    Document_SetTool(document, TypeToolLasso, 1); // marquee
    const POINT top = ClientOf(DPoint{highEnd, rightEdge}), bottom = ClientOf(DPoint{lowEnd, rightEdge});
    Mouse(POINT{top.x - 12, top.y - 10}, POINT{bottom.x + 4, bottom.y + 4}); // a marquee round it alone
    ASSERT_FALSE(right->SelectedParts().IsEmpty());
    for (int i = 0; i < 10; ++i) { // nudged to the right with the arrow key
        SendMessageA(window, WM_KEYDOWN, VK_RIGHT, 1);
        docwin::Pump();
    }
    document->CommitPendingUndo();
    const double movedEdge = std::max(right->first.x, right->second.x);
    ASSERT_GT(movedEdge, rightEdge) << "the bracket moved";
    tag->GetBounds(box);
    EXPECT_GE(box.left, movedEdge) << "the label follows the right-hand bracket";
    UpdateWindow(window);
    docwin::Pump();
    const WindowPixels afterMove = Window_CapturePixels(window);
    EXPECT_TRUE(afterMove.pixels == Shot("graphic-tool-bracket-sru-label-moved").pixels)
        << "the window matches a fresh redraw after the move";
    Undo();
    ASSERT_EQ(std::max(right->first.x, right->second.x), rightEdge);
    UpdateWindow(window);
    docwin::Pump();
    const WindowPixels afterUndo = Window_CapturePixels(window);
    EXPECT_TRUE(afterUndo.pixels == Shot("graphic-tool-bracket-sru-label-undone").pixels)
        << "the window matches a fresh redraw after Undo";
    tag->GetBounds(box);
    EXPECT_GE(box.left, rightEdge);
    EXPECT_LT(box.left, movedEdge) << "and comes back with it on Undo";
    Menus_Uninstall();
}

// Records the boxes a highlighter is handed.
class BoxLog : public ObjectHighlighter {
public:
    void HighlightPolygonArea(SVDrawing*, const VwPolygon&) override {}
    void HighlightRectArea(SVDrawing*, const Rect& r) override { boxes.push_back(r); }
    void HighlightPolygonOutline(SVDrawing*, const VwPolygon&) override {}
    void HighlightRectOutline(SVDrawing*, const Rect& r) override { boxes.push_back(r); }
    bool Holds(int32_t h, int32_t v) const {
        for (const Rect& r : boxes)
            if (r.left <= h && h < r.right && r.top <= v && v < r.bottom) return true;
        return false;
    }
    std::vector<Rect> boxes;
};

// With a bracket tool in hand, a bracket under the pointer is highlighted with the bracket it pairs
// with and the atoms it encloses; with another tool only its own handles show.
TEST_F(GraphicToolWindowTest, BracketToolHighlightsTheBracketsPartnerAndWhatItEncloses) {
    SVDrawing* drawing = document->CurrentDrawing();
    const std::vector<SVAtom*> chain = FourAtomChain();
    Document_SetTool(document, TypeToolArrow, kSquareBrackets);
    Mouse(At(170, 150), At(330, 250));
    ASSERT_EQ(Graphics().size(), 2u);
    SVArrow* left = Graphics()[0]->first.x < Graphics()[1]->first.x ? Graphics()[0] : Graphics()[1];
    SVArrow* right = left == Graphics()[0] ? Graphics()[1] : Graphics()[0];
    const SVViewTransform& view = *drawing->View();
    const auto holds = [&](const BoxLog& log, const DPoint& p) {
        return log.Holds(View_DocToPixelX(view, p.x), View_DocToPixelY(view, p.y));
    };
    BoxLog log;
    left->VisitHitBoxes(log);
    EXPECT_TRUE(holds(log, right->first)) << "the partner's handles";
    EXPECT_TRUE(holds(log, right->second));
    EXPECT_TRUE(holds(log, chain[1]->position)) << "the enclosed atoms";
    EXPECT_TRUE(holds(log, chain[2]->position));
    EXPECT_FALSE(holds(log, chain[0]->position)) << "not the star atoms outside";
    EXPECT_FALSE(holds(log, chain[3]->position));
    EXPECT_TRUE(right->HotParts().IsEmpty()) << "the partner's marked part is given back";
    // The pointer over the bracket: its partner's handles and the enclosed atoms light up.
    const POINT over = ClientOf(DPoint{(left->first.y + left->second.y) / 2, left->first.x});
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
    docwin::Pump();
    const WindowPixels lit = Window_CapturePixels(window);
    Window_SavePng(lit, SKELVANE_EDITING_SHOTS, "graphic-tool-bracket-hover");
    const auto inked = [&](const SVAtom* atom) { // off the bond's row, inside the box
        const POINT p = ClientOf(atom->position);
        return (lit.pixels[static_cast<size_t>(p.y - 2) * lit.width + p.x] & 0xFFFFFF) != 0xFFFFFF;
    };
    EXPECT_TRUE(inked(chain[1])) << "the enclosed atoms' boxes are drawn";
    EXPECT_TRUE(inked(chain[2]));
    document->SetHoverObject(nullptr);
    Document_SetTool(document, TypeToolLasso, 0);
    BoxLog plain;
    left->VisitHitBoxes(plain);
    EXPECT_EQ(plain.boxes.size(), 2u) << "another tool: the bracket's own two handles";
}

// A charge drawn beside a labelled atom, not on it, belongs to the atom: the atom's label is
// parsed again and shows the hydrogens the charged atom has ("NH2" becomes "NH3").
TEST_F(GraphicToolWindowTest, ChargeDrawnBesideALabelChargesItsAtom) {
    kvCore_Init();
    ASSERT_EQ(docwin::LoadElementTable(), 0);
    SVDrawing* drawing = document->CurrentDrawing();
    const POINT c = At(300, 300), o = At(360, 300);
    SVAtom* n = drawing->CreateAtom(DPoint{(c.y + origin.v) * 15.0, (c.x + origin.h) * 15.0}, nullptr, -1);
    SVAtom* carbon = drawing->CreateAtom(DPoint{(o.y + origin.v) * 15.0, (o.x + origin.h) * 15.0}, nullptr, -1);
    drawing->CreateBond(n, carbon, 1, 1, -1, -1, -1);
    ASSERT_NE(n->CreateLabel(nullptr), nullptr);
    n->Label()->SetText("NH2");
    n->nodeType = NodeType::LabelAuto;
    SVAtom::ReparseLabel(n, nullptr);
    document->CommitPendingUndo();
    Repaint();
    ASSERT_EQ(n->Label()->Text(), "NH2");
    const double size = n->GetSetting(SVSettingId::LabelSize).doubleValue;
    const DRect box = n->Label()->CharBox(0);
    const POINT press = ClientOf(DPoint{box.top + size / 2, box.left - size / 2});
    Document_SetTool(document, TypeToolArrow, 77); // plus
    Mouse(press, press);
    ASSERT_EQ(Graphics().size(), 1u);
    EXPECT_EQ(n->Label()->Text(), "NH3") << "the plus beside the label is the atom's";
    Shot("graphic-tool-charge-beside-label");
}

// The label of an atom whose one bond is an off-centre double bond sits between the bond's two
// lines: moved across the bond from where a single bond would leave it.
TEST_F(GraphicToolWindowTest, LabelAtAnOffCentreDoubleBondSitsBetweenItsLines) {
    SVDrawing* drawing = document->CurrentDrawing();
    const auto docAt = [&](int x, int y) {
        const POINT c = At(x, y);
        return DPoint{(c.y + origin.v) * 15.0, (c.x + origin.h) * 15.0};
    };
    std::vector<SVAtom*> oxygens;
    for (int8_t order : {1, 2}) {
        const int y = order == 1 ? 200 : 300;
        SVAtom* carbon = drawing->CreateAtom(docAt(200, y), nullptr, -1);
        SVAtom* oxygen = drawing->CreateAtom(docAt(260, y), nullptr, -1);
        // The double bond with its second line on one side, as the user placed it (9).
        drawing->CreateBond(carbon, oxygen, order, order == 2 ? 9 : 1, -1, -1, -1);
        ASSERT_NE(oxygen->CreateLabel(nullptr), nullptr);
        oxygen->Label()->SetText("O");
        oxygen->MarkChanged();
        oxygens.push_back(oxygen);
    }
    document->CommitPendingUndo();
    Repaint();
    const auto rise = [](SVAtom* atom) {
        return static_cast<SVText*>(atom->LabelObject())->Position().y - atom->position.y;
    };
    const double across = Atom_IndicatorAnchor(*oxygens[1]).y - oxygens[1]->position.y;
    EXPECT_NE(across, 0);
    EXPECT_NEAR(rise(oxygens[1]) - rise(oxygens[0]), across, 1e-6);
    Shot("graphic-tool-carbonyl-label");
}

// A charge pressed on an atom starts beside it, opposite its bond, and the drag moves it round
// the atom at one distance.
TEST_F(GraphicToolWindowTest, ChargeSymbolOrbitsTheAtomItWasPressedOn) {
    SVDrawing* drawing = document->CurrentDrawing();
    const auto docAt = [&](int x, int y) {
        const POINT c = At(x, y);
        return DPoint{(c.y + origin.v) * 15.0, (c.x + origin.h) * 15.0};
    };
    SVAtom* atom = drawing->CreateAtom(docAt(300, 300), nullptr, -1);
    SVAtom* other = drawing->CreateAtom(docAt(360, 300), nullptr, -1);
    drawing->CreateBond(atom, other, 1, 1, -1, -1, -1);
    document->CommitPendingUndo();
    Repaint();
    Document_SetTool(document, TypeToolArrow, 64); // circled plus
    const POINT on = ClientOf(atom->position);
    Mouse(on, POINT{on.x, on.y - 80});
    ASSERT_EQ(Graphics().size(), 1u);
    SVArrow* charge = Graphics()[0];
    const DPoint centre{(charge->first.y + charge->second.y) / 2, (charge->first.x + charge->second.x) / 2};
    EXPECT_LT(centre.y, atom->position.y - 15.0) << "dragged up, it sits above the atom";
    EXPECT_NEAR(centre.x, atom->position.x, 15.0 * 2);
    const double radius = Geom_Distance(centre, atom->position);
    EXPECT_LT(radius, 40 * 15.0) << "at the orbit, not at the pointer";
    Mouse(ClientOf(charge->first), ClientOf(charge->first), {VK_SHIFT}); // a Shift-click leaves it
    Shot("graphic-tool-charge");
    document->Undo();
    document->Undo();
    EXPECT_TRUE(Graphics().empty());
}

// A charge pressed on the "C" of "Cl", whose bond goes straight down, sits straight above the box
// of both letters; with the bond going straight up it sits below.
TEST_F(GraphicToolWindowTest, ChargeOnATwoLetterLabelSitsAboveOrBelowItsBox) {
    SVDrawing* drawing = document->CurrentDrawing();
    const auto docAt = [&](int x, int y) {
        const POINT c = At(x, y);
        return DPoint{(c.y + origin.v) * 15.0, (c.x + origin.h) * 15.0};
    };
    for (const bool bondUp : {false, true}) {
        SVAtom* atom = drawing->CreateAtom(docAt(bondUp ? 400 : 200, 300), nullptr, -1);
        SVAtom* other = drawing->CreateAtom(docAt(bondUp ? 400 : 200, bondUp ? 240 : 360), nullptr, -1);
        drawing->CreateBond(atom, other, 1, 1, -1, -1, -1);
        ASSERT_NE(atom->CreateLabel(nullptr), nullptr);
        atom->Label()->SetText("Cl");
        atom->MarkChanged();
        document->CommitPendingUndo();
        Repaint();
        const DRect c = atom->Label()->CharBox(0), l = atom->Label()->CharBox(1);
        const DRect box = DRect_Union(c, l);
        Document_SetTool(document, TypeToolArrow, 64);
        const POINT on = ClientOf(DRect_Centre(c));
        Mouse(on, on);
        ASSERT_FALSE(Graphics().empty());
        SVArrow* charge = Graphics().back();
        const DPoint centre{(charge->first.y + charge->second.y) / 2, (charge->first.x + charge->second.x) / 2};
        DRect b;
        charge->GetBounds(b);
        const double pixel = 15.0;
        const DPoint boxCentre{(box.top + pixel + box.bottom) / 2, (box.left + pixel + box.right) / 2};
        const double r = ((b.bottom - b.top) + std::max(box.right - box.left - pixel, box.bottom - box.top - pixel)) / 2;
        EXPECT_NEAR(centre.x, boxCentre.x, pixel) << bondUp;
        EXPECT_NEAR(centre.y, bondUp ? boxCentre.y + r : boxCentre.y - r, 2 * pixel) << bondUp;
    }
    Shot("graphic-tool-charge-label");
}

// The Curves commands on a selection: Bold goes to every selected curve and box unless all have
// it, then comes off all of them; Plain takes every style away; each is one undo step.
TEST_F(GraphicToolWindowTest, CurvesCommandsStyleTheSelectedCurvesAndGraphicsTogether) {
    SVDrawing* drawing = document->CurrentDrawing();
    SVSpline* plain = Drawing_CreateSpline(drawing, -1);
    SVSpline* bold = Drawing_CreateSpline(drawing, -1);
    plain->SetPoints({{3000, 1500}, {3000, 1500}, {1500, 3000}, {3000, 4500}, {3000, 4500}, {3000, 4500}});
    bold->SetPoints({{4500, 1500}, {4500, 1500}, {3000, 3000}, {4500, 4500}, {4500, 4500}, {4500, 4500}});
    bold->style = CurveStyle::Bold | CurveStyle::Dashed;
    SVArrow* box = Drawing_CreateGraphic(drawing, kBox, -1);
    box->SetPoints(DPoint{1500, 6000}, DPoint{4500, 9000});
    for (SVObject* o : std::vector<SVObject*>{plain, bold, box}) o->SetSelected(true);
    document->CommitPendingUndo();
    const size_t steps = document->UndoDepth();
    Command(194); // Bold
    EXPECT_EQ(plain->style, CurveStyle::Bold) << "one lacked Bold: all get it";
    EXPECT_EQ(bold->style, CurveStyle::Bold | CurveStyle::Dashed);
    EXPECT_NE(GraphicType_Flags(box->code) & GraphicFlag::Bold, 0u) << "the box becomes its bold form";
    Menus_Update(document);
    Command(194);
    EXPECT_EQ(plain->style, 0) << "all had Bold: it comes off";
    EXPECT_EQ(GraphicType_Flags(box->code) & GraphicFlag::Bold, 0u);
    Command(192); // Plain
    EXPECT_EQ(bold->style, 0);
    EXPECT_EQ(box->code, kBox);
    EXPECT_EQ(document->UndoDepth(), steps + 3);
    document->Undo();
    EXPECT_EQ(bold->style, CurveStyle::Dashed);
}

// The popup of a curve carries the Curves items with the marks and greyed items of the Curves
// menu: a bold curve shows Bold checked and Dashed open; Plain picked from the popup takes the
// style away in one undo step.
TEST_F(GraphicToolWindowTest, CurvePopupOffersTheCurvesItemsWithTheirMarks) {
    ASSERT_TRUE(Menus_Install());
    ContextMenus_Install();
    static uint8_t boldMark, plainMark;
    static int16_t shown;
    static bool dashedOpen;
    ContextMenu_Tracker() = [](Menu* popup, Point) -> uint16_t {
        shown = popup ? popup->menuId : 0;
        boldMark = popup ? Menu_GetItemMark(popup, 194) : 0;
        plainMark = popup ? Menu_GetItemMark(popup, 192) : 0;
        dashedOpen = popup && Menu_IsItemEnabled(popup, 193);
        return 192; // Plain
    };
    SVSpline* curve = Drawing_CreateSpline(document->CurrentDrawing(), -1);
    curve->SetPoints({{3000, 1500}, {3000, 1500}, {1500, 3000}, {3000, 4500}, {3000, 4500}, {3000, 4500}});
    curve->style = CurveStyle::Bold;
    document->CommitPendingUndo();
    Repaint();
    const size_t steps = document->UndoDepth();
    Document_SetTool(document, TypeToolLasso, 0);
    const POINT at = ClientOf(DPoint{3000, 1500});
    SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    docwin::Pump();
    document->CommitPendingUndo();
    EXPECT_EQ(shown, 75) << "the Curve popup";
    EXPECT_EQ(boldMark, kMarkCheck);
    EXPECT_EQ(plainMark, kMarkNone);
    EXPECT_TRUE(dashedOpen);
    EXPECT_EQ(curve->style, 0) << "Plain from the popup";
    EXPECT_EQ(document->UndoDepth(), steps + 1);
    ContextMenu_Tracker() = nullptr;
    Menus_Uninstall();
}

// A right press on another curve while the pen edits one moves the editing there: the Curve popup
// is shown, the handles move to the curve pressed in the window as a fresh redraw draws it, and no
// undo step is made; a right press on the curve in editing leaves it so.
TEST_F(GraphicToolWindowTest, RightPressOnAnotherCurveMovesTheEditingToIt) {
    ASSERT_TRUE(Menus_Install());
    ContextMenus_Install();
    static int16_t shown;
    static bool boldOffered;
    ContextMenu_Tracker() = [](Menu* popup, Point) -> uint16_t {
        shown = popup ? popup->menuId : 0;
        boldOffered = popup && Menu_IsItemEnabled(popup, 194);
        return 0; // dismissed
    };
    Document_SetTool(document, TypeToolSpline, 0);
    const POINT a = At(100, 300), b = At(260, 300);
    Mouse(a, a);
    Mouse(b, b);
    SVSpline* drawn = Curves_ActiveCurve(document->CurrentDrawing());
    ASSERT_NE(drawn, nullptr);
    SVSpline* other = Drawing_CreateSpline(document->CurrentDrawing(), -1);
    other->SetPoints({{3000, 1500}, {3000, 1500}, {1500, 3000}, {3000, 4500}, {3000, 4500}, {3000, 4500}});
    document->CommitPendingUndo();
    Repaint();
    const size_t steps = document->UndoDepth();
    const auto rightPress = [&](POINT at) {
        shown = 0;
        SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
        SendMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        docwin::Pump();
        document->CommitPendingUndo();
    };
    const POINT otherEnd = ClientOf(DPoint{3000, 1500});
    rightPress(otherEnd);
    EXPECT_EQ(shown, 75) << "the Curve popup";
    EXPECT_TRUE(boldOffered) << "its items are offered for the curve in editing, though no curve is selected";
    EXPECT_EQ(Curves_ActiveCurve(document->CurrentDrawing()), other) << "the curve pressed is in editing";
    EXPECT_FALSE(drawn->active);
    EXPECT_TRUE(other->SelectedParts().IsEmpty()) << "editing, not selected";
    EXPECT_EQ(document->UndoDepth(), steps);
    const WindowPixels painted = Window_CapturePixels(window);
    const WindowPixels redrawn = Shot("curve-editing-moved-by-right-press");
    EXPECT_TRUE(painted.pixels == redrawn.pixels) << "the window matches a fresh redraw";
    EXPECT_GE(BlueAround(redrawn, otherEnd, 3), 9) << "the handles of the curve pressed";
    EXPECT_EQ(BlueAround(redrawn, a, 3), 0) << "none left on the curve drawn";

    rightPress(otherEnd);
    EXPECT_EQ(shown, 75);
    EXPECT_EQ(Curves_ActiveCurve(document->CurrentDrawing()), other) << "a press on the curve in editing keeps it";
    EXPECT_EQ(document->UndoDepth(), steps);
    ContextMenu_Tracker() = nullptr;
    Menus_Uninstall();
}

// Select All chosen from the popup of a right press on the paper beyond the caption being typed
// ends the typing and selects the objects; a press on the margin of the caption's editing frame
// shows the Caption Editing popup (it showed the Document popup), whose Select All selects the
// caption's characters while the typing goes on.
TEST_F(GraphicToolWindowTest, SelectAllFromAPopupBesideTheTypedCaptionEndsTheTyping) {
    Clipboard_InstallCommands(); // the Edit commands
    ASSERT_TRUE(Menus_Install());
    ContextMenus_Install();
    static int16_t shown;
    ContextMenu_Tracker() = [](Menu* popup, Point) -> uint16_t {
        shown = popup ? popup->menuId : 0;
        return 54; // Select All
    };
    const auto typeCaption = [&](POINT at) -> SVText* {
        Document_SetTool(document, TypeToolText, 0);
        Mouse(at, at);
        for (char c : std::string("abcd")) SendMessageA(window, WM_CHAR, static_cast<uint8_t>(c), 1);
        document->CommitPendingUndo();
        return document->ActiveText();
    };
    const auto rightPress = [&](POINT at) {
        shown = 0;
        SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
        SendMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        docwin::Pump();
        document->CommitPendingUndo();
    };

    SVText* caption = typeCaption(At(200, 150));
    ASSERT_NE(caption, nullptr);
    rightPress(At(200, 400)); // on empty paper, far below the caption
    EXPECT_EQ(shown, 76) << "the Document popup";
    EXPECT_EQ(document->ActiveText(), nullptr) << "the typing was ended for the objects";
    ASSERT_EQ(document->CurrentDrawing()->KindList(SVObjectKind::Text).size(), 1u);
    EXPECT_EQ(static_cast<SVText*>(document->CurrentDrawing()->KindList(SVObjectKind::Text)[0])->Text().rfind("abcd", 0), 0u)
        << "the caption keeps what was typed";
    const WindowPixels painted = Window_CapturePixels(window);
    const WindowPixels redrawn = Shot("select-all-beside-typed-caption");
    EXPECT_TRUE(painted.pixels == redrawn.pixels) << "the window matches a fresh redraw";

    SVText* second = typeCaption(At(200, 250));
    ASSERT_NE(second, nullptr);
    Ter* ter = Document_TextEngine(document);
    ASSERT_NE(ter, nullptr);
    const Rect frame = ter->frame;
    // On the margin of the editing frame, beside the characters: the press belongs to the typing.
    rightPress(POINT{frame.left - 3 - origin.h, frame.bottom + 3 - origin.v});
    EXPECT_EQ(shown, 74) << "the Caption Editing popup";
    EXPECT_EQ(document->ActiveText(), second) << "the typing goes on";
    ter = Document_TextEngine(document);
    ASSERT_NE(ter, nullptr);
    EXPECT_EQ(std::min(ter->SelectionStart(), ter->SelectionEnd()), 0);
    EXPECT_EQ(std::max(ter->SelectionStart(), ter->SelectionEnd()), 4) << "the caption's characters";
    Document_EndTextEditing(document);
    ContextMenu_Tracker() = nullptr;
    Menus_Uninstall();
}

// A curve of two anchors deleted with the pen comes back on undo as the curve in editing.
TEST_F(GraphicToolWindowTest, CurveDeletedWithThePenIsInEditingAgainAfterUndo) {
    Document_SetTool(document, TypeToolSpline, 0);
    const POINT a = At(100, 300), b = At(260, 300);
    Mouse(a, a);
    Mouse(b, b);
    SVSpline* curve = Curves_ActiveCurve(document->CurrentDrawing());
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->pointCount, 6);
    Mouse(b, b, {VK_SHIFT, VK_MENU}); // Shift and Alt on an anchor take it away: the curve goes
    EXPECT_TRUE(curve->IsDeleted());
    EXPECT_EQ(Curves_ActiveCurve(document->CurrentDrawing()), nullptr);
    document->Undo();
    EXPECT_FALSE(curve->IsDeleted());
    EXPECT_EQ(Curves_ActiveCurve(document->CurrentDrawing()), curve);
}

// The pen draws a curve of three anchors and shows its handles; the Curves commands give the curve
// in editing its style, with the menu's marks and greyed items following, and undo.
TEST_F(GraphicToolWindowTest, PenCurveIsStyledByTheCurvesMenu) {
    ASSERT_TRUE(Menus_Install());
    Document_SetTool(document, TypeToolSpline, 0);
    const POINT a = At(100, 300), b = At(220, 200), c = At(340, 300);
    Mouse(a, a);
    Mouse(b, POINT{b.x + 60, b.y}); // the new anchor's handles are pulled out along the row
    Mouse(c, c);
    SVSpline* curve = Curves_ActiveCurve(document->CurrentDrawing());
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->pointCount, 9);
    EXPECT_EQ(ClientOf(curve->controlPoints[4]).x, b.x);
    EXPECT_EQ(ClientOf(curve->controlPoints[5]).x, b.x + 60);
    WindowPixels shot = Shot("pen-curve-editing");
    const Point on = curve->polyline[curve->polyline.size() / 4];
    EXPECT_TRUE(Dark(shot, on.h - origin.h, on.v - origin.v)) << "the curve is drawn";
    EXPECT_GE(BlueAround(shot, b, 3), 9) << "the anchor's handle box shows";
    EXPECT_GE(BlueAround(shot, POINT{b.x + 60, b.y}, 3), 9) << "and its outgoing handle";

    ASSERT_TRUE(curve->SelectedParts().IsEmpty()) << "nothing is selected: the commands go to the curve in editing";
    const size_t steps = document->UndoDepth();
    Command(194); // Bold
    Command(197); // Arrow at End
    EXPECT_EQ(curve->style, CurveStyle::Bold | CurveStyle::ArrowAtEnd);
    EXPECT_EQ(document->UndoDepth(), steps + 2);
    EXPECT_EQ(document->UndoCode(), 217) << "Curve Change";
    Menus_Update(document);
    Menu* menu = Menu_FindById(kMenuCurves);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Menu_GetItemMark(menu, 194), kMarkCheck);
    EXPECT_EQ(Menu_GetItemMark(menu, 197), kMarkCheck);
    EXPECT_EQ(Menu_GetItemMark(menu, 192), kMarkNone);
    for (uint16_t greyed : {195, 199, 200, 201, 202}) EXPECT_FALSE(Menu_IsItemEnabled(menu, greyed)) << greyed;
    for (uint16_t open : {192, 193, 196, 198}) EXPECT_TRUE(Menu_IsItemEnabled(menu, open)) << open;
    shot = Shot("pen-curve-bold-arrow");
    int head = 0;
    for (int y = c.y + 6; y <= c.y + 18; ++y)
        for (int x = c.x; x <= c.x + 12; ++x) head += Dark(shot, x, y) ? 1 : 0;
    EXPECT_GE(head, 20) << "the arrowhead reaches beyond the end anchor";

    Command(201); // Filled drops the arrowhead
    EXPECT_EQ(curve->style, CurveStyle::Bold | CurveStyle::Filled);
    document->Undo();
    EXPECT_EQ(curve->style, CurveStyle::Bold | CurveStyle::ArrowAtEnd);
    EXPECT_EQ(Curves_DefaultType(), CurveStyle::Bold | CurveStyle::ArrowAtEnd)
        << "undoing a type change of the curve in editing gives the default type the restored one";
    Command(192); // Plain
    EXPECT_EQ(curve->style, 0);
    EXPECT_EQ(Curves_DefaultType(), 0);
    Command(195); // Doubled: two edges beside the path, nothing on it
    EXPECT_EQ(curve->style, CurveStyle::Doubled);
    shot = Shot("pen-curve-doubled");
    // Down the column through a point of the path: two dark runs (the edges) with light between.
    const Point along = curve->polyline[curve->polyline.size() / 4];
    const int x = along.h - origin.h, y = along.v - origin.v;
    const auto darkAt = [&](int yy) {
        const uint32_t p = shot.pixels[static_cast<size_t>(yy) * shot.width + x];
        return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
    };
    int runs = 0;
    for (int yy = y - 8; yy <= y + 8; ++yy) runs += darkAt(yy) && !darkAt(yy - 1) ? 1 : 0;
    EXPECT_EQ(runs, 2);
    Command(192);
    Command(193); // Dashed: dashes and gaps along the path
    EXPECT_EQ(curve->style, CurveStyle::Dashed);
    shot = Shot("pen-curve-dashed");
    int inked = 0, samples = 0;
    for (size_t i = 1; i < curve->polyline.size(); ++i) {
        const Point a = curve->polyline[i - 1], b = curve->polyline[i];
        const int n = std::max(std::abs(b.h - a.h), std::abs(b.v - a.v));
        for (int k = 0; k < n; ++k, ++samples) {
            const int sx = a.h + (b.h - a.h) * k / n - origin.h, sy = a.v + (b.v - a.v) * k / n - origin.v;
            const uint32_t px = shot.pixels[static_cast<size_t>(sy) * shot.width + sx];
            // Inked where the smooth drawing leaves the pixel clearly darker than the paper: a
            // dash's edge pixels are grey.
            inked += ((px >> 16) & 0xFF) < 0xC0 ? 1 : 0;
        }
    }
    ASSERT_GT(samples, 100);
    EXPECT_GT(inked, samples / 4) << "dashes";
    EXPECT_LT(inked, samples * 3 / 4) << "and gaps";
    Command(192);

    Document_SetTool(document, TypeToolLasso, 0);
    EXPECT_EQ(Curves_ActiveCurve(document->CurrentDrawing()), nullptr) << "another tool ends the editing";
    shot = Shot("pen-curve-done");
    EXPECT_EQ(BlueAround(shot, b, 3), 0) << "the handles are gone";
    Menus_Uninstall();
}

} // namespace

namespace {

class AltGroupToolWindowTest : public GraphicToolWindowTest {
protected:
    std::vector<SVAltGroup*> Groups() const {
        std::vector<SVAltGroup*> out;
        for (SVObject* o : document->CurrentDrawing()->Objects())
            if (auto* g = dynamic_cast<SVAltGroup*>(o)) out.push_back(g);
        return out;
    }
    DPoint DocOf(POINT p) const {
        const SVViewTransform& view = *document->CurrentDrawing()->View();
        return DPoint{View_PixelToDocY(view, p.y + origin.v), View_PixelToDocX(view, p.x + origin.h)};
    }
    static double Width(const SVAltGroup* g) { return g->SecondCorner().x - g->FirstCorner().x; }
    static double Height(const SVAltGroup* g) { return g->SecondCorner().y - g->FirstCorner().y; }
};

} // namespace

TEST_F(AltGroupToolWindowTest, BoxDraggedUpAndLeftStartsAtThePointerAndUndoes) {
    Document_SetTool(document, TypeToolAltGroup, 0);
    const size_t depth = document->UndoDepth();
    Mouse(At(300, 300), At(200, 240));
    const std::vector<SVAltGroup*> groups = Groups();
    ASSERT_EQ(groups.size(), 1u);
    SVAltGroup* g = groups[0];
    const DPoint pointer = DocOf(At(200, 240)), press = DocOf(At(300, 300));
    EXPECT_EQ(g->FirstCorner(), pointer) << "the first corner is where the pointer went";
    EXPECT_EQ(g->SecondCorner(), press);
    EXPECT_EQ(g->TitleBox().left, pointer.x) << "the title moved with the first corner";
    EXPECT_EQ(g->TitleBox().bottom, pointer.y);
    // The title is edited at once: the user names the group.
    ASSERT_EQ(document->ActiveText(), g);
    for (char c : std::string("R1")) SendMessageA(window, WM_CHAR, static_cast<WPARAM>(c), 1);
    Document_EndTextEditing(document);
    EXPECT_EQ(g->Characters(), "R1");
    document->CommitPendingUndo();
    EXPECT_GT(document->UndoDepth(), depth);
    docwin::Pump();
    const WindowPixels shown = Window_CapturePixels(window);
    const WindowPixels redrawn = Shot("altgroup-dragged");
    ASSERT_EQ(shown.pixels.size(), redrawn.pixels.size());
    size_t differing = 0;
    for (size_t i = 0; i < shown.pixels.size(); ++i)
        differing += (shown.pixels[i] & 0xFFFFFF) != (redrawn.pixels[i] & 0xFFFFFF);
    EXPECT_EQ(differing, 0u) << "the window shows what a fresh redraw of the box shows";
    while (document->UndoDepth() > depth) Undo();
    EXPECT_TRUE(Groups().empty()) << "undo takes the box away";
}

TEST_F(AltGroupToolWindowTest, BoxReleasedWhereItWasPressedKeepsItsSizeAndItsUndoStep) {
    Document_SetTool(document, TypeToolAltGroup, 0);
    const size_t depth = document->UndoDepth();
    Mouse(At(300, 300), At(300, 300));
    ASSERT_EQ(Groups().size(), 1u);
    SVAltGroup* g = Groups()[0];
    EXPECT_EQ(g->FirstCorner(), DocOf(At(300, 300)));
    EXPECT_GT(Width(g), 0);
    EXPECT_EQ(Width(g), Height(g));
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    ASSERT_GT(document->UndoDepth(), depth);
    while (document->UndoDepth() > depth) Undo();
    EXPECT_TRUE(Groups().empty()) << "the box's creation can be undone";
}

TEST_F(AltGroupToolWindowTest, ShiftOnTheSecondCornerResizesInProportionElsewhereNothing) {
    SVAltGroup* g = Drawing_CreateAltGroupAt(document->CurrentDrawing(), DocOf(At(100, 100)), -1);
    ASSERT_NE(g, nullptr);
    const DPoint a = g->FirstCorner();
    const double scale = document->CurrentDrawing()->View()->scale;
    g->SetFrame(a, DPoint{a.y + 50 * scale, a.x + 100 * scale});
    document->CommitPendingUndo();
    Repaint();
    const size_t depth = document->UndoDepth();
    Document_SetTool(document, TypeToolAltGroup, 0);

    // Away from the second corner (the middle of the right edge): nothing changes.
    Mouse(ClientOf(DPoint{a.y + 25 * scale, a.x + 100 * scale}), At(400, 400), {VK_SHIFT});
    EXPECT_EQ(Width(g), 100 * scale);
    EXPECT_EQ(Height(g), 50 * scale);
    EXPECT_EQ(document->UndoDepth(), depth);

    // On the corner, the pointer going straight down to twice the diagonal's length.
    const double diagonal = std::hypot(100.0, 50.0);
    const POINT corner = ClientOf(g->SecondCorner());
    const POINT to = ClientOf(DPoint{a.y + 2 * diagonal * scale, a.x});
    Mouse(corner, to, {VK_SHIFT});
    EXPECT_NEAR(Width(g), 200 * scale, 2 * scale);
    EXPECT_NEAR(Height(g), 100 * scale, scale);
    EXPECT_EQ(g->FirstCorner(), a);
    EXPECT_EQ(document->UndoDepth(), depth + 1);
    Undo();
    EXPECT_EQ(Width(g), 100 * scale) << "undo gives the box its size back";
    EXPECT_EQ(Height(g), 50 * scale);

    // Shift on empty paper beeps.
    const size_t beeps = recorder.Count(UiEvent::kBeep);
    Mouse(At(450, 450), At(450, 450), {VK_SHIFT});
    EXPECT_EQ(recorder.Count(UiEvent::kBeep), beeps + 1);
    EXPECT_EQ(Groups().size(), 1u);
}

TEST_F(AltGroupToolWindowTest, TheTextToolInsideABoxEditsItsTitleAndLeavesTheBox) {
    SVAltGroup* g = Drawing_CreateAltGroupAt(document->CurrentDrawing(), DocOf(At(100, 100)), -1);
    ASSERT_NE(g, nullptr);
    document->CommitPendingUndo();
    Repaint();
    const DPoint first = g->FirstCorner(), second = g->SecondCorner();
    Document_SetTool(document, TypeToolText, 0);
    const POINT inside = ClientOf(DPoint{(g->TitleBox().top + g->TitleBox().bottom) / 2, first.x + 60});
    Mouse(inside, inside);
    EXPECT_EQ(document->ActiveText(), g) << "the title is edited";
    EXPECT_EQ(g->FirstCorner(), first);
    EXPECT_EQ(g->SecondCorner(), second);
    EXPECT_EQ(Groups().size(), 1u) << "no second box";
}

