/*
 * Drives a progress dialog held by one owning pointer, which the free functions at the end forward
 * to. Progress_Begin makes the dialog hidden or, when one is already open, enlarges its total.
 * Progress_Step moves the count every time but touches the screen only once the next update tick
 * has come, and there decides whether the dialog appears at all. Progress_End fills the bar, hides
 * the dialog and destroys it; steps after that do nothing and return noErr. The position stays
 * between 0 and the total, and a separate suppression count can keep new dialogs from opening.
 */
#include "app/ProgressWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "core/host/host.h"
#include "framework/AppFrame.h"
#include "framework/Port.h"
#include "framework/portable/TickCount.h"
#include "app/FrontWindow.h"

namespace {

constexpr uint32_t kShowAfterTicks = 60;   // one second
// A sixth of a second. Steps that come sooner only advance the count, so a tight loop does not
// spend its time redrawing.
constexpr uint32_t kUpdateEveryTicks = 10;
constexpr int kPlacementOffset = 30;       // pixels right of and below the window it opens over
// Bounds the wait in Finish, so that a tick counter that stands still cannot hold the program
// there.
constexpr int kMaxWaitPerTick = 50;        // milliseconds one fill step waits for the next tick

// The window and its counts: position and total in units of work, times in ticks (1/60 s).
class StatusBar {
public:
    StatusBar(const std::string& text, int32_t total, int32_t mode);
    ~StatusBar();
    StatusBar(const StatusBar&) = delete;
    StatusBar& operator=(const StatusBar&) = delete;

    HWND Window() const { return window_; }
    void AddToTotal(int32_t amount);
    void SetTotal(int32_t total);
    OSErr Step(int32_t amount);
    int32_t Done() const { return position_; }
    // Makes the time test in Step pass at once, which may also show a hidden window before its
    // second is over.
    void ForceUpdate() { nextUpdate_ = Time_TickCount(); }
    void SetPlacement(Point topLeft) { placement_ = topLeft; }
    // Fills the rest of the bar one tick at a time, then hides the window.
    void Finish();

private:
    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void ShowFirstTime();
    void SetRange(int32_t minimum) const;
    void SetBar(int32_t position) const;
    HWND Item(int16_t id) const { return GetDlgItem(window_, id); }

    HWND window_ = nullptr;
    int32_t mode_;
    // Set by the Cancel button and not cleared again: each later Step on this bar answers
    // userCanceledErr.
    bool cancelled_ = false;
    uint32_t start_;
    uint32_t nextUpdate_;
    // Kept within 0 and total_, by clamping in Step and by rescaling in SetTotal.
    int32_t position_ = 0;
    int32_t total_;
    std::string text_;
    Point placement_{};
};

// Empty means that no progress window is open. The pointer owns the bar, so resetting it destroys
// the dialog too.
std::unique_ptr<StatusBar>& CurrentStatusBar() {
    static std::unique_ptr<StatusBar> current;
    return current;
}

int& SuppressCount() {
    static int count = 0;
    return count;
}

// 30 pixels right of and below the front document window, else the main window's client area,
// else the screen's corner.
Point DefaultPlacement() {
    POINT corner{0, 0};
    VwPort* front = Doc_GetFrontWindow();
    if (front && front->window) {
        RECT r;
        GetWindowRect(front->window, &r);
        corner = {r.left, r.top};
    } else if (App_FramePort() && App_FramePort()->window) {
        ClientToScreen(App_FramePort()->window, &corner);
    }
    // Point takes the vertical coordinate first: a front window at left 100, top 200 gives
    // vertical 230, horizontal 130.
    return Point{corner.y + kPlacementOffset, corner.x + kPlacementOffset};
}

// nextUpdate_ is computed from start_, which works because start_ is declared before it. The
// placement is taken now, from the window in front at this moment, though the dialog appears
// later.
StatusBar::StatusBar(const std::string& text, int32_t total, int32_t mode)
    : mode_(mode), start_(Time_TickCount()), nextUpdate_(start_ + kShowAfterTicks), total_(std::max(total, 0)),
      text_(text), placement_(DefaultPlacement()) {
    // The progress bar's window class must be registered before the dialog that holds such a
    // control is created.
    INITCOMMONCONTROLSEX init{sizeof init, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&init);
    HWND owner = App_FramePort() ? App_FramePort()->window : nullptr;
    window_ = CreateDialogParamA(App_Instance(), MAKEINTRESOURCEA(kDialogProgress), owner, Procedure,
                                 reinterpret_cast<LPARAM>(this));
    if (window_) SetRange(0);
}

StatusBar::~StatusBar() {
    if (window_) DestroyWindow(window_);
}

INT_PTR CALLBACK StatusBar::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // Windows passes the object only with this message, so it is stored in the window for
        // later ones. Messages that arrive earlier find a null pointer, which the test of bar
        // below catches.
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        return TRUE;
    }
    auto* bar = reinterpret_cast<StatusBar*>(GetWindowLongPtrA(window, DWLP_USER));
    if (bar && message == WM_COMMAND && LOWORD(wParam) == kItemProgressCancel) {
        // Only records the wish; the window stays until the work sees the error from its next step
        // and ends.
        bar->cancelled_ = true;
        return TRUE;
    }
    return FALSE;
}

