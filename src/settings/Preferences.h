// The application preferences: single values by name and section under the program's key of
// the user's registry, and the start-up check of the items folder. Values are written under
// HKEY_CURRENT_USER and read from there, then from HKEY_LOCAL_MACHINE, then the default.
#pragma once

#include <cstdint>
#include <string>

// "Software\Vornhalt\Skelvane\7.0\" followed by the section.
std::string Prefs_KeyPath(const char* section);

int32_t Prefs_GetInt(const char* name, int32_t defaultValue, const char* section);
bool Prefs_GetBool(const char* name, bool defaultValue, const char* section);
std::string Prefs_GetString(const char* name, const char* defaultText, const char* section);

bool Prefs_SetInt(const char* name, int32_t value, const char* section);
bool Prefs_SetBool(const char* name, bool value, const char* section);
bool Prefs_SetString(const char* name, const char* text, const char* section);

// The preferences held in memory for the whole program. Only the values the program reads so
// far are here; the others join as their users are built.
struct AppPreferences {
    uint8_t fixedLengths = 0;
    uint8_t fixedAngles = 0;
    uint8_t showChemicalWarnings = 1;
    std::string itemsPath; // "Skelvane Items Path": empty for the default items folder
};
AppPreferences& Prefs_App();

// Reads every preference into the record; only the first call of a process reads.
void Prefs_ReadAll();
// Writes the record to the registry.
void Prefs_WriteAll();

// The default items folder: "Skelvane Items" beside the program, with a trailing backslash.
std::string Prefs_DefaultItemsFolder();
// The folder the items files are read from, with a trailing backslash.
std::string Prefs_ItemsFolder();
// Makes sure the items folder holds "Isotopes Table.txt": the recorded folder, then the default
// one. When found, the folder is recorded; false when neither holds the table.
bool Prefs_LocateItemsFolder();
