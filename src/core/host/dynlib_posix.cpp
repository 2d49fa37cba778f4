/*
 * Loads, searches and unloads shared libraries through the dlfcn calls, with null arguments
 * stopped before they get there.
 */
#include "core/host/dynlib.h"

#include <dlfcn.h>

namespace host {

void* LoadDynamicLibrary(const char* path) {
    // RTLD_NOW makes unresolved symbols fail the load itself, not a later call.
    return path ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr;
}

void* FindDynamicSymbol(void* library, const char* name) {
    return library ? dlsym(library, name) : nullptr;
}

void FreeDynamicLibrary(void* library) {
    if (library) dlclose(library);
}

} // namespace host
