/*
 * Loads a library from a folder beside the program on first demand, looks up its entry points and
 * keeps the result in one static record. EnsurePropertyInterface also initialises the library,
 * while BindPropertyInterface only loads and resolves it. The module pointer doubles as the bound
 * flag: it is set only once all entry points are found, and PropertyInterface_Release clears it so
 * that a later call binds afresh.
 */
#include "analysis/PropertyInterfaceBinding.h"

#include <windows.h>

#include <memory>

#include "core/host/dynlib.h"
#include "framework/ResourceStrings.h"

namespace {

constexpr int16_t kStringInterfaceFolder = 1500;   // "NALVEX"
constexpr int16_t kStringInterfaceLibrary = 1501;  // "VH_INTER.DLL"
constexpr int16_t kStringEstimationLibrary = 1502; // "Tesmadin.DLL"

// While module is null, the path and the entries hold their empty defaults. testFolder is
// separate: it survives a release, and null means the executable's own folder.
struct Binding {
    void* module = nullptr;
    std::string libraryPath;
    PropertyInterfaceEntries entries;
    std::unique_ptr<std::string> testFolder;
};

Binding& BindingState() {
    static Binding binding;
    return binding;
}

std::string InterfaceProgramFolder() {
    if (BindingState().testFolder) return *BindingState().testFolder;
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A result of MAX_PATH means the path was cut short, so it is refused like a failure.
    if (n == 0 || n >= MAX_PATH) return std::string();
    const std::string file(path, n);
    return file.substr(0, file.rfind('\\') + 1);
}

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

template <typename Entry> bool Resolve(void* module, const char* name, Entry& entry) {
    entry = reinterpret_cast<Entry>(host::FindDynamicSymbol(module, name));
    return entry != nullptr;
}

// Stops at the first name not found, which leaves e partly filled; on false the caller must
// discard it.
bool ResolveAll(void* module, PropertyInterfaceEntries& e) {
    return Resolve(module, "dll_init", e.init) && Resolve(module, "dll_close", e.close) &&
           Resolve(module, "QP_PostRequest_full", e.postFull) &&
           Resolve(module, "QP_QueryRequest_full", e.queryFull) &&
           Resolve(module, "QP_CancelRequest", e.cancel) &&
           Resolve(module, "QP_GenerateFullReport_from_mol", e.reportFromMolfile);
}

} // namespace

void* BindPropertyInterface() {
    Binding& state = BindingState();
    if (state.module) return state.module;
    std::string folderName, libraryName, estimationName;
    Rsrc_GetString(folderName, kStringInterfaceFolder);
    Rsrc_GetString(libraryName, kStringInterfaceLibrary);
    Rsrc_GetString(estimationName, kStringEstimationLibrary);
    if (folderName.empty() || libraryName.empty() || estimationName.empty()) return nullptr;
    std::string folder = InterfaceProgramFolder();
    if (folder.empty()) return nullptr;
    folder += folderName + "\\";
    const std::string library = folder + libraryName;
    if (!FileExists(library)) return nullptr;
    // By its full path: its own dependencies resolve from its folder, and the process's
    // current directory is never changed.
    void* module = host::LoadDynamicLibrary(library.c_str());
    if (!module) return nullptr;
    // Resolved into a local, so a library lacking an entry point leaves the shared state
    // untouched.
    PropertyInterfaceEntries entries;
    if (!ResolveAll(module, entries)) {
        host::FreeDynamicLibrary(module);
        return nullptr;
    }
    state.module = module;
    state.entries = entries;
    state.libraryPath = folder + estimationName;
    return module;
}

bool EnsurePropertyInterface() {
    Binding& state = BindingState();
    if (state.module) return true;
    if (!BindPropertyInterface()) return false;
    // Without its database the estimation library still answers estimates; the status is not
    // looked at.
    state.entries.init(state.libraryPath.c_str());
    return true;
}

const PropertyInterfaceEntries* PropertyInterface_Entries() {
    return BindingState().module ? &BindingState().entries : nullptr;
}

const std::string& PropertyLibraryPath() {
    return BindingState().libraryPath;
}

void PropertyInterface_Release() {
    Binding& state = BindingState();
    if (!state.module) return;
    // The close call needs the library still loaded, and the entries point into it, so they are
    // wiped once it is gone.
    state.entries.close();
    host::FreeDynamicLibrary(state.module);
    state.module = nullptr;
    state.entries = PropertyInterfaceEntries{};
    state.libraryPath.clear();
}

void PropertyInterface_SetProgramFolderForTests(const std::string* folder) {
    // Without the release, the next bind would return the loaded module and ignore the new folder.
    PropertyInterface_Release();
    BindingState().testFolder.reset(folder ? new std::string(*folder) : nullptr);
}
