// The dialog core: construction and destruction, item kinds and roles, finding items and the
// geometry of the dialog and its items.
#include "framework/Dialog.h"

#include <cstring>

#include "framework/Port.h"

namespace {

struct ClassKind {
    const char* className;
    int32_t kind;
};

constexpr ClassKind kClassKinds[] = {
    {"msctls_updown32", kItemUpDown}, {"msctls_progress32", kItemProgress}, {"SysTabControl32", kItemTab},
    {"ComboBox", kItemCombo},         {"ListBox", kItemList},              {"Edit", kItemEdit},
    {"Static", kItemStatic},
};

int32_t ButtonKind(LONG_PTR style) {
    switch (style & 0xFF) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        return kItemPushButton;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return kItemRadio;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
        return kItemCheckBox;
    default:
        return kItemNone;
    }
}

DialogHost& Host() {
    static DialogHost host;
    return host;
}

} // namespace

void Dialog_SetHost(const DialogHost& host) {
    Host() = host;
}
const DialogHost& Dialog_Host() {
    return Host();
}

std::string Window_GetClassName(HWND window) {
    char name[512] = {};
    if (!window || !GetClassNameA(window, name, sizeof name)) return "";
    return name;
}

int32_t Window_ClassifyItem(HWND window) {
    if (!window || !IsWindow(window)) return kItemNone;
    const std::string name = Window_GetClassName(window);
    for (const ClassKind& entry : kClassKinds)
        if (name == entry.className) return entry.kind;
    if (name == "Button") return ButtonKind(GetWindowLongPtrA(window, GWL_STYLE));
    return kItemNone;
}

std::string Window_GetText(HWND window) {
    const LRESULT length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0) return "";
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const LRESULT got = SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

void Window_CollectDescendants(HWND window, std::vector<HWND>& out) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        out.push_back(child);
        Window_CollectDescendants(child, out);
    }
}

// --- Life of a dialog ------------------------------------------------------------------------------

VwDialog::VwDialog(int32_t templateId) : templateId_(templateId) {
    if (Host().refreshColors) Host().refreshColors();
}

VwDialog::~VwDialog() {
    for (auto& [item, pages] : tabPages_)
        for (TabPage& page : pages)
            delete page.page;
    tabPages_.clear();
    CloseWindow();
    for (ControlHook* hook : controlHooks_)
        delete hook;
}

VwDialog* VwDialog::New(int32_t templateId) {
    return new VwDialog(templateId);
}

void VwDialog::CloseWindow() {
    if (port_) {
        port_->DetachWindow();
        delete port_;
        port_ = nullptr;
    }
    if (window_) {
        Show(false);
        KillTimer(window_, kDialogIdleTimer);
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
        window_ = nullptr;
    }
    if (tooltipWindow_) {
        DestroyWindow(tooltipWindow_);
        tooltipWindow_ = nullptr;
    }
}

VwDialog* VwDialog::OutermostOwner() {
    VwDialog* outer = this;
    while (outer->owner_)
        outer = outer->owner_;
    return outer;
}

// --- Slots with plain base behaviour -------------------------------------------------------------

HWND VwDialog::ItemWindow(int32_t item) const {
    return window_ ? GetDlgItem(window_, item) : nullptr;
}

void VwDialog::ShowItem(int32_t item, bool show) {
    if (HWND w = ItemWindow(item)) ShowWindow(w, show ? SW_SHOW : SW_HIDE);
}

void VwDialog::Show(bool show) {
    if (window_) ShowWindow(window_, show ? SW_SHOW : SW_HIDE);
}

bool VwDialog::IsActive() {
    return active_ != 0;
}

void VwDialog::MoveTo(int16_t v, int16_t h) {
    if (!window_) return;
    RECT r{};
    GetWindowRect(window_, &r);
    MoveWindow(window_, h, v, r.right - r.left, r.bottom - r.top, TRUE);
}

