// Graphic drawing: the choice of the drawing step by type code, the arrows, lines and arcs, the
// gradient shading and the drawing of Bezier paths.
#include "graphics/GraphicDrawing.h"

#include <algorithm>
#include <cmath>

#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "drawing/DrawServices.h"
#include "graphics/GraphicDrawingSteps.h"
#include "drawing/GraphicServices.h"
#include "drawing/ObjectDrawing.h"
#include "drawing/ViewTransform.h"
#include "drawing/portable/BondPieces.h"
#include "drawing/portable/GraphicGeometry.h"
#include "framework/PortDraw.h"
#include "graphics/ArrowFactory.h"
#include "graphics/LineDrawing.h"
#include "graphics/SVArrow.h"
#include "graphics/SVSpline.h"
#include "graphics/ShadedPolygon.h"
#include "drawing/portable/BezierPoints.h"

namespace {

// The sign of the corner picks the shape: negative an oval, zero a rectangle, positive a rounded
// one. The document value is tested, not the pixel count, which may round to 0 for a small corner.
void PaintShape(VwPort* port, const Rect& r, double corner, int32_t cornerPixels) {
    if (corner < 0)
        Port_PaintOval(port, r);
    else if (corner == 0)
        Port_PaintRect(port, r);
    else
        Port_PaintRoundRect(port, r, cornerPixels, cornerPixels);
}

VwPolygon PixelPolygon(const GraphicDrawContext& c, const std::vector<DPoint>& points) {
    VwPolygon polygon;
    // Points are rounded to whole pixels through the view, and DPoint takes y before x.
    for (const DPoint& p : points) polygon.points.push_back(DPoint{double(c.Y(p.y)), double(c.X(p.x))});
    return polygon;
}

void WideLine(const GraphicDrawContext& c, const DPoint& a, const DPoint& b, double width) {
    Drawing_DrawWideLine(c.drawing, c.port, a.x, a.y, b.x, b.y, width);
}

// The arc of an arc graphic, on the circle about the second point through the first: the pixel
// rectangle of its pen's outer edge, and its start and sweep in degrees, the start a quarter of
// the head inside the head.
struct ArcShaft {
    Rect r;
    int32_t start, sweep;
};

ArcShaft ArcShaftOf(const SVArrow& g, const SVDrawing& drawing, double w) {
    const SVViewTransform& view = *drawing.View();
    const auto pixel = [&](const DPoint& p) {
        return Point{View_DocToPixelY(view, p.y), View_DocToPixelX(view, p.x)};
    };
    // Half the pen width is added because the rectangle bounds the pen's outer edge: a radius of
    // 50 with a pen of 2 gives 51.
    const double rw = std::hypot(g.first.x - g.second.x, g.first.y - g.second.y) + w / 2;
    ArcShaft arc{Rect{View_DocToPixelY(view, g.second.y - rw), View_DocToPixelX(view, g.second.x - rw),
                      View_DocToPixelY(view, g.second.y + rw), View_DocToPixelX(view, g.second.x + rw)},
                 0, g.GetArcSweep()};
    arc.start = Rect_PointToAngle(arc.r, pixel(g.first));
    // Arcs with a head have their start and sweep adjusted here. This reads shaftEnd, so the
    // geometry must have been built before.
    if (GraphicType_HeadClass(g.code) != 0)
        Arc_StartInsideHead(Rect_PointToAngle(arc.r, pixel(g.shaftEnd)), arc.start, arc.sweep);
    return arc;
}

// The arc's path: it runs counter-clockwise from its start, so a clockwise arc starts at its end.
void ArcShaftPoints(const SVArrow& g, const ArcShaft& arc, std::vector<DPoint>& points) {
    // A start of 30 with sweep 60 is passed as 90 and length 60; with sweep -60 it is passed as 30
    // and length 60.
    Arc_BezierPoints(g.second, g.first, arc.sweep > 0 ? arc.start + arc.sweep : arc.start,
                     std::abs(arc.sweep), points);
}

// Arcs on the circle about the second point through the first.
void DrawArc(const GraphicDrawContext& c) {
    SVArrow& g = c.graphic;
    c.SetPenWidth(c.w);
    const ArcShaft arc = ArcShaftOf(g, c.drawing, c.w);
    if (c.flags & GraphicFlag::Dashed) {
        // Dashes go through a temporary curve, as the framed arc below takes no dash pattern. In
        // the curve flags 2 is dashed and 4 is bold, so 6 is both.
        std::vector<DPoint> points;
        ArcShaftPoints(g, arc, points);
        c.DrawCurve(points, (c.flags & GraphicFlag::Bold) ? 6 : 2);
        return;
    }
    Port_FrameArc(c.port, arc.r, static_cast<int16_t>(arc.start), static_cast<int16_t>(arc.sweep));
}

std::vector<DPoint> StraightPath(const DPoint& a, const DPoint& b) {
    // Each end is given three times, so its handles coincide with it and the curve between the two
    // ends is a straight line.
    return {a, a, a, b, b, b};
}

// The heads from the outline list, then the shafts: resonance, equilibrium, straight or arc.
void DrawArrowShafts(const GraphicDrawContext& c) {
    SVArrow& g = c.graphic;
    const int32_t code = g.code;
    const DPoint& e = g.shaftEnd;
    if (code >= 68 && code <= 70) {
        // The far end mirrors shaftEnd about the middle of the arrow, which leaves equal room for
        // both heads: from 0 to 100 with shaftEnd at 10, the shaft runs from 10 to 90.
        WideLine(c, e, DPoint_Subtract(DPoint_Add(g.first, g.second), e), c.w);
    } else if (code >= 71 && code <= 73) {
        // Two parallel lines lie three pen widths to either side of the axis, each shortened at
        // its own head. From 0 to 100 with shaftEnd at 10, one runs from 10 to 100 and the other
        // from 0 to 90.
        const DPoint o = Bond_Perp(g.first, g.second, 3 * c.w);
        WideLine(c, DPoint_Add(e, o), DPoint_Add(g.second, o), c.w);
        WideLine(c, DPoint_Subtract(g.first, o),
                 DPoint_Subtract(DPoint_Subtract(g.second, o), DPoint_Subtract(e, g.first)), c.w);
    } else if (c.flags & GraphicFlag::SweepClass) {
        DrawArc(c);
    } else if (c.flags & (GraphicFlag::SolidArrow | GraphicFlag::Dashed | GraphicFlag::Bold)) {
        if (code >= 18 && code <= 20)
            Drawing_DrawDashedWideLine(c.drawing, c.port, e.x, e.y, g.second.x, g.second.y, c.w, g.GetHashSpacing());
        else
            WideLine(c, e, g.second, c.w);
    }
}

// The step of the first matching family.
void DrawByType(const GraphicDrawContext& c) {
    // The order decides, since a code may also carry the flags of a later family: the single
    // bracket codes are tested before the Rectangle flag. A change here must be repeated in
    // Graphic_IsArrowOrArc, which lists the same tests as exclusions.
    SVArrow& g = c.graphic;
    const int32_t code = g.code;
    const uint32_t f = c.flags;
    if (code == 10 || code == 11 || code == 16 || code == 17) return GraphicStep_OutlineArrow(c);
    if (f & GraphicFlag::Oval) return GraphicStep_Oval(c);
    if (f & GraphicFlag::Circle) return GraphicStep_Circle(c);
    if (code == 61 || code == 74 || code == 125) return GraphicStep_SingleBracket(c, g.first, g.second);
    if (f & GraphicFlag::Rectangle) {
        c.SetPenWidth(c.w);
        return (f & GraphicFlag::BracketPair) ? GraphicStep_BracketPair(c) : GraphicStep_Box(c);
    }
    if (code == 58 || code == 59 || code == 60 || code == 128) return GraphicStep_Line(c);
    if (f & GraphicFlag::Orbital) return GraphicStep_Orbital(c);
    if (f & GraphicFlag::Electron) return GraphicStep_Dots(c);
    if (code == 66 || code == 67 || (code >= 75 && code <= 78) || (code >= 98 && code <= 100))
        return GraphicStep_Sign(c);
    GraphicStep_Arrow(c); // the codes Graphic_IsArrowOrArc names
}

} // namespace

