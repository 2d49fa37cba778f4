// Intersections of 2-D lines and segments given as a point and a direction
// vector (P + t d), and perpendicular feet.
#pragma once

#include "core/kvPoint.h"

// The intersection of P + t d1 and Q + u d2; false (nothing written) when the
// directions are parallel. point, t and u are optional outputs.
bool kvLineIntersect(const kvPoint2& P, const kvPoint2& d1, const kvPoint2& Q, const kvPoint2& d2,
                     kvPoint2* point = nullptr, double* t = nullptr, double* u = nullptr);
// The lines meet with t and u both within [-tolerance, 1 + tolerance].
bool kvSegmentsCross(const kvPoint2& P, const kvPoint2& d1, const kvPoint2& Q, const kvPoint2& d2,
                     kvPoint2* point = nullptr, double tolerance = 0.0);
// The vector from A to the foot of its perpendicular onto P + t d, (0, 0)
// when there is none; foot, t and u are optional outputs.
kvPoint2 kvPerpendicularFoot(const kvPoint2& A, const kvPoint2& P, const kvPoint2& d,
                             kvPoint2* foot = nullptr, double* t = nullptr, double* u = nullptr);
// The foot of A on P + t d lies within the segment (t in [-tolerance,
// 1 + tolerance]); *near tells whether A lies (almost) on the line.
bool kvFootOnSegment(const kvPoint2& A, const kvPoint2& P, const kvPoint2& d, kvPoint2* foot = nullptr,
                     bool* near = nullptr, double tolerance = 0.0);
