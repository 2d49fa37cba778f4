// Single preference values in the registry: written under the user's key, read from there,
// then from the machine's key, then the default.
#include <gtest/gtest.h>

#include "settings/Preferences.h"

#include <windows.h>

namespace {

constexpr const char* kSection = "PreferencesTest";

class Preferences : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        RegDeleteKeyA(HKEY_CURRENT_USER, Prefs_KeyPath(kSection).c_str());
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, Prefs_KeyPath(kSection).c_str());
    }
    static bool SetMachineDword(const char* name, DWORD value) {
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, Prefs_KeyPath(kSection).c_str(), 0, nullptr, 0, KEY_WRITE,
                            nullptr, &key, nullptr) != ERROR_SUCCESS)
            return false;
        const bool ok = RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                       sizeof value) == ERROR_SUCCESS;
        RegCloseKey(key);
        return ok;
    }
};

TEST_F(Preferences, KeyPathCarriesTheVersionAndSection) {
    EXPECT_EQ(Prefs_KeyPath("Window"), "Software\\Vornhalt\\Skelvane\\7.0\\Window");
}

TEST_F(Preferences, MissingValuesGiveTheDefault) {
    EXPECT_EQ(Prefs_GetInt("Absent", -7, kSection), -7);
    EXPECT_TRUE(Prefs_GetBool("Absent", true, kSection));
    EXPECT_EQ(Prefs_GetString("Absent", "fallback", kSection), "fallback");
}

TEST_F(Preferences, WrittenValuesReadBack) {
    ASSERT_TRUE(Prefs_SetInt("Number", -123456, kSection));
    ASSERT_TRUE(Prefs_SetBool("Flag", false, kSection));
    ASSERT_TRUE(Prefs_SetString("Text", "10,20,30,40", kSection));
    EXPECT_EQ(Prefs_GetInt("Number", 0, kSection), -123456);
    EXPECT_FALSE(Prefs_GetBool("Flag", true, kSection));
    EXPECT_EQ(Prefs_GetString("Text", "", kSection), "10,20,30,40");
}

TEST_F(Preferences, TextWhereANumberIsExpectedGivesTheDefault) {
    ASSERT_TRUE(Prefs_SetString("Number", "12", kSection));
    EXPECT_EQ(Prefs_GetInt("Number", 5, kSection), 5);
}

TEST_F(Preferences, MachineValueServesUntilTheUserHasOne) {
    if (!SetMachineDword("Shared", 9)) GTEST_SKIP() << "no write access to the machine key";
    EXPECT_EQ(Prefs_GetInt("Shared", 0, kSection), 9);
    ASSERT_TRUE(Prefs_SetInt("Shared", 4, kSection));
    EXPECT_EQ(Prefs_GetInt("Shared", 0, kSection), 4);
}

} // namespace
