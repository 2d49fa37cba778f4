// Test support: the staged Skelvane.exe started as a user starts it, found by its windows, and
// driven with the real pointer and keyboard (SendInput through the same Wine prefix): clicks,
// drags, hovering, typed text and shortcuts, the file dialogs answered by typing, alerts read and
// answered. Every wait polls with a generous limit. Not part of the program.
#pragma once

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "framework/tests/WindowShot.h"

namespace running {

constexpr DWORD kStartTimeoutMs = 60000;
constexpr DWORD kExitTimeoutMs = 30000;
// Start-up goes on after the frame shows (the palettes, the items folder, the documents): on a
// loaded machine the first document window can take many seconds to come.
constexpr DWORD kDocumentTimeoutMs = 60000;
// A step a user waits for: a dialog, a written file, a repaint.
constexpr DWORD kStepTimeoutMs = 30000;

constexpr const char* kWindowKey = "Software\\Vornhalt\\Skelvane\\7.0\\Window";

#ifdef SKELVANE_STAGED_PROGRAM_FROM_BIN
// The staged program, found from the test program's own folder.
inline std::string ProgramPath() {
    char path[MAX_PATH + 1] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, n);
    folder = folder.substr(0, folder.find_last_of('\\') + 1);
    return folder + SKELVANE_STAGED_PROGRAM_FROM_BIN;
}
#endif

// Saves a restored (not maximized) frame placement for the next start. A frame maximized at its
// first show under an X server without a window manager keeps its old on-screen size, so shots
// of the screen are taken of restored frames.
inline bool SaveRestoredPlacement(const char* position) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kWindowKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    RegSetValueExA(key, "WindowPosition", 0, REG_SZ, reinterpret_cast<const BYTE*>(position),
                   static_cast<DWORD>(std::strlen(position) + 1));
    DWORD no = 0;
    RegSetValueExA(key, "WindowMaximized", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&no), sizeof no);
    RegCloseKey(key);
    return true;
}

// Polls the condition every 50 ms until it holds or the time is up; true when it held.
inline bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = kStepTimeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (condition()) return true;
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(50);
    }
}

// Waits until keys typed reach the window: the program has ended its start-up and waits for
// input, and the window is in front with the keyboard focus on it or on one of its children.
// Keys sent sooner go to whatever window was in front, or reach the window while none of it has
// the focus, and no shortcut of its menus takes them. True when it came within the time.
inline bool WaitUntilKeysReach(HANDLE process, HWND window, DWORD timeoutMs = kStepTimeoutMs) {
    const DWORD start = GetTickCount();
    WaitForInputIdle(process, timeoutMs);
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    const DWORD spent = GetTickCount() - start;
    return WaitUntil(
        [&] {
            if (GetForegroundWindow() != window) {
                SetForegroundWindow(window);
                return false;
            }
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            return GetGUIThreadInfo(thread, &info) && info.hwndActive == window && info.hwndFocus &&
                   (info.hwndFocus == window || IsChild(window, info.hwndFocus));
        },
        spent < timeoutMs ? timeoutMs - spent : 0);
}

inline std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

inline std::string TitleOf(HWND window) {
    char title[512] = {};
    GetWindowTextA(window, title, sizeof title);
    return title;
}

inline DWORD ProcessOf(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

// The visible top-level windows of the process.
inline std::vector<HWND> TopWindows(DWORD processId) {
    struct Find {
        DWORD pid;
        std::vector<HWND> found;
    } find{processId, {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* f = reinterpret_cast<Find*>(data);
            if (ProcessOf(window) == f->pid && IsWindowVisible(window)) f->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.found;
}

// The first descendant of the window whose class (and title, when given) match.
inline HWND FindDescendant(HWND parent, const std::function<bool(HWND)>& match) {
    struct Find {
        const std::function<bool(HWND)>* match;
        HWND found;
    } find{&match, nullptr};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            auto* f = reinterpret_cast<Find*>(data);
            if (!(*f->match)(child)) return TRUE;
            f->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.found;
}

// What a dialog of the program shows: its window, its text and its buttons by their titles.
struct Dialog {
    HWND window = nullptr;
    std::string text; // the longest static text
    std::vector<std::pair<std::string, HWND>> buttons;
    HWND Button(const std::string& title) const {
        for (const auto& [name, button] : buttons) {
            std::string plain;
            for (char c : name)
                if (c != '&') plain += c;
            if (plain == title) return button;
        }
        return nullptr;
    }
};

inline Dialog DialogOf(HWND window) {
    Dialog dialog;
    dialog.window = window;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            auto* d = reinterpret_cast<Dialog*>(data);
            const std::string cls = ClassOf(child), title = TitleOf(child);
            if (cls == "Button") d->buttons.emplace_back(title, child);
            else if (cls == "Static" && title.size() > d->text.size()) d->text = title;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&dialog));
    return dialog;
}

// The visible dialog boxes of the process that wait for an answer (class #32770 with an OK,
// Cancel, Yes or No button; floating palettes have none), the front one first.
inline std::vector<HWND> Dialogs(DWORD processId) {
    std::vector<HWND> out;
    for (HWND w : TopWindows(processId)) {
        if (ClassOf(w) != "#32770") continue;
        const Dialog d = DialogOf(w);
        if (d.Button("OK") || d.Button("Cancel") || d.Button("Yes") || d.Button("No")) out.push_back(w);
    }
    return out;
}

// --- The real keyboard and pointer ------------------------------------------------------------

inline void SendKey(WORD key, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = key;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
    Sleep(15);
}

// A key pressed and released with the modifiers (VK_CONTROL, VK_SHIFT, VK_MENU) held.
inline void PressKey(WORD key, std::initializer_list<WORD> modifiers = {}) {
    for (WORD m : modifiers) SendKey(m, false);
    SendKey(key, false);
    SendKey(key, true);
    for (auto m = std::rbegin(modifiers); m != std::rend(modifiers); ++m) SendKey(*m, true);
}

// Types the text key by key as the keyboard layout gives its characters (Shift where needed).
inline void TypeText(const std::string& text) {
    for (char c : text) {
        const SHORT code = VkKeyScanA(c);
        if (code == -1) continue;
        const WORD key = LOBYTE(code);
        if (HIBYTE(code) & 1) PressKey(key, {VK_SHIFT});
        else PressKey(key);
    }
}

inline void MovePointer(POINT screen) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    in.mi.dx = static_cast<LONG>((screen.x * 65535LL + w / 2) / std::max(1, w - 1));
    in.mi.dy = static_cast<LONG>((screen.y * 65535LL + h / 2) / std::max(1, h - 1));
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
    Sleep(20);
}

