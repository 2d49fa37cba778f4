// Turning the selection by dragging the rotation handle of its frame: the moving objects are
// drawn turned in the drag buffer with the angle beside them, Control decides whether atom
// labels turn too, and the release turns the selection as one undoable Rotate.
#pragma once

#include <cstdint>

class SVDrawing;

// The drag from the press at window pixel (y, x) of the drawing's port, until the button is up.
void RotationDrag(SVDrawing* drawing, int32_t y, int32_t x);

// The angle in degrees from the start direction a0 to the direction a (radians), in (-180, 180].
double RotationDrag_Angle(double a0, double a);
