/*
 * Checks the binary stream form of control values by comparing written bytes with exact literals
 * and by reading prepared bytes back. Reads go through a MemorySource over a local string, which
 * stays alive while the source is used. The refusal cases tell apart a value that is not accepted,
 * BadValue, from a stream that ends too early, Failed. Pictures and the version number are read
 * directly from their own sources.
 */
#include <gtest/gtest.h>

#include <string>

#include "control/portable/ControlStream.h"

namespace {

StreamRead ReadOne(const std::string& bytes, StoredValue& value) {
    MemorySource in(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return ControlStream_ReadValue(in, value);
}

} // namespace

TEST(ControlStreamTest, StringsAndBooleansAreWrittenAsTheStreamFormHasThem) {
    std::string out;
    const std::u16string text = u"ab";
    ControlStream_WriteString(out, &text);
    // Two characters give 2 x 2 + 2 = 6 bytes after the 6-byte header, 12 in all. The length is
    // passed because the literal holds zero bytes, and the literal is split before "a" because a
    // is a hex digit and would extend the \x00 escape.
    EXPECT_EQ(out, std::string("\x08\x00\x06\x00\x00\x00" "a\0b\0\0\0", 12)) << "count 2 x length + 2";
    out.clear();
    ControlStream_WriteString(out, nullptr);
    EXPECT_EQ(out, std::string("\x08\x00\x00\x00\x00\x00", 6)) << "a null string: count 0";
    out.clear();
    ControlStream_WriteBool(out, true);
    ControlStream_WriteBool(out, false);
    EXPECT_EQ(out, std::string("\x0B\x00\xFF\xFF\x0B\x00\x00\x00", 8));

    StoredValue value;
    // The assignment yields out itself, so the string is emptied before the write.
    ControlStream_WriteString(out = "", &text);
    ASSERT_EQ(ReadOne(out, value), StreamRead::Ok);
    EXPECT_EQ(value.text, text);
    EXPECT_FALSE(value.isNull);
}

TEST(ControlStreamTest, ValuesOfOtherTypesAndBadLengthsAreRefused) {
    // Counts are little-endian: 02 00 10 00 is 1,048,578, an even number, so the limit refuses it
    // and not the odd-count rule. 20 00 00 00 claims 32 bytes where two follow.
    struct Case {
        const char* what;
        std::string bytes;
        StreamRead result;
    } cases[] = {
        {"an object", std::string("\x09\x00", 2) + std::string(16, '\0'), StreamRead::BadValue},
        {"an unknown object", std::string("\x0D\x00", 2) + std::string(16, '\0'), StreamRead::BadValue},
        {"an odd byte count", std::string("\x08\x00\x03\x00\x00\x00" "abc", 9), StreamRead::BadValue},
        {"a count beyond the limit", std::string("\x08\x00\x02\x00\x10\x00", 6), StreamRead::BadValue},
        {"a count beyond the stream", std::string("\x08\x00\x20\x00\x00\x00" "ab", 8), StreamRead::Failed},
        {"a cut number", std::string("\x03\x00\x01", 3), StreamRead::Failed},
        {"a 4-byte number", std::string("\x03\x00\x01\x02\x03\x04", 6), StreamRead::Ok},
        {"a double", std::string("\x05\x00", 2) + std::string(8, '\x01'), StreamRead::Ok},
    };
    for (const Case& c : cases) {
        StoredValue value;
        EXPECT_EQ(ReadOne(c.bytes, value), c.result) << c.what;
    }
}

TEST(ControlStreamTest, APictureIsReadOnlyWhenAllOfItIsThere) {
    std::string stream;
    ControlStream_WritePicture(stream, std::string(100000, 'p'));
    std::string picture;
    MemorySource whole(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
    ASSERT_TRUE(ControlStream_ReadPicture(whole, picture));
    EXPECT_EQ(picture.size(), 100000u);
    MemorySource cut(reinterpret_cast<const uint8_t*>(stream.data()), stream.size() - 1);
    EXPECT_FALSE(ControlStream_ReadPicture(cut, picture));
    // The successful read above left 100,000 bytes here, so this shows that a failed read clears
    // the old picture.
    EXPECT_TRUE(picture.empty());
    const std::string huge("\xF0\xFF\xFF\xFF" "abc", 7);
    MemorySource claimed(reinterpret_cast<const uint8_t*>(huge.data()), huge.size());
    EXPECT_FALSE(ControlStream_ReadPicture(claimed, picture)) << "a length beyond the limit";
    const std::string none("\0\0\0\0", 4);
    MemorySource empty(reinterpret_cast<const uint8_t*>(none.data()), none.size());
    EXPECT_FALSE(ControlStream_ReadPicture(empty, picture)) << "length 0: no picture";
    const std::string newer("\x01\x03\x00\x00", 4);
    MemorySource version(reinterpret_cast<const uint8_t*>(newer.data()), newer.size());
    EXPECT_EQ(ControlStream_ReadVersion(version), StreamRead::NewerVersion);
}