// --- The shared context ----------------------------------------------------------------------

int32_t GraphicDrawContext::X(double x) const { return View_DocToPixelX(*drawing.View(), x); }
int32_t GraphicDrawContext::Y(double y) const { return View_DocToPixelY(*drawing.View(), y); }
// Distances are scaled without the view's origin, unlike the coordinates converted by X and Y.
int32_t GraphicDrawContext::Px(double distance) const { return View_RoundToPixels(distance, s); }
Rect GraphicDrawContext::PixelRect(const DRect& r) const { return View_DocRectToPixels(*drawing.View(), r); }
DRect GraphicDrawContext::DocRect(const Rect& r) const { return View_PixelRectToDoc(*drawing.View(), r); }
void GraphicDrawContext::SetPenWidth(double width) const { Drawing_SetPortPenWidth(drawing, port, width); }
void GraphicDrawContext::MoveTo(const DPoint& p) const { Drawing_MoveToDoc(drawing, port, p.x, p.y); }
void GraphicDrawContext::LineTo(const DPoint& p) const { Drawing_LineToDoc(drawing, port, p.x, p.y); }

void GraphicDrawContext::PaintOutlines(const std::vector<std::vector<DPoint>>& list) const {
    for (const auto& outline : list) {
        const VwPolygon polygon = PixelPolygon(*this, outline);
        Port_PaintPoly(port, &polygon);
    }
}

