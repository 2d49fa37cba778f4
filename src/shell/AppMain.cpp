// App_Main: start-up in its fixed order, the message loop with the idle work, and shutdown.
#include "shell/AppMain.h"

#include "analysis/AnalysisCommands.h"
#include "clipboard/DocumentWriter.h"
#include "core/host/host.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "framework/Cursor.h"
#include "framework/AppFrame.h"
#include "framework/Event.h"
#include "framework/TimedEventTimer.h"
#include "framework/ToolBar.h"
#include "framework/Window.h"
#include "framework/portable/ExitProcs.h"
#include "framework/portable/TickCount.h"
#include "layout/SDG_Run.h"
#include "ole/OleServer.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/selection/FrontDocumentIdle.h"
#include "document/selection/SelectionKinds.h"
#include "palettes/toolbars/PaletteCommands.h"
#include "palettes/toolbars/ToolBarCollection.h"
#include "framework/TestSeams.h"
#include "settings/Preferences.h"
#include "settings/SettingsRecord.h"
#include "docio/StyleSheets.h"
#include "shell/AppState.h"
#include "shell/AutomationModel.h"
#include "shell/DdeCommands.h"
#include "framework/Dialog.h"
#include "app/CommandRegistry.h"
#include "shell/GuardedWindowProc.h"
#include "app/DocumentBinding.h"
#include "shell/MenuSet.h"
#include "shell/MenuState.h"
#include "shell/OleServing.h"
#include "framework/CommandIds.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>

HCURSOR App_HelpCursor = nullptr;

