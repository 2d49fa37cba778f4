// The progress window: the one process-wide window that long work (saving, reading, printing,
// cutting) reports to. It appears only when the work has lasted a second and is less than two
// thirds done by then, so short work shows nothing; nested work adds to the open window's total.
#pragma once

#include <cstdint>
#include <string>

#include <windows.h>

#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

constexpr int32_t kDialogProgress = 260;
constexpr int16_t kItemProgressCancel = 1;
constexpr int16_t kItemProgressText = 2;
constexpr int16_t kItemProgressBar = 3;
constexpr int16_t kMsgSaving = 28; // "Saving..."

// Mode 1 shows the Cancel button. With a window open, its total grows by total. Always 0.
OSErr Progress_Begin(const std::string& text, int32_t total, int32_t mode);
// Advances the work done; 0, or -128 once the user pressed Cancel (0 with no window).
OSErr Progress_Step(int32_t amount);
// Fills the bar up, hides and deletes the window; answers status unchanged.
OSErr Progress_End(OSErr status);
// Replaces the total; the work done is rescaled in proportion.
void Progress_SetTotal(int32_t total);
// The next step updates the window at once.
void Progress_ForceUpdate();
// Raises (on) or lowers the suppression count; while it is above 0 no window opens.
void Progress_Suppress(bool on);
// Where the open window will appear, in screen pixels.
void Progress_SetPlacement(Point topLeft);
// The open window (none when there is none, or it could not be made).
HWND Progress_Window();
// The work done so far in the open window (the bar shows it at its next update); 0 without one.
int32_t Progress_Done();
