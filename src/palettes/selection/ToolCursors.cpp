// The pointer shapes of the selection tool and of the pen tool.
#include "palettes/selection/ToolCursors.h"

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/SVObject.h"
#include "drawing/HitTesting.h"
#include "editing/tools/PenTool.h"
#include "editing/tools/SelectionPress.h"
#include "framework/Cursor.h"
#include "app/ToolState.h"

namespace {

// Chooses the pointer shape for the selection and pen tools from what lies under the point. The
// selection tool tries the selection's handles first, then objects, then empty space, and also
// reports the object to hover. The pen tool turns the hit test on the curve in editing into a
// cursor. Apart from the hot part set on a found object, nothing in the drawing is changed here.
bool Marked(const SVObject* object) { return object && !object->SelectedParts().IsEmpty(); }

// Selected itself, or an object tag whose owner is.
bool MarkedOrOwnerMarked(SVObject* object) {
    if (Marked(object)) return true;
    SVAttachedTag* tag = object->AsTag();
    return tag && Marked(tag->TagOwner());
}

bool InsideRect(Point p, const Rect& r) { return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right; }

// Over empty space: moving the selection inside its frame, else selecting by lasso or marquee
// (Alt swaps the two), adding to the selection with Shift.
int16_t EmptySpaceCursor(SVDrawing* drawing, Point where, bool shift, bool alt, bool ctrl) {
    // The selection is looked up for the whole document, while the frame tested next is that of
    // this drawing.
    const bool anySelected = !drawing->GetDocument()->SelectedObjects().empty();
    // The frame is tested before Shift, so inside it the hand wins even when Shift is down.
    if (anySelected && InsideRect(where, drawing->SelectionFrame())) return ctrl ? kCursorOpenHandPlus : kCursorOpenHand;
    const int16_t subtype = ToolState().subtype;
    // Subtype 1 with Alt gives the lasso and subtype 0 with Alt the marquee; any other subtype
    // gives the lasso with or without Alt.
    const bool marquee = (subtype == 1 && !alt) || (subtype == 0 && alt);
    if (anySelected && shift) return marquee ? kCursorMarqueePlus : kCursorLassoPlus;
    return marquee ? kCursorMarquee : kCursorLasso;
}

} // namespace

void SelectTool_CursorAt(SVDrawing* drawing, Point where, const DPoint& point, bool shift, bool alt, bool ctrl,
                         SVObject*& object, int16_t& cursor) {
    // Both results are set before the first return, so every early exit leaves the caller with no
    // object and the arrow.
    object = nullptr;
    cursor = kCursorArrow;
    if (!drawing || !drawing->GetDocument()) return;
    // Handles come before objects, so a handle lying over an object still scales or rotates.
    switch (Drawing_HitSelectionHandle(drawing, where)) {
    case 1:
        cursor = shift ? kCursorFourWay : kCursorResize;
        return;
    case 2:
        cursor = kCursorRotate;
        return;
    default:
        break;
    }
    SVObject* found = Drawing_FindNextObjectAt(*drawing, point, nullptr);
    if (!found) {
        cursor = EmptySpaceCursor(drawing, where, shift, alt, ctrl);
        return;
    }
    // The hot part is set even when the object is not handed back for hovering, as happens over a
    // selected one.
    found->HotParts() = SVPartSet::OfPart(found->PartAt(point));
    if (found->Kind() == SVObjectKind::CrossReference) {
        cursor = kCursorPointingHand;
        object = found;
    } else if (MarkedOrOwnerMarked(found) && !shift) {
        cursor = ctrl ? kCursorOpenHandPlus : kCursorOpenHand;
    } else {
        // The cursor stays the arrow set at the start.
        object = found;
    }
}

int16_t PenTool_CursorAt(SVDrawing* drawing, const DPoint& point, bool shift, bool alt) {
    if (!drawing || !drawing->View()) return kCursorCross;
    const PenCurveServices& curves = Pen_CurveServices();
    SVObject* editing = curves.editing ? curves.editing(*drawing) : nullptr;
    // Without a curve in editing, points is null and closed is false, and the hit test still runs
    // with these.
    const std::vector<DPoint>* points = editing && curves.points ? curves.points(*editing) : nullptr;
    const bool closed = editing && curves.closed && curves.closed(*editing);
    // The view's scale goes along because the point is in document units.
    const PenHit hit = Pen_HitTest(points, closed, Pen_ExtensionMode(), point, drawing->View()->scale, shift, alt);
    switch (hit.code) {
    case 0:
    case 1:
        return Drawing_FindCurveAt(*drawing, point) ? kCursorArrow : kCursorCross;
    case 2:
    case 4:
        return kCursorOpenHandPlus;
    case 3:
        return kCursorOpenHand;
    case 5:
        return kCursorEraser;
    default:
        return kCursorCross;
    }
}
