// The alternative-group tool: a press on empty paper makes a box and drags its second corner, a
// press inside a box edits its title, a Shift-press on a box's second corner resizes it.
#include "editing/tools/AltGroupTool.h"

#include <cmath>

#include "document/AtomGeometry.h"
#include "document/Document.h"
#include "text/SVAltGroup.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "drawing/ViewTransform.h"
#include "drawing/portable/ViewMath.h"
#include "drawing/DragBuffer.h"
#include "editing/tools/DragFeedback.h"
#include "framework/Event.h"
#include "framework/ToolboxShims.h"
#include "document/selection/SelectionKinds.h"
#include "app/ToolInfo.h"
#include "app/ToolState.h"
#include "text/TextEditing.h"

namespace {

// Turns one press of the tool into one of three outcomes: a title edit, a drag of the second
// corner, or a new box that is dragged first and edited afterwards. Tool_AltGroupPress decides
// which, and hands sizing to Tool_DragAltGroupFrame, which loops until the button is up and leaves
// the box with its final frame. Both judge nearness to a corner with the same view-scaled
// tolerance from CloseBy. The title edit begins only once the button loop has ended.
constexpr int32_t kBeepTicks = 5;

// The pick tolerance is multiplied by the view scale; a missing view or a zero scale counts as 1,
// so the tolerance never collapses to nothing for that reason.
double CloseBy(const SVDrawing& drawing) {
    const double scale = drawing.View() && drawing.View()->scale != 0 ? drawing.View()->scale : 1.0;
    return SVObject::PickTolerance() * scale;
}

// The title and the box together: a press inside edits the title, one on the border drags.
bool InsideFrame(const SVAltGroup& group, const DPoint& p) {
    // The left and bottom edges come from the content box alone, while top and right take
    // whichever box reaches further. Right and bottom edges are exclusive.
    const DRect& c = group.ContentBox();
    const DRect& t = group.TitleBox();
    const double top = std::min(t.top, c.top), right = std::max(t.right, c.right);
    return c.left <= p.x && p.x < right && top <= p.y && p.y < c.bottom;
}

bool Same(const DPoint& a, const DPoint& b) { return a.x == b.x && a.y == b.y; }

// An empty rectangle adds nothing: the other one comes back unchanged, so a zero rectangle does
// not pull the result towards the origin.
Rect Union(const Rect& a, const Rect& b) {
    if (a.right <= a.left || a.bottom <= a.top) return b;
    if (b.right <= b.left || b.bottom <= b.top) return a;
    return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                std::max(a.right, b.right)};
}

} // namespace

