// The application preferences: the process-wide record AppPreferences with its defaults, single
// values by name and section under the program's key of the registry, the reading and writing of
// the whole record, and the start-up check of the items folder. Values are written under
// HKEY_CURRENT_USER and read from there, then from HKEY_LOCAL_MACHINE, then the default.
#pragma once

#include <cstdint>
#include <string>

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

// The preferences held in memory for the whole program, each field named after its registry
// value (section "General" unless the name says TIFF or EPS). The record starts zeroed; the two
// folders hold full paths, empty for none.
struct AppPreferences {
    uint8_t fixedLengths = 0; // flags of the editing tools, read and written with the others
    uint8_t fixedAngles = 0;
    uint8_t slideGuides = 0;
    int8_t units = 0; // 1 inches, 2 centimetres, 3 points, 4 picas
    uint8_t showFooter = 0;
    uint8_t putPostScriptHeader = 0;
    uint8_t putStructureOnClipboard = 0; // only read
    uint8_t printBackgroundColor = 0;
    uint8_t labelOptionReturn = 0;
    uint8_t captionOptionReturn = 0;
    int16_t tolerance = 0; // hit tolerance in screen pixels
    uint8_t automaticLasso = 0;
    uint8_t automaticAtomLabels = 0;
    uint8_t checkStructure = 0;
    uint8_t analyzeProperties = 0;
    int32_t analyzeDecimalPlaces = 0;
    uint32_t chemicalProperties = 0;
    uint8_t putIsisSketchOnClipboard = 0; // only read
    uint8_t putSvxOnClipboard = 0;        // only read
    uint8_t showAttachmentRankIndicators = 0;
    uint8_t displayReactionMapping = 0;
    uint8_t automaticReactionMapping = 0;
    int8_t tiffColors = 0;      // 1-based entry of string list 269
    int8_t tiffCompression = 0; // 1-based entry of string list 270
    int16_t tiffResolution = 0;
    int8_t epsColors = 0; // 1-based entry of string list 271
    int16_t epsResolution = 0;
    uint8_t showChemicalWarnings = 0;
    uint8_t suppressWideEndOnlyStereo = 0; // only read
    uint32_t warningsToShow = 0;           // bits 0 to 8
    uint8_t useOpenFormat = 0;
    int32_t openFormat = 0;
    uint8_t useDocumentsDirectory = 0;
    std::string documentsDirectory;
    std::string itemsPath; // "Skelvane Items Path": empty for the default items folder
    int32_t openTool = 0;  // 0 keep the last used, 1 lasso, 2 marquee, 3 plain bond
    uint8_t useSaveFormat = 0;
    int32_t saveFormat = 0;
    uint8_t autoSave = 0;
    int32_t autoSaveMinutes = 0;
    uint8_t promptForComment = 0;
    uint8_t warnAboutDataLoss = 0;
    uint8_t showXHair = 0;
    uint8_t showRulers = 0;
    uint8_t transparentGifs = 0;
    uint8_t antialiasedGifs = 0;
    int32_t tableRowsDefault = 0;
    int32_t tableColumnsDefault = 0;
    int32_t textFileEol = 0; // 0 CR, 1 LF, 2 CR LF
};
AppPreferences& Prefs_App();

// Stores the defaults that always apply and, when full (start-up), those of the fields that only
// start-up resets; other fields keep their values.
void Prefs_SetDefaults(AppPreferences& record, bool full);

// Reads every preference into the record; only the first call of a process reads.
void Prefs_ReadAll();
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
