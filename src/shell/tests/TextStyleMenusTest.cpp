// The text style of the selection in the Style, Size and Text menus: marks from the summary of
// the selected captions and labels, the odd-size item, and the document fonts of the Font menu.
#include "shell/tests/MenuFixture.h"

#include "framework/FontManager.h"
#include "shell/AppMain.h"
#include "text/TextStyleSummary.h"
#include "shell/tests/MenuShot.h"
#include "text/SVText.h"

namespace {

using menufix::MenuTest;

// Puts captions with known style runs on a page, opens a menu and reads the marks, texts and
// enabled states its items then have. The fixture only makes the captions and their runs;
// documents, menus and the reading of items come from MenuTest. The conversions of faces and sizes
// are checked on their own, without a document. Tests of the Font menu compare item counts with
// one taken beforehand, since the number of installed fonts depends on the machine.
class TextStyleTest : public MenuTest {
protected:
    SVText* Caption(const std::vector<TextStyleRun>& runs) {
        auto* text = new SVText(Page());
        Page()->AddObject(text);
        text->SetText("caption text");
        text->SetStyleRuns(runs);
        // Selected at once, because the marks are drawn from the selection; a caption left
        // unselected would not count.
        text->SetSelected(true);
        return text;
    }
    // Sizes are given in points and stored multiplied by the screen scale: at a scale of 15, 12
    // points become 180.
    static TextStyleRun Run(int16_t start, double points, uint8_t face, int16_t font = 1) {
        return TextStyleRun{start, font, points * App_ScreenScale(), face, 3};
    }
};

TEST(TextStyleFaces, RunFaceBytesMapToMenuBits) {
    EXPECT_EQ(TextStyle_FaceMask(0), kFacePlain);
    EXPECT_EQ(TextStyle_FaceMask(1), kFaceBold);
    // 0x60 holds the subscript bit 0x20 together with 0x40. The pair becomes one formula bit
    // instead of two separate ones, and a further 1 still adds bold.
    EXPECT_EQ(TextStyle_FaceMask(0x60), kFaceFormula) << "subscript with superscript is formula";
    EXPECT_EQ(TextStyle_FaceMask(0x61), kFaceFormula | kFaceBold);
    EXPECT_EQ(TextStyle_FaceMask(0x20), kFaceSubscript);
}

TEST(TextStyleSizes, ShownInHundredthsWithoutTrailingZeros) {
    // The stored size is divided by the scale: 172.5 at 15 shows "11.5". The last case stops at
    // 327.67, which is 32767 hundredths, the largest signed 16-bit number.
    const struct {
        double size;
        double scale;
        const char* text;
    } cases[] = {
        {12 * 15.0, 15.0, "12"}, {11.5 * 15.0, 15.0, "11.5"}, {10.25 * 15.0, 15.0, "10.25"},
        {12 * 20.0, 20.0, "12"}, {-3 * 15.0, 15.0, "-3"},     {1e9, 15.0, "327.67"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextStyle_SizeText(c.size, c.scale), c.text) << c.size << " at " << c.scale;
    // The ampersand that marks the menu's access key is passed over wherever it stands: "1&2"
    // reads as 12, and 12 times 15 is 180.
    EXPECT_DOUBLE_EQ(TextStyle_SizeItemValue("1&2", 15.0), 180.0);
    EXPECT_DOUBLE_EQ(TextStyle_SizeItemValue("&9", 15.0), 135.0);
}

TEST_F(TextStyleTest, BoldAndPlainRunsGiveMixedMarks) {
    OpenDocument();
    // Plain 12 up to the fourth character, bold 13 from there on: one font, two sizes, and no face
    // that both runs share.
    Caption({Run(0, 12, 0), Run(4, 13, 1)});
    // Opening the Text menu is enough to bring the marks of the Style menu up to date as well,
    // which are read below.
    OpenMenu(kMenuText);
    const TextStyleSummary* summary = TextStyleSummary_Of(Page(), true);
    EXPECT_EQ(summary->fonts->size(), 1u);
    EXPECT_EQ(summary->sizes->size(), 2u);
    EXPECT_EQ(summary->facesInAny, kFacePlain | kFaceBold);
    // Plain and bold each occur in some run but in no case throughout, so the shared set is empty
    // and both items are marked as mixed.
    EXPECT_EQ(summary->facesInAll, 0);
    EXPECT_EQ(Mark(kMenuStyle, 128), kMarkMixed);
    EXPECT_EQ(Mark(kMenuStyle, 129), kMarkMixed);
    for (uint16_t id : {130, 131, 134, 135, 136})
        EXPECT_EQ(Mark(kMenuStyle, id), kMarkNone) << "Style item " << id;
    EXPECT_TRUE(Enabled(kMenuStyle, 129)) << "selected text enables the Style menu";
    EXPECT_FALSE(Enabled(kMenuText, 263)) << "captions alone: no Stacked Above";
    EXPECT_TRUE(Enabled(kMenuText, 262));
    EXPECT_EQ(Mark(kMenuText, 259), kMarkCheck) << "flush left, the caption's justification";
    EXPECT_TRUE(menufix::ShootPopup(frame_, Menus_Get(kMenuStyle)->handle, "style-popup").taken);
}

TEST_F(TextStyleTest, SizesMarkTheFixedAndTheOddItem) {
    // Item 146 stands for 12 points, and item 152 shows a size that has no item of its own. With
    // 11.5 and 13 both sizes are odd: 151 is marked as mixed too, and 152 shows 13. With 12 alone,
    // 152 still carries a text but no mark.
    const struct {
        const char* name;
        std::vector<double> points;
        uint8_t twelve, other, odd;
        const char* oddText;
    } cases[] = {
        {"12 and 13", {12, 13}, kMarkMixed, kMarkNone, kMarkMixed, "13"},
        {"12 alone", {12}, kMarkCheck, kMarkNone, kMarkNone, "12"},
        {"11.5 alone", {11.5}, kMarkNone, kMarkNone, kMarkCheck, "11.5"},
        {"11.5 and 13", {11.5, 13}, kMarkNone, kMarkMixed, kMarkMixed, "13"},
    };
    for (const auto& c : cases) {
        // A new document for each row, so the captions of earlier rows do not enter the summary.
        OpenDocument();
        std::vector<TextStyleRun> runs;
        for (size_t i = 0; i < c.points.size(); ++i)
            runs.push_back(Run(static_cast<int16_t>(i * 3), c.points[i], 0));
        Caption(runs);
        OpenMenu(kMenuSize);
        EXPECT_EQ(Mark(kMenuSize, 146), c.twelve) << c.name;
        EXPECT_EQ(Mark(kMenuSize, 151), c.other) << c.name;
        EXPECT_EQ(Mark(kMenuSize, 152), c.odd) << c.name;
        EXPECT_EQ(Text(kMenuSize, 152), c.oddText) << c.name;
        EXPECT_EQ(Mark(kMenuSize, 145), kMarkNone) << c.name;
    }
}

TEST_F(TextStyleTest, DocumentFontsFollowTheDocumentNotTheirCount) {
    // Two installed families, as the Font menu lists them.
    Menu* fonts = Menus_Get(kMenuFont);
    // The test needs two different installed fonts to tell one document from the other; with fewer
    // it stops here.
    ASSERT_GE(Menu_CountItems(fonts), 2);
    // Item positions count from 1. An item whose text is no known font gives -1 and is caught by
    // the assertions below.
    const int16_t first = Font_GetFontNumber(Menu_GetItemText(fonts, Menu_GetItemCommand(fonts, 1)), -1);
    const int16_t second = Font_GetFontNumber(Menu_GetItemText(fonts, Menu_GetItemCommand(fonts, 2)), -1);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    ASSERT_NE(first, second);
    Menu* font = Menus_Get(kMenuFont);
    // Taken while no document font is listed; the later counts are measured against it.
    const int32_t installed = Menu_CountItems(font);
    OpenDocument();
    Caption({Run(0, 12, 0, first)});
    OpenMenu(kMenuText);
    ASSERT_EQ(TextStyleMenus_DocumentFontCount(), 1);
    EXPECT_EQ(Menu_CountItems(font), installed + 2) << "one document font and a separator";
    std::string name;
    // The item is found by its position, as its command id is handed out at run time.
    EXPECT_EQ(Text(kMenuFont, Menu_GetItemCommand(font, 1)), Font_GetFontName(name, first));
    EXPECT_EQ(Mark(kMenuFont, Menu_GetItemCommand(font, 1)), kMarkCheck);

    // Another document with as many fonts, but another one: the item takes its name.
    OpenDocument();
    // Again one document font, so its number is the same as before and only the name can show that
    // the item was renewed.
    Caption({Run(0, 12, 0, second)});
    OpenMenu(kMenuText);
    EXPECT_EQ(Text(kMenuFont, Menu_GetItemCommand(font, 1)), Font_GetFontName(name, second));
    EXPECT_EQ(Menu_CountItems(font), installed + 2);
}

TEST_F(TextStyleTest, DocumentFontsStopWhenNoIdIsLeft) {
    Menu* fonts = Menus_Get(kMenuFont);
    const int16_t first = Font_GetFontNumber(Menu_GetItemText(fonts, Menu_GetItemCommand(fonts, 1)), -1);
    const int16_t second = Font_GetFontNumber(Menu_GetItemText(fonts, Menu_GetItemCommand(fonts, 2)), -1);
    const int32_t installed = Menu_CountItems(fonts);
    std::vector<uint16_t> taken;
    // The allocator answers 0 when no id is left, which ends the loop with every free id held by
    // the test.
    while (uint16_t id = Menu_AllocCommandId())
        taken.push_back(id);
    Menu_FreeCommandId(taken.back()); // room for the separator and no more
    // The freed id must leave the list as well, or the loop at the end would free it a second
    // time.
    taken.pop_back();
    OpenDocument();
    Caption({Run(0, 12, 0, first), Run(4, 12, 0, second)});
    // Two fonts and a separator would need three ids. The single one left goes to the separator,
    // and the fonts are left out altogether.
    OpenMenu(kMenuText);
    EXPECT_EQ(TextStyleMenus_DocumentFontCount(), 0);
    EXPECT_EQ(Menu_CountItems(fonts), installed + 1) << "the separator alone";
    for (int32_t i = 1; i <= Menu_CountItems(fonts); ++i) {
        if (Menu_IsSeparator(fonts, i)) continue;
        EXPECT_NE(Menu_GetItemCommand(fonts, i), 0) << "no item without an id";
    }
    // Ids are shared by the whole program; if they were kept, later tests could not get any.
    for (uint16_t id : taken)
        Menu_FreeCommandId(id);
}

TEST_F(TextStyleTest, NothingSelectedLeavesTheTextItemsAlone) {
    OpenDocument();
    // No caption has been made, so the summary has no text to work from.
    OpenMenu(kMenuText);
    EXPECT_FALSE(Enabled(kMenuStyle, 129));
    EXPECT_FALSE(Enabled(kMenuText, 259)) << "the Text items stay disabled without text";
    EXPECT_EQ(TextStyleMenus_DocumentFontCount(), 0);
}

} // namespace
