// The format table holds together: one row a code, every extension Open lists is read, every
// format Save As lists is written, and the dialogs and lookups show what the rows say.
#include "framework/portable/FormatTable.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/portable/FileDialogFilters.h"

namespace {

// The extensions of a filter pattern ("*.jdx;*.dx") or of a row ("mol=TEXT;mdl=TEXT").
std::vector<std::string> PatternExtensions(const std::string& pattern) {
    std::vector<std::string> extensions;
    // For "*.jdx;*.dx" the first pass takes 0 to 5 and gives "jdx". The second starts at 6, runs
    // to the end at 10 and gives "dx"; start is then 11 and the loop ends. An empty pattern makes
    // one pass, whose empty piece is dropped.
    for (size_t start = 0; start <= pattern.size();) {
        size_t end = pattern.find(';', start);
        if (end == std::string::npos) end = pattern.size();
        std::string one = pattern.substr(start, end - start); // "*.mol", or "mdl" of a row
        // Only filter patterns start with "*."; the piece of a row has no such prefix and keeps
        // its "=TEXT", which the caller must cut off.
        if (one.rfind("*.", 0) == 0) one = one.substr(2);
        if (!one.empty()) extensions.push_back(one);
        start = end + 1;
    }
    return extensions;
}

TEST(FormatTable, NoCodeTwiceAndNoFilterPlaceTwice) {
    std::set<TypeCode> codes;
    std::set<int> places;
    for (const FormatRow& row : Format_Rows()) {
        // insert reports false in second when the value was already in the set, which is how a
        // repeated code or place shows up.
        EXPECT_TRUE(codes.insert(row.code).second) << "code \"" << TypeCode_ToText(row.code) << "\" twice";
        // The position is checked only for rows with a filter, so rows without one may share a
        // value.
        if (row.filter) {
            EXPECT_TRUE(places.insert(row.filterPosition).second) << row.filter;
        }
        // The addresses are compared, so the lookup has to return the row in the table itself and
        // not a copy or an equal row.
        EXPECT_EQ(Format_Find(row.code), &row);
    }
    EXPECT_EQ(Format_Find(TypeCode_Make("ABCD")), nullptr);
}

// Every file the Open dialog lists is typed by its name as a format that Open has a reader for,
// and every row that Open reads names itself by its own extensions.
TEST(FormatTable, EveryExtensionOpenListsOpensWithItsReader) {
    // The loop refers directly to the data member entries, which keeps a temporary list alive
    // until the loop ends.
    for (const FileFilterEntry& entry : FileDialog_BuildFilter(false, false, 0, 0).entries) {
        if (entry.type == 0) continue; // All Files
        for (const std::string& extension : PatternExtensions(entry.pattern)) {
            // This follows the path of a chosen file: its name gives a canonical code, and that
            // code decides how it is opened. An extension that is listed but missing from the file
            // types fails here.
            const TypeCode code = FileType_FromFileName("file." + extension).canonicalCode;
            EXPECT_NE(Format_OpenOf(code), FormatOpen::None) << entry.name << " *." << extension;
        }
    }
    for (const FormatRow& row : Format_Rows()) {
        if (row.open == FormatOpen::None) continue;
        // Only imported rows need a reader; other ways of opening are not held to that.
        if (row.open == FormatOpen::Import) {
            EXPECT_NE(row.reader, FormatReader::None)
                << TypeCode_ToText(row.code) << " is imported without a reader";
        }
        for (std::string name : PatternExtensions(row.extensions)) {
            // "mol=TEXT" is cut to "mol". Without an equals sign find gives npos, and substr then
            // keeps the whole name.
            name = name.substr(0, name.find('='));
            // A row that is handled as another format expects that format's code from its
            // extensions, not its own.
            EXPECT_EQ(FileType_FromFileName("file." + name).canonicalCode,
                      row.handledAs ? row.handledAs : row.code)
                << TypeCode_ToText(row.code) << " ." << name;
        }
    }
}

// Every format the Save dialog lists is written, also through the file type its extension gives.
TEST(FormatTable, EveryFormatSaveAsListsIsWritten) {
    // Both forms of the Save list are checked, the ordinary one built with type 0 and the one for
    // templates, because some rows are listed in only one of them.
    for (const bool templates : {false, true}) {
        const TypeCode type = templates ? TypeCode_Make("SKLT") : 0;
        for (const FileFilterEntry& entry : FileDialog_BuildFilter(true, false, type, 0).entries) {
            if (entry.type == 0) continue;
            EXPECT_TRUE(Format_CanSave(entry.type)) << entry.name;
            // The code an extension gives can differ from the entry's type, since two PostScript
            // filters share *.eps. Both must therefore be writable.
            for (const std::string& extension : PatternExtensions(entry.pattern))
                EXPECT_TRUE(Format_CanSave(FileType_FromFileName("file." + extension).canonicalCode))
                    << entry.name << " *." << extension;
        }
    }
    for (const FormatRow& row : Format_Rows()) {
        // A row that names another format to be saved as must point to an existing row; 0 means it
        // names none.
        if (row.savedAs) {
            EXPECT_NE(Format_Find(row.savedAs), nullptr) << TypeCode_ToText(row.code);
        }
        // The kFormatLines flag is allowed only on rows that have a reader.
        if (row.Has(kFormatLines)) {
            EXPECT_NE(row.reader, FormatReader::None) << TypeCode_ToText(row.code);
        }
    }
}

// The places of the rows give the dialogs their order: the program's own formats first, the
// others by name, the templates and "All Files" last.
TEST(FormatTable, TheDialogsListTheFiltersInTheirOrder) {
    const auto names = [](const FileFilterList& list) {
        std::vector<std::string> out;
        for (const FileFilterEntry& entry : list.entries)
            out.push_back(entry.name);
        return out;
    };
    // The whole list is compared, so a new, renamed or moved filter has to be entered here too.
    // Open joins the program's own drawing formats in one filter, whereas Save below gives each
    // its own, as a saved file needs a single format.
    const std::vector<std::string> open = {"Skelvane (*.svx,*.skm,*.svxml)",
                                           "SV Style Sheet (*.svs)",
                                           "Connection Table (*.ct)",
                                           "DARC-F1 (*.f1d)",
                                           "DARC-F1 Query (*.f1q)",
                                           "ISIS Reaction (*.rxn)",
                                           "ISIS Sketch (*.skc)",
                                           "ISIS Transp Graph (*.tgf)",
                                           "Galactic spectra (*.spc)",
                                           "Jcamp spectra (*.jdx, *.dx)",
                                           "MDL Molfile (*.mol)",
                                           "MSI ChemNote (*.msm)",
                                           "SMD 4.2 (*.smd)",
                                           "Windows Metafile (*.wmf)",
                                           "SV Template (*.skp)",
                                           "Template Style Sheet (*.sks)",
                                           "All Files (*.*)"};
    // The image and PostScript filters appear only here, and the two template filters only under
    // Open, because this list is built with type 0.
    const std::vector<std::string> save = {"Skelvane (*.svx)",
                                           "Skelvane XML (*.svxml)",
                                           "Skelvane 3.x (*.skm)",
                                           "SV Style Sheet (*.svs)",
                                           "Connection Table (*.ct)",
                                           "DARC-F1 (*.f1d)",
                                           "DARC-F1 Query (*.f1q)",
                                           "GIF Image (*.gif)",
                                           "BMP Image (*.bmp)",
                                           "ISIS Reaction (*.rxn)",
                                           "ISIS Sketch (*.skc)",
                                           "ISIS Transp Graph (*.tgf)",
                                           "MDL Molfile (*.mol)",
                                           "MSI ChemNote (*.msm)",
                                           "PNG Image (*.png)",
                                           "PostScript (*.eps)",
                                           "PostScript with preview (*.eps)",
                                           "SMD 4.2 (*.smd)",
                                           "TIFF Image (*.tif)",
                                           "Windows Metafile (*.wmf)",
                                           "All Files (*.*)"};
    EXPECT_EQ(names(FileDialog_BuildFilter(false, false, 0, 0)), open);
    EXPECT_EQ(names(FileDialog_BuildFilter(true, false, 0, 0)), save);
}

// A clipboard format carries one format, which copy can write.
TEST(FormatTable, EveryClipboardFormatCarriesOneWrittenFormat) {
    // Collects the clipboard formats seen so far; a second row with the same one would make the
    // lookup from clipboard to format ambiguous.
    std::set<TypeCode> clipboards;
    for (const FormatRow& row : Format_Rows()) {
        if (!row.clipboard) continue;
        EXPECT_TRUE(clipboards.insert(row.clipboard).second)
            << TypeCode_ToText(row.clipboard) << " carries two formats";
        // The two lookups must undo each other: from the clipboard format to the row's code, and
        // from the code back to the clipboard format.
        EXPECT_EQ(Format_CarriedBy(row.clipboard), row.code);
        EXPECT_EQ(Format_ClipboardOf(row.code), row.clipboard);
        EXPECT_NE(row.writer, FormatWriter::None) << TypeCode_ToText(row.code);
    }
    // Neither 0 nor plain TEXT carries a format, so both give 0 rather than the first row that has
    // no clipboard format.
    EXPECT_EQ(Format_CarriedBy(0), 0u);
    EXPECT_EQ(Format_CarriedBy(TypeCode_Make("TEXT")), 0u);
}

// A row's filter is in each dialog its listing names, with the row's code, and nowhere else.
TEST(FormatTable, EveryFilterRowAppearsWhereItsListingSays) {
    const FileFilterList open = FileDialog_BuildFilter(false, false, 0, 0);
    const FileFilterList save = FileDialog_BuildFilter(true, false, 0, 0);
    // Counts entries by code rather than by name, because a row may appear under a different name
    // in the Open dialog.
    const auto listed = [](const FileFilterList& list, const FormatRow& row) {
        int count = 0;
        for (const FileFilterEntry& entry : list.entries)
            if (entry.type == row.code) ++count;
        return count;
    };
    for (const FormatRow& row : Format_Rows()) {
        if (!row.filter) continue;
        // The Save list here is the one without templates, so rows listed "unless templates" must
        // be in it as well as those listed always.
        const bool inSave =
            row.saveListing == FilterListing::Always || row.saveListing == FilterListing::UnlessTemplates;
        // The expected value is a count, so a filter that is listed twice fails just like one that
        // is missing.
        EXPECT_EQ(listed(open, row), row.openListing == FilterListing::Never ? 0 : 1) << row.filter;
        EXPECT_EQ(listed(save, row), inSave ? 1 : 0) << row.filter;
    }
    // The check in the other direction: each entry shown must come from a row. This includes "All
    // Files", whose type 0 therefore needs a row of its own.
    for (const FileFilterList* list : {&open, &save})
        for (const FileFilterEntry& entry : list->entries) {
            const FormatRow* row = Format_Find(entry.type);
            ASSERT_NE(row, nullptr) << entry.name;
            // openFilter is optional, so it is tested for null before the comparison with a
            // string.
            EXPECT_TRUE(entry.name == row->filter || (row->openFilter && entry.name == row->openFilter))
                << entry.name;
        }
}

} // namespace
