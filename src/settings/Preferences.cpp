// The application preferences in the user's registry, their defaults and the items-folder check.
#include "settings/Preferences.h"

#include "document/SVObject.h"
#include "framework/FileDialog.h"
#include "framework/Folders.h"
#include "framework/Registry.h"
#include "framework/ResourceStrings.h"
#include "interchange/SVXMLForm.h"
#include "settings/Locale.h"
#include "settings/portable/PreferenceText.h"

#include <windows.h>

#include <cctype>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>
#include <variant>

namespace {

constexpr const char* kProgramKey = "Software\\Vornhalt\\Skelvane\\7.0\\";
constexpr const char* kGeneral = "General";
constexpr const char* kTiff = "TIFF";
constexpr const char* kEps = "EPS";
constexpr const char* kIsotopesTableName = "Isotopes Table.txt";
constexpr const char* kLastUsedStationery = "Last Used Stationery";
constexpr int16_t kLocateItemsPromptId = 517;
constexpr const char* kLocateItemsPrompt =
    "Please locate the Skelvane Items folder (which contains your isotopes table, etc.):";

// A function-local static, so it is ready whenever it is first asked for. Prefs_KeyPath appends
// the section directly, so a replacement base must end in a backslash.
std::string& KeyBase() {
    static std::string base = kProgramKey;
    return base;
}

// --- Single values ------------------------------------------------------------------------

bool ReadDword(HKEY root, const char* name, const char* section, uint32_t& out) {
    // False covers both a missing value and one that GetDword refuses; Prefs_GetInt then goes on
    // to the next source.
    PrivateHeap value;
    if (!CRegistry(root).QueryValue(Prefs_KeyPath(section).c_str(), name, value)) return false;
    return value.GetDword(out);
}

bool ReadText(HKEY root, const char* name, const char* section, std::string& out) {
    PrivateHeap value;
    if (!CRegistry(root).QueryValue(Prefs_KeyPath(section).c_str(), name, value)) return false;
    // Registry data need not end in a NUL, so the scan is bounded by the value's size. A value
    // without data reads as empty text and still counts as found, which keeps the machine's key
    // from being asked.
    const char* data = static_cast<const char*>(value.Data());
    out = data ? std::string(data, strnlen(data, value.GetSize())) : std::string();
    return true;
}


// --- The record's fields as a table ------------------------------------------------------

// A field of the record: how wide it is, and whether it is a flag or a folder.
using FieldRef = std::variant<uint8_t AppPreferences::*, int8_t AppPreferences::*, int16_t AppPreferences::*,
                              int32_t AppPreferences::*, uint32_t AppPreferences::*, std::string AppPreferences::*>;

// Decides the conversion: Flag is reduced to 0 or 1, Number is cut to the field's width, Folder
// passes through VwFileSpec as text.
enum class Kind { Flag, Number, Folder };

// One row drives both directions, so a preference is read and written under the same name and
// section. The name alone is no key: "Colors" occurs under TIFF and under EPS.
struct PrefItem {
    const char* name;
    const char* section;
    Kind kind;
    FieldRef field;
    bool written; // false for the values the program only reads
};

using P = AppPreferences;

// The values of the record in the order of reading, up to the TIFF and EPS corrections.
const PrefItem kMainItems[] = {
    {"Fixed Lengths", kGeneral, Kind::Flag, &P::fixedLengths, true},
    {"Fixed Angles", kGeneral, Kind::Flag, &P::fixedAngles, true},
    {"Slide Guides", kGeneral, Kind::Flag, &P::slideGuides, true},
    {"Units", kGeneral, Kind::Number, &P::units, true},
    {"Show Footer", kGeneral, Kind::Flag, &P::showFooter, true},
    {"Put PostScript Header", kGeneral, Kind::Flag, &P::putPostScriptHeader, true},
    {"Put Structure on Clipboard", kGeneral, Kind::Flag, &P::putStructureOnClipboard, false},
    {"Print Background Color", kGeneral, Kind::Flag, &P::printBackgroundColor, true},
    {"Label Option Return", kGeneral, Kind::Flag, &P::labelOptionReturn, true},
    {"Caption Option Return", kGeneral, Kind::Flag, &P::captionOptionReturn, true},
    {"Tolerance", kGeneral, Kind::Number, &P::tolerance, true},
    {"Automatic Lasso", kGeneral, Kind::Flag, &P::automaticLasso, true},
    {"Automatic Atom Labels", kGeneral, Kind::Flag, &P::automaticAtomLabels, true},
    {"Check Structure", kGeneral, Kind::Flag, &P::checkStructure, true},
    {"Analyze Properties", kGeneral, Kind::Number, &P::analyzeProperties, true},
    {"Analyze Decimal Places", kGeneral, Kind::Number, &P::analyzeDecimalPlaces, true},
    {"Chemical Properties", kGeneral, Kind::Number, &P::chemicalProperties, true},
    {"Put ISIS Sketch on Clipboard", kGeneral, Kind::Flag, &P::putIsisSketchOnClipboard, false},
    {"Put SVX on Clipboard", kGeneral, Kind::Flag, &P::putSvxOnClipboard, false},
    {"Show Attachment Rank Indicators", kGeneral, Kind::Flag, &P::showAttachmentRankIndicators, true},
    {"Display Reaction Mapping", kGeneral, Kind::Flag, &P::displayReactionMapping, true},
    {"Automatic Reaction Mapping", kGeneral, Kind::Flag, &P::automaticReactionMapping, true},
    {"Show XHair", kGeneral, Kind::Flag, &P::showXHair, true},
    {"Show Rulers", kGeneral, Kind::Flag, &P::showRulers, true},
    {"Show Chemical Warnings", kGeneral, Kind::Flag, &P::showChemicalWarnings, true},
    {"Suppress Wide-End-Only Stereo", kGeneral, Kind::Flag, &P::suppressWideEndOnlyStereo, false},
    {"Warnings To Show", kGeneral, Kind::Number, &P::warningsToShow, true},
    {"Use Open Format", kGeneral, Kind::Flag, &P::useOpenFormat, true},
    {"Open Format", kGeneral, Kind::Number, &P::openFormat, true},
    {"Use Documents Directory", kGeneral, Kind::Flag, &P::useDocumentsDirectory, true},
    {"Documents Directory", kGeneral, Kind::Folder, &P::documentsDirectory, true},
    {"Skelvane Items Path", kGeneral, Kind::Folder, &P::itemsPath, true},
    {"Open Tool", kGeneral, Kind::Number, &P::openTool, true},
    {"Use Save Format", kGeneral, Kind::Flag, &P::useSaveFormat, true},
    {"Save Format", kGeneral, Kind::Number, &P::saveFormat, true},
    {"AutoSave", kGeneral, Kind::Flag, &P::autoSave, true},
    {"AutoSave Minutes", kGeneral, Kind::Number, &P::autoSaveMinutes, true},
    {"Prompt For Comment", kGeneral, Kind::Flag, &P::promptForComment, true},
    {"Warn About Data Loss", kGeneral, Kind::Flag, &P::warnAboutDataLoss, true},
    {"Colors", kTiff, Kind::Number, &P::tiffColors, true},
    {"Compression", kTiff, Kind::Number, &P::tiffCompression, true},
    {"Resolution", kTiff, Kind::Number, &P::tiffResolution, true},
    {"Colors", kEps, Kind::Number, &P::epsColors, true},
    {"Resolution", kEps, Kind::Number, &P::epsResolution, true},
};

// The values read after the corrections.
const PrefItem kLateItems[] = {
    {"Transparent GIFs", kGeneral, Kind::Flag, &P::transparentGifs, true},
    {"Antialiased GIFs", kGeneral, Kind::Flag, &P::antialiasedGifs, true},
    {"Bitmap Resolution", kGeneral, Kind::Number, &P::bitmapResolution, true},
    {"Table Rows Default", kGeneral, Kind::Number, &P::tableRowsDefault, true},
    {"Table Columns Default", kGeneral, Kind::Number, &P::tableColumnsDefault, true},
    {"Text File EOL", kGeneral, Kind::Number, &P::textFileEol, true},
    {"DDE Writes Files", kGeneral, Kind::Flag, &P::ddeWritesFiles, false},
};

// The field widened to 32 bits: signed fields sign-extended, unsigned ones zero-extended.
int32_t Widen(const AppPreferences& p, const FieldRef& field) {
    // A uint32_t field of 0xFFFFFFFF widens to -1 and Narrow turns it back into 0xFFFFFFFF, so all
    // 32 bits survive the trip through a signed number. Folder fields have no number and give 0.
    return std::visit(
        [&](auto member) -> int32_t {
            if constexpr (std::is_same_v<decltype(member), std::string AppPreferences::*>) return 0;
            else return static_cast<int32_t>(p.*member);
        },
        field);
}

// Keeps the low bits of the value that fit the field.
void Narrow(AppPreferences& p, const FieldRef& field, int32_t value) {
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(p.*member)>;
            // An int8_t field given 258 keeps 2. The string case has to be compiled out, since the
            // cast would not compile for std::string.
            if constexpr (!std::is_same_v<T, std::string>) p.*member = static_cast<T>(value);
        },
        field);
}

