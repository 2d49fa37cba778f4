// Document windows: the window procedure of class "VHWDocument" (MDI children of the frame) and
// of class "VHWInvisible" (hidden windows of documents opened for printing, automation or DDE);
// the making, opening, activating, closing and re-reading of documents with their windows; and
// the page extent, magnification limits, scroll bars and window furniture of a document window.
//
// A left-button press in the front document window goes, after the margin clicks, to the editing
// layer's Tool_MouseDown (document, press point in port pixels, click count, still down, Shift,
// Alt, Control). Drawing during a drag goes through the document's window port (Document::Port)
// with its scroll origin; what the drag uncovers is put back with Document_Update (WindowUpdate.h)
// from the offscreen image.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "app/DocumentWindows.h"
#include "app/FrontWindow.h"
#include "drawing/DocumentExtent.h"
#include "drawing/WindowFields.h"
#include "framework/portable/Color.h"
#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class Document;
class SVDrawing;
class VwControl;
class VwFileSpec;
class VwPort;
struct SettingsRecord;

// --- Window procedures (DocWindowProc.cpp) ------------------------------------------------
LRESULT CALLBACK DocWindow_Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK InvisibleWindow_Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Has a press that fails in a document window (its changes already taken back) reported in an
// alert naming the tool's action and the reason, as a failed command is.
void DocWindow_InstallPressReport();

// Set by the frame when a document is chosen from the Window menu; read at WM_CHILDACTIVATE.
extern bool DocWindow_SelectOnActivate;

// Interface colours that palettes and dialogs draw with.
extern RGBColor Color_ButtonFace;
extern RGBColor Color_Light;
extern RGBColor Color_Shadow;
extern RGBColor Color_Black;
extern RGBColor Color_ActiveCaption;
extern RGBColor Color_ActiveCaptionGradient;
void InterfaceColors_Refresh();

// What the document window asks of the menu layer for a command id: the kind of the menu that
// holds it (-1 when no menu holds it; 15 is the Window menu) and the note of the last chosen
// command of that menu. Empty entries: every id counts as held by an ordinary menu.
struct DocWindowMenuServices {
    int32_t (*menuKindOf)(uint16_t commandId) = nullptr;
    void (*noteLastChosen)(uint16_t commandId) = nullptr;
};
DocWindowMenuServices& DocWindow_MenuServices();

// --- Lifecycle (DocWindowLifecycle.cpp) ---------------------------------------------------
constexpr int16_t kMsgSaveChanges = 552;    // "Save changes to ... "^0" before ^1?"
constexpr int16_t kMsgClosingWindow = 15;   // "closing the window"
constexpr int16_t kMsgQuitting = 16;        // "quitting"
constexpr int16_t kMsgDiscardChanges = 571; // "Discard changes to "^0"?" Revert / Cancel
constexpr uint32_t kSaveYes = 0x79657320;   // 'yes '
constexpr uint32_t kSaveNo = 0x6E6F2020;    // 'no  '
constexpr uint32_t kSaveAsk = 0x61736B20;   // any other code asks
constexpr int32_t kDocumentKindNoScrollBars = 3;

OSErr DocWindow_NewDocument(Document*& out, const ShortRect* placement, int16_t windowKind, int32_t documentKind);
OSErr DocWindow_NewFromStyleSheet(Document*& out, const ShortRect* placement, int16_t windowKind,
                                  int32_t documentKind);
OSErr DocWindow_CreateDocument(Document*& out, const ShortRect* placement, int16_t windowKind,
                               int32_t documentKind, const SettingsRecord* settings);
void DocWindow_CreateWindow(Document* document, const ShortRect* placement, int16_t windowKind,
                            const char* title, const SettingsRecord* settings);
OSErr DocWindow_ChangeKind(Document* document, int16_t newKind, const char* title);
// Modes: 0 open and show, 1 open behind the front window, 2 open invisibly.
OSErr DocWindow_OpenFile(Document*& out, const VwFileSpec& spec, int32_t mode, uint32_t assumedType);
// The Open command, or Insert Graphic with the insert flag: the open dialog in the remembered
// folder (the user's documents folder at first); with the flag the file's objects are inserted
// into the document's current drawing and selected.
OSErr DocWindow_OpenCommand(Document* document, bool insert);
// The open dialog: the chosen file and the read-only choice; -128 when cancelled. Tests put a
// script in its place.
using OpenDialogFunction = OSErr (*)(const std::string& folder, bool insert, VwFileSpec& chosen, bool& readOnly);
OpenDialogFunction& DocWindow_OpenDialog();
OSErr Document_Revert(Document* document);
void DocWindow_Select(VwPort* port);
void DocWindow_Activate(VwPort* port);
void DocWindow_Deactivate(VwPort* port);
// The document window of the port gives way to another: the edit of its text and its hover end,
// it draws itself inactive, and the menus are refreshed for the front document.
void DocWindow_DeactivateFront(VwPort* port);
void DocWindow_DrawInactive(VwPort* port);
OSErr DocWindow_CloseCommand(VwPort* port);
OSErr DocWindow_CloseAll(VwPort* port);
OSErr Document_CloseWithPrompt(Document* document, int16_t actionStringId, uint32_t savingOption);
// 6 yes, 7 no, 2 cancel.
int32_t Document_AskSaveChanges(Document* document, int16_t actionStringId);
OSErr DocWindow_Close(Document* document);
// Gives the layers below the shell the making, opening, selecting and closing of document windows
// and their scroll bars (App_RegisterWindowClasses does it).
void DocWindow_InstallServices();
void Doc_DeleteContents(Document* document);
int16_t Document_SelectDefaultTool(Document* document, int16_t windowKind);

// What the lifecycle asks of the file and OLE layers. Empty entries: a read that fails with -43,
// a save that fails with -50 (the close then stops), no drop target.
struct DocWindowFileServices {
    OSErr (*openFile)(Document* document, const VwFileSpec& spec, bool keep, uint32_t assumedType) = nullptr;
    OSErr (*save)(Document* document) = nullptr;
};
DocWindowFileServices& DocWindow_FileServices();

// --- Scrolling, extent and magnification (DocWindowScroll.cpp) ---------------------------
bool Document_HasScrollBars(const Document* document);
void DocWindow_ShowScrollBars(Document* document);
void DocWindow_CreateScrollBars(Document* document);
void DocWindow_UpdateScrollBars(Document* document);
bool DocWindow_LayoutScrollBars(Document* document, int32_t width, int32_t height);
void DocWindow_Relayout(Document* document);
Point DocWindow_ComputeMaxContentSize(Point& out, VwPort* port);
void DocWindow_PageChanged(Document* document);
void DocWindow_DrawFrame(Document* document);
void DocWindow_ResetFrameClip(Document* document, bool keepCorner);
// The scroll bars' action: arrows step 10 pixels, pages half the window less 15; a bar at its end
// does nothing, and a thumb drag repaints the whole window.
void DocWindow_ScrollAction(VwControl* control, int16_t part);
// Brings the port's origin to the current drawing's scroll origin.
void DocWindow_ApplyScrollOrigin(Document* document);
