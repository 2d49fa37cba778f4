// The window procedures of the document windows and of the invisible windows, and the interface
// colours.
#include "shell/DocWindow.h"
#include "shell/DocumentKeys.h"
#include "shell/FrameWindow.h"
#include "shell/GuardedWindowProc.h"

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/UndoRollback.h"
#include "drawing/Rulers.h"
#include "drawing/WindowUpdate.h"
#include "drawing/portable/WindowGeometry.h"
#include "editing/tools/MouseDown.h"
#include "framework/AppFrame.h"
#include "framework/ColorTable.h"
#include "framework/Control.h"
#include "framework/Cursor.h"
#include "framework/Event.h"
#include "framework/Port.h"
#include "framework/Window.h"
#include "palettes/selection/PointerTracking.h"
#include "palettes/templates/TemplatePane.h"
#include "app/ToolState.h"
#include "shell/AppMain.h"
#include "app/CommandRegistry.h"
#include "shell/ContextMenus.h"
#include "app/DocumentBinding.h"
#include "shell/Help.h"
#include "shell/InPlaceServing.h"
#include "shell/OwnerDrawnMenus.h"
#include "shell/AutomationModel.h"
#include "app/Messages.h"
#include "text/TextEditing.h"

#include <cctype>
#include <cstring>
#include <new>
#include <imm.h>

// Messages for a document window arrive at DocWindow_Proc, which runs DocWindowMessage under a
// guard and rolls back the open undo step if the handling fails. DocWindowMessage finds the port
// and the document behind the handle, then does the work itself or passes it to a helper; what
// breaks out of its switch ends in DefMDIChildProcA. State that outlives a message sits in
// globals: the explicit front port, help mode, the menu loop flag, the maximized flag and the one
// below. Invisible windows have a smaller procedure that handles closing only. The interface
// colours start from fixed values until InterfaceColors_Refresh reads the system's.
bool DocWindow_SelectOnActivate = false;

namespace {

// Each byte of a COLORREF times 257.
RGBColor FromColorRef(ColorRef value) {
    // The factor spreads 8 bits over the full 16: 0xC0 becomes 0xC0C0 and 0xFF becomes 0xFFFF.
    RGBColor color;
    return Color_FromColorRef(color, value);
}

constexpr int32_t kDocumentIcon = 401;
constexpr int32_t kTemplateDocumentIcon = 406;
// WindowPosChanged compares for equality, so a call that adds another flag, such as
// SWP_NOACTIVATE, doesn't count as this kind of change.
constexpr UINT kSizeBoxFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED;
constexpr int32_t kSiteCursorPos = 939;
constexpr int16_t kSitePaletteDC = 1807, kSitePaletteSelect = 1820, kSitePaletteRealize = 1827;

// Every open document loses its hover highlight and its ruler marks before a key or a press.
void ClearHoverEverywhere() {
    // The walk covers the other documents too, because a highlight may still show in a window that
    // isn't getting the message.
    for (Document* d = Document_First(); d; d = d->Next()) {
        if (d->HoverObject()) d->SetHoverObject(nullptr);
        const DocWindowFields* f = Document_WindowFields(d);
        // A negative position means no mark. One mark at 0 or more is enough to clear both.
        if (f->rulerMarkH >= 0 || f->rulerMarkV >= 0) Document_TrackCrossHair(*d, -1, -1);
    }
}

// Modifier keys pressed alone keep the highlight, since the key handling that follows works out
// pointer and hover again with those keys down. Alt comes as WM_SYSKEYDOWN with VK_MENU, so both
// key messages share the test.
bool NeedsHoverCleared(UINT message, WPARAM wParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return wParam != VK_SHIFT && wParam != VK_CONTROL && wParam != VK_MENU;
    case WM_MOUSEACTIVATE:
    case WM_CHILDACTIVATE:
    case WM_LBUTTONDOWN:
    case WM_CHAR:
        return true;
    default:
        return false;
    }
}

