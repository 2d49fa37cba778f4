/*
 * Writes and removes the program's registry entries, and registers its type library from the
 * executable itself. The class entries go through Reg_WriteEntry, which writes either to the live
 * registry or, when given a RegFile, as a text line to that file. Callers therefore describe an
 * entry once and pass the same file pointer on to Reg_CloseEntry, which uses it to tell a real key
 * from a marker. The type library functions work on the live registry alone.
 */
#include "ole/OleRegistration.h"

#include "framework/portable/Status.h"
#include "ole/GuidText.h"

#include <oleauto.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int16_t kSiteCreateRegFile = 631;
constexpr const char* kClassesRoot = "HKEY_CLASSES_ROOT\\";
constexpr const char* kDdeService = "SKELVANE";
constexpr const char* kDdeTopic = "SYSTEM";
// What Reg_WriteEntry answers for a line written to the file.
HKEY const kFileEntry = reinterpret_cast<HKEY>(static_cast<intptr_t>(1));

// Null and empty parts are left out along with their separator: "A", null and "B" give "A\B". If
// nothing remains the path is empty, which Reg_WriteEntry takes to mean the key it was given.
std::string JoinPath(const char* parentPath, const char* middlePath, const char* name) {
    std::string path;
    for (const char* part : {parentPath, middlePath, name}) {
        if (!part || !*part) continue;
        if (!path.empty()) path += '\\';
        path += part;
    }
    return path;
}

bool IsPredefined(HKEY key) {
    return key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE ||
           key == HKEY_USERS || key == HKEY_CURRENT_CONFIG;
}

// The key's current text value equals value.
bool HoldsText(HKEY key, const char* valueName, const char* value) {
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(key, valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
        return false;
    // One byte more than the stored size, because a registry string may be stored without its
    // terminator and strcmp needs one.
    std::vector<char> current(size + 1, '\0');
    if (RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(current.data()), &size) !=
        ERROR_SUCCESS)
        return false;
    return std::strcmp(current.data(), value) == 0;
}

std::wstring WidePath(const std::string& path) {
    const int n = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    // The converted length counts the terminator: "abc" gives 4, and the resize below cuts it to
    // 3. A failed conversion starts from one character and so ends as an empty string.
    std::wstring wide(n > 0 ? static_cast<size_t>(n) : 1, L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), n);
    wide.resize(wide.size() - 1);
    return wide;
}

} // namespace

std::unique_ptr<RegFile> RegFile::Create(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Called straight after the failure, before another system call can replace the last
        // error.
        OSErr_FromLastError(kSiteCreateRegFile);
        return nullptr;
    }
    // From here the object owns the handle and closes it when it is destroyed.
    std::unique_ptr<RegFile> made(new RegFile(file));
    DWORD written = 0;
    WriteFile(file, "REGEDIT\r\n", 9, &written, nullptr);
    return made;
}

RegFile::~RegFile() {
    CloseHandle(file_);
}

