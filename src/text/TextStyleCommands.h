// The text style commands of the Style, Size and Text menus and the operations behind them.
#pragma once

#include <cstdint>

#include "framework/portable/Color.h"
#include "framework/portable/Status.h"

class Document;
class SVText;
struct VwPalette;

// The face state: the common face of the selection, toggled by each face command.
uint8_t& Text_FaceState();

// Faces 128 Plain, 129 Bold, 130 Italic, 131 Underline, 134 Subscript, 135 Superscript, 136 Formula.
void Cmd_TextFace(Document* document, uint16_t id);
// Sizes 144-150 and 152; 640 for a size outside 1 to 999 points.
OSErr Cmd_TextSize(Document* document, uint16_t id);
// A size in document units for the edited text or the selected texts; 640 when out of range.
OSErr Text_ApplySize(Document* document, double size);
// Justifications 259 Left, 260 Centre, 261 Right, 262 Full, 263 Stacked Above, 264 Automatic.
void Cmd_TextJustification(Document* document, uint16_t id);
void Text_SetJustification(SVText* text, int32_t justification);

// Mask bits 1 font, 2 face (through the face state), 4 size, 8 colour index. With a text being
// edited the change goes to its engine; otherwise to every selected caption and label with
// undo, asking (alert 634) to change the label settings too when every label is selected.
void Document_ApplyTextStyle(Document* document, uint32_t mask, int16_t font, uint8_t face, double size,
                             int16_t color, bool ask);
void Text_ApplyStyleToEditor(Document* document, uint32_t mask, int16_t font, uint8_t face, double size,
                             const RGBColor& color);
void Document_SetColor(Document* document, int16_t index);
// The palette entry from index 3 on that holds the colour, else a new last entry with it.
int16_t Text_FindOrAppendColor(VwPalette* palette, const RGBColor& color, bool& reused);

// Registers the command handlers (start-up).
void TextStyleCommands_Register();
