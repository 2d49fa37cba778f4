// The dialog window: its creation, the static procedure that hands every message to the
// dialog, the dialog procedure (initialisation, commands, notifications, painting, owner-drawn
// lists, the idle timer) and the procedures of the subclassed controls.
#include "framework/Dialog.h"

#include <commctrl.h>

#include <algorithm>

#include "framework/AppFrame.h"
#include "framework/Cursor.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"

namespace {

struct SharedDialogState {
    HWND savedFocus = nullptr;
    HWND savedActive = nullptr;
    bool comboGuard = false;
};

SharedDialogState& Shared() {
    static SharedDialogState state;
    return state;
}

VwDialog* DialogOf(HWND window) {
    return reinterpret_cast<VwDialog*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

ControlHook* HookOf(HWND window) {
    return reinterpret_cast<ControlHook*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

int32_t TabStripHeight() {
    return static_cast<int32_t>(315.0 / App_TwipsPerPixel());
}

COLORREF FaceColor() {
    return Dialog_Host().faceColor ? Dialog_Host().faceColor() : GetSysColor(COLOR_BTNFACE);
}

void RestoreSavedActive() {
    if (Shared().savedActive) SetActiveWindow(Shared().savedActive);
    Shared().savedActive = nullptr;
}

void RestoreSavedFocus() {
    if (Shared().savedFocus) SetFocus(Shared().savedFocus);
    Shared().savedFocus = nullptr;
}

bool IsMouseMessage(UINT message) {
    return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
           message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN || message == WM_CAPTURECHANGED;
}

// Occurrences of a text among the entries of a list or combo item.
int32_t CountEntries(VwDialog& dialog, int32_t item, const std::string& text) {
    int32_t n = 0;
    const int32_t count = dialog.GetListCount(item);
    for (int32_t i = 0; i < count; ++i)
        n += dialog.GetListEntryText(item, i) == text;
    return n;
}

} // namespace

void Dialog_RightPressContextMenu(HWND window, POINT client) {
    if (!window) return;
    if (GetCapture()) SendMessageA(window, WM_CANCELMODE, 0, 0);
    ClientToScreen(window, &client);
    if (Dialog_Host().showContextMenu) Dialog_Host().showContextMenu(Point{client.y, client.x});
}

HWND Dialog_GetSavedActiveWindow() {
    return Shared().savedActive;
}

bool System_IsEastAsianLocale() {
    char name[300] = {};
    GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_SABBREVLANGNAME, name, sizeof name);
    std::string text(name);
    for (char& c : text)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    for (const char* code : {"JA", "JPN", "KO", "KOR", "ZH", "CHI", "ZHO", "CHS"})
        if (text == code) return true;
    return false;
}

// No failure of a handler crosses the system's dialog code: it is reported, the message answers
// 0 and the dialog or palette goes on.
template <typename Handler> auto Dialog_RunGuarded(Handler handle) -> decltype(handle()) {
    OSErr status = noErr;
    try {
        return handle();
    } catch (...) {
        status = Status_OfCaughtException();
    }
    try {
        if (Dialog_Host().reportFailure) Dialog_Host().reportFailure(status);
    } catch (...) {
    }
    return 0;
}

// The dialog's answer for a message goes back whole: brushes and pointers do not fit in a byte.
INT_PTR CALLBACK Dialog_StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) SetWindowLongPtrA(window, GWLP_USERDATA, lParam);
    VwDialog* dialog = DialogOf(window);
    return dialog ? Dialog_RunGuarded([&] { return dialog->DialogProc(message, wParam, lParam); }) : 0;
}

LRESULT CALLBACK Dialog_ControlProcThunk(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ControlHook* hook = HookOf(window);
    if (!hook) return DefWindowProcA(window, message, wParam, lParam);
    return Dialog_RunGuarded([&] { return hook->dialog->ControlProc(window, message, wParam, lParam, hook); });
}

LRESULT CALLBACK Dialog_ComboEditProcThunk(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ControlHook* hook = HookOf(window);
    if (!hook) return DefWindowProcA(window, message, wParam, lParam);
    return Dialog_RunGuarded([&] { return hook->dialog->ComboEditProc(window, message, wParam, lParam, hook); });
}

// --- Creation ---------------------------------------------------------------------------------------

HWND VwDialog::GetParentWindow(int32_t) {
    if (HWND inPlace = App_InPlaceFrameWindow()) return inPlace;
    VwPort* frame = App_FramePort();
    return frame ? frame->window : nullptr;
}

void VwDialog::ApplyTitle(int32_t) {
    if (!title_.empty() && window_) SetWindowTextA(window_, title_.c_str());
}

