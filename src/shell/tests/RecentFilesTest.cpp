// The recent-files list of the File menu: its length, its order, what it keeps in the
// preferences, the policies that switch it off and the stored list read at start-up.
#include "shell/RecentFiles.h"

#include "framework/FileSpec.h"
#include "framework/Registry.h"
#include "settings/Preferences.h"
#include "shell/tests/MenuFixture.h"

#include <string>
#include <vector>

namespace {

// Runs the list functions against registry keys of its own: SetUp moves the preference base and
// the policy key there and empties both. The tests then add files or write stored values and read
// the outcome back from the list itself, from the File menu's items and from the preferences. The
// list outlives a single test, so it is reset at both ends. TearDown deletes the keys first and
// then gives the saved base back.
constexpr const char* kTestBase = "Software\\SkelvaneTests\\RecentFiles\\";
constexpr const char* kTestPolicies = "Software\\SkelvaneTests\\RecentFilesPolicies";

VwFileSpec FileNamed(const std::string& name) {
    VwFileSpec spec;
    spec.SetPath("C:\\chemistry\\" + name);
    return spec;
}

class RecentFilesTest : public menufix::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        savedBase_ = Prefs_SetKeyBaseForTesting(kTestBase);
        CRegistry registry;
        // Values left behind by a run that was cut short would be taken for stored files or set
        // policies, so both keys go before the list is reset.
        registry.Delete(kTestBase, nullptr);
        registry.Delete(kTestPolicies, nullptr);
        RecentFiles_PolicyKey() = kTestPolicies;
        RecentFiles_ResetForTests();
    }
    void TearDown() override {
        RecentFiles_ResetForTests();
        CRegistry registry;
        registry.Delete(kTestBase, nullptr);
        registry.Delete(kTestPolicies, nullptr);
        Prefs_SetKeyBaseForTesting(savedBase_.c_str());
        MenuTest::TearDown();
    }
    static std::vector<std::string> Listed() {
        std::vector<std::string> names;
        for (size_t i = 0; i < RecentFiles_Count(); ++i) names.push_back(RecentFiles_PathAt(i));
        return names;
    }
    static std::vector<std::string> ItemTexts() {
        std::vector<std::string> texts;
        HMENU file = Menus_Get(kMenuFile)->handle;
        // Walks the ids until the first 0 instead of asking RecentFiles_Count, so the menu is read
        // independently of the list and a difference between the two shows.
        for (size_t i = 0; RecentFiles_ItemId(i) != 0; ++i) {
            char text[128] = {};
            GetMenuStringA(file, RecentFiles_ItemId(i), text, sizeof text, MF_BYCOMMAND);
            texts.push_back(text);
        }
        return texts;
    }
    // Stored values are numbered from 1, the newest first. The default "-" marks a value that does
    // not exist, which an empty stored string would not.
    static std::string Stored(int n) { return Prefs_GetString(("File" + std::to_string(n)).c_str(), "-", kRecentFilesSection); }

    std::string savedBase_;
};

TEST_F(RecentFilesTest, ASeventhFileDropsTheOldestAndTheMenuKeepsSixItems) {
    // Counted before the first file is added, so the separator that comes with the items is part
    // of the difference.
    const int before = GetMenuItemCount(Menus_Get(kMenuFile)->handle);
    for (int i = 1; i <= 7; ++i) RecentFiles_Add(FileNamed("f" + std::to_string(i) + ".svx"));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"C:\\chemistry\\f7.svx", "C:\\chemistry\\f6.svx", "C:\\chemistry\\f5.svx",
                                                  "C:\\chemistry\\f4.svx", "C:\\chemistry\\f3.svx", "C:\\chemistry\\f2.svx"}));
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"&1 f7.svx", "&2 f6.svx", "&3 f5.svx", "&4 f4.svx", "&5 f3.svx",
                                                     "&6 f2.svx"}));
    EXPECT_EQ(GetMenuItemCount(Menus_Get(kMenuFile)->handle), before + 7) << "six items and a separator";
    EXPECT_EQ(Stored(1), "C:\\chemistry\\f7.svx");
    EXPECT_EQ(Stored(6), "C:\\chemistry\\f2.svx");

    // A listed file moves to the front; the first one again changes nothing, not even the store.
    RecentFiles_Add(FileNamed("f4.svx"));
    // The list was f7 f6 f5 f4 f3 f2. Moving f4 to the front gives f4 f7 f6 f5 f3 f2, so f5 slips
    // from third to fourth place.
    EXPECT_EQ(ItemTexts()[0], "&1 f4.svx");
    EXPECT_EQ(ItemTexts()[3], "&4 f5.svx");
    // Written behind the list's back: had the next call stored the list again, File1 would hold
    // the path of f4 instead.
    Prefs_SetString("File1", "untouched", kRecentFilesSection);
    RecentFiles_Add(FileNamed("f4.svx"));
    EXPECT_EQ(Stored(1), "untouched");
}

TEST_F(RecentFilesTest, NothingIsListedWhileRecordingIsOffOrStoredWhileAPolicyIsSet) {
    {
        // The inner block ends this flag's life before the policies are tried, so the refusals
        // further down are due to the policy alone.
        ScopedGlobalFlag off(false);
        RecentFiles_Add(FileNamed("listing.svx"));
    }
    EXPECT_EQ(RecentFiles_Count(), 0u);
    const int items = GetMenuItemCount(Menus_Get(kMenuFile)->handle);
    for (const char* policy : {"NoRecentDocsHistory", "NoRecentDocsMenu"}) {
        SCOPED_TRACE(policy);
        CRegistry().SetDword(kTestPolicies, policy, 1);
        RecentFiles_Add(FileNamed("secret.svx"));
        EXPECT_EQ(Stored(1), "-") << "nothing written to the preferences";
        EXPECT_EQ(GetMenuItemCount(Menus_Get(kMenuFile)->handle), items) << "no item, not even one without its text";
        EXPECT_EQ(RecentFiles_Count(), 0u);
        // Each policy is cleared before the next is set; otherwise the second would pass on the
        // strength of the first.
        CRegistry().SetDword(kTestPolicies, policy, 0);
    }
    CRegistry().SetDword(kTestPolicies, "NoRecentDocsHistory", 0);
    // Both policy values now exist with the value 0, which counts as not set.
    RecentFiles_Add(FileNamed("open.svx"));
    EXPECT_EQ(Stored(1), "C:\\chemistry\\open.svx");
}

TEST_F(RecentFilesTest, AStoredListEndsAtItsFirstEmptyValue) {
    Prefs_SetString("File1", "C:\\chemistry\\newest.svx", kRecentFilesSection);
    Prefs_SetString("File2", "C:\\chemistry\\older.svx", kRecentFilesSection);
    Prefs_SetString("File3", "", kRecentFilesSection);
    // A complete path behind the gap: a reader that merely skipped empty values would list three
    // files.
    Prefs_SetString("File4", "C:\\chemistry\\lost.svx", kRecentFilesSection);
    RecentFiles_Load();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"C:\\chemistry\\newest.svx", "C:\\chemistry\\older.svx"}));
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"&1 newest.svx", "&2 older.svx"}));
}

} // namespace
