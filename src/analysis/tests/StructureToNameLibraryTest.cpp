// Finding, loading and calling the structure-to-name library: the staged tavlex.dll of this
// build names a molfile; without a library the first load reports message 531 and later ones
// -43; a registered location without the library is -43 from the search on.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "analysis/StructureToNameLibrary.h"
#include "app/Messages.h"

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// A folder of this build with no library in it.
const char* const kEmptyFolder = "stage\\no-such-folder\\";

class StructureToNameLibraryTest : public testing::Test {
protected:
    void Use(const std::string& program, const std::string& items, const char* registered = nullptr) {
        NamingSearchFolders folders;
        folders.programFolder = program;
        folders.itemsFolder = items;
        folders.hasRegisteredFolder = registered != nullptr;
        if (registered) folders.registeredFolder = registered;
        StructureToName_SetSearchFoldersForTests(&folders);
    }
    void TearDown() override { StructureToName_SetSearchFoldersForTests(nullptr); }
};

} // namespace

TEST_F(StructureToNameLibraryTest, TheStagedLibraryNamesAMolfile) {
    // The library in the program folder is taken even when the registry names another place.
    Use(SKELVANE_TAVLEX_STAGE "\\", kEmptyFolder, "C:\\no-such-client");
    EXPECT_EQ(StructureToName_LocateLibrary(nullptr), 0);
    char before[MAX_PATH], after[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, before);
    ASSERT_EQ(StructureToName_LoadLibrary(), 0);
    GetCurrentDirectoryA(MAX_PATH, after);
    EXPECT_STREQ(after, before) << "loading never changes the current directory";
    EXPECT_EQ(StructureToName_VersionText(), "2.2");
    NamingReply reply;
    std::string numbers;
    ASSERT_EQ(StructureToName_Call(ReadText(SKELVANE_BENZENE_MOLFILE), false, reply, numbers), 0) << reply.message;
    EXPECT_FALSE(reply.failed);
    EXPECT_EQ(reply.text, "Benzene");
    // An answer that is an error comes back as status 741 with the library's own text.
    EXPECT_EQ(StructureToName_Call("not a molfile", false, reply, numbers), 741);
    EXPECT_TRUE(reply.failed);
    EXPECT_FALSE(reply.message.empty());
}

TEST_F(StructureToNameLibraryTest, NoLibraryAnywhere) {
    Use(kEmptyFolder, kEmptyFolder);
    EXPECT_EQ(StructureToName_LocateLibrary(nullptr), 0) << "the last candidate is kept";
    // 741: the stored message of a file that could not be opened (its text is the string table's).
    EXPECT_EQ(StructureToName_LoadLibrary(), 741);
    EXPECT_EQ(StructureToName_LoadLibrary(), -43) << "reported once";
    EXPECT_EQ(StructureToName_VersionText(), "2.1");
    NamingReply reply;
    std::string numbers;
    EXPECT_EQ(StructureToName_Call("x", false, reply, numbers), -43);
}

TEST_F(StructureToNameLibraryTest, RegisteredLocationWithoutTheLibrary) {
    Use(kEmptyFolder, kEmptyFolder, "C:\\no-such-client");
    EXPECT_EQ(StructureToName_LocateLibrary(nullptr), -43);
    EXPECT_EQ(StructureToName_LoadLibrary(), -43);
}
