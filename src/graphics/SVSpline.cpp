// The curve object: position, movement, flattening, bounds, drawing and hit testing.
#include "graphics/SVSpline.h"

#include <algorithm>
#include <cmath>

#include "document/AtomGeometry.h"
#include "document/Document.h"
#include "document/ObjectServices.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "graphics/GraphicDrawing.h"
#include "drawing/GraphicServices.h"
#include "document/ObjectHighlighter.h"
#include "drawing/ViewTransform.h"
#include "drawing/portable/PointListOutline.h"
#include "framework/PortDraw.h"
#include "graphics/GraphicUndo.h"
#include "graphics/LineDrawing.h"
#include "graphics/ShadedPolygon.h"
#include "drawing/portable/BezierPoints.h"
#include "graphics/portable/CurveDashes.h"

namespace {

constexpr int32_t kSplinePenTool = 8;
const RGBColor kHandleColor{0, 0, 65535};

// One pixel in document units. Without a view, or with a scale of zero, it is 1, because the
// shading sizes below divide by it.
double SplineScaleOf(const SVObject& object) {
    const double s = object.View() ? object.View()->scale : 1.0;
    return s != 0 ? s : 1.0;
}

// Even-odd test: counts the edges crossed by a ray from the point towards larger x. The edge from
// last to first point is included, so the polygon need not repeat its first point; an empty one
// holds nothing. The division cannot be by zero, since the first condition lets through only edges
// whose ends differ in y.
bool InsideSpline(const std::vector<DPoint>& polygon, const DPoint& p) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const DPoint& a = polygon[i];
        const DPoint& b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

} // namespace

// One value for the whole program, not one per drawing or curve; deleting the active curve puts it
// back to 0.
int16_t& Curves_ExtendMode() {
    static int16_t mode = 0;
    return mode;
}

// Takes the first match in list order. Activate keeps to one active curve by clearing the flag of
// the one found here before setting its own.
SVSpline* Curves_ActiveCurve(const SVDrawing* drawing) {
    if (!drawing) return nullptr;
    for (SVObject* object : drawing->KindList(SVObjectKind::Curve))
        if (auto* curve = dynamic_cast<SVSpline*>(object); curve && curve->active && !curve->IsDeleted()) return curve;
    return nullptr;
}

uint16_t& Curves_DefaultType() {
    static uint16_t type = 0;
    return type;
}

SVSpline::SVSpline(SVDrawing* drawing) : SVObject(drawing), style(Curves_DefaultType()) {}

SVSpline::~SVSpline() = default;

// Copies the leading points that pointCount covers, never more than exist: 7 stored points with a
// count of 6 give the first 6, and a negative count gives none.
std::vector<DPoint> SVSpline::UsedPoints() const {
    const size_t n = std::min(controlPoints.size(), static_cast<size_t>(std::max<int16_t>(pointCount, 0)));
    return std::vector<DPoint>(controlPoints.begin(), controlPoints.begin() + static_cast<std::ptrdiff_t>(n));
}

// Posts no undo record, so callers that need one post it first. The count stops at 32767; points
// beyond that stay stored but are left out by UsedPoints.
void SVSpline::SetPoints(const std::vector<DPoint>& points) {
    controlPoints = points;
    pointCount = static_cast<int16_t>(std::min<size_t>(points.size(), INT16_MAX));
    Invalidate();
}

// The record copies the curve's state when it is constructed, so this has to run before the
// change, not after it.
void SVSpline::PostChangeUndo() {
    PostUndo(std::make_unique<UndoChangeSpline>(this));
    Invalidate();
}

bool SVSpline::AcceptsSetting(int32_t id) const {
    return id == SVSettingId::BoldWidth || id == SVSettingId::LineWidth || id == SVSettingId::HashSpacing;
}

// When the type changes a fill bit, only the fill bits are taken from it and toggled in the
// present style; the other bits stay as they were. A curve with style 128 (Filled) given type 384
// gets 128 ^ 384 = 256, so Shaded replaces Filled. Otherwise the type is taken whole.
void SVSpline::SetCurveType(uint16_t type) {
    constexpr uint16_t kFills = CurveStyle::Filled | CurveStyle::Shaded;
    constexpr uint16_t kFillMask = 0xFF85; // no dashes and no arrowheads
    PostUndo(std::make_unique<UndoSplineType>(this));
    uint16_t next = type;
    if ((type & kFills) && ((type ^ style) & kFills)) next = style ^ (type & kFills);
    if (next & kFills) next &= kFillMask;
    style = next;
    Invalidate();
}