void GraphicDrawContext::EraseOutlines(const std::vector<std::vector<DPoint>>& list) const {
    for (const auto& outline : list) {
        const VwPolygon polygon = PixelPolygon(*this, outline);
        Port_ErasePoly(port, &polygon);
    }
}

void GraphicDrawContext::FrameOutlines(const std::vector<std::vector<DPoint>>& list) const {
    for (const auto& outline : list) {
        VwPolygon polygon = PixelPolygon(*this, outline);
        // The first point is repeated at the end so that the closing edge is framed too; a
        // triangle goes out as four points. An empty outline is left alone, as it has no front to
        // read.
        if (!polygon.points.empty()) polygon.points.push_back(polygon.points.front());
        Port_FramePoly(port, &polygon);
    }
}

void GraphicDrawContext::ShadeOutlines(const std::vector<std::vector<DPoint>>& list, double levels) const {
    for (const auto& outline : list) Port_PaintShadedPoly(PixelPolygon(*this, outline), port, levels);
}

void GraphicDrawContext::DrawCurve(const std::vector<DPoint>& controls, uint16_t curveFlags,
                                   bool render) const {
    // The curve is built for this one call and takes its colour, settings and highlight from the
    // graphic.
    Graphic_DrawTemporaryCurve(graphic, port, controls, curveFlags, render);
}

// --- Steps of this file ----------------------------------------------------------------------

void GraphicStep_Arrow(const GraphicDrawContext& c) {
    // The outlines are the heads found by BuildGeometry, and the shafts then start from the
    // shaftEnd computed with them.
    c.PaintOutlines(c.graphic.outlines);
    DrawArrowShafts(c);
}

void Graphic_WavePoints(const SVArrow& g, std::vector<DPoint>& points) {
    // The step vector is the offset from Bond_Perp turned by a quarter and doubled: an offset of x
    // 0, y 3 becomes x 6, y 0. It is based on the bold width whether or not the graphic is bold.
    const DPoint side = Bond_Perp(g.first, g.second, g.GetBoldWidth());
    Geom_WavyLinePoints(g.first, g.second, DPoint{-2 * side.x, 2 * side.y}, points);
}

// The codes that reach the arrow step of DrawByType.
bool Graphic_IsArrowOrArc(const SVArrow& g) {
    // These exclusions mirror the branches of DrawByType in the same order. If the two drift
    // apart, a graphic could be drawn as one family and treated here as another.
    const int32_t code = g.code;
    const uint32_t f = g.Flags();
    if (code == 10 || code == 11 || code == 16 || code == 17) return false;
    if (f & (GraphicFlag::Oval | GraphicFlag::Circle | GraphicFlag::Rectangle | GraphicFlag::Orbital |
             GraphicFlag::Electron))
        return false;
    if (code == 61 || code == 74 || code == 125 || code == 58 || code == 59 || code == 60 || code == 128)
        return false;
    return !(code == 66 || code == 67 || (code >= 75 && code <= 78) || (code >= 98 && code <= 100));
}

