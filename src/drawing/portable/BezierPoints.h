// Control points of cubic Bezier paths in document units, three per anchor (incoming handle,
// anchor, outgoing handle): ellipses, circular arcs and wavy lines, and the flattening of such a
// path into a polyline.
#pragma once

#include <vector>

#include "framework/portable/Geometry.h"

// Twelve points of the closed ellipse about A with the semi-axis B - A and the other semi-axis
// ratio times as long; a ratio of exactly 1 takes the semi-axis straight down with the length
// |B - A|, so that the circle starts at its leftmost point and runs left, bottom, right, top.
void Ellipse_BezierPoints(const DPoint& a, const DPoint& b, double ratio, std::vector<DPoint>& out);

// The path of the arc of the circle about A through B: start angle in degrees (0 at twelve
// o'clock), sweep in degrees; a sweep above a whole turn keeps the full circle.
void Arc_BezierPoints(const DPoint& a, const DPoint& b, double startDegrees, double sweepDegrees,
                      std::vector<DPoint>& out);

// Appends the path of a wavy line from start to end: half-waves of the step's length, each a
// half circle, alternating sides, the first to the right of the direction of travel. The number
// of half-waves is the line length over the step length, rounded (at least 1), so that whole
// half-waves fit between the two points.
void Geom_WavyLinePoints(const DPoint& start, const DPoint& end, const DPoint& step, std::vector<DPoint>& out);

// Appends the polyline of a Bezier path: each segment in steps of t of at most 1/8 and of about
// stepLength along its control polygon, the segment's end anchor last. An open path has
// (n / 3 - 1) segments; a closed one also runs from the last anchor back to the first.
void Bezier_Flatten(const std::vector<DPoint>& controls, bool closed, double stepLength, std::vector<DPoint>& out);

// The 24 points of the closed rounded rectangle with corner arcs of the radius: from the lower
// left corner up the left side, along the top, down the right side and back along the bottom.
void Outline_RoundedRect(const DRect& r, double radius, std::vector<DPoint>& out);

// The 12 points of the closed lobe from its pointed end at the tip to its round end at the tip
// plus the axis (dx, dy); narrow lobes (those of the dxy orbitals) are slimmer and sharper.
void Shape_LobeCurve(double tipY, double tipX, double dx, double dy, bool narrow, std::vector<DPoint>& out);
