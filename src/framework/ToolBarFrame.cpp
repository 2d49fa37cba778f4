// The small frame window of a floating palette: its class, its caption with the close and
// roll-up buttons, rolling up to the caption, and dragging the palette by an inverted outline.
#include <algorithm>

#include "framework/AppFrame.h"
#include "framework/Port.h"
#include "framework/ToolBar.h"

namespace {

constexpr char kFrameClass[] = "DialogParentClass";
// The style has no WS_CAPTION, so the caption is ordinary client area: PaintFrameCaption draws it,
// and clicks on it reach FrameWindowProc as client mouse messages.
constexpr DWORD kToolBarFrameStyle = WS_POPUP | WS_DLGFRAME;
constexpr DWORD kToolBarFrameExStyle = WS_EX_PALETTEWINDOW;
constexpr int32_t kRollUpButton = 0, kCloseButton = 1;

// The one drag of the process.
struct DragState {
    bool dragging = false;
    // True while a not-xor outline stands on the screen; it has to be drawn once more at the same
    // place to vanish.
    bool outlineDrawn = false;
    // Screen point where the drag began; the outline is displaced by the cursor's distance from
    // it.
    POINT anchor{};
    RECT outer{};
    RECT client{};
    RECT dockParent{};
    // Cursor position of the last drawn outline, in client coordinates of window_, not of the
    // screen.
    POINT last{};
    HWND previousActive = nullptr;
};

DragState& Drag() {
    static DragState state;
    return state;
}

ATOM& FrameClass() {
    static ATOM atom = 0;
    return atom;
}

// Messages sent during creation arrive before GetParentWindow has stored the object pointer, so
// they find null and get default handling. Exceptions end here because they must not unwind
// through the system code that calls the procedure.
LRESULT CALLBACK PaletteFrame_WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY || message == WM_NCDESTROY) return DefWindowProcA(window, message, wParam, lParam);
    auto* palette = reinterpret_cast<VwToolBar*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!palette || !palette->Window()) return DefWindowProcA(window, message, wParam, lParam);
    try {
        return palette->FrameWindowProc(message, wParam, lParam);
    } catch (...) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void UnregisterFrameClass() {
    if (FrameClass()) UnregisterClassA(kFrameClass, App_Instance());
    FrameClass() = 0;
}

bool RegisterFrameClass() {
    if (FrameClass()) return true;
    WNDCLASSA wc{};
    // CS_DBLCLKS is what makes the window receive WM_LBUTTONDBLCLK, on which rolling up by
    // double-click depends.
    wc.style = CS_OWNDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = PaletteFrame_WndProc;
    wc.cbWndExtra = 4;
    wc.hInstance = App_Instance();
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kFrameClass;
    FrameClass() = RegisterClassA(&wc);
    if (FrameClass()) atexit(UnregisterFrameClass);
    return FrameClass() != 0;
}

// The checkerboard frame 4 pixels wide of a floating outline, or the thin blue rectangle of a
// docking one; drawn in not-xor, so that drawing twice erases.
void DrawOutline(const RECT& r, bool docking) {
    HDC dc = GetDC(nullptr);
    SetROP2(dc, R2_NOTXORPEN);
    if (docking) {
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(48, 48, 160));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    } else {
        static const WORD checker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
        HBITMAP pattern = CreateBitmap(8, 8, 1, 1, checker);
        HBRUSH brush = CreatePatternBrush(pattern);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        const int w = 4;
        // With a null pen Rectangle fills one pixel less in width and height, hence the + 1: from
        // r.left to r.left + 5 it covers 4 columns.
        Rectangle(dc, r.left, r.top, r.left + w + 1, r.bottom + 1);
        Rectangle(dc, r.left, r.top, r.right + 1, r.top + w + 1);
        Rectangle(dc, r.right - w, r.top, r.right + 1, r.bottom + 1);
        Rectangle(dc, r.left, r.bottom - w, r.right + 1, r.bottom + 1);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
        DeleteObject(pattern);
    }
    ReleaseDC(nullptr, dc);
}

} // namespace

bool Palette_DragInProgress() {
    return Drag().dragging;
}

