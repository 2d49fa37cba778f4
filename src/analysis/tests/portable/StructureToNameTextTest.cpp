// The structure-to-name library's answers on the program's side: markup to styled text, atom
// numbers, the version as shown, errors, and where the library is looked for.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "analysis/portable/StructureToNameText.h"

namespace {

// Size and the low face bit must survive into the runs; the colour 5 must not, since the runs are
// expected in colour 3.
TextStyleRun Caption() {
    TextStyleRun style;
    style.font = 3;
    style.size = 200;
    style.face = 0x20 | 0x40 | 1; // subscript and superscript bits set on the caption face: cleared
    style.color = 5;
    return style;
}

} // namespace

// Text between # and ! gains face bit 2, text between % and & gains bit 64, and $ puts the one
// character after it in font 7. Starts count characters of the stripped text: in "#N!,#N!-di%2&"
// the last run starts at 6, in "N,N-di2". No run is added after a closing mark that ends the text,
// an unclosed # stays as text, and even an empty name has one run.
TEST(StructureToNameText, MarkupBecomesStyleRuns) {
    struct Case {
        const char* markup;
        const char* text;
        // Per run: start, font, face.
        std::vector<std::array<int, 3>> runs;
    } cases[] = {
        {"#N!-methyl", "N-methyl", {{0, 3, 1 | 2}, {1, 3, 1}}},
        {"1%2&", "12", {{0, 3, 1}, {1, 3, 1 | 64}}},
        {"$a", "a", {{0, 7, 1}}},
        {"x$ay", "xay", {{0, 3, 1}, {1, 7, 1}, {2, 3, 1}}},
        {"#N!,#N!-di%2&", "N,N-di2", {{0, 3, 3}, {1, 3, 1}, {2, 3, 3}, {3, 3, 1}, {6, 3, 65}}},
        {"2-#tert!-butyl", "2-tert-butyl", {{0, 3, 1}, {2, 3, 3}, {6, 3, 1}}},
        {"#unclosed", "#unclosed", {{0, 3, 1}}},
        {"end$", "end", {{0, 3, 1}}},
        {"", "", {{0, 3, 1}}},
    };
    for (const Case& c : cases) {
        const StyledName name = Name_ApplyMarkup(c.markup, Caption());
        EXPECT_EQ(name.text, c.text) << c.markup;
        // Fatal on a mismatch, because the loop below indexes the runs by the expected count.
        ASSERT_EQ(name.runs.size(), c.runs.size()) << c.markup;
        for (size_t i = 0; i < c.runs.size(); ++i) {
            EXPECT_EQ(name.runs[i].start, c.runs[i][0]) << c.markup << " run " << i;
            EXPECT_EQ(name.runs[i].font, c.runs[i][1]) << c.markup << " run " << i;
            EXPECT_EQ(name.runs[i].face, c.runs[i][2]) << c.markup << " run " << i;
            EXPECT_EQ(name.runs[i].color, 3) << c.markup << " run " << i;
            EXPECT_EQ(name.runs[i].size, 200) << c.markup << " run " << i;
        }
    }
}

TEST(StructureToNameText, AtomNumbersAndVersion) {
    // A "-" between the separators becomes an empty entry instead of being dropped, so the numbers
    // after it keep their positions.
    EXPECT_EQ(Name_SplitAtomNumbers("1_2_-_3"), (std::vector<std::string>{"1", "2", "", "3"}));
    EXPECT_EQ(Name_SplitAtomNumbers("4"), (std::vector<std::string>{"4"}));
    // Empty input gives no entries, not one empty entry.
    EXPECT_TRUE(Name_SplitAtomNumbers("").empty());
    // The parts are read as numbers, so 02 becomes 2, and the third part is dropped. 13 stays
    // whole in the next case.
    EXPECT_EQ(Naming_ShortVersion("2.02.118"), "2.2");
    EXPECT_EQ(Naming_ShortVersion("2.13.5"), "2.13");
    EXPECT_EQ(Naming_ShortVersion("2.1"), "2.1");
    EXPECT_EQ(Naming_ShortVersion("7"), "7");
}

