// The Win32 side of the dynamic-library services. A library's own dependencies
// resolve from its folder first (LOAD_WITH_ALTERED_SEARCH_PATH).
#include <windows.h>

#include "core/host/dynlib.h"

namespace host {

void* LoadDynamicLibrary(const char* path) {
    if (!path) return nullptr;
    // The altered search order needs a full path.
    char full[MAX_PATH];
    const DWORD n = GetFullPathNameA(path, MAX_PATH, full, nullptr);
    if (n == 0 || n >= MAX_PATH) return nullptr;
    return reinterpret_cast<void*>(LoadLibraryExA(full, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

void* FindDynamicSymbol(void* library, const char* name) {
    if (!library) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void FreeDynamicLibrary(void* library) {
    if (library) FreeLibrary(static_cast<HMODULE>(library));
}

} // namespace host
