// What the ring tool does with the mouse: a drag from an atom shows the ring on the edge from
// the atom to the pointer and builds it on release; a click fuses a ring onto a bond on its less
// crowded side, adds a ring through an atom, or centres one on the click.
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class SVAtom;
class SVBond;
class SVDrawing;

// The status of a ring whose drag buffer could not be made.
constexpr int16_t kRingNoMemory = -108;

OSErr Tool_TrackRing(SVAtom* atom, const DPoint& point, bool shift, bool control);
OSErr Tool_ClickRingOnBond(SVBond* bond, bool shift, bool control);
OSErr Tool_ClickRing(SVDrawing* drawing, const DPoint& point, bool shift, bool control);
// How many bonds at the edge's two atoms lean towards the side the ring on point0-point1 takes.
int32_t Tool_RingSideCount(SVDrawing* drawing, const DPoint& point0, const DPoint& point1, bool flip);
