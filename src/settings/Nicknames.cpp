/*
 * Keeps one nickname table per process in step with a file that other instances may also write.
 * Reading opens the file, compares its write time with the table's lastReadTime, and parses the
 * bytes into the table's entries only when the two differ; writing goes through a temporary file
 * that replaces the real one. The label parser reaches the same table through a small adapter, so
 * it sees a re-read or edited table at once. Nicknames_Install has to run first, since it hooks in
 * that adapter and does the first read.
 */
#include "settings/Nicknames.h"

#include <windows.h>

#include "framework/Alert.h"
#include "framework/portable/Status.h"
#include "settings/Preferences.h"
#include "app/Messages.h"
#include "text/portable/NicknameGroups.h"

namespace {

// Site codes of the failing system calls.
constexpr int16_t kSiteOpen = 6160, kSiteTime = 6161, kSiteRead = 6162, kSiteWrite = 6163,
                  kSiteReplace = 6164;
// 64 * 1,048,576 = 67,108,864 bytes. The limit also keeps the size within the DWORD that ReadFile
// takes, so the casts below lose nothing.
constexpr uint64_t kMaxFileSize = 64u << 20;

struct RunState {
    bool openErrorShown = false;
    bool corruptShown = false;
};

RunState& State() {
    static RunState state;
    return state;
}

// Closes the file when the scope ends, on early returns too. Copying is barred because two owners
// would close the same handle twice.
struct Handle {
    HANDLE h;
    explicit Handle(HANDLE handle) : h(handle) {}
    ~Handle() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool Valid() const { return h != INVALID_HANDLE_VALUE; }
};

// High 1 and low 5 give 4294967301. The cast comes before the shift because shifting a 32-bit
// value by 32 is undefined.
uint64_t TimeOf(const FILETIME& t) {
    return static_cast<uint64_t>(t.dwHighDateTime) << 32 | t.dwLowDateTime;
}

// The file's bytes when its write time differs from the one last read; time gets it.
int16_t ReadFileIfChanged(Handle& file, uint64_t& time, std::string& bytes, bool& changed) {
    FILETIME written{};
    LARGE_INTEGER size{};
    if (!GetFileTime(file.h, nullptr, nullptr, &written) || !GetFileSizeEx(file.h, &size))
        return OSErr_FromFailedCall(kSiteTime);
    time = TimeOf(written);
    changed = time != Nicknames_Table().lastReadTime;
    if (!changed) return noErr;
    if (static_cast<uint64_t>(size.QuadPart) > kMaxFileSize) return memFullErr;
    bytes.assign(static_cast<size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    if (!bytes.empty() && (!ReadFile(file.h, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) ||
                           got != bytes.size()))
        return OSErr_FromFailedCall(kSiteRead);
    return noErr;
}

// Holds no state: each query goes to the table as it is at that moment.
class Lookup : public NicknameTable {
public:
    bool FindLongestPrefix(const char* text, size_t length, NicknameDefinition* out) const override {
        return Nicknames_Table().FindLongestPrefix(text, length, out);
    }
};

} // namespace

NicknameStore& Nicknames_Table() {
    static NicknameStore table;
    return table;
}

std::string Nicknames_FilePath() {
    return Prefs_ItemsFolder() + kNicknameFileName;
}

void Nicknames_Install() {
    // Static because the pointer stays in use after this function returns.
    static Lookup lookup;
    Labels_NicknameTable() = &lookup;
    Nicknames_ReadIfChanged();
}

int16_t Nicknames_ReadIfChanged() {
    const std::string path = Nicknames_FilePath();
    Handle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        const OSErr status = OSErr_FromLastError(kSiteOpen);
        if (status == fnfErr || status == dirNFErr) return status;
        if (!State().openErrorShown) {
            State().openErrorShown = true;
            Err_Alert(kAlertStop, Err_FileOperationFailedForPath(path, kMsgVerbOpened, status));
        }
        return status;
    }
    // A successful open rearms the message, so repeated failures show it once but a later new
    // failure is shown again.
    State().openErrorShown = false;
    uint64_t time = 0;
    std::string bytes;
    bool changed = false;
    int16_t status = ReadFileIfChanged(file, time, bytes, changed);
    if (status == noErr && changed) {
        // Recorded before the parse result is known, so a corrupt file is not parsed again until
        // its write time changes.
        Nicknames_Table().lastReadTime = time;
        const NicknameReadResult result = NicknameFile_Read(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                            bytes.size(), Nicknames_Table().MutableEntries());
        status = result.status;
        // A wrong header is told once a run; a corrupt record every time it is read.
        if (result.badHeader) {
            if (State().corruptShown) return status;
            State().corruptShown = true;
        }
    }
    if (status == eofErr) status = kNicknameCorruptMessage; // a record cut short
    Err_Alert(kAlertStop, status);
    return status;
}

int16_t Nicknames_Write() {
    const std::string path = Nicknames_FilePath();
    const std::string temporary = path + ".new";
    const std::string bytes = NicknameFile_Write(Nicknames_Table().Entries());
    int16_t status = noErr;
    {
        Handle file(CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.Valid()) return OSErr_FromLastError(kSiteOpen);
        DWORD wrote = 0;
        if (!WriteFile(file.h, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) ||
            wrote != bytes.size())
            status = OSErr_FromFailedCall(kSiteWrite);
    }
    // The inner scope has closed the temporary file by now; it was opened without sharing, so the
    // move would fail while it is open. A failed write skips the replace, which leaves the old
    // file intact.
    if (status == noErr && !MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        status = OSErr_FromFailedCall(kSiteReplace);
    if (status != noErr) DeleteFileA(temporary.c_str());
    return status;
}

bool Nicknames_CheckWritable() {
    const std::string path = Nicknames_FilePath();
    {
        Handle file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.Valid()) {
            Alert_ShowString(kAlertStop, kNicknameLockedMessage, kNicknameFileName);
            return false;
        }
        // With OPEN_ALWAYS, a successful open sets ERROR_ALREADY_EXISTS when the file was there
        // before; it must be read before another call changes it.
        if (GetLastError() == ERROR_ALREADY_EXISTS) return true;
    }
    DeleteFileA(path.c_str()); // made by the check only
    return true;
}

bool Nicknames_FindLongestPrefix(const std::string& text, NicknameDefinition* out) {
    return Nicknames_Table().FindLongestPrefix(text.data(), text.size(), out);
}

void Nicknames_ResetForTest() {
    State() = RunState{};
    Nicknames_Table().lastReadTime = 0;
}
