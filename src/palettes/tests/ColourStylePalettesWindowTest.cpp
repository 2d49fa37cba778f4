// The colour and style palettes as a user meets them: Colors (command 119) shows the fixed and
// the document's colours; a click on a colour colours the selection, Undo gives the old colour
// back, a colour from "Other..." joins the document's colour table and the palette; idle shows
// the selection's colour or none. The Style palette shows the selected caption's style, and its
// buttons and boxes change it through the Text menu's commands.
#include "palettes/tests/PaletteWindowSupport.h"

#include "framework/ColorTable.h"
#include "framework/FontManager.h"
#include "palettes/toolbars/ColorBar.h"
#include "palettes/toolbars/StyleToolBar.h"
#include "shell/MenuSet.h"

namespace {

constexpr WPARAM kMenuUndo = 48;

class ColourStylePalettesWindowTest : public palwin::PaletteWindowTest {
protected:
    VwPalette* Table() const { return document->Port()->palette; }
    RECT ItemRect(VwToolBar& palette, int32_t item) {
        RECT r{};
        palette.GetItemRect(r, item);
        return r;
    }
    SVText* Caption(double points, uint8_t face, int16_t font) {
        auto* text = new SVText(document->CurrentDrawing());
        document->CurrentDrawing()->AddObject(text);
        text->SetText("caption");
        text->SetStyleRuns({TextStyleRun{0, font, points * App_ScreenScale(), face, 3}});
        return text;
    }
};

TEST_F(ColourStylePalettesWindowTest, AClickedColourColoursTheSelectionAndUndoGivesTheOldOneBack) {
    SVBond* first = palwin::DrawBond(document, 200, 200, 100, 0);
    SVBond* second = palwin::DrawBond(document, 200, 300, 100, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, first);
    palwin::SelectOnly(document, {first});
    auto* colours = palwin::PaletteOf<ColorBar>(kColorBarCommand);
    ASSERT_NE(colours, nullptr);
    EXPECT_FALSE(colours->IsActive());
    palwin::Command(kColorBarCommand);
    ASSERT_TRUE(colours->IsActive());
    EXPECT_EQ(colours->Title(), "Colors");
    // The new document's table: six colours that are not fixed ones (dark red ... light grey).
    ASSERT_EQ(colours->DocumentColours().size(), 6u);
    EXPECT_TRUE(IsWindowVisible(colours->ItemWindow(11513)));
    EXPECT_FALSE(IsWindowVisible(colours->ItemWindow(11514)));
    const int32_t tableBefore = Palette_GetCount(Table());

    // White is only in the reserved entries 1 and 2: it joins the table and the bond takes it.
    palwin::Click(*colours, 11507);
    EXPECT_EQ(colours->ChosenItem(), 11507);
    ASSERT_EQ(Palette_GetCount(Table()), tableBefore + 1);
    EXPECT_EQ(first->GetColor(), tableBefore);
    EXPECT_EQ(second->GetColor(), 3) << "not selected";
    document->CommitPendingUndo();
    palwin::Command(kMenuUndo);
    EXPECT_EQ(first->GetColor(), 3) << "Undo gives the foreground back";

    palwin::Click(*colours, 11501); // red, entry 4
    EXPECT_EQ(first->GetColor(), 4);
    document->CommitPendingUndo();

    // Idle: one colour in the selection shows it, two show none.
    palwin::SelectOnly(document, {second});
    colours->OnIdle();
    EXPECT_EQ(colours->ChosenItem(), 11500) << "the foreground is black";
    palwin::SelectOnly(document, {first, second});
    colours->OnIdle();
    EXPECT_EQ(colours->ChosenItem(), -1);
    palwin::SelectOnly(document, {first});
    colours->OnIdle();
    EXPECT_EQ(colours->ChosenItem(), 11501);

    // "Other...": the chooser's colour becomes a seventh document colour and colours the bond;
    // a cancelled chooser changes nothing.
    const RGBColor teal{0x2000, 0x8000, 0x8000};
    recorder.chosenColors.push_back(teal);
    palwin::Click(*colours, 11526);
    ASSERT_EQ(colours->DocumentColours().size(), 7u);
    EXPECT_TRUE(IsWindowVisible(colours->ItemWindow(11514)));
    EXPECT_EQ(colours->ChosenItem(), 11514);
    RGBColor entry;
    ASSERT_GT(first->GetColor(), 3);
    EXPECT_EQ(Palette_GetEntry(Table(), first->GetColor(), entry), teal);
    document->CommitPendingUndo();
    const int16_t teals = first->GetColor();
    palwin::Click(*colours, 11526); // no colour queued: cancelled
    EXPECT_EQ(colours->ChosenItem(), 11514);
    EXPECT_EQ(first->GetColor(), teals);

    // The pixels: the teal swatch is painted inside its button; the palette ends below "Other...".
    const WindowPixels shot = palwin::Shot(*colours, "colour-palette");
    const RECT swatch = ItemRect(*colours, 11514);
    EXPECT_EQ(palwin::PixelAt(shot, (swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2), 0x208080u);
    const RECT other = ItemRect(*colours, 11526);
    RECT client{};
    GetClientRect(colours->Window(), &client);
    EXPECT_EQ(client.bottom, other.bottom + 6);
}

TEST_F(ColourStylePalettesWindowTest, TheLayoutFollowsTheNumberOfDocumentColours) {
    auto* colours = palwin::PaletteOf<ColorBar>(kColorBarCommand);
    ASSERT_NE(colours, nullptr);
    palwin::Command(kColorBarCommand);
    const RECT upper = ItemRect(*colours, 11524);
    const RECT otherWithSix = ItemRect(*colours, 11526);

    // Only fixed colours in the table: the lower separator lies on the upper one.
    Palette_Resize(Table(), 10);
    colours->LoadDocumentColours(document);
    EXPECT_TRUE(colours->DocumentColours().empty());
    EXPECT_EQ(ItemRect(*colours, 11525).top, upper.top);
    EXPECT_LT(ItemRect(*colours, 11526).top, otherWithSix.top);
    EXPECT_FALSE(IsWindowVisible(colours->ItemWindow(11508)));

    // Sixteen colours: every swatch shows and "Other..." is disabled.
    Palette_Resize(Table(), 26);
    for (int32_t i = 10; i < 26; ++i) Palette_SetEntry(Table(), i, RGBColor{uint16_t(i * 1000), 0x4000, 0x4000});
    colours->LoadDocumentColours(document);
    colours->OnIdle();
    EXPECT_TRUE(IsWindowVisible(colours->ItemWindow(11523)));
    EXPECT_FALSE(IsWindowEnabled(colours->ItemWindow(11526)));

    // A table of 20 entries or more does not grow: white, missing from it, leaves the selected
    // bond's colour and the table alone, and the choice reverts.
    SVBond* bond = palwin::DrawBond(document, 200, 200, 100, 0);
    ASSERT_NE(bond, nullptr);
    palwin::SelectOnly(document, {bond});
    colours->OnIdle();
    const int32_t chosen = colours->ChosenItem();
    const int16_t colour = bond->GetColor();
    palwin::Click(*colours, 11507);
    EXPECT_EQ(Palette_GetCount(Table()), 26);
    EXPECT_EQ(bond->GetColor(), colour);
    EXPECT_EQ(colours->ChosenItem(), chosen);
    palwin::Shot(*colours, "colour-palette-sixteen");
}

TEST_F(ColourStylePalettesWindowTest, TheStylePaletteShowsAndChangesTheSelectedCaption) {
    auto* style = palwin::PaletteOf<StyleToolBar>(kStyleToolBarCommand);
    ASSERT_NE(style, nullptr);
    EXPECT_TRUE(style->IsActive()) << "shown after start-up";
    EXPECT_EQ(style->Title(), "Style");
    ASSERT_NE(style->ColourPopUp(), nullptr);

    // Nothing selected: every item is disabled.
    style->OnIdle();
    EXPECT_FALSE(style->ItemEnabled(12158));
    EXPECT_FALSE(style->ItemEnabled(12164));

    // Only a bond: the colour item alone.
    SVBond* bond = palwin::DrawBond(document, 200, 300, 100, 0);
    palwin::SelectOnly(document, {bond});
    style->OnIdle();
    EXPECT_FALSE(style->ItemEnabled(12158));
    EXPECT_FALSE(style->ItemEnabled(12152));
    EXPECT_TRUE(style->ItemEnabled(12164));

    // A press on the colour item pops the colours out; sliding onto blue and letting go colours
    // the bond blue (entry 8 of the new document's table).
    ColorBar* popUp = style->ColourPopUp();
    HWND owner = style->ItemWindow(12164);
    RECT r{};
    GetClientRect(owner, &r);
    SendMessageA(owner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right / 2, r.bottom / 2));
    docwin::Pump();
    ASSERT_TRUE(popUp->IsActive()) << "the colours pop out while the button is held";
    palwin::Shot(*popUp, "colour-pop-up");
    RECT blue{};
    GetClientRect(popUp->ItemWindow(11505), &blue);
    POINT at{blue.right / 2, blue.bottom / 2};
    MapWindowPoints(popUp->ItemWindow(11505), owner, &at, 1);
    SendMessageA(owner, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageA(owner, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    docwin::Pump();
    EXPECT_EQ(bond->GetColor(), 8);
    EXPECT_EQ(popUp->ChosenItem(), 11505);
    EXPECT_FALSE(popUp->IsActive()) << "the pop-up closes after the choice";
    document->CommitPendingUndo();

    // A 12-point plain caption shows its font and size; two captions in different fonts show
    // no font.
    if (Font_FamilyNumbers().size() < 2) Font_Init();
    const std::vector<int16_t> families = Font_FamilyNumbers();
    ASSERT_GE(families.size(), 2u);
    const int16_t fontA = families[0], fontB = families[1];
    std::string fontAName;
    Font_GetFontName(fontAName, fontA);
    SVText* caption = Caption(12, 0, fontA);
    SVText* other = Caption(12, 0, fontB);
    palwin::SelectOnly(document, {caption, other});
    style->OnIdle();
    EXPECT_EQ(style->FontName(), std::string(1, '\xFF'));
    EXPECT_EQ(style->GetItemText(12152), "");
    palwin::SelectOnly(document, {caption});
    style->OnIdle();
    EXPECT_EQ(style->FontName(), fontAName);
    EXPECT_EQ(style->GetItemText(12152), fontAName);
    EXPECT_TRUE(style->ItemEnabled(12158));
    EXPECT_EQ(style->GetItemText(12153), "12");
    EXPECT_DOUBLE_EQ(style->FontSize(), 12 * App_ScreenScale());
    EXPECT_FALSE(style->Face(12158));
    EXPECT_EQ(style->Justification(), 12155) << "flush left";

    // Bold by a click; the palette shows it; Undo takes it back.
    palwin::Click(*style, 12158);
    ASSERT_FALSE(caption->StyleRuns().empty());
    EXPECT_EQ(caption->StyleRuns().front().face & 1, 1);
    style->OnIdle();
    EXPECT_TRUE(style->Face(12158));
    document->CommitPendingUndo();
    palwin::Command(kMenuUndo);
    EXPECT_EQ(caption->StyleRuns().front().face & 1, 0);

    // Centered by a click.
    palwin::Click(*style, 12156);
    style->OnIdle();
    EXPECT_EQ(style->Justification(), 12156);
    document->CommitPendingUndo();

    // Sizes typed into the box: a Size menu item, a free size, and no number at all.
    palwin::TypeIntoCombo(*style, 12153, "10");
    EXPECT_DOUBLE_EQ(caption->StyleRuns().front().size, 10 * App_ScreenScale());
    document->CommitPendingUndo();
    palwin::TypeIntoCombo(*style, 12153, "11.5");
    EXPECT_DOUBLE_EQ(caption->StyleRuns().front().size, 11.5 * App_ScreenScale());
    document->CommitPendingUndo();
    // No number, no finite one, or one larger than a text takes: a beep, and neither the caption
    // nor the Size menu's free-size item changes.
    for (const char* typed : {"abc", "inf", "nan", "1e9", "1e300", "-4", "5000"}) {
        SCOPED_TRACE(typed);
        const size_t beeps = recorder.Count(UiEvent::kBeep);
        palwin::TypeIntoCombo(*style, 12153, typed);
        EXPECT_EQ(recorder.Count(UiEvent::kBeep), beeps + 1);
        EXPECT_DOUBLE_EQ(caption->StyleRuns().front().size, 11.5 * App_ScreenScale());
        EXPECT_EQ(Menu_GetItemText(Menus_Get(kMenuSize), 152), "11.5");
    }

    HWND frame = App_FramePort()->window;
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    docwin::Pump();
    Window_SavePng(Window_CapturePixels(frame), SKELVANE_PALETTES_SHOTS, "style-docked");
    style->Float(true);
    style->MoveTo(40, 760);
    style->OnIdle();
    palwin::Shot(*style, "style-palette");
}

} // namespace
