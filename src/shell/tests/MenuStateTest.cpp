// The menu state pass through the frame's menu-opening message: the state without a document,
// Undo, Redo and Repeat, the magnification limits, the selection rules, the colour items and
// their owner-drawn swatches, and the text of New Document.
#include "shell/tests/MenuFixture.h"

#include "drawing/WindowFields.h"
#include "settings/Preferences.h"
#include "shell/AppMain.h"
#include "shell/OwnerDrawnMenus.h"
#include "shell/tests/MenuShot.h"

#include <vector>

namespace {

using menufix::MenuTest;

// A handler that does nothing. Tests make one as a local variable so that its command counts as
// having a handler until the end of the scope; the state pass offers some items, such as
// Preferences, on that condition.
class StaticHandler : public CommandHandler {
public:
    explicit StaticHandler(CommandId id) : CommandHandler(id) {}
    OSErr Execute() override { return 0; }
    OSErr ExecuteForDocument(Document*) override { return 0; }
};

// An undo record that puts itself back on the other stack when undone.
class Mirror : public UndoCommand {
public:
    explicit Mirror(Document* document) : UndoCommand(document, UndoCode::Move) {}
    // Undo runs while the document is undoing, so the record posted here lands on the redo stack.
    // That gives a test something to redo without changing a drawing.
    void Undo() override { Post(std::make_unique<Mirror>(GetDocument())); }
};

TEST_F(MenuTest, WithoutADocumentOnlyTheAlwaysItemsStandEnabled) {
    StaticHandler preferences(29); // Preferences is offered while its dialog's handler is there
    OpenMenu(kMenuFile);
    const std::vector<uint16_t> fileEnabled = {16, 17, 29, 30, 31};
    // Item positions count from 1. The loop goes through the whole File menu, so a new item that
    // is enabled without a document fails here until it is added to the list.
    for (int32_t i = 1; i <= Menu_CountItems(Menus_Get(kMenuFile)); ++i) {
        const uint16_t id = Menu_GetItemCommand(Menus_Get(kMenuFile), i);
        // Entries without a command have no state to check.
        if (id == 0) continue;
        const bool expected = std::find(fileEnabled.begin(), fileEnabled.end(), id) != fileEnabled.end();
        EXPECT_EQ(Enabled(kMenuFile, id), expected) << "File item " << id;
    }
    // Only the File menu was opened, yet Edit and View are checked too: one opening message brings
    // the state of the other menus up to date as well.
    for (uint16_t id : {48, 49, 50, 51, 52, 53, 54, 55, 63, 64})
        EXPECT_FALSE(Enabled(kMenuEdit, id)) << "Edit item " << id;
    for (uint16_t id : {82, 84, 89, 91})
        EXPECT_TRUE(Enabled(kMenuView, id)) << "View item " << id;
    for (uint16_t id : {80, 81, 92, 93, 94, 95})
        EXPECT_FALSE(Enabled(kMenuView, id)) << "View item " << id;
    EXPECT_EQ(Text(kMenuEdit, 48), "Un&do");
    EXPECT_EQ(Text(kMenuEdit, 55), "&Repeat not available");
    EXPECT_EQ(Text(kMenuFile, 16), "&New Document");
    // OpenMenu invalidates the menus first, so it is the pass that made them current again.
    EXPECT_TRUE(Menus_IsCurrent());
}

// The text of Repeat is put together from the last command. For 176 it joins the Align menu's name
// and the item's text, whose own ampersand is dropped: "&Left edges" becomes "Left edges".
TEST_F(MenuTest, RepeatNamesTheLastCommand) {
    OpenDocument();
    Atom(0, 0, true);
    Atom(600, 0, true);
    StaticHandler align(176), move(705);
    CommandHandler_SetLastCommandId(176);
    OpenMenu(kMenuEdit);
    EXPECT_EQ(Text(kMenuEdit, 55), "&Repeat Al&ign Left edges");
    EXPECT_TRUE(Enabled(kMenuEdit, 55));
    CommandHandler_SetLastCommandId(705);
    OpenMenu(kMenuEdit);
    EXPECT_EQ(Text(kMenuEdit, 55), "&Repeat Move");

    // With something to redo, Repeat is no longer available.
    document_->BeginUndoGroup();
    document_->AddUndoCommand(std::make_unique<Mirror>(document_));
    document_->EndUndoGroup();
    // Mirror posts its successor during this call, which is what makes CanRedo true.
    document_->Undo();
    ASSERT_TRUE(document_->CanRedo());
    OpenMenu(kMenuEdit);
    EXPECT_TRUE(Enabled(kMenuEdit, 49));
    // The pass does more than disable Repeat: it also resets the last command to 0.
    EXPECT_EQ(CommandHandler_LastCommandId(), 0);
    EXPECT_EQ(Text(kMenuEdit, 55), "&Repeat not available");
    EXPECT_EQ(Text(kMenuEdit, 49), "&Redo Move");
}

TEST_F(MenuTest, MagnificationLimits) {
    // The scale runs against the magnification: the percentage is 100 * a / scale, so a / 8 is 800
    // % and 8 * a is 12.5 %. Factors that are powers of two keep the quotients exact, so a case
    // sits right on its limit and not beside it.
    const double a = App_ScreenScale();
    const struct {
        const char* name;
        double scale;
        bool actualSize, magnify, reduce;
    } cases[] = {
        {"100 %", a, false, true, true},
        {"800 %", a / 8, true, false, true},
        {"12.5 %", 8 * a, true, true, false},
        {"200 %", a / 2, true, true, true},
    };
    OpenDocument();
    for (const auto& c : cases) {
        Page()->View()->scale = c.scale;
        OpenMenu(kMenuView);
        EXPECT_EQ(Enabled(kMenuView, 92), c.actualSize) << c.name;
        EXPECT_EQ(Enabled(kMenuView, 94), c.magnify) << c.name;
        EXPECT_EQ(Enabled(kMenuView, 95), c.reduce) << c.name;
        // Item 93 does not depend on the scale; it stays enabled at both limits.
        EXPECT_TRUE(Enabled(kMenuView, 93)) << c.name;
    }
}

// Takes the rules from the smallest selection up: one atom, then a fragment with one bond to an
// unselected atom, then the same fragment with that atom selected too.
TEST_F(MenuTest, SelectionRulesOfFlipRotateAndScale) {
    OpenDocument();
    Atom(0, 0, true);
    OpenMenu(kMenuObject);
    for (uint16_t id : {238, 239, 242, 243})
        EXPECT_FALSE(Enabled(kMenuObject, id)) << "one atom: item " << id;
    EXPECT_FALSE(Enabled(kMenuObject, 224)) << "no settings dialog has registered Object Settings";
    StaticHandler objectSettings(224), scale(243);
    Menus_Invalidate();
    OpenMenu(kMenuObject);
    EXPECT_TRUE(Enabled(kMenuObject, 224)) << "with its dialog's handler it is offered";

    // A fragment of three atoms joined to the rest by one bond.
    OpenDocument();
    SVAtom* a = Atom(0, 0, true);
    SVAtom* b = Atom(300, 0, true);
    SVAtom* c = Atom(600, 0, true);
    SVAtom* rest = Atom(900, 0, false);
    Bond(a, b, true);
    Bond(b, c, true);
    // The bond that crosses the edge of the selection: one end is selected, the other is not.
    // Exactly one such bond is what Define Nickname needs.
    Bond(c, rest, false);
    OpenMenu(kMenuObject);
    EXPECT_EQ(Text(kMenuObject, 238), "Flip Selection");
    EXPECT_FALSE(Enabled(kMenuObject, 239));
    EXPECT_TRUE(Enabled(kMenuObject, 233)) << "three top-level objects group";
    EXPECT_TRUE(Enabled(kMenuStructure, 364)) << "one single connecting bond: Define Nickname";
    EXPECT_TRUE(Enabled(kMenuStructure, 358)) << "every selected bond's ends are selected";
    // No bond leaves the selection any more, so the item changes from "Flip Selection" to its
    // plain text.
    rest->SetSelected(true);
    OpenMenu(kMenuObject);
    EXPECT_EQ(Text(kMenuObject, 238), "Flip &Horizontal");
}

TEST_F(MenuTest, ContractLabelRefusesAttachmentPointsEvenWhenWidelyConnected) {
    // Three connecting bonds end the nickname walk; the attachment-point check still runs.
    OpenDocument();
    SVAtom* a = Atom(0, 0, true);
    SVAtom* b = Atom(300, 0, true);
    Bond(a, b, true);
    // The three neighbours stand at y = 0, 300 and 600, so they don't fall on each other. They
    // stay unselected, which makes three bonds that cross the edge of the selection.
    for (int i = 0; i < 3; ++i)
        Bond(a, Atom(-300, 300.0 * i, false), false);
    b->nodeType = NodeType::ConnectionPoint;
    OpenMenu(kMenuStructure);
    EXPECT_FALSE(Enabled(kMenuStructure, 364));
    EXPECT_FALSE(Enabled(kMenuStructure, 358));
    // The three connecting bonds are still there. That 358 comes back shows that the connection
    // point alone had disabled it.
    b->nodeType = NodeType::Vertex;
    OpenMenu(kMenuStructure);
    EXPECT_TRUE(Enabled(kMenuStructure, 358));
}

// One size of colour table and the menu expected for it. Swatches start at entry 3, so their
// number is entries - 3: 30 gives 27 and 4 gives 1.
struct ColorTableCase {
    int32_t entries;
    int32_t swatches;
    bool otherEnabled;
};

// Read by the colorCount service whenever it is called, so a test changes the table's size between
// two openings without installing the service again.
int32_t g_colorEntries = 0;

TEST_F(MenuTest, ColorItemsFollowTheWindowsColorTable) {
    MenuState_Services().pixelDepth = [](Document*) { return 32; };
    MenuState_Services().colorCount = [](Document*) { return g_colorEntries; };
    // Gives the entries distinct colours that can be worked out again below. Multiplying by 257
    // widens 8 bits to 16 by repeating the byte, so the high byte is the original value. Entry 3
    // has red 111, green 273 % 256 = 17 and blue 255 - 48 = 207.
    MenuState_Services().colorEntry = [](Document*, int32_t index, uint16_t rgb[3]) {
        rgb[0] = static_cast<uint16_t>((index * 37 % 256) * 257);
        rgb[1] = static_cast<uint16_t>((index * 91 % 256) * 257);
        rgb[2] = static_cast<uint16_t>((255 - index * 16 % 256) * 257);
        return true;
    };
    OpenDocument();
    Menu* color = Menus_Get(kMenuColor);
    for (const ColorTableCase& c : {ColorTableCase{30, 27, false}, ColorTableCase{16, 13, true}, ColorTableCase{4, 1, true}}) {
        g_colorEntries = c.entries;
        OpenMenu(kMenuColor);
        // The one item taken off is "&Other...", which stays in the menu at each of the sizes
        // tried.
        EXPECT_EQ(Menu_CountItems(color) - 1, c.swatches) << c.entries << " entries";
        EXPECT_EQ(Enabled(kMenuColor, 209), c.otherEnabled) << c.entries << " entries";
        EXPECT_EQ(Text(kMenuColor, 209), "&Other...");
    }
    // 16 entries: swatches of entries 3 to 15, measured twice as wide as " Foreground".
    g_colorEntries = 16;
    OpenMenu(kMenuColor);
    ASSERT_EQ(Menu_CountItems(color), 14);
    const RGBColor first = Menu_GetItemColor(color, Menu_GetItemCommand(color, 1));
    EXPECT_EQ(first.red, (3 * 37 % 256) * 257);
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_MENU;
    measure.itemID = Menu_GetItemCommand(color, 1);
    // Windows hands an owner-drawn item's data back in this field, so a message made by hand has
    // to carry the item's record as well.
    measure.itemData = reinterpret_cast<ULONG_PTR>(MenuRecord_Find(kMenuColor, static_cast<uint16_t>(measure.itemID)));
    ASSERT_TRUE(SendMessageA(frame_, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)));
    EXPECT_EQ(measure.itemWidth, static_cast<UINT>(color->ownerDrawWidth));
    EXPECT_GT(measure.itemHeight, 2u);