// --- Geometry --------------------------------------------------------------------------------

void SVSpline::Invalidate() {
    // Recompute flattens only when the polyline is empty, so emptying it here is what makes
    // changed points or a changed style reach the screen. A curve that is already invalid returns
    // early and keeps whatever polyline it has.
    if (!IsValid()) return;
    SVObject::Invalidate();
    polyline.clear();
}

// One pixel point: a repeat is dropped; the last point is replaced unless the new one leaves the
// row and the column of the two before it and bends, so that a straight run along a row or a
// column, or with equal steps, keeps only its ends.
void SVSpline::AppendPixelPoint(const DPoint& p) {
    // Rounding to pixels comes first, so all comparisons are exact integer ones. With (v, h)
    // points (0,0) and (0,5) stored, a new (0,9) stays on the row and replaces (0,5); a new (3,9)
    // leaves it and bends, and is added.
    const Point q{View_DocToPixelY(*View(), p.y), View_DocToPixelX(*View(), p.x)};
    if (!polyline.empty() && polyline.back() == q) return;
    if (polyline.size() >= 2) {
        const Point& a = polyline[polyline.size() - 1];
        const Point& b = polyline[polyline.size() - 2];
        const bool leaves = (q.h != a.h || q.h != b.h) && (q.v != a.v || q.v != b.v);
        const bool bends = q.h - 2 * a.h + b.h != 0 || q.v - 2 * a.v + b.v != 0;
        if (!(leaves && bends)) {
            polyline.back() = q;
            return;
        }
    }
    polyline.push_back(q);
}

// Leaves the polyline empty when there are no used points, no view or no resulting path; drawing
// and hit testing take that as nothing to show.
void SVSpline::Flatten() {
    polyline.clear();
    const std::vector<DPoint> points = UsedPoints();
    if (points.empty() || !View()) return;
    std::vector<DPoint> path;
    Bezier_Flatten(points, style & CurveStyle::Closed, 20 * SplineScaleOf(*this), path);
    if (path.empty()) return;
    polyline.push_back(Point{View_DocToPixelY(*View(), path[0].y), View_DocToPixelX(*View(), path[0].x)});
    for (size_t i = 1; i < path.size(); ++i) AppendPixelPoint(path[i]);
}

// Works out the bounds from the pixel polyline converted back to document units, so they match
// what is drawn at the present view. With an empty polyline the previous bounds stay.
bool SVSpline::Recompute() {
    if (polyline.empty()) Flatten();
    if (!polyline.empty() && View()) {
        const Point& first = polyline.front();
        bounds = DRect{View_PixelToDocY(*View(), first.v), View_PixelToDocX(*View(), first.h),
                       View_PixelToDocY(*View(), first.v), View_PixelToDocX(*View(), first.h)};
        for (const Point& p : polyline) {
            const double y = View_PixelToDocY(*View(), p.v), x = View_PixelToDocX(*View(), p.h);
            bounds = DRect{std::min(bounds.top, y), std::min(bounds.left, x), std::max(bounds.bottom, y),
                           std::max(bounds.right, x)};
        }
        // Half the pen width plus one pixel on every side, and the bold width more for a doubled
        // curve. With a line width of 1, a bold width of 2 and a scale of 0.5 that is 1 for a
        // plain curve and 3 for a doubled one.
        double e = ((style & CurveStyle::Bold) ? GetBoldWidth() : GetLineWidth()) / 2 + SplineScaleOf(*this);
        if (style & CurveStyle::Doubled) e += GetBoldWidth();
        bounds = DRect{bounds.top - e, bounds.left - e, bounds.bottom + e, bounds.right + e};
        // Arrowheads reach past the end anchors, so the margin above does not cover them. A closed
        // curve draws none, whatever its style bits say.
        for (bool atEnd : {false, true}) {
            if (!HasArrowhead(atEnd) || (style & CurveStyle::Closed)) continue;
            for (const DPoint& q : ArrowheadPolygon(atEnd))
                bounds = DRect{std::min(bounds.top, q.y), std::min(bounds.left, q.x), std::max(bounds.bottom, q.y),
                               std::max(bounds.right, q.x)};
        }
    }
    return SVObject::Recompute();
}

