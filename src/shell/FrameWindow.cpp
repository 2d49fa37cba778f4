// The frame window: the MDI client, the status bar, commands, help mode, layout, dropped files,
// palette messages and the way out through the Exit command.
#include "shell/FrameWindow.h"

#include "document/Document.h"
#include "framework/AppFrame.h"
#include "framework/DialogHelp.h"
#include "framework/Event.h"
#include "framework/FileSpec.h"
#include "framework/TestSeams.h"
#include "framework/Window.h"
#include "graphics/SVOleClientItem.h"
#include "ole/DdeServer.h"
#include "ole/OleServer.h"
#include "document/selection/DrawingSelections.h"
#include "settings/Preferences.h"
#include "shell/AboutBox.h"
#include "shell/AppMain.h"
#include "shell/AppState.h"
#include "app/CommandRegistry.h"
#include "shell/DocWindow.h"
#include "app/DocumentBinding.h"
#include "shell/GuardedWindowProc.h"
#include "shell/Help.h"
#include "app/Messages.h"
#include "framework/CommandIds.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <new>

namespace {

// Windows numbers the MDI children upwards from here: the first document window gets 292, the next
// 293. OnCommand uses the same bound to recognise a choice from the window list.
constexpr UINT kFirstDocumentChildId = 292;
// Distance in pixels from the bar's right end to the edge between its two parts.
constexpr int32_t kStatusRightPart = 200;
constexpr int16_t kSiteEnableItem = 6103;
constexpr size_t kMaxDroppedName = 256;

// What the menu handlers remember between messages: the command last highlighted, 0 once the menu
// has closed, and the Alt state that the menu texts now show.
struct FrameState {
    uint16_t selectedItem = 0;
    bool altDown = false;
};

FrameState& FrameWindowState() {
    static FrameState state;
    return state;
}

// Creates the MDI client and ties it to its port in both directions, the port holding the window
// and the window's user data holding the port. Null makes WM_CREATE fail, and with it the creation
// of the frame.
HWND CreateMdiClient(HWND frame) {
    CLIENTCREATESTRUCT client{};
    client.hWindowMenu = nullptr; // the menu layer gives the MDI client its Window menu
    client.idFirstChild = kFirstDocumentChildId;
    // Created with no size; LayOut gives it its place when the frame gets WM_SIZE.
    // MDIS_ALLCHILDSTYLES lets the document windows use any combination of window styles.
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
    DragAcceptFiles(frame, TRUE);
    CommandHandler_InvalidateMenus();
    return mdi;
}

// Without a bar the height is 0, and LayOut gives that space to the MDI client.
int32_t StatusBarHeight() {
    HWND bar = AppState().statusBar;
    RECT r{};
    if (!bar || !GetWindowRect(bar, &r)) return 0;
    return r.bottom - r.top;
}

// Docked palettes wider than high sit at the top, the others at the left; the MDI client takes the
// rest less the separator lines.
void LayOut(HWND frame) {
    RECT client{};
    if (!GetClientRect(frame, &client)) return;
    // The bar fits itself to the frame on WM_SIZE. This comes first because its height is read
    // further down.
    if (HWND bar = AppState().statusBar) SendMessageA(bar, WM_SIZE, 0, 0);
    std::vector<Rect> palettes;
    Frame_CollectDockedPaletteRects(palettes);
    int32_t top = 0, left = 0;
    for (const Rect& r : palettes) {
        // Only the furthest edge on each side counts. A palette 400 wide and 30 high with its
        // bottom at 30 moves top to 30; a square one counts as standing at the left.
        if (r.right - r.left > r.bottom - r.top)
            top = std::max(top, r.bottom);
        else
            left = std::max(left, r.right);
    }
    // One pixel is kept free on each side for the lines that PaintSeparators draws. With top at
    // 30, a client area of 800 by 600, a bar 20 high and nothing at the left, the MDI client
    // starts at 1, 31 and measures 799 by 549.
    ++top;
    ++left;
    const int32_t width = client.right - left;
    const int32_t height = client.bottom - top - StatusBarHeight();
    // A frame smaller than its palettes and bar would give negative sizes, so these stop at 0.
    if (HWND mdi = App_MdiClient()) MoveWindow(mdi, left, top, std::max(width, 0), std::max(height, 0), TRUE);
}

// Draws the two lines one pixel outside the MDI client's top left corner, in the gap left by
// LayOut. Their position is read from the window itself, so they follow it without shared state.
void PaintSeparators(HWND frame) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(frame, &paint);
    HWND mdi = App_MdiClient();
    RECT r{};
    if (dc && mdi && GetWindowRect(mdi, &r)) {
        POINT tl{r.left, r.top}, br{r.right, r.bottom};
        ScreenToClient(frame, &tl);
        ScreenToClient(frame, &br);
        HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
        MoveToEx(dc, tl.x - 1, tl.y - 1, nullptr);
        LineTo(dc, tl.x - 1, br.y);
        MoveToEx(dc, tl.x - 1, tl.y - 1, nullptr);
        LineTo(dc, br.x, tl.y - 1);
        SelectObject(dc, old);
    }
    // BeginPaint and EndPaint stay paired even when nothing is drawn; without them the area would
    // remain invalid and WM_PAINT would keep coming.
    EndPaint(frame, &paint);
}

