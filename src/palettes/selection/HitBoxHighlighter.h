// The hover highlight: a highlighter that draws the hit boxes an object hands it on the window
// port of the object's document in highlight mode, so that drawing the same boxes twice restores
// the screen (showing and hiding a highlight are the same drawing). Made on the stack for each use.
#pragma once

#include "document/ObjectHighlighter.h"

class SVObject;

class HitBoxHighlighter : public ObjectHighlighter {
public:
    void HighlightPolygonArea(SVDrawing* drawing, const VwPolygon& polygon) override;
    void HighlightRectArea(SVDrawing* drawing, const Rect& rect) override;
    // Pen of half the pick tolerance (at least 1), in highlight mode.
    void HighlightPolygonOutline(SVDrawing* drawing, const VwPolygon& polygon) override;
    // Grown by the pick tolerance on every side, pen as for the polygon outline.
    void HighlightRectOutline(SVDrawing* drawing, const Rect& rect) override;
};

// Draws the object's hit boxes with a HitBoxHighlighter (the document layer's hover drawing).
void HitBoxHighlighter_DrawObject(SVObject& object);
// Installs that drawing for the objects' hover operations.
void HitBoxHighlighter_Install();
