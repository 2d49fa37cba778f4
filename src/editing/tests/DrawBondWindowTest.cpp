// A bond drawn the way a user draws it: a press and a drag of the mouse in a document window of
// the program's own frame, through the window's procedure, with the solid bond tool. The
// document then holds two atoms and one bond, one undo step takes them back, and the window's
// pixels are saved under the build folder.
#include <gtest/gtest.h>


#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/tests/WindowShot.h"
#include "document/Document.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/BondGeometry.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "drawing/DragBuffer.h"
#include "editing/tools/MouseDown.h"
#include "editing/undo/UndoReplay.h"
#include "framework/AppFrame.h"
#include "framework/Event.h"
#include "framework/PortDraw.h"
#include "framework/TestSeams.h"
#include "framework/Window.h"
#include "document/selection/DrawingSelections.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "settings/SettingsRecord.h"
#include "shell/AppMain.h"
#include "shell/DocWindow.h"

#include <windows.h>

namespace {

using docwin::EnsureFrame;

using docwin::Pump;

// The client area of a window as a PNG file under the build folder; the pixels stay in out.
bool SaveShot(HWND window, const std::string& name, std::vector<uint32_t>& out, int& w, int& h) {
    const WindowPixels shot = Window_CapturePixels(window);
    out = shot.pixels;
    w = shot.width;
    h = shot.height;
    return Window_SavePng(shot, SKELVANE_EDITING_SHOTS, name);
}

// Dark pixels along the segment between two client points (a drawn line leaves them).
int DarkAlong(const std::vector<uint32_t>& pixels, int w, POINT a, POINT b) {
    int dark = 0;
    for (int i = 4; i <= 16; ++i) {
        const int x = a.x + (b.x - a.x) * i / 20, y = a.y + (b.y - a.y) * i / 20;
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
            for (int dx = -1; dx <= 1 && !found; ++dx) {
                const uint32_t p = pixels[static_cast<size_t>(y + dy) * w + x + dx];
                found = ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
            }
        dark += found ? 1 : 0;
    }
    return dark;
}

class DrawBondWindowTest : public ::testing::Test {
protected:
    // The frame goes with the suite, before the other tests of the program change the services
    // that its windows call when they are destroyed.
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        EnsureFrame();
        Ui_SetRecorder(&recorder);
        ToolState_Reset();
        Document_SetTool(nullptr, TypeToolBond, 1);
        Prefs_App().fixedLengths = 0; // the bond ends where the pointer is let go
        Prefs_App().fixedAngles = 0;
    }
    void TearDown() override {
        Event_SetSource(nullptr);
        docwin::CloseDocuments();
        Ui_SetRecorder(nullptr);
        Pump();
    }
    Document* NewDocument() {
        Document* document = nullptr;
        EXPECT_EQ(DocWindow_NewDocument(document, nullptr, kWindowDocument, 0), noErr);
        if (!document) return nullptr;
        DocWindow_Select(document->Port());
        document->CurrentDrawing()->SetScale(15.0);
        DocWindow_PageChanged(document);
        DocWindow_LayoutScrollBars(document, 600, 500);
        Repaint(document);
        return document;
    }
    static void Repaint(Document* document) {
        document->DropOffscreenPort();
        InvalidateRect(document->Port()->window, nullptr, FALSE);
        UpdateWindow(document->Port()->window);
        Pump();
    }
    static size_t Count(Document* document, SVObjectKind kind) {
        return document->CurrentDrawing()->KindList(kind).size();
    }

    UiRecorder recorder;
};