// The cast is needed because the bounds are brought up to date on request, even through a const
// curve. A curve without control points has an empty rectangle.
DRect& SVSpline::GetBounds(DRect& out) const {
    if (controlPoints.empty()) return out = DRect{};
    const_cast<SVSpline*>(this)->Update();
    out = bounds;
    // The curve being edited shows its control handles, which its bounds take in: every point of
    // a closed curve, all but the unused outer handles of an open one.
    if (active) {
        // The handles are joined to the result and not to the stored bounds, so switching the
        // active flag needs no recomputation. An open curve of 6 points adds those with indexes 1
        // to 4.
        const bool closed = (style & CurveStyle::Closed) != 0;
        const size_t first = closed ? 0 : 1, end = closed ? controlPoints.size() : controlPoints.size() - 1;
        for (size_t i = first; i < end; ++i)
            out = DRect_Union(out, DRect{controlPoints[i].y, controlPoints[i].x, controlPoints[i].y, controlPoints[i].x});
    }
    return out;
}

// The position is the first control point, which is the outer handle of the first anchor and not a
// point on the path. MoveTo uses the same point, so the two agree.
DPoint& SVSpline::GetPosition(DPoint& out) const { return out = controlPoints.empty() ? DPoint{} : controlPoints[0]; }

// The points are those of the pixel polyline, so they carry its rounding. Nothing is added to
// close a closed curve; HitTest and HitsDoubled add the closing segment themselves.
void SVSpline::AppendPolyline(std::vector<DPoint>& out) {
    Update();
    if (polyline.empty()) Flatten();
    if (!View()) return;
    for (const Point& p : polyline) out.push_back(DPoint{View_PixelToDocY(*View(), p.v), View_PixelToDocX(*View(), p.h)});
}

void SVSpline::MoveTo(const DPoint& where) {
    if (controlPoints.empty()) return;
    PostUndo(std::make_unique<UndoChangeSpline>(this));
    // The shift is fixed before the loop, because the first pass already overwrites
    // controlPoints[0].
    const DPoint shift{where.y - controlPoints[0].y, where.x - controlPoints[0].x};
    for (DPoint& p : controlPoints) p = DPoint{p.y + shift.y, p.x + shift.x};
    Invalidate();
}

void SVSpline::Transform(const VwTransform& t) {
    SVObject::Transform(t);
    PostUndo(std::make_unique<UndoChangeSpline>(this));
    // The source is passed as a copy, so writing the mapped point into p cannot disturb the
    // coordinates still being read.
    for (DPoint& p : controlPoints) Transform_MapPoint(t, p, DPoint(p));
    Invalidate();
}

// Mirrors the control points about the middle of GetBounds, which takes in pen width, arrowheads
// and, while the curve is active, its handles. With left 10 and right 30 the axis is x = 20, and a
// point at 12 goes to 28. The order of the points is unchanged.
void SVSpline::OnFlip(bool horizontal) {
    DRect b;
    GetBounds(b);
    const double cy = (b.top + b.bottom) / 2, cx = (b.left + b.right) / 2;
    PostUndo(std::make_unique<UndoChangeSpline>(this));
    for (DPoint& p : controlPoints) {
        if (horizontal) p.x = 2 * cx - p.x;
        else p.y = 2 * cy - p.y;
    }
    Invalidate();
}

// --- Drawing, deletion, hit testing ----------------------------------------------------------

bool SVSpline::HasArrowhead(bool atEnd) const {
    return style & (atEnd ? (CurveStyle::ArrowAtEnd | CurveStyle::HalfArrowAtEnd)
                          : (CurveStyle::ArrowAtStart | CurveStyle::HalfArrowAtStart));
}

// The point the arrowhead at an end points away from: the end's outer handle, else the inner
// handle (or the one after it) reflected through the end anchor.
DPoint SVSpline::DirectionPoint(bool atEnd) const {
    // Needs at least three used points, which ArrowheadPolygon checks before calling.
    const std::vector<DPoint> p = UsedPoints();
    const size_t n = p.size();
    // Counts inwards from the chosen end: 0 is the outer handle, 1 the end anchor, 2 the inner
    // handle. The same steps then serve both ends.
    const auto at = [&](size_t k) { return atEnd ? p[n - 1 - k] : p[k]; };
    const DPoint anchor = at(1);
    if (!(at(0) == anchor)) return at(0);
    const DPoint inner = !(at(2) == anchor) || n < 4 ? at(2) : at(3);
    // With the anchor at x = 10 and the inner handle at x = 6, the reflected point is at x = 14,
    // straight on from the curve.
    return DPoint{2 * anchor.y - inner.y, 2 * anchor.x - inner.x};
}