void OnFirstShow(HWND frame) {
    AppStateRecord& state = AppState();
    // Set before anything else, so another WM_SHOWWINDOW arriving during this one can't take the
    // application lock a second time.
    state.firstShowDone = true;
    // The first show holds the application for the user until Exit gives it back.
    OleServer_LockApplication();
    if (state.maximizeAtFirstShow) {
        state.maximizeAtFirstShow = false;
        // A frame first shown with a plain show command was shown maximized already.
        if (!IsZoomed(frame)) PostMessageA(frame, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    }
}

void OnDestroy(HWND frame) {
    DragAcceptFiles(frame, FALSE);
    // A start that broke off before completion leaves the stored preferences as they were.
    if (App_StartupComplete()) Prefs_WriteAll();
    AppStateRecord& state = AppState();
    // The frame's child ports, the MDI client's among them, were disposed with the frame.
    state.mdiClientPort = nullptr;
    // The layout, command and palette handlers test for a null MDI client, so messages that still
    // arrive don't use the old window.
    App_SetMdiClient(nullptr);
    state.statusBar = nullptr;
    PostQuitMessage(0);
}

Document* FrameFrontDocument() {
    return Document_FindByWindow(Doc_GetFrontWindow());
}

// Closing the frame and ending the Windows session both come through here, so they run the same
// command as Exit in the menu. Anything but noErr means that the program stays.
OSErr DispatchExit() {
    return CommandHandler_Dispatch(kCmdExit, FrameFrontDocument());
}

// The command id is itself the help topic unless the service supplies another number; 0 from the
// service means that it has none.
void ShowHelpForCommand(uint16_t id) {
    uint32_t topic = id;
    if (FrameWindow_Services().dataMenuHelpNumber)
        if (const uint32_t number = FrameWindow_Services().dataMenuHelpNumber(id)) topic = number;
    if (id == kCmdHowToUseHelp)
        Help_Show(kMsgHelpFileName, kHelpOnHelp, 0);
    else
        Help_Show(kMsgHelpFileName, kHelpContext, topic);
}

// A verb of the Edit menu's object item: run on the one embedded object the front document has
// selected.
void RunObjectVerb(int32_t index) {
    Document* front = FrameFrontDocument();
    SvLassoedOnly* selection = front ? Document_Selection(front) : nullptr;
    // With several objects selected there is no single target for the verb, so nothing runs. The
    // cast below also passes over a selected object of another type.
    if (!selection || selection->Members().size() != 1) return;
    if (auto* item = dynamic_cast<SVOleClientItem*>(*selection->Members().begin())) item->DoVerb(index);
}

// A menu choice, an accelerator or a command posted by the program itself.
LRESULT OnCommand(HWND frame, WPARAM wParam, LPARAM lParam) {
    CommandHandler_InvalidateMenus();
    const uint16_t id = LOWORD(wParam);
    // The high word is 0 for a menu choice and 1 for an accelerator. Larger values are
    // notifications from a control and go to the default procedure.
    if (HIWORD(wParam) > 1) {
        App_InMenuLoop = false;
        return DefFrameProcA(frame, App_MdiClient(), WM_COMMAND, wParam, lParam);
    }
    // Help mode lasts for one choice: the command is explained instead of run. It is tested ahead
    // of the verbs, so these are explained as well.
    if (App_HelpMode) {
        App_HelpMode = false;
        ShowHelpForCommand(id);
        return 0;
    }
    if (id >= kFirstVerbCommand && id <= kLastVerbCommand) { // the embedded object's verbs
        // The verb index counts from 0, so kFirstVerbCommand itself runs verb 0.
        RunObjectVerb(id - kFirstVerbCommand);
        return 0;
    }
    HWND mdi = App_MdiClient();
    switch (id) {
    case kCmdCascade:
        if (mdi) SendMessageA(mdi, WM_MDICASCADE, MDITILE_SKIPDISABLED, 0);
        break;
    case kCmdTileSideBySide:
        if (mdi) SendMessageA(mdi, WM_MDITILE, MDITILE_VERTICAL, 0);
        break;
    case kCmdTileStacked:
        if (mdi) SendMessageA(mdi, WM_MDITILE, MDITILE_HORIZONTAL, 0);
        break;
    case kCmdArrangeIcons:
        if (mdi) SendMessageA(mdi, WM_MDIICONARRANGE, 0, 0);
        break;
    default: {
        const FrameWindowServices& services = FrameWindow_Services();
        // A negative kind means that no menu holds the id. Without the service the kind is 0 and
        // the id is dispatched like any command.
        const int32_t kind = services.menuKindOf ? services.menuKindOf(id) : 0;
        if (kind < 0 || kind == kWindowMenuKind) {
            // No menu holds it (the MDI window list) or a document of the Window menu: the MDI
            // frame activates the window.
            if (kind == kWindowMenuKind || id >= kFirstDocumentChildId) DocWindow_SelectOnActivate = true;
            CommandHandler_InvalidateMenus();
            App_InMenuLoop = false;
            // The message has to reach the default frame procedure, because that is what activates
            // the chosen MDI child.
            return DefFrameProcA(frame, mdi, WM_COMMAND, wParam, lParam);
        }
        if (services.isPopupCommand && services.isPopupCommand(id)) break;
        // Only a command that succeeded is noted as last chosen; a failed one goes to the error
        // report instead.
        const OSErr status = CommandHandler_Dispatch(id, FrameFrontDocument());
        if (status != noErr)
            Err_ReportIfError(kAlertStop, status);
        else if (services.noteLastChosen)
            services.noteLastChosen(id);
        break;
    }
    }
    App_InMenuLoop = false;
    return 0;
}

// When the frame becomes active, the front port is set from the active MDI child. If that window
// has no port, the front port stays as it was.
void OnActivate(WPARAM wParam) {
    CommandHandler_InvalidateMenus();
    if (LOWORD(wParam) == WA_INACTIVE) return;
    HWND mdi = App_MdiClient();
    HWND active = mdi ? reinterpret_cast<HWND>(SendMessageA(mdi, WM_MDIGETACTIVE, 0, 0)) : nullptr;
    if (VwPort* port = Port_FromWindow(active)) App_SetExplicitFrontPort(port);
}

// Each dropped file opens in its own window, in drop order; a failing open is reported.
void OnDropFiles(HDROP drop) {
    // The index 0xFFFFFFFF asks for the number of files rather than a name.
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        char name[kMaxDroppedName + 1] = {};
        if (DragQueryFileA(drop, i, name, sizeof name) == 0) continue;
        VwFileSpec spec;
        spec.SetPath(name);
        // The result isn't tested, so a file whose extension gives no type is still handed to the
        // open, which decides.
        spec.SetTypeFromExtension();
        Document* document = nullptr;
        Err_ReportIfError(kAlertStop, DocWindow_OpenFile(document, spec, 0, 0));
    }
    // Frees the drop's memory, so it must come after the last name has been read.
    DragFinish(drop);
}

