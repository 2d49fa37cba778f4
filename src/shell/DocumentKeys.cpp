// The keys of the document window.
#include "shell/DocumentKeys.h"

#include <algorithm>
#include <string>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/WindowFields.h"
#include "framework/Control.h"
#include "framework/Port.h"
#include "framework/ToolboxShims.h"
#include "framework/portable/InputCodes.h"
#include "framework/portable/TickCount.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "shell/AppMain.h"
#include "app/CommandRegistry.h"
#include "shell/DocWindow.h"
#include "app/DocumentBinding.h"
#include "shell/Help.h"
#include "shell/OleServing.h"
#include "app/Messages.h"
#include "shell/SelectionMover.h"
#include "text/SVText.h"
#include "text/TextEditing.h"
#include "text/TextNavigation.h"
#include "text/portable/Ter.h"
#include "framework/CommandIds.h"

namespace {

// The arrows must stay consecutive, kLeft 28 to kDown 31, because DocWindow_HandleKey tests for
// them as a range. kClear is 27, the code WM_CHAR carries for Escape, so DocWindow_KeyMessage has
// to translate that character to kEscape.
enum Key : int32_t {
    kBackspace = 8, kTab = 9, kEnter = 13, kEnterAlt = 3, kEnd = 23, kHome = 24, kPageUp = 21, kPageDown = 22,
    kEscape = 26, kClear = 27, kLeft = 28, kRight = 29, kUp = 30, kDown = 31, kDelete = 127,
};
constexpr int32_t kKeysBeepTicks = 5;
constexpr int16_t kHelpFile = 800;
constexpr int16_t kAlertContextDocument = 2;

bool Down(int vk) { return GetKeyState(vk) < 0; }

// Keys for the text being edited; 0 always.
OSErr TextKey(Document* document, SVText* text, int32_t key, bool shift, bool alt) {
    SVDrawing* drawing = text->GetDrawing();
    switch (key) {
    case kEscape:
        Drawing_CommitTextEdit(drawing);
        return 0;
    case kEnter:
    case kEnterAlt:
        // The name of an alternative group is one line: Return ends it.
        if (text->IsAltGroup() ||
            (!alt && (text->IsLabel() ? Prefs_App().labelOptionReturn : Prefs_App().captionOptionReturn))) {
            // Alt goes past the preference: Alt+Enter still reaches the typing code in a label or
            // caption whose option makes plain Enter end the editing.
            Drawing_CommitTextEdit(drawing);
            return 0;
        }
        break;
    case kTab:
        Drawing_MoveEditToNeighbour(drawing, shift ? kLeft : kRight);
        return 0;
    case kDelete:
    case kBackspace:
        // The selection may run backwards, so its ends are sorted, and a closing '\r' is not
        // counted. For "abc\r" the length is 3: Delete with the caret at 3 and Backspace with it
        // at 0 only beep. A selected range goes on to the deletion wherever it lies.
        if (Ter* ter = Document_TextEngine(document)) {
            const int32_t s = std::min(ter->SelectionStart(), ter->SelectionEnd());
            const int32_t e = std::max(ter->SelectionStart(), ter->SelectionEnd());
            std::string characters = ter->GetText();
            if (!characters.empty() && characters.back() == '\r') characters.pop_back();
            // Past either end of the text there is nothing to delete.
            if (s == e && ((key == kDelete && s >= static_cast<int32_t>(characters.size())) ||
                           (key == kBackspace && e == 0))) {
                Sound_SysBeep(kKeysBeepTicks);
                return 0;
            }
        }
        break;
    default:
        break;
    }
    Document_TextEditKey(document, key, shift, false);
    return 0;
}

void ScrollToEnd(Document* document, bool end) {
    DocWindowFields* fields = Document_WindowFields(document);
    if (!fields) return;
    // Home takes both bars to their minimum, End to their maximum. A window may lack either bar,
    // and the origin is applied once, after both are set.
    for (VwControl* bar : {fields->vScroll, fields->hScroll}) {
        if (!bar) continue;
        int32_t min = 0, max = 0;
        bar->GetRange(min, max);
        bar->SetValue(end ? max : min);
    }
    DocWindow_ApplyScrollOrigin(document);
    if (document->Port() && document->Port()->window) InvalidateRect(document->Port()->window, nullptr, FALSE);
}

OSErr SelectionKey(Document* document, SvSelection& selection, int32_t key, bool alt) {
    switch (key) {
    case kBackspace:
    case kClear:
    case kDelete:
        return CommandHandler_Dispatch(kCmdClear, document);
    case kEscape: {
        Document_EndTextEditing(document);
        if (!selection.Members().empty()) {
            // The frame has to be taken while the selection still has members to measure.
            if (SVDrawing* drawing = selection.FirstObjectDrawing()) document->InvalidateRect(drawing->SelectionFrame());
            document->UnselectAllQuietly();
            if (document->Port() && document->Port()->window) InvalidateRect(document->Port()->window, nullptr, FALSE);
        }
        return 0;
    }
    case kLeft:
    case kRight:
    case kUp:
    case kDown:
        // An active curve can bring an arrow here with no members selected; nothing is nudged
        // then. The arrow still counts as handled, as it does when the document cannot change, and
        // does not go on to the hot key handler.
        if (!selection.Members().empty() && Document_CanChange(document))
            Selection_Nudge(selection.GetDrawing(), key, alt, Time_TickCount());
        return 0;
    default:
        return DocWindow_HotKeyHandler() ? DocWindow_HotKeyHandler()(document, key) : 0;
    }
}

// A key may change the drawing without a command (nudging the selection, a hot key, typing in a
// caption): a container that holds it hears of the change as after a press.
void AfterKey(OSErr status, Document* document) {
    if (status != 0) Err_Alert(kAlertContextDocument, status, document ? document->CurrentDrawing() : nullptr);
    CommandHandler_InvalidateMenus();
    if (document && Document_IsOpen(document)) OleDoc_NotifyExtentChanged(document);
}

} // namespace

