// Graphic drawing of the closed shapes: ovals, circles, boxes, bracket pairs and single
// brackets, and orbitals.
#include <algorithm>
#include <cmath>

#include "graphics/GraphicDrawing.h"
#include "graphics/GraphicDrawingSteps.h"
#include "drawing/portable/GraphicGeometry.h"
#include "framework/PortDraw.h"
#include "graphics/SVArrow.h"
#include "drawing/portable/BezierPoints.h"

namespace {

// Draws ovals, circles, brackets, boxes and orbitals in one pass per graphic, choosing fill and
// frame by the graphic's code and flag word. A step takes the two defining points or the outlines
// already held by the graphic, fills, shades or erases the interior, and then strokes the edge
// over it. Dashed ovals, circles and boxes hand Bezier control points to the temporary curve in
// place of the solid frame. The outlines must be up to date before a step runs, since nothing here
// recomputes them. The pen width is port state, so it is set ahead of the strokes that depend on
// it.
bool Is(int32_t code, std::initializer_list<int32_t> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Combines the curve bits 1 closed, 2 dashed and 4 bold: a closed bold shape gives 7, a closed
// plain one 3.
uint16_t DashedCurveFlags(const GraphicDrawContext& c, bool closed) {
    return static_cast<uint16_t>((closed ? 1 : 0) | 2 | ((c.flags & GraphicFlag::Bold) ? 4 : 0));
}

// The filled and shaded forms are framed one pixel narrower and lower than they were filled.
void FillOval(const GraphicDrawContext& c, Rect& r, bool shaded, bool filled, bool erased) {
    // Shading takes precedence over painting, and painting over erasing. The rectangle is a
    // reference, so the smaller size reaches the caller's later frame call; an erased oval keeps
    // its full size.
    if (shaded) {
        Port_ShadeShape(&c.drawing, c.port, r, -1);
        --r.right, --r.bottom;
    } else if (filled) {
        Port_PaintOval(c.port, r);
        --r.right, --r.bottom;
    } else if (erased) {
        Port_EraseOval(c.port, r);
    }
}

// Handles an axis at an angle, which a port rectangle cannot describe, so the interior comes from
// the graphic's outline polygons.
void DrawTiltedOval(const GraphicDrawContext& c) {
    SVArrow& g = c.graphic;
    if (Is(g.code, {49, 96})) c.ShadeOutlines(g.outlines, 0.4 * c.d);
    else if (Is(g.code, {84, 97})) c.PaintOutlines(g.outlines);
    else if (g.code == 95) c.EraseOutlines(g.outlines);
    // The dashed curve replaces the solid frame, hence the return; falling through would fill the
    // gaps between the dashes.
    if (c.flags & GraphicFlag::Dashed) {
        std::vector<DPoint> points;
        Ellipse_BezierPoints(g.second, g.first, 0.4, points);
        return c.DrawCurve(points, DashedCurveFlags(c, true));
    }
    c.SetPenWidth(c.w);
    c.FrameOutlines(g.outlines);
}

void DrawAxisOval(const GraphicDrawContext& c) {
    SVArrow& g = c.graphic;
    // One of the two differences is zero here, and the other is the long half-axis; the short one
    // becomes 0.4 of it. With the second point at the origin and the first at x = 10, b is 10 and
    // a becomes 4. Coincident points leave both zero.
    double a = std::fabs(g.first.y - g.second.y), b = std::fabs(g.first.x - g.second.x);
    if (b == 0) b = 0.4 * a;
    else a = 0.4 * b;
    Rect r{c.Y(g.second.y - a), c.X(g.second.x - b), c.Y(g.second.y + a), c.X(g.second.x + b)};
    FillOval(c, r, Is(g.code, {49, 96}), Is(g.code, {84, 97}), g.code == 95);
    if (c.flags & GraphicFlag::Dashed) {
        std::vector<DPoint> points;
        // The ellipse is built along the x axis at half-length d, then turned about its centre
        // toward the first point. The two translations make the second point the pivot; without
        // them the rotation would swing the oval around the document origin.
        Ellipse_BezierPoints(g.second, DPoint{g.second.y, g.second.x + c.d}, 0.4, points);
        VwTransform t;
        Transform_SetIdentity(t);
        Transform_Translate(t, -g.second.x, -g.second.y);
        Transform_Rotate(t, std::atan2(g.first.y - g.second.y, g.first.x - g.second.x));
        Transform_Translate(t, g.second.x, g.second.y);
        // The point is copied for input because the same element receives the result.
        for (DPoint& p : points) Transform_MapPoint(t, p, DPoint(p));
        return c.DrawCurve(points, DashedCurveFlags(c, true));
    }
    c.SetPenWidth(c.w);
    Port_FrameOval(c.port, r);
}

void DrawSquareBracket(const GraphicDrawContext& c, const DPoint& a, const DPoint& b) {
    c.SetPenWidth(c.lw);
    const std::vector<DPoint> points = SquareBracket_Points(a, b);
    c.MoveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i) c.LineTo(points[i]);
}

void DrawParenthesis(const GraphicDrawContext& c, const DPoint& a, const DPoint& b) {
    c.SetPenWidth(c.lw);
    const ParenthesisArc arc = Parenthesis_Arc(a, b);
    const DRect box{arc.centre.y - arc.radius, arc.centre.x - arc.radius, arc.centre.y + arc.radius,
                    arc.centre.x + arc.radius};
    // The arc is cut from the full circle's bounding rectangle with a fixed sweep of 60; the cast
    // drops any fraction of the start angle.
    Port_FrameArc(c.port, c.PixelRect(box), static_cast<int16_t>(arc.start), 60);
}

// Orders the corners whichever way the points lie: (x 30, y 5) and (x 10, y 20) give top 5, left
// 10, bottom 20, right 30.
DRect SpannedRect(const SVArrow& g) {
    return DRect{std::min(g.first.y, g.second.y), std::min(g.first.x, g.second.x), std::max(g.first.y, g.second.y),
                 std::max(g.first.x, g.second.x)};
}

void DrawPlainBox(const GraphicDrawContext& c, const Rect& r) {
    const int32_t code = c.graphic.code;
    if (code == 79) Port_ShadeShape(&c.drawing, c.port, r, 0);
    else if (code == 81) Port_PaintRect(c.port, r);
    if (code == 104 || code == 120) {
        // Converting the pixel rectangle back keeps the dashed edge on the same rounded position
        // as a solid frame.
        const DRect d = c.DocRect(r);
        std::vector<DPoint> points;
        // Each corner is entered three times, so both handles coincide with their anchor and the
        // sides come out straight.
        for (const DPoint& corner :
             {DPoint{d.top, d.left}, DPoint{d.top, d.right}, DPoint{d.bottom, d.right}, DPoint{d.bottom, d.left}})
            points.insert(points.end(), 3, corner);
        return c.DrawCurve(points, DashedCurveFlags(c, true), false);
    }
    Port_FrameRect(c.port, r);
}

void DrawRoundedBox(const GraphicDrawContext& c, const Rect& r) {
    const int32_t code = c.graphic.code;
    // This is the full corner ellipse in pixels, while the dashed outline below takes the radius,
    // 6 line widths, in document units. At line width 1 and scale 0.5 the corner is 24 pixels.
    const int32_t corner = c.Px(12 * c.lw);
    if (code == 80) Port_ShadeShape(&c.drawing, c.port, r, 12 * c.lw);
    else if (code == 82) Port_PaintRoundRect(c.port, r, corner, corner);
    if (code == 103 || code == 119) {
        std::vector<DPoint> points;
        Outline_RoundedRect(c.DocRect(r), 6 * c.lw, points);
        return c.DrawCurve(points, DashedCurveFlags(c, true), false);
    }
    Port_FrameRoundRect(c.port, r, corner, corner);
}

// The shadow band of a rounded box along the sides of the corner at the first point.
void DrawShadowedRoundedBox(const GraphicDrawContext& c, const Rect& r) {
    const SVArrow& g = c.graphic;
    const DRect d = c.DocRect(r);
    const double t = d.top, l = d.left, b = d.bottom, rt = d.right, lw = c.lw;
    // The shadow is offset by three line widths; k is the handle length that makes a Bezier
    // segment approximate a quarter circle of radius rr.
    const double sh = 3 * lw, rr = 6 * lw, k = 0.55197 * rr;
    // Eight anchors of three control points each, laid out for a first point at the bottom right.
    // The inner edge runs one line width inside the box, so the frame must be drawn afterwards to
    // cover the overlap.
    std::vector<DPoint> points = {
        {b - lw, l + 4 * lw},          {b - lw, l + 4 * lw},        {b - lw, l + 4 * lw},
        {b - lw, rt - rr},             {b - lw, rt - rr},           {b - lw, rt - rr + k},
        {b - rr + k, rt - lw},         {b - rr, rt - lw},           {b - rr, rt - lw},
        {t + 4 * lw, rt - lw},         {t + 4 * lw, rt - lw},       {t + 4 * lw, rt - lw},
        {t + sh + rr - 0.9 * k, rt + sh}, {t + sh + rr, rt + sh},   {t + sh + rr, rt + sh},
        {b + sh - rr, rt + sh},        {b + sh - rr, rt + sh},      {b + sh - rr + k, rt + sh},
        {b + sh, rt + sh - rr + k},    {b + sh, rt + sh - rr},      {b + sh, rt + sh - rr},
        {b + sh, l + sh + rr},         {b + sh, l + sh + rr},       {b + sh, l + sh + rr - k}};
    for (DPoint& p : points) {
        // Mirrors the band within the box when the first point is on the left or at the top: with
        // sides at 10 and 50, x = 53 becomes 7.
        if (g.first.x < g.second.x) p.x = l + rt - p.x;
        if (g.first.y < g.second.y) p.y = t + b - p.y;
    }
    c.DrawCurve(points, 129, false);
    const int32_t corner = c.Px(12 * lw);
    Port_FrameRoundRect(c.port, r, corner, corner);
}

} // namespace

