// The menu layer: lookups, structure, item operations and popup tracking over the Win32 menus
// of the Menu objects, and the item attribute records.
#include "shell/Menus.h"

#include "framework/AppFrame.h"
#include "framework/Port.h"
#include "framework/portable/ExitProcs.h"
#include "framework/portable/Status.h"
#include "app/CommandRegistry.h"
#include "shell/MenuSet.h"
#include "shell/MenuState.h"
#include "shell/OwnerDrawnMenus.h"
#include "shell/RecentFiles.h"
#include "framework/CommandIds.h"

#include <algorithm>
#include <list>

namespace {

enum : int16_t {
    kSiteInsert = 1433,
    kSiteDelete = 1456,
    kSiteRemoveSubmenu = 1467,
    kSiteCreate = 1482,
    kSiteCommandCharacter = 2274,
    kSiteCommandCharacterPopup = 2278,
    kSiteEnableTitle = 2387,
    kSiteEnable = 2404,
    kSiteMarkOther = 2664,
    kSiteMarkCheck = 2708,
    kSiteSetText = 2798,
    kSiteCreatePopup = 3656,
    kSiteDestroy = 3713,
    kSiteAttach = 3811,
    kSiteAttachBar = 3827,
    kSiteMenuBar = 3888,
    kSiteSetMenu = 3890,
    kSiteRemoveFromBar = 3934,
    kSiteDrawBar = 3963,
    kSiteMenuWorkArea = 4029,
    kSiteDestroySubmenus = 4200,
};

constexpr int16_t kFirstDynamicMenu = 180;
constexpr int16_t kLastDynamicMenu = 255;

HMENU g_menuBar = nullptr;
std::list<MenuItemRecord> g_records;

// The command id of the item at a 0-based position, submenu holders included.
uint16_t RawItemId(HMENU handle, int index) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID;
    if (!GetMenuItemInfoA(handle, static_cast<UINT>(index), TRUE, &info)) return 0;
    return static_cast<uint16_t>(info.wID);
}

UINT RawState(HMENU handle, int index) {
    const UINT state = GetMenuState(handle, static_cast<UINT>(index), MF_BYPOSITION);
    return state == static_cast<UINT>(-1) ? 0 : state;
}

bool IsOwnerDrawn(HMENU handle, int index) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    return GetMenuItemInfoA(handle, static_cast<UINT>(index), TRUE, &info) && (info.fType & MFT_OWNERDRAW);
}

std::string RawText(HMENU handle, int index) {
    char text[256] = {};
    const int n = GetMenuStringA(handle, static_cast<UINT>(index), text, sizeof text, MF_BYPOSITION);
    return n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
}

void NoteRepeatLink(uint16_t commandId, bool enabled) {
    if (commandId != 0 && static_cast<int32_t>(commandId) == CommandHandler_LastCommandId())
        Menus_SetRepeatEnabled(enabled ? 1 : 0);
}

void SetEnabledAt(Menu* menu, int index, bool enabled) {
    if (EnableMenuItem(menu->handle, static_cast<UINT>(index), MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED)) ==
        static_cast<BOOL>(-1))
        OSErr_RecordSystemError(ERROR_INVALID_PARAMETER, kSiteEnable);
    NoteRepeatLink(RawItemId(menu->handle, index), enabled);
}

void SetAllEnabled(Menu* menu, bool enabled) {
    if (!menu) return;
    const int count = GetMenuItemCount(menu->handle);
    for (int i = 0; i < count; ++i) {
        if (RawState(menu->handle, i) & MF_SEPARATOR) continue;
        if (GetSubMenu(menu->handle, i)) continue;
        const MenuItem* item = menu->ItemAt(i + 1);
        if (item && !item->IsBuiltIn()) continue;
        SetEnabledAt(menu, i, enabled);
    }
}

