#include "shell/ContainerInPlace.h"

#include <commctrl.h>

#include <new>
#include <string>

#include "app/FrameState.h"
#include "framework/AppFrame.h"
#include "framework/Port.h"
#include "ole/InPlaceWindows.h"
#include "ole/OleRef.h"
#include "palettes/toolbars/ToolBarCollection.h"

namespace {

HWND MainFrame() {
    VwPort* frame = App_FramePort();
    return frame ? frame->window : nullptr;
}

// The container's menu group, made once: File, two separators (the object's Edit and Object
// groups go between them), Window.
HMENU ContainerGroup() {
    static HMENU group = [] {
        HMENU made = CreateMenu();
        if (!made) return made;
        auto first = [](int resource) -> HMENU {
            HMENU bar = LoadMenuA(App_Instance(), MAKEINTRESOURCEA(resource));
            return bar ? GetSubMenu(bar, 0) : nullptr;
        };
        if (HMENU file = first(2)) AppendMenuA(made, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
        AppendMenuA(made, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(made, MF_SEPARATOR, 0, nullptr);
        if (HMENU window = first(15)) AppendMenuA(made, MF_POPUP, reinterpret_cast<UINT_PTR>(window), "&Window");
        return made;
    }();
    return group;
}

// The frame window's own menu bar, remembered at the first SetMenu.
HMENU& OwnMenuBar() {
    static HMENU bar = nullptr;
    return bar;
}
bool& OwnMenuBarKept() {
    static bool kept = false;
    return kept;
}

} // namespace

bool OleItem_AllowsInPlace(IOleObject* object) {
    if (!object) return false;
    OleRef<IEnumOLEVERB> verbs;
    if (FAILED(object->EnumVerbs(verbs.Out())) || !verbs) return true;
    OLEVERB first[2] = {};
    ULONG fetched = 0;
    verbs->Next(2, first, &fetched);
    for (ULONG i = 0; i < fetched; ++i) CoTaskMemFree(first[i].lpszVerbName);
    return !(fetched == 1 && first[0].lVerb == 1);
}

// --- Frame --------------------------------------------------------------------------------------

VwOleInPlaceFrame::~VwOleInPlaceFrame() {
    if (active_) active_->Release();
}

HRESULT VwOleInPlaceFrame::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IOleWindow || iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
        *out = static_cast<IOleInPlaceFrame*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG VwOleInPlaceFrame::Release() {
    const int32_t left = --count_;
    if (left <= 0) {
        delete this;
        return 0;
    }
    return static_cast<ULONG>(left);
}

HRESULT VwOleInPlaceFrame::GetWindow(HWND* out) {
    if (!out) return E_POINTER;
    *out = window_;
    return S_OK;
}

HRESULT VwOleInPlaceFrame::GetBorder(LPRECT out) {
    if (!out) return E_POINTER;
    *out = RECT{};
    if (HWND frame = MainFrame()) GetClientRect(frame, out);
    if (HWND status = App_FrameStatusBar()) {
        RECT bar{};
        GetWindowRect(status, &bar);
        out->bottom -= bar.bottom - bar.top;
    }
    return S_OK;
}

HRESULT VwOleInPlaceFrame::SetBorderSpace(LPCBORDERWIDTHS widths) {
    const BORDERWIDTHS now = widths ? *widths : BORDERWIDTHS{};
    const BORDERWIDTHS before = border_ ? *border_ : BORDERWIDTHS{};
    if (border_) *border_ = now;
    HWND client = App_MdiClient();
    HWND frame = MainFrame();
    if (!client || !frame) return S_OK;
    RECT r{};
    GetWindowRect(client, &r);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&r), 2);
    const LONG dl = now.left - before.left, dt = now.top - before.top;
    const LONG dr = now.right - before.right, db = now.bottom - before.bottom;
    MoveWindow(client, r.left + dl, r.top + dt, (r.right - r.left) - dl - dr, (r.bottom - r.top) - dt - db, TRUE);
    return S_OK;
}

HRESULT VwOleInPlaceFrame::SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) {
    if (object) object->AddRef();
    if (active_) active_->Release();
    active_ = object;
    return S_OK;
}

HRESULT VwOleInPlaceFrame::InsertMenus(HMENU shared, LPOLEMENUGROUPWIDTHS widths) {
    if (!shared || !widths) return E_INVALIDARG;
    widths->width[0] = widths->width[2] = widths->width[4] = 0;
    if (HMENU group = ContainerGroup()) InPlaceWindows::Merge(shared, group, *widths, 0);
    return S_OK;
}

HRESULT VwOleInPlaceFrame::SetMenu(HMENU shared, HOLEMENU descriptor, HWND object) {
    HWND frame = MainFrame();
    if (!frame) return S_OK;
    if (!OwnMenuBarKept()) {
        OwnMenuBar() = GetMenu(frame);
        OwnMenuBarKept() = true;
    }
    ::SetMenu(frame, shared ? shared : OwnMenuBar());
    DrawMenuBar(frame);
    OleSetMenuDescriptor(descriptor, frame, object, nullptr, nullptr);
    return S_OK;
}

