// Rings, chains and the selection tool the way a user works them: presses and drags of the mouse
// in a document window of the program's own frame, through the window's procedure. The document,
// its undo steps and the window's pixels are checked, and screenshots are saved under the build
// folder (editing-shots).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/BondGeometry.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "editing/tests/BondToolFixture.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "editing/tests/PenCurveStandIn.h"
#include "editing/tools/Chain.h"
#include "drawing/DragBuffer.h"
#include "editing/undo/UndoReplay.h"
#include "framework/AppFrame.h"
#include "framework/Event.h"
#include "framework/PortDraw.h"
#include "framework/TestSeams.h"
#include "framework/Window.h"
#include "framework/tests/WindowShot.h"
#include "document/selection/DrawingSelections.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "settings/SettingsRecord.h"
#include "shell/AppMain.h"
#include "shell/DocWindow.h"
#include "text/SVText.h"
#include "text/TextEditing.h"

#include <windows.h>

namespace {

using docwin::EnsureFrame;

using docwin::Pump;

struct Shot {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    bool Dark(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return false;
        const uint32_t p = pixels[static_cast<size_t>(y) * w + x];
        return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
    }
    // Dark pixels along the middle three fifths of a segment (a drawn line leaves them).
    int DarkAlong(POINT a, POINT b) const {
        int dark = 0;
        for (int i = 4; i <= 16; ++i) {
            const int x = a.x + (b.x - a.x) * i / 20, y = a.y + (b.y - a.y) * i / 20;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) found = Dark(x + dx, y + dy);
            dark += found ? 1 : 0;
        }
        return dark;
    }
    // Pixels that are neither white nor grey-dark: the selection's colour marks.
    int Coloured(const RECT& r) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const uint32_t p = pixels[static_cast<size_t>(y) * w + x];
                const int rr = (p >> 16) & 0xFF, gg = (p >> 8) & 0xFF, bb = p & 0xFF;
                n += (std::max({rr, gg, bb}) - std::min({rr, gg, bb})) > 60 ? 1 : 0;
            }
        return n;
    }
};

// The client area of a window as a PNG file under the build folder; the pixels stay in shot.
bool SaveShot(HWND window, const std::string& name, Shot& shot) {
    WindowPixels pixels = Window_CapturePixels(window);
    shot.w = pixels.width;
    shot.h = pixels.height;
    shot.pixels = pixels.pixels;
    return Window_SavePng(pixels, SKELVANE_EDITING_SHOTS, name);
}

class DrawToolsWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        EnsureFrame();
        Ui_SetRecorder(&recorder);
        ToolState_Reset();
        Prefs_App().fixedLengths = 1;
        Prefs_App().fixedAngles = 1;
        document = nullptr;
        ASSERT_EQ(DocWindow_NewDocument(document, nullptr, kWindowDocument, 0), noErr);
        ASSERT_NE(document, nullptr);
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
        Prefs_App().fixedLengths = 0;
        Prefs_App().fixedAngles = 0;
        Pump();
    }
    void Repaint() {
        document->DropOffscreenPort();
        InvalidateRect(document->Port()->window, nullptr, FALSE);
        UpdateWindow(document->Port()->window);
        Pump();
    }
    // A client point of the page, from its upper left corner.
    POINT At(int x, int y) const { return POINT{page.left - origin.h + x, page.top - origin.v + y}; }
    // The document point under a point of the page, from its upper left corner.
    DPoint DocAt(int x, int y) const {
        const POINT c = At(x, y);
        const SVViewTransform& view = *document->CurrentDrawing()->View();
        return DPoint{View_PixelToDocY(view, c.y + origin.v), View_PixelToDocX(view, c.x + origin.h)};
    }
    // A client point of a document point.
    POINT ClientOf(const DPoint& p) const {
        const SVViewTransform& view = *document->CurrentDrawing()->View();
        return POINT{View_DocToPixelX(view, p.x) - origin.h, View_DocToPixelY(view, p.y) - origin.v};
    }
    // A press at from that moves in steps to to (a drag), or a click when from is to.
    void Mouse(POINT from, POINT to, int steps = 12, std::vector<int> shiftKeys = {}) {
        std::vector<POINT> path;
        if (from.x != to.x || from.y != to.y) {
            for (int i = 0; i <= steps; ++i) {
                POINT p{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
                ClientToScreen(window, &p);
                path.push_back(p);
            }
            path.insert(path.begin() + 1, path.back()); // far enough at once that the press is a drag
        } else {
            POINT p = from;
            ClientToScreen(window, &p);
            path.push_back(p);
        }
        ScriptedEventSource script(5000, 10);
        Event_SetSource(&script);
        for (int key : shiftKeys) script.SetKeyDown(key, true);
        script.ScriptDrag(path, window);
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        Event_SetSource(nullptr);
        document->CommitPendingUndo(); // as the main loop does after every message
    }
    // A press at the first point that runs through the others (client points) to the release.
    void MousePath(std::vector<POINT> path, std::vector<int> keys = {}) {
        const POINT press = path.front();
        for (POINT& p : path) ClientToScreen(window, &p);
        path.insert(path.begin() + 1, path[1]); // far enough at once that the press is a drag
        ScriptedEventSource script(5000, 10);
        Event_SetSource(&script);
        for (int key : keys) script.SetKeyDown(key, true);
        script.ScriptDrag(path, window);
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
        Event_SetSource(nullptr);
        document->CommitPendingUndo();
    }
    size_t Count(SVObjectKind kind) const { return document->CurrentDrawing()->KindList(kind).size(); }
    std::vector<SVAtom*> Atoms() const {
        std::vector<SVAtom*> atoms;
        for (SVObject* o : document->CurrentDrawing()->KindList(SVObjectKind::Atom))
            atoms.push_back(static_cast<SVAtom*>(o));
        return atoms;
    }
    int BondsDrawn(const Shot& shot) const {
        int drawn = 0;
        for (SVObject* o : document->CurrentDrawing()->KindList(SVObjectKind::Bond)) {
            auto* b = static_cast<SVBond*>(o);
            drawn += shot.DarkAlong(ClientOf(b->atom1->position), ClientOf(b->atom2->position)) >= 10 ? 1 : 0;
        }
        return drawn;
    }

    UiRecorder recorder;
    Document* document = nullptr;
    HWND window = nullptr;
    Rect page{};
    Point origin{};
};

TEST_F(DrawToolsWindowTest, BenzeneDraggedOutOfEmptySpaceIsDrawnAndUndone) {
    Document_SetTool(document, TypeToolRing, 12); // benzene
    ASSERT_EQ(ToolState().ringSize, 6);
    const POINT from = At(120, 160), to = At(180, 160); // 60 pixels: beyond one bond length at this scale
    static HWND shotWindow = nullptr;
    static int steps = 0;
    static Shot midway;
    shotWindow = window;
    steps = 0;
    midway = Shot{};
    Drag_Services().drawDecorations = [](Document&, VwPort*) {
        if (++steps == 10) SaveShot(shotWindow, "ring-dragging", midway);
    };
    Mouse(from, to);
    Drag_Services() = DragServices{};
    ASSERT_FALSE(midway.pixels.empty());
    EXPECT_GE(midway.DarkAlong(from, POINT{from.x + 30, from.y}), 10) << "the ring's first edge follows the pointer";
    ASSERT_EQ(Count(SVObjectKind::Atom), 6u);
    ASSERT_EQ(Count(SVObjectKind::Bond), 6u);
    int doubles = 0;
    for (SVObject* o : document->CurrentDrawing()->KindList(SVObjectKind::Bond))
        doubles += static_cast<SVBond*>(o)->order == 2;
    EXPECT_EQ(doubles, 3);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    EXPECT_EQ(bondfix::RDKitSmilesOfExport("ring_benzene_window", bondfix::ExportedMolfile(*document)), "c1ccccc1");

    Repaint();
    Shot shot;
    ASSERT_TRUE(SaveShot(window, "ring-benzene-drawn", shot));
    EXPECT_EQ(BondsDrawn(shot), 6) << "every ring bond is on the screen";

    document->Undo();
    EXPECT_EQ(Count(SVObjectKind::Atom), 0u) << "one undo takes the ring and its start atom";
    Repaint();
    ASSERT_TRUE(SaveShot(window, "ring-benzene-undone", shot));
    EXPECT_LE(shot.DarkAlong(from, to), 1);
}

