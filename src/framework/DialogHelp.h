// The help topic of the system dialog now shown: set before such a dialog opens, read when the
// dialog asks for help (its Help button, or F1 while it is up).
#pragma once

#include <windows.h>

#include <cstdint>

int16_t& Dialog_HelpNumber();

// Keyboard hook of the thread while a system dialog runs (Page Setup, Print, the file and colour
// dialogs): F1 pressed while the frame window is disabled presses the dialog's Help button
// (command 1038 to the active window), which asks the frame for the topic above. Every key goes
// on to the next hook.
LRESULT CALLBACK Dialog_HelpKeyHook(int code, WPARAM wParam, LPARAM lParam);