void GraphicStep_Oval(const GraphicDrawContext& c) {
    SVArrow& g = c.graphic;
    // The comparison is exact, so even a tiny difference in both coordinates selects the
    // outline-based form.
    if (g.first.y != g.second.y && g.first.x != g.second.x) DrawTiltedOval(c);
    else DrawAxisOval(c);
    if (g.code == 127) {
        c.PaintOutlines(g.secondOutlines);
        c.FrameOutlines(g.secondOutlines);
    }
}

void GraphicStep_Circle(const GraphicDrawContext& c) {
    SVArrow& g = c.graphic;
    // The rectangle reaches half a pen width past the distance between the points, 21 for a
    // distance of 20 and pen 2, whereas the dashed curve passes through the first point itself.
    const double radius = c.d + c.w / 2;
    Rect r{c.Y(g.second.y - radius), c.X(g.second.x - radius), c.Y(g.second.y + radius), c.X(g.second.x + radius)};
    FillOval(c, r, Is(g.code, {47, 93}), Is(g.code, {83, 94}), g.code == 92);
    if (c.flags & GraphicFlag::Dashed) {
        std::vector<DPoint> points;
        Ellipse_BezierPoints(g.second, g.first, 1.0, points);
        c.DrawCurve(points, DashedCurveFlags(c, true));
    } else {
        c.SetPenWidth(c.w);
        Port_FrameOval(c.port, r);
    }
    if (g.code == 126) {
        c.PaintOutlines(g.secondOutlines);
        c.FrameOutlines(g.secondOutlines);
    }
}

