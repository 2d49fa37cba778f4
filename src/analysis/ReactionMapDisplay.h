// Map numbers on screen and in PostScript: a mapped atom of a shown map carries its number in a
// small rounded frame beside it, grey for automatic pairs and in the atom's colour for manual ones.
#pragma once

#include "framework/portable/Geometry.h"

class SVAtom;
class PostScriptSink;
class VwPort;

// The drawing has a map that is shown (its display flag or the "Display Reaction Mapping"
// preference) and the atom's number is above 0.
bool ReactionMap_HasVisibleNumber(const SVAtom& atom);
// The number's box in document coordinates: the text rectangle grown by 3 pixel units.
DRect ReactionMap_NumberBox(const SVAtom& atom);
// The number's box while it is shown, else the atom's own bounds.
DRect ReactionMap_NumberBounds(const SVAtom& atom);
// Draws the frame and the digits into the port when the number is shown.
void ReactionMap_DrawNumber(const SVAtom& atom, VwPort* port);
// Writes the frame and then the digits to a PostScript sink when the number is shown, both in
// the atom's colour whatever the kind of pair.
void ReactionMap_WriteNumberPS(const SVAtom& atom, PostScriptSink* sink);
// One pixel unit: document units per screen pixel at 100 %.
double ReactionMap_PixelUnit();
