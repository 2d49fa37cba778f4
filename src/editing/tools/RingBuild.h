// Turns a ring outline into atoms and bonds of a drawing, reusing the atoms and bonds that lie on
// it, placing the double bonds of unsaturated rings so that they agree with those already at the
// fusion atoms, or (circle mode) a delocalisation circle instead.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class SVAtom;
class SVDrawing;
class SVObject;
class VwPort;

// Status of a ring that made nothing: every atom and bond was already there.
constexpr int16_t kAlertNothingCreated = 601;

// Builds the ring of the current ring kind on the edge a-b; 0 when something was created or
// changed, 601 when not (also when requireNew is set and every atom was already present). New
// and changed objects are drawn into the port at once.
int16_t Ring_Build(SVDrawing* drawing, VwPort* port, const DPoint& a, const DPoint& b, bool flip, bool circle,
                   bool requireNew);

// What ring circles need of the graphics layer. Empty entries: no circles.
struct RingCircleServices {
    // A plain circle graphic (type 46) with the centre and radius, in the parent group.
    SVObject* (*create)(SVDrawing& drawing, const DPoint& centre, double radius, SVObject* parent) = nullptr;
    // True when a circle graphic of the drawing has its centre within its hit tolerance of centre.
    bool (*existsNear)(SVDrawing& drawing, const DPoint& centre) = nullptr;
};
RingCircleServices& Ring_CircleServices();

// The circle inside the ring of the atoms (in ring order), or none: only rings of 3 to 8 atoms
// get one, and none where a circle already sits at the centre.
SVObject* Ring_AddCircle(const std::vector<SVAtom*>& atoms);
