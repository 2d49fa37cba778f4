// The curve object: position, movement, flattening, bounds, drawing and hit testing.
#include "graphics/SVSpline.h"

#include <algorithm>
#include <cmath>

#include "document/AtomGeometry.h"
#include "document/ObjectServices.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "drawing/GraphicDrawing.h"
#include "drawing/GraphicServices.h"
#include "drawing/ObjectHighlighter.h"
#include "drawing/ViewTransform.h"
#include "graphics/portable/BezierPoints.h"

namespace {

constexpr int32_t kPenTool = 8;

double ScaleOf(const SVObject& object) {
    const double s = object.View() ? object.View()->scale : 1.0;
    return s != 0 ? s : 1.0;
}

bool Inside(const std::vector<DPoint>& polygon, const DPoint& p) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const DPoint& a = polygon[i];
        const DPoint& b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

} // namespace

uint16_t& Curves_DefaultType() {
    static uint16_t type = 0;
    return type;
}

SVSpline::SVSpline(SVDrawing* drawing) : SVObject(drawing), style(Curves_DefaultType()) {}

SVSpline::~SVSpline() = default;

std::vector<DPoint> SVSpline::UsedPoints() const {
    const size_t n = std::min(controlPoints.size(), static_cast<size_t>(std::max<int16_t>(pointCount, 0)));
    return std::vector<DPoint>(controlPoints.begin(), controlPoints.begin() + static_cast<std::ptrdiff_t>(n));
}

void SVSpline::SetPoints(const std::vector<DPoint>& points) {
    controlPoints = points;
    pointCount = static_cast<int16_t>(std::min<size_t>(points.size(), INT16_MAX));
    Invalidate();
}

void SVSpline::PostChangeUndo() {
    PostUndo(std::make_unique<UndoChangeSpline>(this));
    Invalidate();
}

bool SVSpline::AcceptsSetting(int32_t id) const {
    return id == SVSettingId::BoldWidth || id == SVSettingId::LineWidth || id == SVSettingId::HashSpacing;
}

// --- Geometry --------------------------------------------------------------------------------

void SVSpline::Invalidate() {
    if (!IsValid()) return;
    SVObject::Invalidate();
    polyline.clear();
}

// One pixel point: a repeat is dropped, and the last point is replaced while it lies on the
// straight run from the point before it to the new one, so that a straight run keeps its ends.
void SVSpline::AppendPixelPoint(const DPoint& p) {
    const Point q{View_DocToPixelY(*View(), p.y), View_DocToPixelX(*View(), p.x)};
    if (!polyline.empty() && polyline.back() == q) return;
    if (polyline.size() >= 2) {
        const Point& a = polyline[polyline.size() - 1];
        const Point& b = polyline[polyline.size() - 2];
        const int64_t cross = int64_t(a.h - b.h) * (q.v - a.v) - int64_t(a.v - b.v) * (q.h - a.h);
        const int64_t along = int64_t(a.h - b.h) * (q.h - a.h) + int64_t(a.v - b.v) * (q.v - a.v);
        if (cross == 0 && along > 0) {
            polyline.back() = q;
            return;
        }
    }
    polyline.push_back(q);
}

void SVSpline::Flatten() {
    polyline.clear();
    const std::vector<DPoint> points = UsedPoints();
    if (points.empty() || !View()) return;
    std::vector<DPoint> path;
    Bezier_Flatten(points, style & CurveStyle::Closed, 20 * ScaleOf(*this), path);
    if (path.empty()) return;
    polyline.push_back(Point{View_DocToPixelY(*View(), path[0].y), View_DocToPixelX(*View(), path[0].x)});
    for (size_t i = 1; i < path.size(); ++i) AppendPixelPoint(path[i]);
}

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
        double e = ((style & CurveStyle::Bold) ? GetBoldWidth() : GetLineWidth()) / 2 + ScaleOf(*this);
        if (style & CurveStyle::Doubled) e += GetBoldWidth();
        bounds = DRect{bounds.top - e, bounds.left - e, bounds.bottom + e, bounds.right + e};
    }
    return SVObject::Recompute();
}

