// Bound dialog items and the item accessors: text, numbers, check state, radio groups, list
// entries, selection, enabling, visibility and focus.
#include "framework/Dialog.h"

#include <commctrl.h>

#include <cstdlib>

#include "framework/portable/DialogText.h"

namespace {

int32_t RectWidth(const RECT& r) {
    return r.right - r.left;
}
int32_t RectHeight(const RECT& r) {
    return r.bottom - r.top;
}

} // namespace

// --- Values ---------------------------------------------------------------------------------------

std::string VwDialog::GetItemText(int32_t item) {
    HWND w = ItemWindow(item);
    if (!w) return "";
    if (ItemKind(item) == kItemProgress) return std::to_string(SendMessageA(w, PBM_GETPOS, 0, 0));
    return Window_GetText(w);
}

void VwDialog::SetItemText(int32_t item, const std::string& text) {
    if (!ItemWindow(item) || GetItemText(item) == text) return;
    SetDlgItemTextA(window_, item, text.c_str());
}

int32_t VwDialog::GetItemInt(int32_t item) {
    return std::atoi(GetItemText(item).c_str());
}

double VwDialog::GetItemDouble(int32_t item) {
    return std::atof(GetItemText(item).c_str());
}

void VwDialog::SetItemInt(int32_t item, int32_t value) {
    HWND w = ItemWindow(item);
    if (!w) return;
    if (ItemKind(item) == kItemProgress) {
        SendMessageA(w, PBM_SETPOS, static_cast<WPARAM>(value), 0);
        RECT r;
        GetItemRect(r, item);
        InflateRect(&r, 2, 2);
        InvalidateRect(window_, &r, TRUE);
        return;
    }
    SetItemText(item, std::to_string(value));
}

void VwDialog::SetItemDouble(int32_t item, double value, int32_t decimals) {
    SetItemText(item, Dialog_FormatDouble(value, decimals));
}

void VwDialog::SetProgressRange(int32_t item, int32_t low, int32_t high) {
    if (ItemKind(item) == kItemProgress) SendMessageA(ItemWindow(item), PBM_SETRANGE, 0, MAKELPARAM(low, high));
}

// Bitmap items (static items drawn by the palettes) keep their own on state; plain dialogs have
// none, so their check state is the button's.
int32_t VwDialog::GetItemCheck(int32_t item) {
    return window_ ? static_cast<int32_t>(IsDlgButtonChecked(window_, item)) : 0;
}

void VwDialog::SetItemCheck(int32_t item, int32_t value) {
    if (window_) CheckDlgButton(window_, item, static_cast<UINT>(value));
}

int32_t VwDialog::GetRadioInGroup(int32_t first, int32_t last) {
    for (int32_t item = first; item <= last; ++item)
        if (window_ && IsDlgButtonChecked(window_, item) == BST_CHECKED) return item;
    return kNoItem;
}

bool VwDialog::GroupHasButton(int32_t first, int32_t last) {
    for (int32_t item = first; item <= last; ++item) {
        const int32_t kind = ItemKind(item);
        if (kind != kItemStatic && kind != kItemNone) return true;
    }
    return false;
}

void VwDialog::SelectRadioInGroup(int32_t first, int32_t last, int32_t item) {
    if (window_) CheckRadioButton(window_, first, last, item);
}

void VwDialog::SelectRadio(int32_t item) {
    for (const RadioBinding& group : boundRadios_)
        if (item >= group.first && item <= group.last) SelectRadioInGroup(group.first, group.last, item);
}

int32_t VwDialog::GetRadioGroupValue(int32_t item) {
    for (const RadioBinding& group : boundRadios_)
        if (item >= group.first && item <= group.last) return GetRadioInGroup(group.first, group.last);
    return 0;
}

void VwDialog::SetRadioVariables(int32_t item) {
    for (const RadioBinding& group : boundRadios_)
        if (item >= group.first && item <= group.last) *group.value = item;
    for (const RadioBinding& group : boundRadios_)
        SelectRadioInGroup(group.first, group.last, *group.value);
}

// --- Lists, combo boxes and tabs ---------------------------------------------------------------------