HRESULT VwOleInPlaceFrame::RemoveMenus(HMENU shared) {
    HMENU group = ContainerGroup();
    if (shared && group)
        for (int i = GetMenuItemCount(shared) - 1; i >= 0; --i) {
            HMENU sub = GetSubMenu(shared, i);
            for (int j = 0; sub && j < GetMenuItemCount(group); ++j)
                if (GetSubMenu(group, j) == sub) {
                    RemoveMenu(shared, static_cast<UINT>(i), MF_BYPOSITION);
                    break;
                }
        }
    if (HWND frame = MainFrame(); frame && OwnMenuBarKept()) {
        ::SetMenu(frame, OwnMenuBar());
        DrawMenuBar(frame);
    }
    return S_OK;
}

HRESULT VwOleInPlaceFrame::SetStatusText(LPCOLESTR text) {
    HWND status = App_FrameStatusBar();
    if (!status) return S_OK;
    std::string ansi;
    if (text && *text) {
        const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
        if (size > 1) {
            ansi.resize(static_cast<size_t>(size));
            WideCharToMultiByte(CP_ACP, 0, text, -1, ansi.data(), size, nullptr, nullptr);
            ansi.resize(static_cast<size_t>(size - 1));
        }
    }
    SendMessageA(status, SB_SIMPLE, TRUE, 0);
    SendMessageA(status, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(ansi.c_str()));
    return S_OK;
}

// --- Site ---------------------------------------------------------------------------------------

VwOleIPSite::~VwOleIPSite() {
    if (frame_) frame_->Release();
    if (uiWindow_) uiWindow_->Release();
}

HRESULT VwOleIPSite::QueryInterface(REFIID iid, void** out) {
    return item_->Identity()->QueryInterface(iid, out);
}

ULONG VwOleIPSite::AddRef() {
    ++count_;
    return item_->Identity()->AddRef();
}

ULONG VwOleIPSite::Release() {
    --count_;
    return item_->Identity()->Release();
}

HRESULT VwOleIPSite::GetWindow(HWND* out) {
    if (!out) return E_POINTER;
    *out = item_->DocumentWindow();
    return S_OK;
}

HRESULT VwOleIPSite::CanInPlaceActivate() {
    try {
        if (item_->DocumentInPlaceActive() || !item_->Object()) return S_FALSE;
        return OleItem_AllowsInPlace(item_->Object()) ? S_OK : S_FALSE;
    } catch (...) {
        return S_FALSE;
    }
}

HRESULT VwOleIPSite::OnInPlaceActivate() {
    if (!lockedRunning_ && item_->Object()) {
        OleLockRunning(item_->Object(), TRUE, FALSE);
        lockedRunning_ = true;
    }
    item_->SetState(3);
    return S_OK;
}

HRESULT VwOleIPSite::OnUIActivate() {
    item_->SetState(4);
    Palettes_ShowForWindow(MainFrame(), false, false, false);
    return S_OK;
}

HRESULT VwOleIPSite::OnUIDeactivate(BOOL) {
    Palettes_ShowForWindow(MainFrame(), true, false, false);
    return S_OK;
}

HRESULT VwOleIPSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** ui, LPRECT position,
                                      LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
    if (!frame || !ui || !position || !clip) return E_POINTER;
    *frame = nullptr;
    *ui = nullptr;
    try {
        *position = item_->PixelBounds();
        InflateRect(position, 3, 3);
        HWND window = item_->DocumentWindow();
        *clip = RECT{0, 0, 10000, 10000};
        if (window) {
            RECT client{};
            GetClientRect(window, &client);
            *clip = RECT{0, 0, client.right, client.bottom};
        }
        if (!frame_) {
            frame_ = new (std::nothrow) VwOleInPlaceFrame(MainFrame(), &border_);
            if (frame_) frame_->AddRef(); // the site's own hold
        }
        if (!uiWindow_) {
            uiWindow_ = new (std::nothrow) VwOleInPlaceFrame(window, &border_);
            if (uiWindow_) uiWindow_->AddRef();
        }
        if (!frame_ || !uiWindow_) return E_OUTOFMEMORY;
        frame_->QueryInterface(IID_IOleInPlaceFrame, reinterpret_cast<void**>(frame));
        uiWindow_->QueryInterface(IID_IOleInPlaceUIWindow, reinterpret_cast<void**>(ui));
        if (info) {
            info->fMDIApp = TRUE;
            info->hwndFrame = MainFrame();
        }
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT VwOleIPSite::OnPosRectChange(LPCRECT rectangle) {
    if (!rectangle) return E_INVALIDARG;
    try {
        item_->TakeBounds(*rectangle);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

void VwOleIPSite::ResizeBorder(int32_t width, int32_t height) {
    if (!frame_ || !frame_->ActiveObject()) return;
    const RECT r{0, 0, width, height};
    frame_->ActiveObject()->ResizeBorder(&r, frame_, TRUE);
}

void VwOleIPSite::DocWindowActivate(bool activate) {
    if (frame_ && frame_->ActiveObject()) frame_->ActiveObject()->OnDocWindowActivate(activate ? TRUE : FALSE);
}