VwPort* VwDialog::CreatePort() {
    auto* port = new VwPort;
    port->kind = kPortWindow;
    port->window = window_;
    port->refCon = 0;
    port->windowKind = 2;
    RECT r{};
    GetWindowRect(window_, &r);
    port->height = r.bottom - r.top;
    port->width = r.right - r.left;
    Port_UpdateDepth(port);
    return port;
}

void VwDialog::SubclassControl(HWND window, WNDPROC procedure) {
    auto* hook = new ControlHook{this, reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC))};
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(hook));
    controlHooks_.push_back(hook);
}

void VwDialog::SubclassComboEdits() {
    std::vector<HWND> windows;
    Window_CollectDescendants(window_, windows);
    for (HWND w : windows)
        if (Window_GetClassName(w) == "Edit" && Window_GetClassName(GetParent(w)) == "ComboBox")
            SubclassControl(w, Dialog_ComboEditProcThunk);
}

void VwDialog::CentreBitmapsForLargeFonts() {
    if (App_TwipsPerPixel() != 12.0) return;
    for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int32_t item = GetDlgCtrlID(child);
        if (ItemKind(item) != kItemStatic || !SendMessageA(child, STM_GETIMAGE, IMAGE_BITMAP, 0)) continue;
        RECT r;
        GetItemRect(r, item);
        const int32_t dx = (r.right - r.left) * 12 / 96, dy = (r.bottom - r.top) * 12 / 96;
        OffsetRect(&r, dx, dy);
        SetItemRect(item, r);
    }
}

