/*
 * Finds the folders the program works with, makes file specs for named files in them, reads text
 * files that have changed and steps through a folder's entries. SetSpecialFolder tries the places
 * in order: a folder the user chose, application data, the Windows folder, the program's folder.
 * FileSpec_FromName builds on it, and FileSpec_ReadTextIfNewer on that in turn. The folder specs,
 * the replaceable sources and the single folder walk are state shared by the whole process,
 * without locking.
 */
#include "framework/Folders.h"

#include <windows.h>
#include <shlobj.h>

#include <exception>

#include "framework/ResourceStrings.h"

namespace {

constexpr TypeCode kFoldersFolderType = TypeCode_Make("FLDR");
constexpr TypeCode kFoldersTextType = TypeCode_Make("TEXT");
constexpr int16_t kSiteEndWalk = 1295;
constexpr int16_t kSiteWalkDone = 1316;
// 16777216 bytes. The limit is checked before memory is taken for the text.
constexpr uint32_t kMaxTextFileSize = 16u << 20; // far beyond any table of the items folder

struct FolderSpecs {
    // Set at the end of Folders_Init; until then each getter runs the initialisation itself.
    bool made = false;
    VwFileSpec program, startup, windows;
};

FolderSpecs& Specs() {
    static FolderSpecs specs;
    return specs;
}

std::string WithBackslash(std::string path) {
    if (path.empty() || path.back() != '\\') path += '\\';
    return path;
}

// Lets a name with a leading backslash be appended without doubling it: "C:\Windows\" and "\Items"
// give "C:\Windows\Items".
std::string FolderWithoutBackslash(std::string path) {
    if (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

bool IsFolderPath(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string SystemAppData() {
    char path[MAX_PATH + 1] = {};
    // The user's own folder goes before the one common to all users. An empty answer makes
    // SetSpecialFolder skip this place.
    if (SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path))) return path;
    if (SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path))) return path;
    return {};
}

// The one walk over a folder's entries that may run at a time.
struct FolderWalk {
    HANDLE search = INVALID_HANDLE_VALUE;
    // Kept here because the file spec is renamed to each entry during the walk.
    std::string folder;
    void End(int16_t site) {
        if (search == INVALID_HANDLE_VALUE) return;
        if (!FindClose(search)) OSErr_FromFailedCall(site);
        // Forgotten even when closing failed, so that the search is never closed twice.
        search = INVALID_HANDLE_VALUE;
    }
};

FolderWalk& Walk() {
    static FolderWalk walk;
    return walk;
}

// "." and ".." name the folder itself and its parent, not entries of it.
bool IsSelfOrParent(const char* name) {
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

} // namespace

FolderSources& Folders_Sources() {
    static FolderSources sources;
    return sources;
}

void Folders_Init() {
    FolderSpecs& s = Specs();
    char path[MAX_PATH + 1] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    s.program.Clear();
    // A return of 0 is a failure and one of MAX_PATH a path cut short; both give an empty path.
    // The file spec names the program file itself, and its folder is the program's folder.
    s.program.SetPath(std::string(path, n < MAX_PATH ? n : 0));
    s.program.SetTypeCode(kFoldersFolderType);
    char current[MAX_PATH + 1] = {};
    // The startup folder is the current directory at this moment, so this must run before anything
    // changes that directory.
    const DWORD c = GetCurrentDirectoryA(MAX_PATH, current);
    s.startup.Clear();
    s.startup.SetFolder(WithBackslash(std::string(current, c < MAX_PATH ? c : 0)));
    s.startup.SetTypeCode(kFoldersFolderType);
    char windows[MAX_PATH + 1] = {};
    const UINT w = GetWindowsDirectoryA(windows, MAX_PATH);
    s.windows.Clear();
    s.windows.SetFolder(WithBackslash(std::string(windows, w < MAX_PATH ? w : 0)));
    s.windows.SetTypeCode(kFoldersFolderType);
    s.made = true;
}

