// The menu set: the menus of the program made once, the bar in its order, submenus under their
// holders, context popups; and the frame's menu messages (opening, owner draw, prompts, keys).
#include "shell/MenuSet.h"

#include "framework/Alert.h"
#include "framework/AppFrame.h"
#include "framework/FontManager.h"
#include "framework/Port.h"
#include "framework/ResourceStrings.h"
#include "framework/Window.h"
#include "document/selection/DrawingSelections.h"
#include "settings/Preferences.h"
#include "shell/AppMain.h"
#include "app/CommandRegistry.h"
#include "shell/DocWindow.h"
#include "app/DocumentBinding.h"
#include "shell/FileCommands.h"
#include "shell/FrameWindow.h"
#include "shell/MenuState.h"
#include "shell/Menus.h"
#include "shell/OwnerDrawnMenus.h"
#include "shell/TextStyleMenus.h"
#include "shell/AutomationModel.h"

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

namespace {

std::map<int16_t, Menu*>& Roles() {
    static std::map<int16_t, Menu*> roles;
    return roles;
}
std::vector<Menu*>& Made() {
    static std::vector<Menu*> made;
    return made;
}

WNDPROC g_frameProc = nullptr;
HWND g_frame = nullptr;

bool Ask(bool (*query)()) {
    return query && query();
}

Menu* Keep(Menu* menu) {
    if (!menu) return nullptr;
    Made().push_back(menu);
    Roles()[menu->menuId] = menu;
    return menu;
}

Menu* Load(int16_t id) {
    return Keep(Menu_Load(id));
}

struct SubmenuRow {
    int16_t menuId;
    uint16_t holder;
};
const SubmenuRow kLaterSubmenus[] = {
    {kMenuAlign, 230}, {kMenuDistribute, 231}, {kMenuAddFrame, 232}, {kMenuCopyAs, 56}, {kMenuPasteSpecial, 57},
};

// One record for each item of the Font menu: the families follow the document fonts, so after the
// families were listed again the records at the end are added or dropped.
void MatchFontItems(Menu* font) {
    const size_t count = static_cast<size_t>(std::max(GetMenuItemCount(font->handle), 0));
    while (font->items.size() > count)
        font->items.pop_back();
    while (font->items.size() < count)
        font->items.push_back(std::make_unique<MenuItem>(true, nullptr));
}

bool BuildMenus() {
    Menu* help = Load(kMenuHelp);
    if (!help) return false;
    for (int16_t id : {kMenuFile, kMenuEdit, kMenuView}) {
        Menu* menu = Load(id);
        if (!menu) return false;
        Menu_AttachSubmenu(menu, 0, 0);
        if (id == kMenuFile) {
            Menu* openSpecial = Load(kMenuOpenSpecial);
            if (!openSpecial) return false;
            Menu_AttachSubmenu(openSpecial, -1, 18);
        }
    }
    if (!Load(kMenuToolBars)) return false;
    Menu* other = Load(kMenuOtherToolBars);
    if (!other) return false;
    Menu_AttachSubmenu(other, -1, 90);
    Menu_EnableAll(other);

    Menu* object = Load(kMenuObject);
    Menu* structure = Load(kMenuStructure);
    if (!object || !structure) return false;
    Menu_AttachSubmenu(object, 0, 0);
    Menu_AttachSubmenu(structure, 0, 0);
    const bool naming = Ask(MenuSet_Services().namingAvailable);
    if (!naming) {
        Menu_DeleteItem(structure, 366);
        Menu_DeleteItem(structure, 367);
    }

    Menu* text = Load(kMenuText);
    if (!text) return false;
    Menu_AttachSubmenu(text, 0, 0);
    Menu* font = Keep(Menu_Create(kMenuFont, "F&ont"));
    if (!font) return false;
    Font_Init(); // the installed families, listed once before the menu is filled
    Font_BuildMenu(font->handle);
    MatchFontItems(font);
    Menu_AttachSubmenu(font, -1, 256);
    Menu* style = Load(kMenuStyle);
    Menu* size = Load(kMenuSize);
    if (!style || !size) return false;
    Menu_AttachSubmenu(style, -1, 257);
    Menu_AttachSubmenu(size, -1, 258);

    Menu* align = nullptr;
    for (const SubmenuRow& row : kLaterSubmenus) {
        Menu* menu = Load(row.menuId);
        if (!menu) return false;
        Menu_AttachSubmenu(menu, -1, row.holder);
        if (row.menuId == kMenuAlign) align = menu;
    }
    for (uint16_t item = 176; item <= 181; ++item)
        Menu_SetItemPicture(align, item, static_cast<int16_t>(257 + (item - 176)));

    for (int16_t id : {kMenuCurves, kMenuColor, kMenuWindow}) {
        Menu* menu = Load(id);
        if (!menu) return false;
        Menu_AttachSubmenu(menu, 0, 0);
    }
    Menu_AttachSubmenu(help, 0, 0);

    Menu* applyObject = Load(kMenuApplyObjectSettings);
    Menu* applyDocument = Load(kMenuApplyDocumentSettings);
    if (!applyObject || !applyDocument) return false;
    Menu_AttachSubmenu(applyObject, -1, 225);
    Menu_AttachSubmenu(applyDocument, -1, 27);

    for (int16_t id = 70; id <= 87; ++id)
        if (!Load(id)) return false;
    if (!naming) Menu_DeleteItem(Roles()[kMenuMolecule], 366);
    if (!Keep(Menu_Create(kMenuGenericLabel, "I&nsert Generic Label"))) return false;
    for (int16_t id = 89; id <= 104; ++id)
        if (!Load(id)) return false;

    if (!Ask(MenuSet_Services().threeDAvailable)) Menu_DeleteItem(Roles()[kMenuEdit], 58);
    MenuBar_Draw();
    return true;
}

void DestroyMade() {
    // Submenus hang under several holders; take every one out first, so that destroying a menu
    // never destroys another menu of the set with it.
    HMENU bar = MenuBar_Handle();
    std::vector<HMENU> parents;
    if (bar) parents.push_back(bar);
    for (Menu* menu : Made())
        parents.push_back(menu->handle);
    for (HMENU parent : parents)
        for (int i = GetMenuItemCount(parent) - 1; i >= 0; --i)
            if (Menu_FindByHandle(GetSubMenu(parent, i))) RemoveMenu(parent, static_cast<UINT>(i), MF_BYPOSITION);
    for (Menu* menu : Made())
        Menu_Destroy(menu);
    Made().clear();
    Roles().clear();
}

// --- Frame messages --------------------------------------------------------------------------------

// The prompt of a highlighted item in the status bar, in simple mode: string 20000 + the command,
// else 20000 + the help number of the menu that holds it; a submenu title shows its menu's
// prompt. When the menu closes, or nothing is highlighted, the bar gets its two parts back.
void ShowPrompt(WPARAM wParam, LPARAM lParam) {
    if (!App_StatusBar()) return;
    const UINT flags = HIWORD(wParam);
    HMENU menu = reinterpret_cast<HMENU>(lParam);
    const bool closing = flags == 0xFFFF && !menu;
    if (!closing && (flags & MF_SEPARATOR)) return;
    int32_t selected = closing ? 0 : LOWORD(wParam);
    if (!closing && (flags & MF_POPUP)) {
        const Menu* sub = Menu_FindByHandle(GetSubMenu(menu, LOWORD(wParam)));
        selected = sub ? Menu_GetHelpId(sub) : 0;
    }
    if (selected == 0) {
        StatusBar_SetText(StatusBarRequest{});
        return;
    }
    std::string text;
    Rsrc_GetString(text, static_cast<int16_t>(20000 + selected));
    if (text.empty() && !(flags & MF_POPUP)) {
        if (const Menu* holder = Menu_FindByHandle(menu))
            Rsrc_GetString(text, static_cast<int16_t>(20000 + Menu_GetHelpId(holder)));
    }
    StatusBar_SetText(StatusBarRequest{text, true});
}

// The mnemonic search over the items' whole texts (owner-drawn items keep theirs in their record).
LRESULT FindMnemonic(WPARAM wParam, LPARAM lParam) {
    const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(LOWORD(wParam))));
    HMENU handle = reinterpret_cast<HMENU>(lParam);
    const Menu* menu = Menu_FindByHandle(handle);
    if (!menu) return -1;
    const int count = GetMenuItemCount(handle);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID;
        GetMenuItemInfoA(handle, static_cast<UINT>(i), TRUE, &info);
        const MenuItemRecord* record = MenuRecord_Find(menu->menuId, static_cast<uint16_t>(info.wID));
        const std::string text = record ? record->text : menu->ItemText(i + 1);
        const size_t amp = text.find('&');
        if (amp != std::string::npos && amp + 1 < text.size() &&
            std::tolower(static_cast<unsigned char>(text[amp + 1])) == key)
            return MAKELRESULT(i, MNC_EXECUTE);
    }
    return -1;
}