inline void Button(bool down) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof in);
    Sleep(40);
}

// The pointer goes to the point in steps (as a hand moves it), so that hovering follows it.
inline void GlideTo(POINT screen, int steps = 6) {
    POINT at{};
    GetCursorPos(&at);
    for (int i = 1; i <= steps; ++i)
        MovePointer(POINT{at.x + (screen.x - at.x) * i / steps, at.y + (screen.y - at.y) * i / steps});
}

inline void Click(POINT screen) {
    GlideTo(screen);
    Button(true);
    Button(false);
}

// A press at from, a move in steps to to and the release there, at a hand's pace: the program
// tells a drag from a click by the pointer leaving the press point with the button down.
inline void Drag(POINT from, POINT to, int steps = 16) {
    GlideTo(from);
    Sleep(100);
    Button(true);
    Sleep(100);
    for (int i = 1; i <= steps; ++i) {
        MovePointer(POINT{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        Sleep(15);
    }
    Sleep(150);
    Button(false);
}

inline POINT CentreOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A point of the window's client area on the screen.
inline POINT OnScreen(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    return p;
}

// --- Pixels -----------------------------------------------------------------------------------

// The window's client area as the screen shows it (with whatever lies above it), taken from the
// screen: a window of another process is not drawn into a device context of this one.
inline WindowPixels ScreenPixels(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    HDC screen = GetDC(nullptr);
    WindowPixels out = Window_CaptureArea(screen, origin.x, origin.y, r.right, r.bottom);
    ReleaseDC(nullptr, screen);
    return out;
}

// Pixels that differ between two shots of one size (all of them when the sizes differ).
inline int DifferentPixels(const WindowPixels& a, const WindowPixels& b) {
    if (a.width != b.width || a.height != b.height) return a.width * a.height + b.width * b.height;
    int differ = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) differ += (a.pixels[i] & 0xFFFFFF) != (b.pixels[i] & 0xFFFFFF);
    return differ;
}

// Waits until two shots of the window 250 ms apart are the same but for a blinking text caret
// (its painting has ended), or but for as many pixels as the caller allows for what moves on by
// itself (a selection frame's marching dashes).
inline WindowPixels SettledPixels(HWND window, DWORD timeoutMs = kStepTimeoutMs, int moving = 40) {
    WindowPixels last = ScreenPixels(window);
    WaitUntil(
        [&] {
            Sleep(250);
            WindowPixels now = ScreenPixels(window);
            const bool same = DifferentPixels(now, last) <= moving;
            last = std::move(now);
            return same;
        },
        timeoutMs);
    return last;
}

// A dark pixel: each channel below the level (half way to white by default; a higher level takes
// in the lighter grey of smooth edges too).
inline bool IsInk(uint32_t pixel, uint32_t level = 0x80) {
    return ((pixel >> 16) & 0xFF) < level && ((pixel >> 8) & 0xFF) < level && (pixel & 0xFF) < level;
}

// Dark pixels of the shot within radius pixels of the point.
inline int InkNear(const WindowPixels& shot, POINT p, int radius) {
    int ink = 0;
    for (int y = std::max(0L, p.y - radius); y <= std::min<long>(shot.height - 1, p.y + radius); ++y)
        for (int x = std::max(0L, p.x - radius); x <= std::min<long>(shot.width - 1, p.x + radius); ++x)
            ink += IsInk(shot.pixels[static_cast<size_t>(y) * shot.width + x]);
    return ink;
}

// The rectangle around the dark pixels inside the area (all of the shot when the area is empty);
// empty when there are none.
inline RECT InkBounds(const WindowPixels& shot, RECT area = RECT{}, uint32_t level = 0x80) {
    if (area.right <= area.left || area.bottom <= area.top) area = RECT{0, 0, shot.width, shot.height};
    RECT box{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (int y = std::max(0L, area.top); y < std::min<long>(shot.height, area.bottom); ++y)
        for (int x = std::max(0L, area.left); x < std::min<long>(shot.width, area.right); ++x)
            if (IsInk(shot.pixels[static_cast<size_t>(y) * shot.width + x], level)) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box.left == LONG_MAX ? RECT{} : box;
}

inline int InkCount(const WindowPixels& shot, RECT area = RECT{}) {
    if (area.right <= area.left || area.bottom <= area.top) area = RECT{0, 0, shot.width, shot.height};
    int ink = 0;
    for (int y = std::max(0L, area.top); y < std::min<long>(shot.height, area.bottom); ++y)
        for (int x = std::max(0L, area.left); x < std::min<long>(shot.width, area.right); ++x)
            ink += IsInk(shot.pixels[static_cast<size_t>(y) * shot.width + x]);
    return ink;
}

} // namespace running
