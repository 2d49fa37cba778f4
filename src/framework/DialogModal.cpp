// The modal run loop of a dialog, closing by items, and the dialogs' answers while automation
// calls are in progress.
#include "framework/Dialog.h"

#include <commctrl.h>

#include "framework/AppFrame.h"
#include "framework/Port.h"
#include "framework/TestSeams.h"
#include "framework/ToolBar.h"
#include "framework/ToolboxShims.h"
#include "framework/portable/DialogText.h"
#include "framework/portable/Status.h"

namespace {

HACCEL DialogAccelerators() {
    static HACCEL table = LoadAcceleratorsA(App_Instance(), MAKEINTRESOURCEA(1));
    return table;
}

// The alert position inside the application's main area.
void PlaceAtAlertPosition(ShortRect& rect) {
    ShortRect area;
    Screen_GetPaletteArea(area, false);
    Rect_PlaceAtAlertPosition(rect, area);
}

// Disables a window for a scope and enables it again when it was enabled.
class DisabledWindow {
public:
    explicit DisabledWindow(HWND window) : window_(window && IsWindowEnabled(window) ? window : nullptr) {
        if (window_) EnableWindow(window_, FALSE);
    }
    ~DisabledWindow() {
        if (window_) EnableWindow(window_, TRUE);
    }
    DisabledWindow(const DisabledWindow&) = delete;
    DisabledWindow& operator=(const DisabledWindow&) = delete;

private:
    HWND window_;
};

// Whether the window is the dialog, one of its items or pages, or a window the dialog owns.
bool BelongsTo(HWND dialog, HWND window) {
    for (HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr; root; root = GetWindow(root, GW_OWNER))
        if (root == dialog) return true;
    return false;
}

bool IsKeyboardMessage(UINT message) {
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

} // namespace

int16_t& Dialog_ModalDepth() {
    static int16_t depth = 0;
    return depth;
}

void VwDialog::MoveToAlertPosition() {
    if (!window_) return;
    RECT r{};
    GetWindowRect(window_, &r);
    ShortRect rect;
    rect.top = static_cast<int16_t>(r.top);
    rect.left = static_cast<int16_t>(r.left);
    rect.bottom = static_cast<int16_t>(r.bottom);
    rect.right = static_cast<int16_t>(r.right);
    PlaceAtAlertPosition(rect);
    MoveTo(rect.top, rect.left);
}

void VwDialog::SubstituteParamText() {
    for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        std::string text(static_cast<size_t>(GetWindowTextLengthA(child)) + 1, '\0');
        text.resize(static_cast<size_t>(GetWindowTextA(child, text.data(), static_cast<int>(text.size()))));
        const std::string substituted = Text_SubstituteParams(text, substitutionStrings_);
        if (substituted != text) SetWindowTextA(child, substituted.c_str());
    }
}

// The keyboard belongs to the dialog while it runs: a key whose window lies behind it (the focus
// left in a document window, as a menu's end or a busy machine can leave it) goes to the
// dialog's focused item instead, so that it neither edits the window behind nor is lost to
// Return and Escape.
void VwDialog::TakeKeyboard(MSG& message) {
    if (!IsKeyboardMessage(message.message) || BelongsTo(window_, message.hwnd)) return;
    FocusDialog();
    message.hwnd = GetFocus();
}

// Gives the focus to the dialog's default button or first tab stop when it lies outside.
void VwDialog::FocusDialog() {
    if (!window_ || BelongsTo(window_, GetFocus())) return;
    HWND target = GetDlgItem(window_, kItemOK);
    if (!target || !IsWindowEnabled(target) || !IsWindowVisible(target)) target = nullptr;
    for (HWND child = GetWindow(window_, GW_CHILD); !target && child; child = GetWindow(child, GW_HWNDNEXT))
        if ((GetWindowLongPtrA(child, GWL_STYLE) & WS_TABSTOP) && IsWindowEnabled(child) && IsWindowVisible(child))
            target = child;
    SetFocus(target ? target : window_);
}

void VwDialog::PumpMessage(MSG& message) {
    if (message.hwnd && Window_GetClassName(message.hwnd) == "Edit") {
        TranslateMessage(&message);
    } else if (!DialogAccelerators() || !TranslateAcceleratorA(window_, DialogAccelerators(), &message)) {
        TranslateMessage(&message);
    }
    DispatchMessageA(&message);
}

int16_t VwDialog::RunModal(bool deleteWhenDone, int32_t firstTabPage) {
    DialogAccelerators();
    ++Dialog_ModalDepth();
    HWND previousActive = GetActiveWindow();
    hitItem_ = 0;
    done_ = 0;
    writing_ = 1;
    if (Create(0, firstTabPage)) {
        SubstituteParamText();
        for (const auto& [item, limit] : textLimits_)
            if (ItemKind(item) == kItemEdit) SendMessageA(ItemWindow(item), EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
        MoveToAlertPosition();
        Show(true);
        SendMessageA(window_, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(this));
        for (const auto& [item, pages] : tabPages_) {
            SendMessageA(ItemWindow(item), TCM_SETCURSEL, static_cast<WPARAM>(firstTabPage), 0);
            ShowTabPage(item, firstTabPage, true);
        }
        for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (Window_ClassifyItem(child) == kItemEdit && IsWindowEnabled(child)) {
                SetFocusItem(GetDlgCtrlID(child));
                break;
            }
        FocusDialog();
        if (Automation_CallDepth() == 0) RunLoop();
    }
    Show(false);
    if (previousActive) SetActiveWindow(previousActive);
    --Dialog_ModalDepth();
    if (Dialog_ModalDepth() == 0)
        if (Ui_AfterModalStep after = Ui_AfterModal()) after();
    if (deleteWhenDone) {
        delete this;
        return 0;
    }
    return hitItem_;
}

// The loop ends as soon as the dialog is done: the flag is tested before each wait, so no
// message is taken and dropped after it, and a quit request is posted again for the loop
// outside.
void VwDialog::RunLoop() {
    writing_ = 0;
    Ui_RunModalScript(window_);
    MSG message;
    while (!done_ && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TakeKeyboard(message);
        if (message.message != WM_CHAR || !FilterChar(static_cast<char>(message.wParam), message.lParam))
            PumpMessage(message);
    }
    // Neither the window behind nor a palette takes a click while the dialog runs.
    DisabledWindow parent(GetParent(window_));
    PaletteFrameDisabler palettes;
    while (!done_) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (got < 0) break;
        TakeKeyboard(message);
        if (message.message != WM_CHAR || !FilterChar(static_cast<char>(message.wParam), message.lParam))
            PumpMessage(message);
    }
}

bool VwDialog::TryClose(int32_t item) {
    if (item == kItemOK || ItemEndsDialog(item)) {
        ReadBoundItems();
        if (!Validate(true)) return false;
        if (FirstOutOfRangeItem() != 0) {
            Sound_SysBeep(5);
            return false;
        }
    }
    if (item != kItemOK && item != kItemCancel && !ItemEndsDialog(item)) return false;
    OutermostOwner()->done_ = 1;
    return true;
}