const VwFileSpec& Folders_ProgramSpec() {
    if (!Specs().made) Folders_Init();
    return Specs().program;
}

const VwFileSpec& Folders_StartupFolderSpec() {
    if (!Specs().made) Folders_Init();
    return Specs().startup;
}

const VwFileSpec& Folders_WindowsFolderSpec() {
    if (!Specs().made) Folders_Init();
    return Specs().windows;
}

OSErr VwFileSpec::SetSpecialFolder(int16_t folderStringId) {
    std::string name;
    Rsrc_GetString(name, folderStringId);
    const FolderSources& sources = Folders_Sources();
    // A folder the user chose decides alone: when it is gone nothing else is tried.
    if (const std::string chosen = sources.itemsPath ? sources.itemsPath() : std::string(); !chosen.empty()) {
        VwFileSpec preference;
        preference.SetPath(chosen);
        // Other folders are looked for beside the chosen one: with "D:\Data\Items" chosen, the
        // name "Extra" gives "D:\Data\Extra\".
        const std::string folder = folderStringId == kItemsFolderStringId
                                       ? WithBackslash(chosen)
                                       : preference.GetFolder() + name + '\\';
        // Set before the test, so that the message names the folder that was looked for.
        SetFolder(folder);
        if (!IsFolderPath(folder)) return FileSpec_OperationFailed(*this, kFileVerbOpenedStringId, fnfErr);
        return noErr;
    }
    if (name.empty() || name.front() != '\\') name.insert(name.begin(), '\\');
    const std::string appData = sources.appData ? sources.appData() : SystemAppData();
    if (!appData.empty()) {
        const std::string candidate = FolderWithoutBackslash(appData) + "\\Vornhalt\\Skelvane\\7.0";
        if (IsFolderPath(candidate)) {
            SetFolder(candidate + '\\');
            return noErr;
        }
    }
    std::string candidate = FolderWithoutBackslash(Folders_WindowsFolderSpec().GetFolder()) + name;
    if (IsFolderPath(candidate)) {
        SetFolder(candidate + '\\');
        return noErr;
    }
    SetFolder(candidate);
    // Prepared while the file spec still names the Windows candidate. When the program's folder
    // does not have it either, this status is answered and that candidate stays set.
    const OSErr missing = FileSpec_OperationFailed(*this, kFileVerbOpenedStringId, fnfErr);
    candidate = FolderWithoutBackslash(Folders_ProgramSpec().GetFolder()) + name;
    if (IsFolderPath(candidate)) {
        SetFolder(candidate + '\\');
        return noErr;
    }
    return missing;
}

