/*
 * Wraps a Win32 scroll-bar child window as a port, so owner code works with ranges, values and
 * part codes instead of window messages. The constructor creates the window and stores the
 * object's port pointer in the window's user data. HandleScroll starts from a window handle, gets
 * back to the control, moves the thumb and then calls the stored action. The value and range
 * methods check the control type first, while size, visibility and enabling need only a window.
 * Failed system calls are noted with a numeric code and execution carries on.
 */
#include "framework/Control.h"

#include "framework/AppFrame.h"
#include "framework/Window.h"

#include <algorithm>

namespace {

void TraceWrongType(const char* message) {
    Trace_Log('e', message);
}

} // namespace

// A kind other than 16 leaves controlType at kControlNone and creates no window. The callback is
// stored last, once the window exists.
VwControl::VwControl(VwPort* owner, const Rect& bounds, bool visible, int32_t kind, ControlAction callback,
                     int32_t variant) {
    tag = kPortTagOwned;
    parentWindow = owner ? owner->window : nullptr;
    if (kind != kControlScrollBarKind) {
        Trace_Log('e', "Unimplemented Control Type");
        return;
    }
    const int32_t w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
    // With variant -1 the shape decides: bounds 16 wide and 200 high give a vertical bar, while
    // equal sides give a horizontal one.
    const bool vertical = variant == kControlVScrollBar || (variant == -1 && h > w);
    controlType = vertical ? kControlVScrollBar : kControlHScrollBar;
    DWORD style = WS_CHILD | (vertical ? SBS_VERT : SBS_HORZ) | (visible ? WS_VISIBLE : 0);
    window = CreateWindowExA(WS_EX_LEFT, "scrollbar", nullptr, style, bounds.left, bounds.top, w, h,
                             parentWindow, nullptr, App_Instance(), nullptr);
    if (!window) {
        OSErr_NoteFailedCall(303);
        return;
    }
    // The cast to VwPort* comes before the pointer is turned into an integer, because user data
    // loses the type and a reader must convert back to exactly the type that was stored.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<VwPort*>(this)));
    action = callback;
}

VwControl::~VwControl() = default;

void VwControl::SetRange(int32_t min, int32_t max) {
    if (!IsScrollBar()) return TraceWrongType("VwControl::SetMin not implemented for this type");
    if (!SetScrollRange(window, SB_CTL, min, max, TRUE)) OSErr_NoteFailedCall(337);
}

void VwControl::GetRange(int32_t& min, int32_t& max) {
    min = max = 0;
    if (!IsScrollBar()) return TraceWrongType("VwControl::GetMax not implemented for this type");
    int lo = 0, hi = 0;
    if (!GetScrollRange(window, SB_CTL, &lo, &hi)) OSErr_NoteFailedCall(377);
    min = lo;
    max = hi;
}

// The system call sets both ends together, so the current maximum is read first and written back
// unchanged.
void VwControl::SetMin(int32_t min) {
    int32_t lo, hi;
    GetRange(lo, hi);
    SetRange(min, hi);
}

void VwControl::SetMax(int32_t max) {
    int32_t lo, hi;
    GetRange(lo, hi);
    SetRange(lo, max);
}

int32_t VwControl::GetValue() {
    if (!IsScrollBar()) {
        TraceWrongType("VwControl::GetValue, not for this type");
        return 0;
    }
    return GetScrollPos(window, SB_CTL);
}

void VwControl::SetValue(int32_t value) {
    if (!IsScrollBar()) return TraceWrongType("VwControl::SetValue, not for this type");
    SetScrollPos(window, SB_CTL, value, TRUE);
}

void VwControl::SetPageSize(int32_t page) {
    if (!window) return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    // All fields are read, but only the page is written back. A negative page becomes 0 because
    // nPage is unsigned, and FALSE asks for no immediate redraw.
    info.fMask = SIF_ALL;
    GetScrollInfo(window, SB_CTL, &info);
    info.fMask = SIF_PAGE;
    info.nPage = static_cast<UINT>(std::max(page, 0));
    SetScrollInfo(window, SB_CTL, &info, FALSE);
}

void VwControl::Show() {
    Wind_Show(this);
}