std::vector<DPoint> SVSpline::ArrowheadPolygon(bool atEnd) const {
    const std::vector<DPoint> points = UsedPoints();
    if (points.size() < 3) return {};
    const bool half = style & (atEnd ? CurveStyle::HalfArrowAtEnd : CurveStyle::HalfArrowAtStart);
    const double scale = SplineScaleOf(*this);
    const double width = (style & CurveStyle::Bold) ? GetBoldWidth() : GetLineWidth();
    // Eight pen widths, but at least eight pixels, so that the head of a thin line stays visible
    // when zoomed out.
    const double length = std::max(8 * width, 8 * scale);
    const DPoint a = atEnd ? points[points.size() - 2] : points[1];
    DPoint p = DirectionPoint(atEnd);
    // An outer handle, its neighbours and the anchor all in one place give no direction. The empty
    // result adds nothing to the bounds, and DrawCurve skips it.
    if (p == a) return {};
    Geom_PlaceAtDistance(p, a, length);
    // The vector d runs from the outer point back to the anchor, n is square to it, t is the tip
    // and m the middle between the wings. With a at the origin, p at x = 16 and y = 0, d.x is -16,
    // so the tip is at x = 13.5 and the wings are at x = -2.5, y = 5 and -5. The step below then
    // moves the wing at 5 out by one pixel.
    const DPoint d{a.y - p.y, a.x - p.x};
    const DPoint n{-d.x * 5 / 16, d.y * 5 / 16};
    const DPoint t{p.y + d.y * 5 / 32, p.x + d.x * 5 / 32};
    const DPoint m{a.y + d.y * 5 / 32, a.x + d.x * 5 / 32};
    DPoint plus{m.y + n.y, m.x + n.x}, minus{m.y - n.y, m.x - n.x};
    if (d.y == 0 || d.x == 0) { // the wing on the positive side one pixel further out
        DPoint& outer = (d.y == 0 ? n.y : n.x) > 0 ? plus : minus;
        (d.y == 0 ? outer.y : outer.x) += scale;
    }
    // The half head keeps only the minus wing. Its long edge is shifted by a sixth of n to the
    // other side of the axis: by 5/6 when n is 5 long.
    if (half) {
        const DPoint s{n.y / 6, n.x / 6};
        return {DPoint{t.y + s.y, t.x + s.x}, DPoint{a.y + s.y, a.x + s.x}, minus};
    }
    return {t, plus, a, minus};
}

// Rounds to whole pixels, held as doubles. The view is used unchecked, so callers must have one;
// DrawToPort returns early without it.
VwPolygon SVSpline::PixelPolygon(const std::vector<DPoint>& points) const {
    VwPolygon polygon;
    for (const DPoint& p : points)
        polygon.points.push_back(DPoint{double(View_DocToPixelY(*View(), p.y)), double(View_DocToPixelX(*View(), p.x))});
    return polygon;
}

void SVSpline::DrawToPort(VwPort* port, int32_t) {
    if (!IsVisible() || !port || !View()) return;
    DrawCurve(port);
    // The handles of the curve in editing show in its document's window, never in a copy.
    const Document* document = GetDocument();
    if (active && document && (port == document->Port() || port == document->OffscreenPort()))
        DrawControlHandles(port);
}

// The two edges of the band of a doubled curve, in document units; none when it has no band.
std::vector<std::vector<DPoint>> SVSpline::DoubledEdges() {
    std::vector<DPoint> path;
    AppendPolyline(path);
    return PointList_Outline(path, style & CurveStyle::Closed, GetBoldWidth());
}

