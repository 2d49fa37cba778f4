// Every menu item a user can choose in a document window does something: the whole menu bar is
// walked as Windows opens it (the frame's menu-opening messages bring the states up to date) with
// an empty document and with a drawn, selected structure in front, and an enabled item without a
// handler fails. Then the drawing aids of the Object menu by their keys, and the Open Special
// submenu listing the items folder and opening a document from it.
#include "shell/tests/window/ContextWindowFixture.h"

#include <cmath>
#include <fstream>
#include <set>

#include "document/SVSettings.h"

#include "palettes/toolbars/PaletteCommands.h"
#include "shell/AppMain.h"
#include "app/CommandRegistry.h"
#include "app/DocumentBinding.h"
#include "shell/FolderMenus.h"
#include "shell/MenuSet.h"
#include "shell/MenuState.h"
#include "shell/Menus.h"
#include "shell/tests/MenuShot.h"

namespace {


constexpr int16_t kMenuWindow = 15;
constexpr uint16_t kFirstVerb = 65, kLastVerb = 66;

struct Item {
    std::string path; // menu titles and the item's text, for the failure message
    UINT id;
    bool enabled;
};

using ctxwin::TextAt;

// Opens a menu as Windows does before it shows it, then lists its command items and walks its
// submenus. The Window menu's items are the frame's own (arranging and choosing windows).
void Walk(HWND frame, HMENU menu, const std::string& path, std::vector<Item>& out) {
    SendMessageA(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    const Menu* own = Menu_FindByHandle(menu);
    const bool windowMenu = own && own->menuId == kMenuWindow;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info) || (info.fType & MFT_SEPARATOR)) continue;
        const std::string where = path + " > " + TextAt(menu, i);
        if (info.hSubMenu) {
            if (!(info.fState & MFS_DISABLED)) Walk(frame, info.hSubMenu, where, out);
            continue;
        }
        if (windowMenu || (info.wID >= kFirstVerb && info.wID <= kLastVerb)) continue;
        out.push_back(Item{where, info.wID, !(info.fState & MFS_DISABLED)});
    }
}

std::vector<Item> WalkMenuBar(Document* document) {
    HWND frame = App_FramePort()->window;
    Menus_Invalidate();
    HMENU bar = GetMenu(frame);
    SendMessageA(frame, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    Menus_Update(document);
    std::vector<Item> items;
    for (int i = 0; i < GetMenuItemCount(bar); ++i)
        if (HMENU sub = GetSubMenu(bar, i)) Walk(frame, sub, TextAt(bar, i), items);
    return items;
}

class MenuHandlersWindowTest : public ctxwin::MenusWindowTest {
protected:
    static bool Checked(uint16_t command) {
        return GetMenuState(GetMenu(Frame()), command, MF_BYCOMMAND) & MF_CHECKED;
    }
    // A shortcut through the program's accelerator table, with Ctrl held.
    static bool ControlKey(WORD key) {
        BYTE state[256] = {}, held[256];
        GetKeyboardState(state);
        std::copy(std::begin(state), std::end(state), std::begin(held));
        held[VK_CONTROL] |= 0x80;
        SetKeyboardState(held);
        HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
        MSG msg{Frame(), WM_KEYDOWN, key, 1, 0, {}};
        const bool translated = table && TranslateAcceleratorA(Frame(), table, &msg);
        SetKeyboardState(state);
        docwin::Pump();
        return translated;
    }
    static void ExpectEveryEnabledItemHandled(Document* document, const char* state) {
        SCOPED_TRACE(state);
        const std::vector<Item> items = WalkMenuBar(document);
        size_t enabled = 0;
        for (const Item& item : items) {
            if (!item.enabled) continue;
            ++enabled;
            EXPECT_TRUE(CommandHandler_IsRegistered(static_cast<CommandId>(item.id)))
                << item.path << " (command " << item.id << ") is enabled but nothing handles it";
        }
        EXPECT_GT(enabled, 40u) << "the walk reached the menus";
    }
};

TEST_F(MenuHandlersWindowTest, EveryEnabledItemOfEveryMenuHasAHandler) {
    Document* empty = NewWindow();
    ASSERT_NE(empty, nullptr);
    ExpectEveryEnabledItemHandled(empty, "an empty document");
    Document* drawn = OneBond();
    ASSERT_NE(drawn, nullptr);
    ASSERT_NE(FirstBond(drawn), nullptr);
    Menu(54); // Select All
    ExpectEveryEnabledItemHandled(drawn, "a selected bond");
    // The Edit menu never shows the resource's placeholder for the object verbs.
    const std::vector<Item> items = WalkMenuBar(drawn);
    for (const Item& item : items)
        EXPECT_EQ(item.path.find("<OLE"), std::string::npos) << item.path;
    EXPECT_EQ(Menu_GetItemText(Menus_Get(kMenuEdit), kFirstVerb), "&Object");
    EXPECT_TRUE(GetMenuState(Menus_Get(kMenuEdit)->handle, kFirstVerb, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED))
        << "no embedded object is selected";
}

TEST_F(MenuHandlersWindowTest, FixedLengthsAndAnglesFollowTheirKeysAndCheckMarks) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    WalkMenuBar(document);
    struct Case {
        WORD key;
        uint16_t command;
        uint8_t AppPreferences::*preference;
    } const cases[] = {{'L', 226, &AppPreferences::fixedLengths}, {'E', 227, &AppPreferences::fixedAngles}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Prefs_App().*c.preference = 0;
        WalkMenuBar(document);
        EXPECT_FALSE(Checked(c.command));
        recorder.events.clear();
        ASSERT_TRUE(ControlKey(c.key));
        EXPECT_EQ(Prefs_App().*c.preference, 1);
        EXPECT_TRUE(Checked(c.command)) << "the mark follows at once";
        WalkMenuBar(document);
        EXPECT_TRUE(Checked(c.command)) << "and after the menu is brought up to date";
        Menu(c.command); // from the menu, off again
        EXPECT_EQ(Prefs_App().*c.preference, 0);
        EXPECT_FALSE(Checked(c.command));
        for (const UiEvent& e : recorder.events) EXPECT_NE(e.kind, UiEvent::kAlert) << e.text;
    }
}