// Codes other than the square and parenthesis ones fall through to a brace. The order of a and b
// sets which way the sign faces.
void GraphicStep_SingleBracket(const GraphicDrawContext& c, const DPoint& a, const DPoint& b) {
    const int32_t code = c.graphic.code;
    if (code == 74 || code == 39) return DrawSquareBracket(c, a, b);
    if (code == 125 || code == 41) return DrawParenthesis(c, a, b);
    c.SetPenWidth(c.lw);
    c.DrawCurve(Brace_ControlPoints(a, b), 0);
}

void GraphicStep_BracketPair(const GraphicDrawContext& c) {
    const DRect box = SpannedRect(c.graphic);
    // Parentheses have their end points moved inward by an amount depending on height; other pairs
    // stand on the box sides.
    const double k = c.graphic.code == 41 ? Parenthesis_Inset(box.bottom - box.top) : 0;
    GraphicStep_SingleBracket(c, DPoint{box.bottom, box.left + k}, DPoint{box.top, box.left + k});
    // Runs top to bottom, opposite to the left sign, so that the two face each other.
    GraphicStep_SingleBracket(c, DPoint{box.top, box.right - k}, DPoint{box.bottom, box.right - k});
}

void GraphicStep_Box(const GraphicDrawContext& c) {
    SVArrow& g = c.graphic;
    DRect box = SpannedRect(g);
    // Grows the box by half a line width per side: sides at 10 and 50 with line width 2 become 9
    // and 51.
    box = DRect{box.top - c.lw / 2, box.left - c.lw / 2, box.bottom + c.lw / 2, box.right + c.lw / 2};
    const Rect r = c.PixelRect(box);
    // Code 43 is drawn wholly from the graphic's outlines and ignores the rectangle.
    if (g.code == 43) {
        c.PaintOutlines(g.outlines);
        return c.FrameOutlines(g.secondOutlines);
    }
    if (g.code == 45) return DrawShadowedRoundedBox(c, r);
    if (Is(g.code, {44, 80, 82, 103, 111, 119})) return DrawRoundedBox(c, r);
    DrawPlainBox(c, r);
}

void GraphicStep_Orbital(const GraphicDrawContext& c) {
    SVArrow& g = c.graphic;
    c.SetPenWidth(c.w);
    // Filled codes paint their lobes; the others shade them, with fewer levels for the small
    // lobe of an sp3 hybrid.
    const bool filled = g.code >= 85 && g.code <= 91;
    // A distance of 48 gives 14 levels, or 5.6 for codes 54 and 88.
    const double levels = c.d * 7 / 24 * (g.code == 54 || g.code == 88 ? 0.4 : 1);
    const auto fill = [&c, filled, levels](const std::vector<std::vector<DPoint>>& list) {
        if (filled) c.PaintOutlines(list);
        else c.ShadeOutlines(list, levels);
    };
    // Lobes drawn later cover earlier ones where they overlap, so this branch leaves the filled
    // set in front and the next one the erased set.
    if (g.code == 56 || g.code == 87) {
        c.EraseOutlines(g.secondOutlines);
        c.FrameOutlines(g.secondOutlines);
        fill(g.outlines);
        c.FrameOutlines(g.outlines);
    } else if (g.code == 57 || g.code == 86) {
        fill(g.secondOutlines);
        c.FrameOutlines(g.secondOutlines);
        c.EraseOutlines(g.outlines);
        c.FrameOutlines(g.outlines);
    } else {
        // The erased set goes down first and its frame last, so the fill cannot hide that frame;
        // code 50 gets no fill.
        c.EraseOutlines(g.secondOutlines);
        if (g.code != 50) fill(g.outlines);
        c.FrameOutlines(g.secondOutlines);
    }
}
