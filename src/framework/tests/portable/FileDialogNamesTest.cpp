// The names of the save dialog: the filter a typed pattern selects, the extension a bare name
// gets, the renaming that follows a change of filter and the options behind each filter.
#include <gtest/gtest.h>

#include <string>

#include "framework/portable/FileDialogNames.h"

namespace {

// Gives the index stored in the first entry with exactly this name, or 0 if no entry has it. The
// tests rely on 0 meaning "not found", so an index of 0 must not belong to a real filter.
int32_t IndexOf(const FileFilterList& list, const std::string& name) {
    for (const FileFilterEntry& entry : list.entries)
        if (entry.name == name) return entry.index;
    return 0;
}

} // namespace

// Checks two lookups that start from a filter's index: the extension for a file name and the kind
// of options to show. "All Files" has neither, and the two PostScript filters share both.
TEST(FileDialogNames, EachSaveFilterGivesItsExtensionAndItsOptions) {
    // The first argument chooses the dialog: true builds the Save list, false the Open list.
    const FileFilterList save = FileDialog_BuildFilter(true, false, 0, 0);
    struct Case {
        const char* filter;
        const char* extension;
        FileOptionsKind options;
    } cases[] = {
        {"Skelvane (*.svx)", ".svx", FileOptionsKind::None},
        {"Skelvane XML (*.svxml)", ".svxml", FileOptionsKind::Text},
        {"MDL Molfile (*.mol)", ".mol", FileOptionsKind::Text},
        {"PNG Image (*.png)", ".png", FileOptionsKind::Bitmap},
        {"BMP Image (*.bmp)", ".bmp", FileOptionsKind::Bitmap},
        {"GIF Image (*.gif)", ".gif", FileOptionsKind::Gif},
        {"TIFF Image (*.tif)", ".tif", FileOptionsKind::Tiff},
        {"PostScript (*.eps)", ".eps", FileOptionsKind::PostScript},
        {"PostScript with preview (*.eps)", ".eps", FileOptionsKind::PostScript},
        {"All Files (*.*)", "", FileOptionsKind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // The index is looked up by name, so the cases do not depend on the order of the list. A
        // missing name gives 0, and the ASSERT then ends the whole test before that 0 reaches the
        // lookups below.
        const int32_t index = IndexOf(save, c.filter);
        ASSERT_GT(index, 0);
        EXPECT_EQ(FileDialog_FilterExtension(save, index), c.extension);
        EXPECT_EQ(FileDialog_OptionsOf(save, index), c.options);
    }
    const FileFilterList open = FileDialog_BuildFilter(false, false, 0, 0);
    // An Open filter can hold several patterns; entry 1 covers *.svx, *.skm and *.svxml, and only
    // the first supplies the extension.
    EXPECT_EQ(FileDialog_FilterExtension(open, 1), ".svx") << "the first of several patterns";
    // Indexes outside the list, 0 below it and 99 above it, get neutral answers: an empty
    // extension and no options.
    EXPECT_EQ(FileDialog_FilterExtension(save, 0), "");
    EXPECT_EQ(FileDialog_OptionsOf(save, 99), FileOptionsKind::None);
}

TEST(FileDialogNames, ATypedPatternSelectsTheFilterWithThatPattern) {
    const FileFilterList save = FileDialog_BuildFilter(true, false, 0, 0);
    // Either wildcard, * or ?, makes typed text a pattern; a plain file name with a dot is not
    // one.
    EXPECT_TRUE(FileDialog_IsPattern("*.mol"));
    EXPECT_TRUE(FileDialog_IsPattern("benz?ne"));
    EXPECT_FALSE(FileDialog_IsPattern("benzene.mol"));
    // The comparison ignores case, so "*.MOL" finds the filter written as "*.mol".
    EXPECT_EQ(FileDialog_FilterForPattern(save, "*.MOL"), IndexOf(save, "MDL Molfile (*.mol)"));
    EXPECT_EQ(FileDialog_FilterForPattern(save, "*.*"), IndexOf(save, "All Files (*.*)"));
    EXPECT_EQ(FileDialog_FilterForPattern(save, "*.eps"), IndexOf(save, "PostScript (*.eps)")) << "the first of two";
    // An unknown pattern gives 0, and so does "mol", since the whole pattern has to match and not
    // just its extension.
    EXPECT_EQ(FileDialog_FilterForPattern(save, "*.xyz"), 0);
    EXPECT_EQ(FileDialog_FilterForPattern(save, "mol"), 0);
}

TEST(FileDialogNames, ABareNameGetsTheFiltersExtension) {
    struct Case {
        const char* typed;
        const char* extension;
        // The caller states whether the typed text names a folder. With true, "molecules" stays as
        // typed although it has no extension.
        bool namesFolder;
        const char* completed; // nullptr: stays as typed
    } cases[] = {
        {"benzene", ".png", false, "benzene.png"},
        {"C:\\work\\benzene", ".mol", false, "C:\\work\\benzene.mol"},
        {"C:\\my.folder\\benzene", ".mol", false, "C:\\my.folder\\benzene.mol"},
        {"benzene.svx", ".png", false, nullptr},
        {"benzene", "", false, nullptr},
        {"molecules", ".mol", true, nullptr},
        {"*.mol", ".mol", false, nullptr},
        {"\"benzene\"", ".mol", false, nullptr},
        {"\\\\server", ".mol", false, nullptr},
        {"\\\\server\\", ".mol", false, nullptr},
        {"\\\\server\\share\\benzene", ".mol", false, "\\\\server\\share\\benzene.mol"},
        {"C:\\work\\", ".mol", false, nullptr},
        {"D:", ".mol", false, nullptr},
        {"", ".mol", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // An empty result means the name stays as typed. Only a dot in the last part of the path
        // counts as an extension, so "C:\my.folder\benzene" still gets ".mol". Quoted names,
        // patterns, a drive alone, a path ending in a backslash and a server without a share are
        // left as they are.
        const std::optional<std::string> completed = FileDialog_CompletedName(c.typed, c.extension, c.namesFolder);
        if (c.completed) {
            ASSERT_TRUE(completed.has_value());
            EXPECT_EQ(*completed, c.completed);
        } else {
            // The message is evaluated only when the expectation fails, that is when there is a
            // value, so the dereference never meets an empty result.
            EXPECT_FALSE(completed.has_value()) << *completed;
        }
    }
}

TEST(FileDialogNames, TheNamesExtensionFollowsTheChosenFilter) {
    struct Case {
        const char* typed;
        const char* extension;
        const char* renamed; // nullptr: stays
        // The half-open range of the base name within the renamed text, without folder and
        // extension. "C:\work\" takes 8 characters and "benzene" 7, which gives 8 to 15. Rows
        // without a new name never have their range read.
        size_t baseStart, baseEnd;
    } cases[] = {
        {"benzene.svx", ".mol", "benzene.mol", 0, 7},
        {"C:\\work\\benzene.svx", ".tif", "C:\\work\\benzene.tif", 8, 15},
        {"compound 1.2.svx", ".png", "compound 1.2.png", 0, 12},
        {"benzene", ".mol", nullptr, 0, 0},
        {"C:\\my.folder\\benzene", ".mol", nullptr, 0, 0},
        {"benzene.svx", "", nullptr, 0, 0},
        {"*.svx", ".mol", "*.mol", 0, 1},
        {"benzene.*", ".mol", nullptr, 0, 0},
        {"C:\\work.d\\", ".mol", nullptr, 0, 0},
        {"\\\\server.lab", ".mol", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Only an extension that is already there is exchanged: "benzene" stays bare here, while
        // FileDialog_CompletedName would extend it. Just the part after the last dot changes, so
        // "compound 1.2.svx" keeps its "1.2". The pattern "*.svx" follows the filter, but
        // "benzene.*" does not.
        const std::optional<RenamedForFilter> renamed = FileDialog_RenamedForFilter(c.typed, c.extension);
        if (!c.renamed) {
            EXPECT_FALSE(renamed.has_value()) << renamed->name;
            // Without a result there is nothing to dereference, so the checks below must be
            // skipped.
            continue;
        }
        ASSERT_TRUE(renamed.has_value());
        EXPECT_EQ(renamed->name, c.renamed);
        EXPECT_EQ(renamed->baseStart, c.baseStart);
        EXPECT_EQ(renamed->baseEnd, c.baseEnd);
    }
    // Unlike the renaming above, this call also adds an extension to a bare name. An empty
    // extension leaves the name whole instead of stripping what it has.
    EXPECT_EQ(FileDialog_WithExtension("Untitled", ".mol"), "Untitled.mol");
    EXPECT_EQ(FileDialog_WithExtension("benzene.svx", ".mol"), "benzene.mol");
    EXPECT_EQ(FileDialog_WithExtension("benzene.svx", ""), "benzene.svx");
}

TEST(FileDialogNames, DeviceNamesAreKnownWhateverTheirCaseAndExtension) {
    struct Case {
        const char* path;
        bool device;
    };
    // What counts is the last part of the path up to its first dot, so "Aux.mol.svx" is a device
    // while a folder called "nul" is not. A blank before the dot is ignored, as in "prn .svx". The
    // port number must be one digit from 1 up: COM9 matches, com0, COM10 and a bare "lpt" do not.
    const Case cases[] = {
        {"nul.svx", true},          {"C:\\Work\\NUL.svx", true}, {"con", true},
        {"Aux.mol.svx", true},      {"lpt1.png", true},          {"COM9", true},
        {"prn .svx", true},         {"conout$.txt", true},       {"C:\\nul\\Drawing.svx", false},
        {"null.svx", false},        {"com0.svx", false},         {"COM10.svx", false},
        {"console.svx", false},     {"lpt.svx", false},          {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(FileName_IsDeviceName(c.path), c.device) << c.path;
}
