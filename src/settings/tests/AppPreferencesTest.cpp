// The whole preferences record: its defaults, reading it once per process, writing all but the
// values the program only reads, the last used file location and the items-folder check.
#include <gtest/gtest.h>

#include "settings/Preferences.h"
#include "settings/tests/RegistryScope.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using prefstest::QueryUser;
using prefstest::ScopedPreferencesKey;
using prefstest::SetDword;
using prefstest::SetText;

// Checks the preferences record through a registry prepared by each test. Values go in with
// SetDword and SetText, Prefs_ReadAll carries them into the single record behind Prefs_App(), and
// Prefs_WriteAll carries that record back, where QueryUser or Prefs_GetString looks at the result.
// The order matters, because a second read changes nothing: registry values must be in place
// before the first read. The items-folder tests add scripted browse and quit functions, which
// reach the running test through a global pointer that the fixture sets and clears.
int32_t ExpectedUnits() {
    char measure[4] = {};
    // The buffer starts zeroed, so a call that writes nothing leaves an empty string, which counts
    // as not metric and gives 1.
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, measure, sizeof measure);
    return std::string(measure) == "0" ? 2 : 1;
}

class AppPrefs : public ::testing::Test {
protected:
    // Being a fixture member, it exists before the test body runs and goes after it; gtest builds
    // a new fixture object for each test.
    ScopedPreferencesKey key_;
};

// With no values stored, each field has to come from the defaults, so this table is the full list
// to extend when a preference is added.
TEST_F(AppPrefs, EmptyRegistryGivesTheFullDefaults) {
    Prefs_ReadAll();
    const AppPreferences& p = Prefs_App();
    const struct {
        const char* name;
        // 64 bits hold signed fields and 0xFFFFFFFF alike. A Chemical Properties field kept as
        // signed would widen to -1 and fail against 4294967295.
        int64_t actual, expected;
    } cases[] = {
        {"Units", p.units, ExpectedUnits()},
        {"Tolerance", p.tolerance, 5},
        {"Warnings To Show", p.warningsToShow, 511},
        {"AutoSave Minutes", p.autoSaveMinutes, 5},
        {"Fixed Lengths", p.fixedLengths, 1},
        {"Fixed Angles", p.fixedAngles, 1},
        {"Put PostScript Header", p.putPostScriptHeader, 1},
        {"Put SVX on Clipboard", p.putSvxOnClipboard, 1},
        {"Caption Option Return", p.captionOptionReturn, 0},
        {"Automatic Atom Labels", p.automaticAtomLabels, 1},
        {"Show Chemical Warnings", p.showChemicalWarnings, 1},
        {"Warn About Data Loss", p.warnAboutDataLoss, 1},
        {"Analyze Properties", p.analyzeProperties, 255},
        {"Analyze Decimal Places", p.analyzeDecimalPlaces, 2},
        {"Chemical Properties", p.chemicalProperties, 0xFFFFFFFFu},
        {"TIFF Colors", p.tiffColors, 2},
        {"TIFF Compression", p.tiffCompression, 2},
        {"TIFF Resolution", p.tiffResolution, 300},
        {"EPS Colors", p.epsColors, 1},
        {"EPS Resolution", p.epsResolution, 300},
        {"Transparent GIFs", p.transparentGifs, 1},
        {"Bitmap Resolution", p.bitmapResolution, 300},
        {"Table Rows Default", p.tableRowsDefault, 2},
        {"Text File EOL", p.textFileEol, 2},
        {"DDE Writes Files", p.ddeWritesFiles, 1},
        {"Show XHair", p.showXHair, 0},
        {"Show Rulers", p.showRulers, 0},
        {"Check Structure", p.checkStructure, 0},
        {"Slide Guides", p.slideGuides, 0},
        {"Show Footer", p.showFooter, 0},
        {"Put Structure on Clipboard", p.putStructureOnClipboard, 1},
        {"Print Background Color", p.printBackgroundColor, 1},
        {"Label Option Return", p.labelOptionReturn, 1},
        {"Automatic Lasso", p.automaticLasso, 1},
        {"Put ISIS Sketch on Clipboard", p.putIsisSketchOnClipboard, 1},
        {"Show Attachment Rank Indicators", p.showAttachmentRankIndicators, 1},
        {"Display Reaction Mapping", p.displayReactionMapping, 0},
        {"Automatic Reaction Mapping", p.automaticReactionMapping, 1},
        {"Use Open Format", p.useOpenFormat, 0},
        {"Use Documents Directory", p.useDocumentsDirectory, 0},
        {"Open Tool", p.openTool, 0},
        {"Use Save Format", p.useSaveFormat, 0},
        {"AutoSave", p.autoSave, 0},
        {"Prompt For Comment", p.promptForComment, 0},
        {"Suppress Wide-End-Only Stereo", p.suppressWideEndOnlyStereo, 0},
        {"Antialiased GIFs", p.antialiasedGifs, 1},
        {"Table Columns Default", p.tableColumnsDefault, 2},
    };
    // EXPECT rather than ASSERT lets the loop go on, so one run names every default that differs.
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
    EXPECT_EQ(p.itemsPath, "");
    // ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(Prefs_LastUsedLocation(), nullptr);
    EXPECT_EQ(Prefs_LastUsedLocation()->GetFullPath(), "");
}