TEST_F(DrawBondWindowTest, DraggingWithTheBondToolDrawsABondThatUndoTakesBack) {
    Document* document = NewDocument();
    ASSERT_NE(document, nullptr);
    HWND window = document->Port()->window;
    const Rect page = Document_DrawingAreaRect(*document);
    const Point origin = Port_GetOrigin(document->Port());
    // From a point in the page's upper left to one 120 pixels right and 60 down, in client pixels.
    const POINT from{page.left - origin.h + 80, page.top - origin.v + 80};
    const POINT to{from.x + 120, from.y + 60};
    std::vector<POINT> path;
    for (int i = 0; i <= 12; ++i) {
        POINT p{from.x + (to.x - from.x) * i / 12, from.y + (to.y - from.y) * i / 12};
        ClientToScreen(window, &p);
        path.push_back(p);
    }
    path.insert(path.begin() + 1, path.back()); // far enough at once that the press is a drag

    // Half-way through the drag the window shows the rubber-band bond: each step of the drag
    // restores the buffer first, when the window still shows the last step.
    static HWND shotWindow = nullptr;
    static int steps = 0;
    static std::vector<uint32_t> midway;
    static int midW = 0, midH = 0;
    shotWindow = window;
    steps = 0;
    Drag_Services().drawDecorations = [](Document&, VwPort*) {
        if (++steps == 8) SaveShot(shotWindow, "bond-dragging", midway, midW, midH);
    };
    ScriptedEventSource script(5000, 10);
    Event_SetSource(&script);
    script.ScriptDrag(path, window);
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    Event_SetSource(nullptr);
    Drag_Services() = DragServices{};
    ASSERT_FALSE(midway.empty());
    const POINT seventh{from.x + (to.x - from.x) * 6 / 12, from.y + (to.y - from.y) * 6 / 12};
    EXPECT_GE(DarkAlong(midway, midW, from, seventh), 10) << "the bond follows the pointer during the drag";
    document->CommitPendingUndo(); // as the main loop does after every message

    ASSERT_EQ(Count(document, SVObjectKind::Atom), 2u);
    ASSERT_EQ(Count(document, SVObjectKind::Bond), 1u);
    const auto* bond = static_cast<const SVBond*>(document->CurrentDrawing()->KindList(SVObjectKind::Bond)[0]);
    const SVViewTransform& view = *document->CurrentDrawing()->View();
    EXPECT_EQ(View_DocToPixelX(view, bond->atom1->position.x) - origin.h, from.x);
    EXPECT_EQ(View_DocToPixelY(view, bond->atom1->position.y) - origin.v, from.y);
    EXPECT_EQ(View_DocToPixelX(view, bond->atom2->position.x) - origin.h, to.x);
    EXPECT_EQ(View_DocToPixelY(view, bond->atom2->position.y) - origin.v, to.y);
    EXPECT_EQ(document->UndoCode(), UndoCode::Drawing);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    EXPECT_TRUE(document->IsModified()) << "a drawn bond is a change that Save can keep";
    char title[256] = {};
    GetWindowTextA(window, title, sizeof title);
    const std::string caption = title;
    EXPECT_EQ(caption.substr(caption.size() < 2 ? 0 : caption.size() - 2), " *") << caption;

    Repaint(document);
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(SaveShot(window, "bond-drawn", pixels, w, h));
    EXPECT_GE(DarkAlong(pixels, w, from, to), 12) << "the bond is drawn along the drag";

    document->Undo();
    EXPECT_EQ(Count(document, SVObjectKind::Atom), 0u);
    EXPECT_EQ(Count(document, SVObjectKind::Bond), 0u);
    Repaint(document);
    ASSERT_TRUE(SaveShot(window, "bond-undone", pixels, w, h));
    EXPECT_LE(DarkAlong(pixels, w, from, to), 1) << "undo takes the bond off the page";
    EXPECT_FALSE(document->IsModified()) << "undo brings back the untouched new document";

    document->Redo();
    document->CommitPendingUndo();
    EXPECT_EQ(Count(document, SVObjectKind::Atom), 2u);
    EXPECT_EQ(Count(document, SVObjectKind::Bond), 1u);
}

} // namespace

namespace {

// A plain click of the mouse on the middle of a ring's single bond, with the single-bond tool,
// makes that bond double; it adds no atom or bond of its own.
TEST_F(DrawBondWindowTest, AClickOnTheMiddleOfARingBondMakesItDouble) {
  for (const double scale : {15.0, 10.0, 7.5, 3.75}) {
    SCOPED_TRACE(scale);
    docwin::CloseDocuments();
    Document* document = NewDocument();
    ASSERT_NE(document, nullptr);
    docwin::Show(document, scale);
    SVDrawing* drawing = document->CurrentDrawing();
    const Rect page = Document_DrawingAreaRect(*document);
    const double s = drawing->View()->scale;
    const DPoint centre{(page.top + 150) * s, (page.left + 150) * s};
    std::vector<SVAtom*> ring;
    for (int i = 0; i < 6; ++i) {
        const double a = 3.14159265358979 / 3 * i;
        ring.push_back(drawing->CreateAtom(DPoint{centre.y - 30 * s * std::sin(a), centre.x + 30 * s * std::cos(a)},
                                           nullptr, -1));
    }
    std::vector<SVBond*> bonds;
    for (int i = 0; i < 6; ++i) bonds.push_back(drawing->CreateBond(ring[i], ring[(i + 1) % 6], 1, 1, -1, -1, -1));
    document->CommitPendingUndo();
    Repaint(document);
    SVBond* target = bonds[3]; // the lower left edge
    const POINT a = docwin::ClientPoint(document, target->atom1->position);
    const POINT b = docwin::ClientPoint(document, target->atom2->position);
    POINT middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
    HWND window = document->Port()->window;
    ClientToScreen(window, &middle);
    SetCursorPos(middle.x, middle.y);
    Pump();
    INPUT click[2]{};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ASSERT_EQ(SendInput(2, click, sizeof(INPUT)), 2u);
    for (int i = 0; i < 30; ++i) {
        Sleep(20);
        Pump();
    }
    document->CommitPendingUndo();
    EXPECT_EQ(Count(document, SVObjectKind::Atom), 6u) << "no atom added";
    EXPECT_EQ(Count(document, SVObjectKind::Bond), 6u) << "no bond added";
    EXPECT_EQ(target->order, 2) << "the clicked bond is double";
  }
}

} // namespace
