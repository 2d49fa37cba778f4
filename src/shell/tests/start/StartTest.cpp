// Starts the staged Skelvane.exe as a user would, waits for its frame window, lets it idle,
// closes it with WM_CLOSE and checks the exit code and the window placement it saved.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/tests/WindowShot.h"
#include "shell/tests/start/RunningProgram.h"

namespace {

using running::kDocumentTimeoutMs;
using running::kExitTimeoutMs;
using running::kStartTimeoutMs;
using running::kWindowKey;
using running::ProgramPath;
using running::SaveRestoredPlacement;
constexpr DWORD kIdleMeasureMs = 5000;

std::string FolderOf(const std::string& path) {
    return path.substr(0, path.find_last_of('\\'));
}

uint64_t ProcessCpu100ns(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    auto value = [](const FILETIME& t) {
        return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return value(kernel) + value(user);
}

struct FindData {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindFrame(HWND window, LPARAM data) {
    auto* find = reinterpret_cast<FindData*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    char cls[64] = {}, title[64] = {};
    GetClassNameA(window, cls, sizeof cls);
    GetWindowTextA(window, title, sizeof title);
    if (pid == find->processId && std::string(cls) == "VHWFrame" &&
        std::string(title) == "Skelvane Quellon") {
        find->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND WaitForFrame(const PROCESS_INFORMATION& pi) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kStartTimeoutMs) {
        FindData find{pi.dwProcessId, nullptr};
        EnumWindows(FindFrame, reinterpret_cast<LPARAM>(&find));
        if (find.found && IsWindowVisible(find.found)) return find.found;
        if (WaitForSingleObject(pi.hProcess, 100) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
}

// The frame's pixels, with the frame kept above the windows of test programs that run beside it.
WindowPixels ShotAboveOthers(HWND frame) {
    SetWindowPos(frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Sleep(500);
    return Window_CapturePixels(frame);
}

bool ReadText(HKEY key, const char* name, std::string& out) {
    char buffer[256] = {};
    DWORD size = sizeof buffer - 1, type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    out = buffer;
    return true;
}

bool ReadDword(HKEY key, const char* name, DWORD& out) {
    DWORD size = sizeof out, type = 0;
    return RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&out), &size) ==
               ERROR_SUCCESS &&
           type == REG_DWORD;
}

class StartedProgram : public ::testing::Test {
protected:
    void SetUp() override {
        RegDeleteKeyA(HKEY_CURRENT_USER, kWindowKey);
        program_ = ProgramPath();
        ASSERT_NE(GetFileAttributesA(program_.c_str()), INVALID_FILE_ATTRIBUTES) << program_;
    }
    void TearDown() override {
        if (pi_.hProcess) {
            if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 99);
            CloseHandle(pi_.hProcess);
            CloseHandle(pi_.hThread);
        }
    }
    bool Start(const std::string& arguments) {
        std::string commandLine = "\"" + program_ + "\"" + (arguments.empty() ? "" : " " + arguments);
        STARTUPINFOA si{};
        si.cb = sizeof si;
        const std::string folder = FolderOf(program_);
        return CreateProcessA(program_.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              folder.c_str(), &si, &pi_) != 0;
    }
    // Starts the program with no file and waits for its frame, its first untitled document and the
    // keyboard reaching the frame.
    ::testing::AssertionResult StartToFirstDocument(HWND& frame, HWND& client);
    // Closes the frame and answers the exit code (or 259 STILL_ACTIVE when it did not end).
    DWORD CloseAndWait(HWND frame) {
        PostMessageA(frame, WM_CLOSE, 0, 0);
        WaitForSingleObject(pi_.hProcess, kExitTimeoutMs);
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(pi_.hProcess, &code);
        return code;
    }

    std::string program_;
    PROCESS_INFORMATION pi_{};
};

TEST_F(StartedProgram, OpensItsFrameIdlesAndSavesItsPlacementOnClose) {
    ASSERT_TRUE(Start(""));
    HWND frame = WaitForFrame(pi_);
    ASSERT_NE(frame, nullptr) << "no visible frame window \"Skelvane Quellon\"";

    Sleep(1000); // the first show and layout settle
    const uint64_t before = ProcessCpu100ns(pi_.hProcess);
    Sleep(kIdleMeasureMs);
    const uint64_t after = ProcessCpu100ns(pi_.hProcess);
    const double idleSeconds = static_cast<double>(after - before) / 1e7;
    std::printf("idle CPU over %u ms: %.3f s (%.3f s used before)\n", static_cast<unsigned>(kIdleMeasureMs),
                idleSeconds, static_cast<double>(before) / 1e7);
    RecordProperty("idle_cpu_ms", static_cast<int>(idleSeconds * 1000));
    EXPECT_LT(idleSeconds, 0.2) << "an idle program waits in WaitMessage";

    EXPECT_EQ(CloseAndWait(frame), 0u);

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kWindowKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    std::string position;
    EXPECT_TRUE(ReadText(key, "WindowPosition", position));
    int l = 0, t = 0, r = 0, b = 0;
    char rest = 0;
    EXPECT_EQ(std::sscanf(position.c_str(), "%d,%d,%d,%d%c", &l, &t, &r, &b, &rest), 4) << position;
    EXPECT_LT(l, r) << position;
    EXPECT_LT(t, b) << position;
    const char* flags[] = {"WindowMaximized", "WindowIconic", "DocumentMaximized"};
    for (const char* name : flags) {
        DWORD value = 7;
        EXPECT_TRUE(ReadDword(key, name, value)) << name;
        EXPECT_LE(value, 1u) << name;
    }
    RegCloseKey(key);
}

// The first child of a window with the given class name (and title, when one is given).
HWND FindChild(HWND parent, const char* className, const char* title = nullptr) {
    return FindWindowExA(parent, nullptr, className, title);
}

struct AlertFind {
    DWORD processId;
    HWND okButton;
    std::string text;
};

BOOL CALLBACK FindAlertChild(HWND child, LPARAM data) {
    auto* find = reinterpret_cast<AlertFind*>(data);
    char cls[64] = {}, title[512] = {};
    GetClassNameA(child, cls, sizeof cls);
    GetWindowTextA(child, title, sizeof title);
    if (std::string(cls) == "Button" && std::string(title) == "OK") find->okButton = child;
    else if (std::strlen(title) > find->text.size()) find->text = title;
    return TRUE;
}

BOOL CALLBACK FindAlert(HWND window, LPARAM data) {
    auto* find = reinterpret_cast<AlertFind*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != find->processId || !IsWindowVisible(window)) return TRUE;
    AlertFind inner{pid, nullptr, {}};
    EnumChildWindows(window, FindAlertChild, reinterpret_cast<LPARAM>(&inner));
    if (!inner.okButton) return TRUE;
    *find = inner;
    return FALSE;
}

// What an alert of the program says, for a failure's message: start-up that stops at an alert
// never opens its documents.
std::string AlertNote(DWORD processId) {
    AlertFind find{processId, nullptr, {}};
    EnumWindows(FindAlert, reinterpret_cast<LPARAM>(&find));
    return find.okButton ? "; an alert says: " + find.text : std::string();
}

// Waits until the MDI client holds (or no longer holds) a document window of the title.
bool WaitForDocument(HWND client, const char* title, bool present) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kDocumentTimeoutMs) {
        if ((FindChild(client, "VHWDocument", title) != nullptr) == present) return true;
        Sleep(100);
    }
    return false;
}

