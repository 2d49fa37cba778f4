// File specs on disk: buffered reading and writing, positioning, exchange,
// renaming, types from extensions and existence, in a temporary folder of their own.
#include "framework/FileSpec.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/tests/TempFolder.h"

namespace {

// The shell's error alerts are not part of these tests: record what would be prepared.
struct PreparedMessage {
    int calls = 0;
    int16_t verb = 0;
    OSErr status = 0;
} gPrepared;

OSErr RecordPrepared(const VwFileSpec&, int16_t verbStringId, OSErr status) {
    if (status == noErr || status == userCanceledErr) return status;
    ++gPrepared.calls;
    gPrepared.verb = verbStringId;
    gPrepared.status = status;
    return kPreparedMessageStatus;
}

class FileSpecTest : public ::testing::Test {
protected:
    FileSpecTest() { FileSpec_MessageServices().fileOperationFailed = RecordPrepared; }
    ~FileSpecTest() override { FileSpec_MessageServices() = FileMessageServices{}; }
    VwFileSpec SpecFor(const std::string& name, bool writeAccess = false) {
        VwFileSpec spec;
        spec.SetFolder(folder_.Path());
        spec.SetPath(spec.GetFolder() + name);
        spec.SetWriteAccess(writeAccess);
        return spec;
    }

    VwFileSpec OpenFile(const std::string& name, size_t size, bool writeAccess = false) {
        folder_.Write(name, TempFolder::Pattern(size));
        VwFileSpec spec = SpecFor(name, writeAccess);
        EXPECT_EQ(spec.Open(), noErr) << name;
        return spec;
    }

