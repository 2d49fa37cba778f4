// Keyboard handling of dialogs: Tab navigation, Enter and Escape, "&" mnemonics, the character
// filter of numeric edit items and the Edit menu commands on a focused edit item.
#include "framework/Dialog.h"

#include <cctype>
#include <cstring>

#include "framework/TestSeams.h"

namespace {

constexpr char kTab = 9;
constexpr char kEnter = 13;
constexpr char kEscape = 27;
constexpr int kMnemonicTextLimit = 200;
constexpr LONGLONG kLabelDistanceLimit = 1000000;

void Dialog_Beep() {
    if (Ui_Recorder())
        Ui_Beep(0, 0);
    else
        MessageBeep(0);
}

char MnemonicOf(HWND window) {
    char text[kMnemonicTextLimit + 1] = {};
    GetWindowTextA(window, text, sizeof text);
    const char* amp = std::strchr(text, '&');
    if (!amp || !amp[1]) return 0;
    return static_cast<char>(std::tolower(static_cast<unsigned char>(amp[1])));
}

LONGLONG Area(const RECT& r) {
    return static_cast<LONGLONG>(r.right - r.left) * (r.bottom - r.top);
}

// The list, combo or edit control a label stands for: the one nearest to it.
HWND LabelledControl(HWND label, const std::vector<HWND>& windows) {
    RECT own{};
    GetWindowRect(label, &own);
    HWND best = nullptr;
    LONGLONG bestDistance = kLabelDistanceLimit;
    for (HWND w : windows) {
        if (w == label || !IsWindowVisible(w) || !IsWindowEnabled(w)) continue;
        const int32_t kind = Window_ClassifyItem(w);
        if (kind != kItemList && kind != kItemCombo && kind != kItemEdit) continue;
        RECT r{}, both{};
        GetWindowRect(w, &r);
        UnionRect(&both, &r, &own);
        const LONGLONG distance = Area(both) - Area(r) - Area(own);
        if (distance < bestDistance) {
            best = w;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

int32_t Dialog_GetFocusedItem() {
    HWND focus = GetFocus();
    return focus ? static_cast<int32_t>(GetWindowLongPtrA(focus, GWLP_ID)) : 0;
}

bool VwDialog::FilterChar(char character, LPARAM lParam) {
    switch (character) {
    case kTab:
        FocusNextTabStop((Event_Source().AsyncKeyState(VK_SHIFT) & 0x8000) != 0);
        return true;
    case kEnter:
        if (IsItemEnabled(kItemOK))
            SendMessageA(window_, WM_COMMAND, kItemOK, 0);
        else
            Dialog_Beep();
        return true;
    case kEscape:
        SendMessageA(window_, WM_COMMAND, kItemCancel, 0);
        return true;
    default:
        break;
    }
    if (HandleMnemonic(character, lParam)) return true;
    if (IsCharAllowed(character)) return false;
    Dialog_Beep();
    return true;
}

void VwDialog::FocusNextTabStop(bool backwards) {
    std::vector<HWND> windows;
    Window_CollectDescendants(window_, windows);
    if (windows.empty()) return;
    const int32_t length = static_cast<int32_t>(windows.size());
    HWND focus = GetFocus();
    HWND target = windows.front();
    if (focus) {
        int32_t n = length;
        for (int32_t i = 0; i < length; ++i)
            if (windows[static_cast<size_t>(i)] == focus) n = i;
        const int32_t step = backwards ? -1 : 1;
        int32_t i = 1;
        for (; i < length; ++i) {
            HWND w = windows[static_cast<size_t>(((n + step * i) % length + length) % length)];
            if ((GetWindowLongPtrA(w, GWL_STYLE) & WS_TABSTOP) && IsWindowEnabled(w) && IsWindowVisible(w)) break;
        }
        target = windows[static_cast<size_t>(((n + step * i) % length + length) % length)];
    }
    SetFocusItem(GetDlgCtrlID(target));
}

bool VwDialog::HandleMnemonic(char character, LPARAM) {
    HWND focus = GetFocus();
    if (focus && Window_GetClassName(focus) == "Edit") return false;
    std::vector<HWND> windows;
    Window_CollectDescendants(window_, windows);
    const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    HWND match = nullptr;
    for (HWND w : windows)
        if (IsWindowVisible(w) && MnemonicOf(w) == wanted && wanted) {
            match = w;
            break;
        }
    if (!match) return false;
    HWND target = Window_ClassifyItem(match) == kItemStatic ? LabelledControl(match, windows) : match;
    if (!target) return false;
    SetFocus(target);
    HWND parent = GetParent(target);
    const int32_t id = GetDlgCtrlID(target);
    switch (Window_ClassifyItem(target)) {
    case kItemCombo:
        SendMessageA(target, CB_SHOWDROPDOWN, TRUE, 0);
        break;
    case kItemCheckBox:
        CheckDlgButton(parent, id, IsDlgButtonChecked(parent, id) ? BST_UNCHECKED : BST_CHECKED);
        break;
    case kItemEdit:
        SendMessageA(target, EM_SETSEL, 0, 65535);
        break;
    default:
        break;
    }
    SendMessageA(parent, WM_COMMAND, static_cast<WPARAM>(id), 0);
    return true;
}

bool VwDialog::HandleEditCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != 1 || lParam != 0) return false;
    HWND focus = GetFocus();
    if (!focus) return false;
    VwDialog* classifier = this;
    if (tabPages_.size() == 1) {
        const int32_t current = GetCurrentTabPage(tabPages_.begin()->first);
        if (current >= 0) classifier = tabPages_.begin()->second[static_cast<size_t>(current)].page;
    }
    if (classifier->ItemKind(GetDlgCtrlID(focus)) != kItemEdit) return false;
    switch (LOWORD(wParam)) {
    case kCmdCut:
        SendMessageA(focus, WM_CUT, 0, 0);
        break;
    case kCmdCopy:
        SendMessageA(focus, WM_COPY, 0, 0);
        break;
    case kCmdPaste:
        SendMessageA(focus, WM_PASTE, 0, 0);
        break;
    case kCmdClear:
        SendMessageA(focus, WM_CLEAR, 0, 0);
        break;
    case kCmdSelectAll:
        SendMessageA(focus, EM_SETSEL, 0, -1);
        break;
    default:
        break;
    }
    return true;
}
