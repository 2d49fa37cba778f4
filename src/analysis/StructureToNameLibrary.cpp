/*
 * Keeps one process-wide record of where the naming library was found, whether it loaded and which
 * entries it offers. A naming call first asks for the load, which in turn asks for the search, so
 * callers may start at any of the public functions. Both steps mark themselves done before they
 * run, so a failure is remembered as well as a success and is not retried until the record is
 * reset. Tests swap the searched folders by resetting that record.
 */
#include "analysis/StructureToNameLibrary.h"

#include <windows.h>

#include <memory>
#include <vector>

#include "core/host/dynlib.h"
#include "framework/FileSpec.h"
#include "framework/Registry.h"
#include "settings/Preferences.h"
#include "shell/Messages.h"

namespace {

constexpr const char* kRegisteredKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Yvtm.exe";
constexpr int16_t kOpenedVerb = 532;
constexpr OSErr kFileNotFound = -43;
constexpr OSErr kFileOperationFailed = 741;

using NameEntry = int32_t(__stdcall*)(const char*, const char*, const char*, char*, char*, char*, char*);
using VersionEntry = const char* (*)();

// The process-wide state of the search and the loading; both run once and keep their status.
struct NamingLibrary {
    bool located = false;
    NamingLocation location;
    bool loadTried = false;
    OSErr loadStatus = 0;
    // Set once the message about a located file that would not load has been given; later calls
    // get the bare status.
    bool loadReported = false;
    void* module = nullptr;
    NameEntry name = nullptr;
    // Ends with a backslash; handed to the naming entry as its third argument.
    std::string folder;
    // The fallback shown until a version is read; Reset must restore the same text.
    std::string version = "2.1";
    std::unique_ptr<NamingSearchFolders> testFolders;

    // Needed because declaring the deleted copy constructor suppresses the implicit default one.
    NamingLibrary() = default;
    NamingLibrary(const NamingLibrary&) = delete;
    NamingLibrary& operator=(const NamingLibrary&) = delete;
    // Not freed at exit: the system unloads the library with the process, while freeing it from a
    // static destructor runs its detach after parts of the runtime are already gone.
    ~NamingLibrary() = default;

    // Back to the state before any search, the library released.
    void Reset() {
        host::FreeDynamicLibrary(module);
        located = loadTried = loadReported = false;
        location = NamingLocation();
        loadStatus = 0;
        module = nullptr;
        name = nullptr;
        folder.clear();
        version = "2.1";
        testFolders.reset();
    }
};

NamingLibrary& Library() {
    static NamingLibrary library;
    return library;
}

std::string ProgramFolder() {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A return equal to the buffer size means the path was truncated, so it counts as a failure
    // and gives an empty folder.
    if (n == 0 || n >= MAX_PATH) return std::string();
    std::string folder(path, n);
    // Keeps the trailing backslash: "C:\App\x.exe" gives "C:\App\". Without a backslash, npos + 1
    // wraps to 0 and the result is empty.
    return folder.substr(0, folder.rfind('\\') + 1);
}

bool RegisteredFolder(std::string& folder) {
    PrivateHeap value;
    const char* text = nullptr;
    if (!CRegistry(HKEY_LOCAL_MACHINE).QueryValue(kRegisteredKey, "Path", value) || !value.GetText(text) || !text)
        return false;
    folder = text;
    return true;
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

const NamingLocation& Locate() {
    NamingLibrary& library = Library();
    if (library.located) return library.location;
    library.located = true;
    std::string registered;
    bool hasRegistered = false;
    std::string program, items;
    // Test folders replace all three sources together, so neither the registry nor the preferences
    // are read.
    if (library.testFolders) {
        program = library.testFolders->programFolder;
        items = library.testFolders->itemsFolder;
        hasRegistered = library.testFolders->hasRegisteredFolder;
        registered = library.testFolders->registeredFolder;
    } else {
        program = ProgramFolder();
        items = Prefs_ItemsFolder();
        hasRegistered = RegisteredFolder(registered);
    }
    // A null pointer tells an unreadable registry value apart from one that was read but is empty.
    library.location = Naming_Locate(program, items, hasRegistered ? &registered : nullptr, FileExists);
    return library.location;
}

// Loads by the full path: the library's own dependencies resolve from its folder, and the
// process's current directory is never changed.
OSErr Load() {
    NamingLibrary& library = Library();
    const NamingLocation& found = Locate();
    if (found.status != 0) return found.status;
    library.module = host::LoadDynamicLibrary(found.path.c_str());
    // The same status as for a file not found; StructureToName_LoadLibrary tells the two apart by
    // the location's status, which is 0 here.
    if (!library.module) return kFileNotFound;
    library.folder = found.path.substr(0, found.path.rfind('\\') + 1);
    // A missing entry does not fail the load: the pointer stays null and StructureToName_Call
    // reports it.
    library.name = reinterpret_cast<NameEntry>(host::FindDynamicSymbol(library.module, "TavlexName"));
    const auto version = reinterpret_cast<VersionEntry>(host::FindDynamicSymbol(library.module, "GetTavlexVersionStr"));
    if (version && version()) library.version = Naming_ShortVersion(version());
    return 0;
}

} // namespace

OSErr StructureToName_LocateLibrary(VwFileSpec* location) {
    const NamingLocation& found = Locate();
    if (found.status == 0 && location) location->SetPath(found.path);
    return found.status;
}

OSErr StructureToName_LoadLibrary() {
    NamingLibrary& library = Library();
    if (!library.loadTried) {
        library.loadTried = true;
        library.loadStatus = Load();
    }
    // For a file that is found but will not load, the first call returns the message's result and
    // the second returns -43. A file never found gives -43 from the start, without a message.
    if (library.loadStatus == kFileNotFound && library.location.status == 0 && !library.loadReported) {
        library.loadReported = true;
        return Err_FileOperationFailedForPath(library.location.path, kOpenedVerb, kFileNotFound);
    }
    return library.loadStatus;
}

std::string StructureToName_VersionText() {
    // The status is dropped, since a failed load leaves the fallback text; this call can still be
    // the one that gives the single load message.
    StructureToName_LoadLibrary();
    return Library().version;
}

OSErr StructureToName_Call(const std::string& molfile, bool drawingHasDelocalisedMarkers, NamingReply& reply,
                           std::string& atomNumbers) {
    const OSErr status = StructureToName_LoadLibrary();
    if (status != 0) return status;
    NamingLibrary& library = Library();
    if (!library.name) {
        reply = NamingReply{true, std::string(), "Error while loading tavlex.dll"};
        return kFileOperationFailed;
    }
    // Zero-filled, so a buffer the library leaves untouched reads as an empty string.
    std::vector<char> name(601, 0), second(601, 0), numbers(801, 0), message(241, 0);
    library.name(molfile.c_str(), "MOLFILE", library.folder.c_str(), name.data(), second.data(), numbers.data(),
                 message.data());
    atomNumbers = numbers.data();
    reply = Naming_ReadReply(name.data(), second.data(), message.data(), drawingHasDelocalisedMarkers);
    return reply.failed ? kFileOperationFailed : 0;
}

void StructureToName_SetSearchFoldersForTests(const NamingSearchFolders* folders) {
    NamingLibrary& library = Library();
    // Must come before the assignment below, because Reset also clears the test folders; passing
    // null therefore returns to the real ones.
    library.Reset();
    if (folders) library.testFolders = std::make_unique<NamingSearchFolders>(*folders);
}
