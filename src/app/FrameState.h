// What the frame is doing that the layers below the shell ask before they react to the pointer:
// a menu is being tracked, or the help pointer is up (the shell's frame sets both); the frame's
// status bar, and whether another program is the active one.
#pragma once

#include <windows.h>

extern bool App_HelpMode;
extern bool App_InMenuLoop;

// The frame's status bar as the shell answers it (App_RegisterWindowClasses installs the query);
// none before then.
using StatusBarQuery = HWND (*)();
StatusBarQuery& App_StatusBarQuery();
HWND App_FrameStatusBar();

// Whether another program is the active one, as the shell's frame answers it (installed with the
// status bar query); false before then.
using BackgroundQuery = bool (*)();
BackgroundQuery& App_BackgroundQuery();
bool App_FrameInBackground();
