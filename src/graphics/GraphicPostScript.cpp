// The PostScript of graphics and curves: each graphic as one call of the procedure set's shape
// operator by its code, each curve as its Bezier segments written backwards for the curve
// operator, with the arrowheads' end handles repaired and the graded fill of shaded curves.
#include <algorithm>
#include <cmath>

#include "document/AtomGeometry.h"
#include "document/Undo.h"
#include "graphics/GraphicDrawing.h"
#include "drawing/ObjectPostScript.h"
#include "drawing/portable/PointListOutline.h"
#include "graphics/SVArrow.h"
#include "graphics/SVSpline.h"
#include "graphics/portable/PolygonShading.h"

namespace {

constexpr int16_t kOpGRestore = 1;
constexpr int16_t kOpGSave = 2;
constexpr int16_t kOpShape = 3;     // "Ar"
constexpr int16_t kOpDashed = 15;   // "dL"
constexpr int16_t kOpStroke = 16;   // "st"
constexpr int16_t kOpLineWidth = 35; // "sl"
const RGBColor kPageColor{65535, 65535, 65535};

bool Same(const DPoint& a, const DPoint& b) { return a.x == b.x && a.y == b.y; }

// The shape operator's code of the dashed and bold forms 101 to 127.
int32_t ShapeCodeOf(int32_t code) {
    static constexpr int32_t kShapes[] = {46, 48, 44, 42, 35, 36, 37, 38};
    if (code == 126) return 46;
    if (code == 127) return 48;
    return kShapes[(code - 101) % 8];
}

// A shaded curve: copies of it filled from its colour at the rim to the page's colour, shrinking
// toward a highlight inside the curve's own outline, then the outline stroked over them.
void WriteShadedCurve(SVSpline& curve, PostScriptSink& sink) {
    SVUndoSuspender quiet(curve.GetDocument());
    curve.Update();
    std::vector<DPoint> outline;
    curve.AppendPolyline(outline);
    const std::vector<DPoint> points = curve.UsedPoints();
    const int32_t n = static_cast<int32_t>(points.size());
    const uint16_t closed = curve.style & CurveStyle::Closed;
    if (n < 3 || outline.empty()) return;
    DRect b;
    curve.GetBounds(b);
    const int32_t steps = Shade_LevelCount(std::max(b.bottom - b.top, b.right - b.left));
    const ShadeHighlight highlight = Shade_ComputeHighlight(outline);
    const RGBColor from = sink.ColorOfIndex(curve.colorIndex);
    const PostScriptGraphicsState saved = sink.GSave();
    PostScript_EmitPoint(sink, curve, points[1]);
    sink.EmitToken("M");
    for (int32_t k = 1; k <= n / 3; ++k) {
        for (int32_t i : {3 * k - 1, 3 * k, 3 * k + 1}) PostScript_EmitPoint(sink, curve, points[i % n]);
        sink.EmitToken("curveto");
    }
    sink.EmitToken("cp clip np");
    for (int32_t i = 0; i <= steps; ++i) {
        const double t = 1 - static_cast<double>(i) / steps;
        const auto mix = [t](uint16_t a, uint16_t z) { return static_cast<uint16_t>(z + t * t * (a - z)); };
        const RGBColor color{mix(from.red, kPageColor.red), mix(from.green, kPageColor.green),
                             mix(from.blue, kPageColor.blue)};
        sink.ForgetColor();
        PostScript_WriteCurve(curve, sink, Shade_StepOutline(points, highlight, i, steps),
                        static_cast<uint16_t>(CurveStyle::Filled | closed), curve.colorIndex, &color);
    }
    sink.GRestore(saved);
    sink.ForgetColor();
    PostScript_WriteCurve(curve, sink, points, closed, curve.colorIndex);
}

// One closed outline of an object: stroked at the width, or filled; shaded, as filled copies from
// the colour at the rim to the page's colour inside its own clip.
void WriteOutline(const SVObject& object, PostScriptSink& sink, const std::vector<DPoint>& points, bool filled,
                  bool shaded, double width, const RGBColor& color) {
    const auto pixels = [&](const std::vector<DPoint>& list) {
        std::vector<Point> out;
        for (const DPoint& q : list) out.push_back(PostScript_Pixel(object, q));
        return out;
    };
    const PostScriptGraphicsState saved = sink.GSave();
    if (!shaded) {
        sink.SetColor(color);
        sink.EmitReal(PostScript_Pixels(object, width));
        sink.EmitOperator(kOpLineWidth);
        sink.EmitPath(pixels(points));
        if (filled) sink.EmitFill();
        else sink.EmitStroke();
    } else {
        sink.EmitReal(0);
        sink.EmitOperator(kOpLineWidth);
        sink.EmitPath(pixels(points));
        sink.EmitToken("cp clip np");
        double lo = points[0].x, hi = lo, top = points[0].y, bottom = top;
        for (const DPoint& q : points) {
            lo = std::min(lo, q.x), hi = std::max(hi, q.x), top = std::min(top, q.y), bottom = std::max(bottom, q.y);
        }
        const int32_t steps = Shade_LevelCount(std::max(hi - lo, bottom - top));
        const ShadeHighlight highlight = Shade_ComputeHighlight(points);
        for (int32_t i = 0; i <= steps; ++i) {
            const double t = 1 - static_cast<double>(i) / steps;
            const auto mix = [t](uint16_t a, uint16_t z) { return static_cast<uint16_t>(z + t * t * (a - z)); };
            const RGBColor step{mix(color.red, kPageColor.red), mix(color.green, kPageColor.green),
                                mix(color.blue, kPageColor.blue)};
            WriteOutline(object, sink, Shade_StepOutline(points, highlight, i, steps), true, false, 0, step);
        }
    }
    sink.GRestore(saved);
}

// A doubled curve: the two edges of its band, the inner one filled or shaded as the curve is.
void WriteDoubledCurve(SVSpline& curve, PostScriptSink& sink) {
    std::vector<DPoint> path;
    curve.AppendPolyline(path);
    const auto edges = PointList_Outline(path, curve.style & CurveStyle::Closed, curve.GetBoldWidth());
    if (edges.size() != 2) return;
    const double width = (curve.style & CurveStyle::Bold) ? curve.GetBoldWidth() : curve.GetLineWidth();
    const RGBColor color = sink.ColorOfIndex(curve.colorIndex);
    for (size_t k = 0; k < 2; ++k) {
        const bool inside = PointList_BoundsWidth(edges[k]) < PointList_BoundsWidth(edges[1 - k]);
        WriteOutline(curve, sink, edges[k], inside && (curve.style & CurveStyle::Filled),
                     inside && (curve.style & CurveStyle::Shaded), width, color);
    }
}

// Each outline of the list as a filled path.
void WriteOutlinesFilled(const SVObject& object, PostScriptSink& sink,
                         const std::vector<GraphicOutline>& list) {
    for (const GraphicOutline& outline : list) {
        std::vector<Point> pixels;
        for (const DPoint& q : outline)
            pixels.push_back(PostScript_Pixel(object, q));
        sink.EmitPath(pixels);
        sink.EmitFill();
    }
}

} // namespace