Menu* FindInBar(HMENU bar, uint16_t commandId) {
    const int count = GetMenuItemCount(bar);
    for (int i = 0; i < count; ++i) {
        HMENU sub = GetSubMenu(bar, i);
        if (!sub) continue;
        Menu* menu = Menu_FindByHandle(sub);
        if (menu && Menu_FindItemByCommand(menu, commandId) > 0) return menu;
        if (Menu* deeper = FindInBar(sub, commandId)) return deeper;
    }
    return nullptr;
}

// The menu whose Win32 menu holds `handle` as a submenu, when that is a menu of the list.
Menu* ParentMenuOf(const Menu* menu) {
    return menu->parent ? Menu_FindByHandle(menu->parent) : nullptr;
}

int PositionOfSubmenu(HMENU parent, HMENU sub) {
    const int count = GetMenuItemCount(parent);
    for (int i = 0; i < count; ++i)
        if (GetSubMenu(parent, i) == sub) return i;
    return -1;
}

std::vector<uint16_t>& CommandPool() {
    static std::vector<uint16_t> freed;
    return freed;
}
uint16_t& NextCommand() {
    static uint16_t next = kFirstDynamicCommand;
    return next;
}
std::vector<int16_t>& MenuPool() {
    static std::vector<int16_t> freed;
    return freed;
}
int16_t& NextMenu() {
    static int16_t next = kFirstDynamicMenu;
    return next;
}

// Gives the layers below the shell the menus once the first one is made.
void InstallMenuAccess() {
    MenuAccessServices& access = MenuAccess_Services();
    if (access.byId) return;
    access.byRole = Menus_Get;
    access.byId = Menu_FindById;
    access.byCommand = Menu_FindByCommand;
    access.itemText = Menu_GetItemText;
    access.itemPosition = Menu_FindItemByCommand;
    access.setItemMark = Menu_SetItemMark;
    access.enableItem = Menu_EnableItem;
    access.disableItem = Menu_DisableItem;
    access.checkItem = Menu_CheckItem;
    access.countItems = Menu_CountItems;
    access.itemCommandAt = Menu_GetItemCommand;
    access.isSeparator = Menu_IsSeparator;
    access.setItemText = Menu_SetItemText;
    access.insertItem = Menu_InsertItem;
    access.deleteItemAt = Menu_DeleteItemAt;
    access.allocCommandId = Menu_AllocCommandId;
    access.freeCommandId = Menu_FreeCommandId;
    access.update = Menus_Update;
    access.addRecentFile = RecentFiles_Add;
}

} // namespace

// --- Lookup ----------------------------------------------------------------------------------------

Menu* Menu_FindByHandle(HMENU handle) {
    if (!handle) return nullptr;
    for (Menu* m = Menu_ListHead(); m; m = m->next)
        if (m->handle == handle) return m;
    return nullptr;
}

Menu* Menu_FindByCommand(uint16_t commandId, HWND window) {
    if (commandId == 0) return nullptr;
    if (window) {
        HMENU bar = GetMenu(window);
        return bar ? FindInBar(bar, commandId) : nullptr;
    }
    for (Menu* m = Menu_ListHead(); m; m = m->next) {
        const int count = GetMenuItemCount(m->handle);
        for (int i = count - 1; i >= 0; --i)
            if (RawItemId(m->handle, i) == commandId && !GetSubMenu(m->handle, i)) return m;
    }
    return nullptr;
}

Menu* Menu_FindById(int16_t menuId) {
    for (Menu* m = Menu_ListHead(); m; m = m->next)
        if (m->menuId == menuId && (m->parent || m->generated)) return m;
    return nullptr;
}

int32_t Menu_FindItemByCommand(const Menu* menu, uint16_t commandId) {
    if (!menu || commandId == 0) return 0;
    const int count = GetMenuItemCount(menu->handle);
    for (int i = 0; i < count; ++i)
        if (RawItemId(menu->handle, i) == commandId && !(RawState(menu->handle, i) & MF_SEPARATOR)) return i + 1;
    return 0;
}

uint16_t Menu_GetItemCommand(const Menu* menu, int32_t position) {
    if (!menu || position < 1) return 0;
    const UINT id = GetMenuItemID(menu->handle, position - 1);
    return id == static_cast<UINT>(-1) ? 0 : static_cast<uint16_t>(id);
}