// GW_CHILD gives the child highest in the Z order, which for an MDI client is the active document
// window. Without a client the answer is false.
bool IsTopChild(HWND window) {
    HWND client = App_MdiClient();
    return client && GetWindow(client, GW_CHILD) == window;
}

// A null document gets the ordinary icon, so this can be called for a port that has no document.
HICON DocumentIcon(Document* document) {
    const int32_t id = document && document->Template().paneHeight ? kTemplateDocumentIcon : kDocumentIcon;
    return LoadIconA(App_Instance(), MAKEINTRESOURCEA(id));
}

// The pointer's shape and the hover for the pointer where it is now and the keys now down.
void AdjustCursor(Document* document, VwPort* port) {
    if (!document || !port) return;
    Point where;
    // The pointer is asked for its present place, because key messages, which also lead here,
    // carry no position.
    Port_GetMouse(port, where);
    Tools_UpdateCursors();
    DocWindow_TrackPointerWithKeys(document, where);
}

// Each way out pairs BeginPaint with EndPaint, even with no port to draw. Without the pair the
// update region would stay and Windows would send WM_PAINT again and again.
void Paint(HWND window, VwPort* port) {
    PAINTSTRUCT paint{};
    if (IsIconic(window)) {
        HDC dc = BeginPaint(window, &paint);
        DefMDIChildProcA(window, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        DrawIcon(dc, 0, 0, DocumentIcon(Document_FindByWindow(port)));
        EndPaint(window, &paint);
        return;
    }
    if (!port) {
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return;
    }
    // WM_PAINT can arrive while the port already has a DC in use. The port gives up its GDI
    // objects there, borrows the paint DC, and afterwards gets dc and fetched back as a pair, with
    // the old DC set up anew.
    if (port->dc) Port_ReleaseGdiObjects(port->dc);
    const uint8_t savedFetched = port->fetched;
    HDC savedDC = port->dc;
    HDC dc = BeginPaint(window, &paint);
    port->fetched = 0;
    port->dc = dc;
    if (dc) {
        Port_SetupDC(port);
        Document_PaintWindow(port);
        // Painted after the document, the pane lies on top wherever the two overlap.
        TemplateGrid_PaintPane(Document_FindByWindow(port), port);
        // This has to come before EndPaint, after which the DC is no longer valid.
        Port_ReleaseGdiObjects(dc);
    }
    EndPaint(window, &paint);
    port->dc = savedDC;
    port->fetched = savedFetched;
    if (savedDC) Port_SetupDC(port);
}

void Scroll(Document* document, HWND bar, int32_t code, int32_t position) {
    VwControl::HandleScroll(bar, code, position);
    // Brings the port's origin in line with the bar. If the bar's own action has already moved the
    // view, the origins are equal and this does nothing.
    DocWindow_ApplyScrollOrigin(document);
}

void Wheel(Document* document, WPARAM wParam) {
    // HIWORD is unsigned, and the cast brings the sign back: 0xFF88 becomes -120, one notch
    // towards the user.
    const WheelSteps steps = WindowGeometry_WheelSteps(static_cast<int16_t>(HIWORD(wParam)));
    const DocWindowFields* f = Document_WindowFields(document);
    if (!f || !f->vScroll || !f->vScroll->window) return;
    for (int32_t i = 0; i < steps.count; ++i)
        VwControl::HandleScroll(f->vScroll->window, steps.down ? SB_LINEDOWN : SB_LINEUP, 0);
    DocWindow_ApplyScrollOrigin(document);
}

void Command(Document* document, VwPort* port, WPARAM wParam) {
    VwPortDC dc(port);
    CommandHandler_InvalidateMenus();
    // The high word is 0 for a menu and 1 for an accelerator; larger values are notifications from
    // controls.
    if (HIWORD(wParam) > 1) return;
    const uint16_t id = LOWORD(wParam);
    if (App_HelpMode) {
        App_HelpMode = false; // the frame shows the help
        return;
    }
    if (id >= kFirstVerbCommand && id <= kLastVerbCommand) return; // the embedded object's verbs
    const DocWindowMenuServices& menus = DocWindow_MenuServices();
    // With no menuKindOf installed the kind is 0, which passes the test below, so the command is
    // still dispatched. Negative kinds and the window menu's kind are not.
    const int32_t kind = menus.menuKindOf ? menus.menuKindOf(id) : 0;
    if (kind >= 0 && kind != kWindowMenuKind) {
        const OSErr status = CommandHandler_Dispatch(id, document);
        if (status != noErr)
            Err_Alert(kAlertStop, status);
        else if (menus.noteLastChosen)
            menus.noteLastChosen(id);
    }
    App_InMenuLoop = false;
}

LRESULT LeftButtonDown(HWND window, Document* document, VwPort* port, LPARAM lParam) {
    VwPortDC dc(port);
    // With the capture held, the release reaches this window even when the button comes up outside
    // it.
    Event_Capture(port);
    const Point origin = Port_GetOrigin(port);
    // press is in port coordinates and client in window coordinates. A click at h 100, v 50 with
    // the origin at h 200, v 300 gives a press at h 300, v 350. The template pane doesn't scroll
    // with the drawing, so it is given client.
    const Point press{static_cast<int32_t>(HIWORD(lParam)) + origin.v, static_cast<int32_t>(LOWORD(lParam)) + origin.h};
    const Point client{static_cast<int16_t>(HIWORD(lParam)), static_cast<int16_t>(LOWORD(lParam))};
    // A press in a window that isn't in front only brings it forward; no tool sees it. In the
    // front window the template pane has first claim, then the margin, then the current tool.
    if (Doc_GetFrontWindow() != port) {
        DocWindow_Select(port);
    } else if (!TemplateGrid_MouseDown(document, client)) {
        ShortPoint screen;
        Port_LocalToGlobal(port, screen, press);
        if (!Document_ClickInMargin(document, screen)) {
            int16_t clicks = 0;
            bool stillDown = false;
            Event_CountClicks(port, press, clicks, stillDown);
            // Set before the tool runs, as the check after it measures against this point.
            document->SetDragOrigin(press);
            Tool_MouseDown(document, press, clicks, stillDown, Event_IsKeyDown(kMacShiftKey),
                           Event_IsKeyDown(kMacOptionKey), Event_IsKeyDown(kMacControlKey));
            // A drag that ended away from its press has left the press behind.
            if (Document* still = Document_FindByWindow(port)) {
                // The tool may have closed the document, so the old pointer isn't used again; the
                // lookup by port tells whether it is still open.
                Point now;
                still->NearDragOrigin(Port_GetMouse(port, now));
            }
        }
    }
    // The press is over once the button is up, whether or not its tool tracked the release: a
    // capture left behind would keep every accelerator (Ctrl+Z among them) from its command.
    if (!Event_Button()) Event_ReleaseCapture(port);
    CommandHandler_InvalidateMenus();
    (void)window;
    return 1;
}

LRESULT SetCursorMessage(HWND window, Document* document, VwPort* port, WPARAM wParam, LPARAM lParam) {
    if (App_HelpMode) {
        SetCursor(App_HelpCursor);
        return 0;
    }
    char name[101] = {};
    // A child's default procedure offers WM_SETCURSOR to its parent first, so the pointer over a
    // scroll bar arrives here with the bar's handle in wParam. Returning 1 stops the bar from
    // setting a cursor after this.
    if (GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name - 1) > 0 && _stricmp(name, "scrollbar") == 0) {
        Cursor_Set(0);
        return 1;
    }
    if (LOWORD(lParam) != HTCLIENT) return DefMDIChildProcA(window, WM_SETCURSOR, wParam, lParam);
    if (!IsTopChild(window)) return 0;
    AdjustCursor(document, port);
    return 1;
}

