// The menu layer over the frame's Win32 menus: menus addressed by menu id and title, items by
// 16-bit command ids unique across menus (or 1-based positions), mark characters, submenus hung
// under items, the menu bar, popup tracking, the per-item attribute records, and the automation
// add-ins that refresh their items before menus are shown.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "app/MenuAccess.h"
#include "framework/portable/Color.h"
#include "ole/Menu.h"

constexpr char kShortcutMark = '\b';

// --- Lookup ------------------------------------------------------------------------------------
Menu* Menu_FindByHandle(HMENU handle);
// Id 0 gives none. With a window: its menu bar in position order, depth first; without: the
// menu list, each menu's items from last to first.
Menu* Menu_FindByCommand(uint16_t commandId, HWND window = nullptr);
Menu* Menu_FindById(int16_t menuId);
int32_t Menu_FindItemByCommand(const Menu* menu, uint16_t commandId); // 1-based, 0 when absent
uint16_t Menu_GetItemCommand(const Menu* menu, int32_t position);     // 0 for separators, submenus
int32_t Menu_CountItems(const Menu* menu);
bool Menu_IsSeparator(const Menu* menu, int32_t position);
int16_t Menu_GetKind(const Menu* menu);
std::string Menu_GetTitle(const Menu* menu);
int32_t Menu_GetTitlePosition(const Menu* menu);
int32_t Menu_GetHelpId(const Menu* menu); // menu id + 0x3100
bool Menu_AcceptsAddedItems(const Menu* menu);

// --- Creation and structure --------------------------------------------------------------------
Menu* Menu_Load(int16_t resourceId);
Menu* Menu_Create(int16_t menuId, const std::string& title);
// Mode -1: submenu of every item with the command id; 0: appended to the bar; > 0: before the
// bar's menu of that id (appended when there is none).
void Menu_AttachSubmenu(Menu* menu, int32_t mode, uint16_t commandId);
int32_t Menu_AppendSubmenu(Menu* menu, Menu* submenu, int32_t position); // 0, or -1 without an id
void Menu_RemoveSubmenu(Menu* menu, Menu* submenu);
void MenuBar_Create(HWND frame);
HMENU MenuBar_Handle();
void MenuBar_RemoveMenu(int32_t position);
void MenuBar_Draw();
void Menu_Destroy(Menu* menu);
void Menu_DestroySubmenus(HMENU handle);
void Menus_DisposeAll();

// --- Items -------------------------------------------------------------------------------------
void Menu_InsertItem(Menu* menu, const std::string& text, uint16_t commandId, int32_t position);
void Menu_DeleteItem(Menu* menu, uint16_t commandId);
void Menu_DeleteItemAt(Menu* menu, int32_t position);
void Menu_EnableItem(Menu* menu, uint16_t commandId);
void Menu_DisableItem(Menu* menu, uint16_t commandId);
void Menu_SetItemEnabled(Menu* menu, uint16_t commandId, bool enabled);
bool Menu_IsItemEnabled(const Menu* menu, uint16_t commandId);
void Menu_EnableAll(Menu* menu);
void Menu_DisableAll(Menu* menu);
void Menu_EnableTitle(Menu* menu);
void Menu_DisableTitle(Menu* menu);
void Menu_CheckItem(Menu* menu, uint16_t commandId, bool checked);
void Menu_SetItemMark(Menu* menu, uint16_t commandId, uint8_t mark);
uint8_t Menu_GetItemMark(const Menu* menu, uint16_t commandId);
void Menu_SetItemCmd(Menu* menu, uint16_t commandId, uint8_t character);
void Menu_SetItemText(Menu* menu, uint16_t commandId, const std::string& text);
void Menu_SetItemFullText(Menu* menu, uint16_t commandId, const std::string& text);
std::string Menu_GetItemText(const Menu* menu, uint16_t commandId);
std::string Menu_GetItemFullText(const Menu* menu, uint16_t commandId);
uint16_t Menu_TrackPopup(HWND owner, Menu* menu, int32_t y, int32_t x, int32_t unused, bool rightButton);

// --- Item attribute records (marks, colours, icons) ---------------------------------------------
struct MenuItemRecord {
    int16_t menuId = 0;
    uint16_t commandId = 0;
    HICON icon = nullptr;
    int16_t iconId = 0;
    COLORREF color = 0;
    uint8_t mark = 0;
    std::string text; // the item's whole text: owner-drawn items have none of their own
};
MenuItemRecord* MenuRecord_Find(int16_t menuId, uint16_t commandId);
MenuItemRecord* MenuRecord_FindOrMake(const Menu* menu, uint16_t commandId);
bool MenuRecord_AnyIcon(int16_t menuId);

// --- Dynamic ids ---------------------------------------------------------------------------------
// Command ids 4096 to 8191 for items made at run time and menu ids 180 to 255 for menus made at
// run time; the most recently freed id is handed out first; 0 when a pool is used up.
uint16_t Menu_AllocCommandId();
void Menu_FreeCommandId(uint16_t id);
int16_t Menu_AllocMenuId();
void Menu_FreeMenuId(int16_t id);
// Empties both pools (tests).
void Menu_ResetIdPools();

// --- Automation add-ins --------------------------------------------------------------------------
// The registered add-ins run only when their key's "Enabled" value is not 0 (absent counts as
// enabled), so that a user can switch one off without unregistering it.
void AddIns_Setup();
void AddIns_UpdateMenus();
void AddIns_ReleaseAll();
size_t AddIns_Count();
// The add-in key under HKCU or HKLM; tests point it elsewhere.
std::string& AddIns_KeyName();
// The application object handed to the add-ins (none until the automation layer sets it).
IDispatch*& AddIns_ApplicationObject();
