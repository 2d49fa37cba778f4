// The press routine that the bond, chain, ring and template tools share: a click or a drag, the
// start atom a drag needs, and the removal of a start atom that the drag did not use.
#pragma once

#include "framework/portable/Geometry.h"

class SVAtom;
class SVBond;
class SVDrawing;

void Tool_BondDrag(SVDrawing* drawing, const DPoint& point, SVAtom* atom, SVBond* bond, bool shift, bool option,
                   bool control, bool stillDown);
// Moves the end of the bond nearer the point to the label character under the pointer.
void Tool_DragBondAttachment(SVBond* bond, const DPoint& point);