void StatusBar::SetRange(int32_t minimum) const {
    // The full 32-bit range: totals above 65535 units must not wrap.
    SendMessageA(Item(kItemProgressBar), PBM_SETRANGE32, static_cast<WPARAM>(minimum), total_);
}

void StatusBar::SetBar(int32_t position) const {
    SendMessageA(Item(kItemProgressBar), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void StatusBar::AddToTotal(int32_t amount) {
    // Summed in 64 bits and capped: 2147483000 plus 1000 gives 2147483647 instead of a negative
    // total. A negative amount counts as 0.
    total_ = static_cast<int32_t>(std::min<int64_t>(int64_t(total_) + std::max(amount, 0), INT32_MAX));
    if (!window_) return;
    SetRange(0);
    SetBar(position_);
}

void StatusBar::SetTotal(int32_t total) {
    total = std::max(total, 0);
    // Keeps the fraction done: 30 of 120 with a new total of 200 becomes 50. The product is taken
    // in 64 bits, and an old total of 0 gives 0 rather than a division by zero.
    position_ = total_ == 0 ? 0 : static_cast<int32_t>(int64_t(position_) * total / total_);
    total_ = total;
    if (!window_) return;
    SetRange(0);
    SetBar(position_);
}

void StatusBar::ShowFirstTime() {
    // The range starts at the work already done, so the bar appears empty and shows the remainder:
    // with 40 of 100 done it runs from 40 to 100. AddToTotal and SetTotal put the minimum back to
    // 0.
    SetRange(position_);
    SetDlgItemTextA(window_, kItemProgressText, text_.c_str());
    if (mode_ != 1) {
        // No Cancel: the bar reaches the button's right edge instead.
        RECT button, bar;
        GetWindowRect(Item(kItemProgressCancel), &button);
        GetWindowRect(Item(kItemProgressBar), &bar);
        // MoveWindow places a child in its parent's client coordinates, while GetWindowRect
        // answers in screen coordinates; a RECT is converted as its two corner points.
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&bar), 2);
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&button), 2);
        MoveWindow(Item(kItemProgressBar), bar.left, bar.top, button.right - bar.left, bar.bottom - bar.top, FALSE);
        ShowWindow(Item(kItemProgressCancel), SW_HIDE);
    }
    // The zero sizes are ignored because of SWP_NOSIZE, and SWP_NOACTIVATE leaves the focus where
    // the user has it.
    SetWindowPos(window_, HWND_TOP, placement_.h, placement_.v, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Paints now, without waiting for the message loop, which the running work may not reach for a
    // while.
    UpdateWindow(window_);
}

