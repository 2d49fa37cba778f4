// Moving one atom by dragging, its label and bonds following; released on another atom, the two
// merge. And the drag of the document window's cross-hair, a view aid without undo.
#pragma once

#include "framework/portable/Geometry.h"

class SVAtom;
class SVDrawing;

void Tool_DragAtom(SVDrawing* drawing, SVAtom* atom, const DPoint& point);
void Tool_DragCrossHair(SVDrawing* drawing, Point where);
// The cross-hair point of a Shift drag: only the larger of the two moves from the press counts
// (a tie moves vertically).
Point CrossHair_Constrain(Point pointer, Point press);
