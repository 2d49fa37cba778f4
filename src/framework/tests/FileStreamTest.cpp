// File streams and global-memory streams, and what every stream class shares.
#include "framework/FileStream.h"
#include "framework/GlobalStream.h"

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "framework/tests/TempFolder.h"

namespace {

HGLOBAL GlobalWith(const void* bytes, size_t size) {
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(memory), bytes, size);
    GlobalUnlock(memory);
    return memory;
}

class FileStreamTest : public ::testing::Test {
protected:
    VwFileSpec OpenFile(const std::string& name, size_t size, bool writeAccess) {
        if (size) folder_.Write(name, TempFolder::Pattern(size));
        VwFileSpec spec;
        spec.SetPath(folder_.Path() + name);
        spec.SetWriteAccess(writeAccess);
        EXPECT_EQ(spec.Open(), noErr) << name;
        return spec;
    }

    TempFolder folder_;
};

TEST_F(FileStreamTest, WritesReachTheFileWhenTheStreamGoes) {
    VwFileSpec spec = OpenFile("doc.svx", 0, true);
    {
        VwOutStreamFile stream(spec);
        EXPECT_EQ(stream.Write(nullptr, 0), noErr);
        EXPECT_FALSE(spec.BufferHoldsOutput()) << "a write of nothing does not touch the file";
        EXPECT_EQ(stream.Write("hello", 5), noErr);
        uint32_t length = 99;
        EXPECT_EQ(stream.GetLength(length), noErr);
        EXPECT_EQ(length, 0u) << "bytes waiting in the buffer are not counted";
        char unused[2] = {};
        EXPECT_EQ(stream.Read(unused, 2), noErr) << "an output stream ignores reads";
    }
    EXPECT_EQ(folder_.Read("doc.svx"), (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_TRUE(spec.IsOpen()) << "the stream leaves the file open";
    EXPECT_EQ(spec.Close(), noErr);
}

TEST_F(FileStreamTest, ReadingPositioningAndCopying) {
    VwFileSpec spec = OpenFile("in.bin", 10, false);
    VwInStreamFile stream(spec);
    EXPECT_EQ(stream.Write("x", 1), noErr) << "an input stream ignores writes";
    EXPECT_EQ(stream.SetPosition(-3, kStreamFromEnd), noErr) << "from the end adds the offset to the size";
    uint32_t position = 0;
    EXPECT_EQ(stream.GetPosition(position), noErr);
    EXPECT_EQ(position, 7u);
    std::string sink;
    VwOutStreamString target(sink);
    EXPECT_EQ(stream.CopyTo(&target, 0xFFFFFFF0u), eofErr) << "no buffer of that size is needed";
    EXPECT_TRUE(sink.empty());
    ASSERT_EQ(stream.SetPosition(2, kStreamFromStart), noErr);
    EXPECT_EQ(stream.CopyTo(&target, 3), noErr);
    EXPECT_EQ(sink, std::string("\2\3\4", 3));
    EXPECT_EQ(stream.Skip(5), noErr);
    EXPECT_TRUE(stream.AtEnd());
    char byte = 0;
    EXPECT_EQ(stream.Read(&byte, 1), eofErr);
}

TEST_F(FileStreamTest, ClosedFileGivesFileNotOpen) {
    VwFileSpec spec = OpenFile("closed.bin", 4, false);
    ASSERT_EQ(spec.Close(), noErr);
    VwInStreamFile stream(spec);
    uint32_t position = 0;
    EXPECT_EQ(stream.GetPosition(position), fnOpnErr);
    char byte = 0;
    EXPECT_EQ(stream.Read(&byte, 1), fnOpnErr);
}

TEST(GlobalStream, TextEndsAtItsTerminator) {
    const char bytes[] = {'a', 'b', '\0', 'x', 'y', 'z'};
    const HGLOBAL memory = GlobalWith(bytes, sizeof bytes);
    {
        VwInStreamHGLOBALText text(memory);
        uint32_t length = 0;
        EXPECT_EQ(text.GetLength(length), noErr);
        EXPECT_EQ(length, 2u);
        VwInStreamHGLOBAL whole(memory);
        EXPECT_EQ(whole.GetLength(length), noErr);
        EXPECT_EQ(length, 6u);
        char out[6] = {};
        EXPECT_EQ(whole.Read(out, 6), noErr);
        EXPECT_EQ(std::memcmp(out, bytes, 6), 0);
        EXPECT_EQ(GlobalFlags(memory) & GMEM_LOCKCOUNT, 2u) << "locked while the streams live";
    }
    EXPECT_EQ(GlobalFlags(memory) & GMEM_LOCKCOUNT, 0u);
    GlobalFree(memory);
}

TEST_F(FileStreamTest, CopyToWithoutATargetIsAParameterErrorForEveryClass) {
    VwFileSpec spec = OpenFile("any.bin", 10, false);
    std::string text = "abc";
    const uint8_t block[4] = {1, 2, 3, 4};
    const HGLOBAL memory = GlobalWith(block, sizeof block);
    const struct {
        const char* name;
        std::function<std::unique_ptr<VwStream>()> make;
    } cases[] = {
        {"file input", [&] { return std::make_unique<VwInStreamFile>(spec); }},
        {"file output", [&] { return std::make_unique<VwOutStreamFile>(spec); }},
        {"memory block", [&] { return std::make_unique<VwInStreamPtr>(block, 4); }},
        {"global memory", [&] { return std::make_unique<VwInStreamHGLOBAL>(memory); }},
        {"global text", [&] { return std::make_unique<VwInStreamHGLOBALText>(memory); }},
        {"string", [&] { return std::make_unique<VwOutStreamString>(text); }},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<VwStream> stream = c.make();
        EXPECT_EQ(stream->CopyTo(nullptr, 1), paramErr) << c.name;
    }
    GlobalFree(memory);
    EXPECT_EQ(spec.Close(), noErr);
}

} // namespace