int32_t Menu_CountItems(const Menu* menu) {
    if (!menu) return 0;
    const int count = GetMenuItemCount(menu->handle);
    return count < 0 ? 0 : count;
}

bool Menu_IsSeparator(const Menu* menu, int32_t position) {
    if (!menu || position < 1) return false;
    const UINT state = GetMenuState(menu->handle, static_cast<UINT>(position - 1), MF_BYPOSITION);
    return state != static_cast<UINT>(-1) && (state & MF_SEPARATOR);
}

int16_t Menu_GetKind(const Menu* menu) {
    return menu ? menu->menuId : 0;
}

std::string Menu_GetTitle(const Menu* menu) {
    return menu ? menu->title : std::string();
}

int32_t Menu_GetTitlePosition(const Menu* menu) {
    if (!menu || !menu->parent) return 0;
    return PositionOfSubmenu(menu->parent, menu->handle) + 1;
}

int32_t Menu_GetHelpId(const Menu* menu) {
    return Menu_GetKind(menu) + 0x3100;
}

bool Menu_AcceptsAddedItems(const Menu* menu) {
    const int16_t id = Menu_GetKind(menu);
    if ((id >= 5 && id <= 8) || id == 11 || id == 14 || id == 15 || id == 28) return false;
    return !(id >= 300 && id <= 349);
}

// --- Creation and structure --------------------------------------------------------------------------

Menu* Menu_Load(int16_t resourceId) {
    InstallMenuAccess();
    auto menu = std::make_unique<Menu>();
    if (!menu->LoadFromResource(resourceId)) return nullptr;
    return menu.release();
}

Menu* Menu_Create(int16_t menuId, const std::string& title) {
    InstallMenuAccess();
    auto menu = std::make_unique<Menu>();
    menu->handle = CreateMenu();
    if (!menu->handle) {
        OSErr_FromLastError(kSiteCreate);
        return nullptr;
    }
    menu->menuId = menuId;
    menu->title = title.substr(0, Menu::kMaxTitle);
    return menu.release();
}

void Menu_AttachSubmenu(Menu* menu, int32_t mode, uint16_t commandId) {
    if (!menu) return;
    if (mode == -1) {
        for (Menu* m = Menu_ListHead(); m; m = m->next) {
            if (m == menu) continue;
            const int count = GetMenuItemCount(m->handle);
            for (int i = 0; i < count; ++i) {
                if (RawItemId(m->handle, i) != commandId || (RawState(m->handle, i) & MF_SEPARATOR)) continue;
                MENUITEMINFOA info{};
                info.cbSize = sizeof info;
                info.fMask = MIIM_SUBMENU | MIIM_ID | MIIM_STRING;
                info.hSubMenu = menu->handle;
                info.wID = commandId;
                info.dwTypeData = const_cast<char*>(menu->title.c_str());
                if (!SetMenuItemInfoA(m->handle, static_cast<UINT>(i), TRUE, &info)) OSErr_FromLastError(kSiteAttach);
                menu->parent = m->handle;
            }
        }
        return;
    }
    if (!g_menuBar) return;
    UINT at = static_cast<UINT>(-1);
    if (mode > 0) {
        const int count = GetMenuItemCount(g_menuBar);
        for (int i = 0; i < count; ++i) {
            const Menu* top = Menu_FindByHandle(GetSubMenu(g_menuBar, i));
            if (top && top->menuId == mode) {
                at = static_cast<UINT>(i);
                break;
            }
        }
    }
    if (!InsertMenuA(g_menuBar, at, MF_BYPOSITION | MF_POPUP | MF_STRING,
                     reinterpret_cast<UINT_PTR>(menu->handle), menu->title.c_str()))
        OSErr_FromLastError(kSiteAttachBar);
    menu->AttachToBar(g_menuBar);
    MenuBar_Draw();
}