LRESULT SizeBoxHitTest(HWND window, LPARAM lParam) {
    RECT r{};
    GetWindowRect(window, &r);
    POINT p{};
    if (!GetCursorPos(&p)) OSErr_FromLastError(kSiteCursorPos);
    // The corner square counts as the sizing border, so dragging it resizes the window. With a
    // right edge at 500, a bottom at 400 and 1-pixel borders it starts at 483 and 383, and a
    // pointer at 490, 390 is inside.
    const LONG left = r.right - GetSystemMetrics(SM_CXBORDER) - 16, top = r.bottom - GetSystemMetrics(SM_CYBORDER) - 16;
    if (p.x >= left && p.x <= r.right && p.y >= top && p.y <= r.bottom) return HTBOTTOMRIGHT;
    return DefMDIChildProcA(window, WM_NCHITTEST, 0, lParam);
}

void ChildActivate(HWND window, Document* document, VwPort* port) {
    VwPortDC dc(port);
    // Activating the port that is already in front changes nothing here. For a new one the front
    // port is set first, so that code run by DocWindow_Activate already sees it.
    if (port && port != App_ExplicitFrontPort()) {
        App_SetExplicitFrontPort(port);
        if (!DocWindow_SelectOnActivate && port->windowKind == kWindowDocument) DocWindow_Activate(port);
        CommandHandler_InvalidateMenus();
    }
    if (DocWindow_SelectOnActivate) {
        // The flag serves one activation. It is cleared before the call, so a WM_CHILDACTIVATE
        // raised inside DocWindow_Select won't select again.
        DocWindow_SelectOnActivate = false;
        DocWindow_Select(port);
    }
    (void)window;
    (void)document;
}

