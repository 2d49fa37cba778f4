// Keys typed into a document window: the navigation and editing keys of WM_KEYDOWN, typed
// characters of WM_CHAR and composed ones of WM_IME_CHAR become one key code, and the key decides
// what happens: typing into the edited text, moving editing between texts, ending it, scrolling,
// nudging, deleting or deselecting the selection, or the hot key of the object under the pointer.
#pragma once

#include <windows.h>

#include <cstdint>

#include "app/DocumentWindows.h"
#include "framework/portable/Status.h"

class Document;
class VwPort;

// The key on the front document; 0 when nothing failed.
OSErr DocWindow_HandleKey(int32_t key, bool repeat, bool control, bool shift, bool alt);

// WM_KEYDOWN, WM_SYSKEYDOWN, WM_CHAR and WM_IME_CHAR of a document window. False when the message
// gets default processing.
bool DocWindow_KeyMessage(HWND window, Document* document, VwPort* port, UINT message, WPARAM wParam,
                          LPARAM lParam);
