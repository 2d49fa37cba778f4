// Port helpers of the graphics layer beside the colour of an object (drawing/GraphicServices.h):
// the fore colour that stands out against the drawing's background, and a bevelled frame.
#pragma once

#include "framework/portable/Geometry.h"

class VwPort;

// On a port deeper than 1 bit with a palette: the back colour becomes palette entry 2 and the
// fore colour entry 1 when that background is dark (its brightest channel below 32769), entry 0
// otherwise. A 1-bit port or one without a palette is left alone.
void Port_SelectBackgroundColor(VwPort* port);

enum BevelStyle : int32_t { kBevelRaised = 0, kBevelSunken = 1 };

// A frame of pixels with its left and top edges in one colour and its right and bottom edges in
// the other: light then dark when raised, dark then light when sunken, both in the port's fore
// colour for any other style. The edge colours are the dialogs' (white and 144 grey).
void Port_DrawBevel(VwPort* port, int32_t style, const Rect& r);
