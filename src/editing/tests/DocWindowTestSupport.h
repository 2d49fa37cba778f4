// The program's frame window for the tests that drive document windows: made once for the test
// program's first such suite, and again after a suite destroyed it. Not part of the program.
#pragma once

#include <gtest/gtest.h>

#include "core/kvCore.h"
#include "core/kvIsotopes.h"
#include "document/Document.h"
#include "drawing/BondGeometry.h"
#include "drawing/ViewTransform.h"
#include "editing/tools/GraphicTool.h"
#include "editing/undo/UndoReplay.h"
#include "framework/AppFrame.h"
#include "framework/Event.h"
#include "framework/TestSeams.h"
#include "framework/PortDraw.h"
#include "framework/Window.h"
#include "framework/tests/WindowShot.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/selection/SelectionServices.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "settings/SettingsRecord.h"
#include "shell/AppMain.h"
#include "shell/DocWindow.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"
#include "shell/TextStyleMenus.h"

#include <windows.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace docwin {

inline void EnsureFrame() {
    static bool initialised = false;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!initialised) {
        initialised = true;
        App_SetInstance(instance);
        Toolbox_Init();
        Settings_InstallDocumentDefaults();
        ASSERT_TRUE(App_RegisterWindowClasses(instance));
    }
    Selections_Install();
    Editing_InstallUndo();
    BondGeometry_Install();
    GraphicTools_Install();
    if (App_FramePort() && App_FramePort()->window && IsWindow(App_FramePort()->window)) return;
    ASSERT_TRUE(App_CreateFrameWindow(instance, SW_SHOWNORMAL)) << "system error " << GetLastError();
    MoveWindow(App_FramePort()->window, 0, 0, 900, 700, TRUE);
    Prefs_App().showRulers = 0;
    Prefs_App().showXHair = 0;
    Prefs_App().slideGuides = 0;
    Prefs_App().showFooter = 0;
}

// Dispatches the messages waiting for the test's thread (system commands are dropped).
inline void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_SYSCOMMAND) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Shows the document's current drawing at the scale in a drawing area of 600 x 500 pixels and
// paints the window from a fresh offscreen image.
inline void Show(Document* document, double scale = 15.0) {
    document->CurrentDrawing()->SetScale(scale);
    DocWindow_PageChanged(document);
    DocWindow_LayoutScrollBars(document, 600, 500);
    document->DropOffscreenPort();
    InvalidateRect(document->Port()->window, nullptr, FALSE);
    UpdateWindow(document->Port()->window);
    Pump();
}

// A press at from, a drag to to in twelve steps and the release there (client pixels of the
// window), with the keys held (virtual keys) as the event routines see them.
inline void Drag(HWND window, POINT from, POINT to, std::initializer_list<int> held = {}) {
    std::vector<POINT> path;
    for (int i = 0; i <= 12; ++i) {
        POINT p{from.x + (to.x - from.x) * i / 12, from.y + (to.y - from.y) * i / 12};
        ClientToScreen(window, &p);
        path.push_back(p);
    }
    path.insert(path.begin() + 1, path.back());
    ScriptedEventSource script(5000, 10);
    for (int key : held) script.SetKeyDown(key, true);
    Event_SetSource(&script);
    script.ScriptDrag(path, window);
    WPARAM flags = MK_LBUTTON;
    for (int key : held) flags |= key == VK_CONTROL ? MK_CONTROL : key == VK_SHIFT ? MK_SHIFT : 0;
    SendMessageA(window, WM_LBUTTONDOWN, flags, MAKELPARAM(from.x, from.y));
    Event_SetSource(nullptr);
}

// A new untitled document window in front, shown as Show does; none when it cannot be made.
inline Document* NewWindow() {
    Document* document = nullptr;
    if (DocWindow_NewDocument(document, nullptr, kWindowDocument, 0) != noErr || !document) return nullptr;
    DocWindow_Select(document->Port());
    Show(document);
    return document;
}

// Closes every document window without asking to save.
inline void CloseDocuments() {
    while (Document* d = Document_First()) {
        d->ClearModified();
        DocWindow_Close(d);
    }
}

// Destroys the frame at the end of a suite, before the other tests of the program change the
// services its windows call when they are destroyed.
// Destroys the frame and forgets it, so that later dialogs of the program get no dead owner.
inline void DestroyFrame() {
    if (App_FramePort() && App_FramePort()->window) DestroyWindow(App_FramePort()->window);
    App_SetFramePort(nullptr);
    Pump();
}

// The program's menus for one test (the frame of the window tests has no menu bar of its own).
struct InstalledMenus {
    InstalledMenus() {
        Menu_ResetIdPools();
        installed = Menus_Install();
    }
    ~InstalledMenus() {
        Menus_Uninstall();
        TextStyleMenus_Reset();
    }
    bool installed = false;
};

// Client pixels of a document point in the document's window.
inline POINT ClientPoint(Document* document, const DPoint& p) {
    const SVViewTransform& view = *document->CurrentDrawing()->View();
    const Point origin = Port_GetOrigin(document->Port());
    return POINT{View_DocToPixelX(view, p.x) - origin.h, View_DocToPixelY(view, p.y) - origin.v};
}

// A dark pixel within radius r of (x, y).
inline bool IsDark(const WindowPixels& shot, int x, int y, int r) {
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= shot.width || py >= shot.height) continue;
            const uint32_t c = shot.pixels[static_cast<size_t>(py) * shot.width + px];
            if (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 96) return true;
        }
    return false;
}

#ifdef SKELVANE_ISOTOPES_TABLE
// The element table read from the source tree's isotope table.
inline int16_t ReadIsotopeTable(bool* force, std::string* text) {
    std::ifstream in(SKELVANE_ISOTOPES_TABLE, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    *text = out.str();
    *force = true;
    return 0;
}

// The element table read afresh from the source tree's isotope table: what Elements_Load answers.
inline int16_t LoadElementTable() {
    kvIsotopeTableHost host;
    host.readIfNewer = ReadIsotopeTable;
    Elements_SetHost(host);
    Elements_Clear();
    return Elements_Load();
}

// The common start of a drawing window test: the frame, the element table, the recorder taking
// the alerts, the bond tool, and free bond lengths and angles without structure checks.
inline void StartDrawingTest(UiRecorder& recorder) {
    EnsureFrame();
    kvCore_Init();
    ASSERT_EQ(LoadElementTable(), 0);
    Ui_SetRecorder(&recorder);
    ToolState_Reset();
    Document_SetTool(nullptr, TypeToolBond, 1);
    Prefs_App().fixedLengths = 0;
    Prefs_App().fixedAngles = 0;
    Prefs_App().checkStructure = 0;
}

// Undoes what StartDrawingTest set up, after closing the test's documents.
inline void EndDrawingTest() {
    Event_SetSource(nullptr);
    CloseDocuments();
    Ui_SetRecorder(nullptr);
    Elements_Clear();
    Elements_SetHost(kvIsotopeTableHost{});
    Pump();
}
#endif

} // namespace docwin