TEST_F(DrawToolsWindowTest, ClickOnARingBondFusesASecondRing) {
    Document_SetTool(document, TypeToolRing, 6); // cyclohexane
    Mouse(At(200, 200), At(200, 200)); // a click on empty space centres a ring there
    ASSERT_EQ(Count(SVObjectKind::Atom), 6u);
    // The same click again finds the whole ring there already.
    const size_t steps = document->UndoDepth();
    Mouse(At(200, 200), At(200, 200));
    EXPECT_EQ(Count(SVObjectKind::Atom), 6u);
    EXPECT_EQ(Count(SVObjectKind::Bond), 6u);
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    EXPECT_EQ(recorder.events.back().text, "No atoms or bonds were created because atoms and bonds of the correct "
                                           "type were already present at the specified position.");
    EXPECT_EQ(document->UndoDepth(), steps) << "no undo step for a ring that made nothing";
    // The click on the middle of the ring's rightmost bond.
    SVBond* right = nullptr;
    double best = -1e9;
    for (SVObject* o : document->CurrentDrawing()->KindList(SVObjectKind::Bond)) {
        auto* b = static_cast<SVBond*>(o);
        const double x = (b->atom1->position.x + b->atom2->position.x) / 2;
        if (x > best) {
            best = x;
            right = b;
        }
    }
    ASSERT_NE(right, nullptr);
    const POINT a = ClientOf(right->atom1->position), b = ClientOf(right->atom2->position);
    const POINT mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    Mouse(mid, mid);
    EXPECT_EQ(Count(SVObjectKind::Atom), 10u);
    EXPECT_EQ(Count(SVObjectKind::Bond), 11u);
    EXPECT_EQ(bondfix::RDKitSmilesOfExport("ring_decalin_window", bondfix::ExportedMolfile(*document)),
              "C1CCC2CCCCC2C1");
    Repaint();
    Shot shot;
    ASSERT_TRUE(SaveShot(window, "ring-fused", shot));
    EXPECT_EQ(BondsDrawn(shot), 11);
    document->Undo();
    EXPECT_EQ(Count(SVObjectKind::Atom), 6u) << "undo takes the second ring only";
}

TEST_F(DrawToolsWindowTest, ChainDraggedOutShowsItsCountAndIsDrawn) {
    Document_SetTool(document, TypeToolChain, 0);
    Prefs_App().fixedLengths = 0; // the zig-zag follows the pointer's height
    const POINT from = At(100, 300), to = At(330, 320);
    static HWND shotWindow = nullptr;
    static int steps = 0;
    static Shot midway;
    shotWindow = window;
    steps = 0;
    midway = Shot{};
    Drag_Services().drawDecorations = [](Document&, VwPort*) {
        if (++steps == 10) SaveShot(shotWindow, "chain-dragging", midway);
    };
    Mouse(from, to);
    Drag_Services() = DragServices{};
    ASSERT_FALSE(midway.pixels.empty());
    const size_t atoms = Count(SVObjectKind::Atom);
    EXPECT_GE(atoms, 5u);
    EXPECT_EQ(Count(SVObjectKind::Bond), atoms - 1);
    EXPECT_EQ(Tool_ChainLength(), static_cast<int32_t>(atoms - 1));
    EXPECT_EQ(Tool_ChainCountShown(), static_cast<int32_t>(atoms))
        << "the number beside the end counts the start atom the press made";
    for (SVAtom* atom : Atoms()) EXPECT_LE(atom->bonds.size(), 2u);
    Repaint();
    Shot shot;
    ASSERT_TRUE(SaveShot(window, "chain-drawn", shot));
    EXPECT_EQ(BondsDrawn(shot), static_cast<int>(atoms - 1));
    document->Undo();
    EXPECT_EQ(Count(SVObjectKind::Atom), 0u);
    Tool_ChainLength() = 5;
}

