// The program's menu model: a Menu owns one Win32 menu and a collection of MenuItem, one per
// Win32 item in the same order; every Menu is on one process-wide list, newest first. The shell
// builds the frame's menus from these objects; the automation face is built on them.
#pragma once

#include <windows.h>

#include <oaidl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One item of a menu: built-in (from resources and program code) or added by an automation
// client, with the client's object (one reference held) or none.
class MenuItem {
public:
    MenuItem(bool builtIn, IDispatch* owner);
    ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    bool IsBuiltIn() const { return builtIn_ != 0; }
    IDispatch* Owner() const { return owner_; }

private:
    int32_t builtIn_;
    IDispatch* owner_;
};

using MenuDrawRoutine = void (*)(const DRAWITEMSTRUCT& item);

class Menu {
public:
    static constexpr size_t kMaxTitle = 39;

    Menu();  // links the menu in at the head of the list
    ~Menu(); // unlinks it (the Win32 menu is the owner's to destroy)
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // Fills the menu from MENU resource `number` of the program: the first entry's text is the
    // title and its submenu the menu; one built-in item per entry; a first entry "Empty" is a
    // placeholder and is deleted. False when the resource cannot be loaded.
    bool LoadFromResource(int16_t number);
    // Inserts a Win32 item before the 1-based position (0 appends); "-" is a greyed separator.
    // The MenuItem is inserted at the same place even when the Win32 call fails.
    void InsertItem(const std::string& text, uint16_t commandId, int32_t position, bool addedByClient,
                    IDispatch* owner);
    // Removes the MenuItem at a 1-based position (the Win32 item is the caller's).
    void EraseItem(int32_t position);
    // Sets the parent handle; with none, the menu leaves the bar's collection.
    void AttachToBar(HMENU parent);
    // The Win32 text of the item at a 1-based position (up to 255 characters).
    std::string ItemText(int32_t position) const;
    // The text without its first "&", cut before a backspace or tab with the blanks before removed.
    std::string ItemLabel(int32_t position) const;
    // Menu numbers below 180 or from 256 on belong to the program.
    bool IsBuiltIn() const { return menuId < 180 || menuId >= 256; }
    MenuItem* ItemAt(int32_t position) const; // 1-based; none outside

    HMENU handle = nullptr;
    std::string title;
    int16_t menuId = 0;
    HMENU parent = nullptr;
    int16_t ownerDrawWidth = 0;
    int16_t ownerDrawHeight = 0;
    int16_t ownerDrawKind = 0; // 0 text, 1 icon items, 2 colour items
    MenuDrawRoutine drawRoutine = nullptr;
    Menu* next = nullptr;
    uint8_t generated = 0;
    uint16_t lastCommand = 0;
    int32_t ownerData = 0;
    int16_t popupX = 0;
    int16_t popupY = 0;
    Menu* generatedSubmenu = nullptr;
    std::vector<std::unique_ptr<MenuItem>> items;
};

// The first menu of the process-wide list (newest first).
Menu* Menu_ListHead();
// The menus of the menu bar in bar order.
std::vector<Menu*>& Menus_Current();
