// What the file commands ask of the layers around them; the shell, the text editor, the OLE
// server and the DDE layer install the entries.
#pragma once

#include <cstdint>

#include "framework/portable/FileType.h"
#include "framework/portable/Status.h"

class Document;
class VwFileSpec;

// What the file commands ask of the document windows, the OLE server and the DDE layer; an entry
// left empty takes the document windows' own operation (or the behaviour named beside it).
struct FileCommandServices {
    // New document window of a kind (none: a document linked into the list, untitled).
    OSErr (*newDocument)(Document** out, int32_t windowKind, int32_t documentKind) = nullptr;
    // Opens a file into a window (none: -50).
    OSErr (*openFile)(Document** out, const VwFileSpec& spec, int32_t mode, TypeCode type) = nullptr;
    OSErr (*openCommand)(Document* front) = nullptr;
    OSErr (*closeCommand)(Document* front) = nullptr;                      // none: close with the prompt
    OSErr (*closeAll)(Document* front) = nullptr;                          // none: close all with the prompt
    // Closes the document's window after the save prompt (none: an unchanged document closes, a
    // changed one is kept: -128, since nothing can ask the user).
    OSErr (*closeWithPrompt)(Document* document, int16_t actionStringId, uint32_t saveOption) = nullptr;
    OSErr (*revert)(Document* document) = nullptr;                         // none: 0
    void (*select)(Document* document) = nullptr;                          // bring to front
    void (*endTextEditing)(Document* document) = nullptr;
    // Last used stationery: true with its file when it exists.
    bool (*lastUsedStationery)(VwFileSpec& out) = nullptr;
    // OLE server state and control (none: started normally, no clients).
    int32_t (*launchMode)() = nullptr;
    bool (*userControl)() = nullptr;
    void (*setUserControl)(bool control, bool show) = nullptr;
    bool (*holdsExternalLock)() = nullptr;
    void (*releaseExternalLock)() = nullptr;
    bool (*clientsAlive)() = nullptr; // live OLE objects or a locked class factory
    // Embedded documents (none: not embedded): true when handled, with its status.
    bool (*embeddingSave)(Document* document, OSErr& status) = nullptr;
    bool (*embeddingSaveCopyAs)(Document* document, OSErr& status) = nullptr;
    bool (*embeddingRevert)(Document* document, OSErr& status) = nullptr;
    bool (*embeddingCloseForQuit)(Document* document, OSErr& status) = nullptr;
    void (*ddeReturnDocument)(Document* document) = nullptr;
    // The Save of a document: none: Save As for untitled documents, the writer for the others.
    OSErr (*saveCommand)(Document* document) = nullptr;
    // Palette placements and collections, clipboard flush (none: nothing).
    void (*savePalettePlacements)() = nullptr;
    void (*destroyPalettes)() = nullptr;
    void (*flushClipboard)() = nullptr;
    // Key state: true while Alt is down (none: the keyboard's).
    bool (*altDown)() = nullptr;
};
FileCommandServices& FileCommands_Services();