void OnMenuSelect(WPARAM wParam) {
    const UINT flags = HIWORD(wParam);
    // Windows sends these flags when the menu closes. Forgetting the item keeps a later F1 from
    // explaining a command that is no longer highlighted.
    if (flags == 0xFFFF) {
        // The menu set's prompt handler gives the status bar its two parts back.
        App_InMenuLoop = false;
        FrameWindowState().selectedItem = 0;
        return;
    }
    // For a submenu the low word is a position and not a command id, so it must not be stored; the
    // earlier item stays remembered.
    if (!(flags & (MF_POPUP | MF_SEPARATOR))) FrameWindowState().selectedItem = LOWORD(wParam);
}

// An open menu runs its own message loop, so the keys are polled here whenever that loop goes
// idle.
void OnEnterIdle(HWND frame, WPARAM wParam) {
    if (wParam != MSGF_MENU) return;
    // The high bit means that the key is down now, which makes the 16-bit value negative.
    if (Event_Source().AsyncKeyState(VK_F1) < 0 && FrameWindowState().selectedItem) {
        ShowHelpForCommand(FrameWindowState().selectedItem);
        // The posted Escape closes the menu after its help topic has been shown.
        PostMessageA(frame, WM_KEYDOWN, VK_ESCAPE, 0);
    }
    const bool alt = Event_IsKeyDown(kMacOptionKey);
    // The texts are rewritten only when the key's state has changed, not on each idle message.
    if (alt != FrameWindowState().altDown) {
        FrameWindow_ApplyAltTexts(alt);
        FrameWindowState().altDown = alt;
    }
}