// Ctrl+H shows the cross-hair at the middle of the drawing area and hides it again, the window
// showing what the flag says; Show Rulers takes a 16-pixel band off the drawing area's top and
// left edges and gives it back.
TEST_F(MenuHandlersWindowTest, CrossHairAndRulersFollowTheirCommands) {
    Document* document = NewWindow();
    ASSERT_NE(document, nullptr);
    DocWindowFields* fields = Document_WindowFields(document);
    ASSERT_FALSE(fields->crossHair);
    HWND window = document->Port()->window;
    const Rect area = Document_DrawingAreaRect(*document);
    const auto painted = [&] {
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        docwin::Pump();
        return Window_CapturePixels(window);
    };
    const Point origin = Port_GetOrigin(document->Port());
    const int x = (area.left + area.right) / 2 - origin.h, y = (area.top + area.bottom) / 2 - origin.v + 30;
    EXPECT_FALSE(docwin::IsDark(painted(), x, y, 0)) << "a white page";
    ASSERT_TRUE(ControlKey('H'));
    EXPECT_TRUE(fields->crossHair);
    EXPECT_EQ(fields->crossHairCentre.h, (area.left + area.right) / 2);
    EXPECT_EQ(fields->crossHairCentre.v, (area.top + area.bottom) / 2);
    WalkMenuBar(document);
    EXPECT_TRUE(Checked(80));
    const WindowPixels shown = painted();
    EXPECT_TRUE(docwin::IsDark(shown, x, y, 1)) << "the vertical axis below the centre";
    ASSERT_TRUE(Window_SavePng(shown, SKELVANE_SHELL_SHOTS, "cross-hair-shown"));
    ASSERT_TRUE(ControlKey('H'));
    EXPECT_FALSE(fields->crossHair);
    EXPECT_FALSE(docwin::IsDark(painted(), x, y, 0)) << "gone from the window";

    const Rect before = DocWindow_GetDrawingRect(*document);
    const Point originBefore = Port_GetOrigin(document->Port());
    Menu(81);
    EXPECT_TRUE(fields->rulers);
    const Rect ruled = DocWindow_GetDrawingRect(*document);
    EXPECT_EQ(ruled.top, before.top + 16);
    EXPECT_EQ(ruled.left, before.left + 16);
    Menu(81);
    EXPECT_FALSE(fields->rulers);
    const Rect after = DocWindow_GetDrawingRect(*document);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.left, before.left);
    const Point originAfter = Port_GetOrigin(document->Port());
    EXPECT_EQ(originAfter.h, originBefore.h) << "rulers on and off give the port its origin back";
    EXPECT_EQ(originAfter.v, originBefore.v);
}