void VwDialog::CreateTabPageWindows(int32_t) {
    const int32_t strip = TabStripHeight();
    for (auto& [item, pages] : tabPages_) {
        HWND tab = ItemWindow(item);
        if (!tab) continue;
        RECT r{};
        GetClientRect(tab, &r);
        for (TabPage& entry : pages) {
            VwDialog* page = entry.page;
            page->window_ = CreateDialogParamA(App_Instance(), MAKEINTRESOURCEA(page->templateId_ & 0xFFFF), tab,
                                               Dialog_StaticProc, reinterpret_cast<LPARAM>(page));
            if (!page->window_) {
                OSErr_FromFailedCall(1201);
                continue;
            }
            MoveWindow(page->window_, 1, strip, r.right - 2, r.bottom - strip - 1, TRUE);
            page->BuildBitmapStrip();
            for (HWND child = GetWindow(page->window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                page->SubclassControl(child, Dialog_ControlProcThunk);
            page->CentreBitmapsForLargeFonts();
            page->port_ = page->CreatePort();
        }
    }
}

VwPort* VwDialog::Create(int32_t mode, int32_t firstTabPage) {
    window_ = CreateDialogParamA(App_Instance(), MAKEINTRESOURCEA(templateId_ & 0xFFFF), GetParentWindow(mode),
                                 Dialog_StaticProc, reinterpret_cast<LPARAM>(this));
    if (!window_) {
        OSErr_FromFailedCall(1200);
        return nullptr;
    }
    ApplyTitle(mode);
    BuildBitmapStrip();
    for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SubclassControl(child, Dialog_ControlProcThunk);
    SubclassComboEdits();
    CentreBitmapsForLargeFonts();
    CreateTabPageWindows(firstTabPage);
    if (!tabPages_.empty() && !tabPages_.begin()->second.empty())
        ShowTabPage(tabPages_.begin()->first, firstTabPage, true);
    port_ = CreatePort();
    return port_;
}

void VwDialog::StartIdleTimer() {
    if (window_) SetTimer(window_, kDialogIdleTimer, kDialogIdlePeriod, nullptr);
}

void VwDialog::StopIdleTimer() {
    if (window_) KillTimer(window_, kDialogIdleTimer);
}

void VwDialog::SetItemHelp(int32_t item, const std::string& tooltip, const std::string& statusHelp) {
    if (!tooltip.empty()) tooltipTexts_[item] = tooltip;
    if (!statusHelp.empty()) statusHelpTexts_[item] = statusHelp;
}

void VwDialog::SendItemCommand(int32_t item) {
    SendMessageA(window_, WM_COMMAND, static_cast<WPARAM>(item), 0);
}

void VwDialog::ApplyGuiFont() {
    HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
    SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int32_t kind = ItemKind(GetDlgCtrlID(child));
        if (kind == kItemList || kind == kItemCombo || kind == kItemEdit)
            SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    for (auto& [item, pages] : tabPages_)
        for (TabPage& page : pages)
            if (page.page->window_) page.page->ApplyGuiFont();
}

void VwDialog::NoteThreeStateChecks() {
    for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int32_t item = GetDlgCtrlID(child);
        if (ItemKind(item) == kItemCheckBox && IsDlgButtonChecked(window_, item) == BST_INDETERMINATE)
            threeStateChecks_.push_back(item);
    }
}

void VwDialog::SetItemTooltips() {
    tooltipWindow_ = nullptr;
    if (tooltipTexts_.empty()) return;
    INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&init);
    tooltipWindow_ = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, App_Instance(), nullptr);
    if (!tooltipWindow_) return;
    SetWindowPos(tooltipWindow_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (auto& [item, text] : tooltipTexts_) {
        TTTOOLINFOA tool{};
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = window_;
        tool.uId = reinterpret_cast<UINT_PTR>(ItemWindow(item));
        tool.hinst = App_Instance();
        tool.lpszText = text.data();
        SendMessageA(tooltipWindow_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// --- The dialog procedure -----------------------------------------------------------------------------

int32_t VwDialog::DefaultPushButton() {
    for (int32_t item : {1, 2, 3})
        if (HWND w = ItemWindow(item); w && (GetWindowLongPtrA(w, GWL_STYLE) & 1)) return item;
    return 0;
}

INT_PTR VwDialog::OnInitDialog() {
    if (!window_) return FALSE;
    if (Automation_CallDepth() != 0) {
        hitItem_ = static_cast<int16_t>(DefaultPushButton());
        return FALSE;
    }
    VwPortDC dc(port_);
    if (System_IsEastAsianLocale()) ApplyGuiFont();
    BuildBitmapItems();
    WriteBoundItems();
    SetItemTooltips();
    InitItems();
    NoteThreeStateChecks();
    for (auto& [item, pages] : tabPages_)
        for (TabPage& page : pages) {
            page.page->BuildBitmapItems();
            page.page->InitItems();
            page.page->NoteThreeStateChecks();
        }
    AfterInit();
    StartIdleTimer();
    tracking_ = 0;
    return FALSE;
}

INT_PTR VwDialog::OnComboCommand(int32_t item, int32_t code) {
    HWND combo = ItemWindow(item);
    switch (code) {
    case CBN_SETFOCUS:
        tracking_ = 1;
        break;
    case CBN_KILLFOCUS:
        tracking_ = 0;
        break;
    case CBN_DROPDOWN:
        SendMessageA(combo, CB_SETTOPINDEX, 0, 0);
        break;
    case CBN_SELENDOK:
        if (Shared().comboGuard) break;
        if (const LRESULT selected = SendMessageA(combo, CB_GETCURSEL, 0, 0); selected != CB_ERR)
            SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(GetListEntryText(item, static_cast<int32_t>(selected)).c_str()));
        ItemChanged(item);
        if (IsPalette()) {
            AddRecentChoice(item);
            Shared().comboGuard = true;
            RestoreSavedFocus();
            Shared().comboGuard = false;
            RestoreSavedActive();
        }
        break;
    case CBN_SELENDCANCEL:
        if (!Shared().comboGuard && IsPalette()) {
            RestoreSavedFocus();
            RestoreSavedActive();
        }
        break;
    default:
        break;
    }
    return TRUE;
}

INT_PTR VwDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (writing_ || done_) return FALSE;
    hitItem_ = static_cast<int16_t>(LOWORD(wParam));
    const int32_t item = hitItem_;
    const int32_t code = HIWORD(wParam);
    if (IsPalette()) ReadBoundItems();
    if (HandleEditCommand(wParam, lParam)) return TRUE;
    switch (ItemKind(item)) {
    case kItemEdit:
        if (code == EN_CHANGE) EditChanged(item);
        return TRUE;
    case kItemRadio:
        SetRadioVariables(item);
        ItemChanged(item);
        return TRUE;
    case kItemCombo:
        return OnComboCommand(item, code);
    case kItemCheckBox:
        if (std::find(threeStateChecks_.begin(), threeStateChecks_.end(), item) == threeStateChecks_.end() &&
            IsDlgButtonChecked(window_, item) == BST_INDETERMINATE)
            CheckDlgButton(window_, item, BST_UNCHECKED);
        [[fallthrough]];
    case kItemStatic:
        // A static item that notifies its dialog tells of being enabled or disabled by the same
        // message as of a click; only the click is a hit.
        if (code == STN_ENABLE || code == STN_DISABLE) return TRUE;
        [[fallthrough]];
    default: {
        const int16_t kept = hitItem_;
        ItemChanged(item);
        hitItem_ = kept;
        return TryClose(item) ? TRUE : FALSE;
    }
    }
}

void VwDialog::OnNotify(const NMHDR* header) {
    if (!header || GetParent(header->hwndFrom) != window_) return;
    const int32_t item = static_cast<int32_t>(header->idFrom);
    const int32_t kind = ItemKind(item);
    if (kind == kItemUpDown && header->code == UDN_DELTAPOS)
        Spin(item, -reinterpret_cast<const NMUPDOWN*>(header)->iDelta);
    else if (kind == kItemTab)
        ShowTabPage(item, GetItemSelection(item), header->code != static_cast<UINT>(TCN_SELCHANGING));
}

void VwDialog::DrawUserItems() {
    for (int32_t item : userItems_)
        DrawUserItem(item, port_);
    for (auto& [item, pages] : tabPages_)
        for (TabPage& entry : pages) {
            VwDialog* page = entry.page;
            if (!page->port_ || !page->window_) continue;
            HDC saved = page->port_->dc;
            const uint8_t fetched = page->port_->fetched, borrowed = page->port_->borrowed;
            page->port_->dc = GetDC(page->window_);
            page->port_->fetched = page->port_->borrowed = 0;
            page->DrawUserItems();
            ReleaseDC(page->window_, page->port_->dc);
            page->port_->dc = saved;
            page->port_->fetched = fetched;
            page->port_->borrowed = borrowed;
        }
}

void VwDialog::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window_, &ps);
    if (port_) {
        HDC own = port_->dc;
        const uint8_t fetched = port_->fetched;
        port_->dc = dc;
        port_->borrowed = 1;
        Port_SetupDC(port_);
        VwPenState pen;
        Port_GetPenState(port_, pen);
        Port_SetBackColor(port_, FaceColor());
        Rect bounds;
        Port_EraseRect(port_, Port_GetPortRect(port_, bounds));
        Port_SetPenState(port_, pen);
        DrawContents();
        DrawUserItems();
        Port_ReleaseGdiObjects(dc);
        EndPaint(window_, &ps);
        port_->dc = own;
        port_->fetched = fetched;
        port_->borrowed = 0;
    } else {
        EndPaint(window_, &ps);
    }
    PostMessageA(window_, WM_USER, 0, 0);
}

