// Turns a ring outline into atoms and bonds of a drawing, reusing the atoms and bonds that lie on
// it, placing the double bonds of unsaturated rings so that they agree with those already at the
// fusion atoms, or (circle mode) a delocalisation circle instead (graphics/RingCircle.h).
#pragma once

#include <cstdint>

#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class SVDrawing;
class VwPort;

// Status of a ring that made nothing: every atom and bond was already there.
constexpr int16_t kAlertNothingCreated = 601;

// Builds the ring of the current ring kind on the edge a-b; 0 when something was created or
// changed, 601 when not (also when requireNew is set and every atom was already present). New
// and changed objects are drawn into the port at once.
int16_t Ring_Build(SVDrawing* drawing, VwPort* port, const DPoint& a, const DPoint& b, bool flip, bool circle,
                   bool requireNew);
