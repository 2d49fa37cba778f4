// The data of a clipboard format carried in the picture of a selection, as the program records it:
// comments of the signature and the next chunk of the data, at most 4096 bytes each, for the
// signature lengths of the comment formats; the chunks join back to the data. A port that records
// nothing takes none and reports nothing, and a write the picture refuses ends the run.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "clipboard/PictureScrap.h"
#include "clipboard/portable/ScrapData.h"
#include "framework/Picture.h"
#include "framework/tests/PortTestSupport.h"

namespace {

std::string Data(size_t n) {
    std::string data(n, '\0');
    for (size_t i = 0; i < n; ++i) data[i] = static_cast<char>(i * 7 % 251);
    return data;
}

std::vector<std::string> CommentsOf(const VwPict* picture) {
    std::vector<std::string> comments;
    Picture_EnumComments(picture, [&](int16_t, int32_t count, const uint8_t* bytes) {
        comments.emplace_back(reinterpret_cast<const char*>(bytes), size_t(count));
    });
    return comments;
}

TEST(PictureCommentData, TheRecordedPictureHoldsTheDataInSignedChunks) {
    struct Case {
        const char* signature;
        int32_t s;
        size_t data;
        std::vector<size_t> sizes;
    } cases[] = {
        {"SVIF\0", 5, 0, {}},
        {"SVIF\0", 5, 1, {6}},
        {"SVIF\0", 5, 4091, {4096}},
        {"SVIF\0", 5, 10000, {4096, 4096, 1823}},
        {"MDLSK\0\0", 7, 9000, {4096, 4096, 829}},
        {"DARC-F1\0", 8, 4088, {4096}},
        {"DARC-F1\0", 8, 4096, {4096, 16}},
    };
    OffscreenPort port = MakeOffscreen(Rect{0, 0, 10, 10});
    ASSERT_TRUE(port);
    for (const Case& c : cases) {
        const std::string signature(c.signature, size_t(c.s)), data = Data(c.data);
        VwPict* picture = Picture_Open(new VwPict, port.get(), Rect{0, 0, 10, 10}, 1.0, 1.0);
        EXPECT_EQ(Picture_WriteComments(port.get(), 100, signature.data(), c.s, data), noErr);
        Picture_Close(port.get());
        std::vector<size_t> sizes;
        std::string joined;
        for (const std::string& comment : CommentsOf(picture)) {
            sizes.push_back(comment.size());
            EXPECT_EQ(comment.substr(0, size_t(c.s)), signature) << "every comment opens with the signature";
            joined += comment.substr(size_t(c.s));
        }
        EXPECT_EQ(sizes, c.sizes) << c.s << " + " << c.data;
        EXPECT_EQ(joined, data) << c.s << " + " << c.data;
        Picture_Dispose(picture);
    }
}

TEST(PictureCommentData, NothingGoesToAPortThatRecordsNoneAndARefusedWriteEndsTheRun) {
    OffscreenPort port = MakeOffscreen(Rect{0, 0, 10, 10});
    ASSERT_TRUE(port);
    EXPECT_EQ(Picture_WriteComments(port.get(), 100, "SVIF\0", 5, Data(10000)), noErr);

    std::vector<std::string> written;
    auto failSecond = [](void* context, int16_t, const std::string& comment) -> OSErr {
        auto& list = *static_cast<std::vector<std::string>*>(context);
        if (list.size() == 1) return memFullErr;
        list.push_back(comment);
        return noErr;
    };
    EXPECT_EQ(Comments_Write(std::string("SVIF\0", 5), Data(10000), 100, failSecond, &written), memFullErr);
    EXPECT_EQ(written.size(), 1u) << "the comment before the failure stays; none after it";
    EXPECT_EQ(Comments_Write(std::string(4096, 'S'), "x", 100, failSecond, &written), paramErr)
        << "no room behind a signature of 4096 bytes";
}

} // namespace