// On a palette device the window's palette is realised (in the foreground when the window gets
// the palette focus); when that changed entries the drawing area is redrawn.
void RealizeDocumentPalette(HWND window, VwPort* port, bool foreground) {
    if (!port || !port->palette || !port->palette->palette) return;
    HDC dc = GetDC(window);
    if (!dc) {
        OSErr_FromLastError(kSitePaletteDC);
        return;
    }
    if (!(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE)) {
        ReleaseDC(window, dc);
        return;
    }
    // The last argument TRUE keeps the palette in the background, where it takes only the system
    // entries left over; FALSE lets it claim them.
    HPALETTE previous = SelectPalette(dc, port->palette->palette, foreground ? FALSE : TRUE);
    if (!previous) {
        OSErr_FromLastError(kSitePaletteSelect);
        ReleaseDC(window, dc);
        return;
    }
    const UINT changed = RealizePalette(dc);
    if (changed == GDI_ERROR) OSErr_FromLastError(kSitePaletteRealize);
    // The earlier palette goes back before the DC is released, so the port's palette isn't left
    // selected in a DC that others may get.
    SelectPalette(dc, previous, TRUE);
    RealizePalette(dc);
    ReleaseDC(window, dc);
    // A count of 0 means the colours on screen still hold, and no redraw is needed.
    if (changed == GDI_ERROR || changed == 0) return;
    RECT r{};
    GetClientRect(window, &r);
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    if (style & WS_VSCROLL) r.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL) r.bottom -= GetSystemMetrics(SM_CXHSCROLL);
    InvalidateRect(window, &r, TRUE);
}

void WindowPosChanged(HWND window, LPARAM lParam) {
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
    // The mask drops flag bits above 0x200, such as SWP_NOSENDCHANGING, which have no bearing on
    // the comparison.
    if (!pos || (pos->flags & 0x3FF) != kSizeBoxFlags) return;
    const LPARAM size = MAKELPARAM(pos->cx + 2 * pos->x, pos->cy + pos->y + pos->x);
    // The WM_SIZE handler measures the client area itself to lay out the scroll bars; the size
    // sent along is only passed on to the default procedure. A minimized window is sent nothing.
    if (IsZoomed(window))
        SendMessageA(window, WM_SIZE, SIZE_MAXIMIZED, size);
    else if (!IsIconic(window))
        SendMessageA(window, WM_SIZE, SIZE_RESTORED, size);
}

