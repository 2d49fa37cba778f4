// Data carried in picture comments: the sizes of the comments for the signature lengths of the
// clipboard classes, the chunks joining back to the data, and a failed write ending the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/portable/PictureCommentData.h"

namespace {

std::string Data(size_t n) {
    std::string data(n, '\0');
    for (size_t i = 0; i < n; ++i) data[i] = static_cast<char>('a' + i % 26);
    return data;
}

} // namespace

TEST(PictureCommentData, CommentSizes) {
    struct Case {
        size_t signature, data;
        std::vector<size_t> sizes;
    } cases[] = {
        {5, 0, {}},
        {5, 1, {6}},
        {5, 4091, {4096}},
        {5, 4092, {4096, 6}},
        {5, 4096, {4096, 10}},
        {5, 10000, {4096, 4096, 1823}},
        {8, 4088, {4096}},
        {8, 4096, {4096, 16}},
        {7, 9000, {4096, 4096, 829}},
    };
    for (const Case& c : cases) {
        const std::string signature(c.signature, 'S');
        const std::string data = Data(c.data);
        std::vector<std::string> comments;
        EXPECT_EQ(PictureComment_WriteData(signature, data, [&](const std::string& comment) {
                      comments.push_back(comment);
                      return OSErr(0);
                  }),
                  0);
        std::vector<size_t> sizes;
        std::string joined;
        for (const std::string& comment : comments) {
            sizes.push_back(comment.size());
            EXPECT_EQ(comment.substr(0, c.signature), signature) << "every comment begins with the signature";
            EXPECT_GT(comment.size(), c.signature) << "no comment holds the signature alone";
            joined += comment.substr(c.signature);
        }
        EXPECT_EQ(sizes, c.sizes) << c.signature << " + " << c.data;
        EXPECT_EQ(joined, data) << c.signature << " + " << c.data;
    }
}

TEST(PictureCommentData, WritesThatFailOrGoNowhere) {
    // A picture that records nothing takes every comment and reports nothing.
    int offered = 0;
    EXPECT_EQ(PictureComment_WriteData("SVX01", Data(10000), [&](const std::string&) { ++offered;
        return OSErr(0); }),
              0);
    EXPECT_EQ(offered, 3);
    // A failed write ends the run with its status; what was written stays.
    std::vector<std::string> written;
    EXPECT_EQ(PictureComment_WriteData("SVX01", Data(10000),
                                       [&](const std::string& comment) {
                                           if (written.size() == 1) return OSErr(-108);
                                           written.push_back(comment);
                                           return OSErr(0);
                                       }),
              -108);
    EXPECT_EQ(written.size(), 1u);
    EXPECT_EQ(PictureComment_WriteData(std::string(4096, 'S'), "x", [](const std::string&) { return OSErr(0); }), -50);
}