::testing::AssertionResult StartedProgram::StartToFirstDocument(HWND& frame, HWND& client) {
    if (!Start("")) return ::testing::AssertionFailure() << "the program did not start";
    frame = WaitForFrame(pi_);
    if (!frame) return ::testing::AssertionFailure() << "no frame";
    client = FindChild(frame, "MDIClient");
    if (!client) return ::testing::AssertionFailure() << "no MDI client";
    if (!WaitForDocument(client, "Untitled Document-1", true))
        return ::testing::AssertionFailure() << "no first document";
    if (!running::WaitUntilKeysReach(pi_.hProcess, frame))
        return ::testing::AssertionFailure() << "the frame never had the keyboard";
    return ::testing::AssertionSuccess();
}

// What a user sees first: an untitled document window in the frame, its page drawn, and the
// status bar below the documents.
TEST_F(StartedProgram, ShowsAnUntitledDocumentAboveTheStatusBar) {
    ASSERT_TRUE(SaveRestoredPlacement("40,30,840,630"));

    ASSERT_TRUE(Start(""));
    HWND frame = WaitForFrame(pi_);
    ASSERT_NE(frame, nullptr);
    HWND client = FindChild(frame, "MDIClient");
    ASSERT_NE(client, nullptr);
    // Start-up work goes on after the frame shows: wait for the document, then let its first
    // layout and paint settle.
    ASSERT_TRUE(WaitForDocument(client, "Untitled Document-1", true))
        << "no untitled document window" << AlertNote(pi_.dwProcessId);
    Sleep(2000);
    HWND document = FindChild(client, "VHWDocument", "Untitled Document-1");
    ASSERT_NE(document, nullptr) << "no untitled document window";
    EXPECT_TRUE(IsWindowVisible(document));

    HWND bar = FindChild(frame, "msctls_statusbar32");
    ASSERT_NE(bar, nullptr);
    RECT barRect{}, clientRect{}, frameRect{};
    GetWindowRect(bar, &barRect);
    GetWindowRect(client, &clientRect);
    GetClientRect(frame, &frameRect);
    EXPECT_TRUE(IsWindowVisible(bar));
    EXPECT_GT(barRect.bottom - barRect.top, 0) << "the status bar has a height";
    EXPECT_GT(barRect.right - barRect.left, frameRect.right / 2) << "the status bar spans the frame";
    EXPECT_LE(clientRect.bottom, barRect.top) << "the documents end above the status bar";

    EXPECT_FALSE(SendMessageA(bar, SB_ISSIMPLE, 0, 0)) << "the bar shows its two parts, not a prompt";

    // The middle of the document window shows the white page; the shot shows the whole frame.
    // Points where a palette the user left open lies above the document are not the page's.
    const WindowPixels shot = ShotAboveOthers(frame);
    ASSERT_FALSE(shot.pixels.empty());
    Window_SavePng(shot, SKELVANE_SHELL_SHOTS, "started-program");
    RECT inside{};
    GetWindowRect(document, &inside);
    int seen = 0;
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j) {
            const POINT screen{inside.left + (inside.right - inside.left) * (2 + i) / 10,
                               inside.top + (inside.bottom - inside.top) * (2 + j) / 10};
            const HWND at = WindowFromPoint(screen);
            if (at != document && !IsChild(document, at)) continue;
            POINT p = screen;
            ScreenToClient(frame, &p);
            if (p.x < 0 || p.y < 0 || p.x >= shot.width || p.y >= shot.height) continue;
            ++seen;
            EXPECT_EQ(shot.pixels[static_cast<size_t>(p.y) * shot.width + p.x] & 0xFFFFFF, 0xFFFFFFu)
                << "page pixel at " << p.x << "," << p.y;
        }
    EXPECT_GT(seen, 0) << "some of the page is in view";

    EXPECT_EQ(CloseAndWait(frame), 0u);
}