    // Draw the items through the frame as Windows would, the third with the mixed mark, the
    // fifth selected, and keep the picture.
    Menu_SetItemMark(color, Menu_GetItemCommand(color, 3), kMarkMixed);
    const int w = static_cast<int>(measure.itemWidth), h = static_cast<int>(measure.itemHeight);
    // Leaves out "&Other...", the last item, so the picture holds swatches only.
    const int count = Menu_CountItems(color) - 1;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's DC because a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h * count);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int k = 1; k <= count; ++k) {
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_MENU;
        draw.itemID = Menu_GetItemCommand(color, k);
        // The checked state is taken from the item's mark, so of these items the third, marked
        // above, gets it.
        draw.itemState = (k == 5 ? ODS_SELECTED : 0) | (Mark(kMenuColor, static_cast<uint16_t>(draw.itemID)) ? ODS_CHECKED : 0);
        draw.hwndItem = reinterpret_cast<HWND>(color->handle);
        draw.hDC = dc;
        draw.rcItem = RECT{0, (k - 1) * h, w, k * h};
        draw.itemData = reinterpret_cast<ULONG_PTR>(MenuRecord_Find(kMenuColor, static_cast<uint16_t>(draw.itemID)));
        ASSERT_TRUE(SendMessageA(frame_, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw)));
    }
    // The swatch of item 2 shows entry 4's colour at its middle.
    const COLORREF swatch = GetPixel(dc, w - 6, h + h / 2);
    EXPECT_EQ(GetRValue(swatch), 4 * 37 % 256);
    EXPECT_EQ(GetGValue(swatch), 4 * 91 % 256);
    EXPECT_TRUE(menufix::SavePng(dc, w, h * count, "menu-shots/color-menu.png"));
    // A bitmap can't be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