TEST_F(DrawToolsWindowTest, MarqueeSelectsPartOfARingAndAnAtomIsDraggedAway) {
    Document_SetTool(document, TypeToolRing, 6);
    Mouse(At(200, 200), At(200, 200));
    ASSERT_EQ(Count(SVObjectKind::Atom), 6u);
    Document_SetTool(document, TypeToolLasso, 1); // marquee
    ASSERT_EQ(ToolState().subtype, 1);
    // The marquee around the upper four atoms of the ring (its middle row lies at the click).
    Mouse(At(120, 120), At(280, 201));
    int selected = 0;
    for (SVAtom* atom : Atoms()) selected += atom->SelectedParts().IsEmpty() ? 0 : 1;
    EXPECT_EQ(selected, 4) << "the atoms inside the rectangle";
    int bonds = 0;
    for (SVObject* o : document->CurrentDrawing()->KindList(SVObjectKind::Bond))
        bonds += o->SelectedParts().IsEmpty() ? 0 : 1;
    EXPECT_EQ(bonds, 3) << "the bonds with both atoms inside";
    Repaint();
    Shot shot;
    ASSERT_TRUE(SaveShot(window, "selection-marquee", shot));

    // A Shift-click on a selected atom takes it out of the selection.
    SVAtom* top = Atoms()[0];
    for (SVAtom* atom : Atoms())
        if (atom->position.y < top->position.y) top = atom;
    ASSERT_FALSE(top->SelectedParts().IsEmpty());
    const POINT topAt = ClientOf(top->position);
    Mouse(topAt, topAt, 12, {VK_SHIFT});
    EXPECT_TRUE(top->SelectedParts().IsEmpty());
    selected = 0;
    for (SVAtom* atom : Atoms()) selected += atom->SelectedParts().IsEmpty() ? 0 : 1;
    EXPECT_EQ(selected, 3) << "the others stay selected";

    // The lowest atom, not selected, is dragged 60 pixels down: it moves alone.
    SVAtom* low = Atoms()[0];
    for (SVAtom* atom : Atoms())
        if (atom->position.y > low->position.y) low = atom;
    const DPoint before = low->position;
    const POINT at = ClientOf(before);
    Mouse(at, POINT{at.x, at.y + 60});
    EXPECT_EQ(ClientOf(low->position).y, at.y + 60) << "the atom follows the pointer";
    EXPECT_EQ(ClientOf(low->position).x, at.x);
    Repaint();
    ASSERT_TRUE(SaveShot(window, "selection-atom-moved", shot));
    EXPECT_EQ(BondsDrawn(shot), 6) << "the bonds follow the moved atom";
    document->Undo();
    EXPECT_EQ(low->position.y, before.y) << "one undo puts the atom back";
}

TEST_F(DrawToolsWindowTest, ChainClickAsksForItsLengthAndAltClickRepeatsIt) {
    Document_SetTool(document, TypeToolChain, 0);
    Tool_ChainLength() = 7;
    std::string caption, shown;
    recorder.modalScripts.push_back([&](HWND dialog) {
        char text[64] = {};
        GetWindowTextA(dialog, text, sizeof text);
        caption = text;
        GetDlgItemTextA(dialog, 3, text, sizeof text);
        shown = text;
        SetDlgItemTextA(dialog, 3, "5");
        PostMessageA(dialog, WM_COMMAND, 1, 0);
    });
    Mouse(At(100, 150), At(100, 150));
    EXPECT_EQ(caption, "Add Chain");
    EXPECT_EQ(shown, "7") << "the field shows the last length";
    ASSERT_EQ(Count(SVObjectKind::Atom), 5u) << "five atoms in all on empty space";
    EXPECT_EQ(Count(SVObjectKind::Bond), 4u);
    EXPECT_TRUE(recorder.modalScripts.empty());

    // Alt and a click: the same length at once, without a dialog.
    bool asked = false;
    recorder.modalScripts.push_back([&](HWND dialog) {
        asked = true;
        PostMessageA(dialog, WM_COMMAND, 2, 0);
    });
    Mouse(At(100, 300), At(100, 300), 12, {VK_MENU});
    EXPECT_FALSE(asked);
    recorder.modalScripts.clear();
    EXPECT_EQ(Count(SVObjectKind::Atom), 10u);
    EXPECT_EQ(Count(SVObjectKind::Bond), 8u);

    // A click on the end of the last chain attaches a chain there; a negative length keeps
    // Add disabled until a usable one is typed.
    auto* end = static_cast<SVAtom*>(document->LastToolObject());
    ASSERT_NE(end, nullptr);
    ASSERT_EQ(end->Kind(), SVObjectKind::Atom);
    ASSERT_EQ(end->bonds.size(), 1u);
    bool disabled = false, enabledAgain = false;
    caption.clear();
    recorder.modalScripts.push_back([&](HWND dialog) {
        char text[64] = {};
        GetWindowTextA(dialog, text, sizeof text);
        caption = text;
        SetDlgItemTextA(dialog, 3, "-3");
        SendMessageA(dialog, WM_TIMER, 0, 0);
        disabled = !IsWindowEnabled(GetDlgItem(dialog, 1));
        SetDlgItemTextA(dialog, 3, "2");
        SendMessageA(dialog, WM_TIMER, 0, 0);
        enabledAgain = IsWindowEnabled(GetDlgItem(dialog, 1)) != FALSE;
        PostMessageA(dialog, WM_COMMAND, 1, 0);
    });
    const POINT endAt = ClientOf(end->position);
    Mouse(endAt, endAt);
    EXPECT_EQ(caption, "Attach Chain");
    EXPECT_TRUE(disabled) << "a negative length disables Add";
    EXPECT_TRUE(enabledAgain);
    EXPECT_EQ(Count(SVObjectKind::Atom), 12u) << "two new atoms at the clicked one";
    EXPECT_EQ(Count(SVObjectKind::Bond), 10u);
    EXPECT_EQ(end->bonds.size(), 2u);
    Repaint();
    Shot shot;
    ASSERT_TRUE(SaveShot(window, "chain-clicked", shot));
    EXPECT_EQ(BondsDrawn(shot), 10);
    Tool_ChainLength() = 5;
}