// The shafts as DrawArrowShafts draws them, each a path with its curve flags.
void Graphic_ArrowShaftPaths(const SVArrow& g, std::vector<GraphicShaftPath>& out) {
    const SVDrawing* drawing = g.GetDrawing();
    // Without a view nothing is added, as the arc needs one for its angles. Paths are appended, so
    // what the caller's list already holds stays.
    if (!drawing || !drawing->View()) return;
    const uint32_t flags = g.Flags();
    // This is the same width choice as in Graphic_DrawToPort; the offsets below are multiples of
    // it and match the drawn shafts only while the two agree.
    const double w = (flags & GraphicFlag::Bold) ? g.GetBoldWidth() : g.GetLineWidth();
    const uint16_t bold = (flags & GraphicFlag::Bold) ? 4 : 0;
    const int32_t code = g.code;
    const DPoint& e = g.shaftEnd;
    if (code >= 68 && code <= 70) {
        out.push_back({StraightPath(e, DPoint_Subtract(DPoint_Add(g.first, g.second), e)), bold});
    } else if (code >= 71 && code <= 73) {
        const DPoint o = Bond_Perp(g.first, g.second, 3 * w);
        out.push_back({StraightPath(DPoint_Add(e, o), DPoint_Add(g.second, o)), bold});
        out.push_back(
            {StraightPath(DPoint_Subtract(g.first, o),
                          DPoint_Subtract(DPoint_Subtract(g.second, o), DPoint_Subtract(e, g.first))),
             bold});
    } else if (flags & GraphicFlag::SweepClass) {
        // The flags combine by bits, so a bold dashed arc gets 4 | 2 = 6, as in DrawArc. A plain
        // arc is given as a path too, although drawing frames it directly.
        GraphicShaftPath arc{{}, static_cast<uint16_t>(bold | ((flags & GraphicFlag::Dashed) ? 2 : 0))};
        ArcShaftPoints(g, ArcShaftOf(g, *drawing, w), arc.controls);
        out.push_back(std::move(arc));
    } else if (flags & (GraphicFlag::SolidArrow | GraphicFlag::Dashed | GraphicFlag::Bold)) {
        // The dashed bit goes by code here: codes 18 to 20 get it, while another graphic with the
        // Dashed flag yields a solid path, just as DrawArrowShafts draws it.
        out.push_back(
            {StraightPath(e, g.second), static_cast<uint16_t>(bold | (code >= 18 && code <= 20 ? 2 : 0))});
    }
}

void GraphicStep_Line(const GraphicDrawContext& c) {
    SVArrow& g = c.graphic;
    if (g.code == 58 || g.code == 59) return WideLine(c, g.first, g.second, c.w);
    if (g.code == 60)
        return Drawing_DrawDashedWideLine(c.drawing, c.port, g.first.x, g.first.y, g.second.x, g.second.y, c.w,
                                          g.GetHashSpacing());
    // DrawByType sends four codes here, so what remains after the returns above is 128, the wavy
    // line.
    std::vector<DPoint> points;
    Graphic_WavePoints(g, points);
    // With five points or fewer nothing is drawn, not even a straight line.
    if (points.size() <= 5) return;
    c.SetPenWidth(c.w);
    const VwPolygon polygon = PixelPolygon(c, points);
    Port_FramePoly(c.port, &polygon);
}

