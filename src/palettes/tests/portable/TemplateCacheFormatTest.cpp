// The template picture cache's name and layout: what is written reads back, and files of another
// kind, a later version or a damaged picture record are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "palettes/templates/portable/TemplateCacheFormat.h"

namespace {

OSErr Parse(const std::string& bytes, TemplateCacheHeader& header, std::string* picture) {
    return TemplateCache_Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), header, picture);
}

TEST(TemplateCacheFormat, NameBesideTheTemplate) {
    // Only the last extension is swapped, so a.b.skp keeps its first dot, and a name without one,
    // even an empty name, simply gains .skr.
    for (const auto& [name, cache] : {std::pair{"Rings", "Rings.skr"}, std::pair{"Rings.skp", "Rings.skr"},
                                      std::pair{"a.b.skp", "a.b.skr"}, std::pair{"", ".skr"}}) {
        EXPECT_EQ(TemplateCache_FileName(name), cache) << name;
    }
}

TEST(TemplateCacheFormat, WrittenHeaderAndPictureReadBack) {
    TemplateCacheHeader header;
    header.cellHeight = 72;
    // A negative width checks that the field keeps its sign: -3 is stored as FD FF and must come
    // back as -3.
    header.cellWidth = -3;
    const int16_t frame[4] = {0, -1, 300, 1000};
    std::copy(frame, frame + 4, header.frame);
    // The explicit length keeps the zero bytes inside the picture; a plain C string would end at
    // the second byte.
    const std::string picture("\x01\x00\x09\x00pictu\0re", 13);
    const std::string bytes = TemplateCache_Format(header, picture);
    ASSERT_EQ(bytes.size(), kTemplateCacheHeaderSize + picture.size());
    EXPECT_EQ(bytes.substr(0, 10), std::string("SKLR\0\0\x48\0\xFD\xFF", 10)) << "little-endian";
    // After the 10 bytes checked above come two 8-byte copies of the frame, at 10 and 18, then the
    // 4-byte picture length at 26.
    EXPECT_EQ(bytes.substr(10, 8), bytes.substr(18, 8)) << "the frame twice";
    EXPECT_EQ(bytes.substr(26, 4), std::string("\x0D\0\0\0", 4));

    TemplateCacheHeader read;
    std::string back;
    ASSERT_EQ(Parse(bytes, read, &back), noErr);
    EXPECT_EQ(back, picture);
    EXPECT_EQ(read.cellHeight, 72);
    EXPECT_EQ(read.cellWidth, -3);
    EXPECT_TRUE(std::equal(frame, frame + 4, read.frame));
    // The header alone, as palettes take it before the picture.
    TemplateCacheHeader first;
    // 18 bytes reach just to the end of the first frame copy, so the header can be read without
    // the second copy or the length.
    EXPECT_EQ(Parse(bytes.substr(0, 18), first, nullptr), noErr);
    EXPECT_EQ(first.cellHeight, 72);
    EXPECT_EQ(first.frame[3], 1000);
}

TEST(TemplateCacheFormat, OtherFilesAndDamagedRecordsAreRefused) {
    TemplateCacheHeader header;
    const std::string good = TemplateCache_Format(header, "bits");
    std::string later = good;
    later[4] = 1;
    std::string negative = good;
    // Byte 29 is the top byte of the little-endian length, so 0x80 there sets the sign bit.
    negative[29] = '\x80';
    std::string longer = good;
    // The length now claims 5 bytes while only the 4 of "bits" follow.
    longer[26] = 5;
    struct Case {
        const char* what;
        std::string bytes;
        bool picture;
        OSErr status;
    };
    // A file that ends before byte 18 gives eofErr, but one cut at 24, past the first frame copy,
    // counts as a damaged picture record and gives paramErr.
    const Case cases[] = {
        {"other bytes", "GIF89a and more bytes than a header", false, paramErr},
        {"version 1", later, false, paramErr},
        {"cut in the mark", "SKL", false, eofErr},
        {"cut in the frame", good.substr(0, 12), false, eofErr},
        {"cut in the picture record", good.substr(0, 24), true, paramErr},
        {"negative length", negative, true, paramErr},
        {"length past the end", longer, true, paramErr},
    };
    for (const Case& c : cases) {
        std::string picture;
        EXPECT_EQ(Parse(c.bytes, header, c.picture ? &picture : nullptr), c.status) << c.what;
    }
    EXPECT_EQ(TemplateCache_Parse(nullptr, 0, header, nullptr), eofErr);
}

} // namespace