void VwDialog::Relayout() {
    if (!window_) return;
    RECT r{};
    GetWindowRect(window_, &r);
    MoveWindow(window_, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

Rect& VwDialog::GetBounds(Rect& out) {
    if (port_) return Port_GetPortRect(port_, out);
    out = Rect{};
    return out;
}

bool VwDialog::IsItemEnabled(int32_t item) {
    HWND w = ItemWindow(item);
    return w && IsWindowEnabled(w);
}

int32_t VwDialog::FindItem(const Point& local, bool enabledOnly) {
    Rect bounds;
    GetBounds(bounds);
    if (local.v < bounds.top || local.v >= bounds.bottom || local.h < bounds.left || local.h >= bounds.right)
        return kNoItem;
    int32_t found = kNoItem;
    for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int32_t item = GetDlgCtrlID(child);
        if (!IsWindowVisible(child) || !ItemContainsPoint(local.v, local.h, item)) continue;
        if (enabledOnly && !IsItemEnabled(item)) continue;
        found = item;
    }
    return found;
}

int32_t VwDialog::ItemKind(int32_t item) {
    if (auto cached = kindCache_.find(item); cached != kindCache_.end() && cached->second != kItemNone)
        return cached->second;
    const int32_t kind = Window_ClassifyItem(ItemWindow(item));
    if (kind != kItemNone) kindCache_[item] = kind;
    return kind;
}

int32_t VwDialog::ItemRole(int32_t item) {
    const int32_t kind = ItemKind(item);
    if (kind != kItemStatic) return kind;
    for (const auto& check : boundChecks_)
        if (check.item == item) return kItemCheckBox;
    for (const auto& radio : boundRadios_)
        if (item >= radio.first && item <= radio.last) return kItemRadio;
    return kItemPushButton;
}

void VwDialog::DrawUserItem(int32_t, VwPort*) {}
bool VwDialog::TextHook(std::string) {
    return false;
}
bool VwDialog::IsPalette() {
    return false;
}
void VwDialog::OnIdle() {}
void VwDialog::ShowItemHelp(int32_t) {
    if (Host().showHelp) Host().showHelp(800, 4, 0);
}
void VwDialog::ItemHit(int32_t) {}
void VwDialog::AfterRedrawItems() {}
void VwDialog::InitItems() {}
void VwDialog::ItemChanged(int32_t) {}
void VwDialog::EditChanged(int32_t) {}
bool VwDialog::Validate(bool) {
    return true;
}
bool VwDialog::TracksBackgroundMouse() {
    return false;
}
void VwDialog::MouseDown(const Point& local) {
    mousePoint_ = local;
}
void VwDialog::MouseMove(const Point& local) {
    mousePoint_ = local;
}
void VwDialog::MouseUp(const Point&) {
    tracking_ = 0;
}
void VwDialog::DoubleClick(const Point&) {}
bool VwDialog::ItemEndsDialog(int32_t) {
    return false;
}
void VwDialog::DocumentChanged(void*) {}
void VwDialog::SetHoverItem(int32_t item) {
    if (item == hoverItem_) return;
    hoverItem_ = item;
    if (Host().showStatusHelp) {
        auto text = statusHelpTexts_.find(item);
        Host().showStatusHelp(text == statusHelpTexts_.end() ? std::string() : text->second);
    }
}
void VwDialog::SetPressedItem(int32_t item) {
    pressedItem_ = item;
}
int32_t VwDialog::ItemValue(int32_t item) {
    return item;
}
void VwDialog::AfterInit() {}
void VwDialog::SetItemDown(int32_t, bool) {}
void VwDialog::SetItemOn(int32_t, bool) {}
void VwDialog::SetItemHover(int32_t, bool) {}
void VwDialog::MouseRelease() {
    tracking_ = 0;
}
void VwDialog::DrawContents() {}

RECT& VwDialog::GetItemRect(RECT& out, int32_t item) {
    out = RECT{};
    HWND w = ItemWindow(item);
    if (!w) return out;
    GetWindowRect(w, &out);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&out), 2);
    return out;
}

void VwDialog::SetItemRect(int32_t item, const RECT& rect) {
    if (HWND w = ItemWindow(item)) MoveWindow(w, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

// --- Geometry ----------------------------------------------------------------------------------------

void VwDialog::GetSize(int32_t& width, int32_t& height) {
    Rect bounds;
    GetBounds(bounds);
    width = bounds.right - bounds.left;
    height = bounds.bottom - bounds.top;
}

bool VwDialog::ContainsGlobalPoint(const ShortPoint& screen) {
    if (!port_) return false;
    Point local;
    Port_GlobalToLocal(port_, local, screen);
    Rect bounds;
    GetBounds(bounds);
    return bounds.top <= local.v && local.v < bounds.bottom && bounds.left <= local.h && local.h < bounds.right;
}

bool VwDialog::ItemContainsPoint(int32_t v, int32_t h, int32_t item) {
    RECT r;
    GetItemRect(r, item);
    return r.left <= h && h < r.right && r.top <= v && v < r.bottom;
}

Rect VwDialog::GetItemBounds(int32_t item) {
    RECT r;
    GetItemRect(r, item);
    Rect out;
    out.top = r.top;
    out.left = r.left;
    out.bottom = r.bottom;
    out.right = r.right;
    return out;
}

void VwDialog::Redraw() {
    if (!window_) return;
    InvalidateRect(window_, nullptr, TRUE);
    UpdateWindow(window_);
}

void VwDialog::GetItemIds(std::vector<int32_t>& out) {
    out.clear();
    for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        out.push_back(GetDlgCtrlID(child));
}