int32_t Menu_AppendSubmenu(Menu* menu, Menu* submenu, int32_t position) {
    const uint16_t id = Menu_AllocCommandId();
    if (id == 0) return -1;
    Menu_InsertItem(menu, submenu->title, id, position);
    Menu_AttachSubmenu(submenu, -1, id);
    return 0;
}

void Menu_RemoveSubmenu(Menu* menu, Menu* submenu) {
    if (!menu || !submenu) return;
    for (int i = GetMenuItemCount(menu->handle) - 1; i >= 0; --i) {
        if (GetSubMenu(menu->handle, i) != submenu->handle) continue;
        const uint16_t id = RawItemId(menu->handle, i);
        if (!RemoveMenu(menu->handle, static_cast<UINT>(i), MF_BYPOSITION)) {
            OSErr_FromLastError(kSiteRemoveSubmenu);
            continue;
        }
        menu->EraseItem(i + 1);
        if (id) Menu_FreeCommandId(id);
    }
    submenu->parent = nullptr;
}

void MenuBar_Create(HWND frame) {
    g_menuBar = CreateMenu();
    if (!g_menuBar) {
        OSErr_FromLastError(kSiteMenuBar);
        return;
    }
    if (frame && !SetMenu(frame, g_menuBar)) OSErr_FromLastError(kSiteSetMenu);
    App_AddExitProc(Menus_DisposeAll);
}

HMENU MenuBar_Handle() {
    return g_menuBar;
}

void MenuBar_RemoveMenu(int32_t position) {
    if (!g_menuBar || position < 1) return;
    Menu* menu = Menu_FindByHandle(GetSubMenu(g_menuBar, position - 1));
    if (!RemoveMenu(g_menuBar, static_cast<UINT>(position - 1), MF_BYPOSITION)) OSErr_FromLastError(kSiteRemoveFromBar);
    if (menu) menu->AttachToBar(nullptr);
}

void MenuBar_Draw() {
    VwPort* frame = App_FramePort();
    if (frame && frame->window && GetMenu(frame->window) == g_menuBar && !DrawMenuBar(frame->window))
        OSErr_FromLastError(kSiteDrawBar);
}

void Menu_Destroy(Menu* menu) {
    if (!menu) return;
    if (menu->generatedSubmenu) {
        Menu* generated = menu->generatedSubmenu;
        menu->generatedSubmenu = nullptr;
        Menu_Destroy(generated);
    }
    if (menu->handle && !DestroyMenu(menu->handle)) OSErr_FromLastError(kSiteDestroy);
    delete menu;
}

void Menu_DestroySubmenus(HMENU handle) {
    for (int i = GetMenuItemCount(handle) - 1; i >= 0; --i) {
        HMENU sub = GetSubMenu(handle, i);
        Menu* menu = Menu_FindByHandle(sub);
        if (!menu) continue;
        Menu_DestroySubmenus(sub);
        if (!RemoveMenu(handle, static_cast<UINT>(i), MF_BYPOSITION)) OSErr_FromLastError(kSiteDestroySubmenus);
        Menu_Destroy(menu);
    }
}

void Menus_DisposeAll() {
    while (Menu* menu = Menu_ListHead()) {
        Menu* top = menu;
        size_t steps = 0;
        bool cycle = false;
        while (Menu* up = ParentMenuOf(top)) {
            top = up;
            if (++steps > 4096) {
                cycle = true;
                break;
            }
        }
        if (cycle) break;
        Menu_DestroySubmenus(top->handle);
        Menu_Destroy(top);
    }
    g_records.clear();
    OwnerDrawn_DisposeMarkBitmaps();
    g_menuBar = nullptr;
}

// --- Items -------------------------------------------------------------------------------------------

void Menu_InsertItem(Menu* menu, const std::string& text, uint16_t commandId, int32_t position) {
    if (menu) menu->InsertItem(text, commandId, position, false, nullptr);
}

void Menu_DeleteItemAt(Menu* menu, int32_t position) {
    if (!menu || position < 1) return;
    if (!DeleteMenu(menu->handle, static_cast<UINT>(position - 1), MF_BYPOSITION)) {
        OSErr_FromLastError(kSiteDelete);
        return;
    }
    menu->EraseItem(position);
}

