// The busy cursor: the outermost of a nest shows the watch after its deadline.
#include "app/BusyCursor.h"

#include <windows.h>

#include "core/host/host.h"
#include "framework/AppFrame.h"
#include "framework/Cursor.h"

namespace {

BusyCursor* gActive = nullptr;

constexpr double kFileTimeUnitsPerSecond = 10000000.0;

// Gives the window under the mouse its cursor back, as if the mouse had just moved there.
void RestoreCursorUnderMouse() {
    if (HWND capture = GetCapture()) {
        POINT pt{};
        GetCursorPos(&pt);
        const LPARAM packed = MAKELPARAM(static_cast<int16_t>(pt.x), static_cast<int16_t>(pt.y));
        const LRESULT hit = SendMessageA(capture, WM_NCHITTEST, 0, packed);
        SendMessageA(capture, WM_SETCURSOR, reinterpret_cast<WPARAM>(capture),
                     MAKELPARAM(static_cast<WORD>(hit), WM_MOUSEMOVE));
        return;
    }
    // The document's own cursor update (tool and hover cursors) takes over with its next idle
    // step; until then the arrow.
    Cursor_Set(kCursorArrow);
}

} // namespace

BusyCursor::BusyCursor(double seconds) {
    App_SetBusyCursorQuery(&BusyCursor_IsShowing);
    if (gActive) return;
    gActive = this;
    const double units = seconds > 0.0 ? seconds * kFileTimeUnitsPerSecond : 0.0;
    deadline_ = host::FileTimeNow() + static_cast<uint64_t>(units);
}

BusyCursor::~BusyCursor() {
    if (gActive != this) return;
    gActive = nullptr;
    RestoreCursorUnderMouse();
}

bool BusyCursor::IsActive() const {
    return gActive == this;
}

void BusyCursor_Check() {
    if (!gActive || gActive->shown_) return;
    if (host::FileTimeNow() <= gActive->deadline_) return;
    gActive->shown_ = 1;
    Cursor_Set(kCursorWait);
}

bool BusyCursor_IsShowing() {
    BusyCursor_Check();
    return gActive && gActive->shown_;
}