    TempFolder folder_;
};

TEST_F(FileSpecTest, BufferedReadStopsAtTheEnd) {
    VwFileSpec spec = OpenFile("ten.bin", 10);
    uint8_t bytes[4] = {};
    EXPECT_EQ(spec.ReadBuffered(bytes, 4), noErr);
    EXPECT_EQ(spec.ReadBuffered(bytes, 4), noErr);
    EXPECT_EQ(bytes[0], TempFolder::PatternByte(4));
    EXPECT_EQ(spec.ReadBuffered(bytes, 4), eofErr);
    uint32_t position = 0;
    EXPECT_EQ(spec.GetPosition(position), noErr);
    EXPECT_EQ(position, 10u);
    EXPECT_EQ(spec.Close(), noErr);
}

TEST_F(FileSpecTest, LargeReadsGoStraightToTheFileAndTheRestFillsTheBuffer) {
    VwFileSpec spec = OpenFile("six.bin", 6000);
    std::vector<uint8_t> bytes(5000);
    ASSERT_EQ(spec.ReadBuffered(bytes.data(), 5000), noErr);
    EXPECT_EQ(bytes, TempFolder::Pattern(5000));
    EXPECT_EQ(spec.BufferOffset(), spec.BufferFill()) << "a direct read leaves the buffer used up";
    ASSERT_EQ(spec.ReadBuffered(bytes.data(), 1000), noErr);
    EXPECT_EQ(spec.BufferFill(), 1000u) << "the buffer holds the rest of the file";
    EXPECT_EQ(spec.BufferOffset(), 1000u);
    EXPECT_EQ(bytes[0], TempFolder::PatternByte(5000));
    EXPECT_EQ(bytes[999], TempFolder::PatternByte(5999));
    EXPECT_EQ(spec.Close(), noErr);
}

TEST_F(FileSpecTest, BufferedWritesFillTheBufferAndCloseWritesTheRest) {
    VwFileSpec spec = SpecFor("out.bin", true);
    ASSERT_EQ(spec.Open(), noErr);
    const std::vector<uint8_t> data = TempFolder::Pattern(6000);
    ASSERT_EQ(spec.WriteBuffered(data.data(), 3000), noErr);
    EXPECT_EQ(folder_.SizeOf("out.bin"), 0u);
    ASSERT_EQ(spec.WriteBuffered(data.data() + 3000, 3000), noErr);
    EXPECT_EQ(folder_.SizeOf("out.bin"), 4096u);
    EXPECT_EQ(spec.BufferOffset(), 1904u) << "bytes waiting";
    EXPECT_EQ(spec.Close(), noErr);
    EXPECT_EQ(folder_.Read("out.bin"), data);
}

TEST_F(FileSpecTest, AWriteLargerThanTheBufferFollowsTheWaitingBytes) {
    VwFileSpec spec = SpecFor("big.bin", true);
    ASSERT_EQ(spec.Open(), noErr);
    const std::vector<uint8_t> data = TempFolder::Pattern(5100);
    ASSERT_EQ(spec.WriteBuffered(data.data(), 100), noErr);
    ASSERT_EQ(spec.WriteBuffered(data.data() + 100, 5000), noErr);
    EXPECT_EQ(folder_.SizeOf("big.bin"), 5100u);
    EXPECT_EQ(spec.BufferOffset(), 0u);
    EXPECT_EQ(spec.Close(), noErr);
    EXPECT_EQ(folder_.Read("big.bin"), data);
}

TEST_F(FileSpecTest, Positioning) {
    struct Case {
        const char* name;
        bool writeAccess;
        int32_t offset;
        int16_t mode;
        OSErr status;
        uint32_t position;
        uint32_t size;
    };
    const Case cases[] = {
        {"past the end, read only", false, 20, 0, eofErr, 0, 10},
        {"past the end, write access", true, 20, 0, noErr, 20, 20},
        {"back from the end", false, -3, 2, noErr, 7, 10},
        {"before the start from the end", false, -11, 2, paramErr, 0, 10},
        {"negative from the start", true, -1, 0, paramErr, 0, 10},
        {"back past the start from current", false, -1, 1, paramErr, 0, 10},
        {"to the end", false, 10, 0, noErr, 10, 10},
        {"unknown mode, read only", false, 0, 9, eofErr, 0, 10},
    };
    for (const auto& c : cases) {
        VwFileSpec spec = OpenFile("pos.bin", 10, c.writeAccess);
        EXPECT_EQ(spec.SetPosition(c.offset, c.mode), c.status) << c.name;
        uint32_t position = 99;
        spec.GetPosition(position);
        EXPECT_EQ(position, c.position) << c.name;
        EXPECT_EQ(spec.LogicalSize(), c.size) << c.name;
        spec.Close();
    }
}

TEST_F(FileSpecTest, ReadsAfterPositioningGiveTheBytesAtThePosition) {
    struct Case {
        const char* name;
        bool writeAccess;
        uint32_t firstRead; // bytes read before positioning (0: none)
        int32_t target;
        bool readPastEndFirst = false;
    };
    const Case cases[] = {
        {"before the first read", false, 0, 100},
        {"inside the buffer", false, 10, 3},
        {"after a direct read, into its range", false, 5000, 1000},
        {"after a direct read, past the buffer", false, 5000, 5500},
        {"with write access, inside what was read", true, 10, 3},
        {"with write access, before the first read", true, 0, 100},
        {"after a read past the end", false, 10, 5995, true},
    };
    for (const auto& c : cases) {
        VwFileSpec spec = OpenFile("data.bin", 6000, c.writeAccess);
        std::vector<uint8_t> bytes(std::max<uint32_t>(c.firstRead, 4));
        if (c.firstRead) {
            ASSERT_EQ(spec.ReadBuffered(bytes.data(), c.firstRead), noErr) << c.name;
        }
        if (c.readPastEndFirst) {
            ASSERT_EQ(spec.ReadBuffered(bytes.data(), 6000), eofErr) << c.name;
        }
        ASSERT_EQ(spec.SetPosition(c.target, 0), noErr) << c.name;
        uint8_t four[4] = {};
        ASSERT_EQ(spec.ReadBuffered(four, 4), noErr) << c.name;
        EXPECT_EQ(four[0], TempFolder::PatternByte(c.target)) << c.name;
        EXPECT_EQ(four[3], TempFolder::PatternByte(c.target + 3)) << c.name;
        uint32_t position = 0;
        spec.GetPosition(position);
        EXPECT_EQ(position, static_cast<uint32_t>(c.target + 4)) << c.name;
        spec.Close();
    }
}

TEST_F(FileSpecTest, WritingAfterReadingGoesToTheLogicalPosition) {
    VwFileSpec spec = OpenFile("mixed.bin", 100, true);
    uint8_t bytes[10] = {};
    ASSERT_EQ(spec.ReadBuffered(bytes, 10), noErr);
    ASSERT_EQ(spec.WriteBuffered("XY", 2), noErr);
    ASSERT_EQ(spec.Close(), noErr);
    const std::vector<uint8_t> file = folder_.Read("mixed.bin");
    ASSERT_EQ(file.size(), 100u);
    EXPECT_EQ(file[10], 'X');
    EXPECT_EQ(file[11], 'Y');
    EXPECT_EQ(file[12], TempFolder::PatternByte(12));
}

TEST_F(FileSpecTest, CloseReportsAWriteThatFailedWhenTheBufferWasFlushed) {
    VwFileSpec spec = OpenFile("readonly.bin", 10, false);
    ASSERT_EQ(spec.WriteBuffered("abc", 3), noErr) << "the bytes only wait in the buffer";
    EXPECT_NE(spec.FlushBuffer(), noErr);
    EXPECT_NE(spec.Close(), noErr) << "a lost tail must not pass for a complete file";
    EXPECT_EQ(folder_.Read("readonly.bin"), TempFolder::Pattern(10));
}

TEST_F(FileSpecTest, ExchangeSwapsContentsAndLeavesNoTemporaryFile) {
    folder_.Write("A.svx", {'a', 'a', 'a'});
    folder_.Write("B.svx", {'b'});
    VwFileSpec a = SpecFor("A.svx");
    VwFileSpec b = SpecFor("B.svx");
    ASSERT_EQ(a.Exchange(b), noErr);
    EXPECT_EQ(folder_.Read("A.svx"), std::vector<uint8_t>{'b'});
    EXPECT_EQ(folder_.Read("B.svx"), (std::vector<uint8_t>{'a', 'a', 'a'}));
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"A.svx", "B.svx"}));
}

