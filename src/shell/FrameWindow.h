// The window procedure of the program's main window, the MDI frame of class "VHWFrame": it holds
// the MDI client and the status bar, turns menu choices and accelerators into command dispatches,
// runs context-help mode, lays out its client area, opens dropped files and ties closing the
// frame to the Exit command (31). The menu layer takes the menu messages (opening, prompts,
// mnemonics, owner-drawn items) before this procedure sees them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/FrameWindowServices.h"
#include "framework/portable/Geometry.h"

LRESULT CALLBACK FrameWindow_Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Shows a text in the status bar: with simple set, the bar switches to simple mode with the text;
// without it, the bar is laid out in two parts (the first ends 200 pixels before the right edge,
// the second the bar's height before it). The result of the last status-bar message, 0 when
// there is no status bar.
struct StatusBarRequest {
    std::string text;
    bool simple = false;
};
LRESULT StatusBar_SetText(const StatusBarRequest& request);

// Enables every item of the menu and, recursively, of its submenus; a failure is recorded and the
// walk goes on.
void Menu_EnableAllItems(HMENU menu);

// The docked palettes of the frame: for each child window that is a palette's window, its top-left
// corner in frame client coordinates and the size of its client area less the caption height.
// Lays the floating palettes over the frame on the screen again once the current message has
// ended (after the frame or a document window came forward).
void Frame_AskToRaisePalettes();

void Frame_CollectDockedPaletteRects(std::vector<Rect>& out);

// The File and Object item texts that follow the Alt key while a menu is open.
void FrameWindow_ApplyAltTexts(bool altDown);
