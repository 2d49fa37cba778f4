// What the frame window asks of the menu and palette layers, which install the entries.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// What the frame asks of the menu and palette layers. Empty entries answer none or nothing.
struct FrameWindowServices {
    // The help number of the menu holding the command when that menu is made from data (Font,
    // Size, Color), else 0.
    uint32_t (*dataMenuHelpNumber)(uint16_t commandId) = nullptr;
    // The menu kind of the command's menu (-1 when no menu holds it, 15 the Window menu) and
    // whether that menu is a stand-alone popup of its owner.
    int32_t (*menuKindOf)(uint16_t commandId) = nullptr;
    bool (*isPopupCommand)(uint16_t commandId) = nullptr;
    void (*noteLastChosen)(uint16_t commandId) = nullptr;
    // The full text (title, backspace, shortcut) of a menu item, and setting it.
    std::string (*itemText)(uint16_t commandId) = nullptr;
    void (*setItemText)(uint16_t commandId, const std::string& text) = nullptr;
    // True for a child window of the frame that is a palette's window; the palette caption height.
    bool (*isPaletteWindow)(HWND window) = nullptr;
    int32_t (*paletteCaptionHeight)() = nullptr;
};
FrameWindowServices& FrameWindow_Services();