// The file name loses its last extension and gets "New " in front, unless it already begins with
// "new" in any case. "NEW plan.v2.svs" shows both: just ".svs" is cut off and nothing is added.
TEST(NewDocumentItem, TextFromTheLastUsedStationery) {
    const struct {
        const char* stationery;
        const char* text;
    } cases[] = {
        {"", "&New Document"},
        {"New Memo.svs", "New Memo"},
        {"Report.svs", "New Report"},
        {"new_letter.svs", "new_letter"},
        {"NEW plan.v2.svs", "NEW plan.v2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Menus_NewDocumentItemText(c.stationery), c.text) << c.stationery;
}

TEST_F(MenuTest, NewDocumentItemFollowsTheStationery) {
    MenuState_Services().lastUsedStationery = [] { return std::string("Report.svs"); };
    OpenMenu(kMenuFile);
    EXPECT_EQ(Text(kMenuFile, 16), "New Report");
    // The full text also holds the shortcut after a \b; the short text checked above ends before
    // it.
    EXPECT_EQ(Menu_GetItemFullText(Menus_Get(kMenuFile), 16), "New Report\bCtrl+N");
}

} // namespace

namespace {

using menufix::MenuTest;

TEST_F(MenuTest, RulersAndCrosshairFollowTheWindowAndBecomeTheDefaults) {
    // The pass copies the window's settings into the program-wide preferences, so they are kept
    // here and put back at the end. The checks between are EXPECTs, so a failed one does not skip
    // that.
    const AppPreferences saved = Prefs_App();
    OpenDocument();
    Document_WindowFields(document_)->rulers = true;
    Document_WindowFields(document_)->crossHair = false;
    OpenMenu(kMenuView);
    EXPECT_EQ(Mark(kMenuView, 81), kMarkCheck);
    EXPECT_EQ(Mark(kMenuView, 80), kMarkNone);
    EXPECT_EQ(Prefs_App().showRulers, 1);
    EXPECT_EQ(Prefs_App().showXHair, 0);
    // Must come before TearDown deletes the document these fields belong to.
    Document_ForgetWindowFields(document_);
    Prefs_App() = saved;
}

TEST_F(MenuTest, TableItemsStandInTheEditMenuOnlyForTemplateGrids) {
    Menu* edit = Menus_Get(kMenuEdit);
    OpenDocument();
    OpenMenu(kMenuEdit);
    // The length without table items, measured after a pass has taken them out; the later counts
    // are compared with it.
    const int32_t plain = Menu_CountItems(edit);
    EXPECT_FALSE(Holds(kMenuEdit, 68));
    EXPECT_FALSE(Menu_IsSeparator(edit, plain)) << "the separator before the table items went with them";

    document_->Template().paneHeight = 100;
    document_->Template().columns = 3; // one row of three drawings
    document_->Drawings().resize(1);
    OpenMenu(kMenuEdit);
    // The seven entries include the separator that went away with the items.
    EXPECT_EQ(Menu_CountItems(edit), plain + 7);
    EXPECT_EQ(Text(kMenuEdit, 70), "Add Column &Before") << "the saved texts come back";
    EXPECT_TRUE(Enabled(kMenuEdit, 68));
    EXPECT_FALSE(Enabled(kMenuEdit, 72)) << "one row: no Delete Row";
    EXPECT_TRUE(Enabled(kMenuEdit, 73));

    // Without columns there is no grid, and the menu must shrink to its first length. This proves
    // that items put back once can be removed again.
    document_->Template().columns = 0;
    OpenMenu(kMenuEdit);
    EXPECT_EQ(Menu_CountItems(edit), plain);
}

// The Align menu's items, drawn through the frame as Windows would, each show its picture: the
// guide and the two boxes in the picture's place at the item's right.
TEST_F(MenuTest, AlignItemsShowTheirPictures) {
    Menu* align = Menus_Get(kMenuAlign);
    ASSERT_NE(align, nullptr);
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_MENU;
    measure.itemID = 176;
    measure.itemData = reinterpret_cast<ULONG_PTR>(MenuRecord_Find(kMenuAlign, 176));
    ASSERT_TRUE(SendMessageA(frame_, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)));
    const int w = static_cast<int>(measure.itemWidth), h = static_cast<int>(measure.itemHeight);
    // The pixel count below looks at 32 rows from an item's top; a lower item would let it run
    // into the next one.
    ASSERT_GE(h, 32);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h * 6);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The six items have consecutive ids, so id - 176 gives both the row in the bitmap and the
    // icon's offset from 257: item 178 is row 2 with icon 259.
    for (uint16_t id = 176; id <= 181; ++id) {
        const MenuItemRecord* record = MenuRecord_Find(kMenuAlign, id);
        ASSERT_TRUE(record) << id;
        EXPECT_NE(record->icon, nullptr) << "icon " << 257 + (id - 176) << " is in the resources";
        const int k = id - 176;
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_MENU;
        draw.itemID = id;
        draw.hwndItem = reinterpret_cast<HWND>(align->handle);
        draw.hDC = dc;
        draw.rcItem = RECT{0, k * h, w, (k + 1) * h};
        draw.itemData = reinterpret_cast<ULONG_PTR>(record);
        ASSERT_TRUE(SendMessageA(frame_, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw)));
        int dark = 0;
        // Counts pure black pixels in the 32 x 32 square at the item's right edge, where the
        // picture belongs. More than 60 of the 1024 must be black, which the lines of the guide
        // and the boxes supply.
        for (int y = k * h; y < k * h + 32; ++y)
            for (int x = w - 32; x < w; ++x) dark += GetPixel(dc, x, y) == RGB(0, 0, 0);
        EXPECT_GT(dark, 60) << "item " << id << " shows its picture";
    }
    EXPECT_TRUE(menufix::SavePng(dc, w, h * 6, "menu-shots/align-menu.png"));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