// port and document are looked up anew for each message and either can be null, so each case
// checks what it uses. Returning from a case keeps the message from DefMDIChildProcA, while break
// lets it through.
LRESULT DocWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    VwPort* port = Port_FromWindow(window);
    Document* document = Document_FindByWindow(port);
    if (document && NeedsHoverCleared(message, wParam)) ClearHoverEverywhere();
    switch (message) {
    case WM_CREATE: {
        // For an MDI child lpCreateParams points to the MDICREATESTRUCT, whose lParam carries the
        // port chosen by the creator. Messages sent before this one, such as WM_NCCREATE, come
        // before handle and port are tied together.
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        const auto* mdi = create ? static_cast<const MDICREATESTRUCTA*>(create->lpCreateParams) : nullptr;
        if (auto* created = mdi ? reinterpret_cast<VwPort*>(mdi->lParam) : nullptr) {
            SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
            created->window = window;
        }
        return 0;
    }
    case WM_DESTROY: {
        const LRESULT result = DefMDIChildProcA(window, message, wParam, lParam);
        // Tested after the default handling, so a front port that another window has set in the
        // meantime is left alone.
        if (port && App_ExplicitFrontPort() == port) App_SetExplicitFrontPort(nullptr);
        CommandHandler_InvalidateMenus();
        return result;
    }
    case WM_SIZE:
        if (port && wParam != SIZE_MINIMIZED) {
            // Only the visible top window decides the shared flag. WM_SHOWWINDOW reads it to
            // maximize the next document shown.
            if (IsTopChild(window) && IsWindowVisible(window)) DocWindows_Maximized = IsZoomed(window) != 0;
            if (document && !App_IsMainWindowHidden()) {
                DocWindow_UpdateScrollBars(document);
                CommandHandler_InvalidateMenus();
            }
        }
        // DefMDIChildProcA must see WM_SIZE, as it does the MDI work for a maximized child.
        break;
    case WM_SETFOCUS:
        if (port && IsWindowVisible(window) && port->windowKind != kWindowCreating) DocWindow_Activate(port);
        break;
    case WM_KILLFOCUS:
        if (port) Event_ReleaseCapture(port);
        return 0;
    case WM_PAINT:
        Paint(window, port);
        return 0;
    case WM_CLOSE:
        if (document) Err_ReportIfError(kAlertStop, DocWindow_CloseCommand(port));
        // The default handling would destroy the window at once. Returning here leaves that to
        // DocWindow_CloseCommand, so a refused close keeps the window.
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased though nothing was drawn, so WM_PAINT has to cover the
        // whole invalid area.
        return 1;
    case WM_SHOWWINDOW:
        // Maximized after it is shown: showing it again from here would nest the message.
        if (document && wParam && DocWindows_Maximized && App_MdiClient())
            PostMessageA(App_MdiClient(), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(window), 0);
        if (document) Automation_DocumentShown(document, wParam != 0);
        break;
    case WM_SETCURSOR:
        return SetCursorMessage(window, document, port, wParam, lParam);
    case WM_MOUSEACTIVATE:
        if (port) {
            VwPortDC dc(port);
            // Leads to WM_SETFOCUS, whose case activates the document. MA_ACTIVATE then lets the
            // press itself come through.
            SetFocus(window);
        }
        return MA_ACTIVATE;
    case WM_CHILDACTIVATE: {
        ChildActivate(window, document, port);
        const LRESULT result = DefMDIChildProcA(window, message, wParam, lParam);
        HWND client = App_MdiClient();
        if (client && IsZoomed(GetWindow(client, GW_CHILD)))
            RedrawWindow(client, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
        Frame_AskToRaisePalettes();
        return result;
    }
    case WM_GETMINMAXINFO:
        if (document && document->IsInPlaceActive()) {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            // Lets the window grow past the screen-based limit that Windows sets by default.
            info->ptMaxSize = info->ptMaxTrackSize = POINT{15000, 15000};
            return 0;
        }
        break;
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(DocumentIcon(document));
    case WM_WINDOWPOSCHANGED:
        WindowPosChanged(window, lParam);
        break;
    case WM_INPUTLANGCHANGEREQUEST:
        // The default procedure accepts the new input language; returning 0 refuses it. So the
        // language can change only under the type tool.
        if (ToolState().type == TypeToolText) return DefWindowProcA(window, message, wParam, lParam);
        return 0;
    case WM_INPUTLANGCHANGE:
        if (document && document->ActiveText())
            Document_TextInputLanguageChanged(document, reinterpret_cast<HKL>(lParam), static_cast<uint8_t>(wParam));
        return 0;
    case WM_IME_NOTIFY:
        if (wParam == IMN_SETOPENSTATUS && document && document->ActiveText() && ToolState().type == TypeToolText)
            Document_TextInputMethodChanged(document);
        DefMDIChildProcA(window, message, wParam, lParam);
        return 0;
    case WM_NCHITTEST:
        return SizeBoxHitTest(window, lParam);
    case WM_NCLBUTTONDOWN:
        if (App_HelpMode && Help_TopicForHitTest(static_cast<int32_t>(wParam))) return 0;
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_IME_CHAR:
        if (document && port) {
            const bool handled = DocWindow_KeyMessage(window, document, port, message, wParam, lParam);
            {
                VwPortDC dc(port);
                AdjustCursor(document, port);
            }
            // Keys not handled must go on, or Alt with a menu letter would stop working.
            if (handled) return 0;
        }
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (port) {
            VwPortDC dc(port);
            AdjustCursor(document, port);
        }
        // Windows opens the menu bar from the default handling of WM_SYSKEYUP when Alt is pressed
        // and released alone, so returning here prevents that.
        return 0;
    case WM_COMMAND:
        Command(document, port, wParam);
        return 0;
    // While the drawing is active in place, the container's frame hands the document window the
    // messages of the drawing's menus in the shared menu.
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
        if (!document || !document->IsInPlaceActive()) break;
        Doc_UpdateInPlaceMenus(document);
        return 0;
    case WM_MEASUREITEM:
        if (Menus_OnMeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam))) return TRUE;
        break;
    case WM_DRAWITEM:
        if (Menus_OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (document) Scroll(document, reinterpret_cast<HWND>(lParam), LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam)));
        return 0;
    case WM_MOUSEMOVE:
        if (document && port) {
            // The ruler marks follow the pointer only while the rulers show.
            if (Document_WindowFields(document)->rulers) {
                const Point origin = Port_GetOrigin(port);
                Document_TrackCrossHair(*document, LOWORD(lParam) + origin.h, HIWORD(lParam) + origin.v);
            }
            DocWindow_PointerMoved(document, lParam);
            // Told when the pointer leaves the window, so that the highlight goes with it.
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
            // One request yields one WM_MOUSELEAVE, so it is renewed with every move.
            TrackMouseEvent(&track);
        }
        return 0;
    case WM_MOUSELEAVE:
        // The pointer is over no object of the window now: the highlight goes, and a key typed
        // next acts on the selection or on nothing.
        if (document) {
            document->ChangeHover(nullptr);
            document->SetLastHoverObject(nullptr);
        }
        return 0;
    case WM_LBUTTONDOWN:
        if (!document || !port) return 0;
        return LeftButtonDown(window, document, port, lParam);
    case WM_LBUTTONUP:
        if (port) Event_ReleaseCapture(port);
        return 0;
    case WM_RBUTTONDOWN:
        if (document && App_InMenuLoop) SendMessageA(window, WM_CANCELMODE, 0, 0);
        if (document) {
            POINT at{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
            ClientToScreen(window, &at);
            // POINT holds x before y and Point holds v before h, hence the swap.
            Err_ReportIfError(kAlertStop, ContextMenu_Show(document, Point{at.y, at.x}));
        }
        return 0;
    case WM_MOUSEWHEEL:
        if (document) Wheel(document, wParam);
        return 0;
    case WM_ENTERMENULOOP:
        App_InMenuLoop = true;
        break;
    case WM_EXITMENULOOP:
        App_InMenuLoop = false;
        break;
    case WM_QUERYNEWPALETTE:
        RealizeDocumentPalette(window, port, true);
        return 0;
    case WM_PALETTECHANGED:
        // The window that changed the palette gets this message too. Answering its own change
        // would realise again without end.
        if (reinterpret_cast<HWND>(wParam) != window) RealizeDocumentPalette(window, port, false);
        return 0;
    default:
        break;
    }
    return DefMDIChildProcA(window, message, wParam, lParam);
}

} // namespace