// The first match wins: Control combinations, the text being edited, window scrolling, the
// selection, then the hot key handler. Changing the order changes what a key means: Home belongs
// to the text during editing and scrolls the window otherwise, and Delete reaches kCmdClear only
// with a selection or an active curve.
OSErr DocWindow_HandleKey(int32_t key, bool repeat, bool control, bool shift, bool alt) {
    Document* document = Document_FindByWindow(Doc_GetFrontWindow());
    if (!document) return 0;
    SVText* text = document->ActiveText();
    if (control) {
        // Auto-repeat is dropped, so holding the keys down does not keep toggling the tool or
        // moving the editing.
        if (repeat) return 0;
        if ((key & 0xFF) == kTab) {
            Document_ToggleSelectionTool(document);
        } else if (text) {
            // Control with Enter or an arrow moves in-place editing to the neighbouring text.
            const int32_t code = (key & 0xFF) == kEnter ? (shift ? kUp : kDown) : (key & 0xFF);
            // Control+Enter has become kDown (31), with Shift kUp (30), and both pass this test. A
            // Control letter such as Control+A, code 1, falls outside and does nothing.
            if (code >= kLeft && code <= kDown) Drawing_MoveEditToNeighbour(text->GetDrawing(), code);
        }
        return 0;
    }
    if (text) return TextKey(document, text, key, shift, alt);
    switch (key) {
    case kHome:
    case kEnd:
        ScrollToEnd(document, key == kEnd);
        return 0;
    case kPageUp:
    case kPageDown:
        if (DocWindowFields* fields = Document_WindowFields(document); fields && fields->vScroll) {
            // These arguments are not Key values: Page Up, key 21, passes 22, and Page Down, key
            // 22, passes 23.
            DocWindow_ScrollAction(fields->vScroll, key == kPageUp ? 22 : 23);
            DocWindow_ApplyScrollOrigin(document);
        }
        return 0;
    default:
        break;
    }
    SVDrawing* drawing = document->CurrentDrawing();
    SvLassoedOnly* selection = drawing ? Drawing_UserSelection(drawing, true) : nullptr;
    if (selection && (!selection->Members().empty() || selection->ActiveCurve()))
        return SelectionKey(document, *selection, key, alt);
    return DocWindow_HotKeyHandler() ? DocWindow_HotKeyHandler()(document, key) : 0;
}

// Key-down messages serve the keys that produce no character, such as the arrows and Delete. For
// letters, Backspace and plain Enter they return false, and the key is handled when it arrives as
// WM_CHAR. Both ways lead through DocWindow_HandleKey to AfterKey.
bool DocWindow_KeyMessage(HWND window, Document* document, VwPort* port, UINT message, WPARAM wParam,
                          LPARAM lParam) {
    (void)window;
    // Bit 30 of lParam is set when the key was already down, which marks auto-repeat.
    const bool repeat = (lParam & (1 << 30)) != 0;
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        const bool alt = Down(VK_MENU), control = Down(VK_CONTROL);
        switch (wParam) {
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_HOME:
        case VK_END:
        case VK_DELETE:
            break;
        case VK_TAB:
            if (alt != control) return false;
            break;
        case VK_RETURN:
            // Plain Enter is left to arrive as a character. Alt+Enter must be taken here, because
            // the character branch passes alt as false.
            if (!alt && !control) return false;
            break;
        case VK_F1:
            if (Down(VK_SHIFT)) {
                App_HelpMode = true;
                if (App_HelpCursor) SetCursor(App_HelpCursor);
            } else {
                Help_Show(kHelpFile, kHelpContents, 0);
            }
            return true;
        case VK_ESCAPE:
            if (!App_HelpMode) return false;
            App_HelpMode = false;
            return true;
        default:
            return false;
        }
        const int32_t key = Event_KeyCodeFromVirtualKey(static_cast<int32_t>(wParam));
        VwPortDC dc(port);
        AfterKey(DocWindow_HandleKey(key, repeat, control, Down(VK_SHIFT), alt), document);
        return true;
    }
    if (message == WM_CHAR || message == WM_IME_CHAR) {
        int32_t c = static_cast<int32_t>(wParam & 0xFFFF);
        if (c == kTab) return ToolState().type != TypeToolText;
        // Untranslated, 27 would be read as kClear, and Escape would delete the selection instead
        // of dropping it.
        if (c == 27) c = kEscape;
        if (c == 10) c = kEnter;
        // Bit 29 is set while Alt is held. AltGr reports Control and Alt together, so testing the
        // bit lets a character typed with AltGr count as text, not as a Control combination.
        const bool control = Down(VK_CONTROL) && (message == WM_IME_CHAR || (lParam & (1 << 29)) == 0);
        VwPortDC dc(port);
        AfterKey(DocWindow_HandleKey(c, repeat, control, Down(VK_SHIFT), false), document);
        return true;
    }
    return false;
}
