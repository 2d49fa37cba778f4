// The frame window: the MDI client, the status bar, the first show and the way out through the
// Exit command. Menus, palettes, help mode, dropped files and palette messages join it with
// their own parts of the shell.
#include "shell/FrameWindow.h"

#include "framework/AppFrame.h"
#include "framework/Window.h"
#include "settings/Preferences.h"
#include "shell/AppMain.h"
#include "shell/AppState.h"
#include "shell/CommandRegistry.h"
#include "shell/DocumentBinding.h"
#include "shell/Messages.h"

#include <commctrl.h>

namespace {

constexpr UINT kFirstDocumentChildId = 292;

HWND CreateMdiClient(HWND frame) {
    CLIENTCREATESTRUCT client{};
    client.hWindowMenu = nullptr; // the Window menu comes with the menus
    client.idFirstChild = kFirstDocumentChildId;
    HWND mdi = CreateWindowExA(0, "MDICLIENT", nullptr,
                               WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | MDIS_ALLCHILDSTYLES, 0,
                               0, 0, 0, frame, nullptr, AppState().instance, &client);
    if (!mdi) return nullptr;
    if (VwPort* port = AppState().mdiClientPort) {
        port->window = mdi;
        SetWindowLongPtrA(mdi, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(port));
    }
    App_SetMdiClient(mdi);
    ShowWindow(mdi, SW_SHOW);
    return mdi;
}

// The MDI client fills the client area above the status bar.
void LayOut(HWND frame) {
    RECT area{};
    if (!GetClientRect(frame, &area)) return;
    HWND bar = AppState().statusBar;
    if (bar) {
        SendMessageA(bar, WM_SIZE, 0, 0);
        RECT barRect{};
        if (GetWindowRect(bar, &barRect)) area.bottom -= barRect.bottom - barRect.top;
    }
    if (HWND mdi = App_MdiClient())
        MoveWindow(mdi, area.left, area.top, area.right - area.left,
                   area.bottom > area.top ? area.bottom - area.top : 0, TRUE);
}

void OnFirstShow(HWND frame) {
    AppStateRecord& state = AppState();
    state.firstShowDone = true;
    if (state.maximizeAtFirstShow) {
        state.maximizeAtFirstShow = false;
        PostMessageA(frame, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    }
}

void OnDestroy() {
    if (App_StartupComplete()) Prefs_WriteAll();
    AppStateRecord& state = AppState();
    // The frame's child ports, the MDI client's among them, were disposed with the frame.
    state.mdiClientPort = nullptr;
    App_SetMdiClient(nullptr);
    state.statusBar = nullptr;
    PostQuitMessage(0);
}

OSErr DispatchForFront(CommandId id) {
    return CommandHandler_Dispatch(id, Document_FindByWindow(Wind_Front()));
}

OSErr DispatchExit() {
    return DispatchForFront(kCommandExit);
}

// A menu choice, an accelerator or a command posted by the program itself.
void OnCommand(WPARAM wParam) {
    const CommandId id = LOWORD(wParam);
    App_InMenuLoop = false;
    Err_ReportIfError(kAlertStop, DispatchForFront(id));
}

LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        if (!CreateMdiClient(window)) return -1;
        return 0;
    case WM_SIZE:
        LayOut(window);
        return 0;
    case WM_SHOWWINDOW:
        if (wParam && !AppState().firstShowDone) OnFirstShow(window);
        break;
    case WM_COMMAND:
        if (lParam == 0) {
            OnCommand(wParam);
            return 0;
        }
        break;
    case WM_CLOSE:
        Err_ReportIfError(kAlertStop, DispatchExit());
        return 0;
    case WM_QUERYENDSESSION:
        return DispatchExit() == 0 ? 1 : 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    default:
        break;
    }
    return DefFrameProcA(window, App_MdiClient(), message, wParam, lParam);
}

} // namespace

LRESULT CALLBACK FrameWindow_Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return HandleMessage(window, message, wParam, lParam);
    } catch (...) {
        return 0;
    }
}
