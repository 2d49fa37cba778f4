// The delocalisation circle inside a ring of atoms: the ring tool's circle mode and the import of
// aromatic rings make it. The circle graphic itself comes from the graphic tools, which install
// how to make one and how to find one already there.
#pragma once

#include <vector>

#include "framework/portable/Geometry.h"

class SVAtom;
class SVDrawing;
class SVObject;

// What ring circles need of the graphic tools. Empty entries: no circles.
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