// The question goes to the topmost document window. If it answers 0, the frame sends itself
// WM_PALETTECHANGED naming that window, which OnPaletteChanged passes on to all document windows.
LRESULT OnQueryNewPalette(HWND frame) {
    HWND mdi = App_MdiClient();
    HWND child = mdi ? GetWindow(mdi, GW_CHILD) : nullptr;
    if (!child) return 0;
    const LRESULT answer = SendMessageA(child, WM_QUERYNEWPALETTE, 0, 0);
    if (answer == 0) SendMessageA(frame, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(child), 0);
    return answer;
}

void OnPaletteChanged(HWND frame, WPARAM wParam, LPARAM lParam) {
    // A change that the frame itself caused isn't passed on.
    if (reinterpret_cast<HWND>(wParam) == frame) return;
    HWND mdi = App_MdiClient();
    if (!mdi) return;
    for (HWND child = GetWindow(mdi, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageA(child, WM_PALETTECHANGED, wParam, lParam);
}

// With Wine placing its windows itself, the frame's coming forward on the screen (its activation
// when a tool bar's drop-down list closes or a document window comes to the front) lays it over
// its floating palettes there, while the system's list of windows keeps them above it. The
// palettes are laid over the frame again once the message that moved it has ended, without
// taking the activation.
constexpr UINT kRaisePalettesMessage = WM_APP + 0x51;
// The first flag keeps at most one raise message in the queue. The second is set during the raise,
// whose own window moves would otherwise ask for the next one.
bool raisePalettesPending = false;
bool raisingPalettes = false;

void AskToRaisePalettes(HWND frame) {
    if (raisePalettesPending || raisingPalettes || App_IsMainWindowHidden()) return;
    // Pending is set only if the message was really posted; after a failed post the next request
    // tries again.
    raisePalettesPending = PostMessageA(frame, kRaisePalettesMessage, 0, 0) != 0;
}

} // namespace

// Entry for code outside this window; does nothing while there is no frame window.
void Frame_AskToRaisePalettes() {
    if (VwPort* frame = App_FramePort(); frame && frame->window) AskToRaisePalettes(frame->window);
}

namespace {

void RaisePalettes() {
    // Cleared before the raise, as its message has now been taken from the queue; raisingPalettes
    // turns away new requests until the raise is over.
    raisePalettesPending = false;
    raisingPalettes = true;
    App_RaisePalettesOverFrame();
    raisingPalettes = false;
}

// A case that returns keeps its message from DefFrameProcA, and one that breaks lets the default
// handling follow. The difference matters for several messages, so check it before changing
// either.
LRESULT FrameMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kRaisePalettesMessage:
        RaisePalettes();
        return 0;
    case WM_CREATE:
        // The answer -1 makes Windows give up creating the frame.
        if (!CreateMdiClient(window)) return -1;
        Help_RegisterCommands();
        Help_InstallDialogHost();
        AboutBox_RegisterCommand();
        return 0;
    case WM_SIZE:
        LayOut(window);
        // Returns without the default handling, which would stretch the MDI client over the whole
        // client area and undo LayOut.
        return 0;
    case WM_ACTIVATE:
        OnActivate(wParam);
        if (LOWORD(wParam) != WA_INACTIVE) AskToRaisePalettes(window);
        return 0;
    case WM_ACTIVATEAPP:
        AppState().inBackground = wParam == FALSE;
        // Leaving the program hands the DDE clients' changed documents back to them.
        if (wParam == FALSE) DDE_UpdateAll(false);
        break;
    case WM_ENABLE:
        return 0;
    case WM_PAINT:
        PaintSeparators(window);
        break;
    case WM_SHOWWINDOW:
        // A nonzero wParam means that the window is being shown; hiding it doesn't count as the
        // first show.
        if (wParam && !AppState().firstShowDone) OnFirstShow(window);
        break;
    case WM_WINDOWPOSCHANGED:
        // The bar follows the frame's width and leaves the simple mode of a menu prompt.
        if (!App_IsMainWindowHidden() && AppState().statusBar) StatusBar_SetText(StatusBarRequest{});
        // Without SWP_NOZORDER the frame may have changed its place in the window order, so the
        // palettes have to be laid over it again.
        if (!(reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOZORDER)) AskToRaisePalettes(window);
        // The default handling must follow, since it is what sends WM_SIZE, and LayOut depends on
        // that.
        break;
    case WM_COMMAND:
        return OnCommand(window, wParam, lParam);
    case WM_CLOSE:
        // The default handling would destroy the window straight away, so the message ends here
        // and Exit decides.
        Err_ReportIfError(kAlertStop, DispatchExit());
        return 0;
    case WM_QUERYENDSESSION:
        // The session may end only if Exit returned noErr. A cancelled prompt refuses it, and so
        // does an Exit that keeps the program running for its clients.
        return DispatchExit() == 0 ? 1 : 0;
    case WM_ENDSESSION:
        return 0;
    case WM_SETCURSOR:
        if (App_HelpMode) {
            SetCursor(App_HelpCursor);
            // A nonzero answer stops further handling, which would replace the help cursor.
            return 1;
        }
        break;
    case WM_HELP:
        // Shift+F1 turns on help mode, where the next chosen command is explained; F1 alone opens
        // the contents.
        if (Event_Source().AsyncKeyState(VK_SHIFT) < 0) {
            App_HelpMode = true;
            SetCursor(App_HelpCursor);
        } else {
            Help_Show(kMsgHelpFileName, kHelpContents, 0);
        }
        return 0;
    case WM_NCLBUTTONDOWN:
        // In help mode a click on a part of the frame that has a topic ends here, so it doesn't
        // also move, size or close the window.
        if (App_HelpMode && Help_TopicForHitTest(static_cast<int32_t>(wParam))) return 0;
        break;
    case WM_INITMENU:
        if (App_HelpMode) {
            SetCursor(App_HelpCursor);
            // Disabled items can't be chosen, so they are all enabled to let help mode explain
            // them too.
            Menu_EnableAllItems(GetMenu(window));
        }
        return 0;
    case WM_MENUSELECT:
        OnMenuSelect(wParam);
        return 0;
    case WM_ENTERIDLE:
        OnEnterIdle(window, wParam);
        return 0;
    case WM_MOUSEMOVE:
        // The mouse is over the frame and not over a drawing, so no object is under it any more.
        if (Document* front = FrameFrontDocument()) front->SetHoverObject(nullptr);
        return 0;
    case WM_ENTERMENULOOP:
        App_InMenuLoop = true;
        break;
    case WM_EXITMENULOOP:
        App_InMenuLoop = false;
        break;
    case WM_DROPFILES:
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_QUERYNEWPALETTE:
        return OnQueryNewPalette(window);
    case WM_PALETTECHANGED:
        OnPaletteChanged(window, wParam, lParam);
        break;
    case WM_COMPACTING:
    case WM_TIMER:
        return 0;
    case WM_DESTROY:
        OnDestroy(window);
        return 0;
    default:
        // The zero test matters: while the help message isn't registered its number is 0, and
        // WM_NULL would match it.
        if (message != 0 && message == AppState().helpMessage) {
            // A system dialog's Help button: the topic of the dialog now shown.
            Help_Show(kMsgHelpFileName, kHelpContext, static_cast<uint16_t>(Dialog_HelpNumber()));
            return 0;
        }
        break;
    }
    return DefFrameProcA(window, App_MdiClient(), message, wParam, lParam);
}

} // namespace

