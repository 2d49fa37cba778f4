// Drawing laid-out texts: each character at its own place in its run's font, text too small to
// read as a grey bar, and the 1-bit hit mask that a text is rendered into once and then copied
// onto the window in its colour (also used to hit test and erase it).
#pragma once

#include "framework/portable/BitMapRecord.h"

class SVAtomLabel;
class SVText;
class SVTextLayout;
struct LabelMask;
class VwPort;

// Draws the layout's lines into the port (pixels through the text's view transform).
void TextLayout_DrawLines(SVTextLayout& layout, VwPort* port, bool withColor);

// Describes the hit mask as a 1-bit bitmap over the text's pixel bounds (or, keeping its size,
// over the stored mask's size); true when the stored mask fits, else the mask is made anew.
bool Text_PrepareHitMask(SVText* text, VwBitMap& bitmap, bool keepSize);
// Renders the text into its hit mask and tightens its frame box to the ink.
void Text_RenderHitMask(SVText* text, SVTextLayout& layout, VwPort* windowPort);
// Draws the text by copying its mask onto the port in the text's colour.
void Text_BlitHitMask(SVText* text, VwPort* port, const VwBitMap& bitmap);

// Clears exactly the text's pixels from the port through its hit mask.
void Text_EraseWithHitMask(SVText* text, VwPort* port);

// The hit mask of an atom's label for bond clipping, the label laid out first when it has
// none; false for a label without ink. Installed as the bonds' label mask source.
bool Text_LabelMask(SVAtomLabel* label, LabelMask& out);

// The full layout and drawing pass: installed as the text layer's layout pass.
void Text_DrawingPass(SVText* text, VwPort* port, bool forced);