bool StartsMenuUpdate(HMENU handle) {
    const Menu* menu = Menu_FindByHandle(handle);
    return !menu || (menu->ownerData == 0 && !menu->generatedSubmenu);
}

LRESULT CALLBACK MenuFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        switch (message) {
        case WM_INITMENU:
            Menus_Invalidate();
            Menus_Update(Menus_FrontDocument());
            break;
        case WM_INITMENUPOPUP:
            if (StartsMenuUpdate(reinterpret_cast<HMENU>(wParam))) Menus_Update(Menus_FrontDocument());
            MenuAutomation_UpdateClientItems(reinterpret_cast<HMENU>(wParam));
            break;
        case WM_FONTCHANGE:
            // Fonts were added or removed: the families and the Font menu are listed again.
            if (Menu* font = Menus_Get(kMenuFont)) {
                Font_Init();
                Font_BuildMenu(font->handle);
                MatchFontItems(font);
            }
            return 0;
        case WM_MEASUREITEM:
            if (Menus_OnMeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam))) return TRUE;
            break;
        case WM_DRAWITEM:
            if (Menus_OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
            break;
        case WM_MENUSELECT:
            ShowPrompt(wParam, lParam);
            break;
        case WM_MENUCHAR: {
            const LRESULT found = FindMnemonic(wParam, lParam);
            if (found != -1) return found;
            break;
        }
        default:
            break;
        }
    } catch (...) {
        return 0;
    }
    return CallWindowProcA(g_frameProc, window, message, wParam, lParam);
}

