// Memory-block and string streams: reading, positioning, copying and their end-of-data rules.
#include "framework/portable/Stream.h"

#include <cstring>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Sets two streams side by side whose rules differ at the edges. The memory stream reads a fixed
// block, ignores writes and moves to the end when a read fails. The string stream works on the
// caller's string, which seeks and writes can lengthen, and stays put when a read or copy fails.
// PositionOf and LengthOf also check that the query itself succeeds.
const uint8_t kTenBytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// A target whose writes fail.
struct RefusingTarget : VwInStreamPtr {
    // Inherits the rest from the memory stream, so it can serve as a copy target that fails.
    OSErr Write(const void*, uint32_t) override { return ioErr; }
};

uint32_t PositionOf(VwStream& stream) {
    // A value no test expects, so a query that answers noErr without storing a position is
    // noticed.
    uint32_t position = 0xDEADBEEF;
    EXPECT_EQ(stream.GetPosition(position), noErr);
    return position;
}

uint32_t LengthOf(VwStream& stream) {
    uint32_t length = 0xDEADBEEF;
    EXPECT_EQ(stream.GetLength(length), noErr);
    return length;
}

TEST(MemoryStream, ReadsUntilTheEndThenReportsEndOfFile) {
    VwInStreamPtr stream(kTenBytes, sizeof kTenBytes);
    uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(stream.Read(out, 4), noErr);
    EXPECT_EQ(stream.Read(out, 4), noErr);
    EXPECT_EQ(out[0], 4);
    EXPECT_FALSE(stream.AtEnd());
    std::memset(out, 0xAA, sizeof out);
    // Two bytes are left and four are asked for: none are delivered, yet the position moves from 8
    // to 10, so those two are passed over.
    EXPECT_EQ(stream.Read(out, 4), eofErr);
    EXPECT_EQ(out[0], 0xAA) << "nothing is copied by a read past the end";
    EXPECT_EQ(PositionOf(stream), 10u);
    EXPECT_TRUE(stream.AtEnd());
}

TEST(MemoryStream, HugeCountsNeitherWrapNorReadOutside) {
    VwInStreamPtr stream(kTenBytes, sizeof kTenBytes);
    ASSERT_EQ(stream.SetPosition(2, kStreamFromStart), noErr);
    uint8_t out[16] = {};
    // 2 + 0xFFFFFFFF wraps to 1 in 32 bits, which would look like a valid end; the count has to be
    // compared with what is left.
    EXPECT_EQ(stream.Read(out, 0xFFFFFFFFu), eofErr);
    EXPECT_EQ(out[0], 0) << "nothing read";
    EXPECT_EQ(PositionOf(stream), 10u);

    VwInStreamPtr copier(kTenBytes, sizeof kTenBytes);
    std::string sink;
    VwOutStreamString target(sink);
    // Unlike a read past the end, this gives paramErr and leaves the position alone.
    EXPECT_EQ(copier.CopyTo(&target, 0xFFFFFFF8u), paramErr);
    EXPECT_EQ(PositionOf(copier), 0u) << "a copy past the end does nothing";
    EXPECT_TRUE(sink.empty());
}

TEST(MemoryStream, Positioning) {
    struct Case {
        const char* name;
        uint32_t from;
        int32_t offset;
        int16_t mode;
        OSErr status;
        uint32_t position;
    };
    // From the end the offset is subtracted: 10 - 3 = 7, and -1 would be 11. A refused seek keeps
    // the old position. INT32_MIN has no positive counterpart in 32 bits, so it cannot simply be
    // negated.
    const Case cases[] = {
        {"from the end counts back", 0, 3, kStreamFromEnd, noErr, 7},
        {"to the very end", 0, 10, kStreamFromStart, noErr, 10},
        {"past the end", 4, 11, kStreamFromStart, eofErr, 4},
        {"before the start", 4, -1, kStreamFromStart, eofErr, 4},
        {"back from current", 4, -3, kStreamFromCurrent, noErr, 1},
        {"back past the start", 4, -5, kStreamFromCurrent, eofErr, 4},
        {"forward past the end from the end", 4, -1, kStreamFromEnd, eofErr, 4},
        {"most negative offset", 4, INT32_MIN, kStreamFromCurrent, eofErr, 4},
        {"unknown mode keeps the position", 4, 2, 7, noErr, 4},
    };
    for (const auto& c : cases) {
        VwInStreamPtr stream(kTenBytes, sizeof kTenBytes);
        ASSERT_EQ(stream.SetPosition(static_cast<int32_t>(c.from), kStreamFromStart), noErr);
        EXPECT_EQ(stream.SetPosition(c.offset, c.mode), c.status) << c.name;
        EXPECT_EQ(PositionOf(stream), c.position) << c.name;
    }
}