void Graphic_OutlineArrowLines(const SVArrow& g, std::vector<std::vector<DPoint>>& out) {
    const double w = (g.Flags() & GraphicFlag::Bold) ? g.GetBoldWidth() : g.GetLineWidth();
    const double width = (g.code == 10 || g.code == 11 ? 3 : 6) * w;
    const DPoint& h = g.first;
    const DPoint& t = g.second;
    const double l = std::hypot(g.first.x - g.second.x, g.first.y - g.second.y);
    // A zero length has no direction and would divide by zero below, so it adds no lines.
    if (l == 0) return;
    // The unit vector points from the head at the first point towards the tail at the second.
    const DPoint u{(t.y - h.y) / l, (t.x - h.x) / l};
    const bool closed = g.code == 11 || g.code == 17;
    // Each pass builds one half of the arrow, mirrored across the axis by the sign.
    for (double sign : {1.0, -1.0}) {
        DPoint o{sign * width * (t.x - h.x) / l, -sign * width * (t.y - h.y) / l};
        if (t.y == h.y || t.x == h.x) o = DPoint{sign * width * u.x, -sign * width * u.y};
        // Take the head at (0, 0), the tail at (100, 0) and width 3. The first pass has o = (0,
        // 3), v = (3, 3) and barb = (6, 6). The open form runs its shaft line from (100, 3) to (3,
        // 3), where it meets the head stroke. The closed form goes from (100, 0) over (100, 3) and
        // (6, 3) to the barb, so tail and head base are shut as well.
        const DPoint v{width * u.y + o.y, width * u.x + o.x};
        const DPoint barb{h.y + 2 * v.y, h.x + 2 * v.x};
        if (closed)
            out.push_back({t, DPoint_Add(t, o),
                           DPoint{h.y + 2 * width * u.y + o.y, h.x + 2 * width * u.x + o.x}, barb});
        else
            out.push_back({DPoint_Add(t, o), DPoint_Add(h, v)});
        out.push_back({barb, h});
    }
}

void GraphicStep_OutlineArrow(const GraphicDrawContext& c) {
    std::vector<std::vector<DPoint>> lines;
    Graphic_OutlineArrowLines(c.graphic, lines);
    // The pen is the plain line width even for a bold arrow; boldness shows in the spacing of the
    // lines, which Graphic_OutlineArrowLines takes from the bold width.
    c.SetPenWidth(c.lw);
    for (const std::vector<DPoint>& line : lines) {
        // Each line holds at least two points, so front is valid and at least one segment follows.
        c.MoveTo(line.front());
        for (size_t i = 1; i < line.size(); ++i)
            c.LineTo(line[i]);
    }
}

// --- Entry points ----------------------------------------------------------------------------

void Graphic_DrawToPort(SVArrow& graphic, VwPort* port) {
    const SVDrawing* drawing = graphic.GetDrawing();
    if (!port || !drawing || !drawing->View() || !graphic.IsVisible()) return;
    const uint32_t flags = graphic.Flags();
    // The scale serves as a divisor in pixel conversions, so the context replaces 0 with 1.
    const double scale = drawing->View()->scale;
    const GraphicDrawContext context{graphic,
                                     port,
                                     *drawing,
                                     flags,
                                     (flags & GraphicFlag::Bold) ? graphic.GetBoldWidth() : graphic.GetLineWidth(),
                                     graphic.GetLineWidth(),
                                     std::hypot(graphic.first.x - graphic.second.x, graphic.first.y - graphic.second.y),
                                     scale != 0 ? scale : 1.0};
    Port_SelectColor(port, graphic.colorIndex, graphic.IsHighlighted());
    // Update and, if needed, BuildGeometry must run before the dispatch, because the steps read
    // outlines and shaftEnd. The context refers to the graphic itself, so they see the fresh
    // values.
    graphic.Update();
    if (graphic.IsGeometryStale()) graphic.BuildGeometry();
    DrawByType(context);
}

void Port_ShadeShape(const SVDrawing* drawing, VwPort* port, const Rect& r, double corner) {
    if (!port) return;
    const double s = drawing ? drawing->View()->scale : 0;
    // Dividing by the scale turns document units into pixels, and adding 0.5 before the cut rounds
    // a positive value: a corner of 10 at scale 2 gives 5, and 11 gives 6.
    const int32_t cornerPixels = static_cast<int32_t>((s != 0 ? corner / s : corner) + 0.5);
    // For black and white output the shape is painted once in the port's current colour, without
    // gradient steps.
    if (BlackAndWhiteOutput() > 0) {
        PaintShape(port, r, corner, cornerPixels);
        return;
    }
    RGBColor fore, back;
    // Both colours are copied out first, because the loop overwrites the port's foreground and the
    // copy is needed to restore it afterwards.
    Color_FromColorRef(fore, port->foreColor);
    Color_FromColorRef(back, port->backColor);
    // Steps are painted in list order, so a later one covers an earlier one where they overlap.
    for (const ShadeStep& step : Shade_Steps(r, fore, back)) {
        port->SetForeRGB(step.color);
        PaintShape(port, step.rect, corner, cornerPixels);
    }
    port->SetForeRGB(fore);
}

