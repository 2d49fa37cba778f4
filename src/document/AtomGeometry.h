// Small geometry routines of the document model on points and rectangles of doubles, the
// largest-gap search over bond directions, and the side on which the next chain bond goes.
// y grows downward, so angles measured with atan2(dy, dx) turn clockwise on screen.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/portable/Geometry.h"

double Geom_Distance(const DPoint& p, const DPoint& q);
double Geom_PointSegmentDistanceSquared(const DPoint& p, const DPoint& a, const DPoint& b);
double Geom_PointSegmentDistance(const DPoint& p, const DPoint& a, const DPoint& b);
double Geom_PointRectDistanceSquared(const DPoint& p, const DRect& r);
double Geom_PointIntRectDistanceSquared(const Point& p, const Rect& r);
void Geom_PlaceAtDistance(DPoint& p, const DPoint& origin, double distance);
bool Geom_LineIntersection(double ay, double ax, double by, double bx, double cy, double cx, double dy,
                           double dx, DPoint& out);
bool Geom_IsNear(const DPoint& p, const DPoint& q, double tolerance);
DPoint DRect_Centre(const DRect& r);
DPoint DPoint_Divide(const DPoint& p, double k);
bool DPoint_Equals(const DPoint& p, const DPoint& q);
bool DRect_IsZero(const DRect& r);
// Union in which an all-zero rectangle does not count.
DRect DRect_Union(const DRect& a, const DRect& b);
// True when the two rectangles share inner points (touching edges do not count).
bool DRect_Overlap(const DRect& a, const DRect& b);

// Bisector of the largest gap between the angles (sorted and extended in place); near ties are
// broken by the preferred angles' opposite directions, else toward the upward bisector.
double Angles_LargestGap(double* gap, std::vector<double>& angles, const std::vector<double>* preferred);

// The process-wide side (+1 or -1) on which the next chain bond is drawn.
int32_t& Chain_Side();
int32_t Chain_ToggleSide();

// Whether segment a1-a2 meets segment b1-b2 within the tolerance; segments sharing an end
// point, and nearly parallel ones, never do.
bool Geom_SegmentsCross(const DPoint& a1, const DPoint& a2, const DPoint& b1, const DPoint& b2,
                        double tolerance);
