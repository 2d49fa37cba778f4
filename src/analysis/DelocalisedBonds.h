// The delocalised bonds of a selection: double bonds drawn delocalised, and the bonds of rings
// drawn with a circle inside (a circle graphic, or a closed curve of four segments). Each
// circle keeps the list of the ring bonds it stands for.
#pragma once

#include <cstdint>

#include "document/SVObject.h"

class SvSelection;
class SVArrow;

// Fills the delocalised bonds of the selection and, when asked, the circles that explain an odd
// number of them.
void Selection_ComputeDelocalisedBonds(SvSelection& selection, SVObjectSet& bonds, SVObjectSet* circles);
// The ring bonds a circle graphic stands for among the selection's bonds, kept in its list and
// added to the result; their number, 0 when it explains none (its list is then empty).
int32_t Graphic_CollectRingBonds(SVArrow& graphic, SvSelection& selection, SVObjectSet& result);
// A circle: a graphic of a circle type, or a closed curve of 12 points.
bool Object_IsRingCircle(const SVObject* object);
// The ring bonds a circle stands for (its list after the last computation).
const SVObjectSet* RingCircle_Bonds(const SVObject* circle);
