// The free curve of a drawing: a smooth path through control points in triples (incoming
// handle, anchor, outgoing handle), optionally closed, dashed, bold, filled or shaded, flattened
// into a pixel polyline for drawing and hit testing.
#pragma once

#include <cstdint>
#include <vector>

#include "document/SVObject.h"
#include "document/Undo.h"

struct VwPolygon;

// Curve style bits, named by the menu items that set them.
namespace CurveStyle {
constexpr uint16_t Closed = 1;
constexpr uint16_t Dashed = 2;
constexpr uint16_t Bold = 4;
constexpr uint16_t ArrowAtEnd = 8;
constexpr uint16_t ArrowAtStart = 16;
constexpr uint16_t HalfArrowAtEnd = 32;
constexpr uint16_t HalfArrowAtStart = 64;
constexpr uint16_t Filled = 128;
constexpr uint16_t Shaded = 256;
constexpr uint16_t Doubled = 512;
} // namespace CurveStyle

// The program's current curve style, 0 at start, which new curves take.
uint16_t& Curves_DefaultType();

class SVSpline : public SVObject {
public:
    explicit SVSpline(SVDrawing* drawing);
    ~SVSpline() override;

    uint16_t style = 0;
    int16_t colorIndex = 3;
    std::vector<DPoint> controlPoints;
    int16_t pointCount = 0;
    SVObjectSet associated;
    DRect bounds;
    std::vector<Point> polyline; // pixels; empty until flattened
    bool active = false;         // its drawing's curve in editing, whose control points are shown

    // The control points in use.
    std::vector<DPoint> UsedPoints() const;
    void SetPoints(const std::vector<DPoint>& points);
    // Recomputes, then appends the polyline in document units to the list.
    void AppendPolyline(std::vector<DPoint>& out);
    // Posts the record of the curve's type, colour and points before a change.
    void PostChangeUndo();
    // Sets the curve type with an undo record: Filled and Shaded exclude each other, and a filled
    // or shaded curve has no dashes and no arrowheads.
    void SetCurveType(uint16_t type);
    // The polygon of the arrowhead at the start or end in document units; empty when the end has
    // no direction.
    std::vector<DPoint> ArrowheadPolygon(bool atEnd) const;

    // --- Object protocol. ---
    SVObjectKind Kind() const override { return SVObjectKind::Curve; }
    bool AcceptsSetting(int32_t id) const override;
    void Invalidate() override;
    bool Recompute() override;
    DRect& GetBounds(DRect& out) const override;
    DPoint& GetPosition(DPoint& out) const override;
    void MoveTo(const DPoint& where) override;
    bool DrawsItself() const override { return true; }
    void DrawToPort(VwPort* port, int32_t mask) override;
    void DrawToPostScript(PostScriptSink* sink) override;
    void Delete() override;
    bool HitTest(const DPoint& where) const override;
    bool VisitHitBoxes(ObjectHighlighter& highlighter) override;
    bool AcceptsTool(int32_t toolType) const override { return toolType == 5 || toolType == 6; }
    void OnFlip(bool horizontal) override;
    void Transform(const VwTransform& t) override;
    int16_t GetColor() const override { return colorIndex; }
    void SetColor(int16_t index) override;
    // Makes this the drawing's active curve (the one before it stops being active).
    void Activate() override;
    void NoteToolKind() override;
    // The control points of the active curve: a box of 5 by 5 pixels on each point shown and the
    // lines from each anchor to its handles (an open curve's outer handles only where it is
    // being extended); and their pixel bounds grown by 3.
    void DrawControlHandles(VwPort* port) const;
    Rect GetHandleBounds() const;
    void WriteInterchange(SVXObject&) override {}
    void ForgetPeers() override { associated.clear(); }

private:
    void DrawCurve(VwPort* port);
    std::vector<std::vector<DPoint>> DoubledEdges();
    void DrawDoubled(VwPort* port);
    void DrawDashed(VwPort* port, int32_t dash);
    bool HitsDoubled(const DPoint& p, double tolerance) const;
    void Flatten();
    bool HasArrowhead(bool atEnd) const;
    DPoint DirectionPoint(bool atEnd) const;
    VwPolygon PixelPolygon(const std::vector<DPoint>& points) const;
    void AppendPixelPoint(const DPoint& p);
};

// Undo action 217 "Curve Change", of every curve record.
constexpr int32_t kUndoCurveChange = 217;

// A curve's type before a type change.
class UndoSplineType : public UndoCommand {
public:
    explicit UndoSplineType(SVSpline* curve);
    void Undo() override;

private:
    SVSpline* curve_;
    uint16_t style_;
};

// A curve's style, colour and control points before a change.
class UndoChangeSpline : public UndoCommand {
public:
    explicit UndoChangeSpline(SVSpline* curve);
    void Undo() override;

private:
    SVSpline* curve_;
    uint16_t style_;
    int16_t color_;
    std::vector<DPoint> points_;
};

// The drawing's active curve, or none.
SVSpline* Curves_ActiveCurve(const SVDrawing* drawing);
// The extend mode of the active curve: 0 none, 1 extending at its start, 2 at its end.
int16_t& Curves_ExtendMode();

// Makes a curve of the drawing and enters it into the drawing's curves.
SVSpline* Drawing_CreateSpline(SVDrawing* drawing, int32_t requestedID = 0);
