// The pictures of the colour, style and command palettes' buttons, drawn by code into the item's
// rectangle on the palette face colour: colour swatches, text styles, justifications, the
// alignment and ordering of objects and the file, edit and view commands.
#pragma once

#include <windows.h>

#include <cstdint>

// A swatch: the colour filling the rectangle inset by 3 pixels, outlined in grey.
void CommandPicture_DrawSwatch(HDC dc, const RECT& rect, COLORREF colour);
void CommandPicture_Draw(int32_t item, HDC dc, const RECT& rect);
