// The pictures of the tool palettes' items, drawn by code: bonds, rings, arrows, orbitals,
// shapes, brackets and symbols, each into the item's rectangle on the palette face colour.
#pragma once

#include <windows.h>

#include <cstdint>

void ToolPicture_Draw(int32_t item, HDC dc, const RECT& rect);