void SetStartupMarks() {
    const AppPreferences& prefs = Prefs_App();
    Menu_CheckItem(Menus_Get(kMenuView), 91, prefs.showChemicalWarnings != 0);
    Menu_CheckItem(Menus_Get(kMenuObject), 226, prefs.fixedLengths != 0);
    Menu_CheckItem(Menus_Get(kMenuObject), 227, prefs.fixedAngles != 0);
}

// The shell's dynamic ids and owned handlers for the items of the font menu.
void InstallFontMenuHost() {
    FontMenuHost host;
    host.allocCommandId = Menu_AllocCommandId;
    host.freeCommandId = Menu_FreeCommandId;
    host.unbindCommand = CommandHandler_Unregister;
    Font_SetMenuHost(host);
}

// What the document windows ask of the menus and the file commands.
// The kind of the menu that holds the command; a command no menu holds but with a handler (Close
// All, commands of palettes and keys) counts as one of an ordinary menu; -1 for the rest (the MDI
// window list).
int32_t MenuKindOf(uint16_t commandId) {
    if (const Menu* menu = Menu_FindByCommand(commandId)) return menu->menuId;
    return CommandHandler_IsRegistered(commandId) ? 0 : -1;
}

void NoteLastChosen(uint16_t commandId) {
    if (Menu* menu = Menu_FindByCommand(commandId)) menu->lastCommand = commandId;
}

uint32_t DataMenuHelpNumber(uint16_t commandId) {
    const Menu* menu = Menu_FindByCommand(commandId);
    const int16_t kind = Menu_GetKind(menu);
    return kind == kMenuFont || kind == kMenuSize || kind == kMenuColor ? static_cast<uint32_t>(Menu_GetHelpId(menu)) : 0;
}

// A context popup tracked on its own, not hung in the bar or under a holder. A command that the
// frame's menu bar holds as well (Convert Structure to Name) is the bar's and its shortcut's.
bool IsPopupCommand(uint16_t commandId) {
    const Menu* menu = Menu_FindByCommand(commandId);
    if (g_frame && Menu_FindByCommand(commandId, g_frame)) return false;
    return menu && !menu->parent && menu->menuId >= 70 && menu->menuId <= kMenuToolBars;
}