// Draws nothing unless there are exactly two edges. The caller has chosen the colour and restores
// the port state, including the pen width set here.
void SVSpline::DrawDoubled(VwPort* port) {
    const std::vector<std::vector<DPoint>> edges = DoubledEdges();
    if (edges.size() != 2 || !GetDrawing()) return;
    const bool closed = style & CurveStyle::Closed;
    Drawing_SetPortPenWidth(*GetDrawing(), port, (style & CurveStyle::Bold) ? GetBoldWidth() : GetLineWidth());
    for (size_t k = 0; k < 2; ++k) {
        // The narrower edge of a closed band is its inside, which the fill and the shading take.
        const bool inside = closed && PointList_BoundsWidth(edges[k]) < PointList_BoundsWidth(edges[1 - k]);
        VwPolygon polygon = PixelPolygon(edges[k]);
        if (closed) polygon.points.push_back(polygon.points.front());
        // A filled band paints its inner edge without framing it, while the outer edge is only
        // framed. A shaded one is painted and then framed as well.
        if (inside && (style & CurveStyle::Filled)) {
            Port_PaintPoly(port, &polygon);
            continue;
        }
        if (inside && (style & CurveStyle::Shaded)) {
            const double size = std::max(bounds.right - bounds.left, bounds.bottom - bounds.top) / SplineScaleOf(*this);
            Port_PaintShadedPoly(polygon, port, size);
        }
        Port_FramePoly(port, &polygon);
    }
}

// Walks a copy of the polyline, with the first point repeated for a closed curve so that the
// dashes run on across the closing segment. The stored polyline must stay without that repeat.
void SVSpline::DrawDashed(VwPort* port, int32_t dash) {
    if (!GetDrawing() || polyline.empty()) return;
    std::vector<Point> path = polyline;
    if (style & CurveStyle::Closed) path.push_back(path.front());
    VwSavedPortState saved(port);
    Drawing_SetPortPenWidth(*GetDrawing(), port, (style & CurveStyle::Bold) ? GetBoldWidth() : GetLineWidth());
    port->MoveTo(path.front().h, path.front().v);
    for (const DashMove& move : Curve_DashWalk(path, dash)) {
        if (move.draw)
            port->LineTo(move.to.h, move.to.v);
        else
            port->MoveTo(move.to.h, move.to.v);
    }
    saved.Restore();
}

// Update comes first, since the polyline and bounds used below may be out of date. The colour is
// chosen next because every branch paints with it.
void SVSpline::DrawCurve(VwPort* port) {
    Update();
    if (polyline.empty()) return;
    Port_SelectColor(port, colorIndex, IsHighlighted());
    if (style & CurveStyle::Doubled) {
        // The doubled branch returns here, so a doubled curve shows neither dashes nor arrowheads.
        VwSavedPortState saved(port);
        DrawDoubled(port);
        saved.Restore();
        return;
    }
    // Filled and shaded curves are outlined one pixel wide unless bold.
    const bool fills = style & (CurveStyle::Filled | CurveStyle::Shaded);
    const int32_t dash = (style & CurveStyle::Dashed) && !fills
                             ? Curve_DashLength(GetHashSpacing(), SplineScaleOf(*this), style & CurveStyle::Bold,
                                                GetBoldWidth(), GetLineWidth())
                             : 0;
    // A dash length of 50 or less draws a solid path, which covers undashed, filled and shaded
    // curves, whose length is 0.
    if (dash > 50)
        DrawDashed(port, dash);
    else
        Drawing_DrawCurvePath(*this, port, UsedPoints(), style & (CurveStyle::Closed | CurveStyle::Bold),
                              fills ? SplineScaleOf(*this) : 0);
    if (!(style & (CurveStyle::Closed | CurveStyle::Doubled)))
        for (bool atEnd : {false, true}) {
            if (!HasArrowhead(atEnd)) continue;
            VwPolygon head = PixelPolygon(ArrowheadPolygon(atEnd));
            if (head.points.empty()) continue;
            head.points.push_back(head.points.front());
            Port_PaintPoly(port, &head);
        }
    if (!fills) return;
    VwPolygon outline;
    for (const Point& p : polyline) outline.points.push_back(DPoint{double(p.v), double(p.h)});
    // Shaded is tested first and so wins if both fill bits are set. Shading takes the outline
    // without a closing point; the first point is added afterwards for the frame. The size is the
    // longer side of the bounds in pixels: 30 units at a scale of 0.5 are 60.
    if (style & CurveStyle::Shaded) {
        const double size = std::max(bounds.right - bounds.left, bounds.bottom - bounds.top) / SplineScaleOf(*this);
        Port_PaintShadedPoly(outline, port, size);
        outline.points.push_back(outline.points.front());
        Port_FramePoly(port, &outline);
    } else {
        Port_PaintPoly(port, &outline);
    }
}