LRESULT StatusBar_SetText(const StatusBarRequest& request) {
    HWND bar = AppState().statusBar;
    if (!bar) return 0;
    if (request.simple) {
        SendMessageA(bar, SB_SIMPLE, TRUE, 0);
        return SendMessageA(bar, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(request.text.c_str()));
    }
    // The bar takes the frame's new width first; the part edges are worked out from that width.
    SendMessageA(bar, WM_SIZE, 0, 0);
    SendMessageA(bar, SB_SIMPLE, FALSE, 0);
    RECT r{};
    GetClientRect(bar, &r);
    const int height = r.bottom - r.top;
    // The numbers are right edges, not widths. A bar 800 wide and 20 high gets edges at 600 and
    // 780, which leaves a square free at its right end; on a very narrow bar they stop at 0.
    int parts[2] = {std::max(0, static_cast<int>(r.right) - kStatusRightPart),
                    std::max(0, static_cast<int>(r.right) - height)};
    return SendMessageA(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
}

void Menu_EnableAllItems(HMENU menu) {
    if (!menu) return;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        // Items are addressed by position because a submenu has no command id to go by. The result
        // -1 means that there is no such item; the loop then carries on with the next.
        if (EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | MF_ENABLED) == -1)
            OSErr_FromLastError(kSiteEnableItem);
        if (HMENU sub = GetSubMenu(menu, i)) Menu_EnableAllItems(sub);
    }
}