// The field's present content is the default for flags and numbers, so Prefs_SetDefaults must have
// run first. A folder has no such fallback: a missing value empties it.
void ReadItem(AppPreferences& p, const PrefItem& item) {
    if (item.kind == Kind::Folder) {
        p.*std::get<std::string AppPreferences::*>(item.field) =
            Prefs_GetFileSpec(item.name, item.section).GetFullPath();
        return;
    }
    const int32_t value = Prefs_GetInt(item.name, Widen(p, item.field), item.section);
    // A flag is compared with 0 before narrowing: 256 stored in the registry gives 1, while
    // cutting it to 8 bits would give 0.
    Narrow(p, item.field, item.kind == Kind::Flag ? (value != 0 ? 1 : 0) : value);
}

void WriteItem(const AppPreferences& p, const PrefItem& item) {
    if (!item.written) return;
    switch (item.kind) {
    case Kind::Folder: {
        VwFileSpec spec;
        spec.SetPath(p.*std::get<std::string AppPreferences::*>(item.field));
        Prefs_SetFileSpec(item.name, &spec, item.section);
        break;
    }
    case Kind::Flag: Prefs_SetBool(item.name, Widen(p, item.field) != 0, item.section); break;
    case Kind::Number: Prefs_SetInt(item.name, Widen(p, item.field), item.section); break;
    }
}

