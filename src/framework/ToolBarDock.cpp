// Docking: a palette leaves its frame and becomes a child of the dock parent beside the main
// area, which moves aside; the bands of docked palettes, the placement without overlap, the
// background of the docking area and the docking zone of a drag.
#include <algorithm>
#include <vector>

#include "framework/ToolBar.h"

namespace {

constexpr char kBackgroundClass[] = "DockBackgroundWndClass";
constexpr int kBackgroundId = 0x89;
constexpr int kMaxSteps = 4000; // every pixel walk ends

// The docked palettes of one dock parent, in its client coordinates.
struct DockBands {
    // The lists are only appended to, so each calculation starts with a fresh object. A square
    // palette counts as vertical.
    std::vector<RECT> horizontal; // wider than tall
    std::vector<RECT> vertical;   // the others
    RECT dock{};

    // Reads the windows as they stand now, so the result depends on when it is called around a
    // reparent, show or hide. With a bottom limit, the dock rectangle ends at that window's top
    // edge if this is higher than the client bottom.
    void Collect(HWND parent, HWND bottomLimit, const VwToolBar* except) {
        GetClientRect(parent, &dock);
        RECT limit{};
        if (bottomLimit && GetWindowRect(bottomLimit, &limit)) {
            POINT top{limit.left, limit.top};
            ScreenToClient(parent, &top);
            dock.bottom = std::min<LONG>(dock.bottom, top.y);
        }
        for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            VwToolBar* palette = Palette_FromWindow(child);
            // IsWindowVisible also looks at the ancestors, so a palette under a hidden dock parent
            // takes no room either.
            if (!palette || palette == except || !IsWindowVisible(child)) continue;
            RECT r{};
            GetWindowRect(child, &r);
            MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
            (r.right - r.left > r.bottom - r.top ? horizontal : vertical).push_back(r);
        }
    }
};

bool Overlaps(const RECT& a, const RECT& b) {
    RECT common{};
    // Right and bottom edges are exclusive: rectangles that merely touch, such as one ending at x
    // = 40 and one starting there, do not overlap.
    return IntersectRect(&common, &a, &b) != 0;
}

const RECT* FirstOverlap(const RECT& r, const std::vector<RECT>& band) {
    for (const RECT& other : band)
        if (Overlaps(r, other)) return &other;
    return nullptr;
}

RECT Union(const std::vector<RECT>& band) {
    // The band must not be empty, since front() has no element to return then; callers test for
    // this first.
    RECT u = band.front();
    for (const RECT& r : band)
        UnionRect(&u, &u, &r);
    return u;
}

void PushInside(RECT& r, const RECT& d) {
    // Left and top are corrected last so that they win when the rectangle is larger than the dock.
    // With a dock of 0..100, a span of 80..200 first moves to -20..100 and then to 0..120.
    if (r.right > d.right) OffsetRect(&r, d.right - r.right, 0);
    if (r.bottom > d.bottom) OffsetRect(&r, 0, d.bottom - r.bottom);
    if (r.left < d.left) OffsetRect(&r, d.left - r.left, 0);
    if (r.top < d.top) OffsetRect(&r, 0, d.top - r.top);
}

