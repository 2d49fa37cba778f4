// The document windows' entries, filled in by the shell.
#include "app/DocumentWindows.h"

// Passes each document window call on to a function pointer held in one shared table. The entry is
// read anew at every call, so installing or replacing one takes effect from the next call on. The
// table and the hot key handler are built on first use, so they can be filled during static
// initialization.
bool DocWindows_Maximized = false;

DocumentWindowServices& DocWindows_Services() {
    static DocumentWindowServices services;
    return services;
}

OSErr DocWindows_NewDocument(Document*& out, const ShortRect* placement, int16_t windowKind, int32_t documentKind) {
    if (auto make = DocWindows_Services().newDocument) return make(out, placement, windowKind, documentKind);
    // Clears the result so that a caller who ignores the status does not go on with a stale
    // pointer.
    out = nullptr;
    return paramErr;
}

OSErr DocWindows_OpenFile(Document*& out, const VwFileSpec& spec, int32_t mode, uint32_t assumedType) {
    if (auto open = DocWindows_Services().openFile) return open(out, spec, mode, assumedType);
    out = nullptr;
    return paramErr;
}

OSErr DocWindows_OpenCommand(Document* document, bool insert) {
    auto open = DocWindows_Services().openCommand;
    return open ? open(document, insert) : paramErr;
}

void DocWindows_Select(VwPort* port) {
    if (auto select = DocWindows_Services().select) select(port);
}

OSErr DocWindows_Close(Document* document) {
    auto close = DocWindows_Services().close;
    return close ? close(document) : paramErr;
}

void DocWindows_UpdateScrollBars(Document* document) {
    if (auto update = DocWindows_Services().updateScrollBars) update(document);
}

void DocWindows_PageChanged(Document* document) {
    if (auto changed = DocWindows_Services().pageChanged) changed(document);
}

void DocWindows_ApplyScrollOrigin(Document* document) {
    if (auto apply = DocWindows_Services().applyScrollOrigin) apply(document);
}

OSErr DocWindows_PrintAllPages(Document* document) {
    auto print = DocWindows_Services().printAllPages;
    return print ? print(document) : paramErr;
}

// Returns a reference, so the same call serves to install the handler and to read it; callers test
// for null before calling through it.
DocHotKeyHandler& DocWindow_HotKeyHandler() {
    static DocHotKeyHandler handler = nullptr;
    return handler;
}
