// Helpers of the preference tests: raw registry values under a section of the preferences' key,
// and a scope that moves the preferences to a key of the tests' own and deletes it afterwards.
#pragma once

#include <windows.h>

#include <string>

#include "settings/Preferences.h"

namespace prefstest {

inline bool SetValue(HKEY root, const char* section, const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(root, Prefs_KeyPath(section).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const bool ok = RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

inline bool SetDword(HKEY root, const char* section, const char* name, DWORD value) {
    return SetValue(root, section, name, REG_DWORD, &value, sizeof value);
}

inline bool SetText(HKEY root, const char* section, const char* name, const char* text) {
    return SetValue(root, section, name, REG_SZ, text, static_cast<DWORD>(strlen(text) + 1));
}

// True when the value exists under the user's key; its type and first four bytes come out.
inline bool QueryUser(const char* section, const char* name, DWORD* type = nullptr, DWORD* dword = nullptr) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, Prefs_KeyPath(section).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    BYTE data[512] = {};
    DWORD size = sizeof data, kind = 0;
    const bool ok = RegQueryValueExA(key, name, nullptr, &kind, data, &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    if (ok && type) *type = kind;
    if (ok && dword) memcpy(dword, data, sizeof *dword);
    return ok;
}

// The preferences live under a key of the tests for the scope's lifetime; the key is deleted
// under both roots before and after, the record is zeroed and the read-once mark dropped.
class ScopedPreferencesKey {
public:
    ScopedPreferencesKey() : previous_(Prefs_SetKeyBaseForTesting(kBase)) { Reset(); }
    ~ScopedPreferencesKey() {
        Reset();
        Prefs_SetKeyBaseForTesting(previous_.c_str());
    }
    ScopedPreferencesKey(const ScopedPreferencesKey&) = delete;
    ScopedPreferencesKey& operator=(const ScopedPreferencesKey&) = delete;

    static constexpr const char* kBase = "Software\\Vornhalt\\Skelvane settings_tests\\7.0\\";

private:
    static void Reset() {
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Vornhalt\\Skelvane settings_tests");
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Vornhalt\\Skelvane settings_tests");
        Prefs_App() = AppPreferences{};
        Prefs_ForgetLastUsedLocation();
    }
    std::string previous_;
};

} // namespace prefstest
