/*
 * Tracks mouse and keyboard by polling the input source. A single remembered port stands for the
 * mouse capture, so a tracking loop must call Event_Capture before Event_StillDown can answer
 * true. The pending queries leave messages queued, while click counting removes the mouse messages
 * it reads.
 */
#include "framework/Event.h"

#include "framework/AppFrame.h"
#include "framework/TestSeams.h"
#include "framework/portable/InputCodes.h"

#include <cstdlib>

namespace {

VwPort*& Captured() {
    static VwPort* port = nullptr;
    return port;
}

void ReleaseCaptured() {
    if (!ReleaseCapture()) OSErr_FromFailedCall(159);
    Captured() = nullptr;
}

SIZE DoubleClickDistance() {
    // Read once on first use, so a later change of the system setting has no effect until restart.
    static const SIZE distance{GetSystemMetrics(SM_CXDOUBLECLK), GetSystemMetrics(SM_CYDOUBLECLK)};
    return distance;
}

bool IsButtonDown(UINT m) {
    return m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN;
}

bool IsButtonUp(UINT m) {
    return m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_MBUTTONUP;
}

bool Waiting(HWND window, UINT first, UINT last) {
    MSG m;
    return Event_Source().Peek(m, window, first, last, false);
}

} // namespace

void Event_Capture(VwPort* port) {
    Captured() = port;
    if (port && port->window) SetCapture(port->window);
}

void Event_ReleaseCapture(VwPort* port) {
    // A port that is not the captured one is ignored, so it cannot end another port's tracking.
    if (port && port == Captured()) ReleaseCaptured();
}

VwPort* Event_CapturedPort() {
    return Captured();
}

bool Event_StillDown() {
    if (!Captured()) return false;
    if (Waiting(nullptr, WM_LBUTTONUP, WM_LBUTTONUP)) {
        ReleaseCaptured();
        return false;
    }
    return true;
}

void Event_CountClicks(VwPort* port, Point local, int16_t& count, bool& stillDown) {
    EventSource& source = Event_Source();
    const uint32_t doubleClick = source.DoubleClickTime();
    uint32_t limit = source.MessageTime() + doubleClick;
    count = 0;
    stillDown = true;
    // Subtracting the origin turns port coordinates into client ones: h 130 with origin 100 gives
    // 30. The cursor position is in screen coordinates, hence the conversion below.
    POINT start{local.h - (port ? port->origin.h : 0), local.v - (port ? port->origin.v : 0)};
    if (port && port->window) ClientToScreen(port->window, &start);
    const SIZE distance = DoubleClickDistance();
    for (;;) {
        MSG m;
        uint32_t now;
        if (source.Peek(m, nullptr, WM_MOUSEMOVE, WM_MBUTTONDBLCLK, true)) {
            now = m.time;
            if (IsButtonDown(m.message)) {
                ++count;
                stillDown = true;
                // Each press restarts the interval, so a run of quick clicks keeps counting.
                limit = m.time + doubleClick;
            } else if (IsButtonUp(m.message)) {
                stillDown = false;
            }
        } else {
            now = source.TickCount();
        }
        const POINT at = source.CursorPos();
        if (std::abs(at.x - start.x) > distance.cx || std::abs(at.y - start.y) > distance.cy) break;
        // The signed difference survives the tick counter's wrap: now 0xFFFFFFF0 and limit 0x10
        // give -32, not yet expired.
        if (static_cast<int32_t>(now - limit) > 0) break;
    }
    // The loop has already removed the release from the queue, so Event_StillDown would not find
    // it; the capture has to end here.
    if (!stillDown && port && port == Captured()) ReleaseCaptured();
}

bool Event_IsKeyDown(int32_t macKeyCode) {
    return Event_Source().AsyncKeyState(Event_VirtualKeyFromKeyCode(macKeyCode)) < 0;
}

bool Event_Button() {
    EventSource& s = Event_Source();
    return s.AsyncKeyState(VK_LBUTTON) < 0 || s.AsyncKeyState(VK_RBUTTON) < 0 ||
           s.AsyncKeyState(VK_MBUTTON) < 0;
}

bool Event_IsPending(int32_t mask) {
    switch (mask) {
    case 2:
        return Waiting(nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN);
    case 4:
        return Waiting(nullptr, WM_LBUTTONUP, WM_LBUTTONUP);
    case 8:
    case 16:
    case 32:
        // This range also takes in WM_KEYUP and WM_CHAR, so the three key masks answer alike.
        return Waiting(nullptr, WM_KEYDOWN, WM_SYSKEYDOWN);
    case -1:
        // 1023 is the last message below WM_USER.
        return Waiting(nullptr, WM_CREATE, 1023);
    default:
        return false;
    }
}

bool Event_Avail() {
    VwPort* frame = App_FramePort();
    if (!frame || !frame->window) return false;
    return Waiting(frame->window, WM_CREATE, WM_USER);
}

Rect Screen_GetMainBounds() {
    ShortRect area;
    Screen_GetPaletteArea(area, false);
    return Rect{area.top, area.left, area.bottom, area.right};
}