TEST(MemoryStream, SkipPastTheEndAndReadAfterAFailedSeek) {
    VwInStreamPtr stream(kTenBytes, sizeof kTenBytes);
    ASSERT_EQ(stream.SetPosition(8, kStreamFromStart), noErr);
    // A refused skip stays at 8, unlike a failed read; the skip of 2 that follows succeeds because
    // of this.
    EXPECT_EQ(stream.Skip(5), eofErr);
    EXPECT_EQ(stream.Skip(2), noErr);
    EXPECT_TRUE(stream.AtEnd());
    ASSERT_EQ(stream.SetPosition(100, kStreamFromStart), eofErr);
    uint8_t byte = 0xAA;
    EXPECT_EQ(stream.Read(&byte, 1), eofErr) << "the failed seek left the position at the end";
    EXPECT_EQ(byte, 0xAA);
}

TEST(MemoryStream, WriteAndSetLengthDoNothing) {
    VwInStreamPtr stream(kTenBytes, sizeof kTenBytes);
    // The write answers noErr although nothing is stored, so the status does not tell a caller
    // that the data was dropped.
    EXPECT_EQ(stream.Write("xy", 2), noErr);
    EXPECT_EQ(stream.SetLength(3), noErr);
    EXPECT_EQ(LengthOf(stream), 10u);
    EXPECT_EQ(PositionOf(stream), 0u);
}

TEST(MemoryStream, CopyToAdvancesWhateverTheTargetAnswers) {
    VwInStreamPtr stream(kTenBytes, sizeof kTenBytes);
    std::string sink = "s";
    VwOutStreamString target(sink);
    EXPECT_EQ(stream.CopyTo(&target, 3), noErr);
    EXPECT_EQ(sink, std::string("s\0\1\2", 4));
    EXPECT_EQ(PositionOf(stream), 3u);

    RefusingTarget refusing;
    VwInStreamPtr failing(kTenBytes, sizeof kTenBytes);
    // The four bytes count as consumed in spite of the error, so a second attempt would go on at
    // byte 4.
    EXPECT_EQ(failing.CopyTo(&refusing, 4), ioErr);
    EXPECT_EQ(PositionOf(failing), 4u);
}

TEST(StringStream, GrowsOverwritesAndCuts) {
    std::string text = "abc";
    VwOutStreamString stream(text);
    EXPECT_EQ(PositionOf(stream), 3u) << "starts at the end so that writes append";
    EXPECT_EQ(stream.Write("de", 2), noErr);
    EXPECT_EQ(text, "abcde");
    ASSERT_EQ(stream.SetPosition(1, kStreamFromStart), noErr);
    EXPECT_EQ(stream.Write("WXYZ", 4), noErr);
    EXPECT_EQ(text, "aWXYZ") << "bytes 1 to 4 replaced, length kept";
    // The seek itself lengthens the string from 5 to 8, before anything is written there.
    EXPECT_EQ(stream.SetPosition(8, kStreamFromStart), noErr);
    EXPECT_EQ(text, std::string("aWXYZ\0\0\0", 8)) << "padded with zero bytes";
    // The cut pulls the position back from 8 to the new end; growing to 4 afterwards does not move
    // it.
    EXPECT_EQ(stream.SetLength(2), noErr);
    EXPECT_EQ(text, "aW");
    EXPECT_EQ(PositionOf(stream), 2u);
    EXPECT_EQ(stream.SetLength(4), noErr);
    EXPECT_EQ(text, std::string("aW\0\0", 4));
    EXPECT_EQ(PositionOf(stream), 2u);
}