OSErr FileSpec_FromName(int16_t nameStringId, bool writeAccess, TypeCode type, FileSpecHolder& holder) {
    std::string fileName;
    Rsrc_GetString(fileName, nameStringId);
    if (!holder.spec) {
        // An empty holder gets a file spec of its own; one that the caller put in is filled in
        // place.
        holder.spec = new VwFileSpec;
        holder.owned = true;
    }
    VwFileSpec& spec = *holder.spec;
    if (spec.SetSpecialFolder(kItemsFolderStringId) != noErr) {
        // The full path is set although the folder is missing, so that the message names the file.
        // The status must be made before Reset, since spec refers to what the holder holds.
        spec.SetPath(spec.GetFolder() + fileName);
        const OSErr status = FileSpec_OperationFailed(spec, kFileVerbOpenedStringId, fnfErr);
        holder.Reset();
        return status;
    }
    spec.SetPath(spec.GetFolder() + fileName);
    spec.SetTypeCode(type);
    spec.SetWriteAccess(writeAccess);
    // A file to be written need not exist yet, because Open creates it.
    if (writeAccess) return noErr;
    const std::string path = spec.GetFullPath();
    if (!fileName.empty() && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return noErr;
    // An empty name leaves the path of the folder, for which no call has failed, so the error is
    // supplied here. Otherwise the last error must be read before another system call replaces it.
    const DWORD error = fileName.empty() ? ERROR_INVALID_NAME : GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        return FileSpec_OperationFailed(spec, kFileVerbOpenedStringId, fnfErr);
    // The file may be there but cannot be examined: the message names it.
    const OSErr status = FileSpec_OperationFailed(spec, kFileVerbOpenedStringId, ioErr);
    // The file was not found usable, so a noErr from the message service must not reach the caller
    // as success.
    return status == noErr ? OSErr{kPreparedMessageStatus} : status;
}

// On entry force asks for reading whatever the time; on return with noErr it tells whether text
// was replaced. The caller has to reset it before the next call, or the file is read again each
// time.
OSErr FileSpec_ReadTextIfNewer(int16_t nameStringId, bool& force, uint64_t& time, std::string& text) {
    // Declared outside the try block so that the handler can still close the file: destroying a
    // file spec does not close it.
    FileSpecHolder holder;
    try {
        if (const OSErr status = FileSpec_FromName(nameStringId, false, kFoldersTextType, holder)) return status;
        VwFileSpec& file = *holder.spec;
        if (const OSErr status = file.Open()) return FileSpec_OperationFailed(file, kFileVerbOpenedStringId, status);
        uint64_t written = 0;
        OSErr status = file.GetModificationTime(written);
        // Strictly newer: a file with the same time as last read is left alone, and the answer is
        // noErr with text unchanged.
        if (status == noErr && (force || written > time)) {
            uint32_t size = 0;
            std::string read;
            status = file.GetSize(size);
            if (status == noErr && size > kMaxTextFileSize) status = memFullErr;
            if (status == noErr) {
                read.assign(size, '\0');
                status = size ? file.ReadRaw(read.data(), size) : noErr;
            }
            if (status == noErr) {
                // The caller's values change together and after the whole file was read, so a
                // failed read leaves the old text and time in place.
                text = std::move(read);
                time = written;
                force = true;
            }
        }
        file.Close();
        return status ? FileSpec_OperationFailed(file, kFileVerbReadStringId, status) : noErr;
    } catch (const std::exception&) {
        if (holder.spec && holder.spec->IsOpen()) holder.spec->Close();
        return memFullErr;
    }
}

OSErr VwFileSpec::GetIndexedFile(int32_t& index) {
    FolderWalk& walk = Walk();
    WIN32_FIND_DATAA entry{};
    bool found = false;
    if (index == 0) walk.End(kSiteEndWalk);
    // An index above 0 continues the open walk. Once fnfErr has closed the search the same index
    // would start again from the first entry, so a caller must stop there.
    if (index > 0 && walk.search != INVALID_HANDLE_VALUE) {
        while ((found = FindNextFileA(walk.search, &entry) != 0) && IsSelfOrParent(entry.cFileName)) {
        }
        if (!found) {
            walk.End(kSiteWalkDone);
            return fnfErr;
        }
    } else {
        walk.folder = GetFolder();
        std::string pattern = GetFullPath();
        // A file name left in the file spec narrows the walk: "C:\Docs\" lists everything,
        // "C:\Docs\le" just the entries that begin with "le".
        if (pattern.find('*') == std::string::npos) pattern += '*';
        walk.search = FindFirstFileA(pattern.c_str(), &entry);
        if (walk.search == INVALID_HANDLE_VALUE) return OSErr_FromWin32(GetLastError());
        found = true;
        while (found && IsSelfOrParent(entry.cFileName)) found = FindNextFileA(walk.search, &entry) != 0;
        if (!found) {
            walk.End(kSiteWalkDone);
            return fnfErr;
        }
    }
    fileName_ = entry.cFileName;
    folder_ = walk.folder;
    ++index;
    // An entry with an unknown or no extension answers paramErr, yet its name is set, the index is
    // raised and the walk goes on. The end is marked by fnfErr.
    return SetTypeFromExtension();
}
