// Center on Page.
#include "editing/commands/CenterOnPage.h"

#include <algorithm>
#include <cmath>

#include "document/AtomGeometry.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "editing/commands/DependentUpdates.h"
#include "graphics/SVSpline.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "graphics/TransformSelection.h"
#include "app/BusyCursor.h"
#include "app/CommandRegistry.h"
#include "app/DocumentBinding.h"

namespace {

// Shifts the selection, and whatever structures and groups it touches, towards the centre of the
// page or grid cell. Cmd_CenterOnPage gives way to CentreCurve when a curve is active; otherwise
// it gathers the moving set once, then measures, aims and shifts in passes. Measuring is done in
// whole pixels while the shift is in document units, so a pass can leave a remainder for the next
// one to correct.
constexpr int kMaxPasses = 10;

// One axis of the grid cell: the cell of the given number that holds the coordinate.
void NarrowToCell(int32_t& low, int32_t& high, int32_t at, int32_t cells) {
    if (cells <= 1 || high <= low) return;
    const int32_t span = high - low;
    // For 0 to 600 in 3 cells, a coordinate of 250 gives index 1 and the cell 200 to 400. The
    // clamp puts a point off the page, or exactly on its far edge, into the nearest cell.
    // Multiplying as double avoids integer overflow.
    const auto i = std::clamp<int32_t>(
        static_cast<int32_t>(std::floor(double(at - low) * cells / span)), 0, cells - 1);
    const int32_t w = span / cells;
    low += i * w;
    high = low + w;
}

void CentreCurve(Document* document, SVObject* object) {
    auto* curve = dynamic_cast<SVSpline*>(object);
    if (!curve) return;
    DependentUpdatesQuiet quiet;
    DRect bounds{};
    curve->GetBounds(bounds);
    const DPoint page = DRect_Centre(document->DrawingArea()), here = DRect_Centre(bounds);
    VwTransform shift{};
    Transform_Translate(shift, page.x - here.x, page.y - here.y);
    // Invalidated on both sides of the transform, so that the old and new places are repainted;
    // the undo is posted while the curve still has its old position.
    curve->InvalidateView();
    curve->PostChangeUndo();
    curve->Transform(shift);
    curve->InvalidateView();
}

void CenterCallback(SvSelection* selection) { Cmd_CenterOnPage(selection); }

} // namespace

SVObjectSet Selection_CenteringSet(SvSelection& selection) {
    SVObjectSet moving(selection.AllMembers());
    SVDrawing* drawing = selection.GetDrawing();
    if (!drawing) return moving;
    SVObjectSet others;
    for (SVObject* object : drawing->Objects())
        if (!moving.count(object)) others.insert(object);
    // Each round removes one whole unit from the pool and adds it to the moving set if they share
    // an object.
    while (!others.empty()) {
        SVObject* first = *others.begin();
        SVObjectSet unit;
        first->AddOutermostToSet(unit, true);
        // Guarantees that the round removes at least this object, without which the loop might not
        // end.
        unit.insert(first);
        const bool shares = std::any_of(unit.begin(), unit.end(), [&](SVObject* o) { return moving.count(o) != 0; });
        for (SVObject* object : unit) others.erase(object);
        if (shares) moving.insert(unit.begin(), unit.end());
    }
    return moving;
}

Rect CenterOnPage_Target(const Rect& page, const Point& centre, int32_t rows, int32_t columns) {
    Rect r = page;
    NarrowToCell(r.left, r.right, centre.h, columns);
    NarrowToCell(r.top, r.bottom, centre.v, rows);
    return r;
}

void Cmd_CenterOnPage(SvSelection* selection) {
    SVDrawing* drawing = selection ? selection->GetDrawing() : nullptr;
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    if (!Document_CanChange(document)) return;
    if (SvAllObjects* all = Document_AllObjects(document))
        if (SVObject* curve = all->ActiveCurve()) return CentreCurve(document, curve);

    BusyCursor busy(1.0);
    DependentUpdatesQuiet quiet;
    const SVObjectSet moving = Selection_CenteringSet(*selection);
    const Document::TemplateGrid& grid = document->Template();
    // Without a pane height the grid counts as one cell, so the target is the whole page.
    const int32_t rows = grid.paneHeight ? grid.rows : 1, columns = grid.paneHeight ? grid.columns : 1;
    // The limit ends the loop even if rounding keeps the offset from reaching zero.
    for (int pass = 0; pass < kMaxPasses && !moving.empty(); ++pass) {
        const Rect b = selection->DeviceBoundsWithAttached();
        // The vertical coordinate comes first in Point.
        const Point c{(b.top + b.bottom) / 2, (b.left + b.right) / 2};
        const Rect page = drawing->View()->DocRectToPixels(document->DrawingArea());
        const Rect r = CenterOnPage_Target(page, c, rows, columns);
        const int32_t dx = (r.left + r.right) / 2 - c.h, dy = (r.top + r.bottom) / 2 - c.v;
        if (dx == 0 && dy == 0) break;
        const double s = drawing->View()->scale;
        VwTransform shift{};
        // The offset is in pixels; multiplying by the view's scale turns it into document units.
        Transform_Translate(shift, dx * s, dy * s);
        Objects_TransformSet(shift, moving);
        // The next pass measures the bounds again and must not get those from before the shift.
        selection->ForgetCaches();
        drawing->SelectionFrameStale() = true;
        if (document->Port()) document->InvalidateRect(document->GetDrawingAreaInWindow());
    }
    drawing->RebuildCheckErrors();
}

void CenterOnPage_Install() {
    static bool done = false;
    if (done) return;
    done = true;
    static VoidCommandHandlerWhichobj center(kCmdCenterOnPage, &CenterCallback);
}