TEST(StringStream, PositioningClampsBelowZeroAndCountsBackFromTheEnd) {
    std::string text = "0123456789";
    VwOutStreamString stream(text);
    EXPECT_EQ(stream.SetPosition(3, kStreamFromEnd), noErr);
    EXPECT_EQ(PositionOf(stream), 7u);
    EXPECT_EQ(stream.SetPosition(-20, kStreamFromCurrent), noErr);
    EXPECT_EQ(PositionOf(stream), 0u);
    // 10 - 12 is below zero and becomes 0 with noErr, where the memory stream would answer eofErr.
    EXPECT_EQ(stream.SetPosition(12, kStreamFromEnd), noErr);
    EXPECT_EQ(PositionOf(stream), 0u);
    EXPECT_EQ(text.size(), 10u);
}

TEST(StringStream, ReadAndCopyPastTheEndLeaveThePosition) {
    std::string text = "hello";
    VwOutStreamString stream(text);
    ASSERT_EQ(stream.SetPosition(3, kStreamFromStart), noErr);
    char out[8] = {};
    EXPECT_EQ(stream.Read(out, 3), eofErr);
    // 3 + 0xFFFFFFFF wraps to 2, inside the five bytes, so this guards the same comparison as in
    // the memory stream.
    EXPECT_EQ(stream.Read(out, 0xFFFFFFFFu), eofErr);
    EXPECT_EQ(PositionOf(stream), 3u);
    std::string sink;
    VwOutStreamString target(sink);
    EXPECT_EQ(stream.CopyTo(&target, 3), eofErr);
    RefusingTarget refusing;
    // The position stays at 3 when the target fails, whereas the memory stream moves on.
    EXPECT_EQ(stream.CopyTo(&refusing, 2), ioErr);
    EXPECT_EQ(PositionOf(stream), 3u) << "a failed copy leaves the position";
    EXPECT_EQ(stream.Read(out, 2), noErr);
    EXPECT_STREQ(out, "lo");
    EXPECT_TRUE(stream.AtEnd());
}

TEST(StringStream, CopyOntoItselfAppendsTheBytes) {
    std::string text = "abcd";
    VwOutStreamString stream(text);
    ASSERT_EQ(stream.SetPosition(0, kStreamFromStart), noErr);
    // Starts at the end, 4, while the source reads from 0. Its write lengthens the string being
    // read and may move the buffer, so the source bytes must not be lost when it grows.
    VwOutStreamString appender(text);
    EXPECT_EQ(stream.CopyTo(&appender, 4), noErr);
    EXPECT_EQ(text, "abcdabcd");
    EXPECT_EQ(PositionOf(stream), 4u);
}

TEST(Streams, CopyToWithoutATargetIsAParameterError) {
    std::string text = "abc";
    // Makers return a new stream per call. The string one captures text by reference because the
    // stream works on that string, which must outlive it.
    const std::function<std::unique_ptr<VwStream>()> makers[] = {
        [] { return std::make_unique<VwInStreamPtr>(kTenBytes, sizeof kTenBytes); },
        [&text] { return std::make_unique<VwOutStreamString>(text); },
    };
    const char* names[] = {"memory", "string"};
    for (size_t i = 0; i < std::size(makers); ++i) {
        auto stream = makers[i]();
        // A string stream starts at its end, so without this the AtStart check would fail for it.
        stream->SetPosition(0, kStreamFromStart);
        EXPECT_EQ(stream->CopyTo(nullptr, 1), paramErr) << names[i];
        EXPECT_TRUE(stream->AtStart()) << names[i];
    }
}

} // namespace
