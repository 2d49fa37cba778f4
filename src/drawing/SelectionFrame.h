// The frame around a drawing's selection: its rectangle in window pixels with room for the
// handles, the dotted outline with the resize handle (bottom right) and the rotate handle (top
// right), and the marks on selected plain atoms.
#pragma once

#include "framework/portable/Geometry.h"

class SVDrawing;
class VwPort;

// Recomputes the frame from the user selection (all zero when nothing is selected).
void Drawing_RecomputeSelectionFrame(SVDrawing* drawing);
// Draws the frame, its handles and the atom marks into the port; nothing without a selection.
void Drawing_DrawSelectionFrame(SVDrawing* drawing, VwPort* port);
// One step of the moving outline: the outline pattern turns and the outline is painted again,
// clipped to the drawing area (window pixels); nothing without a selection.
void Drawing_AnimateSelection(SVDrawing* drawing, VwPort* port, const Rect& drawingArea);
// True when the point lies on the resize handle of a selection that can be resized.
bool Drawing_HitResizeHandle(SVDrawing* drawing, Point where);
// The side of the square handles in pixels for the pick tolerance.
int32_t SelectionFrame_HandleSide();