TEST_F(DrawToolsWindowTest, AtomShiftDraggedOntoAnotherAtomMergesWithIt) {
    // Two bonds side by side; the right end of the left one is dragged onto the left end of the
    // right one with the bond tool and Shift.
    SVDrawing* drawing = document->CurrentDrawing();
    const double unit = drawing->View()->scale;
    SVAtom* a = drawing->CreateAtom(DocAt(100, 200), nullptr, -1);
    SVAtom* b = drawing->CreateAtom(DocAt(160, 200), nullptr, -1);
    SVAtom* c = drawing->CreateAtom(DocAt(260, 240), nullptr, -1);
    SVAtom* d = drawing->CreateAtom(DocAt(320, 210), nullptr, -1);
    drawing->CreateBond(a, b, 1, 1, -1, -1, -1);
    drawing->CreateBond(c, d, 1, 1, -1, -1, -1);
    document->CommitPendingUndo();
    Repaint();
    Document_SetTool(document, TypeToolBond, 1);
    Prefs_App().fixedLengths = Prefs_App().fixedAngles = 0;
    Mouse(ClientOf(b->position), ClientOf(c->position), 12, {VK_SHIFT});
    EXPECT_EQ(Count(SVObjectKind::Atom), 3u) << "the dragged atom is gone";
    EXPECT_EQ(Count(SVObjectKind::Bond), 2u);
    EXPECT_EQ(c->bonds.size(), 2u) << "its bond went over to the target";
    ASSERT_EQ(a->bonds.size(), 1u);
    EXPECT_EQ(a->bonds[0]->OtherAtom(a), c);
    Repaint();
    Shot shot;
    ASSERT_TRUE(SaveShot(window, "atom-merged", shot));
    EXPECT_EQ(BondsDrawn(shot), 2);
    EXPECT_LE(shot.DarkAlong(At(100, 200), At(160, 200)), 2) << "the old bond is no longer drawn";
    document->Undo();
    EXPECT_EQ(Count(SVObjectKind::Atom), 4u) << "one undo brings the atom back";
    EXPECT_EQ(c->bonds.size(), 1u);
    EXPECT_NEAR(b->position.x, DocAt(160, 200).x, unit);

    // A press and release on an atom without moving leaves no undo step.
    const size_t steps = document->UndoDepth();
    const bool modified = document->IsModified();
    const POINT still = ClientOf(a->position);
    Mouse(still, still, 12, {VK_SHIFT});
    EXPECT_EQ(document->UndoDepth(), steps);
    EXPECT_EQ(document->IsModified(), modified);
}

