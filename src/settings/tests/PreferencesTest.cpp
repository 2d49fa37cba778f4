// Single preference values in the registry: written under the user's key, read from there,
// then from the machine's key, then the default.
#include <gtest/gtest.h>

#include "settings/Preferences.h"
#include "settings/tests/RegistryScope.h"

#include <windows.h>

namespace {

// Exercises the single-value preference calls against the real registry. The fixture deletes one
// test section under both roots before and after each test, so no value carries over. Values go in
// through the Prefs_Set calls or, where the type or root matters, raw through prefstest::SetValue,
// and come back through the Prefs_Get calls. A test that needs the machine's root is skipped when
// that write fails.
constexpr const char* kSection = "PreferencesTest";

class Preferences : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        // The results are ignored on purpose of the fixture's use: a key that does not exist, or
        // one under the machine's root that may not be deleted, does not fail the test.
        RegDeleteKeyA(HKEY_CURRENT_USER, Prefs_KeyPath(kSection).c_str());
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, Prefs_KeyPath(kSection).c_str());
    }
    static bool SetMachineDword(const char* name, DWORD value) {
        return prefstest::SetValue(HKEY_LOCAL_MACHINE, kSection, name, REG_DWORD, &value, sizeof value);
    }
};

TEST_F(Preferences, KeyPathCarriesTheVersionAndSection) {
    EXPECT_EQ(Prefs_KeyPath("Window"), "Software\\Vornhalt\\Skelvane\\7.0\\Window");
}

TEST_F(Preferences, MissingValuesGiveTheDefault) {
    EXPECT_EQ(Prefs_GetInt("Absent", -7, kSection), -7);
    EXPECT_TRUE(Prefs_GetBool("Absent", true, kSection));
    EXPECT_EQ(Prefs_GetString("Absent", "fallback", kSection), "fallback");
    EXPECT_EQ(Prefs_GetFileSpec("Absent", kSection).GetFullPath(), "");
}

TEST_F(Preferences, WrittenValuesReadBack) {
    ASSERT_TRUE(Prefs_SetInt("Number", -123456, kSection));
    ASSERT_TRUE(Prefs_SetBool("Flag", false, kSection));
    ASSERT_TRUE(Prefs_SetString("Text", "10,20,30,40", kSection));
    VwFileSpec folder;
    folder.SetPath("C:\\Data\\Structures");
    ASSERT_TRUE(Prefs_SetFileSpec("Folder", &folder, kSection));
    ASSERT_TRUE(Prefs_SetFileSpec("None", nullptr, kSection));
    Prefs_Flush();
    EXPECT_EQ(Prefs_GetInt("Number", 0, kSection), -123456);
    EXPECT_FALSE(Prefs_GetBool("Flag", true, kSection));
    EXPECT_EQ(Prefs_GetString("Text", "", kSection), "10,20,30,40");
    EXPECT_EQ(Prefs_GetFileSpec("Folder", kSection).GetFullPath(), "C:\\Data\\Structures");
    // The default "x" tells the two cases apart: a null file spec is stored as an empty text, not
    // left out.
    EXPECT_EQ(Prefs_GetString("None", "x", kSection), "");
}

// A number stored as text is read from the start of the text; what does not begin with a
// number that fits 32 bits gives the default.
TEST_F(Preferences, NumbersStoredAsTextAreReadFromTheirStart) {
    // The value 55 is the default passed below, so a row expecting 55 is a refused text.
    // 2147483648 is one above the largest 32-bit number. The smallest is written as a subtraction
    // because 2147483648 does not fit an int literal.
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"7", 7},           {"  -12 pixels", -12}, {"+3", 3},   {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},          {"abc", 55}, {"", 55},
        {"-", 55},          {"99999999999", 55},   {"2147483648", 55},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Prefs_SetString("Number", c.text, kSection));
        EXPECT_EQ(Prefs_GetInt("Number", 55, kSection), c.expected) << "text \"" << c.text << "\"";
    }
}

TEST_F(Preferences, BigEndianDwordsAreSwapped) {
    // Read in the machine's own byte order these bytes would be 0x07000000, or 117440512; 7 comes
    // out only when they are swapped.
    const BYTE bigEndianSeven[4] = {0, 0, 0, 7};
    ASSERT_TRUE(prefstest::SetValue(HKEY_CURRENT_USER, kSection, "Number", REG_DWORD_BIG_ENDIAN, bigEndianSeven,
                                    sizeof bigEndianSeven));
    EXPECT_EQ(Prefs_GetInt("Number", 0, kSection), 7);
}

TEST_F(Preferences, MachineValueServesUntilTheUserHasOne) {
    if (!SetMachineDword("Shared", 9)) GTEST_SKIP() << "no write access to the machine key";
    EXPECT_EQ(Prefs_GetInt("Shared", 0, kSection), 9);
    ASSERT_TRUE(Prefs_SetInt("Shared", 4, kSection));
    EXPECT_EQ(Prefs_GetInt("Shared", 0, kSection), 4);
}

TEST_F(Preferences, MachineDwordTakesPrecedenceOverUserText) {
    if (!SetMachineDword("Tolerance", 7)) GTEST_SKIP() << "no write access to the machine key";
    ASSERT_TRUE(Prefs_SetString("Tolerance", "9", kSection));
    // The integer read prefers the machine's number 7 to the user's text "9", while the string
    // read below still gives the user's text.
    EXPECT_EQ(Prefs_GetInt("Tolerance", 0, kSection), 7);
    EXPECT_EQ(Prefs_GetString("Tolerance", "", kSection), "9");
}

} // namespace
