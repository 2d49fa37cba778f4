// The application preferences: the defaults of the process-wide record AppPreferences, single
// values by name and section under the program's key of the registry, the reading and writing of
// the whole record, and the start-up check of the items folder. Values are written under
// HKEY_CURRENT_USER and read from there, then from HKEY_LOCAL_MACHINE, then the default.
#pragma once

#include <cstdint>
#include <string>

#include "app/AppPreferences.h"
#include "framework/FileSpec.h"

// "Software\Vornhalt\Skelvane\7.0\" followed by the section.
std::string Prefs_KeyPath(const char* section);
// Puts every section below another key (tests keep their values apart); none restores the
// program's key. Answers the previous base.
std::string Prefs_SetKeyBaseForTesting(const char* base);

// A REG_DWORD (or big-endian DWORD) under the user's key, then under the machine's key, else the
// value of a text under either key read as a signed decimal number; the default when there is
// none or the text does not begin with a number that fits 32 bits.
int32_t Prefs_GetInt(const char* name, int32_t defaultValue, const char* section);
bool Prefs_GetBool(const char* name, bool defaultValue, const char* section);
// The value under the user's key whatever its type, then the machine's, as text up to the first
// NUL; else the default.
std::string Prefs_GetString(const char* name, const char* defaultText, const char* section);
// A file named by the text of the value; empty when there is none.
VwFileSpec Prefs_GetFileSpec(const char* name, const char* section);

// Writes under HKEY_CURRENT_USER, creating missing keys; true when stored.
bool Prefs_SetInt(const char* name, int32_t value, const char* section);
bool Prefs_SetBool(const char* name, bool value, const char* section);
bool Prefs_SetString(const char* name, const char* text, const char* section);
// The full path of the file, or "" for none.
bool Prefs_SetFileSpec(const char* name, const VwFileSpec* spec, const char* section);
// Every write is complete when it returns; kept for the callers that flush after writing.
void Prefs_Flush();

// Stores the defaults that always apply and, when full (start-up), those of the fields that only
// start-up resets; other fields keep their values.
void Prefs_SetDefaults(AppPreferences& record, bool full);

// Reads every preference into the record; only the first call of a process reads.
void Prefs_ReadAll();
// Gives every hit test of the drawing objects the record's "Tolerance" (pixels): the objects and
// their hover boxes keep their own copy of it. A value outside 1 to 20 (a damaged registry
// entry) leaves the copy as it is. Called whenever the record's tolerance is read or changed.
void Prefs_ApplyTolerance();
// Writes the record to the registry, except the values the program only reads; then the path of
// the last used file location when that file exists.
void Prefs_WriteAll();

// The last used file location of the open and save dialogs, as "Last Used Stationery" carries it:
// none until the preferences were read (which sets it, empty or not).
const VwFileSpec* Prefs_LastUsedLocation();
void Prefs_SetLastUsedLocation(const VwFileSpec& spec);
// Drops the location, so that the next Prefs_ReadAll reads again (tests of reading).
void Prefs_ForgetLastUsedLocation();

// The default items folder: "Skelvane Items" beside the program, with a trailing backslash.
std::string Prefs_DefaultItemsFolder();
// The folder the items files are read from, with a trailing backslash.
std::string Prefs_ItemsFolder();
// True when that folder holds "Isotopes Table.txt".
bool Prefs_ItemsTableFound();

// How the items-folder check asks the user and ends the program; tests replace them. The
// browser answers 0 with the chosen folder, non-zero when cancelled.
struct ItemsFolderHooks {
    int16_t (*browse)(const std::string& prompt, const std::string& startFolder, std::string& chosen);
    void (*quit)(int exitCode);
};
// Installs hooks (none of either restores the system's); answers the previous ones.
ItemsFolderHooks Prefs_SetItemsFolderHooks(const ItemsFolderHooks& hooks);

// The exit code of a start-up that ends because the user gave no items folder.
constexpr int kExitNoItemsFolder = 2;

// Makes sure the items folder holds "Isotopes Table.txt": the recorded folder, then the default
// one, then the folder the user chooses. When found, the folder is recorded; when the user
// cancels, the program ends with kExitNoItemsFolder (false comes back only from a test's quit).
bool Prefs_LocateItemsFolder();