// The eraser on a labelled atom of a bond, pressed in the window, takes only the label (a text of
// the text layer); Undo gives that label back and Redo takes it off again.
TEST_F(DrawToolsWindowTest, EraserTakesALabelOffAndUndoGivesItBack) {
    SVDrawing* drawing = document->CurrentDrawing();
    SVAtom* oxygen = drawing->CreateAtom(DocAt(200, 200), nullptr, -1);
    SVAtom* carbon = drawing->CreateAtom(DocAt(260, 200), nullptr, -1);
    drawing->CreateBond(oxygen, carbon, 1, 1, -1, -1, -1);
    auto label = std::make_unique<SVText>(drawing);
    label->SetText("OH");
    Text_MakeLabelOf(label.get(), oxygen);
    oxygen->AttachLabel(std::move(label));
    document->CommitPendingUndo();
    Repaint();

    Document_SetTool(document, TypeToolDelete, 0);
    Mouse(ClientOf(oxygen->position), ClientOf(oxygen->position));
    EXPECT_TRUE(drawing->Contains(oxygen)) << "a labelled, bonded atom keeps its place";
    EXPECT_FALSE(SVAtom::HasLabelText(oxygen));
    EXPECT_EQ(oxygen->nodeType, NodeType::Vertex);
    EXPECT_EQ(Count(SVObjectKind::Bond), 1u);

    document->Undo();
    ASSERT_TRUE(SVAtom::HasLabelText(oxygen)) << "undo gives the label back";
    EXPECT_EQ(oxygen->Label()->Text(), "OH");
    EXPECT_EQ(oxygen->Label()->OwnerAtom(), oxygen);
    EXPECT_FALSE(oxygen->Label()->Object()->IsDeleted());
    document->Redo();
    document->CommitPendingUndo();
    EXPECT_FALSE(SVAtom::HasLabelText(oxygen)) << "redo takes it off again";
    document->Undo();
    EXPECT_TRUE(SVAtom::HasLabelText(oxygen));
    Repaint();
}

// The eraser takes a drawn graphic away with a click on its line (an arrow, a half-circle arc and
// another arc of the Arcs palette); Undo brings each back.
TEST_F(DrawToolsWindowTest, EraserTakesAGraphicAwayAndUndoBringsItBack) {
    const int32_t kinds[] = {1, 36, 108};
    for (int32_t kind : kinds) {
        SCOPED_TRACE(kind);
        Document_SetTool(document, TypeToolArrow, kind);
        Mouse(At(150, 150), At(300, 250));
        document->CommitPendingUndo();
        ASSERT_EQ(Count(SVObjectKind::Graphic), 1u) << "the graphic is drawn";
        SVObject* graphic = document->CurrentDrawing()->KindList(SVObjectKind::Graphic).front();
        // A point on its line, near where the drag went.
        POINT on{};
        bool found = false;
        for (int y = 140; y <= 260 && !found; ++y)
            for (int x = 140; x <= 310 && !found; ++x)
                if (graphic->HitTest(DocAt(x, y))) on = At(x, y), found = true;
        ASSERT_TRUE(found) << "a point on the graphic";
        Document_SetTool(document, TypeToolDelete, 0);
        Mouse(on, on);
        EXPECT_EQ(Count(SVObjectKind::Graphic), 0u) << "the eraser took the graphic away";
        document->Undo();
        EXPECT_EQ(Count(SVObjectKind::Graphic), 1u) << "undo brings it back";
        document->CurrentDrawing()->DeleteAllObjects();
        document->CommitPendingUndo();
    }
}

// While the rulers show, their marks follow the pointer through a drag, too.
TEST_F(DrawToolsWindowTest, RulerMarksFollowTheBondDrag) {
    DocWindowFields* fields = Document_WindowFields(document);
    ASSERT_NE(fields, nullptr);
    fields->rulers = true;
    Repaint();
    origin = Port_GetOrigin(document->Port());
    page = Document_DrawingAreaRect(*document);
    Document_SetTool(document, TypeToolBond, 1);
    Prefs_App().fixedLengths = Prefs_App().fixedAngles = 0;
    const POINT from = At(150, 150), to = At(230, 190);
    Mouse(from, to);
    EXPECT_EQ(Count(SVObjectKind::Bond), 1u);
    EXPECT_EQ(fields->rulerMarkH, to.x + origin.h) << "the top ruler's mark is at the release";
    EXPECT_EQ(fields->rulerMarkV, to.y + origin.v) << "the left ruler's mark is at the release";
    fields->rulers = false;
}