// The first name is used, then the second, then the message; a message beside a name follows it
// after CR LF. An error code is recognised in whichever text is chosen, even the message. ERR-250
// has a fixed wording, ERR-219 has one only when the structure is delocalised, and otherwise the
// text after "= " is reported.
TEST(StructureToNameText, Replies) {
    struct Case {
        const char *name, *second, *message;
        bool delocalised;
        bool failed;
        const char* text; // the name, or the message of a failure
    } cases[] = {
        {"methane", "", "", false, false, "methane"},
        {"", "methane", "", false, false, "methane"},
        {"benzoic acid", "", "ring numbering assumed", false, false, "benzoic acid\r\nring numbering assumed"},
        {"", "", "a note", false, false, "a note"},
        {"ERR-250 = anything at all", "", "", false, true, "Ring system(s) too complex"},
        {"ERR-219 = library text", "", "", true, true,
         "Delocalized aromatic systems not supported. Please redraw your structure with alternating single and "
         "double bonds"},
        {"ERR-219 = library text", "", "", false, true, "library text"},
        {"ERR-301 = no parent found", "", "", false, true, "no parent found"},
        {"ERR-123=ab", "", "", false, false, "ERR-123=ab"}, // exactly 10 characters: a name
        {"", "", "ERR-250 = from the notes", false, true, "Ring system(s) too complex"},
    };
    for (const Case& c : cases) {
        const NamingReply reply = Naming_ReadReply(c.name, c.second, c.message, c.delocalised);
        EXPECT_EQ(reply.failed, c.failed) << c.name << c.message;
        // A failure carries its text in message, a success in text, so the field to compare
        // depends on the expected outcome.
        EXPECT_EQ(c.failed ? reply.message : reply.text, c.text) << c.name << c.message;
    }
}

// The candidates are tried in order: the program folder, the items folder, the registered
// location, and the folder that holds the items folder when no location is registered.
TEST(StructureToNameText, LibrarySearchOrder) {
    const std::string program = "C:\\Skelvane\\", items = "C:\\Data\\Skelvane Items\\";
    // Unlike the two folders above, this has no trailing backslash; the expected paths show that
    // one is added.
    const std::string registered = "D:\\Client";
    struct Case {
        const char* label;
        std::set<std::string> present;
        // A registered location without the file is an error, -43 with an empty path. With no
        // registered location the last candidate comes back with status 0 even though the file is
        // absent, so status 0 does not prove that the library exists.
        bool hasRegistry;
        int16_t status;
        std::string path;
    } cases[] = {
        {"program folder wins over the registry", {program + "tavlex.dll", "D:\\Client\\tavlex.dll"}, true, 0,
         program + "tavlex.dll"},
        {"items folder", {items + "tavlex.dll"}, true, 0, items + "tavlex.dll"},
        {"folder of the items folder", {"C:\\Data\\tavlex.dll"}, false, 0, "C:\\Data\\tavlex.dll"},
        {"registered location", {"D:\\Client\\tavlex.dll"}, true, 0, "D:\\Client\\tavlex.dll"},
        {"registry value set, no file there", {}, true, -43, ""},
        {"nothing and no registry value: the last candidate", {}, false, 0, "C:\\Data\\tavlex.dll"},
    };
    for (const Case& c : cases) {
        // A null pointer stands for a missing registry value. The callback replaces the disk: only
        // paths in the case's set exist.
        const NamingLocation found = Naming_Locate(program, items, c.hasRegistry ? &registered : nullptr,
                                                   [&](const std::string& path) { return c.present.count(path) > 0; });
        EXPECT_EQ(found.status, c.status) << c.label;
        EXPECT_EQ(found.path, c.path) << c.label;
    }
}
