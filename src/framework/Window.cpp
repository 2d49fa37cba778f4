/*
 * Creates, shows, orders and destroys windows that each pair a Win32 handle with a VwPort.
 * Wind_New makes the port first, hands it to the window being created and ties the two together;
 * Wind_Dispose undoes this and clears the caller's pointer. Document windows live inside the MDI
 * client, so they are created, activated and destroyed by messages to it, while popups use the
 * plain window calls. The frame and its MDI client are looked up again on each use, because either
 * can be absent. The palette functions at the end work on the port's device context, not on its
 * window.
 */
#include "framework/Window.h"

#include "framework/AppFrame.h"
#include "framework/ColorTable.h"
#include "framework/portable/ScreenArea.h"

namespace {

// Displays that don't report RC_PALETTE have fixed or direct colours, so both palette functions
// return early on them.
bool IsPaletteDevice(HDC dc) {
    return (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0;
}

HWND FrameWindow() {
    VwPort* frame = App_FramePort();
    return frame ? frame->window : nullptr;
}

bool IsMdiChild(HWND window) {
    // The client is tested for null first: GetParent answers null for a top-level window, and two
    // nulls would otherwise compare as a match.
    return window && App_MdiClient() && GetParent(window) == App_MdiClient();
}

void RefreshMdi(HWND window) {
    HWND client = App_MdiClient();
    if (!client) return;
    // Activation comes first, then the rebuilt window menu. DrawMenuBar is needed afterwards
    // because WM_MDIREFRESHMENU changes the menu without repainting the bar.
    SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
    SendMessageA(client, WM_MDIREFRESHMENU, 0, 0);
    if (HWND frame = FrameWindow()) DrawMenuBar(frame);
    UpdateWindow(client);
}

// Client origin, in MDI-client coordinates, of the topmost visible, non-minimized bordered child.
POINT CascadeOrigin(HWND client) {
    // GW_CHILD starts at the top of the z-order and GW_HWNDNEXT goes down, so the first window
    // that passes the tests is the topmost one. With no such window the cascade starts from 0, 0.
    for (HWND w = GetWindow(client, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        const LONG style = GetWindowLongA(w, GWL_STYLE);
        if (IsIconic(w) || !IsWindowVisible(w) || !(style & WS_BORDER)) continue;
        POINT origin{0, 0};
        ClientToScreen(w, &origin);
        ScreenToClient(client, &origin);
        return origin;
    }
    return POINT{0, 0};
}

SIZE AvailableArea(HWND client) {
    RECT area{};
    HWND frame = FrameWindow();
    // A minimized frame has no useful client area, so the size it will have when restored stands
    // in for it.
    if (frame && IsIconic(frame)) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(frame, &placement);
        area = placement.rcNormalPosition;
    } else {
        GetClientRect(client, &area);
        // An MDI client that has no width yet is replaced by the frame's client area.
        if (area.right <= area.left && frame) GetClientRect(frame, &area);
    }
    return SIZE{area.right - area.left, area.bottom - area.top};
}

HWND CreateDocumentWindow(const ShortRect& b, const char* title, VwPort* port) {
    HWND client = App_MdiClient();
    if (!client) return nullptr;
    const POINT at = CascadeOrigin(client);
    // The bounds count as content size here: they are grown by caption and sizing border, and just
    // the resulting width and height are used. The position comes from the cascade, not from
    // b.left and b.top.
    RECT outer{b.left, b.top, b.right, b.bottom};
    AdjustWindowRectEx(&outer, WS_CAPTION | WS_THICKFRAME, FALSE, WS_EX_LEFT);
    const SIZE area = AvailableArea(client);
    const CascadePlacement p = Window_CascadePlacement(
        CascadeInput{at.x, at.y, outer.right - outer.left, outer.bottom - outer.top, area.cx, area.cy});
    MDICREATESTRUCTA create{};
    create.szClass = kDocumentWindowClass;
    create.szTitle = title ? title : "";
    create.hOwner = App_Instance();
    create.x = p.x;
    create.y = p.y;
    create.cx = p.width;
    create.cy = p.height;
    create.style = kDocumentWindowStyle;
    // The port travels in the creation data, so it can be reached from messages sent before
    // WM_MDICREATE returns.
    create.lParam = reinterpret_cast<LPARAM>(port);
    auto window =
        reinterpret_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
    if (window) port->window = window;
    return window;
}

// Makes the invisible and message kinds. Only a message window gets a frame and an owner; for an
// invisible one the owner argument is ignored.
HWND CreatePopup(const ShortRect& b, const char* title, VwPort* owner, int16_t kind, VwPort* port) {
    int w = b.right - b.left, h = b.bottom - b.top;
    DWORD style = WS_POPUP;
    const char* cls = kInvisibleWindowClass;
    HWND parent = nullptr;
    if (kind == kWindowMessage) {
        style |= WS_DLGFRAME;
        cls = kMessageWindowClass;
        // The dialog frame is added on both sides so that the bounds describe the content: with a
        // 3-pixel frame, a width of 200 becomes 206. The top left corner is not moved to make up
        // for it.
        w += 2 * GetSystemMetrics(SM_CXDLGFRAME);
        h += 2 * GetSystemMetrics(SM_CYDLGFRAME);
        parent = owner ? owner->window : nullptr;
    }
    HWND window = CreateWindowExA(WS_EX_LEFT, cls, title ? title : "", style, b.left, b.top, w, h, parent,
                                  nullptr, App_Instance(), port);
    if (window) port->window = window;
    return window;
}

} // namespace

VwPort* Wind_New(const ShortRect& bounds, const char* title, bool visible, VwPort* owner, int16_t kind,
                 uint32_t refCon) {
    // The kind is checked before anything is allocated, so a bad one leaves nothing to undo.
    if (kind != kWindowDocument && kind != kWindowInvisible && kind != kWindowMessage) {
        Trace_Log('e', " Wind_New with an invalid type ");
        return nullptr;
    }
    auto* port = new VwPort;
    port->refCon = refCon;
    port->kind = kPortWindow;
    // The port carries this interim kind while creation messages run; the real kind is set only
    // once the window exists.
    port->windowKind = kWindowCreating;
    port->width = bounds.right - bounds.left;
    port->height = bounds.bottom - bounds.top;
    HWND window = kind == kWindowDocument ? CreateDocumentWindow(bounds, title, port)
                                          : CreatePopup(bounds, title, owner, kind, port);
    if (!window) {
        // Creation can fail after port->window has already been set, so such a document window is
        // destroyed through the MDI client before its port is deleted.
        if (kind == kWindowDocument && port->window && App_MdiClient())
            SendMessageA(App_MdiClient(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(port->window), 0);
        port->DetachWindow();
        delete port;
        return nullptr;
    }
    // Port, kind and device context are in place before ShowWindow, which sends messages to the
    // window before it returns.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(port));
    port->windowKind = kind;
    Port_SetupDC(port);
    if (visible) {
        ShowWindow(window, SW_SHOW);
        if (kind == kWindowDocument)
            RefreshMdi(window);
        else
            UpdateWindow(window);
    }
    return port;
}

// Destroys the window and its port and sets the caller's pointer to null, so a second call with
// the same variable does nothing. Other copies of the pointer are left dangling.
void Wind_Dispose(VwPort*& port) {
    if (!port) return;
    // The ports of child windows (scroll bars, palettes) go first, while their windows can still
    // be found; once the window is destroyed they could no longer be reached.
    port->DisposeChildWindows();
    if (port->window) {
        if (port->windowKind == kWindowDocument && App_MdiClient()) {
            // An MDI child must be closed by its client, which also keeps the active child and the
            // window menu in step; DestroyWindow would bypass that.
            SendMessageA(App_MdiClient(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(port->window), 0);
        } else {
            if (!DestroyWindow(port->window)) OSErr_NoteFailedCall(586);
            port->window = nullptr;
        }
    }
    // A port that is no longer live is not touched again, which prevents a second delete.
    if (Port_IsLive(port)) {
        port->DetachWindow();
        delete port;
    }
    port = nullptr;
}

std::string Wind_GetTitle(const VwPort* port) {
    if (!port || !port->window || port->windowKind == kWindowInvisible) return "";
    // Room for 256 characters and the terminator; a longer title is cut off.
    char text[257] = {};
    const int n = GetWindowTextA(port->window, text, 257);
    if (n == 0 && GetLastError() != 0) OSErr_NoteFailedCall(628);
    return std::string(text, static_cast<size_t>(n > 0 ? n : 0));
}

void Wind_SetTitle(VwPort* port, const char* title) {
    if (!port || !port->window) return;
    if (!SetWindowTextA(port->window, title ? title : "")) OSErr_NoteFailedCall(657);
    // The window menu lists the document titles, so it has to be rebuilt after a change.
    if (port->windowKind == kWindowDocument && App_MdiClient())
        SendMessageA(App_MdiClient(), WM_MDIREFRESHMENU, 0, 0);
}

void Wind_Update(VwPort* port) {
    if (port && port->window) UpdateWindow(port->window);
}

// Sizes the window so that its client area gets the given size. The current difference between
// outer and client size is added: an outer width of 316 over a client width of 300 adds 16, so a
// request for 400 sets 416.
void Wind_SetContentSize(VwPort* port, int32_t width, int32_t height) {
    if (!port || !port->window) return;
    RECT outer{}, client{};
    GetWindowRect(port->window, &outer);
    GetClientRect(port->window, &client);
    const int16_t extraW = static_cast<int16_t>((outer.right - outer.left) - (client.right - client.left));
    const int16_t extraH = static_cast<int16_t>((outer.bottom - outer.top) - (client.bottom - client.top));
    if (!SetWindowPos(port->window, nullptr, 0, 0, width + extraW, height + extraH,
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE))
        OSErr_NoteFailedCall(724);
}

void Wind_MoveTo(VwPort* port, int32_t h, int32_t v, bool keepOrder) {
    if (!port || !port->window) return;
    int32_t x = h, y = v;
    if (HWND parent = GetParent(port->window)) {
        // Measured from the parent's window rectangle, placed in the parent's client coordinates.
        RECT pr{};
        GetWindowRect(parent, &pr);
        POINT p{pr.left + h, pr.top + v};
        ScreenToClient(parent, &p);
        x = p.x;
        y = p.y;
    }
    // Without keepOrder the window is also raised to the top and activated.
    const UINT flags = SWP_NOSIZE | (keepOrder ? SWP_NOZORDER | SWP_NOACTIVATE : 0);
    if (!SetWindowPos(port->window, keepOrder ? nullptr : HWND_TOP, x, y, 0, 0, flags))
        OSErr_NoteFailedCall(766);
}

void Wind_Maximize(VwPort* port) {
    if (port && port->window) ShowWindow(port->window, SW_SHOWMAXIMIZED);
}

void Wind_Hide(VwPort* port) {
    if (port && port->window) ShowWindow(port->window, SW_HIDE);
}

// Answers whether the window was visible before the call, as ShowWindow reports it, or 0 when
// there is no window. A document window is also made the active child.
int32_t Wind_Show(VwPort* port) {
    if (!port || !port->window) return 0;
    const int32_t wasVisible = ShowWindow(port->window, SW_SHOW);
    if (port->windowKind == kWindowDocument)
        RefreshMdi(port->window);
    else
        UpdateWindow(port->window);
    return wasVisible;
}

void Wind_ShowHide(VwPort* port, bool show) {
    if (show)
        Wind_Show(port);
    else
        Wind_Hide(port);
}

int16_t Wind_FindWindow(ShortPoint where, VwPort*& port) {
    HWND window = WindowFromPoint(POINT{where.h, where.v});
    port = window && window != App_MdiClient() ? Port_FromWindow(window) : nullptr;
    return 3;
}

// Activates document windows only; for a popup or a null port nothing happens.
void Wind_Select(VwPort* port) {
    if (port && IsMdiChild(port->window))
        SendMessageA(App_MdiClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(port->window), 0);
}

namespace {

// The search includes the starting window itself and passes over children that have no port.
VwPort* NextChildWithPort(HWND from) {
    for (HWND w = from; w; w = GetWindow(w, GW_HWNDNEXT))
        if (GetParent(w) == App_MdiClient())
            if (VwPort* p = Port_FromWindow(w)) return p;
    return nullptr;
}

} // namespace

VwPort* Wind_Front() {
    // A front port set explicitly wins over the z-order.
    if (VwPort* front = App_ExplicitFrontPort()) return front;
    if (!App_FramePort() || !App_MdiClient()) return nullptr;
    return NextChildWithPort(GetWindow(App_MdiClient(), GW_CHILD));
}

VwPort* Wind_Next(VwPort* port) {
    HWND client = App_MdiClient();
    if (!client) return nullptr;
    // A null port, or one outside the MDI client, starts the walk at the topmost child. A caller
    // looping through the windows must therefore stop at null, or it begins again.
    if (!port || !IsMdiChild(port->window)) return NextChildWithPort(GetWindow(client, GW_CHILD));
    return NextChildWithPort(GetWindow(port->window, GW_HWNDNEXT));
}

void Wind_SendBehind(VwPort* port, VwPort* behind) {
    if (!port || !port->window || !behind || !behind->window) return;
    if (!IsMdiChild(behind->window)) BringWindowToTop(port->window);
    // SetWindowPos places the window directly below the one given as its second argument.
    if (!SetWindowPos(port->window, behind->window, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE))
        OSErr_NoteFailedCall(1152);
}

void Wind_BringToFront(VwPort* port) {
    if (port && port->window && !BringWindowToTop(port->window)) OSErr_NoteFailedCall(1175);
}

void Wind_DrawGrowBox(VwPort* port) {
    if (!port || !port->window) return;
    VwPortDC scope(port);
    HDC dc = GetDC(port->window);
    if (!dc) return;
    RECT client{};
    GetClientRect(port->window, &client);
    // With a 1-pixel border the side is 14, so a 200 by 100 client area gets the box from 186, 86
    // to 200, 100.
    const int side = 13 + GetSystemMetrics(SM_CXBORDER);
    RECT box{client.right - side, client.bottom - side, client.right, client.bottom};
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_SCROLLBAR));
    if (!brush) {
        OSErr_NoteFailedCall(1219);
    } else {
        HGDIOBJ old = SelectObject(dc, brush);
        if (!old) OSErr_NoteFailedCall(1226);
        if (!PatBlt(dc, box.left, box.top, side, side, PATCOPY)) OSErr_NoteFailedCall(1231);
        // The old brush goes back in first, since GDI does not delete a brush that is still
        // selected.
        if (old && !SelectObject(dc, old)) OSErr_NoteFailedCall(1234);
        if (!DeleteObject(brush)) OSErr_NoteFailedCall(1236);
    }
    if (!App_DocumentMaximized()) DrawFrameControl(dc, &box, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    ReleaseDC(port->window, dc);
}

bool Wind_IsIconic(const VwPort* port) {
    return port && port->window && IsIconic(port->window);
}
bool Wind_IsZoomed(const VwPort* port) {
    return port && port->window && IsZoomed(port->window);
}
bool Wind_IsVisible(const VwPort* port) {
    return port && port->window && IsWindowVisible(port->window);
}

HWND Wind_GetTopLevel(const VwPort* port) {
    if (!port || !port->window) return nullptr;
    // GA_ROOT follows parents, not owners, so a message window is its own top level.
    HWND top = GetAncestor(port->window, GA_ROOT);
    return top ? top : port->window;
}

bool App_IsMainWindowHidden() {
    // A host window, when there is one, settles the answer whatever state the frame is in.
    if (App_HostWindow()) return false;
    HWND frame = FrameWindow();
    if (!frame || !IsWindow(frame)) return true;
    return IsIconic(frame) || !IsWindowVisible(frame);
}

void Port_SetPalette(VwPort* port, VwPalette* palette, int32_t mode) {
    if (!port) return;
    // Stored before the device check, so the port knows its palette even where none can be
    // selected.
    port->palette = palette;
    if (!port->dc || !IsPaletteDevice(port->dc)) return;
    HPALETTE handle = palette && palette->palette ? palette->palette
                                                  : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    if (!SelectPalette(port->dc, handle, mode == kPaletteBackground)) OSErr_NoteFailedCall(946);
}

int32_t Port_RealizePalette(VwPort* port) {
    if (!port || !port->dc || !IsPaletteDevice(port->dc)) return 0;
    // Realizing maps the palette currently selected in the device context, so Port_SetPalette has
    // to come first. The result is the number of entries remapped, with 0 also standing for
    // failure.
    const UINT n = RealizePalette(port->dc);
    if (n == GDI_ERROR) {
        OSErr_NoteFailedCall(1006);
        return 0;
    }
    return static_cast<int32_t>(n);
}
