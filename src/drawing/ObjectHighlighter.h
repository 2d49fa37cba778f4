// The hit-box visitor: an object's hit-box operation hands each of its hit boxes, as a pixel
// rectangle or polygon of the drawing's port, to a highlighter, which decides how to draw it.
#pragma once

#include "framework/PortDraw.h"
#include "framework/portable/Geometry.h"

class SVDrawing;

class ObjectHighlighter {
public:
    virtual ~ObjectHighlighter() = default;
    virtual void HighlightPolygonArea(SVDrawing* drawing, const VwPolygon& polygon) = 0;
    virtual void HighlightRectArea(SVDrawing* drawing, const Rect& rect) = 0;
    virtual void HighlightPolygonOutline(SVDrawing* drawing, const VwPolygon& polygon) = 0;
    virtual void HighlightRectOutline(SVDrawing* drawing, const Rect& rect) = 0;
};