namespace {

constexpr int16_t kSitePlacement = 6120;
constexpr int16_t kSiteClientRect = 6121;
constexpr int16_t kSiteWorkArea = 6122;
constexpr int32_t kAcceleratorTableId = 1;

// Modal dialogs raise this once the dialog layer exists; until then none runs.
int16_t ModalDepth() {
    return 0;
}

Document* AppFrontDocument() {
    return Document_FindByWindow(Wind_Front());
}

void NoteVersion() {
    AppStateRecord& state = AppState();
    // The version word as the system once reported it: major in the low byte, minor next.
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const bool known = GetVersionExA(&info) != 0;
#pragma GCC diagnostic pop
    if (known && info.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        state.ntVersion =
            static_cast<uint16_t>(((info.dwMajorVersion & 0xFF) << 8) | (info.dwMinorVersion & 0xFF));
    } else if (known) {
        state.flag9x = -1;
        state.flag95 = info.dwMajorVersion == 4 && info.dwMinorVersion == 0 ? -1 : 0;
    }
    App_SetWindowsVersion(state.ntVersion);
}

void InitControls() {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_WIN95_CLASSES | ICC_BAR_CLASSES;
    InitCommonControlsEx(&controls);
}

void IdleEventProc(TimedEvent&) {
    App_IdleTick();
}

// Idle work becomes wanted when a drawing of the front document has changed objects waiting
// or its structure warnings to rebuild.
bool FrontDocumentHasPendingChanges(Document* front) {
    if (!front) return false;
    if (Objects_ChangedFlag() || front->DirtyExtent().left != front->DirtyExtent().right) return true;
    for (SVDrawing* drawing : front->SpannedDrawings())
        if (drawing && (!drawing->ChangedObjects().empty() || drawing->CheckListStale())) return true;
    return false;
}

bool TranslateForFrame(MSG& msg) {
    HWND mdi = App_MdiClient();
    if (mdi && TranslateMDISysAccel(mdi, &msg)) return true;
    VwPort* frame = App_FramePort();
    return frame && frame->window && AppState().accelerators &&
           TranslateAcceleratorA(frame->window, AppState().accelerators, &msg);
}

void HandleMessage(MSG& msg, bool& idleWanted) {
    Document* front = AppFrontDocument();
    if (front && !idleWanted) {
        if (FrontDocumentHasPendingChanges(front)) idleWanted = true;
    } else if (!front && App_HelpMode && msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
        App_HelpMode = false;
        Cursor_Set(kCursorArrow);
    }
    if (msg.message != WM_TIMER) idleWanted = true;
    if (msg.message != WM_QUIT && !TranslateForFrame(msg)) {
        // A screen copy may put a picture on the clipboard: the paste items are looked at again.
        if (msg.message == WM_KEYUP && msg.wParam == VK_SNAPSHOT) Menus_Invalidate();
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    front = AppFrontDocument();
    if (front) front->CommitPendingUndo();
}

bool MdiClientAreaEmpty() {
    HWND mdi = App_MdiClient();
    if (!mdi) return false;
    RECT r{};
    if (!GetClientRect(mdi, &r)) {
        OSErr_FromLastError(kSiteClientRect);
        return false;
    }
    return r.right - r.left < 1 || r.bottom - r.top < 1;
}

} // namespace

AppStateRecord& AppState() {
    static AppStateRecord state;
    return state;
}

bool App_StartupComplete() {
    return AppState().startupComplete;
}
void App_NoteFailedStart(int exitCode) {
    AppState().failedStartExitCode = exitCode;
}
bool App_QuitRequested() {
    return AppState().quitRequested;
}
void App_SetQuitRequested(bool requested) {
    AppState().quitRequested = requested;
}
double App_ScreenScale() {
    return AppState().screenScale;
}
HWND App_StatusBar() {
    return AppState().statusBar;
}
VwPort* App_MdiClientPort() {
    return AppState().mdiClientPort;
}
int16_t App_MessageDepth() {
    return AppState().messageDepth;
}
bool App_VisibleStart() {
    return AppState().visibleStart;
}
bool App_InBackground() {
    return AppState().inBackground;
}

Rect App_RestoredRectToSave(const Rect& restored, bool clientAreaEmpty, const Rect& workArea) {
    Rect out = restored;
    if (clientAreaEmpty) {
        out.right = out.left + ((workArea.right - workArea.left) * 2) / 3;
        out.bottom = out.top + ((workArea.bottom - workArea.top) * 2) / 3;
    }
    return out;
}

namespace {

// The floating palettes shown over the frame stay over it.
void KeepPalettesInSight() {
    if (VwPort* frame = App_FramePort(); frame && frame->window) Palettes_KeepAboveFrame(frame->window);
}

} // namespace

void App_RaisePalettesOverFrame() {
    if (App_IsMainWindowHidden()) return;
    if (VwPort* frame = App_FramePort(); frame && frame->window) Palettes_RaiseOverFrame(frame->window);
}

bool App_IdleStep() {
    Document* front = AppFrontDocument();
    if (!front) {
        Objects_ChangedFlag() = false;
    } else {
        front->CommitPendingUndo();
        VwPort* port = front->Port();
        const bool minimized = port && port->window && IsIconic(port->window);
        int32_t result = 0;
        if (Objects_ChangedFlag() && !minimized) {
            // Changed objects in sight first, then the rest of the page.
            if (SvAllObjects* all = Document_AllObjects(front)) {
                result = all->RecomputeInArea(5, false);
                if (result == 0) result = all->RecomputeInArea(5, true);
            }
            if (result == 0) Objects_ChangedFlag() = false;
        }
        // Where the recomputed objects are drawn now is drawn again, also when they were
        // recomputed by a paint that covered only their old place.
        if (result != 1 && front->FlushDirtyExtent() && !front->SelectedObjects().empty())
            front->MarkDrawingsLayoutStale();
    }
    // The structure checks run live while their warnings are shown.
    SVDrawing::CheckStructuresPreference() = Prefs_App().showChemicalWarnings != 0;
    for (Document* doc = Document_First(); doc; doc = doc->Next())
        doc->Idle();
    if (!App_IsMainWindowHidden()) {
        App_IdleDuties();
        KeepPalettesInSight();
        // The palettes shown at start go over the frame on the screen once the frame is up.
        if (App_StartupComplete() && !AppState().palettesRaisedAfterStart) {
            AppState().palettesRaisedAfterStart = true;
            App_RaisePalettesOverFrame();
        }
    }
    // The front document's idle step with the mouse (hover and cursor) comes with the
    // selection layer; outside modal dialogs its answer will decide whether more idle work is
    // wanted.
    return Objects_ChangedFlag();
}

namespace {

// How often idle time looks whether the frame or a palette moved, showed or hid.
constexpr uint32_t kWorkspaceCheckMs = 2000;

// The frame's placement and every palette's shown, floating and window rectangle, as one text.
std::string WorkspaceState() {
    std::string state;
    auto add = [&state](HWND window) {
        RECT r{};
        GetWindowRect(window, &r);
        state += std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                 std::to_string(r.bottom) + ";";
    };
    VwPort* frame = App_FramePort();
    if (!frame || !frame->window) return state;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (GetWindowPlacement(frame->window, &placement)) {
        const RECT& r = placement.rcNormalPosition;
        state += std::to_string(placement.showCmd) + ":" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                 std::to_string(r.right) + "," + std::to_string(r.bottom) + "|";
    }
    for (VwToolBar* palette : Palette_All()) {
        state += palette->IsActive() ? 'v' : 'h';
        state += palette->IsFloating() ? 'f' : 'd';
        if (HWND window = palette->Window()) add(window);
    }
    return state;
}

// The frame's placement and the palettes' state are written when they change, not only at exit:
// a program that is killed, or that the system stops, comes back as the user last left it.
void SaveWorkspaceWhenChanged() {
    static uint32_t lastCheck = 0;
    static std::string written;
    const uint32_t now = host::TickCount();
    if (!written.empty() && now - lastCheck < kWorkspaceCheckMs) return;
    lastCheck = now;
    const std::string state = WorkspaceState();
    if (state == written) return;
    written = state;
    App_SaveFramePlacement();
    Palettes_SavePlacementsNow();
}

} // namespace

void App_IdleTick() {
    if (!App_StartupComplete() || App_InMenuLoop || ModalDepth() != 0 || Event_Button()) return;
    App_SelectionAnimationTick();
    if (!App_IsMainWindowHidden()) KeepPalettesInSight();
    if (AppState().visibleStart && !App_InPlaceFrameWindow()) SaveWorkspaceWhenChanged();
}

void App_SelectionAnimationTick() {
    if (App_IsMainWindowHidden()) return;
    App_AnimateSelectionOutline();
}

int App_RunMessageLoop() {
    AppStateRecord& state = AppState();
    bool idleWanted = true;
    bool nothingLastTime = false;
    for (;;) {
        if (nothingLastTime && App_IsMainWindowHidden()) WaitMessage();
        MSG msg{};
        const bool got = PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) != 0;
        ++state.messageDepth;
        nothingLastTime = !got;
        if (!got) {
            if (idleWanted) {
                // Idle work that failed is not run again until the next message.
                bool more = false;
                Window_RunGuarded([&] {
                    more = App_IdleStep();
                    return LRESULT{0};
                });
                idleWanted = more;
            }
            if (!idleWanted) {
                WaitMessage();
                nothingLastTime = false; // waited already: the next look must not wait again
            }
        } else {
            Window_RunGuarded([&] {
                HandleMessage(msg, idleWanted);
                return LRESULT{0};
            });
        }
        --state.messageDepth;
        if (state.quitRequested) {
            state.quitRequested = false;
            PostQuitMessage(0);
        }
        if (got && msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
    }
}

void App_SaveFramePlacement() {
    VwPort* frame = App_FramePort();
    if (!frame || !frame->window) return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!GetWindowPlacement(frame->window, &placement)) {
        OSErr_FromLastError(kSitePlacement);
        return;
    }
    const RECT& r = placement.rcNormalPosition;
    const bool empty = MdiClientAreaEmpty();
    const Rect restored = App_RestoredRectToSave(Rect{r.top, r.left, r.bottom, r.right}, empty,
                                                 empty ? App_WorkArea(kSiteWorkArea) : Rect{});
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", static_cast<int>(restored.left),
                  static_cast<int>(restored.top), static_cast<int>(restored.right),
                  static_cast<int>(restored.bottom));
    Prefs_SetString("WindowPosition", text, kWindowSection);
    Prefs_SetBool("WindowMaximized", placement.showCmd == SW_SHOWMAXIMIZED, kWindowSection);
    Prefs_SetBool("WindowIconic", placement.showCmd == SW_SHOWMINIMIZED, kWindowSection);
    Prefs_SetBool("DocumentMaximized", App_DocumentMaximized(), kWindowSection);
}

