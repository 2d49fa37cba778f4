// The program's menu set: every Menu made from the MENU resources when the frame window is made,
// the menu bar built from them, the submenus hung under their holder items, the context popups,
// and the frame's handling of the menu messages.
#pragma once

#include <windows.h>

#include <cstdint>

#include "app/MenuAccess.h"
#include "app/MenuSetServices.h"
#include "ole/Menu.h"


// Makes every menu; false (and the menus made so far destroyed) when one cannot be made.
bool Menus_CreateAll();
// The menu of a program menu id (the roles above), none before Menus_CreateAll.
Menu* Menus_Get(int16_t menuId);
// Makes the menu id stand for another menu (a copy of the program's menu); answers the menu it
// stood for.
Menu* Menus_SetRole(int16_t menuId, Menu* menu);

// Gives the frame its menu bar and menus, removes the property command when the property library
// is missing, sets the start-up check marks of 91, 226 and 227 and takes the frame's menu
// messages. False when the menus cannot be made: start-up then fails and the program leaves
// through the Exit command.
bool Menus_Install();
// Makes the Window menu the MDI client's window menu, under which the document windows are listed.
void Menus_AttachWindowMenu();
// Takes the menus away again (tests; the exit procedure does it at the end of the program).
void Menus_Uninstall();