// Show Chemical Warnings switched either way in a document that has no warnings redraws nothing
// of it; the preference and the check mark follow.
TEST_F(MenuHandlersWindowTest, ChemicalWarningsSwitchedWithoutWarningsRedrawNothing) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    HWND window = document->Port()->window;
    const uint8_t was = Prefs_App().showChemicalWarnings;
    for (int i = 0; i < 2; ++i) {
        UpdateWindow(window);
        docwin::Pump();
        Menu(91);
        RECT pending{};
        EXPECT_FALSE(GetUpdateRect(window, &pending, FALSE))
            << "redrawn: " << pending.left << "," << pending.top << "-" << pending.right << "," << pending.bottom;
        EXPECT_EQ(Prefs_App().showChemicalWarnings != 0, (i == 0) != (was != 0));
        WalkMenuBar(document);
        EXPECT_EQ(Checked(91), Prefs_App().showChemicalWarnings != 0);
    }
}

// Shift, Alt and Ctrl with Fixed Lengths give the selected bond the standard length instead:
// the second atom's side moves along the bond, the first atom stays, the check mark stays.
TEST_F(MenuHandlersWindowTest, FixedLengthsWithShiftAltCtrlNormalisesTheSelectedBond) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    Menu(54);
    SVBond* bond = FirstBond(document);
    ASSERT_NE(bond, nullptr);
    const DPoint first = bond->atom1->position, second = bond->atom2->position;
    const double wanted = bond->GetSetting(SVSettingId::BondLength).doubleValue;
    ASSERT_GT(std::hypot(second.x - first.x, second.y - first.y), wanted * 1.2) << "the drag drew a long bond";
    Prefs_App().fixedLengths = 0;
    ScriptedEventSource keys(5000, 10);
    for (int key : {VK_SHIFT, VK_MENU, VK_CONTROL}) keys.SetKeyDown(key, true);
    Event_SetSource(&keys);
    Menu(226);
    Event_SetSource(nullptr);
    document->CommitPendingUndo();
    EXPECT_EQ(Prefs_App().fixedLengths, 0) << "the preference is left alone";
    EXPECT_EQ(bond->atom1->position.x, first.x);
    EXPECT_EQ(bond->atom1->position.y, first.y);
    bond->Recompute();
    EXPECT_NEAR(std::hypot(bond->end2.x - bond->end1.x, bond->end2.y - bond->end1.y), wanted, 0.01);
    const double along = ((bond->atom2->position.x - first.x) * (second.y - first.y) -
                          (bond->atom2->position.y - first.y) * (second.x - first.x));
    EXPECT_NEAR(along, 0.0, 1.0) << "the second atom moved along the bond";
    Menu(48); // Undo puts it back
    EXPECT_NEAR(bond->atom2->position.x, second.x, 1e-6);
    EXPECT_NEAR(bond->atom2->position.y, second.y, 1e-6);
}

