// Steps of the palette window tests: a document window in front with the palettes and the menus
// of the program, the menu commands sent to the frame, clicks on palette items and text typed
// into a palette's combo box, all through the real window procedures.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "document/Document.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/WindowFields.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/Event.h"
#include "framework/Port.h"
#include "framework/TestSeams.h"
#include "framework/ToolBar.h"
#include "framework/tests/WindowShot.h"
#include "palettes/toolbars/PaletteCommands.h"
#include "palettes/toolbars/ToolBarCollection.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "shell/AppMain.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"
#include "shell/SelectionMover.h"
#include "editing/commands/ObjectCommands.h"
#include "text/SVText.h"
#include "text/TextStyleCommands.h"

namespace palwin {

inline void Command(WPARAM command) {
    SendMessageA(App_FramePort()->window, WM_COMMAND, command, 0);
    docwin::Pump();
}

// The palette of a menu command in the program's frame.
template <typename T>
T* PaletteOf(int32_t command) {
    return dynamic_cast<T*>(Palette_FindByCommand(App_MdiClient(), command));
}

// A press and a release in the middle of an item, as the mouse sends them to the item's window.
inline void Click(VwToolBar& palette, int32_t item) {
    HWND w = palette.ItemWindow(item);
    RECT r{};
    GetClientRect(w, &r);
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right / 2, r.bottom / 2));
    SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(r.right / 2, r.bottom / 2));
    docwin::Pump();
}

// The text typed into a combo box's edit field, then Return.
inline void TypeIntoCombo(VwToolBar& palette, int32_t item, const std::string& text) {
    HWND combo = palette.ItemWindow(item);
    HWND edit = FindWindowExA(combo, nullptr, "Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    SetFocus(edit);
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    for (char c : text) SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 0);
    SendMessageA(edit, WM_CHAR, VK_RETURN, 0);
    docwin::Pump();
}

inline WindowPixels Shot(VwToolBar& palette, const char* name) {
    RedrawWindow(palette.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    docwin::Pump();
    WindowPixels shot = Window_CapturePixels(palette.Window());
    Window_SavePng(shot, SKELVANE_PALETTES_SHOTS, name);
    return shot;
}

inline uint32_t PixelAt(const WindowPixels& shot, int x, int y) {
    return shot.pixels[static_cast<size_t>(y) * shot.width + x] & 0xFFFFFF;
}

// A drag in the document window from (x, y) by (dx, dy), pixels from the page's top left corner.
inline void DragOnPage(Document* document, int x, int y, int dx, int dy) {
    const Rect page = Document_DrawingAreaRect(*document);
    const Point origin = Port_GetOrigin(document->Port());
    const POINT from{page.left - origin.h + x, page.top - origin.v + y};
    docwin::Drag(document->Port()->window, from, POINT{from.x + dx, from.y + dy});
    docwin::Pump();
    document->CommitPendingUndo();
}

// A bond drawn with the solid bond tool, then the lasso tool current again.
inline SVBond* DrawBond(Document* document, int x, int y, int dx, int dy) {
    Document_SetTool(document, TypeToolBond, 1);
    DragOnPage(document, x, y, dx, dy);
    const auto& bonds = document->CurrentDrawing()->KindList(SVObjectKind::Bond);
    Document_SetTool(document, TypeToolLasso, 1);
    return bonds.empty() ? nullptr : static_cast<SVBond*>(bonds.back());
}

// The user's selection becomes the given objects.
inline void SelectOnly(Document* document, const std::vector<SVObject*>& objects) {
    SVDrawing* page = document->CurrentDrawing();
    for (SVObject* object : page->Objects()) object->SetSelected(false);
    for (SVObject* object : objects) object->SetSelected(true);
    page->NoteSelectionChanged();
}

// A document window in front of the program's frame with its menus and palettes; the
// command palettes' commands are installed. The palettes shown by a test are hidden after it.
class PaletteWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { Palettes_ShutDown(); }
    void SetUp() override {
        docwin::EnsureFrame();
        Ui_SetRecorder(&recorder);
        Prefs_App().fixedLengths = 0;
        Prefs_App().fixedAngles = 0;
        Prefs_App().checkStructure = 0;
        Text_InstallServices();
        TextStyleCommands_Register();
        SelectionMover_Install();
        ObjectCommands_Install();
        ASSERT_TRUE(Menus_Install());
        Palettes_StartUp();
        document = docwin::NewWindow();
        ASSERT_NE(document, nullptr);
    }
    void TearDown() override {
        for (int32_t command : {84, 86, 119})
            if (VwToolBar* p = Palette_FindByCommand(App_MdiClient(), command); p && p->IsActive()) p->Show(false);
        Event_SetSource(nullptr);
        docwin::CloseDocuments();
        Menus_Uninstall();
        Ui_SetRecorder(nullptr);
        docwin::Pump();
    }
    UiRecorder recorder;
    Document* document = nullptr;
};

} // namespace palwin
