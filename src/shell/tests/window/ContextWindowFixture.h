// A document window of the program's frame with one bond drawn by a scripted drag, and the
// mouse and menu input of the context menu and Repeat tests. Not part of the program.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/AnalysisGraphics.h"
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
#include "framework/Event.h"
#include "framework/Port.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/toolbars/PaletteCommands.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "shell/AppMain.h"
#include "shell/DocWindow.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"
#include "shell/RepeatCommands.h"
#include "shell/SelectionMover.h"
#include "text/SVText.h"
#include "text/TextEditing.h"

namespace ctxwin {

using docwin::IsDark;

// The title of a menu item at a position, without its shortcut.
inline std::string TextAt(HMENU menu, int position) {
    char text[256] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    std::string shown = text;
    const size_t tab = shown.find_first_of("\t\b");
    return tab == std::string::npos ? shown : shown.substr(0, tab);
}

// Real mouse input at a screen point (as a user's mouse gives it): a move there with the flags
// (a press or a release, or none).
inline void SendMouse(DWORD flags, POINT screen) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    in.mi.dx = static_cast<LONG>((screen.x * 65535LL + w / 2) / std::max(1, w - 1));
    in.mi.dy = static_cast<LONG>((screen.y * 65535LL + h / 2) / std::max(1, h - 1));
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
}

// Holds keys down in the thread's keyboard state (what GetKeyState reads) for a scope.
class HeldKeys {
public:
    explicit HeldKeys(std::initializer_list<int> keys) {
        GetKeyboardState(saved_);
        BYTE state[256];
        std::copy(std::begin(saved_), std::end(saved_), state);
        for (int k : keys) state[k] = 0x80;
        SetKeyboardState(state);
    }
    ~HeldKeys() { SetKeyboardState(saved_); }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    BYTE saved_[256];
};

class ContextWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        docwin::StartDrawingTest(recorder);
        Export_InstallServices();
        Clipboard_InstallCommands();
        Text_InstallServices();
        SelectionMover_Install();
        RepeatCommands_Install();
        AnalysisGraphics_Install(); // bracket crossings and charge symbols of a selection
    }
    void TearDown() override {
        Event_SetSource(nullptr);
        docwin::CloseDocuments();
        Ui_SetRecorder(nullptr);
        Elements_Clear();
        Elements_SetHost(kvIsotopeTableHost{});
        docwin::Pump();
    }
    static HWND Frame() { return App_FramePort()->window; }
    static void Menu(WPARAM command) {
        SendMessageA(Frame(), WM_COMMAND, command, 0);
        docwin::Pump();
    }
    static void Show(Document* document) { docwin::Show(document); }
    static void Drag(HWND window, POINT from, POINT to) {
        docwin::Drag(window, from, to);
        docwin::Pump();
    }
    // A right press at a client point of the document window, the pointer there.
    static void RightClick(Document* document, POINT at) {
        HWND window = document->Port()->window;
        POINT screen = at;
        ClientToScreen(window, &screen);
        SetCursorPos(screen.x, screen.y);
        SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
        SendMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        docwin::Pump();
    }
    static POINT Client(Document* document, const DPoint& p) { return docwin::ClientPoint(document, p); }
    static Document* NewWindow() { return docwin::NewWindow(); }
    // A new document window with one bond dragged in it, nothing selected.
    static Document* OneBond() {
        Document* drawn = NewWindow();
        if (!drawn) return nullptr;
        const Rect page = Document_DrawingAreaRect(*drawn);
        const Point origin = Port_GetOrigin(drawn->Port());
        const POINT from{page.left - origin.h + 80, page.top - origin.v + 80};
        Drag(drawn->Port()->window, from, POINT{from.x + 120, from.y + 60});
        drawn->CommitPendingUndo();
        drawn->UnselectAllQuietly();
        return drawn;
    }
    static SVBond* FirstBond(Document* document) {
        const auto& bonds = document->CurrentDrawing()->KindList(SVObjectKind::Bond);
        return bonds.empty() ? nullptr : static_cast<SVBond*>(bonds[0]);
    }
    static size_t Count(Document* document, SVObjectKind kind) {
        return document->CurrentDrawing()->KindList(kind).size();
    }
    static double Scale(Document* document) { return document->CurrentDrawing()->View()->scale; }
    static POINT Middle(Document* document, const SVBond* bond) {
        return Client(document, DPoint{(bond->atom1->position.y + bond->atom2->position.y) / 2,
                                       (bond->atom1->position.x + bond->atom2->position.x) / 2});
    }

    // The window shows the document as a fresh redraw does, once a click on empty paper has
    // ended the selection (whose outline moves) with the selection tool; the window's pixels are
    // kept as NAME.png. The click goes to PAPER pixels from the drawing area's corner.
    static void ExpectShowsTheDocument(Document* document, const char* name, POINT paper = POINT{450, 400}) {
        const Rect page = Document_DrawingAreaRect(*document);
        const Point origin = Port_GetOrigin(document->Port());
        const POINT empty{page.left - origin.h + paper.x, page.top - origin.v + paper.y};
        Document_SetTool(document, TypeToolLasso, 0);
        Drag(document->Port()->window, empty, empty);
        ASSERT_TRUE(Document_Selection(document)->Members().empty()) << "the click ended the selection";
        UpdateWindow(document->Port()->window);
        docwin::Pump();
        const WindowPixels shown = Window_CapturePixels(document->Port()->window);
        ASSERT_TRUE(Window_SavePng(shown, SKELVANE_SHELL_SHOTS, name));
        docwin::Show(document);
        EXPECT_EQ(shown.pixels, Window_CapturePixels(document->Port()->window).pixels)
            << "the window shows what a fresh redraw shows";
    }

    UiRecorder recorder;
};

// The same window with the program's menu set, its commands and the palettes' own commands.
class MenusWindowTest : public ContextWindowTest {
protected:
    void SetUp() override {
        ContextWindowTest::SetUp();
        App_InstallCommands();
        Menu_ResetIdPools();
        ASSERT_TRUE(Menus_Install());
        Palettes_RegisterCommands(); // the palettes' own commands, as their start registers them
    }
    void TearDown() override {
        ContextWindowTest::TearDown();
        Menus_Uninstall();
    }
};

} // namespace ctxwin