// At most one other curve is switched off, and both handle areas are invalidated so that the old
// handles vanish and the new ones appear. Activating the active curve again does nothing.
void SVSpline::Activate() {
    SVDrawing* drawing = GetDrawing();
    SVSpline* before = Curves_ActiveCurve(drawing);
    if (before == this) return;
    Document* document = GetDocument();
    if (before) {
        if (document) document->InvalidateRect(before->GetHandleBounds());
        before->active = false;
    }
    active = true;
    if (document) document->InvalidateRect(GetHandleBounds());
}

// Covers all used points, including outer handles that may not be shown, so the area is large
// enough in every extend mode.
Rect SVSpline::GetHandleBounds() const {
    const std::vector<DPoint> points = UsedPoints();
    if (points.empty() || !View()) return Rect{};
    // The inverted extremes let the first point set all four sides. The check for no points above
    // matters, because the growth by 3 would overflow on these values.
    Rect r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const DPoint& p : points) {
        const int32_t v = View_DocToPixelY(*View(), p.y), h = View_DocToPixelX(*View(), p.x);
        r = Rect{std::min(r.top, v), std::min(r.left, h), std::max(r.bottom, v), std::max(r.right, h)};
    }
    return Rect{r.top - 3, r.left - 3, r.bottom + 3, r.right + 3};
}

void SVSpline::DrawControlHandles(VwPort* port) const {
    const std::vector<DPoint> points = UsedPoints();
    const int32_t n = static_cast<int32_t>(points.size());
    if (!port || n < 3 || !View()) return;
    VwSavedPortState saved(port);
    port->SetForeRGB(kHandleColor);
    port->PenSize(1);
    // Which points: all of a closed curve; of an open one the outer handle of the end being
    // extended, never the other.
    const bool closed = style & CurveStyle::Closed;
    const int16_t mode = closed ? 0 : Curves_ExtendMode();
    int32_t from = 0, count = n;
    // With 6 points, mode 0 shows indexes 1 to 4, mode 1 shows 0 to 4 and mode 2 shows 1 to 5.
    if (!closed) {
        from = mode == 1 ? 0 : 1;
        count = mode == 0 ? n - 2 : n - 1;
    }
    Point last{};
    for (int32_t i = from; i < from + count; ++i) {
        const Point q{View_DocToPixelY(*View(), points[i].y), View_DocToPixelX(*View(), points[i].x)};
        Port_PaintRect(port, Rect{q.v - 2, q.h - 2, q.v + 3, q.h + 3});
        // Lines run from each incoming handle to its anchor and on to the outgoing handle.
        if (i > from && i % 3 != 0) {
            // An index divisible by 3 is the incoming handle of the next triple, so no line joins
            // it to the outgoing handle before it.
            port->MoveTo(last.h, last.v);
            port->LineTo(q.h, q.v);
        }
        last = q;
    }
    saved.Restore();
}

// The handle area and the view are invalidated while the curve is still in its drawing, and the
// deletion is posted last. During an undo the view is not invalidated here. A second call does
// nothing.
void SVSpline::Delete() {
    if (IsDeleted()) return;
    if (active) {
        if (Document* document = GetDocument()) document->InvalidateRect(GetHandleBounds());
        active = false;
        // The mode is shared by the whole program and describes the active curve, so it must not
        // carry over to the next one.
        Curves_ExtendMode() = 0;
    }
    if (!IsDocumentUndoing()) InvalidateView();
    MarkDeleted();
    SVDrawing* drawing = GetDrawing();
    if (drawing) drawing->RemoveObject(this);
    if (GetDocument()) Graphic_PostDeletion(this);
}

// A doubled curve is hit on either edge of its band, and inside a filled or shaded closed band;
// one without a band only near its first anchor.
bool SVSpline::HitsDoubled(const DPoint& p, double t) const {
    const std::vector<std::vector<DPoint>> edges = const_cast<SVSpline*>(this)->DoubledEdges();
    if (edges.empty()) return controlPoints.size() > 1 && Geom_IsNear(p, controlPoints[1], t);
    const bool closed = style & CurveStyle::Closed;
    if (closed && edges.size() == 2 && (style & (CurveStyle::Filled | CurveStyle::Shaded))) {
        // The edge with the narrower bounds is the inner one, as in DrawDoubled, so a click inside
        // counts where the fill is painted.
        const bool firstInside = PointList_BoundsWidth(edges[0]) < PointList_BoundsWidth(edges[1]);
        if (InsideSpline(edges[firstInside ? 0 : 1], p)) return true;
    }
    for (const std::vector<DPoint>& edge : edges)
        for (size_t i = 0; i < edge.size(); ++i) {
            // The last point joins back to index 0 only in a closed curve: with 4 points the final
            // segment runs from 3 to 0. An open edge stops there.
            const size_t j = i + 1 < edge.size() ? i + 1 : 0;
            if (j == 0 && !closed) break;
            if (Geom_PointSegmentDistance(p, edge[i], edge[j]) < t) return true;
        }
    return false;
}