void Menu_DeleteItem(Menu* menu, uint16_t commandId) {
    const int32_t position = Menu_FindItemByCommand(menu, commandId);
    if (position == 0) {
        OSErr_RecordSystemError(ERROR_MENU_ITEM_NOT_FOUND, kSiteDelete);
        return;
    }
    Menu_DeleteItemAt(menu, position);
    g_records.remove_if([&](const MenuItemRecord& r) { return r.menuId == menu->menuId && r.commandId == commandId; });
}

void Menu_SetItemEnabled(Menu* menu, uint16_t commandId, bool enabled) {
    const int32_t position = Menu_FindItemByCommand(menu, commandId);
    if (position > 0) SetEnabledAt(menu, position - 1, enabled);
}

void Menu_EnableItem(Menu* menu, uint16_t commandId) {
    Menu_SetItemEnabled(menu, commandId, true);
}

void Menu_DisableItem(Menu* menu, uint16_t commandId) {
    Menu_SetItemEnabled(menu, commandId, false);
}

bool Menu_IsItemEnabled(const Menu* menu, uint16_t commandId) {
    const int32_t position = Menu_FindItemByCommand(menu, commandId);
    if (position == 0) return false;
    return !(RawState(menu->handle, position - 1) & (MF_GRAYED | MF_DISABLED));
}

void Menu_EnableAll(Menu* menu) {
    SetAllEnabled(menu, true);
}

void Menu_DisableAll(Menu* menu) {
    SetAllEnabled(menu, false);
}

static void SetTitleEnabled(Menu* menu, bool enabled) {
    if (!menu || !menu->parent) return;
    const int at = PositionOfSubmenu(menu->parent, menu->handle);
    if (at < 0) return;
    if (EnableMenuItem(menu->parent, static_cast<UINT>(at), MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED)) ==
        static_cast<BOOL>(-1))
        OSErr_RecordSystemError(ERROR_INVALID_PARAMETER, kSiteEnableTitle);
}

void Menu_EnableTitle(Menu* menu) {
    SetTitleEnabled(menu, true);
}

void Menu_DisableTitle(Menu* menu) {
    SetTitleEnabled(menu, false);
}