DRect& SVSpline::GetBounds(DRect& out) const {
    const_cast<SVSpline*>(this)->Update();
    return out = bounds;
}

DPoint& SVSpline::GetPosition(DPoint& out) const { return out = controlPoints.empty() ? DPoint{} : controlPoints[0]; }

void SVSpline::AppendPolyline(std::vector<DPoint>& out) {
    Update();
    if (polyline.empty()) Flatten();
    if (!View()) return;
    for (const Point& p : polyline) out.push_back(DPoint{View_PixelToDocY(*View(), p.v), View_PixelToDocX(*View(), p.h)});
}

void SVSpline::MoveTo(const DPoint& where) {
    if (controlPoints.empty()) return;
    PostUndo(std::make_unique<UndoChangeSpline>(this));
    const DPoint shift{where.y - controlPoints[0].y, where.x - controlPoints[0].x};
    for (DPoint& p : controlPoints) p = DPoint{p.y + shift.y, p.x + shift.x};
    Invalidate();
}

void SVSpline::Transform(const VwTransform& t) {
    SVObject::Transform(t);
    PostUndo(std::make_unique<UndoChangeSpline>(this));
    for (DPoint& p : controlPoints) Transform_MapPoint(t, p, DPoint(p));
    Invalidate();
}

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

void SVSpline::DrawToPort(VwPort* port, int32_t) {
    if (!IsVisible() || !port) return;
    Port_SelectColor(port, colorIndex, IsHighlighted());
    Drawing_DrawCurvePath(*this, port, UsedPoints(), style);
}

void SVSpline::Delete() {
    if (IsDeleted()) return;
    MarkDeleted();
    SVDrawing* drawing = GetDrawing();
    if (auto factory = Objects_DeletionRecord()) PostUndo(factory(this));
    if (drawing) drawing->RemoveObject(this);
}

bool SVSpline::HitTest(const DPoint& p) const {
    const double t = GetHitTolerance();
    DRect b;
    GetBounds(b);
    if (!(p.y >= b.top - t && p.y <= b.bottom + t && p.x >= b.left - t && p.x <= b.right + t)) return false;
    std::vector<DPoint> path;
    const_cast<SVSpline*>(this)->AppendPolyline(path);
    if (path.empty()) return false;
    if (style & (CurveStyle::Filled | CurveStyle::Shaded)) return Inside(path, p);
    if (path.size() == 1) return Geom_Distance(p, path[0]) < t;
    for (size_t i = 1; i < path.size(); ++i)
        if (Geom_PointSegmentDistance(p, path[i - 1], path[i]) < t) return true;
    return (style & CurveStyle::Closed) && Geom_PointSegmentDistance(p, path.back(), path.front()) < t;
}

bool SVSpline::VisitHitBoxes(ObjectHighlighter& highlighter) {
    if (SVObject* group = GetGroup(false)) group->VisitHitBoxes(highlighter);
    Update();
    if (polyline.empty() || !GetDrawing()) return false;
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
    Objects_ToolState().type = kPenTool;
    Objects_ToolState().variant = 0;
}

// --- Undo record and creation ----------------------------------------------------------------

UndoChangeSpline::UndoChangeSpline(SVSpline* curve)
    : UndoCommand(curve->GetDocument(), UndoCode::Drawing), curve_(curve), style_(curve->style),
      color_(curve->colorIndex), points_(curve->UsedPoints()) {}

void UndoChangeSpline::Undo() {
    if (!curve_) return;
    Post(std::make_unique<UndoChangeSpline>(curve_));
    curve_->style = style_;
    curve_->colorIndex = color_;
    curve_->SetPoints(points_);
}

SVSpline* Drawing_CreateSpline(SVDrawing* drawing, int32_t requestedID) {
    if (!drawing) return nullptr;
    auto* curve = new SVSpline(drawing); // the drawing owns its objects
    drawing->AppendToKindList(curve);
    drawing->RegisterObject(curve, requestedID);
    return curve;
}
