// Graphic drawing: every graphic type drawn to a port by its code (lines, arrows, arcs, boxes,
// brackets, circles, ovals, dots, signs and daggers), the gradient shading of ovals and boxes,
// and the temporary curves that the dashed shapes, the brace, the shadows and wavy bonds take.
#pragma once

#include <cstdint>
#include <vector>

#include "drawing/GraphicServices.h"
#include "framework/portable/Geometry.h"

class SVArrow;
class SVDrawing;
class SVObject;
class VwPort;

// Draws the graphic to the port in its colour (red when highlighted); nothing when it is hidden.
void Graphic_DrawToPort(SVArrow& graphic, VwPort* port);

// The control points of the wavy line (code 128): one half-wave per BoldWidth from the first
// point to the second.
void Graphic_WavePoints(const SVArrow& graphic, std::vector<DPoint>& points);

// Whether the graphic is drawn as an arrow or arc: the heads of its geometry and its shafts
// (straight, resonance, equilibrium and arc arrows, and the plain, dashed and bold arcs).
bool Graphic_IsArrowOrArc(const SVArrow& graphic);

// One shaft of an arrow or arc as the window draws it: Bezier control points (three an anchor)
// and curve flags (2 dashed, 4 bold).
struct GraphicShaftPath {
    std::vector<DPoint> controls;
    uint16_t flags = 0;
};
// The shafts of an arrow or arc, from its geometry brought up to date; none without a view.
void Graphic_ArrowShaftPaths(const SVArrow& graphic, std::vector<GraphicShaftPath>& out);

// The outline arrows (codes 10, 11, 16, 17): the polylines of their body and barbs, the tip at
// the first point, drawn at LineWidth.
void Graphic_OutlineArrowLines(const SVArrow& graphic, std::vector<std::vector<DPoint>>& out);

// The text of a stereo flag graphic centred on its first point, its baseline there.
void Graphic_DrawStereoFlagText(SVArrow& graphic, VwPort* port);

// Shades the oval in the rectangle (corner < 0), the rectangle (corner 0) or the rounded
// rectangle whose corner ellipse is the corner in document units, from the port's fore colour at
// the rim to its back colour at a highlight; in black-and-white output one solid fill.
void Port_ShadeShape(const SVDrawing* drawing, VwPort* port, const Rect& r, double corner);

// Strokes a Bezier path (three control points per anchor) of the object's drawing in the colour
// already selected, by curve flags: 1 closed, 4 bold (BoldWidth, else LineWidth, else the stroke
// width given). The curve object draws its path with it.
void Drawing_DrawCurvePath(const SVObject& object, VwPort* port, const std::vector<DPoint>& controls,
                           uint16_t flags, double strokeWidth = 0);

// The temporary curve of an object's shape (Drawing_DrawTemporaryCurve of the drawing's
// services, which this layer installs).
void Graphic_DrawTemporaryCurve(const SVObject& owner, VwPort* port, const std::vector<DPoint>& controls,
                                uint16_t flags, bool render);

// Fills the drawing layer's graphic services with this layer's temporary curve and dative arrow
// head; the program's start-up calls it.
void Graphics_InstallDrawingServices();