// --- Process state -----------------------------------------------------------------------

std::optional<VwFileSpec>& LastUsedLocation() {
    static std::optional<VwFileSpec> location;
    return location;
}

// Declared ahead because Hooks names it as its initial browser.
int16_t BrowseForFolder(const std::string& prompt, const std::string& startFolder, std::string& chosen);
void QuitProgram(int exitCode) { ExitProcess(static_cast<UINT>(exitCode)); }

ItemsFolderHooks& Hooks() {
    static ItemsFolderHooks hooks{BrowseForFolder, QuitProgram};
    return hooks;
}

// --- The items folder ----------------------------------------------------------------------

bool FileExists(const std::string& path) {
    // A folder of the same name does not count as the file.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string WithBackslash(std::string folder) {
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}


// The system's folder chooser over the frame window.
int16_t BrowseForFolder(const std::string& prompt, const std::string& startFolder, std::string& chosen) {
    return Folder_Browse(prompt, startFolder, chosen);
}

} // namespace

bool Prefs_ItemsTableFound() { return FileExists(Prefs_ItemsFolder() + kIsotopesTableName); }

std::string Prefs_KeyPath(const char* section) { return KeyBase() + (section ? section : ""); }

std::string Prefs_SetKeyBaseForTesting(const char* base) {
    const std::string previous = KeyBase();
    KeyBase() = base ? base : kProgramKey;
    return previous;
}

// A DWORD in either key wins over text in either: a user's text "12" beside a machine's DWORD 7
// gives 7. The default goes through the text path in its decimal form, so a missing value and an
// unparsable text both end at it.
int32_t Prefs_GetInt(const char* name, int32_t defaultValue, const char* section) {
    uint32_t value = 0;
    if (ReadDword(HKEY_CURRENT_USER, name, section, value) ||
        ReadDword(HKEY_LOCAL_MACHINE, name, section, value))
        return static_cast<int32_t>(value);
    const std::string text = Prefs_GetString(name, std::to_string(defaultValue).c_str(), section);
    return Prefs_ParseLeadingInt(text).value_or(defaultValue);
}

bool Prefs_GetBool(const char* name, bool defaultValue, const char* section) {
    return Prefs_GetInt(name, defaultValue ? 1 : 0, section) != 0;
}

std::string Prefs_GetString(const char* name, const char* defaultText, const char* section) {
    std::string text;
    if (ReadText(HKEY_CURRENT_USER, name, section, text) || ReadText(HKEY_LOCAL_MACHINE, name, section, text))
        return text;
    return defaultText ? defaultText : "";
}