int32_t VwDialog::GetListCount(int32_t item) {
    HWND w = ItemWindow(item);
    if (!w) return 0;
    const int32_t kind = ItemKind(item);
    const UINT message = kind == kItemList ? LB_GETCOUNT : kind == kItemCombo ? CB_GETCOUNT : TCM_GETITEMCOUNT;
    return static_cast<int32_t>(SendMessageA(w, message, 0, 0));
}

// The buffer is sized from the entry's own length, so that no entry can overrun it.
std::string VwDialog::GetListEntryText(int32_t item, int32_t index) {
    HWND w = ItemWindow(item);
    if (!w || index < 0) return "";
    const int32_t kind = ItemKind(item);
    if (kind == kItemList || kind == kItemCombo) {
        const LRESULT length =
            SendMessageA(w, kind == kItemList ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
        if (length <= 0) return "";
        std::string text(static_cast<size_t>(length) + 1, '\0');
        const LRESULT got = SendMessageA(w, kind == kItemList ? LB_GETTEXT : CB_GETLBTEXT, static_cast<WPARAM>(index),
                                         reinterpret_cast<LPARAM>(text.data()));
        text.resize(got > 0 ? static_cast<size_t>(got) : 0);
        return text;
    }
    char buffer[300] = {};
    TCITEMA tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = buffer;
    tab.cchTextMax = sizeof buffer;
    if (!SendMessageA(w, TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&tab))) return "";
    return buffer;
}

int32_t VwDialog::GetListEntryInt(int32_t item, int32_t index) {
    return std::atoi(GetListEntryText(item, index).c_str());
}

double VwDialog::GetListEntryDouble(int32_t item, int32_t index) {
    return std::atof(GetListEntryText(item, index).c_str());
}