std::string ItemFullText(uint16_t commandId) {
    return Menu_GetItemFullText(Menu_FindByCommand(commandId), commandId);
}

void SetItemFullText(uint16_t commandId, const std::string& text) {
    Menu_SetItemFullText(Menu_FindByCommand(commandId), commandId, text);
}

void InstallDocumentWindowServices() {
    DocWindow_MenuServices().menuKindOf = MenuKindOf;
    DocWindow_MenuServices().noteLastChosen = NoteLastChosen;
    DocWindow_FileServices().save = FileCommands_Save;
    FrameWindowServices& frame = FrameWindow_Services();
    frame.dataMenuHelpNumber = DataMenuHelpNumber;
    frame.menuKindOf = MenuKindOf;
    frame.isPopupCommand = IsPopupCommand;
    frame.noteLastChosen = NoteLastChosen;
    frame.itemText = ItemFullText;
    frame.setItemText = SetItemFullText;
}

} // namespace

bool Menus_CreateAll() {
    if (BuildMenus()) return true;
    DestroyMade();
    return false;
}

Menu* Menus_Get(int16_t menuId) {
    auto it = Roles().find(menuId);
    return it == Roles().end() ? nullptr : it->second;
}

Menu* Menus_SetRole(int16_t menuId, Menu* menu) {
    Menu*& role = Roles()[menuId];
    Menu* previous = role;
    role = menu;
    return previous;
}

bool Menus_Install() {
    VwPort* framePort = App_FramePort();
    HWND frame = framePort ? framePort->window : nullptr;
    if (!frame) return true; // nothing to give menus to (the frame was not made)
    InstallFontMenuHost();
    InstallDocumentWindowServices();
    // The data-loss warnings of Save As follow the preference "Warn About Data Loss".
    Alert_SetOptionalWarningPreference({[] { return Prefs_App().warnAboutDataLoss != 0; },
                                        [](bool on) { Prefs_App().warnAboutDataLoss = on ? 1 : 0; }});
    // The document fonts of the Font menu come from the style runs of the texts.
    if (!Selection_Services().styleFonts) Selection_Services().styleFonts = TextStyle_StyleFonts;
    CommandHandler_Services().invalidateMenus = Menus_Invalidate;
    CommandHandler_Services().setRepeatPrefix = Menus_SetRepeatPrefix;
    MenuBar_Create(frame);
    if (!Menus_CreateAll()) return false;
    if (!Ask(MenuSet_Services().propertyAvailable)) {
        Menu_DeleteItem(Menus_Get(kMenuView), 88);
        Menu_DeleteItem(Menus_Get(kMenuToolBars), 88);
    }
    SetStartupMarks();
    Menus_AttachWindowMenu();
    if (!g_frameProc) {
        g_frame = frame;
        g_frameProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MenuFrameProc)));
    }
    Menus_Invalidate();
    return true;
}

void Menus_AttachWindowMenu() {
    HWND mdi = App_MdiClient();
    Menu* window = Menus_Get(kMenuWindow);
    if (!mdi || !window || !MenuBar_Handle()) return;
    SendMessageA(mdi, WM_MDISETMENU, reinterpret_cast<WPARAM>(MenuBar_Handle()), reinterpret_cast<LPARAM>(window->handle));
    MenuBar_Draw();
}

void Menus_Uninstall() {
    Alert_SetOptionalWarningPreference({});
    DocWindow_MenuServices() = DocWindowMenuServices{};
    DocWindow_FileServices().save = nullptr;
    FrameWindowServices& frameServices = FrameWindow_Services();
    frameServices.dataMenuHelpNumber = nullptr;
    frameServices.menuKindOf = nullptr;
    frameServices.isPopupCommand = nullptr;
    frameServices.noteLastChosen = nullptr;
    frameServices.itemText = nullptr;
    frameServices.setItemText = nullptr;
    if (g_frameProc && g_frame && IsWindow(g_frame))
        SetWindowLongPtrA(g_frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_frameProc));
    g_frameProc = nullptr;
    if (g_frame && IsWindow(g_frame)) SetMenu(g_frame, nullptr);
    g_frame = nullptr;
    DestroyMade();
    Menus_DisposeAll();
    Menus_ResetState();
}