// Coinciding corners mark a box as new. An existing box gets a resize undo and can keep its
// proportions; a new one gets neither.
void Tool_DragAltGroupFrame(SVAltGroup* group) {
    SVDrawing* drawing = group ? group->GetDrawing() : nullptr;
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    if (!document || !drawing->View()) return;
    const SVViewTransform& view = *drawing->View();
    const DPoint a = group->FirstCorner(), b0 = group->SecondCorner();
    const double h = Geom_Distance(a, b0);
    const bool existed = h != 0;
    const Rect before = group->GetPixelBounds();
    // A new box's size as it was made, for a press that never drags it open.
    const DRect madeTitle = group->TitleBox();
    SVDragBuffer buffer(document);
    if (!buffer.IsValid()) {
        if (!existed) group->MarkChanged();
        return;
    }
    // This must come before the first SetFrame, while the box still has its old size.
    if (existed) group->PostResizeUndo(UndoCode::Resize);
    buffer.SetRedrawSet(Drag_ObjectsMeeting(*drawing, *group));
    buffer.SetRect(before);
    SVObjectSet others(drawing->Objects().begin(), drawing->Objects().end());
    others.erase(group);
    SvSetSelection selection(drawing, false, others);
    const Rect limit = Drag_DrawingRect(*document);
    const double closeBy = CloseBy(*drawing);
    DPoint p = a;
    // A start value no real pointer position is expected to match, so the first reading is not
    // skipped as unmoved.
    Point last{INT16_MIN, INT16_MIN};
    Rect lastArea = before;
    DragCursor cursor;
    while (Event_StillDown()) {
        Point pixel;
        const bool scrolled = Drag_MousePoint(pixel, limit, selection);
        if (!scrolled && pixel.h == last.h && pixel.v == last.v) continue;
        last = pixel;
        p = DPoint{View_PixelToDocY(view, pixel.v), View_PixelToDocX(view, pixel.h)};
        // Within the tolerance the corner snaps exactly onto the first one, which the exact test
        // of Same below relies on to leave a collapsed box undrawn.
        if (Geom_IsNear(p, a, closeBy)) p = a;
        const bool proportional = existed && Event_IsKeyDown(kMacShiftKey);
        if (proportional) {
            // The corner stays on the old diagonal. With b0 60 down and 80 across from a, h is
            // 100; a pointer 50 away gives k = 0.5 and a corner 30 down and 40 across. h cannot be
            // zero here, because proportional requires existed.
            const double k = Geom_Distance(p, a) / h;
            p = DPoint{a.y + k * (b0.y - a.y), a.x + k * (b0.x - a.x)};
        }
        cursor.Hide(!proportional);
        ToolInfo_ShowGeometry(a, p);
        group->SetFrame(a, p);
        buffer.Draw(true);
        Rect area = group->GetPixelBounds();
        if (!Same(p, a)) {
            Drag_RenderObject(group, buffer.Port());
            area = group->GetPixelBounds();
        }
        // The previous area is included so that the box's last image is wiped as the new one
        // appears; after a scroll everything has moved, so the whole limit is shown.
        Rect shown = scrolled ? limit : Union(area, lastArea);
        buffer.Show(shown);
        lastArea = area;
    }
    cursor.Hide(false);
    if (!Geom_IsNear(p, a, closeBy)) {
        Rect done = group->GetPixelBounds();
        if (existed) done = Union(done, before);
        document->InvalidateRect(done);
        return;
    }
    // Released where it was pressed: an existing box keeps its size; a new one takes the size it
    // was made with, and its creation stays an undo step of its own.
    if (existed) {
        group->SetFrame(a, b0);
    } else {
        // A square twice as high as the title: a title 12 high gives a box of 24 by 24.
        const double side = 2 * (madeTitle.bottom - madeTitle.top);
        group->SetFrame(a, DPoint{a.y + side, a.x + side});
    }
    group->MarkChanged();
    document->InvalidateRect(Union(before, group->GetPixelBounds()));
}

void Tool_AltGroupPress(SVDrawing* drawing, const DPoint& p, SVObject* hit, bool shift, bool stillDown) {
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    if (!document) return;
    if (auto end = Tool_Services().endTextEditing) end(document);
    // A hit on an object of another kind gives null here and so counts as empty paper.
    auto* group = dynamic_cast<SVAltGroup*>(hit);
    bool editTitle = false;
    if (shift) {
        if (!group) {
            Sound_SysBeep(kBeepTicks);
            return;
        }
        // A Shift-press elsewhere on a box does nothing further: without a group, neither the drag
        // nor the edit below runs.
        if (!Geom_IsNear(p, group->SecondCorner(), CloseBy(*drawing))) group = nullptr;
    } else if (group) {
        if (InsideFrame(*group, p)) {
            editTitle = true;
            // Waits for the release, then clears stillDown so that the press cannot also start a
            // drag.
            while (stillDown && Event_StillDown()) {
            }
            stillDown = false;
        }
    } else {
        document->ClearNewSelection();
        group = Drawing_CreateAltGroupAt(drawing, p, -1);
        if (!group) return;
        if (stillDown) group->SetFrame(group->FirstCorner(), p);
        editTitle = true;
    }
    if (group && stillDown) Tool_DragAltGroupFrame(group);
    if (group && editTitle && !group->IsDeleted()) Text_BeginEdit(group);
}