void Menu_CheckItem(Menu* menu, uint16_t commandId, bool checked) {
    const int32_t position = Menu_FindItemByCommand(menu, commandId);
    if (position == 0) return;
    if (MenuItemRecord* record = MenuRecord_Find(menu->menuId, commandId)) record->mark = checked ? kMarkCheck : kMarkNone;
    SetMenuItemBitmaps(menu->handle, static_cast<UINT>(position - 1), MF_BYPOSITION, nullptr, nullptr);
    CheckMenuItem(menu->handle, static_cast<UINT>(position - 1), MF_BYPOSITION | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void Menu_SetItemMark(Menu* menu, uint16_t commandId, uint8_t mark) {
    const int32_t position = Menu_FindItemByCommand(menu, commandId);
    if (position == 0) return;
    const UINT at = static_cast<UINT>(position - 1);
    if (mark == kMarkNone || mark == kMarkCheck) {
        if (MenuItemRecord* record = MenuRecord_Find(menu->menuId, commandId)) record->mark = mark;
        SetMenuItemBitmaps(menu->handle, at, MF_BYPOSITION, nullptr, nullptr);
        if (CheckMenuItem(menu->handle, at, MF_BYPOSITION | (mark ? MF_CHECKED : MF_UNCHECKED)) == static_cast<DWORD>(-1))
            OSErr_RecordSystemError(ERROR_INVALID_PARAMETER, kSiteMarkCheck);
        return;
    }
    MenuItemRecord* record = MenuRecord_FindOrMake(menu, commandId);
    record->mark = mark;
    HBITMAP bitmap = Menu_MarkBitmap(mark);
    if (!SetMenuItemBitmaps(menu->handle, at, MF_BYPOSITION, nullptr, bitmap)) OSErr_FromLastError(kSiteMarkOther);
    CheckMenuItem(menu->handle, at, MF_BYPOSITION | MF_CHECKED);
}

uint8_t Menu_GetItemMark(const Menu* menu, uint16_t commandId) {
    if (!menu || commandId == 0) return kMarkNone;
    if (const MenuItemRecord* record = MenuRecord_Find(menu->menuId, commandId))
        if (record->mark != kMarkNone) return record->mark;
    const int32_t position = Menu_FindItemByCommand(menu, commandId);
    if (position == 0) return kMarkNone;
    return (RawState(menu->handle, position - 1) & MF_CHECKED) ? kMarkCheck : kMarkNone;
}

void Menu_SetItemCmd(Menu* menu, uint16_t commandId, uint8_t character) {
    if (!menu || character != 27) return;
    const int32_t position = Menu_FindItemByCommand(menu, commandId);
    if (position == 0) return;
    if (!menu->generatedSubmenu) {
        auto generated = std::make_unique<Menu>();
        generated->ownerData = menu->ownerData;
        generated->ownerDrawKind = menu->ownerDrawKind;
        generated->generated = 1;
        generated->handle = CreateMenu();
        if (!generated->handle) {
            OSErr_FromLastError(kSiteCommandCharacter);
            return;
        }
        generated->parent = menu->handle;
        menu->ownerData = 0;
        menu->generatedSubmenu = generated.release();
    }
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_SUBMENU;
    info.hSubMenu = menu->generatedSubmenu->handle;
    if (!SetMenuItemInfoA(menu->handle, static_cast<UINT>(position - 1), TRUE, &info))
        OSErr_FromLastError(kSiteCommandCharacterPopup);
}

void Menu_SetItemFullText(Menu* menu, uint16_t commandId, const std::string& text) {
    const int32_t position = Menu_FindItemByCommand(menu, commandId);
    if (position == 0) return;
    const UINT at = static_cast<UINT>(position - 1);
    if (MenuItemRecord* record = MenuRecord_Find(menu->menuId, commandId)) record->text = text;
    BOOL ok;
    if (text == "-") {
        ok = ModifyMenuA(menu->handle, at, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    } else if (IsOwnerDrawn(menu->handle, static_cast<int>(at))) {
        ok = TRUE; // the record holds the text that the draw routine shows
    } else {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        GetMenuItemInfoA(menu->handle, at, TRUE, &info);
        info.fMask = MIIM_FTYPE | MIIM_STRING;
        info.fType &= ~static_cast<UINT>(MFT_SEPARATOR);
        info.dwTypeData = const_cast<char*>(text.c_str());
        ok = SetMenuItemInfoA(menu->handle, at, TRUE, &info);
    }
    if (!ok) OSErr_FromLastError(kSiteSetText);
}

void Menu_SetItemText(Menu* menu, uint16_t commandId, const std::string& text) {
    std::string title = text;
    if (!title.empty() && title[0] == '\0') title.erase(0, 1);
    if (title != "-") {
        const int32_t position = Menu_FindItemByCommand(menu, commandId);
        if (position == 0) return;
        const std::string current = RawText(menu->handle, position - 1);
        size_t cut = current.find('\t');
        if (cut == std::string::npos) cut = current.find('\b');
        if (cut != std::string::npos) title += current.substr(cut);
    }
    Menu_SetItemFullText(menu, commandId, title);
}

std::string Menu_GetItemFullText(const Menu* menu, uint16_t commandId) {
    if (!menu) return {};
    if (const MenuItemRecord* record = MenuRecord_Find(menu->menuId, commandId)) return record->text;
    const int32_t position = Menu_FindItemByCommand(menu, commandId);
    return position ? RawText(menu->handle, position - 1) : std::string();
}

namespace {
// The command registry names a command by the text of the menu item that holds it.
[[maybe_unused]] const bool gCommandTextInstalled = [] {
    CommandHandler_Services().commandText = [](uint16_t commandId) {
        return Menu_GetItemText(Menu_FindByCommand(commandId), commandId);
    };
    return true;
}();
} // namespace

std::string Menu_GetItemText(const Menu* menu, uint16_t commandId) {
    return Menu_TitleOfText(Menu_GetItemFullText(menu, commandId));
}

uint16_t Menu_TrackPopup(HWND owner, Menu* menu, int32_t y, int32_t x, int32_t, bool rightButton) {
    if (!menu) return 0;
    menu->popupX = static_cast<int16_t>(x);
    menu->popupY = static_cast<int16_t>(y);
    Menu_CalcItemSize(menu);
    RECT work{};
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0))
        OSErr_FromLastError(kSiteMenuWorkArea);
    else if (x + menu->ownerDrawWidth > work.right)
        x = work.right - menu->ownerDrawWidth;
    if (Menu* generated = menu->generatedSubmenu) {
        generated->popupX = static_cast<int16_t>(x);
        generated->popupY = static_cast<int16_t>(y);
        generated->ownerDrawWidth = menu->ownerDrawWidth;
        generated->ownerDrawHeight = menu->ownerDrawHeight;
    }
    if (!TrackPopupMenu(menu->handle, rightButton ? TPM_RIGHTBUTTON : TPM_LEFTBUTTON, x, y, 0, owner, nullptr))
        OSErr_FromLastError(kSiteCreatePopup);
    uint16_t command = menu->lastCommand;
    MSG message{};
    if (PeekMessageA(&message, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE)) command = LOWORD(message.wParam);
    menu->lastCommand = 0;
    return command;
}

// --- Item attribute records -----------------------------------------------------------------------------

MenuItemRecord* MenuRecord_Find(int16_t menuId, uint16_t commandId) {
    for (MenuItemRecord& record : g_records)
        if (record.menuId == menuId && record.commandId == commandId) return &record;
    return nullptr;
}

MenuItemRecord* MenuRecord_FindOrMake(const Menu* menu, uint16_t commandId) {
    if (MenuItemRecord* record = MenuRecord_Find(menu->menuId, commandId)) return record;
    MenuItemRecord record;
    record.menuId = menu->menuId;
    record.commandId = commandId;
    const int32_t position = Menu_FindItemByCommand(menu, commandId);
    if (position) record.text = RawText(menu->handle, position - 1); // the whole text, however long
    g_records.push_front(std::move(record));
    return &g_records.front();
}

bool MenuRecord_AnyIcon(int16_t menuId) {
    return std::any_of(g_records.begin(), g_records.end(),
                       [&](const MenuItemRecord& r) { return r.menuId == menuId && r.iconId != 0; });
}

// --- Dynamic ids ------------------------------------------------------------------------------------------

uint16_t Menu_AllocCommandId() {
    auto& freed = CommandPool();
    if (!freed.empty()) {
        const uint16_t id = freed.back();
        freed.pop_back();
        return id;
    }
    if (NextCommand() > kLastDynamicCommand) return 0;
    return NextCommand()++;
}

void Menu_FreeCommandId(uint16_t id) {
    if (id < kFirstDynamicCommand || id > kLastDynamicCommand) return;
    auto& freed = CommandPool();
    if (std::find(freed.begin(), freed.end(), id) == freed.end()) freed.push_back(id);
}

int16_t Menu_AllocMenuId() {
    auto& freed = MenuPool();
    if (!freed.empty()) {
        const int16_t id = freed.back();
        freed.pop_back();
        return id;
    }
    if (NextMenu() > kLastDynamicMenu) return 0;
    return NextMenu()++;
}

void Menu_FreeMenuId(int16_t id) {
    if (id < kFirstDynamicMenu || id > kLastDynamicMenu) return;
    auto& freed = MenuPool();
    if (std::find(freed.begin(), freed.end(), id) == freed.end()) freed.push_back(id);
}

void Menu_ResetIdPools() {
    CommandPool().clear();
    MenuPool().clear();
    NextCommand() = kFirstDynamicCommand;
    NextMenu() = kFirstDynamicMenu;
}
