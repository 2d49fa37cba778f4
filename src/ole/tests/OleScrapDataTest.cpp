// The interchange scrap the served document captures selections with: its type code and picture
// comment signature, its preference, and the base answer of a scrap that writes no stream.
#include <gtest/gtest.h>

#include <string>

#include "document/Document.h"
#include "document/Undo.h"
#include "clipboard/ScrapFormats.h"
#include "document/selection/SelectionKinds.h"
#include "framework/portable/Stream.h"
#include "settings/Preferences.h"

TEST(OleScrapDataTest, InterchangeScrapNamesItselfAndFollowsItsPreference) {
    SvSVXScrapData svx;
    EXPECT_EQ(svx.TypeCode(), TypeCode_Make("SVIF"));
    EXPECT_EQ(std::string(svx.CommentSignature()), "SVIF");
    EXPECT_EQ(svx.CommentSignatureLength(), 5);
    EXPECT_FALSE(svx.HasData());
    const uint8_t saved = Prefs_App().putSvxOnClipboard;
    Prefs_App().putSvxOnClipboard = 0;
    EXPECT_FALSE(svx.IsEnabled());
    Prefs_App().putSvxOnClipboard = 1;
    EXPECT_TRUE(svx.IsEnabled());
    Prefs_App().putSvxOnClipboard = saved;

    // A scrap that writes no stream of its own answers -128 and writes nothing.
    SvStructureScrapData older;
    std::string bytes;
    VwOutStreamString stream(bytes);
    SvSetSelection none(nullptr, false, SVObjectSet{});
    EXPECT_EQ(older.WriteToStream(&stream, none), -128);
    EXPECT_TRUE(bytes.empty());
}
