// The selection tool's press, the lasso and the marquee.
#include "editing/tools/SelectionPress.h"

#include <algorithm>
#include <set>
#include <vector>

#include "document/Document.h"
#include "analysis/DelocalisedBonds.h"
#include "document/SVAtom.h"
#include "document/SVAtomLabel.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/HitTesting.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowUpdate.h"
#include "drawing/SelectionFrame.h"
#include "editing/tools/AtomDrag.h"
#include "drawing/DragBuffer.h"
#include "editing/tools/MouseDown.h"
#include "framework/Event.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "app/ToolState.h"

namespace {

// Null counts as unmarked, so callers can pass a missed hit or a missing tag owner straight in. An
// object with only some of its parts selected already counts as marked.
bool IsMarkedAtPress(const SVObject* object) {
    return object && (!object->SelectedParts().IsEmpty() || object->SelectedPartCount() > 0);
}

// Right and bottom are outside: with left 10 and right 20, h 10 is in and h 20 is out. An empty
// rectangle holds no point. SelectionRegion::Contains differs, as it counts a marquee's far edges
// as inside.
bool Inside(Point p, const Rect& r) { return r.top <= p.v && p.v < r.bottom && r.left <= p.h && p.h < r.right; }

Point PixelOf(const SVViewTransform& view, const DPoint& p) {
    return Point{View_DocToPixelY(view, p.y), View_DocToPixelX(view, p.x)};
}

void UpdateWindow(Document& document) {
    if (VwPort* port = document.Port()) Document_Update(document, port);
}

// Changes the marks and queues the repaint but does not update the window; the caller does that
// when it needs the change shown at once. The selected set is copied first, so the loop does not
// walk the document's own set while SetSelected runs.
void UnselectAllQuietly(Document& document) {
    const std::set<SVObject*> selected = document.SelectedObjects();
    if (selected.empty()) return;
    // The selection marks go from the window; the document itself does not change.
    if (SVDrawing* drawing = document.CurrentDrawing()) document.RepaintArea(drawing->SelectionFrame());
    for (SVObject* object : selected) object->SetSelected(false);
    document.MarkDrawingsLayoutStale();
}

bool AnySelected(SVDrawing* drawing, bool (*can)(const SVObject&)) {
    for (SVObject* object : drawing->Objects())
        if (IsMarkedAtPress(object) && can(*object)) return true;
    return false;
}

// The even-odd test of the lasso path, its right and bottom edges included.
bool InPolygon(const std::vector<Point>& path, double x, double y) {
    // Flips once for each path edge that crosses the horizontal line through y to the right of x;
    // an odd number of flips means inside.
    bool inside = false;
    // j trails i and starts at the last point, so the edge from the last point back to the first
    // is tested too. A path already closed by repeating its start only adds an edge of no length,
    // which never flips the result.
    for (size_t i = 0, j = path.size() - 1; i < path.size(); j = i++) {
        const double xi = path[i].h, yi = path[i].v, xj = path[j].h, yj = path[j].v;
        // The first test passes only when the edge's ends lie on different sides of y, so yj - yi
        // cannot be zero in the division. For an edge from x 0, y 0 to x 10, y 10 and y = 5 the
        // crossing is at x = 5: a point at x = 3 flips, one at x = 7 does not.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

// The object with the objects a double click takes with it: for an atom or a bond the structure it
// belongs to (its connected atoms and their bonds).
std::vector<SVObject*> RelatedObjects(SVObject* object) {
    // The object itself always comes first, even when nothing else is related to it.
    std::vector<SVObject*> out{object};
    SVAtom* seed = nullptr;
    if (object->Kind() == SVObjectKind::Atom) seed = static_cast<SVAtom*>(object);
    // One end of the bond is enough, since the walk over connected atoms below reaches the rest.
    if (object->Kind() == SVObjectKind::Bond) seed = static_cast<SVBond*>(object)->atom1;
    if (!seed && Object_IsRingCircle(object) && object->GetDrawing()) {
        // A ring's circle takes the structure of the ring it stands for.
        SVDrawing* drawing = object->GetDrawing();
        SVObjectSet members{object};
        for (SVObject* bond : drawing->KindList(SVObjectKind::Bond)) members.insert(bond);
        SvSetSelection selection(drawing, false, members);
        SVObjectSet delocalised;
        // Run for its effect on the circles: the bonds are read back through RingCircle_Bonds
        // afterwards, and the set filled here is not used. It must come before that read.
        Selection_ComputeDelocalisedBonds(selection, delocalised, nullptr);
        const SVObjectSet* bonds = RingCircle_Bonds(object);
        if (bonds && !bonds->empty()) seed = static_cast<SVBond*>(*bonds->begin())->atom1;
    }
    // Anything that leads to no atom, such as a text or a circle without ring bonds, is returned
    // alone.
    if (!seed) return out;
    SVAtomSet atoms;
    seed->CollectConnected(atoms, nullptr);
    atoms.insert(seed);
    // Keeps each object in the result once. A bond is met from both of its atoms, and the pressed
    // object is already in the list.
    std::set<SVObject*> taken{object};
    SVObjectSet structure;
    for (SVAtom* atom : atoms) {
        if (taken.insert(atom).second) out.push_back(atom);
        structure.insert(atom);
        for (SVBond* bond : atom->bonds) {
            if (taken.insert(bond).second) out.push_back(bond);
            structure.insert(bond);
        }
    }
    // The circles drawn inside the structure's rings belong to it: they say its ring bonds are
    // delocalised, and a structure taken without them would leave them behind when it moves.
    SVDrawing* drawing = object->GetDrawing();
    if (!drawing) return out;
    std::vector<SVObject*> circles;
    // The computation gets this structure's atoms and bonds but every ring circle of the drawing;
    // the circles that come out with bonds are then the ones kept.
    SVObjectSet members = structure;
    for (SVObjectKind kind : {SVObjectKind::Graphic, SVObjectKind::Curve})
        for (SVObject* each : drawing->KindList(kind))
            if (Object_IsRingCircle(each)) {
                circles.push_back(each);
                members.insert(each);
            }
    if (circles.empty()) return out;
    SvSetSelection selection(drawing, false, members);
    SVObjectSet delocalised;
    Selection_ComputeDelocalisedBonds(selection, delocalised, nullptr);
    for (SVObject* circle : circles) {
        const SVObjectSet* bonds = RingCircle_Bonds(circle);
        if (bonds && !bonds->empty() && taken.insert(circle).second) out.push_back(circle);
    }
    return out;
}

// True when some of the objects are marked and some are not.
bool PartlyMarked(const std::vector<SVObject*>& objects) {
    // With 3 of 5 objects marked the result is true; with 0 or 5 of 5 it is false, and so it is
    // for an empty list.
    bool some = false, all = true;
    for (const SVObject* object : objects) {
        const bool marked = IsMarkedAtPress(object);
        some = some || marked;
        all = all && marked;
    }
    return some && !all;
}

} // namespace

// One shared table for the whole program, returned by reference so that entries can be filled in
// from outside. They start null, and each use in this code tests its entry before calling it.
SelectionPressServices& Tool_SelectionServices() {
    static SelectionPressServices services;
    return services;
}

bool SelectionRegion::Contains(Point p) const {
    if (empty) return false;
    // All four edges belong to the marquee, so a point exactly on the drawn frame is selected.
    if (isRect) return rect.top <= p.v && p.v <= rect.bottom && rect.left <= p.h && p.h <= rect.right;
    if (path.size() < 3) return false;
    // Tests the centre of the pixel, then the centres of the pixels to its left and above. The
    // extra two bring in the right and bottom edges: for a square lasso from 0 to 10, the pixel at
    // h 10, v 5 has its centre at 10.5, outside, but 9.5 is inside.
    const double x = p.h + 0.5, y = p.v + 0.5;
    return InPolygon(path, x, y) || InPolygon(path, x - 1, y) || InPolygon(path, x, y - 1);
}

bool SelectionRegion::Meets(const Rect& r) const {
    if (empty) return false;
    // Rectangles that merely touch count as meeting: a right edge of 20 meets a marquee whose left
    // is 20.
    if (isRect) return !(r.right < rect.left || r.left > rect.right || r.bottom < rect.top || r.top > rect.bottom);
    // The lasso meets the rectangle when one of its corners lies in it, or else when its outline
    // crosses the rectangle's edge or encloses the rectangle: then a pixel of the edge lies in
    // the lasso. The edge alone is walked, so a large picture costs its perimeter, not its area.
    for (const Point& p : path)
        if (r.top <= p.v && p.v <= r.bottom && r.left <= p.h && p.h <= r.right) return true;
    for (int32_t h = r.left; h <= r.right; ++h)
        if (Contains(Point{r.top, h}) || Contains(Point{r.bottom, h})) return true;
    for (int32_t v = r.top; v <= r.bottom; ++v)
        if (Contains(Point{v, r.left}) || Contains(Point{v, r.right})) return true;
    return false;
}

int32_t Drawing_HitSelectionHandle(SVDrawing* drawing, Point where) {
    if (!drawing || !drawing->GetDocument() || drawing->GetDocument()->SelectedObjects().empty()) return 0;
    // The frame is brought up to date before it is read, as the handles sit at its corners and an
    // old frame would put them in the wrong place.
    if (drawing->SelectionFrameStale() || Rect_IsEmpty(drawing->SelectionFrame()))
        Drawing_RecomputeSelectionFrame(drawing);
    const Rect frame = drawing->SelectionFrame();
    if (frame.bottom <= frame.top || frame.right <= frame.left) return 0;
    const int32_t t = SVObject::PickTolerance();
    // The handle is a square inside the corner of the frame, its side growing with the pick
    // tolerance. A tolerance of 3 gives 1 + 3 + 2 = 6, so h runs from right - 6 to right - 1.
    const int32_t side = t / 2 + t + 2;
    const bool right = frame.right - side <= where.h && where.h < frame.right;
    SelectionPressServices& services = Tool_SelectionServices();
    // The scale handle is tried first, so it wins where the two squares overlap in a low frame. If
    // the selection cannot be scaled, the point is still tried against the rotation handle.
    if (right && frame.bottom - side <= where.v && where.v < frame.bottom) {
        const bool can = services.canScale ? services.canScale(*drawing)
                                           : AnySelected(drawing, [](const SVObject& o) { return o.CanScale(); });
        if (can) return 1;
    }
    if (right && frame.top <= where.v && where.v < frame.top + side) {
        const bool can = services.canRotate ? services.canRotate(*drawing)
                                            : AnySelected(drawing, [](const SVObject& o) { return o.CanRotate(); });
        if (can) return 2;
    }
    return 0;
}

void Tool_SelectObject(SVObject* object, bool select, bool related) {
    if (!object) return;
    SVDrawing* drawing = object->GetDrawing();
    // HotParts holds what the press picked out; when it is empty, as for a pressed atom, the whole
    // object is meant.
    const SVPartSet parts = object->HotParts().IsEmpty() ? SVPartSet::AllParts() : object->HotParts();
    object->SelectParts(parts, select);
    // The related list starts with the object itself, so it gets SetSelected too, after its parts
    // were set above.
    if (related)
        for (SVObject* each : RelatedObjects(object)) each->SetSelected(select);
    if (drawing) {
        drawing->MarkLayoutStale();
        if (Document* document = drawing->GetDocument()) UpdateWindow(*document);
    }
}

void Tool_SelectInRegion(SVDrawing* drawing, const SelectionRegion& region, bool shift) {
    if (!drawing || region.empty) return;
    const SVViewTransform& view = *drawing->View();
    // Shift flips the state an object has at that moment, so an object must pass through here only
    // once per region.
    const auto choose = [shift](SVObject* object) {
        object->SetSelected(shift ? !IsMarkedAtPress(object) : true);
    };
    // Bond marks are recorded before any atom is touched. Shift then flips each bond from its
    // state at the start, whatever selecting its atoms does to it in between.
    std::set<SVBond*> bondsBefore;
    for (SVObject* object : drawing->KindList(SVObjectKind::Bond))
        if (IsMarkedAtPress(object)) bondsBefore.insert(static_cast<SVBond*>(object));
    std::set<SVAtom*> chosen;
    // The loops that change marks walk copies of the lists, so a change to a list during selection
    // cannot upset the iteration.
    for (SVObject* object : std::vector<SVObject*>(drawing->KindList(SVObjectKind::Atom))) {
        auto* atom = static_cast<SVAtom*>(object);
        if (!atom->IsVisible() || !region.Contains(PixelOf(view, atom->position))) continue;
        chosen.insert(atom);
        choose(atom);
    }
    for (SVObject* object : std::vector<SVObject*>(drawing->KindList(SVObjectKind::Bond))) {
        auto* bond = static_cast<SVBond*>(object);
        // A bond follows its atoms and its own position is not tested. In a chain A-B-C with A and
        // B in the region, bond A-B is chosen and B-C is not. An invisible atom is never chosen,
        // so neither are its bonds.
        if (!chosen.count(bond->atom1) || !chosen.count(bond->atom2)) continue;
        bond->SetSelected(shift ? !bondsBefore.count(bond) : true);
    }
    for (SVObjectKind kind : {SVObjectKind::Graphic, SVObjectKind::Curve}) {
        for (SVObject* object : std::vector<SVObject*>(drawing->KindList(kind))) {
            const Rect b = object->GetPixelBounds();
            // Graphics and curves need all four corners of their bounds in the region, whereas
            // pictures and tables further down need only meet it.
            if (region.Contains(Point{b.top, b.left}) && region.Contains(Point{b.bottom, b.right}) &&
                region.Contains(Point{b.top, b.right}) && region.Contains(Point{b.bottom, b.left}))
                choose(object);
        }
    }
    for (SVObject* object : std::vector<SVObject*>(drawing->KindList(SVObjectKind::Text))) {
        auto* label = dynamic_cast<SVAtomLabel*>(object);
        if (label && label->OwnerAtom()) continue; // atom labels go with their atoms
        if (label && label->Text().empty()) continue;
        DPoint at;
        object->GetPosition(at);
        if (region.Contains(PixelOf(view, at))) choose(object);
    }
    for (SVObjectKind kind : {SVObjectKind::PictureLike, SVObjectKind::Table})
        for (SVObject* object : std::vector<SVObject*>(drawing->KindList(kind)))
            if (region.Meets(object->GetPixelBounds())) choose(object);
}

SelectionRegion Tool_TrackMarquee(SVDrawing* drawing, Point start) {
    SelectionRegion region;
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    // The region starts out empty, so each early return means that nothing is selected.
    if (!document) return region;
    SVDragBuffer buffer(document);
    if (!buffer.IsValid()) return region;
    VwPort* port = buffer.Port();
    const Rect limit = Drag_DrawingRect(*document);
    SVObjectSet members(drawing->Objects().begin(), drawing->Objects().end());
    SvSetSelection selection(drawing, false, members);
    const int32_t t = SVObject::PickTolerance();
    Rect last{};
    bool shown = false;
    // No real pointer position equals this, so the first pass is always drawn.
    Point previous{INT32_MIN, INT32_MIN};
    while (Event_StillDown()) {
        Point pixel;
        const bool scrolled = Drag_MousePoint(pixel, limit, selection);
        if (!scrolled && pixel.v == previous.v && pixel.h == previous.h) continue;
        previous = pixel;
        const Rect r{std::min(start.v, pixel.v), std::min(start.h, pixel.h), std::max(start.v, pixel.v),
                     std::max(start.h, pixel.h)};
        buffer.Draw(false);
        // Both sides must exceed the tolerance: with 3, a 4 by 10 frame counts and a 3 by 10 one
        // does not. It is worked out anew at each move, so dragging back near the start before
        // release cancels the marquee.
        shown = r.bottom - r.top > t && r.right - r.left > t;
        if (shown) {
            port->SetForeIndex(3);
            Port_FrameRect(port, r);
            port->SetForeIndex(0);
        }
        // The area reaches one pixel past the frame's right and bottom so that those lines are
        // shown too. Joining it with the last area wipes the previous frame; after a scroll
        // everything has moved, so the full limit is shown.
        Rect area = scrolled ? limit : Rect{r.top, r.left, r.bottom + 1, r.right + 1};
        if (!scrolled && last.bottom > last.top) Rect_Union(area, area, last);
        buffer.Show(area);
        last = Rect{r.top, r.left, r.bottom + 1, r.right + 1};
        region.rect = r;
    }
    // When the last frame was too small, region.rect may be set but empty stays true, so callers
    // must test empty first.
    if (shown) {
        buffer.Draw(true);
        buffer.Show(limit);
        region.empty = false;
        region.isRect = true;
    }
    return region;
}

SelectionRegion Tool_TrackLasso(SVDrawing* drawing, Point start) {
    SelectionRegion region;
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    if (!document) return region;
    SVDragBuffer buffer(document);
    if (!buffer.IsValid()) return region;
    VwPort* port = buffer.Port();
    const Rect limit = Drag_DrawingRect(*document);
    SVObjectSet members(drawing->Objects().begin(), drawing->Objects().end());
    SvSetSelection selection(drawing, false, members);
    // The path starts with the press point, so path.back() is valid on the first pass and a
    // pointer that has not moved adds nothing.
    std::vector<Point> path{start};
    while (Event_StillDown()) {
        Point pixel;
        const bool scrolled = Drag_MousePoint(pixel, limit, selection);
        if (!scrolled && pixel.v == path.back().v && pixel.h == path.back().h) continue;
        path.push_back(pixel);
        buffer.Draw(false);
        port->SetForeIndex(3);
        // Draw(false) has just redrawn the buffer, so the whole path is drawn again, not just its
        // newest segment.
        port->MoveTo(path[0].h, path[0].v);
        for (size_t i = 1; i < path.size(); ++i) port->LineTo(path[i].h, path[i].v);
        port->SetForeIndex(0);
        buffer.Show(limit);
    }
    buffer.Draw(true);
    buffer.Show(limit);
    // Two moves after the press are the least that can enclose anything: start, A, B becomes
    // start, A, B, start. A plain press gives one point and leaves the region empty.
    if (path.size() >= 3) {
        path.push_back(start);
        region.path = path;
        region.empty = false;
    }
    return region;
}

void Tool_SelectionPress(SVDrawing* drawing, Point where, int32_t clickCount, bool stillDown, bool shift,
                         bool option, bool control) {
    if (!drawing || !drawing->GetDocument()) return;
    Document* document = drawing->GetDocument();
    const SVViewTransform& view = *drawing->View();
    const DPoint w{View_PixelToDocY(view, where.v), View_PixelToDocX(view, where.h)};
    SelectionPressServices& services = Tool_SelectionServices();
    // Without a confirm service the document counts as editable. Only the handle cases ask here,
    // and a refusal still ends the press.
    const auto editable = [&]() {
        auto confirm = Tool_PressServices().confirmEditable;
        return !confirm || confirm(*document);
    };

    // The handles come before any object under them. In both cases clickCount 1, a double click,
    // runs the command, and any other count starts the drag.
    switch (Drawing_HitSelectionHandle(drawing, where)) {
    case 2:
        if (editable()) {
            if (clickCount == 1) {
                if (services.rotateCommand) services.rotateCommand(*drawing);
            } else if (services.rotationDrag) {
                services.rotationDrag(*drawing, where);
            }
        }
        return;
    case 1:
        if (editable()) {
            if (clickCount == 1) {
                if (services.scaleCommand) services.scaleCommand(*drawing);
            } else if (services.dragScale) {
                services.dragScale(*drawing, where, control);
            }
        }
        return;
    default:
        break;
    }

    // A tag is drawn over its owner's surroundings: it is picked first.
    SVObject* object = Drawing_FindAttachedAt(*drawing, w);
    if (!object) object = Drawing_FindNextObjectAt(*drawing, w, nullptr);
    // A double click on an owned tag acts on the owner, so what follows opens or selects that
    // object and its structure.
    if (object && clickCount == 1) {
        if (SVAttachedTag* tag = object->AsTag())
            if (tag->TagOwner()) object = tag->TagOwner();
    }
    if (object && object->Kind() != SVObjectKind::Atom) {
        const int32_t part = object->PartAt(w);
        // Must be set before any Tool_SelectObject call below, which reads it. Part -1 stands for
        // the whole object.
        object->HotParts() = part == -1 ? SVPartSet::AllParts() : SVPartSet{{part}, 0};
    } else if (object) {
        object->HotParts().Clear();
    }
    // Taken before the old selection is cleared, as the clearing and the choice of action below
    // both depend on it. A tag also counts as selected when its owner is.
    bool selected = IsMarkedAtPress(object);
    if (object && !selected)
        if (SVAttachedTag* tag = object->AsTag()) selected = IsMarkedAtPress(tag->TagOwner());

    const bool anySelected = !document->SelectedObjects().empty();
    // The frame is kept from before any clearing, since the test for a drag from empty space
    // further down needs it as it was at the press.
    const Rect frame = drawing->SelectionFrame();
    // The old selection survives with Shift, when the pressed object belongs to it, or when the
    // press is on empty space inside its frame; the last two can then drag the whole selection.
    if (anySelected && (!Inside(where, frame) || object) && !shift && !selected) {
        UnselectAllQuietly(*document);
        if (stillDown) UpdateWindow(*document);
    }
    // Looks for a flagged group from the object upwards, starting at its parent unless it is a
    // group itself. An atom in such a group is selected and dragged with the selection, not moved
    // alone.
    bool integral = false;
    for (SVObject* up = object ? (object->IsGroup() ? object : object->Parent()) : nullptr; up; up = up->Parent())
        if (up->IsFlaggedGroup()) integral = true;
    // A double click opens what the object opens (an embedded item's own program, a
    // cross-reference's target); when the object takes it, the press is done.
    if (object && clickCount == 1 && object->Open(TypeToolLasso) == 0) return;

    if (object) {
        const bool related = clickCount != 0;
        bool alreadySelected = selected;
        bool selectedNow = false;
        if (!alreadySelected) {
            if (!stillDown) {
                Tool_SelectObject(object, true, related);
                selectedNow = true;
            } else if (integral || object->Kind() != SVObjectKind::Atom) {
                Tool_SelectObject(object, true, related);
                selectedNow = true;
            } else {
                // A held press on an unselected atom outside any flagged group moves that atom
                // without selecting it.
                Tool_DragAtom(drawing, static_cast<SVAtom*>(object), w);
                return;
            }
        } else if (clickCount == 1 && PartlyMarked(RelatedObjects(object))) {
            // A double click on a structure that is only partly marked completes the selection, or
            // with Option clears it. A fully marked one goes on to the tests below.
            Tool_SelectObject(object, !option, true);
            selectedNow = true;
        } else if (!object->SelectedParts().all && !object->SelectedParts().parts.empty() &&
                   !object->HotParts().all && !object->HotParts().parts.empty() &&
                   !object->SelectedParts().parts.count(*object->HotParts().parts.begin())) {
            // The object is selected in part and the press hit another of its parts: with part 1
            // selected and part 2 pressed, part 2 is selected as well.
            Tool_SelectObject(object, true, related);
            selectedNow = true;
        } else if (shift && !stillDown) {
            // Shift takes away only once the button is up; while it is held, the press goes on to
            // drag the selection.
            Tool_SelectObject(object, false, related);
        }
        (void)selectedNow;
        if (!stillDown) {
            UpdateWindow(*document);
        } else {
            SVObject* owner = object->AsTag() && object->AsTag()->TagOwner() ? object->AsTag()->TagOwner() : object;
            // The marks are read again, because the steps above may have cleared them, as an
            // Option double click does; then there is nothing to drag.
            if ((IsMarkedAtPress(object) || IsMarkedAtPress(owner)) && services.dragSelection)
                services.dragSelection(*drawing, where, control);
        }
        return;
    }

    if (!stillDown) {
        // The clearing above leaves the window alone when the button is already up, so a click on
        // empty space shows its result here.
        UpdateWindow(*document);
        return;
    }
    if (anySelected && Inside(where, frame) && !document->SelectedObjects().empty()) {
        if (services.dragSelection) services.dragSelection(*drawing, where, control);
        return;
    }
    // Option swaps the two: subtype 1 gives the marquee, or the lasso with Option; any other
    // subtype gives the lasso, or the marquee with Option.
    const bool marquee = option != (ToolState().subtype == 1);
    if (!document->SelectedObjects().empty() && !shift) {
        UnselectAllQuietly(*document);
        UpdateWindow(*document);
    }
    const SelectionRegion region = marquee ? Tool_TrackMarquee(drawing, where) : Tool_TrackLasso(drawing, where);
    if (!region.empty) Tool_SelectInRegion(drawing, region, shift);
    document->RepaintArea(Drag_DrawingRect(*document)); // the marquee's trace: nothing was changed
    drawing->MarkLayoutStale();
    if (!shift) UpdateWindow(*document);
}