// An item with a picture is owner-drawn, so its text is kept apart from the Win32 item. The test
// takes all pictures away, which must restore the text, and then gives one back.
TEST_F(MenuTest, IconItemsKeepTheirTextAndGiveItBack) {
    Menu* align = Menus_Get(kMenuAlign);
    EXPECT_EQ(align->ownerDrawKind, 1);
    EXPECT_EQ(align->drawRoutine, &Menu_DrawPictureItem);
    EXPECT_EQ(Menu_GetItemText(align, 176), "&Left edges");
    // Picture 0 removes an item's icon. All six have to go, because the menu keeps its draw
    // routine while one is left.
    for (uint16_t id = 176; id <= 181; ++id)
        Menu_SetItemPicture(align, id, 0);
    EXPECT_EQ(align->drawRoutine, nullptr) << "no icon left: no draw routine";
    // Reads by position from the Win32 menu, unlike Menu_GetItemText above, which looks the item
    // up by its command.
    EXPECT_EQ(align->ItemText(1), "&Left edges") << "the Win32 item has its text again";
    Menu_SetItemPicture(align, 176, 400);
    const MenuItemRecord* record = MenuRecord_Find(kMenuAlign, 176);
    ASSERT_TRUE(record);
    // The handle is kept to show that setting the same picture again does not load a new icon. The
    // record is looked up once and read after the second call, so that call must leave it in
    // place.
    HICON icon = record->icon;
    Menu_SetItemPicture(align, 176, 400);
    EXPECT_EQ(record->icon, icon) << "the same icon twice changes nothing";
    // The menu has to be at least as wide as its 32-pixel picture.
    EXPECT_GE(align->ownerDrawWidth, 32);
}

} // namespace