void VwDialog::AppendListEntry(int32_t item, const std::string& text) {
    HWND w = ItemWindow(item);
    if (!w) return;
    const int32_t kind = ItemKind(item);
    if (kind == kItemTab) {
        TCITEMA tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = const_cast<char*>(text.c_str());
        SendMessageA(w, TCM_INSERTITEMA, static_cast<WPARAM>(GetListCount(item)), reinterpret_cast<LPARAM>(&tab));
    } else {
        SendMessageA(w, kind == kItemList ? LB_ADDSTRING : CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

void VwDialog::DeleteListEntry(int32_t item, int32_t index) {
    const int32_t kind = ItemKind(item);
    const UINT message = kind == kItemTab ? TCM_DELETEITEM : kind == kItemList ? LB_DELETESTRING : CB_DELETESTRING;
    SendMessageA(ItemWindow(item), message, static_cast<WPARAM>(index), 0);
}

void VwDialog::ClearList(int32_t item) {
    SendMessageA(ItemWindow(item), LB_RESETCONTENT, 0, 0);
}

void VwDialog::SetItemSelection(int32_t item, int32_t index) {
    const int32_t kind = ItemKind(item);
    const UINT message = kind == kItemList ? LB_SETCURSEL : kind == kItemCombo ? CB_SETCURSEL : TCM_SETCURSEL;
    SendMessageA(ItemWindow(item), message, static_cast<WPARAM>(index), 0);
}

int32_t VwDialog::GetItemSelection(int32_t item) {
    const int32_t kind = ItemKind(item);
    const UINT message = kind == kItemList ? LB_GETCURSEL : kind == kItemCombo ? CB_GETCURSEL : TCM_GETCURSEL;
    return static_cast<int32_t>(SendMessageA(ItemWindow(item), message, 0, 0));
}

int32_t VwDialog::FindListEntry(int32_t item, const std::string& text) {
    const int32_t count = GetListCount(item);
    for (int32_t i = 0; i < count; ++i)
        if (GetListEntryText(item, i) == text) return i;
    return -1;
}

void VwDialog::SetComboDroppedWidth(int32_t item, int32_t width) {
    SendMessageA(ItemWindow(item), CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width), 0);
}

int32_t VwDialog::GetComboDroppedWidth(int32_t item) {
    return static_cast<int32_t>(SendMessageA(ItemWindow(item), CB_GETDROPPEDWIDTH, 0, 0));
}

bool VwDialog::ComboHasFocus(int32_t item) {
    HWND w = ItemWindow(item);
    HWND focus = GetFocus();
    return w && focus && ItemKind(item) == kItemCombo && IsChild(w, focus);
}

void VwDialog::AddListItem(int32_t item, const std::string& text) {
    queuedListTexts_.emplace_back(item, text);
}

void VwDialog::AddListItems(int32_t item, const std::vector<std::string>& texts) {
    for (const std::string& text : texts)
        AddListItem(item, text);
}

// --- Enabling, visibility, position and focus -----------------------------------------------------

void VwDialog::EnableItem(int32_t item, bool enable) {
    HWND w = ItemWindow(item);
    if (!w) return;
    writing_ = 1;
    const bool hadFocus = GetFocus() == w;
    EnableWindow(w, enable);
    if (!enable && hadFocus && ItemKind(item) == kItemEdit) SetFocus(window_);
    writing_ = 0;
}

void VwDialog::EnableAllItems(bool enable) {
    std::vector<int32_t> items;
    GetItemIds(items);
    for (int32_t item : items)
        EnableItem(item, enable);
}

bool VwDialog::IsItemVisible(int32_t item) {
    HWND w = ItemWindow(item);
    return w && IsWindowVisible(w);
}

void VwDialog::MoveItemTo(int32_t item, int32_t h, int32_t v) {
    RECT r;
    GetItemRect(r, item);
    SetItemRect(item, RECT{h, v, h + RectWidth(r), v + RectHeight(r)});
}

void VwDialog::HideItemOffside(int32_t item) {
    RECT r;
    GetItemRect(r, item);
    const int32_t width = RectWidth(r), height = RectHeight(r);
    SetItemRect(item, RECT{-width - 1, -height - 1, -1, -1});
}

bool VwDialog::IsItemOffside(int32_t item) {
    RECT r;
    GetItemRect(r, item);
    return r.right < 0 && r.bottom < 0;
}

void VwDialog::SetFocusItem(int32_t item) {
    std::vector<HWND> windows;
    Window_CollectDescendants(window_, windows);
    for (HWND w : windows) {
        if (GetDlgCtrlID(w) != item || !IsWindowEnabled(w) || !IsWindowVisible(w)) continue;
        SetFocus(w);
        if (Window_ClassifyItem(w) == kItemEdit) SendMessageA(w, EM_SETSEL, 0, 65535);
        return;
    }
}

// --- Bindings --------------------------------------------------------------------------------------

void VwDialog::WriteQueuedListTexts() {
    std::vector<bool> empty;
    for (const auto& entry : queuedListTexts_)
        empty.push_back(GetListCount(entry.first) == 0);
    for (size_t i = 0; i < queuedListTexts_.size(); ++i)
        if (empty[i]) AppendListEntry(queuedListTexts_[i].first, queuedListTexts_[i].second);
}

void VwDialog::WriteBoundItems() {
    const uint8_t wasWriting = writing_;
    writing_ = 1;
    WriteQueuedListTexts();
    for (const auto& b : boundStrings_)
        SetItemText(b.item, *b.value);
    for (const auto& b : boundInts_) {
        const int32_t kind = ItemKind(b.item);
        if (kind == kItemEdit) SetItemInt(b.item, *b.value);
        if (kind == kItemList || kind == kItemCombo) SetItemSelection(b.item, *b.value);
    }
    for (const auto& b : boundReals_)
        SetItemDouble(b.item, *b.value, 2);
    for (const auto& b : boundChecks_)
        SetItemCheck(b.item, *b.value);
    for (const auto& b : boundRadios_)
        SelectRadioInGroup(b.first, b.last, *b.value);
    for (const auto& b : boundEnabled_)
        EnableItem(b.item, *b.value != 0);
    writing_ = 1;
    for (auto& [item, pages] : tabPages_)
        for (TabPage& page : pages)
            page.page->WriteBoundItems();
    writing_ = wasWriting;
}

void VwDialog::ReadBoundItems() {
    for (const auto& b : boundStrings_)
        *b.value = GetItemText(b.item);
    for (const auto& b : boundInts_) {
        const int32_t kind = ItemKind(b.item);
        if (kind == kItemEdit) *b.value = GetItemInt(b.item);
        if (kind == kItemList || kind == kItemCombo) *b.value = GetItemSelection(b.item);
    }
    for (const auto& b : boundReals_)
        *b.value = GetItemDouble(b.item);
    for (const auto& b : boundChecks_)
        *b.value = GetItemCheck(b.item);
    for (const auto& b : boundRadios_)
        *b.value = GetRadioInGroup(b.first, b.last);
    for (const auto& b : boundEnabled_)
        *b.value = IsItemEnabled(b.item) ? 1 : 0;
    for (auto& [item, pages] : tabPages_)
        for (TabPage& page : pages)
            page.page->ReadBoundItems();
}

void VwDialog::WriteChangedBoundItems() {
    for (const auto& b : boundStrings_)
        if (GetItemText(b.item) != *b.value) SetItemText(b.item, *b.value);
    for (const auto& b : boundInts_) {
        const int32_t kind = ItemKind(b.item);
        if ((kind == kItemEdit || kind == kItemProgress) && GetItemInt(b.item) != *b.value)
            SetItemInt(b.item, *b.value);
        if ((kind == kItemList || kind == kItemCombo) && GetItemSelection(b.item) != *b.value)
            SetItemSelection(b.item, *b.value);
    }
    for (const auto& b : boundReals_)
        if (GetItemDouble(b.item) != *b.value) SetItemDouble(b.item, *b.value, 2);
    for (const auto& b : boundChecks_)
        if (GetItemCheck(b.item) != *b.value) SetItemCheck(b.item, *b.value);
    // (Every idle tick of a palette read and wrote each of its pictures' button states, which
    // they do not have: a few percent of a core while the program sat idle.)
    for (const auto& b : boundRadios_)
        if (GroupHasButton(b.first, b.last) && GetRadioInGroup(b.first, b.last) != *b.value)
            SelectRadioInGroup(b.first, b.last, *b.value);
    for (const auto& b : boundEnabled_)
        if (IsItemEnabled(b.item) != (*b.value != 0)) EnableItem(b.item, *b.value != 0);
}

void VwDialog::ParamText(const std::string& s0, const std::string& s1, const std::string& s2,
                         const std::string& s3) {
    substitutionStrings_.insert(substitutionStrings_.end(), {s0, s1, s2, s3});
}

int32_t VwDialog::FirstOutOfRangeItem() {
    for (const auto& [item, range] : ranges_) {
        const double value = GetItemDouble(item);
        if (value < range.first || value > range.second) return item;
    }
    return 0;
}

void VwDialog::ClampRangedItems() {
    for (const auto& [item, range] : ranges_) {
        const double value = GetItemDouble(item);
        if (value < range.first) SetItemDouble(item, range.first, 2);
        else if (value > range.second) SetItemDouble(item, range.second, 2);
    }
}

void VwDialog::Spin(int32_t item, int32_t delta) {
    const int32_t buddy = FindBuddyEdit(item);
    if (buddy <= 0) return;
    int32_t value = GetItemInt(buddy) + delta;
    if (auto range = ranges_.find(buddy); range != ranges_.end()) {
        if (value < range->second.first) value = static_cast<int32_t>(range->second.first);
        else if (value > range->second.second) value = static_cast<int32_t>(range->second.second);
    }
    SetItemInt(buddy, value);
}

int32_t VwDialog::FindBuddyEdit(int32_t item) {
    RECT own;
    GetItemRect(own, item);
    int32_t best = kNoItem;
    int32_t bestGap = 0;
    for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int32_t id = GetDlgCtrlID(child);
        if (id == item || ItemKind(id) != kItemEdit) continue;
        RECT edit;
        GetItemRect(edit, id);
        if (edit.right > own.right || edit.top > own.bottom || edit.bottom < own.top) continue;
        const int32_t gap = own.left - edit.right;
        if (best == kNoItem || gap < bestGap) {
            best = id;
            bestGap = gap;
        }
    }
    return best;
}

int32_t VwDialog::GetNumericFormat(int32_t item) {
    for (const auto& b : boundReals_)
        if (b.item == item) return kFormatReal;
    for (const auto& b : boundInts_)
        if (b.item == item) return kFormatInteger;
    for (const auto& b : boundStrings_)
        if (b.item == item) return kFormatString;
    return kFormatNone;
}

bool VwDialog::IsCharAllowed(char character) {
    if (static_cast<unsigned char>(character) < 32) return true;
    HWND focus = GetFocus();
    if (!focus || Window_ClassifyItem(focus) != kItemEdit) return true;
    return Dialog_FormatAllowsChar(GetNumericFormat(GetDlgCtrlID(focus)), character);
}