int App_Shutdown(int exitCode) {
    AppStateRecord& state = AppState();
    if (state.idleEvent) {
        TimedEvent_Remove(state.idleEvent);
        state.idleEvent = nullptr;
    }
    // The program's clipboard data is rendered and released here once the clipboard layer
    // exists. The DDE clients get their documents back before the windows go.
    DdeServer_Stop();
    if (App_FramePort()) {
        App_SaveFramePlacement();
        Prefs_WriteAll();
        Palettes_ShutDown();
        VwPort* frame = state.framePort.release();
        Wind_Dispose(frame);
    }
    App_RunExitProcs();
    OleServer_Stop();
    Automation_Shutdown(); // after the running object table let the application object go
    return exitCode;
}

int App_Main(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int showCommand) {
    AppStateRecord& state = AppState();
    state.instance = instance;
    App_SetInstance(instance);
    state.startTick = host::TickCount();
    Time_SetStartTick(state.startTick);
    NoteVersion();
    // The OLE server's class factories are added and the server started with the command line:
    // a registration switch ends the program here, before OLE or any window; a program started
    // by OLE keeps its frame hidden and opens no document from its command line.
    OleServing_Install();
    if (!OleServer_Start(commandLine)) return 0;
    state.visibleStart = OleServer::Instance().UserControl();
    InitControls();
    // A dialog's or palette's handler that fails is reported as the windows of the shell report it.
    DialogHost dialogs = Dialog_Host();
    dialogs.reportFailure = Window_ReportFailure;
    Dialog_SetHost(dialogs);
    Prefs_ReadAll();
    Ui_AfterModal() = App_RaisePalettesOverFrame;
    // A save that was ended part-way (the program killed, the system stopped) left its temporary
    // file beside the document: it goes now, before any document is opened or saved.
    if (state.visibleStart) SafeSave_RemoveInterruptedTemporaries();
    // New documents start from "New Document.svs" of the items folder, or the factory settings.
    StyleSheet_InstallDocumentDefaults();
    // The chemistry core's clean-up of structure records lays them out with the structure layout.
    SDG_InstallForStructRecords();
    if (!previous && !App_RegisterWindowClasses(instance)) return 0;
    if (!App_CreateFrameWindow(instance, state.visibleStart ? showCommand : SW_HIDE)) return 0;
    state.accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(kAcceleratorTableId));
    App_ParseCommandLine(state.visibleStart ? commandLine : nullptr);
    Prefs_SetItemsFolderHooks(ItemsFolderHooks{nullptr, App_NoteFailedStart});
    // The analysis commands decide which optional items the menus keep: the naming commands and,
    // when the property request library can be bound, command 88.
    AnalysisCommands_Register();
    const bool menusMade = Menus_Install(); // without its menus the program leaves through Exit
    Palettes_StartUp();
    if (!menusMade || !App_StartupContinue() || !App_CommandsHaveOneOwner() || state.printLaunch)
        PostMessageA(App_FramePort()->window, WM_COMMAND, kCmdExit, 0);
    state.idleEvent = TimedEvent_Create(kSpacedEvent, kIdleEventPeriod, IdleEventProc);
    // The DDE server starts last, once everything its commands use is in place.
    DdeServer_InstallHooks();
    DdeServer_Start();
    const int exitCode = App_Shutdown(App_RunMessageLoop());
    return state.failedStartExitCode ? state.failedStartExitCode : exitCode;
}