void VwDialog::Idle(const ShortPoint& screenPoint) {
    if (!IsActive()) return;
    ClampRangedItems();
    Point local;
    if (port_) Port_GlobalToLocal(port_, local, screenPoint);
    if (FindItem(local, true) != hoverItem_) SetHoverItem(kNoItem);
    OnIdle();
}

void VwDialog::MeasureItem(int32_t item, MEASUREITEMSTRUCT* measure) {
    LOGFONTA lf{};
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(ItemWindow(item), WM_GETFONT, 0, 0));
    if (font && GetObjectA(font, sizeof lf, &lf)) measure->itemHeight = static_cast<UINT>(lf.lfHeight);
}

void VwDialog::DrawItem(int32_t item, const DRAWITEMSTRUCT* draw) {
    if (!draw || draw->itemID == static_cast<UINT>(-1)) return;
    RECT r = draw->rcItem;
    if (draw->itemAction != ODA_DRAWENTIRE) {
        if (draw->itemAction == ODA_SELECT) InvertRect(draw->hDC, &r);
        return;
    }
    const int32_t index = static_cast<int32_t>(draw->itemID);
    const std::string text = GetListEntryText(item, index);
    TextOutA(draw->hDC, r.left + 1, r.top + 1, text.c_str(), static_cast<int>(text.size()));
    bool repeatedBelow = false;
    const int32_t count = GetListCount(item);
    for (int32_t i = index + 1; i < count && !repeatedBelow; ++i)
        repeatedBelow = GetListEntryText(item, i) == text;
    if (repeatedBelow && index + 1 < count && CountEntries(*this, item, GetListEntryText(item, index + 1)) == 1)
        for (int32_t x = r.left; x < r.right; x += 12) {
            MoveToEx(draw->hDC, x, r.bottom - 1, nullptr);
            LineTo(draw->hDC, std::min<int32_t>(x + 8, r.right), r.bottom - 1);
        }
    if (draw->itemState & ODS_SELECTED) InvertRect(draw->hDC, &r);
}