TEST_F(MenuHandlersWindowTest, OpenSpecialListsTheItemsFolderAndOpensItsDocument) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "skelvane-open-special\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    CopyFileA(SKELVANE_EXAMPLE_DOCUMENT, (folder + "Beta Example.svx").c_str(), FALSE);
    for (const char* name : {"alpha.svs", "notes.txt"}) std::ofstream(folder + name) << "x";
    const std::string kept = Prefs_App().itemsPath;
    Prefs_App().itemsPath = folder;
    Document* front = OneBond(); // a window with a drawing is not replaced by the opened one
    ASSERT_NE(front, nullptr);
    WalkMenuBar(front);
    ::Menu* special = Menus_Get(kMenuOpenSpecial);
    ASSERT_NE(special, nullptr);
    ASSERT_EQ(GetMenuItemCount(special->handle), 3) << "a style sheet, a separator, a document";
    EXPECT_EQ(TextAt(special->handle, 0), "alpha");
    EXPECT_TRUE(GetMenuState(special->handle, 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(TextAt(special->handle, 2), "Beta Example");
    const UINT beta = GetMenuItemID(special->handle, 2);
    EXPECT_FALSE(GetMenuState(special->handle, beta, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
    ASSERT_TRUE(CommandHandler_IsRegistered(static_cast<CommandId>(beta)));
    // The submenu opens with its items (the shot is menu-shots/open-special.png).
    menufix::LastShot() = menufix::PopupShot{};
    menufix::LastShot().name = "open-special";
    SetTimer(nullptr, 0, 50, menufix::ShootPopupTimer);
    TrackPopupMenu(special->handle, TPM_LEFTBUTTON, 120, 120, 0, Frame(), nullptr);
    EXPECT_TRUE(menufix::LastShot().taken);
    EXPECT_GT(menufix::LastShot().height, 30) << "three items tall";

    Menu(beta);
    Document* opened = Document_FindByWindow(Doc_GetFrontWindow());
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, front);
    EXPECT_NE(opened->GetTitle().find("Beta Example"), std::string::npos) << opened->GetTitle();
    EXPECT_GT(opened->CountObjects(), 0) << "the example's structure was read";
    // Its item, chosen again while it is open, brings its window to the front.
    DocWindow_Select(front->Port());
    docwin::Pump();
    Menu(beta);
    EXPECT_EQ(Document_FindByWindow(Doc_GetFrontWindow()), opened);
    int open = 0;
    for (Document* d = Document_First(); d; d = d->Next()) ++open;
    EXPECT_EQ(open, 2) << "no second copy";

    docwin::CloseDocuments();
    Prefs_App().itemsPath = kept;
    for (const char* name : {"Beta Example.svx", "alpha.svs", "notes.txt"}) DeleteFileA((folder + name).c_str());
    RemoveDirectoryA(folder.c_str());
    Menus_Invalidate();
    Menus_Update(nullptr);
}

// Selecting and deselecting change no document: a saved document selected with Select All and
// deselected with a click on empty paper is still unmodified, and Undo has nothing to offer.
TEST_F(MenuHandlersWindowTest, ADeselectingClickLeavesASavedDocumentUnmodified) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    document->ClearModified(); // as a save leaves it
    const size_t depth = document->UndoDepth();
    Menu(54); // Select All
    EXPECT_FALSE(document->IsModified()) << "selecting";
    ExpectShowsTheDocument(document, "deselected-saved"); // a click on empty paper ends the selection
    EXPECT_FALSE(document->IsModified()) << "deselecting";
    EXPECT_EQ(document->UndoDepth(), depth);
}


// The hover highlight goes when the pointer leaves the document window (real pointer moves):
// nothing stays highlighted, and the window shows the document as a fresh redraw does.
TEST_F(MenuHandlersWindowTest, TheHoverGoesWhenThePointerLeavesTheWindow) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    Show(document);
    HWND window = document->Port()->window;
    SetForegroundWindow(Frame());
    Document_SetTool(document, TypeToolBond, 1);
    SVBond* bond = FirstBond(document);
    POINT over = Client(document, bond->atom2->position);
    ClientToScreen(window, &over);
    const auto moveTo = [](POINT screen) {
        for (int i = 0; i < 3; ++i) {
            ctxwin::SendMouse(0, POINT{screen.x + i, screen.y});
            docwin::Pump();
            Sleep(30);
        }
        docwin::Pump();
    };
    moveTo(over);
    ASSERT_NE(document->HoverObject(), nullptr) << "the atom under the pointer is highlighted";
    RECT frame{};
    GetWindowRect(window, &frame);
    // Out of the document window, to a point of the screen that another window or none holds.
    const POINT outside{frame.right + 20 < GetSystemMetrics(SM_CXSCREEN) ? frame.right + 20 : frame.left - 20,
                        frame.top + 40};
    moveTo(outside);
    for (int i = 0; i < 10 && document->HoverObject(); ++i) {
        Sleep(50);
        docwin::Pump();
    }
    POINT now{};
    GetCursorPos(&now);
    EXPECT_EQ(document->HoverObject(), nullptr) << "the highlight left with the pointer (pointer at " << now.x << ","
                                                << now.y << ", window " << frame.left << "," << frame.top << "-"
                                                << frame.right << "," << frame.bottom << ")";
    UpdateWindow(window);
    docwin::Pump();
    const WindowPixels shown = Window_CapturePixels(window);
    docwin::Show(document);
    EXPECT_EQ(shown.pixels, Window_CapturePixels(window).pixels) << "no highlight is left on the window";
}

} // namespace
