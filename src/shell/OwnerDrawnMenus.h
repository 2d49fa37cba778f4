// Menu decorations beyond plain Win32 items: mark characters other than the check mark drawn as
// the item's checked bitmap, colour swatch items and icon items, both owner-drawn with their
// attribute record as item data; and the frame's answers to the measuring and drawing messages.
#pragma once

#include <windows.h>

#include "framework/portable/Color.h"
#include "ole/Menu.h"

void Menu_SetItemColor(Menu* menu, uint16_t commandId, const RGBColor& color);
RGBColor Menu_GetItemColor(const Menu* menu, uint16_t commandId);
void Menu_SetItemPicture(Menu* menu, uint16_t commandId, int16_t iconId);
void Menu_CalcItemSize(Menu* menu);
HBITMAP Menu_MarkBitmap(uint8_t mark);
void Menu_DrawColorItem(const DRAWITEMSTRUCT& item);
void Menu_DrawPictureItem(const DRAWITEMSTRUCT& item);
void OwnerDrawn_DisposeMarkBitmaps();

// A menu that another program's window shows (a drawing's menu merged into a container's menu bar
// while it is active in place): that window, not the program, gets the measuring and drawing
// messages of its items, so the menu's pictures and colour swatches become bitmaps beside the
// items' texts, which the system draws. Marking a menu gives the items the program draws in its
// own menu of that id their bitmap form at once; later pictures and colours take it too.
void Menu_SetDrawnBySystem(Menu* menu, bool bySystem);

// WM_MEASUREITEM and WM_DRAWITEM of menu items; false when the item is not one of ours.
bool Menus_OnMeasureItem(MEASUREITEMSTRUCT& measure);
bool Menus_OnDrawItem(const DRAWITEMSTRUCT& draw);
