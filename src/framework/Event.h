// Mouse and keyboard tracking in the Mac manner: capture, still down, click counting within the
// double-click time and distance, key state by Mac key code, pending events by Mac event mask.
// Input is read through Event_Source() (TestSeams.h), which tests replace with a script.
#pragma once

#include "framework/Port.h"

void Event_Capture(VwPort* port);
void Event_ReleaseCapture(VwPort* port);
VwPort* Event_CapturedPort();
// False without a captured port, and as soon as a left-button release is queued (the capture is
// then released); true otherwise.
bool Event_StillDown();
// Counts the presses that follow within the double-click time and distance of a local point.
void Event_CountClicks(VwPort* port, Point local, int16_t& count, bool& stillDown);
// The Mac key codes of the modifier keys, as Event_IsKeyDown takes them.
constexpr int32_t kMacOptionKey = 11, kMacControlKey = 18, kMacShiftKey = 19;
bool Event_IsKeyDown(int32_t macKeyCode);
bool Event_Button();
// Mac event masks: 2 mouse down, 4 mouse up, 8/16/32 keys, -1 every event; others false.
bool Event_IsPending(int32_t mask);
// A message from WM_CREATE to WM_USER waits for the frame window.
bool Event_Avail();
// The application's main area in screen coordinates.
Rect Screen_GetMainBounds();
