// The view transform of a drawing as the drawing code uses it: the conversions that add the
// pixel offset of a nested drawing (a table cell), those without it, the rectangles of the
// document's current drawing with the page scale, the pen helpers that move and draw to
// document points, and the scopes that restore a port origin and a drawing's scale.
#pragma once

#include <cstdint>

#include "document/SVDrawing.h"
#include "drawing/portable/ViewMath.h"

class Document;
class VwPort;

// The plain values of the transform with the drawing's view offset, asked anew every time.
ViewValues View_ValuesOf(const SVViewTransform& view);

int32_t View_DocToPixelX(const SVViewTransform& view, double x); // with the view offset
int32_t View_DocToPixelY(const SVViewTransform& view, double y);
int32_t View_DocToViewX(const SVViewTransform& view, double x);  // without it
int32_t View_DocToViewY(const SVViewTransform& view, double y);
double View_PixelToDocX(const SVViewTransform& view, int32_t h);
double View_PixelToDocY(const SVViewTransform& view, int32_t v);
Rect View_DocRectToPixels(const SVViewTransform& view, const DRect& r);
Rect View_DocRectToView(const SVViewTransform& view, const DRect& r);
DRect View_PixelRectToDoc(const SVViewTransform& view, const Rect& r);
Rect View_RectToScreenScale(const SVViewTransform& view, const Rect& r);

// Rectangles of the document's current drawing (which must exist), coordinates divided by the
// page scale on the way to pixels and multiplied by it on the way back (a page scale of 0 is
// taken as 1).
Rect Document_DocRectToPixels(const Document& document, const DRect& r);
DRect Document_PixelRectToDoc(const Document& document, const Rect& r);

// A rectangle in the port's local coordinates as a short rectangle on the screen: its top-left
// and bottom-right corners each taken to global coordinates.
ShortRect Port_ConvertRect(const VwPort* port, const Rect& r);

// The port's pen moved to, or a line drawn to, a document point of the drawing.
void Drawing_MoveToDoc(const SVDrawing& drawing, VwPort* port, double x, double y);
void Drawing_LineToDoc(const SVDrawing& drawing, VwPort* port, double x, double y);

// Restores the port's origin at the end of the scope.
class PortOriginScope {
public:
    explicit PortOriginScope(VwPort* port);
    ~PortOriginScope();
    PortOriginScope(const PortOriginScope&) = delete;
    PortOriginScope& operator=(const PortOriginScope&) = delete;

private:
    VwPort* port_;
    Point origin_;
};

// Gives the drawing its saved scale back at the end of the scope (printing and picture export
// change it for a while); Restore does it earlier, once.
class ViewScaleScope {
public:
    explicit ViewScaleScope(SVDrawing* drawing);
    ~ViewScaleScope() { Restore(); }
    ViewScaleScope(const ViewScaleScope&) = delete;
    ViewScaleScope& operator=(const ViewScaleScope&) = delete;
    void Restore();

private:
    double scale_;
    SVDrawing* drawing_;
    bool armed_ = true;
};
