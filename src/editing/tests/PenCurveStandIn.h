// A stand-in curve for the pen tool's tests, while the graphics layer has no curves: an object
// of the curve kind with its points in triples, and the pen's curve services over it. Not part of
// the program.
#pragma once

#include <algorithm>
#include <vector>

#include "document/SVDrawing.h"
#include "document/tests/ObjectStandIns.h"
#include "editing/tools/PenTool.h"
#include "app/ToolState.h"

namespace pentest {

// A curve: its points in triples and a closed flag; its bounds are those of its points.
class PenCurve : public standin::Box {
public:
    explicit PenCurve(SVDrawing* drawing) : Box(drawing, DPoint{}, 0.0, SVObjectKind::Curve) {}
    DRect& GetBounds(DRect& out) const override {
        out = DRect{0, 0, 0, 0};
        for (size_t i = 0; i < points.size(); ++i) {
            const DPoint& p = points[i];
            if (i == 0) out = DRect{p.y, p.x, p.y, p.x};
            out.top = std::min(out.top, p.y);
            out.left = std::min(out.left, p.x);
            out.bottom = std::max(out.bottom, p.y);
            out.right = std::max(out.right, p.x);
        }
        return out;
    }
    std::vector<DPoint> points;
    bool closed = false;
};

struct PenState {
    SVObject* editing = nullptr;
    int undoPosts = 0;
    int made = 0;
};
inline PenState& State() {
    static PenState state;
    return state;
}

// Installs the services over stand-in curves; Uninstall empties them again.
inline void Install() {
    State() = PenState{};
    Pen_ExtensionMode() = 0;
    PenCurveServices& s = Pen_CurveServices() = PenCurveServices{}; // none of the real curve's entries stay
    s.create = [](SVDrawing& drawing) -> SVObject* {
        auto* curve = new PenCurve(&drawing);
        curve->points.assign(3, DPoint{});
        drawing.AppendToKindList(curve);
        drawing.RegisterObject(curve, -1);
        ++State().made;
        return curve;
    };
    s.points = [](SVObject& curve) { return &static_cast<PenCurve&>(curve).points; };
    s.closed = [](const SVObject& curve) { return static_cast<const PenCurve&>(curve).closed; };
    s.editing = [](SVDrawing&) { return State().editing; };
    s.beginEditing = [](SVObject& curve) { State().editing = &curve; };
    s.postChangeUndo = [](SVObject&) { ++State().undoPosts; };
    Tool_Services().endCurveEditing = [](Document*) { State().editing = nullptr; };
}

inline void Uninstall() {
    Pen_CurveServices() = PenCurveServices{};
    Tool_Services().endCurveEditing = nullptr;
    Pen_ExtensionMode() = 0;
    State() = PenState{};
}

} // namespace pentest