void VwDialog::AddRecentChoice(int32_t item) {
    HWND combo = ItemWindow(item);
    const LONG_PTR style = GetWindowLongPtrA(combo, GWL_STYLE);
    if (!(style & CBS_OWNERDRAWFIXED) || !(style & CBS_HASSTRINGS) || (style & CBS_SORT)) return;
    const std::string text = Window_GetText(combo);
    if (CountEntries(*this, item, text) != 1) return;
    const int32_t count = GetListCount(item);
    int32_t at = 0;
    for (; at < count; ++at) {
        const std::string entry = GetListEntryText(item, at);
        const int32_t n = CountEntries(*this, item, entry);
        if (n == 1 || (n == 2 && entry > text)) break;
    }
    SendMessageA(combo, CB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.c_str()));
}

INT_PTR VwDialog::DialogProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    case WM_NOTIFY:
        OnNotify(reinterpret_cast<const NMHDR*>(lParam));
        return FALSE;
    case WM_PAINT:
        if (!GetUpdateRect(window_, nullptr, FALSE)) return FALSE;
        OnPaint();
        return FALSE;
    case WM_DRAWITEM:
        DrawItem(static_cast<int32_t>(wParam), reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_MEASUREITEM:
        MeasureItem(static_cast<int32_t>(wParam), reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_TIMER:
        if (!tracking_ && IsActive() && port_) {
            Point mouse;
            ShortPoint screen;
            Idle(Port_LocalToGlobal(port_, screen, Port_GetMouse(port_, mouse)));
        }
        return FALSE;
    case WM_MOUSEMOVE:
        SetHoverItem(kNoItem);
        return FALSE;
    case WM_LBUTTONDOWN:
        if (port_) {
            Point mouse;
            MouseDown(Port_GetMouse(port_, mouse));
        }
        return FALSE;
    case WM_LBUTTONDBLCLK:
        if (port_) {
            Point mouse;
            ShortPoint screen;
            Port_GetMouse(port_, mouse);
            Idle(Port_LocalToGlobal(port_, screen, mouse));
            DoubleClick(mouse);
        }
        RestoreSavedActive();
        return FALSE;
    default:
        return FALSE;
    }
}

// --- Procedures of the controls -------------------------------------------------------------------------

LRESULT VwDialog::ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, ControlHook* hook) {
    const int32_t item = GetDlgCtrlID(window);
    switch (message) {
    case WM_SETFOCUS:
        Shared().savedFocus = reinterpret_cast<HWND>(wParam);
        break;
    case WM_SETCURSOR:
        if (Dialog_Host().helpMode && Dialog_Host().helpMode())
            SetCursor(LoadCursorA(nullptr, IDC_HELP));
        else
            Cursor_Set(0);
        return 0;
    case WM_MOUSEACTIVATE:
        if (IsPalette()) {
            Shared().savedActive = GetActiveWindow();
            return MA_NOACTIVATE;
        }
        break;
    case WM_CHAR:
        if (FilterChar(static_cast<char>(wParam), lParam)) return 0;
        break;
    default:
        break;
    }
    if (IsMouseMessage(message) && ItemKind(item) == kItemStatic) {
        VwDialog* target = IsPalette() ? OutermostOwner() : this;
        POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        MapWindowPoints(window, target->window_, &p, 1);
        const Point local{p.y, p.x};
        switch (message) {
        case WM_MOUSEMOVE:
            target->MouseMove(local);
            break;
        case WM_LBUTTONDOWN:
            target->MouseDown(local);
            break;
        case WM_LBUTTONUP:
            target->MouseUp(local);
            break;
        case WM_LBUTTONDBLCLK:
            if (target->port_) {
                Point mouse;
                target->MouseDown(Port_GetMouse(target->port_, mouse));
            }
            break;
        case WM_CAPTURECHANGED:
            target->MouseRelease();
            RestoreSavedActive();
            break;
        case WM_RBUTTONDOWN:
            // The general context menu, unless a sub-palette of this dialog is open.
            if (openSubPaletteItem_ != kNoItem) break;
            {
                VwPortDC dc(target->port_);
                Dialog_RightPressContextMenu(target->window_, p);
            }
            return 1;
        default:
            break;
        }
        return 0;
    }
    return CallWindowProcA(hook->previous, window, message, wParam, lParam);
}

LRESULT VwDialog::ComboEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, ControlHook* hook) {
    HWND combo = GetParent(window);
    if (message == WM_SETFOCUS && reinterpret_cast<HWND>(wParam) != combo)
        Shared().savedFocus = reinterpret_cast<HWND>(wParam);
    if (message == WM_CHAR && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        const WORD code = wParam == VK_RETURN ? CBN_SELENDOK : CBN_SELENDCANCEL;
        SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), code),
                     reinterpret_cast<LPARAM>(combo));
        return 0;
    }
    return CallWindowProcA(hook->previous, window, message, wParam, lParam);
}