// The user's own measurement system (the "iMeasure" override of the user locale) chooses the
// unit: "0" metric gives centimetres, "1" US gives inches.
constexpr const char* kInternational = "Control Panel\\International";

TEST_F(AppPrefs, UnitsFollowTheUsersMeasurementSystem) {
    // Puts the user's own setting back, or removes the override when there was none.
    struct MeasureRestore {
        char saved[8] = {};
        bool hadValue = false;
        // Reads the registry value itself: GetLocaleInfoA would answer with the locale's own
        // setting when there is no override, and the two cases need different restoring.
        MeasureRestore() {
            // RegGetValueA takes the buffer's size here and replaces it with the number of bytes
            // stored, so it cannot be a constant.
            DWORD size = sizeof saved;
            hadValue = RegGetValueA(HKEY_CURRENT_USER, kInternational, "iMeasure", RRF_RT_REG_SZ, nullptr, saved,
                                    &size) == ERROR_SUCCESS;
        }
        // As a destructor this also runs when GTEST_SKIP or a failed check leaves the test early,
        // so the user's setting is put back on those paths too.
        ~MeasureRestore() {
            if (hadValue) SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, saved);
            else RegDeleteKeyValueA(HKEY_CURRENT_USER, kInternational, "iMeasure");
        }
    } restore;
    for (const auto& c : {std::pair<const char*, int>{"0", 2}, std::pair<const char*, int>{"1", 1}}) {
        if (!SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, c.first)) GTEST_SKIP() << "locale not settable";
        AppPreferences p;
        // Passing false still sets the units, though it leaves the start-up fields as they are.
        Prefs_SetDefaults(p, false);
        EXPECT_EQ(p.units, c.second) << "iMeasure " << c.first;
    }
}

// The start values differ from the full defaults, so a reset would show: 72 and 9 must stay where
// full defaults give 300 and 2, while tolerance goes from 40 to 5.
TEST_F(AppPrefs, PartialDefaultsLeaveTheStartUpFieldsAlone) {
    AppPreferences p;
    p.tiffResolution = 72;
    p.tableRowsDefault = 9;
    p.tolerance = 40;
    Prefs_SetDefaults(p, false);
    EXPECT_EQ(p.tiffResolution, 72);
    EXPECT_EQ(p.tableRowsDefault, 9);
    EXPECT_EQ(p.tolerance, 5);
}

