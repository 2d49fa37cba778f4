// The menu layer and the menu set on a frame window: the bar and its optional commands, item
// texts with shortcuts, marks, automation items, dynamic ids, prompts and mnemonics.
#include "shell/tests/MenuFixture.h"

#include "shell/AppMain.h"
#include "shell/AppState.h"
#include "shell/DocWindow.h"
#include "shell/FrameWindow.h"
#include "shell/OwnerDrawnMenus.h"
#include "shell/tests/MenuShot.h"
#include "shell/tests/StatusBarProbe.h"

#include <commctrl.h>

#include <vector>

namespace {

using menufix::Availability;
using menufix::MenuTest;

TEST_F(MenuTest, BarHoldsTheMenusInOrder) {
    HMENU bar = GetMenu(frame_);
    ASSERT_EQ(bar, MenuBar_Handle());
    std::vector<std::string> titles;
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        char text[64] = {};
        GetMenuStringA(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        titles.push_back(text);
    }
    const std::vector<std::string> expected = {"&File", "&Edit",   "&View",  "&Object", "&Structure",
                                               "Te&xt", "&Curves", "Co&lor", "&Window", "&Help"};
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(Menus_Current().size(), expected.size()) << "each bar menu joins the bar's collection";
    // Submenus hang under their holders.
    EXPECT_EQ(GetSubMenu(Menus_Get(kMenuText)->handle, 0), Menus_Get(kMenuFont)->handle);
    EXPECT_EQ(GetSubMenu(Menus_Get(kMenuObject)->handle, 7), Menus_Get(kMenuAlign)->handle);
    EXPECT_EQ(Menus_Get(kMenuOpenSpecial)->items.size(), 0u) << "the Empty placeholder is dropped";
    EXPECT_TRUE(Menus_Get(kMenuGenericLabel));
}

struct OptionalCase {
    const char* name;
    Availability available;
    bool structureName, about, moleculeName, model3D, viewProperties, toolbarProperties;
};

class OptionalCommandsTest : public MenuTest, public ::testing::WithParamInterface<OptionalCase> {
protected:
    OptionalCommandsTest() : MenuTest(GetParam().available) {}
};

TEST_P(OptionalCommandsTest, FollowTheLibrariesPresent) {
    const OptionalCase& c = GetParam();
    EXPECT_EQ(Holds(kMenuStructure, 366), c.structureName);
    EXPECT_EQ(Holds(kMenuStructure, 367), c.about);
    EXPECT_EQ(Holds(kMenuMolecule, 366), c.moleculeName);
    EXPECT_EQ(Holds(kMenuEdit, 58), c.model3D);
    EXPECT_EQ(Holds(kMenuView, 88), c.viewProperties);
    EXPECT_EQ(Holds(kMenuToolBars, 88), c.toolbarProperties);
}

INSTANTIATE_TEST_SUITE_P(Libraries, OptionalCommandsTest,
                         ::testing::Values(OptionalCase{"all", {true, true, true}, true, true, true, true, true, true},
                                           OptionalCase{"no naming", {false, true, true}, false, false, false, true, true, true},
                                           OptionalCase{"no 3D", {true, false, true}, true, true, true, false, true, true},
                                           OptionalCase{"no property", {true, true, false}, true, true, true, true, false, false}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

TEST_F(MenuTest, ItemTextsKeepAndCutTheShortcut) {
    Menu* menu = Menu_Create(200, "Test");
    ASSERT_TRUE(menu);
    const struct {
        uint16_t id;
        const char* full;
        const char* title;
    } cases[] = {
        {1001, "&Save\bCtrl+S", "&Save"},
        {1002, "Tab\tfirst\bCtrl+T", "Tab"},
        {1003, "Blanks   \bF5", "Blanks"},
        {1004, "Plain", "Plain"},
    };
    for (const auto& c : cases)
        Menu_InsertItem(menu, c.full, c.id, 0);
    for (const auto& c : cases)
        EXPECT_EQ(Menu_GetItemText(menu, c.id), c.title) << c.full;

    Menu_SetItemText(menu, 1001, "Save &Now");
    EXPECT_EQ(Menu_GetItemFullText(menu, 1001), "Save &Now\bCtrl+S") << "the shortcut stays";
    Menu_SetItemText(menu, 1004, "-");
    EXPECT_TRUE(Menu_IsSeparator(menu, 4)) << "\"-\" makes a separator";
    Menu_SetItemFullText(menu, 0, "x");
    Menu_InsertItem(menu, "-", 0, 2);
    EXPECT_TRUE(Menu_IsSeparator(menu, 2));
    EXPECT_EQ(Menu_GetItemCommand(menu, 2), 0);
    EXPECT_EQ(menu->items.size(), 5u) << "the collection follows the Win32 items";
    EXPECT_EQ(Menu_FindByCommand(0), nullptr);
    Menu_Destroy(menu);
}

TEST_F(MenuTest, DisableAllLeavesAutomationItemsAndFollowsRepeat) {
    Menu* menu = Menu_Create(201, "Test");
    Menu_InsertItem(menu, "Own", 1101, 0);
    menu->InsertItem("Client", 1102, 0, true, nullptr);
    Menu_DisableItem(menu, 1102);
    CommandHandler_SetLastCommandId(1101);
    Menus_SetRepeatEnabled(1);
    Menu_EnableAll(menu);
    EXPECT_TRUE(Menu_IsItemEnabled(menu, 1101));
    EXPECT_FALSE(Menu_IsItemEnabled(menu, 1102)) << "items added through automation keep their state";
    Menu_DisableAll(menu);
    EXPECT_FALSE(Menu_IsItemEnabled(menu, 1101));
    EXPECT_EQ(Menus_RepeatEnabled(), 0) << "the last command's item took the repeat flag with it";
    Menu_Destroy(menu);
}

TEST_F(MenuTest, MarksAreCheckOrCharacterBitmaps) {
    Menu* style = Menus_Get(kMenuStyle);
    Menu_SetItemMark(style, 129, kMarkMixed);
    EXPECT_EQ(Menu_GetItemMark(style, 129), kMarkMixed);
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_CHECKMARKS | MIIM_STATE;
    GetMenuItemInfoA(style->handle, 129, FALSE, &info);
    EXPECT_EQ(info.hbmpChecked, Menu_MarkBitmap(kMarkMixed)) << "the mixed mark is its bitmap";
    EXPECT_TRUE(info.fState & MFS_CHECKED);
    Menu_CheckItem(style, 129, true);
    EXPECT_EQ(Menu_GetItemMark(style, 129), kMarkCheck);
    Menu_SetItemMark(style, 129, kMarkNone);
    EXPECT_EQ(Menu_GetItemMark(style, 129), kMarkNone);
    EXPECT_EQ(Menu_MarkBitmap(kMarkMixed), Menu_MarkBitmap(kMarkMixed)) << "made once";
}

TEST_F(MenuTest, RecordsKeepLongTextsForOwnerDrawnItems) {
    Menu* color = Menus_Get(kMenuColor);
    const std::string longText = "A colour with a name far longer than &thirty-one characters";
    Menu_SetItemFullText(color, 208, longText);
    Menu_SetItemColor(color, 208, RGBColor{65535, 0, 0});
    EXPECT_EQ(Menu_GetItemFullText(color, 208), longText);
    EXPECT_EQ(Menu_GetItemColor(color, 208).red, 65535);
    // The mnemonic search reads the whole text of the owner-drawn item.
    const LRESULT found = SendMessageA(frame_, WM_MENUCHAR, MAKEWPARAM('t', MF_POPUP),
                                       reinterpret_cast<LPARAM>(color->handle));
    EXPECT_EQ(found, MAKELRESULT(0, MNC_EXECUTE));
}

TEST_F(MenuTest, DynamicIdsComeBackMostRecentFirst) {
    const uint16_t a = Menu_AllocCommandId(), b = Menu_AllocCommandId();
    EXPECT_GE(a, 4096);
    EXPECT_EQ(b, a + 1);
    Menu_FreeCommandId(a);
    Menu_FreeCommandId(b);
    EXPECT_EQ(Menu_AllocCommandId(), b);
    EXPECT_EQ(Menu_AllocCommandId(), a);
    uint16_t last = 0;
    for (int i = 0; i < 5000; ++i)
        if (uint16_t id = Menu_AllocCommandId()) last = id;
    EXPECT_EQ(last, 8191);
    EXPECT_EQ(Menu_AllocCommandId(), 0) << "used up";
    int16_t menus = 0;
    while (Menu_AllocMenuId())
        ++menus;
    EXPECT_EQ(menus, 76) << "menu ids 180 to 255";
}

TEST_F(MenuTest, SubmenuGetsItsOwnIdAndGivesItBack) {
    Menu* file = Menus_Get(kMenuFile);
    Menu* sub = Menu_Create(202, "Sub");
    const uint16_t next = Menu_AllocCommandId();
    Menu_FreeCommandId(next);
    const int32_t before = Menu_CountItems(file);
    ASSERT_EQ(Menu_AppendSubmenu(file, sub, 0), 0);
    EXPECT_EQ(Menu_CountItems(file), before + 1);
    EXPECT_EQ(Menu_GetTitlePosition(sub), before + 1);
    Menu_RemoveSubmenu(file, sub);
    EXPECT_EQ(Menu_CountItems(file), before);
    EXPECT_EQ(Menu_AllocCommandId(), next) << "the holder's id went back to the pool";
    Menu_Destroy(sub);
}

TEST_F(MenuTest, AddInsWithoutTheirKeyAreNone) {
    const std::string saved = AddIns_KeyName();
    AddIns_KeyName() = "SOFTWARE\\Vornhalt\\Skelvane menus_tests\\absent";
    AddIns_Setup();
    EXPECT_EQ(AddIns_Count(), 0u);
    AddIns_UpdateMenus();
    AddIns_ReleaseAll();
    AddIns_KeyName() = saved;
}

TEST_F(MenuTest, AddInSwitchedOffIsNotStarted) {
    // An add-in whose class is not registered is skipped either way; one switched off is not even
    // looked up, which the registry keeps apart: only enabled names reach the class lookup.
    const std::string saved = AddIns_KeyName();
    AddIns_KeyName() = "SOFTWARE\\Vornhalt\\Skelvane menus_tests\\Extensions";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (AddIns_KeyName() + "\\Scripting.Dictionary").c_str(), 0, nullptr, 0,
                              KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    DWORD off = 0;
    RegSetValueExA(key, "Enabled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof off);
    RegCloseKey(key);
    CoInitialize(nullptr);
    AddIns_Setup();
    EXPECT_EQ(AddIns_Count(), 0u) << "Enabled = 0 keeps the class from being made";
    AddIns_ReleaseAll();
    RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Vornhalt\\Skelvane menus_tests");
    CoUninitialize();
    AddIns_KeyName() = saved;
}

TEST_F(MenuTest, MenuSelectionShowsThePromptOfTheItem) {
    StatusBarProbe bar(frame_);
    ASSERT_TRUE(bar.IsValid());
    EXPECT_EQ(bar.PromptOf(Menus_Get(kMenuFile)->handle, 16), "Creates a new document");
    // A submenu title: its prompt is found from the menu id.
    EXPECT_EQ(bar.PromptOf(Menus_Get(kMenuText)->handle, 1, MF_POPUP), "Styles of the selected text");
    // An item without a prompt of its own (a run-time item) shows its menu's.
    EXPECT_EQ(bar.PromptOf(Menus_Get(kMenuFile)->handle, 4096), "Commands of documents and files");
    EXPECT_TRUE(bar.ClosesBackToParts()) << "the closed menu gives the bar its two parts back";
}

} // namespace

namespace {

TEST_F(MenuTest, ColorMenuOpensWithItsSwatches) {
    // Windows itself asks the frame to measure and draw the swatches of the open menu.
    MenuState_Services().pixelDepth = [](Document*) { return 32; };
    MenuState_Services().colorCount = [](Document*) { return 8; };
    MenuState_Services().colorEntry = [](Document*, int32_t index, uint16_t rgb[3]) {
        static const uint8_t table[8][3] = {{255, 255, 255}, {0, 0, 0},     {255, 255, 255}, {0, 0, 0},
                                            {220, 30, 30},   {30, 160, 60}, {40, 60, 220},   {240, 200, 20}};
        for (int c = 0; c < 3; ++c)
            rgb[c] = static_cast<uint16_t>(table[index][c] * 257);
        return true;
    };
    OpenDocument();
    OpenMenu(kMenuColor);
    ASSERT_EQ(Menu_CountItems(Menus_Get(kMenuColor)), 6) << "five swatches and Other";
    const menufix::PopupShot shot = menufix::ShootPopup(frame_, Menus_Get(kMenuColor)->handle, "color-popup");
    ASSERT_TRUE(shot.taken);
    EXPECT_GT(shot.width, 40);
    EXPECT_GT(shot.height, 5 * Menus_Get(kMenuColor)->ownerDrawHeight);
}

} // namespace

namespace {

using menufix::MenuTest;

// A change of the installed fonts lists the families again: an item the menu lost comes back, and
// every item keeps its record.
TEST_F(MenuTest, FontChangeListsTheFamiliesAgain) {
    Menu* font = Menus_Get(kMenuFont);
    ASSERT_NE(font, nullptr);
    const int count = GetMenuItemCount(font->handle);
    ASSERT_GT(count, 1);
    ASSERT_EQ(font->items.size(), static_cast<size_t>(count));
    char last[64] = {};
    GetMenuStringA(font->handle, static_cast<UINT>(count - 1), last, sizeof last, MF_BYPOSITION);
    DeleteMenu(font->handle, static_cast<UINT>(count - 1), MF_BYPOSITION);
    SendMessageA(frame_, WM_FONTCHANGE, 0, 0);
    ASSERT_EQ(GetMenuItemCount(font->handle), count);
    EXPECT_EQ(font->items.size(), static_cast<size_t>(count));
    char again[64] = {};
    GetMenuStringA(font->handle, static_cast<UINT>(count - 1), again, sizeof again, MF_BYPOSITION);
    EXPECT_STREQ(again, last);
    EXPECT_EQ(Menu_FindByCommand(static_cast<uint16_t>(GetMenuItemID(font->handle, count - 1))), font);
}

TEST_F(MenuTest, WindowsLearnTheMenuKindOfACommand) {
    const auto kindOf = DocWindow_MenuServices().menuKindOf;
    ASSERT_TRUE(kindOf);
    EXPECT_EQ(kindOf(21), kMenuFile);
    EXPECT_EQ(kindOf(288), kMenuWindow);
    EXPECT_EQ(kindOf(20), 0) << "Close All has no item but a handler";
    EXPECT_EQ(kindOf(300), -1) << "neither item nor handler: the MDI window list";
    EXPECT_EQ(FrameWindow_Services().itemText(21), "&Save\bCtrl+S");
}

} // namespace

namespace {

TEST(Accelerators, TableOneCarriesTheMenuShortcuts) {
    HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
    ASSERT_TRUE(table);
    ACCEL entries[128] = {};
    const int count = CopyAcceleratorTableA(table, entries, 128);
    auto command = [&](BYTE flags, WORD key) -> int {
        for (int i = 0; i < count; ++i)
            if (entries[i].key == key && (entries[i].fVirt & ~FNOINVERT) == (flags | FVIRTKEY)) return entries[i].cmd;
        return 0;
    };
    const struct {
        BYTE flags;
        WORD key;
        int id;
    } cases[] = {
        {FCONTROL, 'S', 21}, {FCONTROL | FSHIFT, 'S', 22}, {FCONTROL, 'Z', 48}, {FCONTROL | FSHIFT, 'Z', 49},
        {FCONTROL, 'Y', 55}, {0, VK_F7, 94},               {FCONTROL, 'K', 243}, {FCONTROL | FSHIFT | FALT, 'N', 366},
        {FSHIFT, VK_F1, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(command(c.flags, c.key), c.id) << "command " << c.id;
    DestroyAcceleratorTable(table);
}

} // namespace

namespace {

using menufix::MenuTest;

void CALLBACK EndTheMenu(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    EndMenu();
}

TEST_F(MenuTest, TrackedPopupAnswersTheLastDispatchedCommandOnce) {
    Menu* toolbars = Menus_Get(kMenuToolBars);
    toolbars->lastCommand = 84;
    SetTimer(nullptr, 0, 30, EndTheMenu);
    EXPECT_EQ(Menu_TrackPopup(frame_, toolbars, 70, 50, 0, true), 84);
    EXPECT_EQ(toolbars->popupX, 50);
    EXPECT_EQ(toolbars->popupY, 70);
    EXPECT_EQ(toolbars->lastCommand, 0) << "read and cleared";
}

} // namespace