// Places R in the band of its shape, then off the other band.
void Dock_ComputePosition(int32_t kind, RECT& r, const DockBands& bands) {
    // The shape picks the band: wide palettes form rows along the top edge, the others form
    // columns along the left edge. The size of R never changes here, only its position.
    const bool horizontal = r.right - r.left > r.bottom - r.top;
    const std::vector<RECT>& band = horizontal ? bands.horizontal : bands.vertical;
    const std::vector<RECT>& other = horizontal ? bands.vertical : bands.horizontal;
    const RECT& d = bands.dock;
    // The first palette of a band goes to the band's edge. A drop keeps its coordinate along that
    // edge, while the default spot is the corner of the dock.
    if (band.empty()) {
        if (kind == 2)
            OffsetRect(&r, d.left - r.left, d.top - r.top);
        else if (horizontal)
            OffsetRect(&r, 0, d.top - r.top);
        else
            OffsetRect(&r, d.left - r.left, 0);
    } else {
        if (kind == 2) {
            // The default spot starts a new row below all rows, or a new column right of all
            // columns. Both axes are set absolutely, so whatever offset R arrived with does not
            // matter.
            const RECT u = Union(band);
            if (horizontal)
                OffsetRect(&r, -r.left, u.bottom - r.top);
            else
                OffsetRect(&r, u.right - r.left, -r.top);
        }
        PushInside(r, d);
        for (int step = 0; step < kMaxSteps; ++step) {
            const RECT* hit = FirstOverlap(r, band);
            if (!hit) break;
            // The overlap across the band is measured against the palette that was hit, not
            // against R. For a row at 0..30 the threshold is 18: R at 10..40 overlaps by 20 and
            // joins the row, one pixel past that palette's right edge, while R at 15..45 overlaps
            // by 15 and is walked down until its top is 30.
            const double across = horizontal ? std::min(r.bottom, hit->bottom) - std::max(r.top, hit->top)
                                             : std::min(r.right, hit->right) - std::max(r.left, hit->left);
            const double size = horizontal ? hit->bottom - hit->top : hit->right - hit->left;
            if (across > 0.6 * size) {
                // Join the row (column) of that palette, beside it.
                if (horizontal)
                    OffsetRect(&r, hit->right + 1 - r.left, hit->top - r.top);
                else
                    OffsetRect(&r, hit->left - r.left, hit->bottom + 1 - r.top);
            } else if (horizontal) {
                OffsetRect(&r, 0, 1);
            } else {
                OffsetRect(&r, 1, 0);
            }
        }
        // Slide toward the band's edge while nothing is in the way.
        for (int step = 0; step < kMaxSteps; ++step) {
            // Tests the next position before taking it, so R stops on the last free pixel and
            // never passes the dock's edge. This closes the gap left when a palette is dropped far
            // from its band.
            RECT next = r;
            OffsetRect(&next, horizontal ? 0 : -1, horizontal ? -1 : 0);
            if ((horizontal ? next.top < d.top : next.left < d.left) || FirstOverlap(next, band)) break;
            r = next;
        }
    }
    // Where a row meets a column, the wide palette gives way to the right and the tall one
    // downward.
    for (int step = 0; step < kMaxSteps && FirstOverlap(r, other); ++step)
        OffsetRect(&r, horizontal ? 1 : 0, horizontal ? 0 : 1);
}

LRESULT CALLBACK DockBackground_WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint also validates the update region; without it WM_PAINT would keep coming.
        HDC dc = BeginPaint(window, &ps);
        HBRUSH brush = CreateSolidBrush(Palette_FaceColor());
        FillRect(dc, &ps.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_SETCURSOR:
        // Handled here because DefWindowProc would offer the message to the parent window first,
        // which could set another cursor.
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

HWND FindBackground(HWND parent) {
    // The background is looked up by class among the direct children, so no handle to it has to be
    // stored. Class names are case-insensitive in Windows, hence the comparison.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (lstrcmpiA(Window_GetClassName(child).c_str(), kBackgroundClass) == 0) return child;
    return nullptr;
}

bool HasPaletteChild(HWND parent) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (Palette_FromWindow(child)) return true;
    return false;
}

} // namespace

