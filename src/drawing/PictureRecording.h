// The picture of a selection: a picture record opened on the drawing's port at a chosen
// resolution, framed by the selection's bounds, into which the caller then draws the selection.
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"

class SVDrawing;
class SvSelection;
struct VwPict;

// Sets the drawing's scale for the resolution (dots per inch; 600 gives 8 units a pixel), opens a
// new picture on the drawing's port over the selection's device bounds, clips the port to them
// and sets the picture-recording flag. The selection's document bounds go to bounds when given
// and, as the picture's extent, with the picture. None when no picture could be opened. The
// caller draws, closes the picture, clears the flag and gives the drawing its scale back.
VwPict* Drawing_MakePicture(SVDrawing* drawing, SvSelection& selection, DRect* bounds, int32_t resolution);
