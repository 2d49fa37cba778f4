// The folders the program works from: its own folder, the folder current at start-up and the
// Windows folder (made once by Folders_Init), the items folder that holds the program's data
// files, data files named by string id in it, text tables read again only when they changed,
// and a walk over the entries of a folder (VwFileSpec::SetSpecialFolder and
// VwFileSpec::GetIndexedFile are declared with VwFileSpec).
#pragma once

#include <cstdint>
#include <string>

#include "framework/FileSpec.h"

constexpr int16_t kItemsFolderStringId = 17; // "Skelvane Items"
constexpr int16_t kFileVerbOpenedStringId = 532; // string "opened"

// Builds the program, start-up and Windows folder specs (type "FLDR").
void Folders_Init();
// The program's own executable (its folder is the program folder), the folder current at
// start-up and the Windows folder, each with a trailing backslash; made on first use when
// Folders_Init has not run.
const VwFileSpec& Folders_ProgramSpec();
const VwFileSpec& Folders_StartupFolderSpec();
const VwFileSpec& Folders_WindowsFolderSpec();

// Where the items folder comes from. The preferences install itemsPath, which answers the full
// path of "Skelvane Items Path" (empty when none is chosen); appData answers the user's, else
// the common, application-data folder (empty when the system has neither). An entry left empty
// answers empty text, or the system's folder for appData; tests replace appData.
struct FolderSources {
    std::string (*itemsPath)() = nullptr;
    std::string (*appData)() = nullptr;
};
FolderSources& Folders_Sources();

// A file spec that the holder may own: FileSpec_FromName fills it, making one when it
// holds none.
struct FileSpecHolder {
    bool owned = false;
    VwFileSpec* spec = nullptr;
    FileSpecHolder() = default;
    FileSpecHolder(const FileSpecHolder&) = delete;
    FileSpecHolder& operator=(const FileSpecHolder&) = delete;
    ~FileSpecHolder() { Reset(); }
    void Reset() {
        if (owned) delete spec;
        owned = false;
        spec = nullptr;
    }
};

// The data file named by the text of string id in the items folder, with the type code and the
// write access. Without write access the file must exist: -43 with the file message prepared
// when it is missing, 741 when it cannot be examined. When the items folder cannot be found the
// holder is emptied and the file message prepared.
OSErr FileSpec_FromName(int16_t nameStringId, bool writeAccess, TypeCode type, FileSpecHolder& holder);

// Reads the whole text file named by string id from the items folder when force is set or the
// file was written after time; then time is the file's last write time and force is set. An
// unchanged file reads nothing and answers 0, leaving text as it was.
OSErr FileSpec_ReadTextIfNewer(int16_t nameStringId, bool& force, uint64_t& time, std::string& text);
