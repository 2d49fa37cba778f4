// The menus' entries for the layers below the shell.
#include "app/MenuAccess.h"

// Forwards menu requests through one table of function pointers, made on the first call and shared
// by the whole program. Each wrapper reads its entry afresh, so an entry installed later takes
// effect from the next call. Wrappers that are given a menu test it as well as the entry, so the
// result of a failed lookup can be passed straight on. The title helper at the end works on text
// alone and needs no entry.
MenuAccessServices& MenuAccess_Services() {
    static MenuAccessServices services;
    return services;
}

Menu* MenuAccess_ByRole(int16_t menuId) {
    auto find = MenuAccess_Services().byRole;
    return find ? find(menuId) : nullptr;
}

Menu* MenuAccess_ById(int16_t menuId) {
    auto find = MenuAccess_Services().byId;
    return find ? find(menuId) : nullptr;
}

Menu* MenuAccess_ByCommand(uint16_t commandId, HWND window) {
    auto find = MenuAccess_Services().byCommand;
    return find ? find(commandId, window) : nullptr;
}

std::string MenuAccess_ItemText(const Menu* menu, uint16_t commandId) {
    auto text = MenuAccess_Services().itemText;
    return menu && text ? text(menu, commandId) : std::string();
}

int32_t MenuAccess_ItemPosition(const Menu* menu, uint16_t commandId) {
    auto position = MenuAccess_Services().itemPosition;
    return menu && position ? position(menu, commandId) : 0;
}

void MenuAccess_SetItemMark(Menu* menu, uint16_t commandId, uint8_t mark) {
    if (auto set = MenuAccess_Services().setItemMark; menu && set) set(menu, commandId, mark);
}

void MenuAccess_EnableItem(Menu* menu, uint16_t commandId) {
    if (auto enable = MenuAccess_Services().enableItem; menu && enable) enable(menu, commandId);
}

void MenuAccess_DisableItem(Menu* menu, uint16_t commandId) {
    if (auto disable = MenuAccess_Services().disableItem; menu && disable) disable(menu, commandId);
}

void MenuAccess_CheckItem(Menu* menu, uint16_t commandId, bool checked) {
    if (auto check = MenuAccess_Services().checkItem; menu && check) check(menu, commandId, checked);
}

// The 0 for no menu lets a loop over the positions end before its first step.
int32_t MenuAccess_CountItems(const Menu* menu) {
    auto count = MenuAccess_Services().countItems;
    return menu && count ? count(menu) : 0;
}

uint16_t MenuAccess_ItemCommandAt(const Menu* menu, int32_t position) {
    auto command = MenuAccess_Services().itemCommandAt;
    return menu && command ? command(menu, position) : 0;
}

bool MenuAccess_IsSeparator(const Menu* menu, int32_t position) {
    auto separator = MenuAccess_Services().isSeparator;
    return menu && separator && separator(menu, position);
}

void MenuAccess_SetItemText(Menu* menu, uint16_t commandId, const std::string& text) {
    if (auto set = MenuAccess_Services().setItemText; menu && set) set(menu, commandId, text);
}

void MenuAccess_InsertItem(Menu* menu, const std::string& text, uint16_t commandId, int32_t position) {
    if (auto insert = MenuAccess_Services().insertItem; menu && insert) insert(menu, text, commandId, position);
}

void MenuAccess_DeleteItemAt(Menu* menu, int32_t position) {
    if (auto remove = MenuAccess_Services().deleteItemAt; menu && remove) remove(menu, position);
}

// Without an entry the answer is 0, the same as when no id is left, so callers need one test for
// both.
uint16_t MenuAccess_AllocCommandId() {
    auto alloc = MenuAccess_Services().allocCommandId;
    return alloc ? alloc() : 0;
}

void MenuAccess_FreeCommandId(uint16_t commandId) {
    // The local name hides the C library's free within this statement; the call goes to the
    // installed entry.
    if (auto free = MenuAccess_Services().freeCommandId) free(commandId);
}

void MenuAccess_Update(Document* document) {
    if (auto update = MenuAccess_Services().update) update(document);
}

void MenuAccess_AddRecentFile(const VwFileSpec& spec) {
    if (auto add = MenuAccess_Services().addRecentFile) add(spec);
}

std::string Menu_TitleOfText(const std::string& fullText) {
    // With neither byte present find_first_of gives npos, and substr then takes the whole text.
    std::string text = fullText.substr(0, fullText.find_first_of("\t\b"));
    // "Open  \tCtrl+O" is cut to "Open  " and ends as "Open"; a text of blanks alone ends empty,
    // where the first test keeps back() from being called.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}
