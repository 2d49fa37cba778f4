// Resources of the test program: string lists of both layouts, argument replacement, shared
// resource handles, icons and patterns.
#include "framework/Resources.h"

#include <gtest/gtest.h>

#include "FrameworkTests.h"
#include "framework/ResourceStrings.h"

namespace {

// Reads the test program's own resources and checks both the results and the separate error state.
// One table runs the valid and invalid string indexes. The later tests cover marker replacement
// and lookups that must return the same handle when repeated.
TEST(ResourcesTest, StringListsOfBothLayouts) {
    const struct {
        int16_t list, index;
        const char* text;
        OSErr error;
    } cases[] = {
        {kTestListThree, 1, "one", 0},  {kTestListThree, 3, "three", 0}, {kTestListThree, 4, "", -50},
        {kTestListThree, 0, "", -50},   {kTestListZero, 2, "b", 0},      {kTestListZero, 1, "a", 0},
        {kTestListZero, 0, "a", 0},     {kTestListZero, 3, "", -50},
    };
    for (const auto& c : cases) {
        // Starts non-empty, so a failed lookup passes only if it clears the output.
        std::string out = "x";
        Rsrc_GetIndString(out, c.list, c.index);
        EXPECT_EQ(out, c.text) << c.list << "/" << c.index;
        EXPECT_EQ(Rsrc_Error(), c.error) << c.list << "/" << c.index;
    }
    std::vector<std::string> list;
    EXPECT_EQ(Rsrc_GetStringList(list, kTestListThree), (std::vector<std::string>{"one", "two", "three"}));
    // The same vector is passed again after the list of three, so old entries must not show
    // through.
    EXPECT_TRUE(Rsrc_GetStringList(list, kTestListZero).empty()) << "count 0 gives an empty list";
}

TEST(ResourcesTest, ArgumentsOfStringTableEntries) {
    std::string out;
    // The marker ^0 occurs twice and both places are filled; ^1 occurs once.
    EXPECT_EQ(Rsrc_GetString(out, kTestStringTwice, "x", "y"), "[x|x] y");
    EXPECT_EQ(Rsrc_GetString(out, kTestStringTwice, "^0", "^1"), "[^0|^0] ^1") << "inserted text is not searched";
    EXPECT_EQ(Rsrc_GetString(out, kTestStringTwice), "[^0|^0] ^1") << "empty arguments leave the markers";
}

TEST(ResourcesTest, SharedHandlesIconsAndPatterns) {
    VwHandle* first = Rsrc_Get(TypeCode_Make("STRI"), kTestListThree);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Rsrc_Get(TypeCode_Make("STRI"), kTestListThree), first) << "one handle per resource";
    // The 2 leading bytes are followed by each text's length plus one: 3 + 1, 3 + 1 and 5 + 1, 16
    // in all.
    EXPECT_EQ(Handle_GetSize(first), 2u + 4 + 4 + 6);
    // Called for its effect only, so that the check for 0 below concerns just the missing list.
    Rsrc_Error();
    EXPECT_EQ(Rsrc_Get(TypeCode_Make("STRI"), kTestListMissing), nullptr);
    EXPECT_EQ(Rsrc_Error(), 0) << "a missing string list is no resource error";
    EXPECT_EQ(Rsrc_GetColorTable(kTestListMissing), nullptr);
    EXPECT_NE(Rsrc_Error(), 0);

    HICON icon = Rsrc_GetIcon(kTestIcon);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(Rsrc_GetIcon(kTestIcon), icon) << "cached";
    EXPECT_EQ(Rsrc_GetIcon(kTestListMissing), nullptr);
    VwPattern pattern = Rsrc_GetPattern(kTestPattern);
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(Rsrc_GetPattern(kTestPattern), pattern);
    EXPECT_EQ(Rsrc_GetPattern(kTestListMissing), nullptr);
    Rsrc_Error();
}

} // namespace
