// The steps of graphic drawing, one per family of graphic types, and what they share: the
// graphic, its port, its flag word, pen width and pixel conversions.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/portable/Geometry.h"

class SVArrow;
class SVDrawing;
class VwPort;

struct GraphicDrawContext {
    SVArrow& graphic;
    VwPort* port;
    const SVDrawing& drawing;
    uint32_t flags;
    double w;   // BoldWidth for bold types, else LineWidth
    double lw;  // LineWidth
    double d;   // distance between the two points
    double s;   // view scale (0 taken as 1)

    int32_t X(double x) const;
    int32_t Y(double y) const;
    int32_t Px(double distance) const; // distance / s, halves away from zero
    Point ToPixel(const DPoint& p) const { return Point{Y(p.y), X(p.x)}; }
    Rect PixelRect(const DRect& r) const;
    DRect DocRect(const Rect& r) const;
    void SetPenWidth(double width) const;
    void MoveTo(const DPoint& p) const;
    void LineTo(const DPoint& p) const;
    // Paints, erases or frames every outline of the list.
    void PaintOutlines(const std::vector<std::vector<DPoint>>& list) const;
    void EraseOutlines(const std::vector<std::vector<DPoint>>& list) const;
    void FrameOutlines(const std::vector<std::vector<DPoint>>& list) const;
    // Graded fill of every outline of the list with the number of colour levels.
    void ShadeOutlines(const std::vector<std::vector<DPoint>>& list, double levels) const;
    // The temporary curve of the graphic's settings and colour over the control points, rendered
    // (or, for the boxes and the shadow, drawn by the curve's own operation).
    void DrawCurve(const std::vector<DPoint>& controls, uint16_t curveFlags, bool render = true) const;
};

void GraphicStep_OutlineArrow(const GraphicDrawContext& c);
void GraphicStep_Oval(const GraphicDrawContext& c);
void GraphicStep_Circle(const GraphicDrawContext& c);
void GraphicStep_SingleBracket(const GraphicDrawContext& c, const DPoint& a, const DPoint& b);
void GraphicStep_BracketPair(const GraphicDrawContext& c);
void GraphicStep_Box(const GraphicDrawContext& c);
void GraphicStep_Line(const GraphicDrawContext& c);
void GraphicStep_Orbital(const GraphicDrawContext& c);
void GraphicStep_Dots(const GraphicDrawContext& c);
void GraphicStep_Sign(const GraphicDrawContext& c);
void GraphicStep_Arrow(const GraphicDrawContext& c);
