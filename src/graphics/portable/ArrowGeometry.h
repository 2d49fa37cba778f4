// The geometry of a graphic computed from its two points and its type: the head outlines of
// straight and curved arrows and the point where the shaft meets the head, the outlines of ovals,
// the shadows of shadowed shapes, and the bounds of every kind of graphic.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/portable/Geometry.h"

using GraphicOutline = std::vector<DPoint>;

// What the geometry is computed from.
struct ArrowGeometryInput {
    int32_t code = 0;
    int32_t sweep = 0;       // the arc sweep of the code in degrees (negative: the other way)
    DPoint p1, p2;           // first and second point
    double lineWidth = 0;
    double boldWidth = 0;
    double labelSize = 0;
    double scale = 1;        // document units per pixel (0 counts as 1)
    double textWidth = 0;    // stereo flags: the width and cap height of the text, document units
    double capHeight = 0;
};

// What it gives: the bounds, the shaft end and the two outline lists (the second holds the
// opposite lobes of orbitals and shadows).
struct ArrowGeometry {
    DRect bounds;
    DPoint shaftEnd;
    std::vector<GraphicOutline> outlines;
    std::vector<GraphicOutline> secondOutlines;
};

ArrowGeometry Arrow_BuildGeometry(const ArrowGeometryInput& in);

// The offset across a -> b of half the distance, snapped to half pixels; zero for a distance of
// at most 1.5 pixels, and at least one half pixel along its larger component.
DPoint Arrow_PerpendicularOffset(const DPoint& a, const DPoint& b, double distance, double scale);

// The closed outline of the ellipse about the centre with the semi-axis vector and the other
// semi-axis ratio times as long, flattened in document units.
void Outline_Ellipse(GraphicOutline& out, const DPoint& centre, const DPoint& semiAxis, double ratio, double scale);

// The points of the outline whose angles about the centre lie from the one angle to the other
// (radians), starting at the first point past the range and wrapping round.
GraphicOutline Outline_AngularRange(const DPoint& centre, const GraphicOutline& outline, double from, double to);