void SVSpline::DrawToPostScript(PostScriptSink* sink) {
    if (!sink || !IsVisible()) return;
    if (style & CurveStyle::Doubled) return WriteDoubledCurve(*this, *sink);
    if (style & CurveStyle::Shaded) return WriteShadedCurve(*this, *sink);
    // The heads as the window draws them, filled over the whole curve: the procedure set's own
    // heads are longer than the window's.
    constexpr uint16_t kHeads = CurveStyle::ArrowAtEnd | CurveStyle::ArrowAtStart | CurveStyle::HalfArrowAtEnd |
                                CurveStyle::HalfArrowAtStart;
    PostScript_WriteCurve(*this, *sink, UsedPoints(), static_cast<uint16_t>(style & ~kHeads), colorIndex);
    if (style & CurveStyle::Closed) return;
    std::vector<GraphicOutline> heads;
    for (bool atEnd : {false, true})
        if (HasArrowhead(atEnd))
            if (std::vector<DPoint> head = ArrowheadPolygon(atEnd); !head.empty()) heads.push_back(std::move(head));
    if (heads.empty()) return;
    PostScriptObjectBracket bracket(*this, *sink, colorIndex);
    WriteOutlinesFilled(*this, *sink, heads);
}

void SVArrow::DrawToPostScript(PostScriptSink* sink) {
    if (!sink || !IsVisible()) return;
    if (Same(first, second) && !(Flags() & GraphicFlag::Sign)) return;
    Update();
    const auto emit = [&](const DPoint& q) { PostScript_EmitPoint(*sink, *this, q); };
    if (code == 128) {
        std::vector<DPoint> wave;
        Graphic_WavePoints(*this, wave);
        if (wave.size() < 6) return;
        PostScript_WriteCurve(*this, *sink, wave, 0, colorIndex);
        return;
    }
    PostScriptObjectBracket bracket(*this, *sink, colorIndex);
    if (code >= 98 && code <= 100) {
        DRect frame;
        GetBounds(frame);
        emit(DPoint{frame.top, frame.left});
        emit(DPoint{frame.bottom, frame.right});
        sink->EmitReal(44);
        sink->EmitOperator(kOpShape);
        return;
    }
    if (code == 125) {
        emit(first);
        sink->EmitToken("M");
        sink->EmitChar('\r');
        const double k = 2 * std::sqrt(3.0);
        emit(DPoint{(first.y + second.y) / 2 + (first.x - second.x) / k, (first.x + second.x) / 2 + (second.y - first.y) / k});
        emit(second);
        sink->EmitReal(PostScript_Pixels(*this, Geom_Distance(first, second)));
        sink->EmitToken("arct");
        sink->EmitChar('\r');
        sink->EmitOperator(kOpStroke);
        return;
    }
    if (Graphic_IsArrowOrArc(*this)) {
        // As the window draws it: the heads of the geometry filled, then the shafts.
        WriteOutlinesFilled(*this, *sink, outlines);
        std::vector<GraphicShaftPath> shafts;
        Graphic_ArrowShaftPaths(*this, shafts);
        for (const GraphicShaftPath& shaft : shafts)
            PostScript_WriteCurve(*this, *sink, shaft.controls, shaft.flags, colorIndex);
        return;
    }
    if (code == 10 || code == 11 || code == 16 || code == 17) {
        std::vector<std::vector<DPoint>> lines;
        Graphic_OutlineArrowLines(*this, lines);
        for (const std::vector<DPoint>& line : lines) {
            std::vector<DPoint> controls;
            for (const DPoint& q : line)
                controls.insert(controls.end(), 3, q);
            PostScript_WriteCurve(*this, *sink, controls, 0, colorIndex);
        }
        return;
    }
    emit(first);
    emit(second);
    if (code <= 100) {
        sink->EmitReal(code);
    } else {
        if (code >= 109 && code <= 124) {
            sink->EmitReal(PostScript_Pixels(*this, GetBoldWidth()));
            sink->EmitOperator(kOpLineWidth);
        }
        if ((code >= 101 && code <= 108) || (code >= 117 && code <= 124)) sink->EmitOperator(kOpDashed);
        sink->EmitReal(ShapeCodeOf(code));
    }
    sink->EmitOperator(kOpShape);
    if (code == 126 || code == 127) WriteOutlinesFilled(*this, *sink, outlines);
}