TEST_F(DrawToolsWindowTest, CrossHairDraggedWithShiftStaysOnItsLineAndRecordsNothing) {
    DocWindowFields* fields = Document_WindowFields(document);
    ASSERT_NE(fields, nullptr);
    const POINT centre = At(200, 200);
    fields->crossHair = true;
    fields->crossHairCentre = Point{centre.y + origin.v, centre.x + origin.h};
    Repaint();
    const size_t steps = document->UndoDepth();
    struct Case {
        int dx, dy;
        bool horizontal;
    } cases[] = {{10, 3, true}, {3, 10, false}, {5, 5, false}};
    for (const Case& c : cases) {
        const Point before = fields->crossHairCentre;
        const POINT from{before.h - origin.h, before.v - origin.v};
        Mouse(from, POINT{from.x + c.dx, from.y + c.dy}, 4, {VK_SHIFT});
        EXPECT_EQ(fields->crossHairCentre.h, before.h + (c.horizontal ? c.dx : 0)) << c.dx << "," << c.dy;
        EXPECT_EQ(fields->crossHairCentre.v, before.v + (c.horizontal ? 0 : c.dy)) << c.dx << "," << c.dy;
    }
    EXPECT_EQ(document->UndoDepth(), steps);
    EXPECT_EQ(document->PendingUndo(), nullptr);
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(Count(SVObjectKind::Atom), 0u) << "no tool saw the press";
    Repaint();
    Shot shot;
    ASSERT_TRUE(SaveShot(window, "crosshair-moved", shot));
    fields->crossHair = false;
}

// The curves are stand-ins (the graphics layer has none yet) and are not drawn.
TEST_F(DrawToolsWindowTest, PenClickStartsACurveAndTheNextPressExtendsIt) {
    pentest::Install();
    Document_SetTool(document, TypeToolSpline, 0);
    const POINT first = At(100, 100), second = At(200, 160);
    Mouse(first, first);
    ASSERT_EQ(pentest::State().made, 1);
    auto* curve = static_cast<pentest::PenCurve*>(pentest::State().editing);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->points.size(), 3u) << "a click makes a curve of one anchor";
    Mouse(second, second);
    ASSERT_EQ(curve->points.size(), 6u) << "the next press adds an anchor at the end";
    EXPECT_EQ(ClientOf(curve->points[4]).x, second.x);
    EXPECT_EQ(ClientOf(curve->points[4]).y, second.y);
    // A press on the new anchor takes its incoming control, which still lies there; while the
    // curve is being extended the drag pulls both handles symmetrically.
    const POINT handle = ClientOf(curve->points[3]);
    Mouse(handle, POINT{handle.x + 40, handle.y + 30});
    const DPoint anchor = curve->points[4], out = curve->points[5], in = curve->points[3];
    EXPECT_EQ(ClientOf(in).x, handle.x + 40);
    EXPECT_EQ(ClientOf(in).y, handle.y + 30);
    EXPECT_DOUBLE_EQ(out.x, 2 * anchor.x - in.x);
    EXPECT_DOUBLE_EQ(out.y, 2 * anchor.y - in.y);
    // Shift and Alt on an anchor of the two-anchor curve delete it.
    Mouse(ClientOf(anchor), ClientOf(anchor), 12, {VK_SHIFT, VK_MENU});
    EXPECT_TRUE(curve->IsDeleted());
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    pentest::Uninstall();
}

TEST_F(DrawToolsWindowTest, PenWithAltAndNoCurveSaysTheKeysMeanNothing) {
    Document_SetTool(document, TypeToolSpline, 0);
    Mouse(At(200, 200), At(200, 200), 12, {VK_MENU});
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    EXPECT_EQ(recorder.events.back().text, "That combination of modifier keys has no meaning here.");
    EXPECT_EQ(document->CurrentDrawing()->Objects().size(), 0u);
}

