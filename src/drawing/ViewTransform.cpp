// The view transform of a drawing as the drawing code uses it.
#include "drawing/ViewTransform.h"

#include "document/Document.h"
#include "framework/Port.h"

// Converts between document coordinates and pixels by copying a view transform into plain values
// and handing these to the overloads of the same names that take ViewValues. The copy is made anew
// in each conversion, so a changed scale or offset counts from the next call. The rectangle
// conversions for a document's current drawing run through the same path and add the page scale,
// and the pen helpers convert a point before they move or draw. The two scope classes save a port
// origin or a drawing's scale when made and write it back when they end.
ViewValues View_ValuesOf(const SVViewTransform& view) {
    ViewValues v;
    v.originX = view.originX;
    v.originY = view.originY;
    v.scale = view.scale;
    if (view.drawing) v.offset = view.drawing->GetPixelOffset();
    return v;
}

// Not recursive: the ViewValues argument picks the portable overload, which does the arithmetic.
int32_t View_DocToPixelX(const SVViewTransform& view, double x) { return View_DocToPixelX(View_ValuesOf(view), x); }
int32_t View_DocToPixelY(const SVViewTransform& view, double y) { return View_DocToPixelY(View_ValuesOf(view), y); }
int32_t View_DocToViewX(const SVViewTransform& view, double x) { return View_DocToViewX(View_ValuesOf(view), x); }
int32_t View_DocToViewY(const SVViewTransform& view, double y) { return View_DocToViewY(View_ValuesOf(view), y); }
double View_PixelToDocX(const SVViewTransform& view, int32_t h) { return View_PixelToDocX(View_ValuesOf(view), h); }
double View_PixelToDocY(const SVViewTransform& view, int32_t v) { return View_PixelToDocY(View_ValuesOf(view), v); }

Rect View_DocRectToPixels(const SVViewTransform& view, const DRect& r) {
    return View_DocRectToPixels(View_ValuesOf(view), r);
}

Rect View_DocRectToView(const SVViewTransform& view, const DRect& r) {
    return View_DocRectToView(View_ValuesOf(view), r);
}

DRect View_PixelRectToDoc(const SVViewTransform& view, const Rect& r) {
    return View_PixelRectToDoc(View_ValuesOf(view), r);
}

Rect View_RectToScreenScale(const SVViewTransform& view, const Rect& r) {
    // Only the scale is passed on, so neither the origin nor the view offset shifts the result.
    return View_RectToScreenScale(r, view.scale, Drawing_ScreenScale());
}

Rect Document_DocRectToPixels(const Document& document, const DRect& r) {
    const double page = document.Page().printScale;
    DRect scaled = r;
    // With a page scale of 2, a right edge at 200 enters the view transform as 100. A scale of 0
    // leaves the rectangle undivided.
    if (page != 0) scaled = DRect{r.top / page, r.left / page, r.bottom / page, r.right / page};
    return View_DocRectToPixels(*document.CurrentDrawing()->View(), scaled);
}

DRect Document_PixelRectToDoc(const Document& document, const Rect& r) {
    // A page scale of 0 counts as 1 both ways, so that the two conversions stay each other's inverse.
    const double page = document.Page().printScale != 0 ? document.Page().printScale : 1.0;
    const DRect d = View_PixelRectToDoc(*document.CurrentDrawing()->View(), r);
    // The page scale is applied after the view transform, the reverse order of
    // Document_DocRectToPixels: with a scale of 2, a view result of 100 comes back as 200.
    return DRect{d.top * page, d.left * page, d.bottom * page, d.right * page};
}

ShortRect Port_ConvertRect(const VwPort* port, const Rect& r) {
    ShortPoint topLeft, bottomRight;
    // Point takes the vertical value first, so top comes before left.
    Port_LocalToGlobal(port, topLeft, Point{r.top, r.left});
    Port_LocalToGlobal(port, bottomRight, Point{r.bottom, r.right});
    return ShortRect{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
}

void Drawing_MoveToDoc(const SVDrawing& drawing, VwPort* port, double x, double y) {
    if (!port) return;
    const SVViewTransform& view = *drawing.View();
    port->MoveTo(View_DocToPixelX(view, x), View_DocToPixelY(view, y));
}

void Drawing_LineToDoc(const SVDrawing& drawing, VwPort* port, double x, double y) {
    if (!port) return;
    const SVViewTransform& view = *drawing.View();
    port->LineTo(View_DocToPixelX(view, x), View_DocToPixelY(view, y));
}

PortOriginScope::PortOriginScope(VwPort* port) : port_(port), origin_(Port_GetOrigin(port)) {}

// Sets the saved origin outright, however often it was moved in between. The port must therefore
// outlive the scope.
PortOriginScope::~PortOriginScope() { Port_SetOrigin(port_, origin_.h, origin_.v); }

// Without a drawing the saved scale is 0, which is never applied because Restore checks the
// drawing first.
ViewScaleScope::ViewScaleScope(SVDrawing* drawing)
    : scale_(drawing ? drawing->View()->scale : 0.0), drawing_(drawing) {}

void ViewScaleScope::Restore() {
    if (!armed_) return;
    // Disarmed before the scale is set, so the destructor does nothing after an early Restore and
    // a scale set since then survives.
    armed_ = false;
    if (drawing_) drawing_->SetScale(scale_);
}