// The bounds, grown by the tolerance, reject distant points before the polyline is walked. Doubled
// is tested before the fills because its band has its own inside.
bool SVSpline::HitTest(const DPoint& p) const {
    const double t = GetHitTolerance();
    DRect b;
    GetBounds(b);
    if (!(p.y >= b.top - t && p.y <= b.bottom + t && p.x >= b.left - t && p.x <= b.right + t)) return false;
    std::vector<DPoint> path;
    const_cast<SVSpline*>(this)->AppendPolyline(path);
    if (path.empty()) return false;
    if (style & CurveStyle::Doubled) return HitsDoubled(p, t);
    // Only the inside counts here, without tolerance. An open curve is tested as if a straight
    // line joined its ends.
    if (style & (CurveStyle::Filled | CurveStyle::Shaded)) return InsideSpline(path, p);
    // A curve small enough to fall on one pixel has no segments, so the distance to that point
    // decides.
    if (path.size() == 1) return Geom_Distance(p, path[0]) < t;
    for (size_t i = 1; i < path.size(); ++i)
        if (Geom_PointSegmentDistance(p, path[i - 1], path[i]) < t) return true;
    return (style & CurveStyle::Closed) && Geom_PointSegmentDistance(p, path.back(), path.front()) < t;
}

bool SVSpline::VisitHitBoxes(ObjectHighlighter& highlighter) {
    if (SVObject* group = GetGroup(false)) group->VisitHitBoxes(highlighter);
    Update();
    if (polyline.empty() || !GetDrawing()) return false;
    // Marks the middle vertex of the polyline, not the middle of its length: index 2 of 5 points,
    // 1 of 4. The box is 2 * tol + 1 pixels wide.
    const Point& middle = polyline[(polyline.size() - 1) / 2];
    const int32_t tol = PickTolerance();
    highlighter.HighlightRectOutline(GetDrawing(), Rect{middle.v - tol, middle.h - tol, middle.v + tol + 1, middle.h + tol + 1});
    return false;
}

void SVSpline::SetColor(int16_t index) {
    colorIndex = index;
    SVObject::SetColor(index);
}

void SVSpline::NoteToolKind() {
    Objects_ToolState().type = kSplinePenTool;
    Objects_ToolState().variant = 0;
}

// --- Undo record and creation ----------------------------------------------------------------

UndoChangeSpline::UndoChangeSpline(SVSpline* curve)
    : UndoCommand(curve->GetDocument(), kUndoCurveChange), curve_(curve), style_(curve->style),
      color_(curve->colorIndex), points_(curve->UsedPoints()) {}

void UndoChangeSpline::Undo() {
    if (!curve_) return;
    // The present state is recorded before anything is overwritten, so undoing that new record
    // brings the change back. SetPoints comes last and invalidates the curve with its old style
    // and colour already restored.
    Post(std::make_unique<UndoChangeSpline>(curve_));
    curve_->style = style_;
    curve_->colorIndex = color_;
    curve_->SetPoints(points_);
}

// Keeps the style alone, so undoing a type change leaves points and colour as they are.
UndoSplineType::UndoSplineType(SVSpline* curve)
    : UndoCommand(curve->GetDocument(), kUndoCurveChange), curve_(curve), style_(curve->style) {}

void UndoSplineType::Undo() {
    if (!curve_) return;
    Post(std::make_unique<UndoSplineType>(curve_));
    curve_->style = style_;
    // Keeps the style for new curves in step with the curve being edited.
    if (curve_->active) Curves_DefaultType() = style_;
    curve_->Invalidate();
}

// The new curve takes the current default style and has no points, so it has empty bounds and
// cannot be hit until SetPoints is called.
SVSpline* Drawing_CreateSpline(SVDrawing* drawing, int32_t requestedID) {
    if (!drawing) return nullptr;
    auto* curve = new SVSpline(drawing); // the drawing owns its objects
    drawing->AppendToKindList(curve);
    drawing->RegisterObject(curve, requestedID);
    return curve;
}