OSErr StatusBar::Step(int32_t amount) {
    // Tested before the count moves, so the work done stays as it was when the user cancelled.
    if (cancelled_) return userCanceledErr;
    position_ = static_cast<int32_t>(std::min<int64_t>(int64_t(position_) + std::max(amount, 0), total_));
    const uint32_t now = Time_TickCount();
    // The signed difference stays right when the tick counter wraps: now 5 against an update due
    // at 0xFFFFFFFB gives 10, so the update is due.
    if (!window_ || static_cast<int32_t>(now - nextUpdate_) < 0) return noErr;
    // A window not yet shown appears only while less than two thirds are done.
    if (!IsWindowVisible(window_) && int64_t(position_) * 3 < int64_t(total_) * 2) ShowFirstTime();
    SetBar(position_);
    if (IsWindowVisible(window_)) UpdateWindow(window_);
    // Counted from now and not from the missed time, so a long pause between steps is not followed
    // by a burst of updates.
    nextUpdate_ = now + kUpdateEveryTicks;
    return noErr;
}

void StatusBar::Finish() {
    if (window_ && IsWindowVisible(window_) && total_ != 0) {
        // 64 bits: near the largest total the last step would overflow the position.
        const int64_t step = (int64_t(total_) - position_) / 8 + 1;
        // With 20 of 100 done the step is 80 / 8 + 1 = 11: the bar goes 31, 42 and so on to 97,
        // and stops since 108 would pass the total. There are at most seven steps, however much is
        // left.
        while (position_ + step < total_) {
            position_ = static_cast<int32_t>(position_ + step);
            SetBar(position_);
            UpdateWindow(window_);
            const uint32_t tick = Time_TickCount();
            for (int waited = 0; waited < kMaxWaitPerTick && Time_TickCount() == tick; ++waited) host::Sleep(1);
        }
    }
    if (window_) ShowWindow(window_, SW_HIDE);
}

} // namespace

// Suppression is tested first, so while it is on a nested call does not enlarge the open window's
// total either.
OSErr Progress_Begin(const std::string& text, int32_t total, int32_t mode) {
    if (SuppressCount() > 0) return noErr;
    if (CurrentStatusBar()) {
        CurrentStatusBar()->AddToTotal(total);
        return noErr;
    }
    auto bar = std::make_unique<StatusBar>(text, total, mode);
    // A window that cannot be made leaves no current window; steps then do nothing.
    if (bar->Window()) CurrentStatusBar() = std::move(bar);
    return noErr;
}

OSErr Progress_Step(int32_t amount) {
    return CurrentStatusBar() ? CurrentStatusBar()->Step(amount) : noErr;
}

OSErr Progress_End(OSErr status) {
    if (!CurrentStatusBar()) return status;
    // Under suppression the filling animation is skipped, but the window is destroyed all the
    // same.
    if (SuppressCount() == 0) CurrentStatusBar()->Finish();
    CurrentStatusBar().reset();
    return status;
}

void Progress_SetTotal(int32_t total) {
    if (CurrentStatusBar()) CurrentStatusBar()->SetTotal(total);
}

void Progress_ForceUpdate() {
    if (CurrentStatusBar()) CurrentStatusBar()->ForceUpdate();
}

void Progress_Suppress(bool on) {
    // Lowering stops at 0, so an extra "off" cannot cancel a later "on".
    SuppressCount() += on ? 1 : (SuppressCount() > 0 ? -1 : 0);
}

// The placement is read when the window is first shown; a call after that does not move it.
void Progress_SetPlacement(Point topLeft) {
    if (CurrentStatusBar()) CurrentStatusBar()->SetPlacement(topLeft);
}

HWND Progress_Window() {
    return CurrentStatusBar() ? CurrentStatusBar()->Window() : nullptr;
}

int32_t Progress_Done() {
    return CurrentStatusBar() ? CurrentStatusBar()->Done() : 0;
}
