// Test support: a user driving the system's file dialogs of this thread. A thread timer runs the
// steps of a script against the dialog (each step is tried on every tick until it answers true);
// the helpers click buttons with the mouse, type into the name field and pick filters with the
// arrow keys of the type list.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/FileDialog.h"

namespace dialog_user {


inline std::string TextOf(HWND window) {
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

inline HWND Control(HWND dialog, int id) {
    return GetDlgItem(dialog, id);
}

// The template's child dialog inside the system's dialog.
inline HWND ChildWith(HWND dialog, int id) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, id)) return child;
    return nullptr;
}

inline HWND TemplateButton(HWND dialog, int id) {
    HWND child = ChildWith(dialog, id);
    return child ? GetDlgItem(child, id) : nullptr;
}

inline HWND NameField(HWND dialog) {
    HWND field = Control(dialog, kFileDialogNameCombo);
    return field ? field : Control(dialog, kFileDialogNameEdit);
}

// The edit field a user types into: the name combo's edit, or the edit itself.
inline HWND NameEdit(HWND dialog) {
    HWND field = NameField(dialog);
    char className[32] = {};
    GetClassNameA(field, className, sizeof className);
    if (std::string(className) == WC_COMBOBOXEXA)
        return reinterpret_cast<HWND>(SendMessageA(field, CBEM_GETEDITCONTROL, 0, 0));
    HWND edit = FindWindowExA(field, nullptr, "Edit", nullptr);
    return edit ? edit : field;
}

inline std::string NameText(HWND dialog) {
    return TextOf(NameField(dialog));
}

// A click in the middle of a button, as the mouse gives it.
inline void Click(HWND button) {
    RECT r{};
    GetClientRect(button, &r);
    const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
    PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(button, WM_LBUTTONUP, 0, at);
}

// Types over the whole name field.
inline void TypeName(HWND dialog, const std::string& text) {
    HWND edit = NameEdit(dialog);
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    PostMessageA(edit, WM_CHAR, VK_BACK, 0);
    for (char c : text)
        PostMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 0);
}

inline void PressKey(HWND window, UINT key) {
    PostMessageA(window, WM_KEYDOWN, key, 1);
    PostMessageA(window, WM_KEYUP, key, 1u | (1u << 30) | (1u << 31));
}

inline int Selected(HWND dialog) {
    return static_cast<int>(SendMessageA(Control(dialog, kFileDialogTypeList), CB_GETCURSEL, 0, 0));
}

inline std::string SelectedFilterName(HWND dialog) {
    HWND types = Control(dialog, kFileDialogTypeList);
    char text[256] = {};
    SendMessageA(types, CB_GETLBTEXT, SendMessageA(types, CB_GETCURSEL, 0, 0), reinterpret_cast<LPARAM>(text));
    return text;
}

inline int FilterPosition(HWND dialog, const std::string& name) {
    return static_cast<int>(
        SendMessageA(Control(dialog, kFileDialogTypeList), CB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(name.c_str())));
}

// Picks a filter with the arrow keys in the focused type list.
inline void PickFilter(HWND dialog, const std::string& name) {
    HWND types = Control(dialog, kFileDialogTypeList);
    SetFocus(types);
    const int target = FilterPosition(dialog, name);
    const int current = Selected(dialog);
    for (int i = current; i < target; ++i)
        PressKey(types, VK_DOWN);
    for (int i = current; i > target; --i)
        PressKey(types, VK_UP);
}

inline std::string ShownFolder(HWND dialog) {
    char folder[MAX_PATH] = {};
    SendMessageA(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
    std::string text = folder;
    if (!text.empty() && text.back() != '\\') text += '\\';
    return text;
}

// Runs a script against the system dialog of this thread from a thread timer: each step is tried
// on every tick until it answers true (so a step can wait for the dialog to settle), then the next.
// A dialog still open after its script (or after too many ticks) is cancelled.
class DialogScript {
public:
    using Step = std::function<bool(HWND dialog)>;

    explicit DialogScript(std::vector<Step> steps) : steps_(std::move(steps)) {
        Current() = this;
        timer_ = SetTimer(nullptr, 0, 60, Tick);
    }
    ~DialogScript() {
        KillTimer(nullptr, timer_);
        Current() = nullptr;
    }
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    size_t StepsDone() const { return next_; }
    // The message box the dialog raised over itself, if one is up.
    static HWND MessageBoxOver(HWND dialog) {
        struct Search {
            HWND owner, found;
        } search{dialog, nullptr};
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM data) -> BOOL {
                auto* s = reinterpret_cast<Search*>(data);
                if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) != s->owner) return TRUE;
                s->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

private:
    static DialogScript*& Current() {
        static DialogScript* current = nullptr;
        return current;
    }
    static BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
        char className[16] = {};
        GetClassNameA(window, className, sizeof className);
        if (IsWindowVisible(window) && std::string(className) == "#32770" &&
            (GetDlgItem(window, kFileDialogTypeList) || GetDlgItem(window, IDOK))) {
            *reinterpret_cast<HWND*>(found) = window;
            if (GetDlgItem(window, kFileDialogTypeList)) return FALSE;
        }
        return TRUE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        DialogScript* script = Current();
        if (!script || script->busy_) return;
        HWND dialog = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
        if (!dialog) return;
        script->busy_ = true;
        if (++script->ticks_ > 400 || script->next_ >= script->steps_.size()) {
            if (HWND box = MessageBoxOver(dialog)) {
                PostMessageA(box, WM_COMMAND, IDNO, 0);
                PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
            }
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        } else if (script->steps_[script->next_](dialog)) {
            ++script->next_;
        }
        script->busy_ = false;
    }

    std::vector<Step> steps_;
    size_t next_ = 0;
    int ticks_ = 0;
    bool busy_ = false;
    UINT_PTR timer_ = 0;
};

// Steps that wait for the dialog to settle after input: a few ticks.
inline DialogScript::Step Wait(int ticks) {
    auto left = std::make_shared<int>(ticks);
    return [left](HWND) { return --*left <= 0; };
}

} // namespace dialog_user