TEST_F(FileSpecTest, FailedExchangeLeavesBothFilesUnderTheirNames) {
    folder_.Write("A.svx", {'a'});
    folder_.Write("B.svx", {'b'});
    VwFileSpec a = SpecFor("A.svx");
    VwFileSpec b = SpecFor("B.svx");
    VwFileSpec missing = SpecFor("missing.svx");
    EXPECT_NE(a.Exchange(missing), noErr);
    // An open file without delete sharing cannot be moved.
    ASSERT_EQ(b.Open(), noErr);
    EXPECT_NE(a.Exchange(b), noErr);
    EXPECT_EQ(b.Close(), noErr);
    EXPECT_EQ(folder_.Read("A.svx"), std::vector<uint8_t>{'a'});
    EXPECT_EQ(folder_.Read("B.svx"), std::vector<uint8_t>{'b'});
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"A.svx", "B.svx"}));
}

TEST_F(FileSpecTest, RenameTakesTheNewNameOnlyOnSuccess) {
    folder_.Write("old.mol", {'x'});
    folder_.Write("taken.mol", {'y'});
    VwFileSpec spec = SpecFor("old.mol");
    EXPECT_NE(spec.Rename("taken.mol"), noErr);
    EXPECT_EQ(spec.GetFileName(), "old.mol");
    EXPECT_EQ(spec.Rename("new.mol"), noErr);
    EXPECT_EQ(spec.GetFileName(), "new.mol");
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"new.mol", "taken.mol"}));
}

TEST_F(FileSpecTest, TypeFromExtension) {
    folder_.MakeFolder("sub.dir");
    const struct {
        const char* name;
        OSErr status;
        TypeCode type;
        int32_t format;
    } cases[] = {
        {"noextension", paramErr, 0, 0},
        {"notes.xyz", paramErr, TypeCode_Make("TEXT"), 0},
        {"sub.dir", noErr, TypeCode_Make("FLDR"), 7},
        {"A.MOL", noErr, TypeCode_Make("mMOL"), 10},
        {"x.eps", noErr, TypeCode_Make("EPSP"), 13},
        {"x.svxml", noErr, TypeCode_Make("SvxM"), 2},
        {"x.toolong", paramErr, 0, 0},
        {"x.", paramErr, 0, 0},
    };
    for (const auto& c : cases) {
        VwFileSpec spec = SpecFor(c.name);
        spec.SetFormatNumber(7);
        EXPECT_EQ(spec.SetTypeFromExtension(), c.status) << c.name;
        EXPECT_EQ(TypeCode_ToText(spec.GetTypeCode()), TypeCode_ToText(c.type)) << c.name;
        EXPECT_EQ(spec.GetFormatNumber(), c.format) << c.name;
    }
}

