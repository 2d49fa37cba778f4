// The open and save dialogs' format lists and what the chosen file and filter make of its type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/portable/FileDialogFilters.h"

namespace {

// Checks how the file dialogs' filter lists are built and how a chosen filter and file name turn
// into a type code and a format number. PairsOf splits the zero-separated filter text back into
// strings, and Named finds an entry by its visible name. The tests look entries up that way and
// compare their index, so they depend little on the order of the list.
std::vector<std::string> PairsOf(const std::string& text) {
    std::vector<std::string> parts;
    size_t at = 0;
    // An empty string marks the end of the list, as in the Windows filter format.
    while (at < text.size() && text[at] != '\0') {
        const size_t end = text.find('\0', at);
        parts.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

// Points into the list, which must therefore outlive the answer; null when no entry has that name.
const FileFilterEntry* Named(const FileFilterList& list, const std::string& name) {
    for (const FileFilterEntry& entry : list.entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

} // namespace

TEST(FileDialogFilters, TheListsOfTheOpenAndSaveDialogs) {
    const FileFilterList open = FileDialog_BuildFilter(false, false, 0, 0);
    const std::vector<std::string> pairs = PairsOf(open.text);
    // Each entry gives two strings, its name and its pattern.
    ASSERT_EQ(pairs.size(), 2 * open.entries.size());
    EXPECT_EQ(pairs[0], "Skelvane (*.svx,*.skm,*.svxml)");
    EXPECT_EQ(pairs[1], "*.svx;*.skm;*.svxml");
    // The length is given because a plain C string would stop at the first zero and compare as
    // empty.
    EXPECT_EQ(open.text.substr(open.text.size() - 2), std::string("\0\0", 2)) << "ended by an extra zero";
    EXPECT_EQ(pairs.back(), "*.*");
    EXPECT_NE(Named(open, "Jcamp spectra (*.jdx, *.dx)"), nullptr);
    EXPECT_EQ(Named(open, "PNG Image (*.png)"), nullptr) << "pictures are only written";
    EXPECT_EQ(Named(FileDialog_BuildFilter(false, true, 0, 0), "SV Style Sheet (*.svs)"), nullptr)
        << "the templates flag leaves style sheets out";

    // No document type and format 24, so the format alone picks the initial filter.
    const FileFilterList save = FileDialog_BuildFilter(true, false, 0, 24);
    EXPECT_EQ(save.entries.front().name, "Skelvane (*.svx)");
    EXPECT_EQ(Named(save, "Galactic spectra (*.spc)"), nullptr) << "spectra are only read";
    EXPECT_EQ(Named(save, "SV Template (*.skp)"), nullptr) << "templates only for a template";
    EXPECT_EQ(save.initial, Named(save, "PNG Image (*.png)")->index) << "chosen by format 24";
    EXPECT_TRUE(Named(save, "MDL Molfile (*.mol)")->options);
    EXPECT_FALSE(Named(save, "PNG Image (*.png)")->options);
    EXPECT_EQ(save.gif, Named(save, "GIF Image (*.gif)")->index);
    EXPECT_EQ(save.postScriptPreview, Named(save, "PostScript with preview (*.eps)")->index);

    const FileFilterList forTemplate = FileDialog_BuildFilter(true, false, TypeCode_Make("SKLT"), 1);
    // A template's type code cuts the save list down to three entries, with the template format
    // first.
    ASSERT_EQ(forTemplate.entries.size(), 3u);
    EXPECT_EQ(forTemplate.entries[0].name, "SV Template (*.skp)");
    EXPECT_EQ(forTemplate.initial, 1);
    EXPECT_EQ(FileDialog_FilterNames(true).size(), save.entries.size());
}

TEST(FileDialogFilters, TheSaveDialogStartsAtTheDocumentsType) {
    const FileFilterList save = FileDialog_BuildFilter(true, false, TypeCode_Make("mMOL"), 10);
    // A known type picks its own entry, type 0 picks filter 1, and an unknown type falls back to
    // the list's initial filter, which here came from format 10.
    EXPECT_EQ(FileDialog_InitialSaveFilter(save, TypeCode_Make("mMOL")), Named(save, "MDL Molfile (*.mol)")->index);
    EXPECT_EQ(FileDialog_InitialSaveFilter(save, 0), 1);
    EXPECT_EQ(FileDialog_InitialSaveFilter(save, TypeCode_Make("ZZZZ")), save.initial) << "by format";
}

TEST(FileDialogFilters, TheChosenFileAndFilterMakeTheType) {
    struct Case {
        bool save;
        const char* filter;
        const char* file;
        const char* type;
        int32_t format;
    };
    // On saving, the extension decides first, the filter settles an extension that two formats
    // share, and an unknown extension gives the native type. On opening, c.mol gives the same type
    // under its own filter and under All Files.
    const Case cases[] = {
        {true, "PNG Image (*.png)", "a.png", "PNGf", 24},
        {true, "PostScript with preview (*.eps)", "a.eps", "EPSP", 14}, // the filter tells the two apart
        {true, "PostScript (*.eps)", "a.eps", "EPST", 7},
        {true, "Skelvane (*.svx)", "notes.xyz", "SKLS", 1}, // unknown extension: the native document
        {true, "MDL Molfile (*.mol)", "b.svx", "SKLS", 1},  // the extension wins over another filter
        {false, "MDL Molfile (*.mol)", "c.mol", "mMOL", 10},
        {false, "All Files (*.*)", "c.mol", "mMOL", 10},
    };
    for (const Case& c : cases) {
        const FileFilterList list = FileDialog_BuildFilter(c.save, false, 0, 0);
        const FileFilterEntry* filter = Named(list, c.filter);
        // Checked before the index is read, so a renamed filter fails with its name and not with a
        // crash.
        ASSERT_NE(filter, nullptr) << c.filter;
        // Both are outputs of FileDialog_ApplyChoice, zeroed for each case so that no earlier
        // answer can carry over.
        TypeCode type = 0;
        int32_t format = 0;
        FileDialog_ApplyChoice(list, c.save, filter->index, c.file, type, format);
        EXPECT_EQ(TypeCode_ToText(type), c.type) << c.filter << " " << c.file;
        EXPECT_EQ(format, c.format) << c.filter << " " << c.file;
    }
}

TEST(FileDialogFilters, ThePlainOpenDialogListsTheTypesExtensions) {
    // Case counts in type codes: sKLS is the style sheet with *.svs, while SKLS is the native
    // document. The second sKLS adds nothing, and ZZZZ has no extension.
    const std::vector<std::string> pairs = PairsOf(FileDialog_BuildTypedFilter(
        {TypeCode_Make("sKLS"), TypeCode_Make("SKLT"), TypeCode_Make("sKLS"), TypeCode_Make("ZZZZ")}));
    EXPECT_EQ(pairs, (std::vector<std::string>{"Skelvane Files", "*.svs;*.skp", "All Files", "*.*"}))
        << "a type without an extension gives no pattern; one listed twice once";
    // With no known extension at all, the second string is still a usable pattern.
    EXPECT_EQ(PairsOf(FileDialog_BuildTypedFilter({TypeCode_Make("ZZZZ")}))[1], "*.*")
        << "an empty pattern would end the list early";
    const FileFilterList open = FileDialog_BuildFilter(false, false, 0, 0);
    // The pattern separates extensions with semicolons; the commas belong to the visible name
    // only.
    EXPECT_EQ(open.entries[0].pattern, "*.svx;*.skm;*.svxml");
}
