// The pen tool: a press starts a curve or edits the curve in editing (drags one of its points,
// extends it at an open end, inserts or removes an anchor), each edit with one undo record of the
// curve's points. The curves belong to the graphics layer; the pen reaches them through
// PenCurveServices, whose empty entries mean that there are no curves.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/portable/Geometry.h"

class Document;
class SVDrawing;
class SVObject;
class VwPort;

struct PenCurveServices {
    // A new curve of the drawing with 3 points, or none.
    SVObject* (*create)(SVDrawing& drawing) = nullptr;
    // The points of a curve in triples (incoming control, anchor, outgoing control).
    std::vector<DPoint>* (*points)(SVObject& curve) = nullptr;
    bool (*closed)(const SVObject& curve) = nullptr;
    // The drawing's curve in editing, or none.
    SVObject* (*editing)(SVDrawing& drawing) = nullptr;
    void (*beginEditing)(SVObject& curve) = nullptr;
    // Records the curve's points in a "Curve Change" undo record before an edit.
    void (*postChangeUndo)(SVObject& curve) = nullptr;
    // The points changed: the curve recomputes its path.
    void (*changed)(SVObject& curve) = nullptr;
    // Draws the curve with its control handles into a port.
    void (*draw)(SVObject& curve, VwPort* port) = nullptr;
    // The curve's type word.
    int16_t (*type)(const SVObject& curve) = nullptr;
};
PenCurveServices& Pen_CurveServices();

// The curve extension mode: 0 none, 1 extending at the start, 2 at the end.
int16_t& Pen_ExtensionMode();
// The type word of the last curve pressed with the pen.
int16_t& Pen_CurveType();

// What a press means for the curve in editing (points given), or for none (points null).
struct PenHit {
    int32_t code = 0; // -1 keys without meaning, 0 no curve, 1 another curve or no point, 2 extend,
                      // 3 a point, 4 Option on an anchor, 5 Shift and Option on an anchor
    int32_t index = -1;
};
// A point is hit when both coordinate differences are below 3 pixels (scale: units a pixel).
PenHit Pen_HitTest(const std::vector<DPoint>* points, bool closed, int16_t extensionMode, const DPoint& press,
                   double scale, bool shift, bool option);

// "That combination of modifier keys has no meaning here."
constexpr int16_t kAlertNoMeaningKeys = 608;

void Tool_PenPress(SVDrawing* drawing, const DPoint& point, SVObject* curve, bool shift, bool option,
                   bool stillDown);
// Tracks point index of the curve in editing while the button is down.
void Tool_DragCurvePoint(SVDrawing* drawing, int32_t index, bool isNew, const DPoint* start);
// Removes the anchor at index with its controls; a curve of 6 points or fewer is deleted and the
// reference cleared.
void Tool_RemoveCurveAnchor(SVObject*& curve, int32_t index, bool invalidate);