// The background of a docking area lives exactly while the area has docked palettes; it lies
// below every other child, which clip it.
void Dock_UpdateBackground(HWND window) {
    // Works from the current children, so it must be called after SetParent has moved a palette in
    // or out. Repeated calls without such a change do nothing.
    if (!window) return;
    HWND background = FindBackground(window);
    if (HasPaletteChild(window) && !background) {
        WNDCLASSA wc{};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = DockBackground_WndProc;
        wc.cbWndExtra = 4;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = kBackgroundClass;
        // Runs each time a background is created. Once the class exists, registering it again
        // fails and leaves it in place, so the result is not checked; a real failure shows up as a
        // null window below.
        RegisterClassA(&wc);
        RECT client{};
        GetClientRect(window, &client);
        background = CreateWindowExA(WS_EX_LEFT, kBackgroundClass, "", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                                     client.right, client.bottom, window, reinterpret_cast<HMENU>(kBackgroundId),
                                     wc.hInstance, nullptr);
        if (!background) return;
        // Created without WS_VISIBLE and sent to the bottom before it is shown, so it does not
        // appear on top of the palettes. WS_CLIPSIBLINGS then keeps its painting out of the
        // siblings above it.
        SetWindowPos(background, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ShowWindow(background, SW_SHOWNA);
    } else if (!HasPaletteChild(window) && background) {
        ShowWindow(background, SW_HIDE);
        DestroyWindow(background);
    }
}

void Window_RepaintTree(HWND window) {
    // A wParam of 1 asks for the whole non-client area. The frame is repainted during this call,
    // while the invalidated client area waits for its WM_PAINT.
    SendMessageA(window, WM_NCPAINT, 1, 0);
    InvalidateRect(window, nullptr, TRUE);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        Window_RepaintTree(child);
}

bool VwToolBar::IsDockingAvailable() {
    // Without a site, docking is ruled out only when the dock parent and the main area are the
    // same window. The result is also true when both are null, so callers test dockParent_
    // separately.
    return dockSite_ || (!dockParent_ && !mainArea_) || dockParent_ != mainArea_;
}

POINT VwToolBar::GetDockedExtent() {
    DockBands bands;
    bands.Collect(dockParent_, bottomLimit_, nullptr);
    // Columns determine x and rows determine y. With one column at 0..40 and no rows the result is
    // (41, 1); with nothing docked it is (1, 1). MoveMainArea uses only differences, so the added
    // 1 cancels out there.
    const LONG right = bands.vertical.empty() ? bands.dock.left : Union(bands.vertical).right;
    const LONG bottom = bands.horizontal.empty() ? bands.dock.top : Union(bands.horizontal).bottom;
    return {right + 1, bottom + 1};
}

// The main area gives up (or takes back) the room that the docked palettes take.
void VwToolBar::MoveMainArea(POINT before, POINT after) {
    if (!mainArea_ || !dockParent_) return;
    const LONG dx = after.x - before.x, dy = after.y - before.y;
    if (!dx && !dy) return;
    RECT r{};
    GetWindowRect(mainArea_, &r);
    MapWindowPoints(nullptr, dockParent_, reinterpret_cast<POINT*>(&r), 2);
    // Only the left and top edges move; the right and bottom edges stay. Going from (1, 1) to (1,
    // 31) lowers the top by 30 and takes 30 off the height, and the reverse difference gives the
    // room back.
    MoveWindow(mainArea_, r.left + dx, r.top + dy, r.right - r.left - dx, r.bottom - r.top - dy, FALSE);
}

void VwToolBar::RepaintDockArea() {
    // Starts at the root window, so everything around the dock parent is redrawn too; the moves
    // made while docking and floating pass FALSE for repainting.
    HWND top = GetAncestor(dockParent_, GA_ROOT);
    if (!top) return;
    SendMessageA(top, WM_NCPAINT, 1, 0);
    InvalidateRect(top, nullptr, TRUE);
    for (HWND child = GetWindow(top, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        Window_RepaintTree(child);
}

bool VwToolBar::Dock(int32_t kind, int32_t x, int32_t y) {
    if (!floating_ || !CanDock() || !IsDockingAvailable() || !dockParent_ || !window_) return false;
    // A stored position with both coordinates negative, like the initial -100 of PalettePlacement,
    // means that none was stored. One negative coordinate alone is still used.
    if (kind == 0 && x < 0 && y < 0) kind = 2;
    // Must come before the client size is read, because that size is the one docked.
    if (rolledUpHeight_) ToggleRollUp(false);
    RECT client{};
    GetClientRect(window_, &client);
    RECT r{0, 0, client.right, client.bottom};
    if (kind == 1) {
        // Turns the pointer position into the palette's top-left corner: a drop at (500, 300) with
        // an offset of (20, 5) gives (480, 295) on the screen.
        POINT at{x - anchorOffset_.x, y - anchorOffset_.y};
        ScreenToClient(dockParent_, &at);
        OffsetRect(&r, at.x, at.y);
    }
    DockBands bands;
    bands.Collect(dockParent_, bottomLimit_, this);
    if (kind == 0) {
        OffsetRect(&r, x, y);
        // A stored spot that is now taken is given up for the default one, rather than shifted
        // pixel by pixel.
        if (FirstOverlap(r, bands.horizontal) || FirstOverlap(r, bands.vertical)) kind = 2;
    }
    if (kind != 0) Dock_ComputePosition(kind, r, bands);
    // Taken before the palette becomes a visible child of the dock parent. The second reading has
    // to follow ShowWindow, since hidden palettes are not counted; otherwise the main area would
    // not move.
    const POINT before = GetDockedExtent();
    ShowWindow(frame_, SW_HIDE);
    SetParent(window_, dockParent_);
    Dock_UpdateBackground(dockParent_);
    MoveWindow(window_, r.left, r.top, client.right, client.bottom, FALSE);
    ShowWindow(window_, SW_SHOWNA);
    SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    MoveMainArea(before, GetDockedExtent());
    // FitDockedHeight returns at once while this flag is set, so it is cleared first.
    floating_ = 0;
    FitDockedHeight();
    RepaintDockArea();
    return true;
}

bool VwToolBar::Float(bool showFrame) {
    if (floating_ || !window_ || !frame_) return false;
    // Read while the palette still counts as docked, so that the later difference returns its room
    // to the main area.
    const POINT before = GetDockedExtent();
    ShowWindow(window_, SW_HIDE);
    SetParent(window_, frame_);
    Dock_UpdateBackground(dockParent_);
    RECT client{};
    GetClientRect(frame_, &client);
    // In mode 1 the frame's client area includes the caption, so the palette goes below it: a
    // client height of 200 with a caption of 15 gives a palette at y = 15, 185 high. The size
    // comes from the frame, which undoes any change of height made while docked.
    const int32_t caption = mode_ == 1 ? Palette_GetCaptionHeight() : 0;
    MoveWindow(window_, 0, caption, client.right, client.bottom - caption, FALSE);
    ShowWindow(window_, SW_SHOWNA);
    // When showFrame is false the palette is back in its frame but stays unseen until the caller
    // shows that frame.
    if (showFrame) ShowWindow(frame_, SW_SHOWNA);
    MoveMainArea(before, GetDockedExtent());
    SetWindowTextA(frame_, title_.c_str());
    RepaintDockArea();
    floating_ = 1;
    return true;
}

void VwToolBar::DockAtDefault() {
    if (floating_ && CanDock() && IsDockingAvailable()) Dock(2, 0, 0);
}

void VwToolBar::FitDockedHeight() {
    if (floating_ || !window_ || !frame_) return;
    RECT r{};
    GetWindowRect(window_, &r);
    // Wide palettes keep their height; only columns are fitted.
    if (r.right - r.left > r.bottom - r.top) return;
    MapWindowPoints(nullptr, dockParent_, reinterpret_cast<POINT*>(&r), 2);
    RECT frameClient{};
    GetClientRect(frame_, &frameClient);
    // The hidden frame still holds the floating size. With a frame client height of 300, a caption
    // of 15 and the palette's top at 40, the bottom is 325; a limit window starting at 310 cuts it
    // to 310, for a height of 270.
    LONG bottom = frameClient.bottom + r.top - Palette_GetCaptionHeight();
    RECT limit{};
    if (bottomLimit_ && GetWindowRect(bottomLimit_, &limit)) {
        POINT top{limit.left, limit.top};
        ScreenToClient(dockParent_, &top);
        bottom = std::min(bottom, top.y);
    }
    MoveWindow(window_, r.left, r.top, r.right - r.left, bottom - r.top, FALSE);
}

bool VwToolBar::IsInDockZone(POINT p) {
    if (!CanDock() || !IsDockingAvailable() || !dockParent_) return false;
    RECT bounds{}, parent{}, content{};
    GetWindowRect(window_, &bounds);
    // The palette's current shape decides which edge accepts it: the top for a wide one, the left
    // for the others.
    const bool horizontal = bounds.right - bounds.left > bounds.bottom - bounds.top;
    GetWindowRect(dockParent_, &parent);
    if (!PtInRect(&parent, p)) return false;
    if (mainArea_ && mainArea_ != dockParent_) {
        GetWindowRect(mainArea_, &content);
    } else {
        GetClientRect(dockParent_, &content);
        MapWindowPoints(dockParent_, nullptr, reinterpret_cast<POINT*>(&content), 2);
    }
    // Keeps a strip at the left edge to drop on even when the main area starts there. With the
    // parent's left at 100 and the content's at 102, the content is taken to start at 130.
    content.left = std::max<LONG>(content.left, parent.left + 30);
    if (PtInRect(&content, p)) return false;
    return horizontal ? (parent.top <= p.y && p.y <= content.top) : (parent.left <= p.x && p.x <= content.left);
}

void VwToolBar::DrawDockedFrame(HDC dc) {
    if (floating_ || !window_) return;
    RECT r{};
    GetClientRect(window_, &r);
    r.right -= 1;
    r.bottom -= 1;
    HPEN lit = CreatePen(PS_SOLID, 1, kPaletteHighlight), dark = CreatePen(PS_SOLID, 1, kPaletteShadow);
    HGDIOBJ old = SelectObject(dc, lit);
    // LineTo leaves out its end point, so each line starts where the previous one stopped. For a
    // 100 by 30 client area the frame runs from (0, 0) to (98, 28).
    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    LineTo(dc, r.left, r.top);
    LineTo(dc, r.right, r.top);
    SelectObject(dc, dark);
    MoveToEx(dc, r.right - 1, r.top + 1, nullptr);
    LineTo(dc, r.right - 1, r.bottom - 1);
    LineTo(dc, r.left, r.bottom - 1);
    // The pens must be out of the device context before they are deleted.
    SelectObject(dc, old);
    DeleteObject(lit);
    DeleteObject(dark);
}
