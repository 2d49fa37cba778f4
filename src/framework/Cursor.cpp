/*
 * Turns a cursor id into a system cursor and makes it current. Cursor_Set goes through CursorOf,
 * which takes the three standard ids from the system and looks up the others in a cache,
 * converting a resource on the first miss. The cache, the last id and the loader are
 * function-local statics, created on first use.
 */
#include "framework/Cursor.h"

#include "framework/AppFrame.h"
#include "framework/TestSeams.h"
#include "framework/portable/ExitProcs.h"
#include "framework/portable/InputCodes.h"
#include "framework/portable/Status.h"

#include <map>

namespace {

std::map<int16_t, HCURSOR>& Cache() {
    static std::map<int16_t, HCURSOR> cache;
    return cache;
}

int16_t& LastId() {
    static int16_t id = 0;
    return id;
}

bool LoadFromProgram(int16_t id, std::vector<uint8_t>& out) {
    HINSTANCE instance = App_Instance();
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(id), "CURS");
    if (!found) return false;
    HGLOBAL loaded = LoadResource(instance, found);
    const auto* bytes = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
    if (!bytes) return false;
    // The locked bytes belong to the loaded module, so the caller gets its own copy.
    out.assign(bytes, bytes + SizeofResource(instance, found));
    return true;
}

CursorResourceLoader& Loader() {
    static CursorResourceLoader loader = LoadFromProgram;
    return loader;
}

// A failed conversion is not cached, so the next request for that id tries the loader again.
HCURSOR ConvertCURS(int16_t id) {
    std::vector<uint8_t> resource;
    if (!Loader()(id, resource)) return nullptr;
    CursorPlanes planes;
    if (!Cursor_PlanesFromCURS(resource.data(), resource.size(), GetSystemMetrics(SM_CXCURSOR),
                               GetSystemMetrics(SM_CYCURSOR), planes))
        return nullptr;
    HCURSOR cursor = CreateCursor(App_Instance(), planes.hotH, planes.hotV, planes.width, planes.height,
                                  planes.andPlane.data(), planes.xorPlane.data());
    if (!cursor) {
        OSErr_FromFailedCall(212);
        return nullptr;
    }
    // The test must come before the insertion: it registers the clean-up once for each filling of
    // the cache, and again if the cache is refilled after being disposed.
    if (Cache().empty()) App_AddExitProc(Cursor_DisposeCache);
    Cache()[id] = cursor;
    return cursor;
}

HCURSOR CursorOf(int16_t id) {
    switch (id) {
    case kCursorArrow:
        // Stock cursors are shared by the system and must not be destroyed, so they stay out of
        // the cache.
        return LoadCursorA(nullptr, IDC_ARROW);
    case kCursorIBeam:
        return LoadCursorA(nullptr, IDC_IBEAM);
    case kCursorWait:
        return LoadCursorA(nullptr, IDC_WAIT);
    default:
        break;
    }
    auto it = Cache().find(id);
    return it != Cache().end() ? it->second : ConvertCURS(id);
}

} // namespace

HCURSOR Cursor_Set(int16_t id) {
    // The replacement happens before the id is remembered, so Cursor_LastId answers 4 while busy,
    // not the id that was asked for.
    if (App_IsBusyCursorShowing()) id = kCursorWait;
    LastId() = id;
    HCURSOR cursor = CursorOf(id);
    // SetCursor is skipped when Ui_RecordCursor answers true, but the handle is still returned.
    if (cursor && !Ui_RecordCursor(id)) SetCursor(cursor);
    return cursor;
}

int16_t Cursor_LastId() {
    return LastId();
}

void Cursor_Init() {
    // Show count to 0: raised until it is not negative (or stops changing), then lowered.
    int count = ShowCursor(TRUE);
    // From a count of -3 the calls give -2, -1, 0. From 0 the first call gives 1 and the second
    // loop brings it back to 0.
    while (count < 0) {
        const int next = ShowCursor(TRUE);
        if (next == count) break;
        count = next;
    }
    while (count > 0)
        count = ShowCursor(FALSE);
    Cursor_Set(kCursorArrow);
}

void Cursor_Show() {
    ShowCursor(TRUE);
}
void Cursor_Hide() {
    ShowCursor(FALSE);
}

void Cursor_DisposeCache() {
    for (auto& entry : Cache())
        DestroyCursor(entry.second);
    // Clearing the map keeps later lookups from finding destroyed handles.
    Cache().clear();
}

// Null restores the program's own resources. Cursors already cached are kept, so a new loader
// affects only ids not yet converted.
void Cursor_SetResourceLoader(CursorResourceLoader loader) {
    Loader() = loader ? loader : LoadFromProgram;
}