VwFileSpec Prefs_GetFileSpec(const char* name, const char* section) {
    VwFileSpec spec;
    spec.SetPath(Prefs_GetString(name, "", section));
    return spec;
}

bool Prefs_SetInt(const char* name, int32_t value, const char* section) {
    return CRegistry(HKEY_CURRENT_USER)
        .SetDword(Prefs_KeyPath(section).c_str(), name, static_cast<uint32_t>(value));
}

bool Prefs_SetBool(const char* name, bool value, const char* section) {
    return Prefs_SetInt(name, value ? 1 : 0, section);
}

// Null is stored as empty text, not removed; in later reads that empty value hides one under the
// machine's key.
bool Prefs_SetString(const char* name, const char* text, const char* section) {
    return CRegistry(HKEY_CURRENT_USER).SetString(Prefs_KeyPath(section).c_str(), name, text ? text : "");
}

bool Prefs_SetFileSpec(const char* name, const VwFileSpec* spec, const char* section) {
    return Prefs_SetString(name, spec ? spec->GetFullPath().c_str() : "", section);
}

void Prefs_Flush() {}

void Prefs_SetDefaults(AppPreferences& p, bool full) {
    const bool metric = Locale_IsMetric();
    p.slideGuides = 0;
    p.showFooter = 0;
    // Counted from 1; the preferences dialog subtracts 1 to get the list row.
    p.units = metric ? 2 : 1;
    p.putPostScriptHeader = p.putStructureOnClipboard = p.printBackgroundColor = p.labelOptionReturn = 1;
    p.captionOptionReturn = 0;
    p.tolerance = 5;
    p.automaticLasso = p.automaticAtomLabels = 1;
    p.checkStructure = 0;
    p.putIsisSketchOnClipboard = p.putSvxOnClipboard = p.showAttachmentRankIndicators = 1;
    p.displayReactionMapping = 0;
    p.automaticReactionMapping = p.showChemicalWarnings = 1;
    // 511 is 0x1FF: the nine low bits set, one for each warning box of the Display page.
    p.warningsToShow = 511;
    p.useOpenFormat = 0;
    p.openFormat = 0;
    p.useDocumentsDirectory = 0;
    p.documentsDirectory.clear();
    // An empty path stands for the default items folder, as Prefs_ItemsFolder resolves it.
    p.itemsPath.clear();
    p.openTool = 0;
    p.useSaveFormat = 0;
    p.saveFormat = 0;
    p.autoSave = 0;
    p.autoSaveMinutes = 5;
    p.promptForComment = 0;
    p.warnAboutDataLoss = 1;
    p.ddeWritesFiles = 1;
    // The Defaults button of the preferences dialog stops here, so the lengths, angles, TIFF, EPS,
    // GIF and table fields below keep their values.
    if (!full) return;
    p.fixedLengths = p.fixedAngles = 1;
    p.analyzeProperties = 255;
    p.analyzeDecimalPlaces = 2;
    p.chemicalProperties = 0xFFFFFFFFu;
    p.tiffColors = 2;
    p.tiffCompression = 2;
    p.tiffResolution = 300;
    p.epsColors = 1;
    p.epsResolution = 300;
    p.suppressWideEndOnlyStereo = 0;
    p.transparentGifs = p.antialiasedGifs = 1;
    p.bitmapResolution = 300;
    p.tableRowsDefault = p.tableColumnsDefault = 2;
    p.textFileEol = 2;
}

// Defaults are stored before any reading because ReadItem falls back on the field's content. The
// newline code and the tolerance are passed on only after their values are read. Setting the last
// used location comes at the end and closes the gate tested on entry.
void Prefs_ReadAll() {
    if (LastUsedLocation()) return; // read once per process
    AppPreferences& p = Prefs_App();
    Prefs_SetDefaults(p, true);
    for (const PrefItem& item : kMainItems) ReadItem(p, item);
    // The lambda looks at the live record on each call, so a folder chosen later is seen without
    // registering again.
    Folders_Sources().itemsPath = [] { return Prefs_App().itemsPath; };
    // A zero resolution resets the whole TIFF group: the colors and compression stored beside it
    // are replaced too.
    if (p.tiffResolution == 0) {
        p.tiffColors = 1;
        p.tiffCompression = 2;
        p.tiffResolution = 300;
    }
    if (p.epsResolution == 0) {
        p.epsColors = 1;
        p.epsResolution = 300;
    }
    for (const PrefItem& item : kLateItems) ReadItem(p, item);
    // Both ends are allowed: 72 and 1440 stay, 71 and 1441 become 300.
    if (p.bitmapResolution < 72 || p.bitmapResolution > 1440) p.bitmapResolution = 300;
    SVXSetNewlineCode(p.textFileEol);
    Prefs_ApplyTolerance();
    Prefs_SetLastUsedLocation(Prefs_GetFileSpec(kLastUsedStationery, kGeneral));
}