TEST_F(DrawToolsWindowTest, RingClickedOnALoneAtomHangsBelowItAndADragBackBuildsNothing) {
    SVDrawing* drawing = document->CurrentDrawing();
    SVAtom* lone = drawing->CreateAtom(DocAt(150, 150), nullptr, -1);
    SVAtom* other = drawing->CreateAtom(DocAt(400, 150), nullptr, -1);
    document->CommitPendingUndo();
    Repaint();
    Document_SetTool(document, TypeToolRing, 6);
    const POINT press = ClientOf(lone->position);
    Mouse(press, press);
    ASSERT_EQ(Count(SVObjectKind::Atom), 7u) << "the lone atom is a corner of the ring, beside the other";
    EXPECT_EQ(lone->bonds.size(), 2u);
    bool below = false;
    for (SVBond* bond : lone->bonds) {
        const POINT q = ClientOf(bond->OtherAtom(lone)->position);
        below = below || (q.x == press.x && q.y > press.y + 20);
    }
    EXPECT_TRUE(below) << "the second corner lies straight below the atom";

    // Out from the other atom and back onto it before the release.
    const POINT start = ClientOf(other->position);
    const size_t steps = document->UndoDepth();
    Mouse(start, POINT{start.x + 60, start.y}, 6);
    EXPECT_EQ(Count(SVObjectKind::Atom), 12u) << "a drag that ends away builds the ring";
    document->Undo();
    ASSERT_EQ(Count(SVObjectKind::Atom), 7u);
    MousePath({start, POINT{start.x + 60, start.y}, POINT{start.x + 30, start.y + 10}, start});
    EXPECT_EQ(Count(SVObjectKind::Atom), 7u) << "released over the start atom: nothing is built";
    EXPECT_TRUE(other->bonds.empty());
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    EXPECT_EQ(document->UndoDepth(), steps) << "and no undo step";
    Repaint();
    Shot shot;
    ASSERT_TRUE(SaveShot(window, "ring-on-lone-atom", shot));
    EXPECT_EQ(BondsDrawn(shot), 6);
}

TEST_F(DrawToolsWindowTest, TinyMarqueeSelectsNothingAndAltMakesTheMarqueeALasso) {
    Document_SetTool(document, TypeToolRing, 6);
    Mouse(At(200, 200), At(200, 200));
    ASSERT_EQ(Count(SVObjectKind::Atom), 6u);
    Document_SetTool(document, TypeToolLasso, 1); // marquee
    SVAtom* left = Atoms()[0];
    for (SVAtom* atom : Atoms())
        if (atom->position.x < left->position.x) left = atom;
    const POINT p = ClientOf(left->position);
    auto selected = [&] {
        int n = 0;
        for (SVAtom* atom : Atoms()) n += atom->SelectedParts().IsEmpty() ? 0 : 1;
        return n;
    };
    // A flat marquee across the atom, pressed clear of it: no higher than the tolerance.
    const int t = SVObject::PickTolerance();
    ASSERT_GT(t, 1);
    Mouse(POINT{p.x - 20, p.y - t / 2}, POINT{p.x + 20, p.y - t / 2 + t}, 8);
    EXPECT_EQ(selected(), 0) << "a marquee no higher than the tolerance selects nothing";
    Mouse(POINT{p.x - 20, p.y - t / 2 - 1}, POINT{p.x + 20, p.y - t / 2 + t}, 8);
    EXPECT_EQ(selected(), 1) << "one pixel higher it selects the atom";
    Mouse(At(20, 20), At(20, 20)); // a click on empty space clears the selection
    ASSERT_EQ(selected(), 0);
    // A stroke right, then down past the atom's row: its rectangle spans the atom, the triangle
    // it closes lies above it.
    const std::vector<POINT> stroke{{p.x - 12, p.y - 12}, {p.x, p.y - 12}, {p.x + 12, p.y - 12}, {p.x + 12, p.y + 4}};
    MousePath(stroke, {VK_MENU});
    EXPECT_EQ(selected(), 0) << "Alt turns the marquee into a lasso";
    MousePath(stroke);
    EXPECT_EQ(selected(), 1);
    EXPECT_FALSE(left->SelectedParts().IsEmpty());
}

} // namespace
