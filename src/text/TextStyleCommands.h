// The text style commands of the Style, Size and Text menus and the operations behind them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/portable/Color.h"
#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class Document;
class SVObject;
class UndoCommand;
class SVText;
struct VwPalette;

// The face state: the common face of the selection, toggled by each face command.
uint8_t& Text_FaceState();

// Faces 128 Plain, 129 Bold, 130 Italic, 131 Underline, 134 Subscript, 135 Superscript, 136 Formula.
void Cmd_TextFace(Document* document, uint16_t id);
// Sizes 144-150 and 152 from their item texts, 151 through the Font Size dialog (-128 when it
// is cancelled); 640 for a size outside 1 to 999 points.
OSErr Cmd_TextSize(Document* document, uint16_t id);
// A Font menu item: its text names the font given to the edited text or the selected texts.
void Cmd_TextFont(Document* document, uint16_t id);
// The same for a font name; false (nothing changes) when the font manager does not know it.
bool Text_ApplyFontNamed(Document* document, const std::string& name);
// The size of a Size menu item in document units (the number of its text).
double Text_SizeOfMenuItem(uint16_t id);
// The last size or line height chosen.
double& Text_LastStyleValue();
// Adds to the description the Style item's title when the face turns the bits on ("not " and
// the title when it turns them off) against the document's label face.
void Text_DescribeFaceChange(Document* document, std::string& description, uint8_t face, uint8_t bits,
                             uint16_t item);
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
// Colour 208 (the first colour item, index 3) and the Colour menu's other items (position + 2);
// 209 picks a colour, reusing its palette entry (with a beep) or appending one.
void Cmd_Color(Document* document, uint16_t id);
// The colour of the selected objects (texts through their runs), else of the edited text.
void Document_SetColor(Document* document, int16_t index);
// Grows r by other; a rectangle of four zeros is empty. True when the result is not empty.
bool Rect_UnionInt(Rect& r, const Rect& other);
// The editing layer's colour record of an object (222); none: nothing is posted.
using TextObjectRecordFactory = std::unique_ptr<UndoCommand> (*)(SVObject* object);
TextObjectRecordFactory& Text_ColorRecord();
// The Line Spacing dialog (265): a beep when no text is edited or selected.
void Cmd_LineSpacing(Document* document);
// 0 variable, 1 automatic, 2 or more a fixed height, for the edited text or every selected one.
void Document_SetTextLineHeight(Document* document, int32_t value);
// The palette entry from index 3 on that holds the colour, else a new last entry with it.
int16_t Text_FindOrAppendColor(VwPalette* palette, const RGBColor& color, bool& reused);

// Registers the command handlers (start-up).
void TextStyleCommands_Register();