// Each case puts raw values into the registry, reads all preferences and checks one field.
TEST_F(AppPrefs, RegistryValuesReadIntoTheRecord) {
    struct Case {
        const char* what;
        // Plain function pointers, so the lambdas in the table must not capture anything.
        void (*put)();
        // Widening each field to int32_t lets fields of different types share one comparison; a
        // byte field holding 200 arrives as 200 if unsigned, but as -56 if signed.
        int32_t (*field)(const AppPreferences&);
        int32_t expected;
    };
    // The numbers are chosen to tell conversions apart. 258 is 0x102, whose low byte is 2. 0x100
    // has a low byte of 0, so a flag read by cutting to a byte would be off, while a test for
    // non-zero gives 1.
    const Case cases[] = {
        {"Tolerance as text \"7\"", [] { SetText(HKEY_CURRENT_USER, "General", "Tolerance", "7"); },
         [](const AppPreferences& p) -> int32_t { return p.tolerance; }, 7},
        {"machine DWORD 7 over user text \"9\"",
         [] {
             // Both keys hold a value, and the machine's wins: 7 is expected although the user's
             // text says 9.
             SetDword(HKEY_LOCAL_MACHINE, "General", "Tolerance", 7);
             SetText(HKEY_CURRENT_USER, "General", "Tolerance", "9");
         },
         [](const AppPreferences& p) -> int32_t { return p.tolerance; }, 7},
        {"Units 258 keeps its low byte", [] { SetDword(HKEY_CURRENT_USER, "General", "Units", 258); },
         [](const AppPreferences& p) -> int32_t { return p.units; }, 2},
        {"any non-zero flag is on", [] { SetDword(HKEY_CURRENT_USER, "General", "Slide Guides", 0x100); },
         [](const AppPreferences& p) -> int32_t { return p.slideGuides; }, 1},
        {"Analyze Properties is unsigned", [] { SetDword(HKEY_CURRENT_USER, "General", "Analyze Properties", 200); },
         [](const AppPreferences& p) -> int32_t { return p.analyzeProperties; }, 200},
        {"malformed text gives the default",
         [] { SetText(HKEY_CURRENT_USER, "General", "AutoSave Minutes", "soon"); },
         [](const AppPreferences& p) -> int32_t { return p.autoSaveMinutes; }, 5},
        {"TIFF Resolution 0: Colors",
         [] {
             // A resolution of 0 makes the read drop the other stored TIFF values as well. Colors
             // then becomes 1, not the 2 that an empty registry gives; Compression goes back to 2
             // and Resolution to 300, as the following cases check.
             SetDword(HKEY_CURRENT_USER, "TIFF", "Resolution", 0);
             SetDword(HKEY_CURRENT_USER, "TIFF", "Colors", 4);
             SetDword(HKEY_CURRENT_USER, "TIFF", "Compression", 5);
         },
         [](const AppPreferences& p) -> int32_t { return p.tiffColors; }, 1},
        {"TIFF Resolution 0: Compression", [] { SetDword(HKEY_CURRENT_USER, "TIFF", "Compression", 5);
                                                // Stored in the opposite order to the case above;
                                                // the outcome is decided when the values are read,
                                                // not by which was put first.
                                                SetDword(HKEY_CURRENT_USER, "TIFF", "Resolution", 0); },
         [](const AppPreferences& p) -> int32_t { return p.tiffCompression; }, 2},
        {"TIFF Resolution 0: Resolution", [] { SetDword(HKEY_CURRENT_USER, "TIFF", "Resolution", 0); },
         [](const AppPreferences& p) -> int32_t { return p.tiffResolution; }, 300},
        {"EPS Resolution 0: Colors",
         [] {
             // EPS follows the same rule: the stored 3 is dropped for 1, which here is also the
             // value for an empty registry.
             SetDword(HKEY_CURRENT_USER, "EPS", "Resolution", 0);
             SetDword(HKEY_CURRENT_USER, "EPS", "Colors", 3);
         },
         [](const AppPreferences& p) -> int32_t { return p.epsColors; }, 1},
        {"TIFF Colors kept with a resolution",
         [] {
             // The counterpart to the zero cases: with a resolution of 150 the stored Colors value
             // 4 survives.
             SetDword(HKEY_CURRENT_USER, "TIFF", "Resolution", 150);
             SetDword(HKEY_CURRENT_USER, "TIFF", "Colors", 4);
         },
         [](const AppPreferences& p) -> int32_t { return p.tiffColors; }, 4},
    };
    for (const Case& c : cases) {
        // A new scope for each case keeps the values of earlier cases out, and the case depends on
        // Prefs_ReadAll really reading again, which a repeated call within one scope does not do.
        ScopedPreferencesKey fresh;
        c.put();
        Prefs_ReadAll();
        EXPECT_EQ(c.field(Prefs_App()), c.expected) << c.what;
    }
}

TEST_F(AppPrefs, WritingStoresTheDefaultsButNotTheReadOnlyValues) {
    Prefs_ReadAll();
    Prefs_WriteAll();
    const struct {
        const char* section;
        const char* name;
        DWORD expected;
    } written[] = {
        {"General", "Units", static_cast<DWORD>(ExpectedUnits())},
        {"General", "Tolerance", 5},
        {"General", "Warnings To Show", 511},
        {"General", "AutoSave Minutes", 5},
        {"General", "Chemical Properties", 0xFFFFFFFFu},
        {"TIFF", "Resolution", 300},
        {"EPS", "Colors", 1},
        {"General", "Text File EOL", 2},
    };
    for (const auto& w : written) {
        DWORD type = 0, value = 0;
        // Stops at a missing value, since type and value would still be the zeros they began with.
        ASSERT_TRUE(QueryUser(w.section, w.name, &type, &value)) << w.name;
        EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD)) << w.name;
        EXPECT_EQ(value, w.expected) << w.name;
    }
    DWORD type = 0;
    // The items path is empty here and is nevertheless written, as text.
    ASSERT_TRUE(QueryUser("General", "Skelvane Items Path", &type));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // The registry was empty before the write, so finding one of these would mean that writing had
    // created it. Last Used Stationery is in the list because no existing file is recorded for it.
    for (const char* readOnly : {"Put Structure on Clipboard", "Put ISIS Sketch on Clipboard", "Put SVX on Clipboard",
                                 "Suppress Wide-End-Only Stereo", "Last Used Stationery", "DDE Writes Files"})
        EXPECT_FALSE(QueryUser("General", readOnly)) << readOnly;
}