// Only direct children of the frame are looked at, so floating palettes don't take part. The list
// is emptied first and stays empty when the service or the frame is missing.
void Frame_CollectDockedPaletteRects(std::vector<Rect>& out) {
    out.clear();
    const FrameWindowServices& services = FrameWindow_Services();
    VwPort* frame = App_FramePort();
    if (!services.isPaletteWindow || !frame || !frame->window) return;
    const int32_t caption = services.paletteCaptionHeight ? services.paletteCaptionHeight() : 0;
    for (HWND child = GetWindow(frame->window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!services.isPaletteWindow(child)) continue;
        RECT w{}, c{};
        GetWindowRect(child, &w);
        GetClientRect(child, &c);
        POINT tl{w.left, w.top};
        ScreenToClient(frame->window, &tl);
        // The position comes from the window's corner, the size from its client area less the
        // caption height. A palette at 0, 0 with a client area of 400 by 45 and a caption of 15
        // gives top 0, left 0, bottom 30 and right 400.
        out.push_back(Rect{tl.y, tl.x, tl.y + (c.bottom - c.top) - caption, tl.x + (c.right - c.left)});
    }
}

void FrameWindow_ApplyAltTexts(bool altDown) {
    const FrameWindowServices& services = FrameWindow_Services();
    if (!services.setItemText) return;
    services.setItemText(19, altDown ? "&Close All\bAlt+Ctrl+W" : "&Close\bCtrl+W");
    // The item's present text tells which pair of wordings is in use. Both texts of the first pair
    // contain "Selection", so the test still holds when Alt changes again; item 239 is left alone
    // in that case.
    const std::string flip = services.itemText ? services.itemText(238) : std::string();
    if (flip.find("Selection") != std::string::npos) {
        services.setItemText(238, altDown ? "Rotate Selection 180\xB0\bAlt+Shift+Ctrl+H" : "Flip Selection\bShift+Ctrl+H");
        return;
    }
    services.setItemText(238, altDown ? "Rotate 180\xB0 &Horizontal\bAlt+Shift+Ctrl+H" : "Flip &Horizontal\bShift+Ctrl+H");
    services.setItemText(239, altDown ? "Rotate 180\xB0 &Vertical\bAlt+Shift+Ctrl+V" : "Flip &Vertical\bShift+Ctrl+V");
}

LRESULT CALLBACK FrameWindow_Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Window_RunGuarded([&] { return FrameMessage(window, message, wParam, lParam); });
}
