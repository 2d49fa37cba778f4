// The engine's menus as read-only automation objects: the one menu bar of the control's engine,
// its menus and their items. Scripts read captions, states and command ids and run an item's
// command; nothing can be added, removed or renamed.
#pragma once

#include <oaidl.h>

IDispatch* Make_MenuBars();