TEST_F(AppPrefs, ReadOnlyValueKeepsItsRegistryValue) {
    SetDword(HKEY_CURRENT_USER, "General", "Put SVX on Clipboard", 0);
    Prefs_ReadAll();
    EXPECT_EQ(Prefs_App().putSvxOnClipboard, 0);
    // Makes the record differ from the registry; if writing included this value, the check below
    // would find 1 instead of 0.
    Prefs_App().putSvxOnClipboard = 1;
    Prefs_WriteAll();
    // Starts at a value that is neither 0 nor 1, so an untouched variable cannot pass for the
    // stored 0.
    DWORD value = 7;
    ASSERT_TRUE(QueryUser("General", "Put SVX on Clipboard", nullptr, &value));
    EXPECT_EQ(value, 0u);
}

TEST_F(AppPrefs, MachineValueIsCopiedToTheUserOnWriting) {
    // Writing to the machine key usually needs raised rights, so without them the test is skipped
    // rather than failed.
    if (!SetDword(HKEY_LOCAL_MACHINE, "General", "Open Tool", 3)) GTEST_SKIP() << "no write access to the machine key";
    Prefs_ReadAll();
    EXPECT_EQ(Prefs_App().openTool, 3);
    // Reading by itself copies nothing to the user key; the copy appears with Prefs_WriteAll.
    EXPECT_FALSE(QueryUser("General", "Open Tool"));
    Prefs_WriteAll();
    DWORD value = 0;
    ASSERT_TRUE(QueryUser("General", "Open Tool", nullptr, &value));
    EXPECT_EQ(value, 3u);
}

TEST_F(AppPrefs, SecondReadChangesNothing) {
    SetDword(HKEY_CURRENT_USER, "General", "Tolerance", 8);
    Prefs_ReadAll();
    // Both sides are changed after the first read: the record gets autoSave 1, the registry gets 0
    // and tolerance 12. A second real read would show as 12 and 0 instead of 8 and 1.
    Prefs_App().autoSave = 1;
    SetDword(HKEY_CURRENT_USER, "General", "Tolerance", 12);
    SetDword(HKEY_CURRENT_USER, "General", "AutoSave", 0);
    Prefs_ReadAll();
    EXPECT_EQ(Prefs_App().tolerance, 8);
    EXPECT_EQ(Prefs_App().autoSave, 1);
}

std::string TempFolder() {
    char path[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH, path);
    return path; // ends with a backslash
}

// The result includes fclose, because buffered bytes may reach the disk, and fail to, only at
// closing.
bool WriteSmallFile(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fputs("x", f);
    return std::fclose(f) == 0;
}

TEST_F(AppPrefs, LastUsedStationeryIsWrittenOnlyWhileItsFileExists) {
    const std::string file = TempFolder() + "settings_tests stationery.svs";
    ASSERT_TRUE(WriteSmallFile(file));
    // Reading takes the path as it stands; whether the file exists matters when writing.
    SetText(HKEY_CURRENT_USER, "General", "Last Used Stationery", "C:\\Old\\Report.svs");
    Prefs_ReadAll();
    ASSERT_NE(Prefs_LastUsedLocation(), nullptr);
    EXPECT_EQ(Prefs_LastUsedLocation()->GetFullPath(), "C:\\Old\\Report.svs");

    Prefs_WriteAll(); // the old file is gone: the value stays
    EXPECT_EQ(Prefs_GetString("Last Used Stationery", "", "General"), "C:\\Old\\Report.svs");

    VwFileSpec present;
    present.SetPath(file);
    Prefs_SetLastUsedLocation(present);
    Prefs_WriteAll();
    EXPECT_EQ(Prefs_GetString("Last Used Stationery", "", "General"), file);
    DeleteFileA(file.c_str());
}

// --- The items folder ------------------------------------------------------------------------

struct BrowserScript {
    std::vector<std::string> answers; // folders to choose in turn; past the end: cancel
    // One entry in each list per call of the browser, so equal indexes belong to the same call.
    std::vector<std::string> prompts, starts;
    std::vector<int> exits;
};
// The hook functions take no context argument, so they find the running test's script here. It is
// null outside an ItemsFolder test.
BrowserScript* g_script = nullptr;

