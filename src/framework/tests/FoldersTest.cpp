// The items folder (a chosen folder decides alone; else the application-data folder), data
// files named by string id in it, text tables read again only when they changed, and the walk
// over a folder's entries.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/FileSpec.h"
#include "framework/Folders.h"
#include "framework/tests/FrameworkTests.h"
#include "framework/tests/TempFolder.h"

namespace {

constexpr int16_t kIsotopesTableId = 69; // "Isotopes Table.txt"

std::string gItemsPath;
std::string gAppData;

class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program's messages are not part of these tests: a failure answers the prepared status.
        FileSpec_MessageServices().fileOperationFailed = [](const VwFileSpec&, int16_t, OSErr status) {
            return status == noErr || status == userCanceledErr ? status : OSErr(kPreparedMessageStatus);
        };
        saved_ = Folders_Sources();
        gItemsPath.clear();
        gAppData = folder_.Path() + "no app data";
        Folders_Sources().itemsPath = [] { return gItemsPath; };
        Folders_Sources().appData = [] { return gAppData; };
    }
    void TearDown() override {
        Folders_Sources() = saved_;
        FileSpec_MessageServices() = FileMessageServices{};
    }

    static void Text(const TempFolder& folder, const std::string& name, const std::string& text) {
        folder.Write(name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    static void SetWritten(const std::string& path, uint64_t time) {
        const HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
        FILETIME t{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
        SetFileTime(file, nullptr, nullptr, &t);
        CloseHandle(file);
    }

    TempFolder folder_;
    FolderSources saved_;
};

TEST_F(FoldersTest, AChosenItemsFolderIsUsedAsItIsAndAMissingOneIsNotReplaced) {
    folder_.MakeFolder("Items");
    folder_.MakeFolder("Stationery");
    gItemsPath = folder_.Path() + "Items";
    VwFileSpec spec;
    EXPECT_EQ(spec.SetSpecialFolder(kItemsFolderStringId), noErr);
    EXPECT_EQ(spec.GetFolder(), folder_.Path() + "Items\\");
    EXPECT_EQ(spec.SetSpecialFolder(kTestFolderName), noErr) << "another folder lies beside the chosen one";
    EXPECT_EQ(spec.GetFolder(), folder_.Path() + "Stationery\\");

    // The application-data folder exists, yet a chosen folder that is gone is never replaced.
    folder_.MakeFolder("AppData");
    folder_.MakeFolder("AppData\\Vornhalt");
    folder_.MakeFolder("AppData\\Vornhalt\\Skelvane");
    folder_.MakeFolder("AppData\\Vornhalt\\Skelvane\\7.0");
    gAppData = folder_.Path() + "AppData";
    gItemsPath = folder_.Path() + "Gone";
    EXPECT_EQ(spec.SetSpecialFolder(kItemsFolderStringId), kPreparedMessageStatus);
    EXPECT_EQ(spec.GetFolder(), folder_.Path() + "Gone\\");

    FileSpecHolder holder;
    EXPECT_EQ(FileSpec_FromName(kIsotopesTableId, true, TypeCode_Make("TEXT"), holder), kPreparedMessageStatus);
    EXPECT_EQ(holder.spec, nullptr) << "no file spec is left behind without the items folder";
    EXPECT_FALSE(holder.owned);
}

TEST_F(FoldersTest, WithoutAChoiceTheApplicationDataFolderServesEveryId) {
    folder_.MakeFolder("Vornhalt");
    folder_.MakeFolder("Vornhalt\\Skelvane");
    folder_.MakeFolder("Vornhalt\\Skelvane\\7.0");
    gAppData = folder_.Path();
    const std::string inner = folder_.Path() + "Vornhalt\\Skelvane\\7.0\\";
    for (int16_t id : {kItemsFolderStringId, int16_t{kTestFolderName}}) {
        VwFileSpec spec;
        EXPECT_EQ(spec.SetSpecialFolder(id), noErr) << id;
        EXPECT_EQ(spec.GetFolder(), inner) << id;
    }

    Text(folder_, "Vornhalt\\Skelvane\\7.0\\Isotopes Table.txt", "H 1");
    FileSpecHolder holder;
    ASSERT_EQ(FileSpec_FromName(kIsotopesTableId, false, TypeCode_Make("TEXT"), holder), noErr);
    ASSERT_NE(holder.spec, nullptr);
    EXPECT_TRUE(holder.owned);
    EXPECT_EQ(holder.spec->GetFullPath(), inner + "Isotopes Table.txt");
    EXPECT_EQ(holder.spec->GetTypeCode(), TypeCode_Make("TEXT"));
    EXPECT_FALSE(holder.spec->HasWriteAccess());

    // The holder's own file spec is reused; a missing file is an error only for reading.
    VwFileSpec mine;
    FileSpecHolder lent;
    lent.spec = &mine;
    DeleteFileA((inner + "Isotopes Table.txt").c_str());
    EXPECT_EQ(FileSpec_FromName(kIsotopesTableId, false, TypeCode_Make("TEXT"), lent), kPreparedMessageStatus);
    EXPECT_EQ(FileSpec_FromName(kIsotopesTableId, true, TypeCode_Make("TEXT"), lent), noErr);
    EXPECT_EQ(lent.spec, &mine);
    EXPECT_FALSE(lent.owned);
    EXPECT_TRUE(mine.HasWriteAccess());
    EXPECT_EQ(mine.GetFullPath(), inner + "Isotopes Table.txt");
}

TEST_F(FoldersTest, ATextTableIsReadAgainOnlyAfterItChanged) {
    gItemsPath = folder_.Path();
    const std::string path = folder_.Path() + "Isotopes Table.txt";
    Text(folder_, "Isotopes Table.txt", "first");
    SetWritten(path, 130000000000000000ull);
    bool force = true;
    uint64_t time = 0;
    std::string text;
    ASSERT_EQ(FileSpec_ReadTextIfNewer(kIsotopesTableId, force, time, text), noErr);
    EXPECT_EQ(text, "first");
    EXPECT_EQ(time, 130000000000000000ull);
    EXPECT_TRUE(force);

    force = false;
    text = "kept";
    EXPECT_EQ(FileSpec_ReadTextIfNewer(kIsotopesTableId, force, time, text), noErr);
    EXPECT_EQ(text, "kept") << "an unchanged file is not read";
    EXPECT_FALSE(force);

    Text(folder_, "Isotopes Table.txt", "second, longer");
    SetWritten(path, 130000000000000001ull);
    EXPECT_EQ(FileSpec_ReadTextIfNewer(kIsotopesTableId, force, time, text), noErr);
    EXPECT_EQ(text, "second, longer");
    EXPECT_EQ(time, 130000000000000001ull);
    EXPECT_TRUE(force);

    DeleteFileA(path.c_str());
    text = "kept";
    EXPECT_EQ(FileSpec_ReadTextIfNewer(kIsotopesTableId, force, time, text), kPreparedMessageStatus);
    EXPECT_EQ(text, "kept");
}

TEST_F(FoldersTest, TheWalkGivesEachEntryOnceAndThenFileNotFound) {
    Text(folder_, "a.mol", "x");
    Text(folder_, "b.txt", "x");
    folder_.MakeFolder("c");
    VwFileSpec spec;
    spec.SetFolder(folder_.Path());
    int32_t index = 0;
    std::vector<std::string> names;
    std::vector<TypeCode> types;
    for (int32_t expected = 1; expected <= 3; ++expected) {
        spec.GetIndexedFile(index);
        EXPECT_EQ(index, expected);
        EXPECT_EQ(spec.GetFolder(), folder_.Path());
        names.push_back(spec.GetFileName());
        types.push_back(spec.GetTypeCode());
    }
    EXPECT_EQ(spec.GetIndexedFile(index), fnfErr);
    EXPECT_EQ(index, 3);
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"a.mol", "b.txt", "c"})) << "the folder and its parent are no entries";
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == "c") {
            EXPECT_EQ(types[i], TypeCode_Make("FLDR"));
        } else if (names[i] == "a.mol") {
            EXPECT_EQ(types[i], TypeCode_Make("mMOL"));
        }
    }

    // Index 0 starts again; an empty folder has no entries.
    index = 0;
    spec.SetFolder(folder_.Path());
    EXPECT_EQ(spec.GetIndexedFile(index), noErr);
    EXPECT_EQ(index, 1);
    folder_.MakeFolder("empty");
    VwFileSpec empty;
    empty.SetFolder(folder_.Path() + "empty\\");
    index = 0;
    EXPECT_EQ(empty.GetIndexedFile(index), fnfErr);
    EXPECT_EQ(index, 0);
}

TEST(Folders, TheProgramStartUpAndWindowsFoldersAreKnown) {
    Folders_Init();
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    EXPECT_EQ(Folders_ProgramSpec().GetFullPath(), path);
    EXPECT_EQ(Folders_ProgramSpec().GetTypeCode(), TypeCode_Make("FLDR"));
    EXPECT_EQ(Folders_StartupFolderSpec().GetFileName(), "");
    EXPECT_EQ(Folders_StartupFolderSpec().GetFolder().back(), '\\');
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    EXPECT_EQ(Folders_WindowsFolderSpec().GetFolder(), std::string(windows) + "\\");
}

} // namespace
