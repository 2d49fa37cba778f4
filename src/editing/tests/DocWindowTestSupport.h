// The program's frame window for the tests that drive document windows: made once for the test
// program's first such suite, and again after a suite destroyed it. Not part of the program.
#pragma once

#include <gtest/gtest.h>

#include "document/Document.h"
#include "drawing/BondGeometry.h"
#include "editing/tools/GraphicTool.h"
#include "editing/undo/UndoReplay.h"
#include "framework/AppFrame.h"
#include "framework/PortDraw.h"
#include "framework/Window.h"
#include "palettes/selection/DrawingSelections.h"
#include "settings/Preferences.h"
#include "settings/SettingsRecord.h"
#include "shell/AppMain.h"
#include "shell/DocWindow.h"

#include <windows.h>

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
    ASSERT_TRUE(App_CreateFrameWindow(instance, SW_SHOWNORMAL));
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

// Closes every document window without asking to save.
inline void CloseDocuments() {
    while (Document* d = Document_First()) {
        d->ClearModified();
        DocWindow_Close(d);
    }
}

// Destroys the frame at the end of a suite, before the other tests of the program change the
// services its windows call when they are destroyed.
inline void DestroyFrame() {
    if (App_FramePort() && App_FramePort()->window) DestroyWindow(App_FramePort()->window);
    Pump();
}

} // namespace docwin
