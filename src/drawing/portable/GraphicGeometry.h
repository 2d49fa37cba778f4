// The pure geometry of graphic drawing: bracket serifs and inward parenthesis chords, the
// parenthesis arc, brace control points, the angle of a pixel point in a rectangle, the start
// and sweep of an arc that ends in a head, and the steps of the gradient shading.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/portable/Color.h"
#include "framework/portable/Geometry.h"

// Serif length of a square bracket of length L: (L + 8) / 16.
double Bracket_SerifLength(double length);
// How far each element of a pair of parentheses over a box of this height stands inside the box:
// (2 - sqrt 3) / 2 of the height, the depth of a 60-degree arc over its chord.
double Parenthesis_Inset(double height);
// The open polyline of a square bracket from A to B: A + g n, A, B, B + g n (n the unit
// perpendicular to the right of A -> B).
std::vector<DPoint> SquareBracket_Points(const DPoint& a, const DPoint& b);
// The 21 control points of a brace from A to B (three per anchor).
std::vector<DPoint> Brace_ControlPoints(const DPoint& a, const DPoint& b);

// The arc of a parenthesis from A to B: the centre (A + (B - A) turned 60 degrees clockwise), the
// radius |AB| and the start angle in whole degrees (0 at twelve o'clock, clockwise); sweep 60.
struct ParenthesisArc {
    DPoint centre;
    double radius = 0;
    int32_t start = 0;
};
ParenthesisArc Parenthesis_Arc(const DPoint& a, const DPoint& b);

// Angle of a pixel point about the centre of the rectangle, the rectangle's proportions taken
// out: 0 at twelve o'clock, increasing clockwise; 0 for a rectangle without width or height.
int32_t Rect_PointToAngle(const Rect& r, const Point& p);
// The arc of an arc arrow begins a quarter of the head's angular length inside the head: start
// is the angle of the tip, headBase that of the head's base; start and sweep are rewritten.
void Arc_StartInsideHead(int32_t headBase, int32_t& start, int32_t& sweep);

// One fill of the gradient shading: its rectangle and the colour it is painted in.
struct ShadeStep {
    Rect rect;
    RGBColor color;
};
// The fills that shade the rectangle from the fore colour at the rim to the back colour at a
// highlight toward the top-left: the full rectangle first, then up to 31 smaller ones.
std::vector<ShadeStep> Shade_Steps(const Rect& r, const RGBColor& fore, const RGBColor& back);