TEST_F(FileSpecTest, ExistsIsSilentOnlyForAMissingFile) {
    folder_.Write("here.svx", {'1'});
    gPrepared = {};
    VwFileSpec here = SpecFor("here.svx");
    EXPECT_EQ(here.Exists(), noErr);
    VwFileSpec missing = SpecFor("missing.svx");
    EXPECT_EQ(missing.Exists(), fnfErr);
    EXPECT_EQ(gPrepared.calls, 0) << "a missing file prepares no message";
    VwFileSpec empty;
    EXPECT_EQ(empty.Exists(), kPreparedMessageStatus);
    EXPECT_EQ(gPrepared.calls, 1);
    EXPECT_EQ(gPrepared.verb, 533);
    EXPECT_EQ(gPrepared.status, fnfErr);
}

TEST_F(FileSpecTest, DeleteLockAndRefresh) {
    folder_.Write("f.svx", TempFolder::Pattern(42));
    VwFileSpec spec = SpecFor("f.svx");
    EXPECT_EQ(spec.RefreshInfo(), noErr);
    EXPECT_EQ(spec.GetInfo().nFileSizeLow, 42u);
    uint64_t time = 0;
    EXPECT_EQ(spec.GetModificationTime(time), noErr);
    EXPECT_NE(time, 0u);
    EXPECT_EQ(spec.SetLocked(true), noErr);
    EXPECT_NE(spec.Delete(), noErr) << "a locked file cannot be deleted";
    EXPECT_EQ(spec.SetLocked(false), noErr);
    EXPECT_EQ(spec.Delete(), noErr);
    EXPECT_EQ(spec.Exists(), fnfErr);
    EXPECT_EQ(spec.RefreshInfo(), fnfErr);
}

TEST_F(FileSpecTest, OpenWithoutWriteAccessNeedsAnExistingFile) {
    VwFileSpec reader = SpecFor("none.bin");
    EXPECT_EQ(reader.Open(), fnfErr);
    EXPECT_FALSE(reader.IsOpen());
    VwFileSpec writer = SpecFor("none.bin", true);
    EXPECT_EQ(writer.Open(), noErr);
    uint32_t size = 99;
    EXPECT_EQ(writer.GetSize(size), noErr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(writer.SetSize(5), noErr);
    EXPECT_EQ(writer.Close(), noErr);
    EXPECT_EQ(folder_.SizeOf("none.bin"), 5u);
}

TEST(FileSpecNames, PathsFoldersAndComparison) {
    VwFileSpec spec;
    spec.SetPath("C:\\Data\\Mols\\Benzene.MOL");
    EXPECT_EQ(spec.GetFileName(), "Benzene.MOL");
    EXPECT_EQ(spec.GetFolder(), "C:\\Data\\Mols\\");
    spec.SetPath("plain.svx");
    EXPECT_EQ(spec.GetFolder(), "") << "no folder stays empty";
    EXPECT_EQ(spec.GetFullPath(), "plain.svx");
    spec.SetFolder("C:\\Data");
    spec.AppendToFolder("Sub");
    spec.AppendToFolder("Deeper\\");
    spec.AppendToFolder("");
    EXPECT_EQ(spec.GetFolder(), "C:\\Data\\Sub\\Deeper\\");

    VwFileSpec other;
    other.SetPath("c:\\data\\sub\\deeper\\PLAIN.SVX");
    EXPECT_TRUE(spec.Equals(other));
    other.SetPath("c:\\data\\sub\\PLAIN.SVX");
    EXPECT_FALSE(spec.Equals(other));
}

TEST(FileSpecNames, CopiesKeepTheDescriptionButNotTheFile) {
    VwFileSpec spec;
    spec.SetPath("C:\\a\\b.skp");
    spec.SetTypeCode(TypeCode_Make("SKLT"));
    spec.SetFormatNumber(1);
    spec.SetWriteAccess(true);
    const VwFileSpec copy(spec);
    EXPECT_TRUE(copy.Equals(spec));
    EXPECT_EQ(copy.GetTypeCode(), TypeCode_Make("SKLT"));
    EXPECT_TRUE(copy.HasWriteAccess());
    EXPECT_FALSE(copy.IsOpen());

    EXPECT_EQ(spec.SetStyleSheetTemplate(true), noErr);
    EXPECT_EQ(TypeCode_ToText(spec.GetTypeCode()), "sKLT");
    EXPECT_EQ(spec.SetStyleSheetTemplate(false), noErr);
    EXPECT_EQ(TypeCode_ToText(spec.GetTypeCode()), "SKLT");
}

} // namespace
