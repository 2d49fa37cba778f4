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

// WM_MEASUREITEM and WM_DRAWITEM of menu items; false when the item is not one of ours.
bool Menus_OnMeasureItem(MEASUREITEMSTRUCT& measure);
bool Menus_OnDrawItem(const DRAWITEMSTRUCT& draw);
