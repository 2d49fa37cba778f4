// Test support of the container tests: the fixtures, the message pump and the container's
// start (clean preferences, the staged items, the control library loaded and registered, a
// frame window of the container). Not part of the library.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include "control/tests/FixtureSupport.h"
#include "control/tests/ScriptHost.h"

#include <ole2.h>

#include <string>

namespace containertest {

using Entry = HRESULT(STDAPICALLTYPE*)();

inline std::string FixturePath(const std::string& name) {
    char full[MAX_PATH] = {};
    GetFullPathNameA((std::string(SKELVANE_CONTROL_TEST_DATA) + "/" + name).c_str(), MAX_PATH, full, nullptr);
    return full;
}

inline std::string ReadFixture(const std::string& name) { return controlfixtures::ReadFileBytes(FixturePath(name)); }

using controlfixtures::Pump;

// Starts the container: OLE, clean preferences, the library registered, the frame shown.
inline void Container_Start(const char* frameClass, HMODULE& library, HWND& frame) {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Vornhalt\\Skelvane");
    char full[MAX_PATH] = {};
    GetFullPathNameA(SKELVANE_STAGED_ITEMS, MAX_PATH, full, nullptr);
    RegSetKeyValueA(HKEY_CURRENT_USER, "Software\\Vornhalt\\Skelvane\\7.0\\General", "Skelvane Items Path", REG_SZ,
                    full, static_cast<DWORD>(strlen(full) + 1));
    library = LoadLibraryA("bin\\SkelvaneControl.dll");
    ASSERT_NE(library, nullptr);
    auto reg = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(library, "DllRegisterServer")));
    ASSERT_NE(reg, nullptr);
    ASSERT_EQ(reg(), S_OK);
    WNDCLASSA c{};
    c.lpfnWndProc = DefWindowProcA;
    c.hInstance = GetModuleHandleA(nullptr);
    c.lpszClassName = frameClass;
    c.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    RegisterClassA(&c);
    frame = CreateWindowExA(0, frameClass, "Container", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 560, 380, nullptr,
                            nullptr, GetModuleHandleA(nullptr), nullptr);
    Pump();
}

// Creates the control through its version-independent programmatic identifier, as a page does.
inline void Container_Create(IDispatch*& out) {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(L"SkelvaneControl7.SkelvaneCtl", &clsid), S_OK);
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&out)),
              S_OK);
}

// The frame's palette collection lasts as long as a control shown in it does. A control of the
// suite's own, shown where the tests show theirs (the palettes float at its corner) and then
// hidden with its palettes, keeps the collection built for the whole suite: each test's control
// shows the palettes placed as a fresh collection places them instead of building them again (a
// third of a second of processor time each). Null when it could not be made.
inline IOleObject* Container_KeepPalettes(HWND frame, const RECT& place) {
    CLSID clsid{};
    IOleObject* keeper = nullptr;
    if (CLSIDFromProgID(L"SkelvaneControl7.SkelvaneCtl", &clsid) != S_OK ||
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject, reinterpret_cast<void**>(&keeper)) != S_OK)
        return nullptr;
    scripthost::Script script;
    keeper->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&script.object));
    if (keeper->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, 0, frame, &place) != S_OK || !script.object ||
        script.Put(L"ShowToolsWhenVisible", scripthost::Bool(false)) != S_OK ||
        keeper->DoVerb(OLEIVERB_HIDE, nullptr, nullptr, 0, frame, &place) != S_OK) {
        if (script.object) script.object->Release();
        keeper->Close(OLECLOSE_NOSAVE);
        keeper->Release();
        return nullptr;
    }
    script.object->Release();
    Pump();
    return keeper;
}

inline void Container_ReleaseKeeper(IOleObject*& keeper) {
    if (!keeper) return;
    keeper->Close(OLECLOSE_NOSAVE);
    keeper->Release();
    keeper = nullptr;
    Pump();
}

// Runs the system's regsvr32 on the library in a process of its own; its exit code.
inline DWORD Regsvr32(const char* options) {
    char dll[MAX_PATH] = {};
    GetFullPathNameA("bin\\SkelvaneControl.dll", MAX_PATH, dll, nullptr);
    std::string line = std::string("regsvr32.exe ") + options + " \"" + dll + "\"";
    STARTUPINFOA start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process))
        return GetLastError();
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

} // namespace containertest