RGBColor Color_ButtonFace = FromColorRef(0xC0C0C0);
RGBColor Color_Light = FromColorRef(0xFFFFFF);
RGBColor Color_Shadow = FromColorRef(0x909090);
RGBColor Color_Black = FromColorRef(0x000000);
// A COLORREF keeps red in its lowest byte, so this value is full red, not blue.
RGBColor Color_ActiveCaption = FromColorRef(0x0000FF);
RGBColor Color_ActiveCaptionGradient = FromColorRef(0x0000FF);

// One set of hooks exists, made on the first call, so it is ready even during static
// initialisation elsewhere. Command tests each hook before using it.
DocWindowMenuServices& DocWindow_MenuServices() {
    static DocWindowMenuServices services;
    return services;
}

void InterfaceColors_Refresh() {
    Color_ButtonFace = FromColorRef(GetSysColor(COLOR_BTNFACE));
    Color_ActiveCaption = FromColorRef(GetSysColor(COLOR_ACTIVECAPTION));
    // Stays FALSE if the query fails, and the gradient then ends in white.
    BOOL gradient = FALSE;
    SystemParametersInfoA(SPI_GETGRADIENTCAPTIONS, 0, &gradient, 0);
    Color_ActiveCaptionGradient = FromColorRef(gradient ? GetSysColor(COLOR_GRADIENTACTIVECAPTION) : 0xFFFFFF);
}

LRESULT CALLBACK DocWindow_Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A tool or key that fails half-way leaves its changes in the step still open: they go.
    return Window_RunGuarded([&] { return DocWindowMessage(window, message, wParam, lParam); },
                             [&] {
                                 // Looked up at the time of the failure, because the handling may
                                 // have closed the document; then there is nothing to roll back.
                                 Document* document = Document_FindByWindow(Port_FromWindow(window));
                                 if (document) Undo_RollBack(document, document->UndoDepth());
                             });
}

void DocWindow_InstallPressReport() {
    // The handler captures nothing, so it stays valid after this function returns.
    Tool_PressServices().pressFailed = [](const std::string& action) {
        Window_ReportFailure(Err_OfCaughtFailure(action));
    };
}

LRESULT CALLBACK InvisibleWindow_Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Window_RunGuarded([&]() -> LRESULT {
        VwPort* port = Port_FromWindow(window);
        if (message == WM_CLOSE) {
            // Closes the document directly, not through DocWindow_CloseCommand. The message is
            // used up even without a document, so DefWindowProcA doesn't destroy the window.
            if (Document* document = Document_FindByWindow(port)) DocWindow_Close(document);
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    });
}
