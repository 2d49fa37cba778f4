// The program's menus as the layers below the shell read and mark them: a menu found by the role
// the menu set gave it, by its id or by a command it holds, an item's text and position, its mark
// and whether it can be chosen, the items a palette adds and removes, and the pass that brings
// them up to date. The shell installs the entries when it makes its menus; until then no menu is
// found, and the operations on none do nothing and answer "" or 0.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

class Document;
class Menu;
class VwFileSpec;

// Menu ids of the program's menus (their MENU resource ids).
enum MenuId : int16_t {
    kMenuHelp = 1,
    kMenuFile = 2,
    kMenuEdit = 3,
    kMenuView = 4,
    kMenuFont = 5,
    kMenuStyle = 6,
    kMenuSize = 7,
    kMenuOpenSpecial = 8,
    kMenuAlign = 9,
    kMenuCurves = 10,
    kMenuColor = 11,
    kMenuObject = 12,
    kMenuText = 13,
    kMenuApplyObjectSettings = 14,
    kMenuWindow = 15,
    kMenuDistribute = 17,
    kMenuCopyAs = 18,
    kMenuPasteSpecial = 19,
    kMenuStructure = 20,
    kMenuOtherToolBars = 24,
    kMenuAddFrame = 25,
    kMenuApplyDocumentSettings = 28,
    kMenuMolecule = 85,
    kMenuGenericLabel = 88,
    kMenuGroupPopup = 99,
    kMenuToolBars = 105,
};

constexpr uint8_t kMarkNone = 0;
constexpr uint8_t kMarkCheck = 18;
constexpr uint8_t kMarkMixed = 187;

struct MenuAccessServices {
    Menu* (*byRole)(int16_t menuId) = nullptr;        // the menu set's menu of the id
    Menu* (*byId)(int16_t menuId) = nullptr;          // any menu of the id
    // The menu holding the command, among the window's menus when one is given.
    Menu* (*byCommand)(uint16_t commandId, HWND window) = nullptr;
    std::string (*itemText)(const Menu* menu, uint16_t commandId) = nullptr;
    int32_t (*itemPosition)(const Menu* menu, uint16_t commandId) = nullptr; // 1-based, 0 when absent
    void (*setItemMark)(Menu* menu, uint16_t commandId, uint8_t mark) = nullptr;
    void (*enableItem)(Menu* menu, uint16_t commandId) = nullptr;
    void (*disableItem)(Menu* menu, uint16_t commandId) = nullptr;
    void (*checkItem)(Menu* menu, uint16_t commandId, bool checked) = nullptr;
    int32_t (*countItems)(const Menu* menu) = nullptr;
    uint16_t (*itemCommandAt)(const Menu* menu, int32_t position) = nullptr; // 0 for separators, submenus
    bool (*isSeparator)(const Menu* menu, int32_t position) = nullptr;
    void (*setItemText)(Menu* menu, uint16_t commandId, const std::string& text) = nullptr;
    // Inserts before the 1-based position (0: appended); "-" is a separator.
    void (*insertItem)(Menu* menu, const std::string& text, uint16_t commandId, int32_t position) = nullptr;
    void (*deleteItemAt)(Menu* menu, int32_t position) = nullptr;
    uint16_t (*allocCommandId)() = nullptr; // a command id for an item made at run time, 0 when none is left
    void (*freeCommandId)(uint16_t commandId) = nullptr;
    void (*update)(Document* document) = nullptr; // the menu pass, when the menus are stale
    // Puts a file just opened or saved at the head of the File menu's recent files.
    void (*addRecentFile)(const VwFileSpec& spec) = nullptr;
};
MenuAccessServices& MenuAccess_Services();

Menu* MenuAccess_ByRole(int16_t menuId);
Menu* MenuAccess_ById(int16_t menuId);
Menu* MenuAccess_ByCommand(uint16_t commandId, HWND window = nullptr);
std::string MenuAccess_ItemText(const Menu* menu, uint16_t commandId);
int32_t MenuAccess_ItemPosition(const Menu* menu, uint16_t commandId);
void MenuAccess_SetItemMark(Menu* menu, uint16_t commandId, uint8_t mark);
void MenuAccess_EnableItem(Menu* menu, uint16_t commandId);
void MenuAccess_DisableItem(Menu* menu, uint16_t commandId);
void MenuAccess_CheckItem(Menu* menu, uint16_t commandId, bool checked);
int32_t MenuAccess_CountItems(const Menu* menu);
uint16_t MenuAccess_ItemCommandAt(const Menu* menu, int32_t position);
bool MenuAccess_IsSeparator(const Menu* menu, int32_t position);
void MenuAccess_SetItemText(Menu* menu, uint16_t commandId, const std::string& text);
void MenuAccess_InsertItem(Menu* menu, const std::string& text, uint16_t commandId, int32_t position);
void MenuAccess_DeleteItemAt(Menu* menu, int32_t position);
uint16_t MenuAccess_AllocCommandId();
void MenuAccess_FreeCommandId(uint16_t commandId);
void MenuAccess_Update(Document* document);
void MenuAccess_AddRecentFile(const VwFileSpec& spec);

// The title part of an item text: cut at the first tab or backspace, trailing blanks removed.
std::string Menu_TitleOfText(const std::string& fullText);
