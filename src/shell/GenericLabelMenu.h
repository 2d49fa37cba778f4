// The "Insert Generic Label" submenu of the atom popups: one item a line of the generic-labels
// file (read once a run), which gives the selected atoms that label.
#pragma once

#include <string>

// Fills the menu on its first call; on every call its items follow "Atom Properties...".
void GenericLabelMenu_Build();
// The file the menu is read from; empty: the items folder's "Generic Nicknames.txt".
std::string& GenericLabelMenu_Path();
// Empties the menu and forgets its items (the menu is read again on the next call; tests).
void GenericLabelMenu_Reset();
