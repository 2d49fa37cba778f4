// The program's OLE registration: one writer that puts each entry either into the registry under
// HKEY_CLASSES_ROOT or as a line of the REGEDIT file "Skelvane.reg", so that "/RegServer" and
// "/RegToFile" produce the same entries in the same order; the shell verbs of a file type; the
// removal of keys and of the type library's version key.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <memory>
#include <string>

// The REGEDIT file: "REGEDIT" CR LF, then one line per entry, each ended by CR LF:
// "HKEY_CLASSES_ROOT\" path [" = " value]. No headers, quoting or escapes.
class RegFile {
public:
    // Creates the file anew (not shared) and writes its header; null when it cannot be created
    // (the system's error is recorded with the context 631).
    static std::unique_ptr<RegFile> Create(const std::string& path);
    ~RegFile();
    RegFile(const RegFile&) = delete;
    RegFile& operator=(const RegFile&) = delete;

    // One entry's line; false when the write failed (the line is missing, later ones go on).
    bool WriteEntry(const std::string& keyPath, const char* value);

private:
    explicit RegFile(HANDLE file) : file_(file) {}
    HANDLE file_;
};

// The name of the REGEDIT file, made in the current folder.
inline constexpr const char* kRegFileName = "Skelvane.reg";

// One entry: the key parentPath\middlePath\name (empty parts left out) under key. With a file,
// its line is appended and a dummy non-null handle answered (null when the write failed). Without
// one, the key is opened or made and, when value is given and the current value (the default, or
// valueName) is missing, not text or different, value is written. Answers the open key for the
// caller to close with Reg_CloseEntry, or null.
HKEY Reg_WriteEntry(HKEY key, const char* parentPath, const char* middlePath, const char* name,
                    const char* value, RegFile* file, const char* valueName = nullptr);
// Closes what Reg_WriteEntry answered (nothing for the file's dummy handle or a predefined key).
void Reg_CloseEntry(HKEY key, RegFile* file);
// Reg_WriteEntry under HKEY_CLASSES_ROOT, closing the key again.
void Reg_WriteClassesEntry(const std::string& path, const char* value, RegFile* file);

// Deletes path\name (or path) under HKEY_CLASSES_ROOT with every subkey; quiet when absent.
void Reg_DeleteClassesKey(const std::string& path, const char* name = nullptr);

// The Open and Print verbs of a file-type class: commands that reach the program through its
// DDE server ("SKELVANE", topic "SYSTEM").
void Reg_WriteShellVerbs(RegFile* file, const std::string& className);

// The full path of the program file, and the same quoted when it holds a blank (a command line
// of the registry must not be split at the blank).
std::string Reg_ProgramPath();
std::string Reg_CommandPath();

// Removes "TYPELIB\{library id}\7.0" with its subkeys; false when the library in the program
// file gives no identifier (nothing is removed then).
bool TypeLib_RemoveVersionKey();
// Registers a loaded type library from the file at path (RegisterTypeLib, with helpFolder unless
// it is empty), and enters the same file under the neutral locale as well when the library has a
// locale of its own, where the marshaller of the dual interfaces looks it up.
HRESULT TypeLib_Register(ITypeLib* library, const std::string& path, const std::string& helpFolder);
// Registers the type library carried by the program file (LoadTypeLib, RegisterTypeLib with the
// program path and no help folder); false when it cannot be loaded.
bool TypeLib_RegisterFromProgram();