void Prefs_ApplyTolerance() {
    const int16_t tolerance = Prefs_App().tolerance;
    if (tolerance >= 1 && tolerance <= 20) SVObject::PickTolerance() = tolerance;
}

// Writes whatever the record holds, so it belongs after Prefs_ReadAll; called earlier, it would
// store unread fields over the user's settings.
void Prefs_WriteAll() {
    const AppPreferences& p = Prefs_App();
    for (const PrefItem& item : kMainItems) WriteItem(p, item);
    for (const PrefItem& item : kLateItems) WriteItem(p, item);
    const std::optional<VwFileSpec>& last = LastUsedLocation();
    if (!last || last->GetFullPath().empty()) return;
    VwFileSpec probe(*last);
    // A location whose file is gone is not written, so the registry keeps the earlier one.
    if (probe.Exists() == noErr) Prefs_SetFileSpec(kLastUsedStationery, &probe, kGeneral);
}

// Points into the process-wide slot: it is no longer valid after Prefs_ForgetLastUsedLocation, and
// a later Prefs_SetLastUsedLocation changes what it shows.
const VwFileSpec* Prefs_LastUsedLocation() {
    const std::optional<VwFileSpec>& last = LastUsedLocation();
    return last ? &*last : nullptr;
}

void Prefs_SetLastUsedLocation(const VwFileSpec& spec) { LastUsedLocation() = spec; }

void Prefs_ForgetLastUsedLocation() { LastUsedLocation().reset(); }

std::string Prefs_DefaultItemsFolder() {
    char path[MAX_PATH + 1] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A result of MAX_PATH means the path was cut off, and 0 means failure; both leave an empty
    // folder, so the answer becomes a relative path.
    std::string folder(path, n < MAX_PATH ? n : 0);
    const size_t slash = folder.find_last_of('\\');
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    return folder + "Skelvane Items\\";
}

std::string Prefs_ItemsFolder() {
    const std::string& recorded = Prefs_App().itemsPath;
    return recorded.empty() ? Prefs_DefaultItemsFolder() : WithBackslash(recorded);
}

// The old pair is copied first, so that passing the answer back in restores it.
ItemsFolderHooks Prefs_SetItemsFolderHooks(const ItemsFolderHooks& hooks) {
    const ItemsFolderHooks previous = Hooks();
    Hooks().browse = hooks.browse ? hooks.browse : BrowseForFolder;
    Hooks().quit = hooks.quit ? hooks.quit : QuitProgram;
    return previous;
}

// Prefs_ReadAll runs first because the recorded folder comes from the registry. On success the
// record holds the folder in explicit form, even when the default one was used.
bool Prefs_LocateItemsFolder() {
    Prefs_ReadAll();
    AppPreferences& p = Prefs_App();
    bool found = Prefs_ItemsTableFound();
    if (!found) {
        const std::string kept = p.itemsPath;
        // An empty path makes Prefs_ItemsFolder answer the default folder, so the same test checks
        // it. If that fails too, the recorded folder is put back to serve as the browser's
        // starting point.
        p.itemsPath.clear();
        found = Prefs_ItemsTableFound();
        if (!found) p.itemsPath = kept;
    }
    // Each further round starts the browser at the folder chosen last; the loop ends with the
    // table found or the browser cancelled.
    while (!found) {
        std::string prompt;
        Rsrc_GetString(prompt, kLocateItemsPromptId);
        if (prompt.empty()) prompt = kLocateItemsPrompt;
        std::string chosen;
        if (Hooks().browse(prompt, p.itemsPath, chosen) != 0) {
            // Ending without the items folder is a failed start, never a clean exit.
            Hooks().quit(kExitNoItemsFolder);
            return false;
        }
        p.itemsPath = chosen;
        Prefs_WriteAll();
        found = Prefs_ItemsTableFound();
    }
    std::string folder = Prefs_ItemsFolder();
    if (!folder.empty() && folder.back() == ':') folder.pop_back();
    else if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    p.itemsPath = folder;
    return true;
}