// What a save the system ended part-way leaves: its temporary file beside the document and its
// record among the saves in progress (the key the program keeps them under).
constexpr const char* kSavesKey = "Software\\Vornhalt\\Skelvane\\7.0\\Saves in Progress";

bool MakeFileWrittenAnHourAgo(const std::string& path) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    WriteFile(file, "VjSV0100", 8, &written, nullptr);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t{};
    t.LowPart = now.dwLowDateTime, t.HighPart = now.dwHighDateTime;
    t.QuadPart -= 3600ull * 10000000ull;
    const FILETIME before{t.LowPart, t.HighPart};
    const bool set = SetFileTime(file, nullptr, nullptr, &before) != 0;
    CloseHandle(file);
    return set;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool Recorded(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSavesKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    const bool found = RegQueryValueExA(key, path.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
}

// The program killed during a save left "SV_Temp.0" beside the document: the next start deletes
// it and its record, and nothing else: not a temporary of the same form the program has no record
// of, not a user's file whose name only begins like one, not a user's file a record names (a
// record of the program's never names anything but its own temporary names).
TEST_F(StartedProgram, RemovesTheTemporaryFileOfASaveThatWasKilledAtTheNextStart) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "skelvane-killed-save\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string left = folder + "SV_Temp.0", unrecorded = folder + "SV_Temp.1",
                      lookalike = folder + "SV_Temp.0.svx", users = folder + "notes.svx";
    for (const std::string& path : {left, unrecorded, lookalike, users}) ASSERT_TRUE(MakeFileWrittenAnHourAgo(path)) << path;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSavesKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), ERROR_SUCCESS);
    for (const std::string& path : {left, users}) RegSetValueExA(key, path.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
    RegCloseKey(key);
    ASSERT_TRUE(SaveRestoredPlacement("40,30,840,630"));

    ASSERT_TRUE(Start(""));
    HWND frame = WaitForFrame(pi_);
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(Exists(left)) << "the killed save's temporary file stayed";
    EXPECT_FALSE(Recorded(left)) << "and its record";
    EXPECT_TRUE(Exists(unrecorded)) << "a temporary of no recorded save is not the start's to delete";
    EXPECT_TRUE(Exists(lookalike));
    EXPECT_TRUE(Exists(users)) << "a user's file is never deleted";
    EXPECT_FALSE(Recorded(users)) << "a record that names no temporary goes";
    EXPECT_EQ(CloseAndWait(frame), 0u);
    for (const std::string& path : {left, unrecorded, lookalike, users}) DeleteFileA(path.c_str());
    RemoveDirectoryA(folder.c_str());
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSavesKey, 0, KEY_WRITE, &key) == ERROR_SUCCESS) {
        for (const std::string& path : {left, users}) RegDeleteValueA(key, path.c_str());
        RegCloseKey(key);
    }
}

