// Dynamic libraries for portable code: load a shared library by path, find an
// exported function by name, unload it (LoadLibrary/GetProcAddress/FreeLibrary
// on Windows, dlopen/dlsym/dlclose on POSIX).
#pragma once

namespace host {

// A loaded library, or null when the file cannot be loaded.
void* LoadDynamicLibrary(const char* path);
// The address of an export, or null when the library has none of that name.
void* FindDynamicSymbol(void* library, const char* name);
void FreeDynamicLibrary(void* library);

} // namespace host
