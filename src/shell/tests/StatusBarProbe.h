// A status bar of the frame that the menus' prompts go to while a test looks at them: made with
// the frame as its parent, installed as the program's status bar for its lifetime and then put
// back. Not part of the program.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "shell/AppState.h"

class StatusBarProbe {
public:
    explicit StatusBarProbe(HWND frame)
        : frame_(frame), bar_(CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD, 0, 0, 0, 0, frame, nullptr,
                                              GetModuleHandleA(nullptr), nullptr)),
          saved_(AppState().statusBar) {
        if (!bar_) return;
        // In its two parts, as the program's bar is between menus.
        SendMessageA(bar_, SB_SIMPLE, FALSE, 0);
        AppState().statusBar = bar_;
    }
    ~StatusBarProbe() {
        if (!bar_) return;
        AppState().statusBar = saved_;
        DestroyWindow(bar_);
    }
    StatusBarProbe(const StatusBarProbe&) = delete;
    StatusBarProbe& operator=(const StatusBarProbe&) = delete;

    bool IsValid() const { return bar_ != nullptr; }
    // The bar's text after the item (an id, or a submenu's position with MF_POPUP) of the menu is
    // highlighted; the bar holds "before" until then, so an item without a prompt reads empty. A
    // prompt shows only in the bar's simple mode: a bar left in its parts reads "(parts)".
    std::string PromptOf(HMENU menu, UINT item, UINT flags = MF_STRING) const {
        SendMessageA(bar_, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>("before"));
        SendMessageA(frame_, WM_MENUSELECT, MAKEWPARAM(item, flags), reinterpret_cast<LPARAM>(menu));
        if (!SendMessageA(bar_, SB_ISSIMPLE, 0, 0)) return "(parts)";
        char text[256] = {};
        SendMessageA(bar_, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
        return text;
    }

    // The menu closes: the bar has its two parts again.
    bool ClosesBackToParts() const {
        SendMessageA(frame_, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        return !SendMessageA(bar_, SB_ISSIMPLE, 0, 0);
    }

private:
    HWND frame_;
    HWND bar_;
    HWND saved_;
};
