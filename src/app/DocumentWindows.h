// The document windows as the layers below the shell reach them: making, opening, bringing to the
// front and closing a document with its window, and bringing a window's scroll bars up to date.
// The shell installs the entries when it registers its window classes; until then the calls do
// nothing and those that answer a status answer paramErr.
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class Document;
class VwFileSpec;
class VwPort;

// The window kinds of a new document: an ordinary window, or a hidden one.
constexpr int32_t kWindowKindDocument = 11;
constexpr int32_t kWindowKindInvisible = 12;

struct DocumentWindowServices {
    OSErr (*newDocument)(Document*& out, const ShortRect* placement, int16_t windowKind,
                         int32_t documentKind) = nullptr;
    OSErr (*openFile)(Document*& out, const VwFileSpec& spec, int32_t mode, uint32_t assumedType) = nullptr;
    OSErr (*openCommand)(Document* document, bool insert) = nullptr;
    void (*select)(VwPort* port) = nullptr;
    OSErr (*close)(Document* document) = nullptr;
    void (*updateScrollBars)(Document* document) = nullptr;
    void (*pageChanged)(Document* document) = nullptr;
    void (*applyScrollOrigin)(Document* document) = nullptr;
    OSErr (*printAllPages)(Document* document) = nullptr;
};
DocumentWindowServices& DocWindows_Services();

// A new untitled document in a window of the kind (none: the placement the shell chooses).
OSErr DocWindows_NewDocument(Document*& out, const ShortRect* placement, int16_t windowKind, int32_t documentKind);
// Opens the file in a window. Modes: 0 open and show, 1 open behind the front window, 2 open
// invisibly.
OSErr DocWindows_OpenFile(Document*& out, const VwFileSpec& spec, int32_t mode, uint32_t assumedType);
// The Open command, or Insert Graphic with the insert flag.
OSErr DocWindows_OpenCommand(Document* document, bool insert);
// Brings the port's document window to the front and activates it.
void DocWindows_Select(VwPort* port);
// Closes the document and its window without asking.
OSErr DocWindows_Close(Document* document);
void DocWindows_UpdateScrollBars(Document* document);
// The page layout changed: the extent, the scroll bars and the window are brought up to date.
void DocWindows_PageChanged(Document* document);
// Brings the port's origin to the current drawing's scroll origin.
void DocWindows_ApplyScrollOrigin(Document* document);
// The print dialog for every page of the document and, confirmed, the print job.
OSErr DocWindows_PrintAllPages(Document* document);

// The document windows are shown maximized (remembered from the front child on every WM_SIZE).
extern bool DocWindows_Maximized;

// What a character typed into a document window does that the window itself has no use for (the
// hot keys). Empty: nothing.
using DocHotKeyHandler = OSErr (*)(Document* document, int32_t key);
DocHotKeyHandler& DocWindow_HotKeyHandler();
