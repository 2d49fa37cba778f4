// The window procedure of the program's main window, the MDI frame of class "VHWFrame": it holds
// the MDI client and the status bar and ties closing the frame to the Exit command (31).
#pragma once

#include <windows.h>

LRESULT CALLBACK FrameWindow_Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
