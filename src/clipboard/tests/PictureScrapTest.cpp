// Formats written into a recording picture as comments of at most 4096 bytes, each opening with
// the signature, and offered back to a list in order.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "clipboard/PictureScrap.h"
#include "clipboard/ScrapFormats.h"
#include "framework/BitMap.h"
#include "framework/Picture.h"
#include "framework/Port.h"

namespace {

// Records the data on a 10 by 10 port and returns the bytes of each comment, signature included,
// in the order enumerated. The strings are copies, so they outlive the picture and port disposed
// of here.
std::vector<std::string> Recorded(const std::string& data) {
    VwPort* port = BitMap_NewPort(nullptr, 0, Rect{0, 0, 10, 10});
    VwPict* picture = Picture_Open(new VwPict, port, Rect{0, 0, 10, 10}, 1.0, 1.0);
    // The length 5 counts the terminating zero of "SVIF", so that zero is part of the signature.
    EXPECT_EQ(Picture_WriteComments(port, 100, "SVIF", 5, data), noErr);
    Picture_Close(port);
    std::vector<std::string> comments;
    Picture_EnumComments(picture, [&](int16_t, int32_t count, const uint8_t* bytes) {
        // The count is passed because the signature's zero byte would otherwise end the string
        // after four characters.
        comments.emplace_back(reinterpret_cast<const char*>(bytes), count);
    });
    Picture_Dispose(picture);
    BitMap_DisposePort(port);
    return comments;
}

TEST(PictureComments, DataIsCutAtTheLargestChunkBehindTheSignature) {
    // 4091 data bytes and the 5 of the signature fill one comment exactly; one more byte must
    // start a second.
    const std::string full(4096 - 5, 'a');
    const std::vector<std::string> one = Recorded(full);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].size(), 4096u);
    EXPECT_EQ(one[0].substr(0, 5), std::string("SVIF", 5));
    const std::vector<std::string> two = Recorded(full + "b");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1], std::string("SVIF\0b", 6)) << "the second comment holds the signature and one byte";
    // Empty data leaves no comment at all, not a bare signature.
    EXPECT_TRUE(Recorded("").empty());
}

TEST(PictureComments, AListTakesItsFormatBackFromThePicture) {
    // Behind an 8-byte signature a comment has room for 4088 bytes, so 9000 split into 4088, 4088
    // and 824.
    const std::string data(9000, 'x');
    VwPort* port = BitMap_NewPort(nullptr, 0, Rect{0, 0, 10, 10});
    VwPict* picture = Picture_Open(new VwPict, port, Rect{0, 0, 10, 10}, 1.0, 1.0);
    Picture_WriteComments(port, 100, "DARC-F1", 8, data);
    Picture_WriteComments(port, 100, "SVIF", 5, "interchange");
    Picture_Close(port);
    std::unique_ptr<ScrapList> list = ScrapList_Structure();
    EXPECT_EQ(Picture_EnumComments(picture, *list), noErr);
    for (SvScrapData* scrap : list->Members()) {
        auto* member = dynamic_cast<SvStringScrapData*>(scrap);
        if (scrap->TypeCode() == TypeCode_Make("F1GD"))
            EXPECT_EQ(member->Data(), data) << "three comments joined";
        else if (scrap->TypeCode() == TypeCode_Make("SVIF"))
            EXPECT_EQ(member->Data(), "interchange");
        else
            EXPECT_FALSE(scrap->HasData());
    }
    Picture_Dispose(picture);
    BitMap_DisposePort(port);
}

} // namespace