bool RegFile::WriteEntry(const std::string& keyPath, const char* value) {
    // The key ".svx" with the value "svxfile" becomes the line "HKEY_CLASSES_ROOT\.svx = svxfile";
    // with a null value the line is the key path alone.
    std::string line = kClassesRoot + keyPath;
    if (value) line += std::string(" = ") + value;
    line += "\r\n";
    DWORD written = 0;
    return WriteFile(file_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
           written == line.size();
}

HKEY Reg_WriteEntry(HKEY key, const char* parentPath, const char* middlePath, const char* name,
                    const char* value, RegFile* file, const char* valueName) {
    const std::string path = JoinPath(parentPath, middlePath, name);
    // In file mode key and valueName play no part, and the result is a mere marker for success. It
    // must not be used as a registry key.
    if (file) return file->WriteEntry(path, value) ? kFileEntry : nullptr;
    HKEY entry = key;
    if (!path.empty() && RegCreateKeyExA(key, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                         nullptr, &entry, nullptr) != ERROR_SUCCESS)
        return nullptr;
    // A value that already holds the text is not written again. The length passed on includes the
    // terminator, as REG_SZ requires.
    if (value && !HoldsText(entry, valueName, value))
        RegSetValueExA(entry, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       static_cast<DWORD>(std::strlen(value) + 1));
    return entry;
}

void Reg_CloseEntry(HKEY key, RegFile* file) {
    // Predefined keys can come back from Reg_WriteEntry when the path was empty; they were not
    // opened there and are not closed here. A null key from a failed write is passed over too.
    if (!file && key && !IsPredefined(key)) RegCloseKey(key);
}

void Reg_WriteClassesEntry(const std::string& path, const char* value, RegFile* file) {
    Reg_CloseEntry(Reg_WriteEntry(HKEY_CLASSES_ROOT, nullptr, nullptr, path.c_str(), value, file), file);
}

void Reg_DeleteClassesKey(const std::string& path, const char* name) {
    const std::string key = name ? path + "\\" + name : path;
    if (key.empty()) return; // never the root itself
    // Neither result is looked at, so a key that is already gone is no error.
    RegDeleteTreeA(HKEY_CLASSES_ROOT, key.c_str());
    RegDeleteKeyA(HKEY_CLASSES_ROOT, key.c_str());
}

void Reg_WriteShellVerbs(RegFile* file, const std::string& className) {
    const std::string shell = className + "\\Shell";
    const std::string command = Reg_CommandPath();
    struct Verb {
        const char* name;
        std::string command;
        const char* dde;
    };
    // Open starts the program without the file name, which follows in the DDE command; Print has
    // it in both. The shell puts the file's path in place of %1.
    const Verb verbs[] = {{"Open", command + " /DDE", "OPEN \"%1\""},
                          {"Print", command + " -p \"%1\"", "PRINT \"%1\""}};
    Reg_WriteClassesEntry(shell, nullptr, file);
    for (const Verb& verb : verbs) {
        const std::string key = shell + "\\" + verb.name;
        Reg_WriteClassesEntry(key, nullptr, file);
        Reg_WriteClassesEntry(key + "\\Command", verb.command.c_str(), file);
        Reg_WriteClassesEntry(key + "\\ddeexec", verb.dde, file);
        Reg_WriteClassesEntry(key + "\\ddeexec\\application", kDdeService, file);
        Reg_WriteClassesEntry(key + "\\ddeexec\\topic", kDdeTopic, file);
    }
}

std::string Reg_ProgramPath() {
    std::vector<char> path(MAX_PATH + 1);
    for (;;) {
        const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return std::string();
        // A result that fills the buffer may have been cut off, so it is accepted only when
        // shorter. Otherwise the buffer doubles from 261 to 522 and so on; at 33408 the search
        // gives up with an empty string.
        if (n < path.size() - 1) return std::string(path.data(), n);
        if (path.size() > 32768) return std::string();
        path.resize(path.size() * 2);
    }
}

std::string Reg_CommandPath() {
    const std::string path = Reg_ProgramPath();
    // Without the quotes a path containing a space would be split at it when the command line is
    // parsed.
    return path.find_first_of(" \t") == std::string::npos ? path : "\"" + path + "\"";
}

bool TypeLib_RemoveVersionKey() {
    ITypeLib* library = nullptr;
    if (FAILED(LoadTypeLib(WidePath(Reg_ProgramPath()).c_str(), &library)) || !library) return false;
    GUID libid{};
    TLIBATTR* attributes = nullptr;
    if (SUCCEEDED(library->GetLibAttr(&attributes)) && attributes) {
        libid = attributes->guid;
        library->ReleaseTLibAttr(attributes);
    }
    library->Release();
    // The identifier is still all zero when the attributes could not be read, and no key is
    // deleted then. It was copied out earlier because the attributes and the library are already
    // released.
    if (libid == GUID{}) return false;
    Reg_DeleteClassesKey("TYPELIB\\" + Guid_BracedText(libid) + "\\7.0");
    return true;
}

HRESULT TypeLib_Register(ITypeLib* library, const std::string& path, const std::string& helpFolder) {
    if (!library) return E_INVALIDARG;
    // Local copies, because RegisterTypeLib takes pointers to non-const text.
    std::wstring widePath = WidePath(path), wideHelp = WidePath(helpFolder);
    const HRESULT result = RegisterTypeLib(library, widePath.data(), helpFolder.empty() ? nullptr : wideHelp.data());
    TLIBATTR* attributes = nullptr;
    // Once the system's registration has succeeded its result stands: missing attributes only
    // leave out the extra entry below.
    if (FAILED(result) || FAILED(library->GetLibAttr(&attributes)) || !attributes) return result;
    // The system registers a library under its own locale only, while the typelib marshaller
    // that carries the dual interfaces' calls between processes asks for the neutral locale: the
    // same file is entered there too, or a client in another process could reach the objects
    // through IDispatch alone.
    if (attributes->lcid != LOCALE_NEUTRAL &&
        (attributes->syskind == SYS_WIN32 || attributes->syskind == SYS_WIN64)) {
        char version[32];
        // Type library versions are written in hexadecimal in the registry, so 7.10 becomes "7.a".
        std::snprintf(version, sizeof version, "%x.%x", attributes->wMajorVerNum, attributes->wMinorVerNum);
        // The "0" after the version is the neutral locale. Version 7.0 of a 64-bit library ends in
        // "\7.0\0\win64".
        const std::string key = "TypeLib\\" + Guid_BracedText(attributes->guid) + "\\" + version + "\\0\\" +
                                (attributes->syskind == SYS_WIN64 ? "win64" : "win32");
        Reg_WriteClassesEntry(key, path.c_str(), nullptr);
    }
    library->ReleaseTLibAttr(attributes);
    return result;
}

bool TypeLib_RegisterFromProgram() {
    const std::string path = Reg_ProgramPath();
    ITypeLib* library = nullptr;
    if (FAILED(LoadTypeLib(WidePath(path).c_str(), &library)) || !library) return false;
    // The empty help folder reaches RegisterTypeLib as a null pointer.
    const HRESULT result = TypeLib_Register(library, path, std::string());
    library->Release();
    return SUCCEEDED(result);
}
