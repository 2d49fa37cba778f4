// Colour tables (relocatable blocks in the layout of the "clut" resource) and palettes (a
// Windows logical palette coupled with its own colour table), and the system colour chooser.
#pragma once

#include <windows.h>

#include "framework/Handle.h"
#include "framework/portable/Color.h"

#include <cstdint>

// Block layout, little-endian: seed (4 bytes), flags (2), last index (2, signed), then 8 bytes an
// entry: value, red, green, blue (2 each).
using VwColorTable = VwHandle*;

constexpr uint32_t kColorTableHeaderSize = 8;
constexpr uint32_t kColorTableEntrySize = 8;

// A new zero-filled table of count entries; none when memory fails.
VwColorTable ColorTable_New(int32_t count);
void ColorTable_Dispose(VwColorTable table);
// Last index + 1; 0 for none.
int32_t ColorTable_GetCount(VwColorTable table);
// Last index = count - 1; the block is resized to hold count entries and one more.
void ColorTable_SetCount(VwColorTable table, int32_t count);
RGBColor& ColorTable_GetEntry(VwColorTable table, int32_t index, RGBColor& out);
void ColorTable_SetEntry(VwColorTable table, int32_t index, RGBColor color); // the value word is left
// Entries after index move down by one; the block shrinks to the new count.
void ColorTable_DeleteEntry(VwColorTable table, int32_t index);
// The destination takes the source's count, then its header and entries.
void ColorTable_Copy(VwColorTable source, VwColorTable destination);

// A Windows palette and its own colour table holding the same colours; owns both.
struct VwPalette {
    HPALETTE palette = nullptr;
    uint16_t count = 0;
    VwColorTable table = nullptr;
};

// count entries from the table's colours (black without one); the palette's own table copies the
// input's header and entries (as many as the input has).
VwPalette* Palette_New(int32_t count, VwColorTable table);
void Palette_Dispose(VwPalette* palette);
int32_t Palette_GetCount(const VwPalette* palette);
void Palette_Resize(VwPalette* palette, int32_t count);
// An index outside 0..count - 1 reads entry 0; no palette gives black.
RGBColor& Palette_GetEntry(const VwPalette* palette, int32_t index, RGBColor& out);
void Palette_SetEntry(VwPalette* palette, int32_t index, const RGBColor& color);
void Palette_SetColorTable(VwColorTable table, VwPalette* palette);
void Palette_GetColorTable(const VwPalette* palette, VwColorTable out);

class VwPort;
// Runs the system colour chooser owned by the port's window; true and the choice in out when the
// user chose a colour (out is left alone otherwise). Its Help button and F1 show the chooser's
// help topic through the frame, as for the other system dialogs.
bool Color_Pick(VwPort* port, const RGBColor& in, RGBColor& out);
// Keyboard hook of the chooser and of the page setup dialog: F1 while the frame window is disabled
// posts the Help button's command (1038) to the active window.
LRESULT CALLBACK Color_PickerKeyHook(int code, WPARAM wParam, LPARAM lParam);
