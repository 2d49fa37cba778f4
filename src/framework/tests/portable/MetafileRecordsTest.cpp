// The picture comments found in metafile bits: in order, other records and other escapes passed
// over, and bits that end inside a record or are no metafile answered with -50.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/portable/MetafileRecords.h"

namespace {

// Builds metafiles byte by byte and runs the comment walk and the placeable header reader over
// them. Word writes the low byte first, Record puts a size and function before its parameters,
// Escape wraps data as such a record, and Metafile joins records between a header and an end
// record. Comments gathers what the walk reports. The broken inputs are good ones cut short or
// patched at offsets that follow from this layout.
void Word(std::string& out, uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

std::string Record(uint16_t function, const std::string& params) {
    std::string out;
    // The size is in 16-bit words and includes the three words of size and function: "first" has 4
    // + 6 parameter bytes, so 3 + 5 = 8. The parameters need an even length.
    const uint32_t words = 3 + static_cast<uint32_t>(params.size() / 2);
    Word(out, words & 0xFFFF);
    Word(out, words >> 16);
    Word(out, function);
    return out + params;
}

std::string Escape(uint16_t number, std::string data) {
    std::string params;
    Word(params, number);
    // The count is taken before padding, so "first" is stored as 5 although 6 bytes follow.
    Word(params, static_cast<uint16_t>(data.size()));
    if (data.size() % 2) data += '\0';
    return Record(kMetaEscape, params + data);
}

std::string Metafile(const std::vector<std::string>& records) {
    std::string body;
    for (const std::string& r : records)
        body += r;
    body += Record(0, "");
    std::string header;
    // Nine words make 18 bytes, so the first record starts at offset 18, which the patches below
    // rely on.
    for (uint16_t w : {1, 9, 0x300, 0, 0, 0, 0, 0, 0})
        Word(header, w);
    return header + body;
}

std::vector<std::string> Comments(const std::string& bits, OSErr& status) {
    std::vector<std::string> found;
    status = Metafile_ForEachComment(reinterpret_cast<const uint8_t*>(bits.data()), bits.size(),
                                     [&](int32_t count, const uint8_t* bytes) {
                                         // The count is passed on because a comment may hold zero
                                         // bytes, as "SVIF\0abc" does.
                                         found.emplace_back(reinterpret_cast<const char*>(bytes), count);
                                     });
    return found;
}

TEST(MetafileRecords, CommentsComeInOrderPastOtherRecords) {
    const std::string bits =
        Metafile({Record(0x0103, std::string("\x08\x00", 2)), Escape(15, std::string("SVIF\0abc", 8)),
                  Escape(16, "other escape"), Escape(15, ""), Escape(15, "DARC-F1x")});
    OSErr status = 1;
    const std::vector<std::string> found = Comments(bits, status);
    EXPECT_EQ(status, noErr);
    ASSERT_EQ(found.size(), 2u) << "an empty comment and another escape are passed over";
    EXPECT_EQ(found[0], std::string("SVIF\0abc", 8));
    EXPECT_EQ(found[1], "DARC-F1x");
}

TEST(MetafileRecords, BrokenBitsEndTheWalkWithAStatus) {
    const std::string good = Metafile({Escape(15, "first"), Escape(15, "second comment")});
    std::string overlong = Metafile({Escape(15, "first")});
    // Offset 18 is the low byte of the record size: 0x7F is 127 words, or 254 bytes.
    overlong[18] = '\x7F'; // the record claims more words than the bits hold
    std::string lying = Metafile({Escape(15, "abcd")});
    // Six bytes of record head and two of escape number come before the count, which becomes 0x40
    // = 64 with 4 bytes present.
    lying[18 + 8] = '\x40'; // a byte count beyond its record
    // Cutting 12 bytes removes the 6-byte end record and the last 6 bytes of the second comment,
    // so the first is still reported before the error. Ten bytes end inside the header.
    const struct {
        std::string bits;
        size_t comments;
    } cases[] = {
        {good.substr(0, good.size() - 12), 1},
        {overlong, 0},
        {good.substr(0, 10), 0},
        {"not a metafile at all!", 0},
    };
    for (const auto& c : cases) {
        OSErr status = noErr;
        EXPECT_EQ(Comments(c.bits, status).size(), c.comments);
        EXPECT_EQ(status, paramErr);
    }
    OSErr status = 1;
    // The record's own size is intact, so the walk steps over it and reaches the end record.
    EXPECT_TRUE(Comments(lying, status).empty()) << "a count beyond its record is not reported";
    EXPECT_EQ(status, noErr);
}

TEST(MetafileRecords, PlaceableHeaderIsTakenOnlyWithItsChecksum) {
    std::string header;
    // The frame is stored as left, top, right, bottom (1, 2, 41, 32), while Rect starts with top.
    for (uint16_t w : {0xCDD7, 0x9AC6, 0, 1, 2, 41, 32, 720, 0, 0})
        Word(header, w);
    // The checksum is the XOR of the ten words before it. The casts to uint8_t keep bytes such as
    // 0xCD from being sign-extended into the high half.
    uint16_t checksum = 0;
    for (size_t at = 0; at < 20; at += 2)
        checksum ^= static_cast<uint16_t>(static_cast<uint8_t>(header[at]) |
                                          static_cast<uint8_t>(header[at + 1]) << 8);
    Word(header, checksum);
    Rect frame;
    int32_t units = 0;
    EXPECT_EQ(
        Placeable_ReadHeader(reinterpret_cast<const uint8_t*>(header.data()), header.size(), frame, units),
        1);
    EXPECT_EQ(frame.left, 1);
    EXPECT_EQ(frame.top, 2);
    EXPECT_EQ(frame.right, 41);
    EXPECT_EQ(frame.bottom, 32);
    EXPECT_EQ(units, 720);
    std::string broken = header;
    broken[21] ^= 0x10;
    const std::string bare = Metafile({});
    const struct {
        std::string bits;
        int answer;
    } cases[] = {{broken, paramErr}, {header.substr(0, 12), paramErr}, {bare, 0}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Placeable_ReadHeader(reinterpret_cast<const uint8_t*>(c.bits.data()), c.bits.size(), frame,
                                       units),
                  c.answer);
}

} // namespace
