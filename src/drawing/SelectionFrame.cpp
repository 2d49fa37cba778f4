// The selection frame.
#include "drawing/SelectionFrame.h"

#include <windows.h>

#include <algorithm>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "drawing/ViewTransform.h"
#include "framework/Port.h"
#include "palettes/selection/DrawingSelections.h"
#include "palettes/selection/SvSelection.h"

namespace {

int32_t Tolerance() { return SVObject::PickTolerance() > 0 ? SVObject::PickTolerance() : 3; }

SvSelection* UserSelection(SVDrawing* drawing) {
    SvSelection* selection = drawing ? Drawing_UserSelection(drawing, false) : nullptr;
    return selection && !selection->Members().empty() ? selection : nullptr;
}

bool CanTransform(SvSelection& selection, bool rotate) {
    if (rotate) return selection.CanRotate();
    for (SVObject* object : selection.Members())
        if (rotate ? object->CanRotate() : (object->CanScale() || object->CanRotate())) return true;
    return false;
}

// The selected atoms drawn as plain vertices, which show a small square each.
template <class Visit> void ForMarkedAtoms(SvSelection& selection, Visit visit) {
    for (SVObject* object : selection.SelectedAtoms()) {
        auto* atom = static_cast<SVAtom*>(object);
        if (atom->nodeType == NodeType::Vertex) visit(*atom);
    }
}

} // namespace

int32_t SelectionFrame_HandleSide() {
    const int32_t t = Tolerance();
    return t / 2 + t + 2;
}

void Drawing_RecomputeSelectionFrame(SVDrawing* drawing) {
    if (!drawing) return;
    drawing->SelectionFrameStale() = false;
    drawing->SelectionFrame() = Rect{};
    SvSelection* selection = UserSelection(drawing);
    Document* document = drawing->GetDocument();
    if (!selection || !document || !drawing->View()) return;
    DRect bounds = selection->BoundsWithAttached();
    const double widen = 2 * document->Setting(SVSettingId::LineWidth).doubleValue;
    bounds.top -= widen, bounds.left -= widen, bounds.bottom += widen, bounds.right += widen;
    ForMarkedAtoms(*selection, [&](SVAtom& atom) {
        bounds.top = std::min(bounds.top, atom.position.y);
        bounds.left = std::min(bounds.left, atom.position.x);
        bounds.bottom = std::max(bounds.bottom, atom.position.y);
        bounds.right = std::max(bounds.right, atom.position.x);
    });
    Rect frame = View_DocRectToPixels(*drawing->View(), bounds);
    const int32_t t = Tolerance();
    Rect_Inflate(frame, t + t / 2);
    drawing->SelectionFrame() = frame;
}

void Drawing_DrawSelectionFrame(SVDrawing* drawing, VwPort* port) {
    SvSelection* selection = UserSelection(drawing);
    if (!selection || !port) return;
    if (drawing->SelectionFrameStale() || Rect_IsEmpty(drawing->SelectionFrame())) Drawing_RecomputeSelectionFrame(drawing);
    const Rect f = drawing->SelectionFrame();
    if (f.bottom <= f.top || f.right <= f.left) return;
    VwPortDC scope(port);
    HDC dc = scope.Get();
    if (!dc) return;
    const int saved = SaveDC(dc);
    HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    SelectObject(dc, dotted);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 255));
    Rectangle(dc, f.left, f.top, f.right, f.bottom);
    const int32_t t = Tolerance();
    const int32_t side = SelectionFrame_HandleSide();
    HPEN solid = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    SelectObject(dc, solid);
    if (CanTransform(*selection, false)) {
        const RECT handle{f.right - side, f.bottom - side, f.right - 1, f.bottom - 1};
        FillRect(dc, &handle, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    if (CanTransform(*selection, true)) {
        // A quarter circle from 180 degrees, sweeping 90, about the top-right corner.
        const int32_t l = f.right - t / 2 - t - 3, tp = f.top - t / 2 - t - 1;
        const int32_t r = f.right + t / 2 + t + 1, b = f.top + t / 2 + t + 3;
        const int32_t cx = (l + r) / 2, cy = (tp + b) / 2;
        Arc(dc, l, tp, r, b, cx, b, l, cy);
    }
    // The selected atoms that draw no label show a small square at their place.
    const double w = 2 * drawing->GetDocument()->Setting(SVSettingId::LineWidth).doubleValue;
    ForMarkedAtoms(*selection, [&](SVAtom& atom) {
        const Rect r = View_DocRectToPixels(*drawing->View(), DRect{atom.position.y - w, atom.position.x - w,
                                                                      atom.position.y + w, atom.position.x + w});
        const RECT box{r.left, r.top, std::max(r.right + 1, r.left + 3), std::max(r.bottom + 1, r.top + 3)};
        FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    });
    RestoreDC(dc, saved);
    DeleteObject(dotted);
    DeleteObject(solid);
}

bool Drawing_HitResizeHandle(SVDrawing* drawing, Point where) {
    SvSelection* selection = UserSelection(drawing);
    if (!selection || !CanTransform(*selection, false)) return false;
    if (drawing->SelectionFrameStale() || Rect_IsEmpty(drawing->SelectionFrame())) Drawing_RecomputeSelectionFrame(drawing);
    const Rect f = drawing->SelectionFrame();
    const int32_t side = SelectionFrame_HandleSide();
    return f.bottom - side <= where.v && where.v < f.bottom && f.right - side <= where.h && where.h < f.right;
}