void VwControl::Hide() {
    if (window) ShowWindow(window, SW_HIDE);
}

// State 0 enables the window and any other value disables it. The number itself is not kept: after
// Hilite(10), GetHilite answers 255.
void VwControl::Hilite(int32_t state) {
    if (window) EnableWindow(window, state == 0);
}

int32_t VwControl::GetHilite() {
    return window && !IsWindowEnabled(window) ? 255 : 0;
}

bool VwControl::IsVisible() {
    return window && IsWindowVisible(window);
}

void VwControl::SetSize(int32_t w, int32_t h) {
    if (window && !SetWindowPos(window, nullptr, 0, 0, std::max(w, 0), std::max(h, 0),
                                SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE))
        OSErr_NoteFailedCall(570);
}

void VwControl::MoveTo(int32_t x, int32_t y, bool show) {
    const UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : 0);
    if (window && !SetWindowPos(window, nullptr, std::max(x, 0), std::max(y, 0), 0, 0, flags))
        OSErr_NoteFailedCall(650);
}

Rect VwControl::GetClientBounds() {
    RECT r{};
    if (window && !GetClientRect(window, &r)) OSErr_NoteFailedCall(711);
    // Rect takes top, left, bottom, right, unlike the Win32 RECT order of left, top, right,
    // bottom.
    return Rect{r.top, r.left, r.bottom, r.right};
}

Rect VwControl::GetBounds() {
    RECT r{};
    if (!window || !GetWindowRect(window, &r)) {
        OSErr_NoteFailedCall(743);
        return Rect{};
    }
    // GetWindowRect answers in screen coordinates, so both corners are converted to the parent's
    // client area. Without a parent they stay in screen coordinates.
    POINT tl{r.left, r.top}, br{r.right, r.bottom};
    if (parentWindow && (!ScreenToClient(parentWindow, &tl) || !ScreenToClient(parentWindow, &br)))
        OSErr_NoteFailedCall(751);
    return Rect{tl.y, tl.x, br.y, br.x};
}

int16_t VwControl::TestControl(Point) {
    return controlType >= 32 && controlType <= 34 ? kPartThumb : 0;
}

// The thumb is moved before the action runs, so a callback that calls GetValue sees the new
// position. For an action with none of the three positions below, the thumb stays put and the
// callback receives only the part code.
void VwControl::HandleScroll(HWND window, int32_t scrollCode, int32_t position) {
    auto* control = dynamic_cast<VwControl*>(Port_FromWindow(window));
    if (!control) return OSErr_NoteFailedCall(851);
    if (!control->action) return Trace_Log('e', "VwControl::HandleScroll: no track proc ");
    ScrollAction what;
    if (!ScrollCode_ToAction(scrollCode, what)) return;
    int lo = 0, hi = 0;
    if (!GetScrollRange(window, SB_CTL, &lo, &hi)) OSErr_NoteFailedCall(861);
    if (what.position == ScrollAction::kToMin) SetScrollPos(window, SB_CTL, lo, TRUE);
    if (what.position == ScrollAction::kToMax) SetScrollPos(window, SB_CTL, hi, TRUE);
    if (what.position == ScrollAction::kToGiven) SetScrollPos(window, SB_CTL, position, TRUE);
    control->action(control, what.part);
}

void Combo_FitDropDown(HWND combo) {
    if (!combo || !IsWindow(combo)) return;
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    LRESULT itemHeight = SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0);
    // When the combo box gives no item height, the height of the system font stands in for it.
    if (itemHeight == CB_ERR) itemHeight = HIWORD(GetDialogBaseUnits());
    RECT r{};
    GetWindowRect(combo, &r);
    // A box 24 pixels high with 5 items of 16 pixels becomes 24 + (5 + 1) * 16 = 120. A count of
    // CB_ERR (-1) is treated as 0 items.
    const int height = (r.bottom - r.top) + static_cast<int>((std::max<LRESULT>(count, 0) + 1) * itemHeight);
    if (!SetWindowPos(combo, nullptr, 0, 0, r.right - r.left, height,
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW))
        OSErr_NoteFailedCall(952);
}