HWND VwToolBar::GetParentWindow(int32_t) {
    RegisterFrameClass();
    frame_ = CreateWindowExA(kToolBarFrameExStyle, kFrameClass, title_.c_str(), kToolBarFrameStyle, 50, 50, 200, 200, mainArea_,
                             nullptr, App_Instance(), nullptr);
    if (!frame_) return nullptr;
    // WS_EX_PALETTEWINDOW includes the topmost style. This call takes it off again, so that a
    // frame becomes topmost only when it is raised with HWND_TOPMOST.
    SetWindowPos(frame_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // From here on PaletteFrame_WndProc can find the object, but it still uses default handling
    // until Window() is set.
    SetWindowLongPtrA(frame_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return frame_;
}

// --- Caption ----------------------------------------------------------------------------------------------

bool VwToolBar::HasRollUpButton() {
    if (!window_ || mode_ != 1) return false;
    RECT r{};
    GetWindowRect(window_, &r);
    // The limit is 900 twips: at 15 twips per pixel a palette must be taller than 60 pixels to get
    // the button. A palette already rolled up keeps it whatever its height, or it could not be
    // unrolled.
    const int32_t threshold = static_cast<int32_t>(900.0 / App_TwipsPerPixel());
    return (rolledUpHeight_ != 0) || (r.bottom - r.top) > threshold;
}

RECT VwToolBar::CaptionButtonRect(int32_t button) {
    RECT client{};
    GetClientRect(frame_, &client);
    // With small-caption sizes of 17, a caption height of 17 and a client width of 100, bw and bh
    // are 14 and the close button spans x 83 to 98 and y 2 to 15. The roll-up button lies 17
    // pixels further left, 66 to 81, which leaves a gap of 2.
    const int32_t bw = GetSystemMetrics(SM_CXSMSIZE) - 3, bh = GetSystemMetrics(SM_CYSMSIZE) - 3;
    RECT r{};
    r.top = (Palette_GetCaptionHeight() - bh) / 2 + 1;
    r.bottom = r.top + bh - 1;
    r.right = client.right - 2;
    r.left = r.right - bw - 1;
    if (button == kRollUpButton) OffsetRect(&r, -(bw + 3), 0);
    return r;
}

// Tests positions only: it reports the roll-up button even when that button is not shown, so the
// caller has to ask HasRollUpButton. -1 means neither button.
int32_t VwToolBar::CaptionButtonAt(POINT p) {
    for (int32_t button : {kRollUpButton, kCloseButton}) {
        const RECT r = CaptionButtonRect(button);
        if (r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom) return button;
    }
    return -1;
}

void VwToolBar::DrawCaptionButton(HDC dc, int32_t button, bool pressed) {
    RECT r = CaptionButtonRect(button);
    if (button == kCloseButton) {
        DrawFrameControl(dc, &r, DFC_CAPTION, DFCS_CAPTIONCLOSE | (pressed ? DFCS_PUSHED : 0));
        return;
    }
    if (!HasRollUpButton()) return;
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    const int32_t p = pressed ? 1 : 0, centre = (r.top + r.bottom) / 2 + p;
    HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
    // Two pairs of lines with the centre row left free; p moves them one pixel right and down with
    // the pressed face.
    for (int32_t y : {centre - 2, centre - 1, centre + 1, centre + 2}) {
        MoveToEx(dc, r.left + 2 + p, y, nullptr);
        LineTo(dc, r.right - 4 + p, y);
    }
    SelectObject(dc, old);
}

void VwToolBar::PaintFrameCaption() {
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even without a port, since they validate the update region;
    // otherwise WM_PAINT would keep coming.
    HDC dc = BeginPaint(frame_, &ps);
    if (port_) {
        BOOL gradient = FALSE;
        SystemParametersInfoA(SPI_GETGRADIENTCAPTIONS, 0, &gradient, 0);
        const UINT flags = DC_ACTIVE | DC_SMALLCAP | DC_TEXT | (gradient ? DC_GRADIENT : 0);
        RECT caption{};
        GetClientRect(frame_, &caption);
        caption.bottom = Palette_GetCaptionHeight();
        if (HasRollUpButton()) {
            char saved[200] = {};
            GetWindowTextA(frame_, saved, 199);
            // DrawCaption takes the text from the window, so the title is blanked to paint the
            // bare bar over the full width. The second DrawCaption then paints the title in a
            // rectangle that ends at the roll-up button, which keeps the text from running under
            // the buttons.
            SetWindowTextA(frame_, "");
            DrawCaption(frame_, dc, &caption, flags);
            SetWindowTextA(frame_, saved);
            caption.right = CaptionButtonRect(kRollUpButton).left;
        }
        DrawCaption(frame_, dc, &caption, flags);
        DrawCaptionButton(dc, kRollUpButton, false);
        DrawCaptionButton(dc, kCloseButton, false);
    }
    EndPaint(frame_, &ps);
}

// A nonzero rolledUpHeight_ is both the rolled-up flag and the height to return to. With the
// frame's top at 100, a height of 300 and the dialog's top at 120, rolling up stores 300 and
// leaves 120 + 2 - 100 = 22 pixels.
void VwToolBar::ToggleRollUp(bool repaint) {
    if (!frame_ || !window_) return;
    RECT r{};
    GetWindowRect(frame_, &r);
    if (rolledUpHeight_) {
        MoveWindow(frame_, r.left, r.top, r.right - r.left, rolledUpHeight_, repaint);
        rolledUpHeight_ = 0;
        return;
    }
    rolledUpHeight_ = r.bottom - r.top;
    RECT dialog{};
    GetWindowRect(window_, &dialog);
    MoveWindow(frame_, r.left, r.top, r.right - r.left, dialog.top + 2 - r.top, repaint);
}

// --- Frame messages -------------------------------------------------------------------------------------------

LRESULT VwToolBar::FrameWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    auto bringToFront = [this] {
        const bool topmost = owner_ && !owner_->IsPalette();
        SetWindowPos(frame_, topmost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    };
    // The words are read as signed because a captured mouse left of or above the frame gives
    // negative coordinates.
    const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
    case WM_MOVE:
    case WM_NCACTIVATE:
        RedrawWindow(frame_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        break;
    case WM_PAINT:
        if (!GetUpdateRect(frame_, nullptr, FALSE) || tornOffCopy_) break;
        PaintFrameCaption();
        return 0;
    case WM_CLOSE:
        // Closing only hides the palette; returning 0 keeps the default handling from destroying
        // the window.
        Show(false);
        return 0;
    case WM_MOUSEACTIVATE:
        // The click is still delivered, but the palette does not take activation from the window
        // in use.
        return MA_NOACTIVATE;
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
        bringToFront();
        if (HasRollUpButton()) ToggleRollUp(true);
        break;
    case WM_LBUTTONDOWN: {
        bringToFront();
        // Capture comes first so that moves and the release still arrive when the pointer leaves
        // the frame.
        SetCapture(frame_);
        int32_t button = CaptionButtonAt(p);
        // Where no roll-up button is shown, its place counts as plain caption and starts a drag.
        if (button != kCloseButton && !HasRollUpButton()) button = -1;
        pressedButton_ = button;
        if (button == -1) {
            Drag().previousActive = GetActiveWindow();
            if (port_) Port_GetMouse(port_, mousePoint_);
            BeginDrag();
        } else {
            HDC dc = GetDC(frame_);
            DrawCaptionButton(dc, button, true);
            ReleaseDC(frame_, dc);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (GetCapture() != frame_) return 0;
        if (Drag().dragging) {
            TrackDrag();
        } else if (pressedButton_ != -1) {
            HDC dc = GetDC(frame_);
            // The button looks pressed only while the pointer is over it, which shows whether a
            // release would count.
            DrawCaptionButton(dc, pressedButton_, CaptionButtonAt(p) == pressedButton_);
            ReleaseDC(frame_, dc);
        }
        return 0;
    case WM_LBUTTONUP: {
        // The frame has no case for WM_CAPTURECHANGED, so the drag is still on after this call and
        // EndDrag finishes it below.
        ReleaseCapture();
        if (Drag().dragging) {
            EndDrag();
            return 0;
        }
        const int32_t button = pressedButton_;
        pressedButton_ = -1;
        if (button == -1) return 0;
        HDC dc = GetDC(frame_);
        DrawCaptionButton(dc, button, false);
        ReleaseDC(frame_, dc);
        // Releasing elsewhere cancels the click.
        if (CaptionButtonAt(p) != button) return 0;
        if (button == kRollUpButton && HasRollUpButton())
            ToggleRollUp(true);
        else if (button == kCloseButton)
            SendMessageA(frame_, WM_CLOSE, 0, 0);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcA(frame_, message, wParam, lParam);
}

// --- Dragging --------------------------------------------------------------------------------------------------

void VwToolBar::BeginDrag() {
    DragState& d = Drag();
    if (dockParent_) GetWindowRect(dockParent_, &d.dockParent);
    if (floating_) {
        GetWindowRect(frame_, &d.outer);
    } else {
        GetWindowRect(window_, &d.outer);
        // A docked palette is measured as if it already had its floating frame, so the outline
        // shows the size it would float at.
        AdjustWindowRectEx(&d.outer, kToolBarFrameStyle, FALSE, kToolBarFrameExStyle);
    }
    GetClientRect(window_, &d.client);
    MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&d.client), 2);
    if (port_) Port_GetMouse(port_, mousePoint_);
    POINT anchor{mousePoint_.h, mousePoint_.v};
    ClientToScreen(window_, &anchor);
    d.anchor = anchor;
    d.last = {mousePoint_.h, mousePoint_.v};
    d.outlineDrawn = false;
    d.dragging = true;
}

// The result depends only on the point and the stored drag state, so a second call with the same
// point erases the first outline. With the anchor at x 110, outer.left at 100 and the cursor at x
// 150, the left edge is 140. In the dock zone the frame's thickness is taken off: an outer width
// of 206 around a client width of 200 loses 6.
void VwToolBar::DrawDragOutline(POINT screen) {
    DragState& d = Drag();
    RECT r = d.outer;
    OffsetRect(&r, screen.x - d.anchor.x, screen.y - d.anchor.y);
    const bool docking = IsInDockZone(screen);
    if (docking) {
        r.right -= (d.outer.right - d.outer.left) - (d.client.right - d.client.left);
        r.bottom -= (d.outer.bottom - d.outer.top) - (d.client.bottom - d.client.top);
    }
    DrawOutline(r, docking);
}

void VwToolBar::TrackDrag() {
    DragState& d = Drag();
    POINT cursor{};
    GetCursorPos(&cursor);
    RECT work{};
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) {
        // The right and bottom edges of the work area are exclusive, hence the - 1. The real
        // pointer is moved back too, so that it stays with the outline.
        POINT clamped{std::clamp<LONG>(cursor.x, work.left, work.right - 1), std::clamp<LONG>(cursor.y, work.top, work.bottom - 1)};
        if (clamped.x != cursor.x || clamped.y != cursor.y) SetCursorPos(clamped.x, clamped.y);
        cursor = clamped;
    }
    POINT local = cursor;
    ScreenToClient(window_, &local);
    // An unmoved mouse must not redraw, as erasing and drawing at the same spot only flickers.
    if (d.outlineDrawn && local.x == d.last.x && local.y == d.last.y) return;
    POINT last = d.last;
    ClientToScreen(window_, &last);
    if (d.outlineDrawn) DrawDragOutline(last);
    DrawDragOutline(cursor);
    d.last = local;
    d.outlineDrawn = true;
}

void VwToolBar::EndDrag() {
    DragState& d = Drag();
    // Cleared before the calls below, so that messages they cause find no drag in progress and do
    // not enter EndDrag again.
    d.dragging = false;
    if (d.previousActive) SetActiveWindow(d.previousActive);
    d.previousActive = nullptr;
    // No outline means that the mouse was never tracked: a plain click moves nothing.
    if (!d.outlineDrawn) return;
    POINT drop = d.last;
    ClientToScreen(window_, &drop);
    // Erases the last outline, which has to happen before Float, Dock or MoveTo shifts window_,
    // the base of the stored point.
    DrawDragOutline(drop);
    d.outlineDrawn = false;
    if (IsInDockZone(drop)) {
        anchorOffset_ = {d.anchor.x - d.client.left, d.anchor.y - d.client.top};
        if (!floating_) Float(false);
        Dock(1, drop.x, drop.y);
        return;
    }
    if (!floating_) Float(true);
    // MoveTo takes top before left. With outer.top 100, the anchor at y 105 and the drop at y 155,
    // the new top is 150.
    MoveTo(static_cast<int16_t>(d.outer.top + drop.y - d.anchor.y), static_cast<int16_t>(d.outer.left + drop.x - d.anchor.x));
}
