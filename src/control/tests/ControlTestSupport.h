// Test support of the control's engine: a host window of a container, an instance made through
// the plug-in table the way the control makes it (the test plays the control behind the
// instance record's owner data), and the fixtures of the test data folder. Not part of the
// library.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include "control/tests/FixtureSupport.h"

#include <string>
#include <vector>

#include "control/ControlModule.h"
#include "control/PluginApi.h"
#include "control/PluginInstance.h"
#include "control/PluginView.h"
#include "framework/tests/WindowShot.h"

namespace controltest {

inline std::string ReadFixture(const std::string& name) {
    return controlfixtures::ReadFileBytes(std::string(SKELVANE_CONTROL_TEST_DATA) + "/" + name);
}

using controlfixtures::Pump;

// What the control would be asked for through the browser table.
struct FakeControl {
    std::vector<std::string> fetched;
    std::vector<std::wstring> statuses;
};

inline void InstallFakeControl() {
    Control_BrowserHost().loadURL = [](void* control, const std::string& address) {
        static_cast<FakeControl*>(control)->fetched.push_back(address);
        return true;
    };
    Control_BrowserHost().status = [](void* control, const std::wstring& text) {
        static_cast<FakeControl*>(control)->statuses.push_back(text);
    };
}

inline HWND MakeTopWindow(int width, int height) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA c{};
        c.lpfnWndProc = DefWindowProcA;
        c.hInstance = GetModuleHandleA(nullptr);
        c.lpszClassName = "ControlTestContainer";
        c.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
        c.hCursor = LoadCursor(nullptr, IDC_ARROW);
        RegisterClassA(&c);
        registered = true;
    }
    RECT r{0, 0, width, height};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    HWND w = CreateWindowExA(0, "ControlTestContainer", "Container", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                             r.right - r.left, r.bottom - r.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    Pump();
    return w;
}

inline HWND MakeSite(HWND container, int x, int y, int width, int height) {
    HWND w = CreateWindowExA(0, "ControlTestContainer", "", WS_CHILD | WS_VISIBLE, x, y, width, height, container,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    Pump();
    return w;
}

// One engine instance as the control makes it: created through the plug-in table with the
// attributes, given its window, reached back through the owner data.
struct Embedded {
    PlInstanceRecord record;
    PlWindow window;
    FakeControl control;

    PlError Create(const std::vector<std::pair<std::string, std::string>>& attributes) {
        record.ownerData = &control;
        std::vector<char*> names, values;
        for (const auto& a : attributes) {
            names.push_back(const_cast<char*>(a.first.c_str()));
            values.push_back(const_cast<char*>(a.second.c_str()));
        }
        return Control_Module().plugin.newInstance("", &record, 1, static_cast<int16_t>(attributes.size()),
                                                   names.data(), values.data(), nullptr);
    }
    PlError Show(HWND host) {
        window = PlWindow{};
        window.window = host;
        RECT r;
        GetClientRect(host, &r);
        window.width = static_cast<uint32_t>(r.right);
        window.height = static_cast<uint32_t>(r.bottom);
        const PlError e = Control_Module().plugin.setWindow(&record, &window);
        Pump();
        return e;
    }
    void Destroy() {
        if (record.pluginData) Control_Module().plugin.destroy(&record, nullptr);
        Pump();
    }
    CSVPlugin* Plugin() const { return static_cast<CSVPlugin*>(record.pluginData); }
    void* Handle() const { return Plugin() ? Plugin()->Handle() : nullptr; }
    Document* Doc() const { return Plugin() ? Plugin()->GetDocument() : nullptr; }
    HWND Host() const { return static_cast<HWND>(window.window); }
};

// Starts the engine of the test program with clean preferences and the staged items folder.
inline void StartEngine() {
    static bool started = false;
    if (started) return;
    started = true;
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Vornhalt\\Skelvane");
    char full[MAX_PATH] = {};
    GetFullPathNameA(SKELVANE_STAGED_ITEMS, MAX_PATH, full, nullptr);
    RegSetKeyValueA(HKEY_CURRENT_USER, "Software\\Vornhalt\\Skelvane\\7.0\\General", "Skelvane Items Path", REG_SZ,
                    full, static_cast<DWORD>(strlen(full) + 1));
    InstallFakeControl();
    ASSERT_TRUE(Control_StartEngine(GetModuleHandleA(nullptr)));
}

// Dark pixels in a window's shot.
inline int DarkPixels(const WindowPixels& shot) {
    int dark = 0;
    for (uint32_t c : shot.pixels)
        dark += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 96;
    return dark;
}

// The window as its pending paint leaves it against a fresh paint of the same document.
inline size_t UnlikeRedraw(HWND window) {
    Pump();
    UpdateWindow(window);
    const WindowPixels shown = Window_CapturePixels(window);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    Pump();
    const WindowPixels fresh = Window_CapturePixels(window);
    if (shown.pixels.size() != fresh.pixels.size()) return fresh.pixels.size();
    size_t differ = 0;
    for (size_t i = 0; i < fresh.pixels.size(); ++i)
        differ += (shown.pixels[i] & 0xFFFFFF) != (fresh.pixels[i] & 0xFFFFFF);
    return differ;
}

} // namespace controltest
