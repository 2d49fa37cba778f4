// The corner points of a ring standing on a given first edge: regular rings of 3 to 8 atoms, the
// two chair forms of cyclohexane, and the circle drawn inside a delocalised ring. Pure geometry
// on document points (y, x); nothing is created or drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/portable/Geometry.h"

// The running edge vector of a ring walk (x, y).
struct RingVector {
    double dx = 0.0;
    double dy = 0.0;
};

// Point i (i >= 2) from points i-2 and i-1: the edge turned by the angle of cos and -negSin.
// At i = 2 the vector is first set to point 0 minus point 1. Coordinates within one pixel
// length of an earlier point's take its value exactly.
void Ring_NextPoint(RingVector& vector, std::vector<DPoint>& points, int32_t i, double negSin, double cos);
// Makes the array n points long and fills points 2 to n-1 of a regular n-gon.
void Ring_RegularPoints(int32_t n, std::vector<DPoint>& points);
// Makes the array six points long and fills points 2 to 5 of a chair (chairIndex 0 or 1).
void Ring_ChairPoints(std::vector<DPoint>& points, int32_t chairIndex, bool flip);
// The points of a ring kind: regular below 9, else the chair of kind - 9 with flip.
void Ring_Points(int32_t kind, std::vector<DPoint>& points, bool flip);
// The number of atoms of a ring kind (six for the chairs and for anything out of range).
int32_t Ring_AtomCount(int32_t kind);
// The centre and radius of the circle inside the ring; spacing is a fraction of the bond length.
void Ring_CircleGeometry(double spacing, const std::vector<DPoint>& points, DPoint& centre, double& radius);
// The snapping distance of ring points: one screen pixel at 100 % in document units.
double& Ring_PixelLength();
