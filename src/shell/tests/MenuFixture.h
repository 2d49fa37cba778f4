// The menus of the program on a frame window of the tests: the menu set installed with chosen
// optional libraries, a document with a drawing and its selections, and the item queries the
// menu tests ask. Not part of the program.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "framework/AppFrame.h"
#include "framework/Port.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/selection/SelectionServices.h"
#include "app/CommandRegistry.h"
#include "shell/MenuSet.h"
#include "shell/MenuState.h"
#include "shell/Menus.h"
#include "shell/TextStyleMenus.h"

namespace menufix {

struct Availability {
    bool naming = true;
    bool threeD = true;
    bool property = true;
};

inline Availability& Wanted() {
    static Availability wanted;
    return wanted;
}

inline Document*& Front() {
    static Document* front = nullptr;
    return front;
}

inline LRESULT CALLBACK PlainFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// A frame window with the program's menus; the front document is the one the test names.
class MenuTest : public ::testing::Test {
protected:
    explicit MenuTest(Availability availability = {}) { Wanted() = availability; }

    void SetUp() override {
        WNDCLASSA type{};
        type.lpfnWndProc = PlainFrameProc;
        type.hInstance = GetModuleHandleA(nullptr);
        type.lpszClassName = "MenuTestFrame";
        RegisterClassA(&type);
        frame_ = CreateWindowExA(0, "MenuTestFrame", "menus", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr,
                                 type.hInstance, nullptr);
        ASSERT_TRUE(frame_);
        port_.window = frame_;
        previousFrame_ = App_FramePort();
        App_SetFramePort(&port_);
        MenuSet_Services().namingAvailable = [] { return Wanted().naming; };
        MenuSet_Services().threeDAvailable = [] { return Wanted().threeD; };
        MenuSet_Services().propertyAvailable = [] { return Wanted().property; };
        MenuState_Services() = MenuStateServices{};
        MenuState_Services().frontDocument = [] { return Front(); };
        MenuState_Services().frameUnusable = [] { return false; }; // the tests' frame stays hidden
        Selections_Install();
        Menu_ResetIdPools();
        ASSERT_TRUE(Menus_Install());
        CommandHandler_SetLastCommandId(0);
    }

    void TearDown() override {
        CloseDocument();
        Menus_Uninstall();
        TextStyleMenus_Reset();
        MenuSet_Services() = MenuSetServices{};
        MenuState_Services() = MenuStateServices{};
        CommandHandler_SetLastCommandId(0);
        App_SetFramePort(previousFrame_); // another suite's frame, if it made one
        if (frame_) DestroyWindow(frame_);
    }

    // The menu opening the user would cause: the frame's menu-initialisation message.
    void OpenMenu(int16_t menuId) {
        Menus_Invalidate();
        SendMessageA(frame_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(Menus_Get(menuId)->handle), 0);
    }

    Document* OpenDocument() {
        CloseDocument();
        document_ = new Document;
        Document_Link(document_);
        Front() = document_;
        return document_;
    }
    void CloseDocument() {
        if (!document_) return;
        Document_Unlink(document_);
        delete document_;
        document_ = nullptr;
        Front() = nullptr;
    }
    SVDrawing* Page() { return document_->Drawings()[0].get(); }
    SVAtom* Atom(double x, double y, bool selected) {
        SVAtom* atom = Page()->CreateAtom(DPoint{y, x}, nullptr, -1);
        if (selected) atom->SetSelected(true);
        return atom;
    }
    SVBond* Bond(SVAtom* a, SVAtom* b, bool selected) {
        SVBond* bond = Page()->CreateBond(a, b, 1, 1, -1, -1, -1);
        if (selected) bond->SetSelected(true);
        return bond;
    }

    static bool Enabled(int16_t menuId, uint16_t id) { return Menu_IsItemEnabled(Menus_Get(menuId), id); }
    static bool Holds(int16_t menuId, uint16_t id) { return Menu_FindItemByCommand(Menus_Get(menuId), id) > 0; }
    static std::string Text(int16_t menuId, uint16_t id) { return Menu_GetItemText(Menus_Get(menuId), id); }
    static uint8_t Mark(int16_t menuId, uint16_t id) { return Menu_GetItemMark(Menus_Get(menuId), id); }

    HWND frame_ = nullptr;
    VwPort port_;
    VwPort* previousFrame_ = nullptr;
    Document* document_ = nullptr;
};

} // namespace menufix
