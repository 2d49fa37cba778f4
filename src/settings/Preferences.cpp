// The application preferences in the user's registry and the items-folder check.
#include "settings/Preferences.h"

#include "framework/Registry.h"

#include <windows.h>

#include <cstring>

namespace {

constexpr const char* kGeneral = "General";
constexpr const char* kIsotopesTableName = "Isotopes Table.txt";

bool ReadDword(HKEY root, const char* name, const char* section, uint32_t& out) {
    PrivateHeap value;
    if (!CRegistry(root).QueryValue(Prefs_KeyPath(section).c_str(), name, value)) return false;
    return value.GetDword(out);
}

bool ReadText(HKEY root, const char* name, const char* section, std::string& out) {
    PrivateHeap value;
    if (!CRegistry(root).QueryValue(Prefs_KeyPath(section).c_str(), name, value)) return false;
    const char* data = static_cast<const char*>(value.Data());
    out = data ? std::string(data, strnlen(data, value.GetSize())) : std::string();
    return true;
}

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string WithBackslash(std::string folder) {
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

bool g_readOnce = false;

} // namespace

std::string Prefs_KeyPath(const char* section) {
    return std::string("Software\\Vornhalt\\Skelvane\\7.0\\") + (section ? section : "");
}

int32_t Prefs_GetInt(const char* name, int32_t defaultValue, const char* section) {
    uint32_t value = 0;
    if (ReadDword(HKEY_CURRENT_USER, name, section, value) ||
        ReadDword(HKEY_LOCAL_MACHINE, name, section, value))
        return static_cast<int32_t>(value);
    return defaultValue;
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

bool Prefs_SetInt(const char* name, int32_t value, const char* section) {
    return CRegistry(HKEY_CURRENT_USER)
        .SetDword(Prefs_KeyPath(section).c_str(), name, static_cast<uint32_t>(value));
}

bool Prefs_SetBool(const char* name, bool value, const char* section) {
    return Prefs_SetInt(name, value ? 1 : 0, section);
}

bool Prefs_SetString(const char* name, const char* text, const char* section) {
    return CRegistry(HKEY_CURRENT_USER).SetString(Prefs_KeyPath(section).c_str(), name, text ? text : "");
}

AppPreferences& Prefs_App() {
    static AppPreferences preferences;
    return preferences;
}

void Prefs_ReadAll() {
    if (g_readOnce) return;
    AppPreferences& p = Prefs_App();
    p = AppPreferences{};
    p.fixedLengths = Prefs_GetInt("Fixed Lengths", 1, kGeneral) != 0;
    p.fixedAngles = Prefs_GetInt("Fixed Angles", 1, kGeneral) != 0;
    p.showChemicalWarnings = Prefs_GetInt("Show Chemical Warnings", p.showChemicalWarnings, kGeneral) != 0;
    p.itemsPath = Prefs_GetString("Skelvane Items Path", "", kGeneral);
    g_readOnce = true;
}

void Prefs_WriteAll() {
    const AppPreferences& p = Prefs_App();
    Prefs_SetBool("Fixed Lengths", p.fixedLengths != 0, kGeneral);
    Prefs_SetBool("Fixed Angles", p.fixedAngles != 0, kGeneral);
    Prefs_SetBool("Show Chemical Warnings", p.showChemicalWarnings != 0, kGeneral);
    Prefs_SetString("Skelvane Items Path", p.itemsPath.c_str(), kGeneral);
}

std::string Prefs_DefaultItemsFolder() {
    char path[MAX_PATH + 1] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, n < MAX_PATH ? n : 0);
    const size_t slash = folder.find_last_of('\\');
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    return folder + "Skelvane Items\\";
}

std::string Prefs_ItemsFolder() {
    const std::string& recorded = Prefs_App().itemsPath;
    return recorded.empty() ? Prefs_DefaultItemsFolder() : WithBackslash(recorded);
}

bool Prefs_LocateItemsFolder() {
    Prefs_ReadAll();
    AppPreferences& p = Prefs_App();
    if (!FileExists(Prefs_ItemsFolder() + kIsotopesTableName)) {
        const std::string kept = p.itemsPath;
        p.itemsPath.clear();
        if (!FileExists(Prefs_ItemsFolder() + kIsotopesTableName)) {
            p.itemsPath = kept;
            return false;
        }
    }
    std::string folder = Prefs_ItemsFolder();
    folder.pop_back(); // the trailing backslash
    p.itemsPath = folder;
    return true;
}
