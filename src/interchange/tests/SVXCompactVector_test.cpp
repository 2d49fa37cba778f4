#include <gtest/gtest.h>

#include <sstream>

#include "interchange/SVXCompactString.h"
#include "interchange/SVXCompactVector.h"

TEST(SVXCompactVector, GrowsInsertsAndCopiesLikeAVector)
{
    SVXCompactVector<int32_t> list;
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
    for (int32_t i = 0; i < 100; ++i)
        list.push_back(i);
    std::vector<int32_t> expected(100);
    for (int32_t i = 0; i < 100; ++i)
        expected[size_t(i)] = i;
    EXPECT_EQ(list, expected);

    list.push_back(list.front());  // a value of the list itself, while the list grows
    expected.push_back(0);
    // The range 0, 1, 2 overlaps the place of insertion, so its values have to be taken before
    // elements are shifted. The list then starts 0, 0, 1, 2, 1, 2, 3.
    list.insert(list.begin() + 1, list.begin(), list.begin() + 3);  // its own range, in the middle
    expected.insert(expected.begin() + 1, {0, 1, 2});
    EXPECT_EQ(list, expected);
    EXPECT_EQ(list.back(), 0);
    EXPECT_THROW(list.at(list.size()), std::out_of_range);

    SVXCompactVector<int32_t> copy = list;
    copy[0] = -1;
    EXPECT_EQ(list[0], 0) << "a copy has its own values";
    SVXCompactVector<int32_t> moved = std::move(copy);
    EXPECT_EQ(moved[0], -1);
    // The moved-from list is required to be empty, which is more than a merely valid state, so its
    // owner may go on using it.
    EXPECT_TRUE(copy.empty());
    std::vector<int32_t> back = list;
    EXPECT_EQ(back, expected);
    list = {5, 6};
    EXPECT_EQ(list, (std::vector<int32_t>{5, 6}));
    list.clear();
    EXPECT_EQ(list.capacity(), 0u) << "an emptied list holds no block";
}

TEST(SVXCompactString, ReadsAndComparesAsText)
{
    SVXCompactString text;
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(std::string(text), "");
    text = std::string("R#");
    EXPECT_EQ(text, "R#");
    EXPECT_EQ(text.size(), 2u);
    // The explicit length of 3 keeps the zero byte, at which a plain literal would end. The
    // comparison goes through str() and so covers the full length.
    const std::string bytes("a\0b", 3);
    text = bytes;
    EXPECT_EQ(text.str(), bytes) << "zero bytes are kept";
    std::ostringstream out;
    out << SVXCompactString("Ph");
    EXPECT_EQ(out.str(), "Ph");
}
