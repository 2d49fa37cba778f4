// The hit-box visitor: an object's hit-box operation hands each of its hit boxes, as a pixel
// rectangle or polygon of the drawing's port, to a highlighter, which decides how to draw it.
#pragma once

#include "document/SVDrawing.h"
#include "document/SVObject.h"
#include "framework/PortDraw.h"
#include "framework/portable/Geometry.h"

class ObjectHighlighter {
public:
    virtual ~ObjectHighlighter() = default;
    virtual void HighlightPolygonArea(SVDrawing* drawing, const VwPolygon& polygon) = 0;
    virtual void HighlightRectArea(SVDrawing* drawing, const Rect& rect) = 0;
    virtual void HighlightPolygonOutline(SVDrawing* drawing, const VwPolygon& polygon) = 0;
    virtual void HighlightRectOutline(SVDrawing* drawing, const Rect& rect) = 0;

    // The box of the pick tolerance around a document point of the drawing, as a rectangle area.
    void HighlightPoint(SVDrawing* drawing, const DPoint& point) {
        if (!drawing || !drawing->View()) return;
        const int32_t h = drawing->View()->DocToPixelX(point.x), v = drawing->View()->DocToPixelY(point.y);
        const int32_t t = SVObject::PickTolerance();
        HighlightRectArea(drawing, Rect{v - t, h - t, v + t + 1, h + t + 1});
    }
};