void Drawing_DrawCurvePath(const SVObject& object, VwPort* port, const std::vector<DPoint>& controls,
                           uint16_t flags, double strokeWidth) {
    const SVDrawing* drawing = object.GetDrawing();
    if (!port || !drawing || !drawing->View() || controls.size() < 3) return;
    const double scale = drawing->View()->scale != 0 ? drawing->View()->scale : 1.0;
    std::vector<DPoint> path;
    // Bit 1 of the flags is handed to the flattening along with a value that grows with the scale.
    // The points are still in document units and become pixels just below.
    Bezier_Flatten(controls, flags & 1, 20 * scale, path);
    VwPolygon polygon;
    for (const DPoint& p : path)
        polygon.points.push_back(DPoint{double(View_DocToPixelY(*drawing->View(), p.y)),
                                        double(View_DocToPixelX(*drawing->View(), p.x))});
    // The bold bit wins over a stroke width given by the caller; without it a positive stroke
    // width is used, and otherwise the object's line width.
    const double width = (flags & 4) ? object.GetBoldWidth() : strokeWidth > 0 ? strokeWidth : object.GetLineWidth();
    // The port state is saved before the pen width changes and put back at the end, so the
    // caller's pen is untouched.
    VwSavedPortState saved(port);
    Drawing_SetPortPenWidth(*drawing, port, width);
    Port_FramePoly(port, &polygon);
    saved.Restore();
}

void Graphic_DrawTemporaryCurve(const SVObject& owner, VwPort* port, const std::vector<DPoint>& controls,
                                uint16_t flags, bool render) {
    SVDrawing* drawing = owner.GetDrawing();
    if (!port || !drawing || controls.size() < 3) return;
    // Undo recording is suspended before the temporary curve exists. Since locals are destroyed in
    // reverse order, the curve is also gone before recording resumes, so neither its setup nor its
    // removal is recorded.
    SVUndoSuspender quiet(owner.GetDocument());
    SVSpline curve(drawing);
    // The owner's settings come first; style, colour and highlight are then set on the curve
    // itself.
    curve.SetAllSettings(owner.OwnSettings());
    curve.style = flags;
    curve.colorIndex = owner.GetColor();
    curve.SetPoints(controls);
    curve.put_Highlighted(owner.IsHighlighted() ? VARIANT_TRUE : VARIANT_FALSE);
    // Both routes draw the same curve, either through the general object rendering or by its own
    // drawing method. The curve ends with this call, so nothing may keep a pointer to it.
    if (render)
        Object_Render(&curve, port, nullptr, 0);
    else
        curve.DrawToPort(port, 0);
}

namespace {

bool DativeArrowHead(SVBond& bond, const DPoint& head, const DPoint& tail, std::vector<std::vector<DPoint>>& outlines,
                     DPoint& shaftEnd) {
    std::unique_ptr<SVArrow> arrow = ArrowFactoryBase::CreateGraphic(bond.GetDrawing(), 2);
    // On failure the outputs are left as they were, so the caller must check the result before
    // using them.
    if (!arrow) return false;
    {
        // The suspension covers just the copying of the settings and ends with this block.
        SVUndoSuspender quiet(bond.GetDocument());
        arrow->SetAllSettings(bond.OwnSettings());
    }
    // Both points must be set before BuildGeometry, which derives the outlines and shaftEnd from
    // them. The head lies at the first point, as with other arrows.
    arrow->first = head;
    arrow->second = tail;
    arrow->BuildGeometry();
    // The arrow is never drawn and ends with this function, so its outlines can be moved out
    // instead of copied.
    outlines = std::move(arrow->outlines);
    shaftEnd = arrow->shaftEnd;
    return true;
}

} // namespace

void Graphics_InstallDrawingServices() {
    // Code that draws through the service table reaches these two functions after this call.
    // Calling it again stores the same pointers and changes nothing.
    Graphic_Services().drawTemporaryCurve = Graphic_DrawTemporaryCurve;
    Graphic_Services().dativeArrowHead = DativeArrowHead;
}
