// A document of many objects saved, closed and opened again by File > Open in the program's
// frame: the open shows its progress window with the object count as its total and one step for
// each object brought up to date, so that no object is stale when the window goes. The clock is
// fake: it jumps a second when the progress window is made and on at every bar update, so that
// every step shows. The progress window's pixels are saved under the build folder (docio-shots).
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "core/host/host.h"
#include "docio/tests/window/SaveOpenDialogs.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "framework/tests/WindowShot.h"
#include "app/ProgressWindow.h"
#include "shell/DocWindow.h"

namespace {

using OpenProgressWindowTest = docio_window::SaveOpenWindowTest;

// What the progress window of the open was told, seen by a hook on the thread's sent messages.
struct ProgressSeen {
    int windows = 0;
    int32_t total = -1;
    std::vector<int32_t> positions;
    int32_t objects = -1;   // the opened document's objects when the window went
    int32_t stale = -1;     // of them, those not yet brought up to date
    WindowPixels halfway;   // the window when half of the objects were done
    HWND window = nullptr;
};

ProgressSeen* g_seen = nullptr;

void CountStale(ProgressSeen& seen) {
    Document* document = Document_First();
    if (!document) return;
    seen.objects = document->CountObjects();
    seen.stale = 0;
    for (SVDrawing* drawing : document->SpannedDrawings())
        for (const SVObject* object : drawing->Objects())
            if (!object->IsValid()) ++seen.stale;
}

LRESULT CALLBACK WatchProgress(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && g_seen) {
        ProgressSeen& seen = *g_seen;
        char kind[32] = {};
        GetClassNameA(sent->hwnd, kind, sizeof kind);
        if (sent->message == WM_INITDIALOG) {
            ++seen.windows;
            seen.window = sent->hwnd;
            host::AdvanceFakeClock(1100); // the window may show from the first step on
        } else if (sent->message == PBM_SETRANGE32 && std::string(kind) == PROGRESS_CLASSA) {
            seen.total = static_cast<int32_t>(sent->lParam);
        } else if (sent->message == PBM_SETPOS && std::string(kind) == PROGRESS_CLASSA) {
            seen.positions.push_back(static_cast<int32_t>(sent->wParam));
            if (seen.total > 0 && static_cast<int32_t>(sent->wParam) == seen.total / 2 + 1)
                seen.halfway = Window_CapturePixels(GetParent(sent->hwnd));
            host::AdvanceFakeClock(200); // the next step updates the bar again
        } else if (sent->message == WM_DESTROY && sent->hwnd == seen.window) {
            CountStale(seen);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Three zigzag chains of 40 atoms in a new document window: 120 atoms, 117 bonds and their
// fragments. Saved by File > Save As, closed, and opened by File > Open while the hook watches;
// the object count of the drawn document, 0 when something failed.
int32_t DrawSaveCloseAndOpen(const std::string& path, ProgressSeen& seen) {
    Document* drawn = nullptr;
    if (DocWindow_NewDocument(drawn, nullptr, kWindowDocument, 0) != noErr || !drawn) return 0;
    DocWindow_Select(drawn->Port());
    SVDrawing& drawing = *drawn->CurrentDrawing();
    for (int row = 0; row < 3; ++row) {
        SVAtom* previous = nullptr;
        for (int i = 0; i < 40; ++i) {
            SVAtom* atom = drawing.CreateAtom(DPoint{1500.0 + 1500 * row + (i % 2) * 150, 1000.0 + i * 260}, nullptr, -1);
            if (previous) drawing.CreateBond(previous, atom, 1, 1, -1, -1, 0);
            previous = atom;
        }
    }
    drawn->CommitPendingUndo();
    drawn->UnselectAllQuietly();
    const int32_t objects = drawn->CountObjects();
    docio_window::ChosenPath() = path;
    docio_window::FrameCommand(22); // Save As
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return 0;
    docio_window::FrameCommand(19); // Close
    if (Document_First()) return 0;

    host::SetFakeClock(500000, 0);
    host::SetFakeSleep(true);
    g_seen = &seen;
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, WatchProgress, nullptr, GetCurrentThreadId());
    docio_window::FrameCommand(17); // Open
    if (hook) UnhookWindowsHookEx(hook);
    g_seen = nullptr;
    host::SetFakeSleep(false);
    host::UseRealClock();
    return hook ? objects : 0;
}

TEST_F(OpenProgressWindowTest, OpeningShowsOneStepForEveryObjectAndLeavesNoneStale) {
    ProgressSeen seen;
    const int32_t drawnObjects = DrawSaveCloseAndOpen(files.Path("many-objects.svx"), seen);
    ASSERT_GT(drawnObjects, 237);
    Document* opened = Document_First();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    EXPECT_EQ(opened->CountObjects(), drawnObjects);
    EXPECT_EQ(seen.windows, 1) << "one progress window";
    EXPECT_EQ(seen.total, drawnObjects) << "its total is the object count";
    std::vector<int32_t> steps;
    for (int32_t k = 1; k <= drawnObjects; ++k) steps.push_back(k);
    EXPECT_EQ(seen.positions, steps) << "one step for every object";
    EXPECT_EQ(seen.objects, drawnObjects);
    EXPECT_EQ(seen.stale, 0) << "every object was brought up to date before the window went";
    EXPECT_EQ(Progress_Window(), nullptr);
    EXPECT_TRUE(Window_SavePng(seen.halfway, SKELVANE_DOCIO_SHOTS, "open-progress-halfway"));
    EXPECT_TRUE(Window_SavePng(docio_window::RedrawnPixels(*opened), SKELVANE_DOCIO_SHOTS, "open-progress-opened"));
}

// While another program is the active one, the open shows no progress; the objects are brought
// up to date when they are drawn.
TEST_F(OpenProgressWindowTest, OpeningInTheBackgroundShowsNoProgress) {
    SendMessageA(App_FramePort()->window, WM_ACTIVATEAPP, FALSE, 0);
    ProgressSeen seen;
    const int32_t drawnObjects = DrawSaveCloseAndOpen(files.Path("many-objects-behind.svx"), seen);
    SendMessageA(App_FramePort()->window, WM_ACTIVATEAPP, TRUE, 0);
    ASSERT_GT(drawnObjects, 237);
    ASSERT_NE(Document_First(), nullptr);
    EXPECT_EQ(Document_First()->CountObjects(), drawnObjects);
    EXPECT_EQ(seen.windows, 0);
    EXPECT_TRUE(seen.positions.empty());
}

} // namespace