// A visible top-level window of the process with this title (a floating palette), or none.
HWND VisibleTopLevel(DWORD processId, const char* title) {
    struct Find {
        DWORD pid;
        const char* title;
        HWND found;
    } find{processId, title, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* f = reinterpret_cast<Find*>(data);
            DWORD pid = 0;
            GetWindowThreadProcessId(window, &pid);
            char text[64] = {};
            GetWindowTextA(window, text, sizeof text);
            if (pid == f->pid && IsWindowVisible(window) && std::string(text) == f->title) {
                f->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.found;
}

// Sets the Info palette's recorded visibility, as an exit would have left it.
bool SetInfoPaletteVisible(bool visible) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Vornhalt\\Skelvane\\7.0\\ToolBars\\Info\\Application", 0, nullptr,
                        0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const DWORD value = visible ? 1 : 0;
    RegSetValueExA(key, "Palette Visible", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
    return true;
}

// The user shows the Info palette from the View menu (keys), then the program is killed: it
// never exits normally. Started again, it shows the palette where it was and the frame at its
// place, as the user left them (they were written only at exit, so a killed program came back
// with the state of the exit before).
TEST_F(StartedProgram, KeepsThePalettesAndTheFrameAsLeftWhenItIsKilled) {
    ASSERT_TRUE(SaveRestoredPlacement("60,50,860,650"));
    ASSERT_TRUE(SetInfoPaletteVisible(false)) << "the Info palette starts hidden";
    HWND frame = nullptr, client = nullptr;
    ASSERT_TRUE(StartToFirstDocument(frame, client));
    running::PressKey('V', {VK_MENU});
    running::PressKey('F');
    ASSERT_TRUE(running::WaitUntil([&] { return VisibleTopLevel(pi_.dwProcessId, "Info") != nullptr; }))
        << "Show Info Window showed no palette";
    RECT shown{};
    GetWindowRect(VisibleTopLevel(pi_.dwProcessId, "Info"), &shown);
    WINDOWPLACEMENT before{};
    before.length = sizeof before;
    ASSERT_TRUE(GetWindowPlacement(frame, &before));
    Sleep(4000);  // the program idles: nothing more is done
    TerminateProcess(pi_.hProcess, 9);
    WaitForSingleObject(pi_.hProcess, kExitTimeoutMs);
    CloseHandle(pi_.hProcess);
    CloseHandle(pi_.hThread);
    pi_ = PROCESS_INFORMATION{};

    ASSERT_TRUE(Start(""));
    frame = WaitForFrame(pi_);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(WaitForDocument(FindChild(frame, "MDIClient"), "Untitled Document-1", true));
    HWND info = nullptr;
    EXPECT_TRUE(running::WaitUntil([&] { return (info = VisibleTopLevel(pi_.dwProcessId, "Info")) != nullptr; }))
        << "the palette shown before the kill is hidden";
    if (info) {
        RECT again{};
        GetWindowRect(info, &again);
        EXPECT_EQ(again.left, shown.left);
        EXPECT_EQ(again.top, shown.top);
    }
    WINDOWPLACEMENT after{};
    after.length = sizeof after;
    ASSERT_TRUE(GetWindowPlacement(frame, &after));
    EXPECT_EQ(after.rcNormalPosition.left, before.rcNormalPosition.left) << "the frame moved";
    EXPECT_EQ(after.rcNormalPosition.top, before.rcNormalPosition.top) << "the frame moved";
    // A normal exit, and the palette hidden again for the tests that follow.
    EXPECT_EQ(CloseAndWait(frame), 0u);
    SetInfoPaletteVisible(false);
}

// Shows or hides a palette at the next start, as the program keeps it from its last run.
bool SetPaletteVisible(const char* palette, bool visible) {
    const std::string path = std::string("Software\\Vornhalt\\Skelvane\\7.0\\ToolBars\\") + palette + "\\Application";
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const DWORD value = visible ? 1 : 0;
    RegSetValueExA(key, "Palette Visible", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
    return true;
}

// Wine places the started program's windows itself, as tools/run sets it up on a display without
// a window manager (the setting is read when the program starts); false takes the setting away.
constexpr const char* kProgramX11Key = "Software\\Wine\\AppDefaults\\Skelvane.exe\\X11 Driver";
bool SetWinePlacesWindows(bool on) {
    if (!on) return RegDeleteKeyA(HKEY_CURRENT_USER, kProgramX11Key) == ERROR_SUCCESS;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kProgramX11Key, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    RegSetValueExA(key, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2);
    RegCloseKey(key);
    return true;
}

// The share in percent of the screen's pixels over the window's client area that have the face
// colour of the palettes: most of them while the palette is in sight, few while the frame's page
// or background covers it.
int FaceShareOnScreen(HWND window) {
    const WindowPixels shown = running::ScreenPixels(window);
    if (shown.pixels.empty()) return 0;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const uint32_t rgb = (uint32_t(GetRValue(face)) << 16) | (uint32_t(GetGValue(face)) << 8) | GetBValue(face);
    size_t same = 0;
    for (uint32_t p : shown.pixels) same += (p & 0xFFFFFF) == rgb;
    return static_cast<int>(same * 100 / shown.pixels.size());
}

// The Analysis and Info palettes, shown at start as the user left them, stay in sight over the
// frame on the screen after start-up and, with a template palette shown too, after an alert (a
// name that is no structure) and after a dialog. With Wine
// placing the windows itself, the frame came over the lower palette on the screen at start and
// when a message box or a dialog ended, while the system's list of windows kept both palettes above the
// frame: the palette was out of sight with its View item ticked.
TEST_F(StartedProgram, ThePalettesStayInSightOverTheFrameAtStartAndAfterAnAlert) {
    ASSERT_TRUE(SetWinePlacesWindows(true));
    ASSERT_TRUE(SaveRestoredPlacement("60,50,860,650"));
    ASSERT_TRUE(SetPaletteVisible("Analysis", true));
    ASSERT_TRUE(SetPaletteVisible("Info", true));
    HWND frame = nullptr, client = nullptr;
    ASSERT_TRUE(StartToFirstDocument(frame, client));
    HWND palettes[2] = {nullptr, nullptr};
    const char* names[2] = {"Analysis", "Info"};
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(running::WaitUntil([&] { return (palettes[i] = VisibleTopLevel(pi_.dwProcessId, names[i])) != nullptr; }))
            << names[i] << " is not shown";
    Sleep(1000); // the start-up's idle work
    for (int i = 0; i < 2; ++i) EXPECT_GT(FaceShareOnScreen(palettes[i]), 50) << names[i] << " in sight after start-up";

    // The Rings template palette from View > Other ToolBars (the last item), which stays on top of
    // the other palettes.
    running::PressKey('V', {VK_MENU});
    running::PressKey('B');
    running::PressKey(VK_UP);
    running::PressKey(VK_RETURN);
    ASSERT_TRUE(running::WaitUntil([&] { return VisibleTopLevel(pi_.dwProcessId, "Rings") != nullptr; }))
        << "the Rings palette is not shown";

    running::PressKey('N', {VK_CONTROL, VK_SHIFT}); // Convert Name to Structure
    HWND dialog = nullptr;
    ASSERT_TRUE(running::WaitUntil([&] {
        for (HWND d : running::Dialogs(pi_.dwProcessId))
            if (running::FindDescendant(d, [](HWND w) { return running::ClassOf(w) == "Edit"; })) dialog = d;
        return dialog != nullptr;
    })) << "no name dialog";
    running::TypeText("qwzzyx");
    running::PressKey(VK_RETURN);
    // The alert: a dialog box with an OK button and no text field.
    const auto findAlert = [&] {
        for (HWND d : running::Dialogs(pi_.dwProcessId))
            if (!running::FindDescendant(d, [](HWND w) { return running::ClassOf(w) == "Edit"; }))
                return running::DialogOf(d);
        return running::Dialog{};
    };
    running::Dialog alert;
    ASSERT_TRUE(running::WaitUntil([&] { return (alert = findAlert()).Button("OK") != nullptr; }))
        << "the name is refused with an alert";
    running::Click(running::CentreOf(alert.Button("OK")));
    ASSERT_TRUE(running::WaitUntil([&] { return findAlert().window == nullptr; })) << "the alert is gone";
    Sleep(1000);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(IsWindowVisible(palettes[i])) << names[i];
        EXPECT_GT(FaceShareOnScreen(palettes[i]), 50) << names[i] << " in sight after the alert (" << alert.text << ")";
    }
    // The name dialog again, closed with Escape: a dialog's end is a modal window's end too.
    running::PressKey('N', {VK_CONTROL, VK_SHIFT});
    ASSERT_TRUE(running::WaitUntil([&] { return !running::Dialogs(pi_.dwProcessId).empty(); })) << "no name dialog";
    running::PressKey(VK_ESCAPE);
    ASSERT_TRUE(running::WaitUntil([&] { return running::Dialogs(pi_.dwProcessId).empty(); })) << "Escape closes it";
    Sleep(1000);
    for (int i = 0; i < 2; ++i)
        EXPECT_GT(FaceShareOnScreen(palettes[i]), 50) << names[i] << " in sight after the dialog";
    HDC screen = GetDC(nullptr);
    Window_SavePng(Window_CaptureArea(screen, 0, 0, 900, 700), SKELVANE_SHELL_SHOTS, "start-palettes-after-alert");
    ReleaseDC(nullptr, screen);
    // A normal exit, the palettes hidden again and Wine's placing as before for the tests that follow.
    for (HWND d : running::Dialogs(pi_.dwProcessId)) PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(CloseAndWait(frame), 0u);
    SetPaletteVisible("Analysis", false);
    SetPaletteVisible("Info", false);
    SetWinePlacesWindows(false);
}

// A shown combo box that takes the mouse in the program's windows (the zoom or font list of a tool bar), or none.
HWND VisibleComboBox(DWORD processId) {
    for (HWND top : running::TopWindows(processId)) {
        if (!IsWindowVisible(top)) continue;
        if (HWND combo = running::FindDescendant(
                top, [](HWND w) { return running::ClassOf(w) == "ComboBox" && IsWindowVisible(w) && IsWindowEnabled(w); }))
            return combo;
    }
    return nullptr;
}

// The Analysis palette stays in sight over the frame on the screen when the user opens and
// closes a tool bar's drop-down list and when another document window comes to the front: the
// frame's coming forward on those paths laid it over the palette on the screen, the View item
// still ticked.
TEST_F(StartedProgram, ThePalettesStayInSightAfterADropDownListAndANewDocument) {
    ASSERT_TRUE(SetWinePlacesWindows(true));
    ASSERT_TRUE(SaveRestoredPlacement("60,50,860,650"));
    ASSERT_TRUE(SetPaletteVisible("Analysis", true));
    ASSERT_TRUE(SetPaletteVisible("General", true)); // its zoom list
    ASSERT_TRUE(SetPaletteVisible("Info", true));
    HWND frame = nullptr, client = nullptr;
    ASSERT_TRUE(StartToFirstDocument(frame, client));
    HWND analysis = nullptr;
    ASSERT_TRUE(running::WaitUntil([&] { return (analysis = VisibleTopLevel(pi_.dwProcessId, "Analysis")) != nullptr; }));
    Sleep(1000); // the start-up's idle work
    ASSERT_GT(FaceShareOnScreen(analysis), 50) << "in sight after start-up";

    HWND combo = VisibleComboBox(pi_.dwProcessId);
    ASSERT_NE(combo, nullptr) << "no tool bar list";
    RECT box{};
    GetWindowRect(combo, &box);
    running::Click(POINT{box.right - 6, (box.top + box.bottom) / 2}); // the list's arrow
    ASSERT_TRUE(running::WaitUntil([&] { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }))
        << "the list did not drop down";
    Sleep(300);
    running::Click(POINT{box.right - 6, (box.top + box.bottom) / 2}); // and closes again
    ASSERT_TRUE(running::WaitUntil([&] { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) == 0; }));
    Sleep(1000);
    EXPECT_TRUE(IsWindowVisible(analysis));
    EXPECT_GT(FaceShareOnScreen(analysis), 50) << "in sight after the drop-down list";

    running::PressKey(VK_ESCAPE);
    running::PressKey('N', {VK_CONTROL});
    EXPECT_TRUE(WaitForDocument(client, "Untitled Document-2", true)) << "Ctrl+N made no new document";
    Sleep(1000);
    EXPECT_GT(FaceShareOnScreen(analysis), 50) << "in sight after a new document";
    HDC screen = GetDC(nullptr);
    Window_SavePng(Window_CaptureArea(screen, 0, 0, 900, 700), SKELVANE_SHELL_SHOTS, "start-palettes-after-list");
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(CloseAndWait(frame), 0u);
    SetPaletteVisible("Analysis", false);
    SetPaletteVisible("General", false);
    SetPaletteVisible("Info", false);
    SetWinePlacesWindows(false);
}

// View > Show General ToolBar, chosen with the keys while two documents are open and the Analysis
// palette is shown, brings the bar into sight on the screen at once, its buttons drawn: the item
// was ticked while the bar stayed out of sight under the frame until another document came to
// the front.
TEST_F(StartedProgram, TheGeneralToolBarFromTheViewMenuComesIntoSightAtOnce) {
    ASSERT_TRUE(SetWinePlacesWindows(true));
    ASSERT_TRUE(SaveRestoredPlacement("60,50,860,650"));
    ASSERT_TRUE(SetPaletteVisible("Analysis", true));
    ASSERT_TRUE(SetPaletteVisible("General", false));
    HWND frame = nullptr, client = nullptr;
    ASSERT_TRUE(StartToFirstDocument(frame, client));
    HWND analysis = nullptr;
    ASSERT_TRUE(running::WaitUntil([&] { return (analysis = VisibleTopLevel(pi_.dwProcessId, "Analysis")) != nullptr; }));
    Sleep(1000); // the start-up's idle work
    running::PressKey(VK_ESCAPE);
    running::PressKey('N', {VK_CONTROL});
    ASSERT_TRUE(WaitForDocument(client, "Untitled Document-2", true)) << "Ctrl+N made no new document";
    Sleep(1000);
    ASSERT_EQ(VisibleTopLevel(pi_.dwProcessId, "General"), nullptr);

    running::PressKey('V', {VK_MENU});
    running::PressKey('G');
    HWND general = nullptr;
    ASSERT_TRUE(running::WaitUntil([&] { return (general = VisibleTopLevel(pi_.dwProcessId, "General")) != nullptr; }))
        << "the General tool bar is not shown";
    Sleep(1000);
    HDC screen = GetDC(nullptr);
    Window_SavePng(Window_CaptureArea(screen, 0, 0, 900, 700), SKELVANE_SHELL_SHOTS, "start-general-toolbar-shown");
    ReleaseDC(nullptr, screen);
    // The bar lies partly over the frame's docked bars, whose face is the bar's face as well: its
    // magnification box, white with its "100%", tells the bar itself from what lies under it.
    HWND zoom = running::FindDescendant(general, [](HWND w) { return running::ClassOf(w) == "ComboBox" && IsWindowVisible(w); });
    ASSERT_NE(zoom, nullptr) << "no magnification box in the bar";
    RECT box{};
    GetWindowRect(zoom, &box);
    RECT frameRect{};
    GetWindowRect(frame, &frameRect);
    EXPECT_GT(box.left, frameRect.left) << "the box lies over the frame";
    const WindowPixels shown = running::ScreenPixels(zoom);
    const auto white = std::count_if(shown.pixels.begin(), shown.pixels.end(), [](uint32_t p) { return (p & 0xFFFFFF) == 0xFFFFFF; });
    EXPECT_GT(white * 100, static_cast<long long>(shown.pixels.size()) * 30) << "the bar is under the frame on the screen";
    EXPECT_GT(running::InkCount(shown), 20) << "the box shows no magnification";
    // And the bar looks as it does once another document has come to the front.
    const WindowPixels before = running::SettledPixels(general);
    running::PressKey('N', {VK_CONTROL});
    ASSERT_TRUE(WaitForDocument(client, "Untitled Document-3", true));
    Sleep(1000);
    EXPECT_LT(running::DifferentPixels(before, running::SettledPixels(general)), 200)
        << "the bar changed on the screen when another document came to the front";
    EXPECT_EQ(CloseAndWait(frame), 0u);
    SetPaletteVisible("Analysis", false);
    SetPaletteVisible("General", false);
    SetWinePlacesWindows(false);
}

// A box ticked in the Analysis palette leaves the keyboard there, and the frame's shortcuts still
// work: Ctrl+N makes a new document.
TEST_F(StartedProgram, ShortcutsWorkAfterATickInTheAnalysisPalette) {
    ASSERT_TRUE(SetWinePlacesWindows(true));
    ASSERT_TRUE(SetPaletteVisible("Analysis", true));
    HWND frame = nullptr, client = nullptr;
    ASSERT_TRUE(StartToFirstDocument(frame, client));
    HWND analysis = nullptr;
    ASSERT_TRUE(running::WaitUntil([&] { return (analysis = VisibleTopLevel(pi_.dwProcessId, "Analysis")) != nullptr; }));
    HWND box = running::FindDescendant(analysis, [](HWND w) {
        return running::ClassOf(w) == "Button" && (GetWindowLongA(w, GWL_STYLE) & 0x0F) == BS_AUTOCHECKBOX &&
               IsWindowVisible(w);
    });
    ASSERT_NE(box, nullptr) << "no box in the palette";
    const LRESULT was = SendMessageA(box, BM_GETCHECK, 0, 0);
    running::Click(running::CentreOf(box));
    ASSERT_TRUE(running::WaitUntil([&] { return SendMessageA(box, BM_GETCHECK, 0, 0) != was; })) << "the tick";
    running::PressKey('N', {VK_CONTROL});
    EXPECT_TRUE(WaitForDocument(client, "Untitled Document-2", true)) << "Ctrl+N after the tick made no document";
    SendMessageTimeoutA(box, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 2000, nullptr); // the box as it was
    EXPECT_EQ(CloseAndWait(frame), 0u);
    SetPaletteVisible("Analysis", false);
    SetWinePlacesWindows(false);
}

// The shortcuts of the File menu through the program's own message loop: Ctrl+N makes a second
// untitled window, Ctrl+W closes the unchanged front one without asking.
TEST_F(StartedProgram, ControlNAndControlWMakeAndCloseADocument) {
    HWND frame = nullptr, client = nullptr;
    ASSERT_TRUE(StartToFirstDocument(frame, client));

    running::PressKey('N', {VK_CONTROL});
    EXPECT_TRUE(WaitForDocument(client, "Untitled Document-2", true)) << "Ctrl+N made no new document";
    running::PressKey('W', {VK_CONTROL});
    EXPECT_TRUE(WaitForDocument(client, "Untitled Document-2", false)) << "Ctrl+W left the document open";
    EXPECT_NE(FindChild(client, "VHWDocument", "Untitled Document-1"), nullptr) << "only the front one closes";

    EXPECT_EQ(CloseAndWait(frame), 0u);
}

TEST_F(StartedProgram, ComesBackAtTheSavedRestoredPlacement) {
    const char position[] = "100,80,740,560";
    ASSERT_TRUE(SaveRestoredPlacement(position));
    HKEY key = nullptr;

    ASSERT_TRUE(Start("/NOEMPTYWINDOW"));
    HWND frame = WaitForFrame(pi_);
    ASSERT_NE(frame, nullptr);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ASSERT_TRUE(GetWindowPlacement(frame, &placement));
    EXPECT_NE(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    const RECT& r = placement.rcNormalPosition;
    EXPECT_EQ(r.right - r.left, 640);
    EXPECT_EQ(r.bottom - r.top, 480);
    EXPECT_EQ(CloseAndWait(frame), 0u);

    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kWindowKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    std::string saved;
    EXPECT_TRUE(ReadText(key, "WindowPosition", saved));
    EXPECT_EQ(saved, position);
    DWORD maximized = 7;
    EXPECT_TRUE(ReadDword(key, "WindowMaximized", maximized));
    EXPECT_EQ(maximized, 0u);
    RegCloseKey(key);
}

} // namespace

namespace {

std::string ExamplePath() {
    // The example's path is relative to the build folder, where the test runs; the program is
    // handed the full path.
    std::string path = SKELVANE_EXAMPLE_DOCUMENT;
    for (char& c : path)
        if (c == '/') c = '\\';
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH ? std::string(full) : path;
}

// A document named on the command line opens in its own window (replacing no untitled one) and
// its structure is drawn: dark bond pixels on the white page.
TEST_F(StartedProgram, OpensTheNamedDocumentAndDrawsItsStructure) {
    ASSERT_TRUE(SaveRestoredPlacement("40,30,840,630"));
    ASSERT_TRUE(Start("\"" + ExamplePath() + "\""));
    HWND frame = WaitForFrame(pi_);
    ASSERT_NE(frame, nullptr);
    HWND client = FindChild(frame, "MDIClient");
    ASSERT_NE(client, nullptr);
    ASSERT_TRUE(WaitForDocument(client, "Example.svx", true))
        << "no window for the named document" << AlertNote(pi_.dwProcessId);
    HWND document = FindChild(client, "VHWDocument", "Example.svx");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(FindChild(client, "VHWDocument", "Untitled Document-1"), nullptr);
    Sleep(1500); // painted

    const WindowPixels shot = ShotAboveOthers(frame);
    RECT r{};
    GetWindowRect(document, &r);
    POINT tl{r.left, r.top}, br{r.right, r.bottom};
    ScreenToClient(frame, &tl);
    ScreenToClient(frame, &br);
    int dark = 0, white = 0;
    for (int y = std::max(0L, tl.y + 30); y < std::min<long>(shot.height, br.y - 20); ++y)
        for (int x = std::max(0L, tl.x + 20); x < std::min<long>(shot.width, br.x - 20); ++x) {
            const uint32_t p = shot.pixels[static_cast<size_t>(y) * shot.width + x] & 0xFFFFFF;
            if (p == 0xFFFFFF) ++white;
            if (((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60) ++dark;
        }
    EXPECT_GT(white, 10000) << "the page";
    EXPECT_GT(dark, 100) << "the ring's bonds and its caption";
    Window_SavePng(shot, SKELVANE_SHELL_SHOTS, "started-with-example");
    EXPECT_EQ(CloseAndWait(frame), 0u);
}

// Every structure file the Open dialog reads opens from the command line too, each in its own
// window, with no alert that the file is not the program's.
TEST_F(StartedProgram, OpensEveryStructureFileTypeNamedOnTheCommandLine) {
    ASSERT_TRUE(SaveRestoredPlacement("40,30,840,630"));
    const char* const names[] = {"aspirin.ct", "aspirin.f1d", "aspirin.smd", "aspirin.msm", "esterification.rxn"};
    std::string arguments;
    for (const char* name : names) {
        std::string path = std::string(SKELVANE_SHELL_TEST_DATA) + "/launch/" + name;
        for (char& c : path)
            if (c == '/') c = '\\';
        char full[MAX_PATH];
        const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
        arguments += " \"" + (length > 0 && length < MAX_PATH ? std::string(full) : path) + "\"";
    }
    ASSERT_TRUE(Start(arguments));
    HWND frame = WaitForFrame(pi_);
    ASSERT_NE(frame, nullptr);
    HWND client = FindChild(frame, "MDIClient");
    ASSERT_NE(client, nullptr);
    for (const char* name : names)
        ASSERT_TRUE(WaitForDocument(client, name, true)) << name << AlertNote(pi_.dwProcessId);
    EXPECT_EQ(AlertNote(pi_.dwProcessId), "");
    EXPECT_EQ(FindChild(client, "VHWDocument", "Untitled Document-1"), nullptr);
    Window_SavePng(ShotAboveOthers(frame), SKELVANE_SHELL_SHOTS, "started-with-structure-files");
    EXPECT_EQ(CloseAndWait(frame), 0u);
}

// Printing the documents named with /P ends the program by itself. On a machine without a
// printer the program first says so in an alert; the user's OK ends it.
TEST_F(StartedProgram, PrintOptionWithADocumentEndsByItself) {
    ASSERT_TRUE(Start("/P \"" + ExamplePath() + "\""));
    std::string alertText;
    const DWORD start = GetTickCount();
    while (WaitForSingleObject(pi_.hProcess, 200) == WAIT_TIMEOUT && GetTickCount() - start < kStartTimeoutMs) {
        AlertFind find{pi_.dwProcessId, nullptr, {}};
        EnumWindows(FindAlert, reinterpret_cast<LPARAM>(&find));
        if (!find.okButton) continue;
        alertText = find.text;
        SendMessageA(find.okButton, BM_CLICK, 0, 0);
    }
    ASSERT_EQ(WaitForSingleObject(pi_.hProcess, 0), WAIT_OBJECT_0) << "still running";
    if (!alertText.empty()) {
        std::printf("alert: %s\n", alertText.c_str());
        EXPECT_NE(alertText.find("printer"), std::string::npos) << alertText;
    }
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(pi_.hProcess, &code);
    EXPECT_EQ(code, 0u);
}

} // namespace