// Records the call before choosing the answer, so prompts.size() is the number of this call. With
// two answers, calls 1 and 2 take answers[0] and answers[1], and call 3 returns -128 with chosen
// untouched.
int16_t ScriptedBrowse(const std::string& prompt, const std::string& start, std::string& chosen) {
    g_script->prompts.push_back(prompt);
    g_script->starts.push_back(start);
    if (g_script->prompts.size() > g_script->answers.size()) return -128;
    chosen = g_script->answers[g_script->prompts.size() - 1];
    return 0;
}
// Notes the exit code and returns, so the test goes on and can check what Prefs_LocateItemsFolder
// answers after asking to quit.
void RecordedQuit(int code) { g_script->exits.push_back(code); }

class ItemsFolder : public AppPrefs {
protected:
    void SetUp() override {
        g_script = &script_;
        // g_script is set first, since the hooks dereference it without a check; the former hooks
        // are kept for TearDown.
        previous_ = Prefs_SetItemsFolderHooks({ScriptedBrowse, RecordedQuit});
        withTable_ = TempFolder() + "settings_tests items";
        withoutTable_ = TempFolder() + "settings_tests empty";
        // The result is not checked, so a folder left by an interrupted run is simply used again;
        // the ASSERT below catches a folder that cannot be written.
        CreateDirectoryA(withTable_.c_str(), nullptr);
        CreateDirectoryA(withoutTable_.c_str(), nullptr);
        ASSERT_TRUE(WriteSmallFile(withTable_ + "\\Isotopes Table.txt"));
    }
    void TearDown() override {
        // The file goes before its folder, because RemoveDirectoryA removes only empty folders.
        // The hooks are put back before g_script becomes null, so no scripted hook can meet the
        // null pointer.
        DeleteFileA((withTable_ + "\\Isotopes Table.txt").c_str());
        RemoveDirectoryA(withTable_.c_str());
        RemoveDirectoryA(withoutTable_.c_str());
        Prefs_SetItemsFolderHooks(previous_);
        g_script = nullptr;
    }
    BrowserScript script_;
    ItemsFolderHooks previous_{};
    std::string withTable_, withoutTable_;
};

TEST_F(ItemsFolder, RecordedFolderWithTheTableAsksNothing) {
    // Recorded with a trailing backslash but expected without one, so the path is also normalised
    // when no question is asked.
    SetText(HKEY_CURRENT_USER, "General", "Skelvane Items Path", (withTable_ + "\\").c_str());
    EXPECT_TRUE(Prefs_LocateItemsFolder());
    EXPECT_TRUE(script_.prompts.empty());
    EXPECT_EQ(Prefs_App().itemsPath, withTable_);
}

TEST_F(ItemsFolder, CancellingTheBrowserEndsTheProgramWithAFailure) {
    // The recorded folder lacks the table and the script holds no answers, so the first prompt is
    // cancelled: one prompt, one exit code and a false result.
    SetText(HKEY_CURRENT_USER, "General", "Skelvane Items Path", withoutTable_.c_str());
    EXPECT_FALSE(Prefs_LocateItemsFolder());
    ASSERT_EQ(script_.prompts.size(), 1u);
    EXPECT_EQ(script_.prompts[0],
              "Please locate the Skelvane Items folder (which contains your isotopes table, etc.):");
    EXPECT_EQ(script_.starts[0], withoutTable_); // the recorded folder is put back first
    ASSERT_EQ(script_.exits.size(), 1u);
    EXPECT_EQ(script_.exits[0], kExitNoItemsFolder);
    EXPECT_NE(kExitNoItemsFolder, 0);
}

TEST_F(ItemsFolder, ChosenFolderIsStoredWithoutItsTrailingBackslash) {
    // The first answer has no table and leads to a second prompt; the second has the table and
    // ends the search.
    script_.answers = {withoutTable_, withTable_ + "\\"};
    EXPECT_TRUE(Prefs_LocateItemsFolder());
    EXPECT_EQ(script_.prompts.size(), 2u); // a folder without the table asks again
    EXPECT_TRUE(script_.exits.empty());
    EXPECT_EQ(Prefs_App().itemsPath, withTable_);
    // The registry holds the path as chosen until Prefs_WriteAll stores the record's form, without
    // the backslash.
    EXPECT_EQ(Prefs_GetString("Skelvane Items Path", "", "General"), withTable_ + "\\");
    Prefs_WriteAll();
    EXPECT_EQ(Prefs_GetString("Skelvane Items Path", "", "General"), withTable_);
}

} // namespace
