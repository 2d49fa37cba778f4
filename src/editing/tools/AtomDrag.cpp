// The drag of one atom and the drag of the cross-hair.
#include "editing/tools/AtomDrag.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/HitTesting.h"
#include "drawing/ObjectDrawing.h"
#include "drawing/Rulers.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "drawing/DragBuffer.h"
#include "editing/tools/DragFeedback.h"
#include "editing/tools/ToolConstraint.h"
#include "editing/undo/ObjectUndoRecords.h"
#include "framework/Cursor.h"
#include "framework/Event.h"
#include "framework/Port.h"
#include "document/selection/SelectionKinds.h"

namespace {

// Moves an atom live under the pointer in an off-screen buffer, and commits the result to the
// document only after the button is released. During the loop, positions change without undo
// records; afterwards the move is recorded from the old place, and the atom is either merged into
// the target under it or has its bond crossings rebuilt. The target found by the last pass of the
// loop decides which. The cross-hair drag uses the same loop pattern but changes just the window's
// fields.
void WidenDoc(DRect& area, const DRect& more, bool& any) {
    if (!any) {
        area = more;
        any = true;
        return;
    }
    area.top = std::min(area.top, more.top);
    area.left = std::min(area.left, more.left);
    area.bottom = std::max(area.bottom, more.bottom);
    area.right = std::max(area.right, more.right);
}

// The topmost atom containing the point other than the dragged one; connection and attachment
// points are passed over.
SVAtom* TargetAt(const SVDrawing& drawing, const DPoint& point, const SVAtom* dragged) {
    const auto& atoms = drawing.KindList(SVObjectKind::Atom);
    SVAtom* found = nullptr;
    int32_t order = -1;
    for (SVObject* object : atoms) {
        auto* atom = static_cast<SVAtom*>(object);
        if (atom == dragged || atom->IsDeleted() || !atom->IsVisible()) continue;
        if (atom->nodeType == NodeType::ConnectionPoint || atom->nodeType == NodeType::AttachmentPoint) continue;
        if (!atom->HitTest(point)) continue;
        // With equal draw orders the later atom in the list wins, because the comparison accepts
        // ties.
        if (atom->DrawOrder() >= order) {
            order = atom->DrawOrder();
            found = atom;
        }
    }
    return found;
}

// The target's attach point for its label character at the point.
DPoint SnapTo(SVAtom* target, const DPoint& point, int8_t& charIndex) {
    // An index of -1 stands for no particular character, and it remains so for a target without
    // label text.
    charIndex = -1;
    if (SVAtom::HasLabelText(target)) target->LabelCharAtPoint(point, charIndex, nullptr);
    return target->GetAttachPoint(charIndex);
}

// Shifts the label and the atom by the same offset without recording undo. The atom's position is
// written directly and the label's MoveTo runs under a suspender, so a long drag does not leave
// one record per step.
void MoveAtomQuietly(SVAtom* atom, const DPoint& offset) {
    if (SVObject* text = atom->LabelObject()) {
        DPoint at;
        text->GetPosition(at);
        SVUndoSuspender quiet(atom->GetDocument());
        text->MoveTo(DPoint{at.y + offset.y, at.x + offset.x});
    }
    atom->position.y += offset.y;
    atom->position.x += offset.x;
}

} // namespace

void Tool_DragAtom(SVDrawing* drawing, SVAtom* atom, const DPoint& point) {
    if (!drawing || !atom || !drawing->GetDocument()) return;
    Document* document = drawing->GetDocument();
    const SVViewTransform& view = *drawing->View();
    ToolConstraintScope constraints;
    // Each move is the difference between the new point and this reference. By default it is the
    // press point, which keeps the grip: press at x 103 on an atom at x 100, drag to 110, and the
    // atom goes to 107. With lengths or angles fixed it is the attach point, so that this point
    // itself lands on the constrained place.
    DPoint reference = point;
    if (constraints.SavedLengths() || constraints.SavedAngles()) {
        int8_t index = -1;
        if (SVAtom::HasLabelText(atom) && atom->bonds.size() == 1 && atom->BondIndexHere(atom->bonds[0]) > 0)
            index = atom->BondIndexHere(atom->bonds[0]);
        reference = atom->GetAttachPoint(index);
    }
    const DPoint startPosition = atom->position;
    const auto toPixel = [&](const DPoint& p) { return Point{View_DocToPixelY(view, p.y), View_DocToPixelX(view, p.x)}; };
    const Point startPixel = toPixel(startPosition);

    SVDragBuffer buffer(document);
    if (!buffer.IsValid()) return;
    VwPort* port = buffer.Port();
    Rect limit = Drag_DrawingRect(*document);
    if (atom->nodeType != NodeType::Vertex) {
        const Rect bounds = atom->GetPixelBounds();
        // The limit applies to the pointer, but the label reaches beyond the atom's position, so
        // each side is drawn in by that overhang. If the label starts 10 pixels left of the
        // position, the left limit moves 10 to the right.
        limit.top += startPixel.v - bounds.top;
        limit.left += startPixel.h - bounds.left;
        limit.bottom -= bounds.bottom - startPixel.v;
        limit.right -= bounds.right - startPixel.h;
    }
    atom->RefreshLabel();

    std::vector<SVAtom*> neighbours;
    for (SVBond* bond : atom->bonds) neighbours.push_back(bond->OtherAtom(atom));
    DRect area{};
    bool any = false;
    Rect pixelArea{};
    // The atom, its label and its bonds are drawn by the loop at each step, so they are kept out
    // of the redraw set; otherwise they would also appear at their old place. Neighbours do not
    // move and may stay in that set.
    SVObjectSet moving{atom};
    if (SVObject* text = atom->LabelObject()) moving.insert(text);
    for (SVObject* object : std::vector<SVObject*>{atom}) {
        DRect b;
        WidenDoc(area, object->GetBounds(b), any);
        Drag_WidenRect(pixelArea, object->GetPixelBounds());
    }
    for (SVBond* bond : atom->bonds) {
        DRect b;
        WidenDoc(area, bond->GetBounds(b), any);
        Drag_WidenRect(pixelArea, bond->GetPixelBounds());
        moving.insert(bond);
    }
    for (SVAtom* neighbour : neighbours) {
        DRect b;
        WidenDoc(area, neighbour->GetBounds(b), any);
        Drag_WidenRect(pixelArea, neighbour->GetPixelBounds());
    }
    // The area covers the atom, its bonds and its neighbours as they lie before the first move.
    SvObjectsIntersectingRect behind(drawing, area, false);
    SVObjectSet redraw;
    for (SVObject* object : behind.Members())
        if (!moving.count(object)) redraw.insert(object);
    buffer.SetRedrawSet(redraw);
    buffer.SetRect(pixelArea);
    SVObjectSet members(drawing->Objects().begin(), drawing->Objects().end());
    members.insert(moving.begin(), moving.end());
    SvSetSelection selection(drawing, false, members);

    SVAtom* target = nullptr;
    int8_t targetChar = -1;
    Rect lastArea{};
    Point lastPixel = startPixel;
    DragCursor cursor;
    DPoint j = reference;
    while (Event_StillDown()) {
        Point pixel;
        const bool scrolled = Drag_MousePoint(pixel, limit, selection);
        // Taken before the atom moves, so the rectangle to show already covers the place it is
        // about to leave.
        Rect update = scrolled ? Drag_DrawingRect(*document) : atom->GetPixelBounds();
        j = DPoint{View_PixelToDocY(view, pixel.v), View_PixelToDocX(view, pixel.h)};
        constraints.FollowAltKey(Event_IsKeyDown(kMacOptionKey));
        const bool constrained = Tool_FixedLengths() || Tool_FixedAngles();
        cursor.Hide(!constrained);
        target = TargetAt(*drawing, j, atom);
        // A target under the pointer takes precedence over the length and angle constraints.
        if (target) {
            j = SnapTo(target, j, targetChar);
        } else if (atom->bonds.size() == 1 && constrained) {
            SVBond* bond = atom->bonds[0];
            SVAtom* neighbour = bond->OtherAtom(atom);
            // The constraint needs one fixed end to measure from, so it applies just to an atom
            // with a single bond. The constrained point may lie away from the pointer, and a
            // target is therefore looked for again there.
            Geom_ConstrainPoint(j, neighbour->GetAttachPoint(neighbour->BondIndexHere(bond)),
                                atom->GetSetting(SVSettingId::BondLength).doubleValue);
            target = TargetAt(*drawing, j, atom);
            if (target) j = SnapTo(target, j, targetChar);
        }
        const Point at = toPixel(j);
        // Compares the snapped or constrained point and not the raw pointer, so pointer motion
        // that leads to the same pixel draws nothing. The reference is not advanced on a skipped
        // pass, so a small movement is not lost but counts in the next move.
        if (!scrolled && at.v == lastPixel.v && at.h == lastPixel.h) continue;
        lastPixel = at;
        if (target) Drag_WidenRect(update, target->GetPixelBounds());
        MoveAtomQuietly(atom, DPoint{j.y - reference.y, j.x - reference.x});
        buffer.Draw(false);
        if (target) {
            Atom_Highlight(target, port, targetChar);
            Drag_WidenRect(update, Atom_HighlightRect(target, targetChar));
        }
        atom->MarkChanged();
        atom->Invalidate();
        for (SVBond* bond : atom->bonds) {
            SVAtom* neighbour = bond->OtherAtom(atom);
            // Two bonded atoms at one point would leave their bond without length or direction, so
            // the dragged atom is put 4 units off along y.
            if (atom->position.x == neighbour->position.x && atom->position.y == neighbour->position.y)
                atom->position.y += 4;
            bond->MarkChanged();
            bond->Invalidate();
            // The neighbour and its label are drawn after the bond, which puts them over the
            // bond's end.
            Drag_RenderObject(bond, port);
            Drag_RenderObject(neighbour, port);
            if (SVObject* text = neighbour->LabelObject()) Drag_RenderObject(text, port);
            Drag_WidenRect(update, bond->GetPixelBounds());
            Drag_WidenRect(update, neighbour->GetPixelBounds());
        }
        Drag_RenderObject(atom, port);
        if (SVObject* text = atom->LabelObject()) Drag_RenderObject(text, port);
        Drag_WidenRect(update, atom->GetPixelBounds());
        Rect shown = update;
        // The previous step's area is added just to what is shown. lastArea keeps this step's own
        // area, so the rectangle does not grow throughout the drag.
        Drag_WidenRect(shown, lastArea);
        buffer.Show(shown);
        lastArea = update;
        reference = j;
    }
    cursor.Hide(false);

    constraints.Restore();
    buffer.Draw(true);
    const Point endPixel = toPixel(atom->position);
    // The test is in pixels, so a drag that goes out and comes back to the start counts as no
    // move. It returns before the merge below, even if a target is set.
    if (endPixel.v == startPixel.v && endPixel.h == startPixel.h) {
        // No move: the atom goes back exactly where it was, and nothing is recorded.
        MoveAtomQuietly(atom, DPoint{startPosition.y - atom->position.y, startPosition.x - atom->position.x});
        atom->Invalidate();
        for (SVBond* bond : atom->bonds) bond->Invalidate();
        buffer.Show(Drag_DrawingRect(*document));
        return;
    }
    // Raised for the whole commit and lowered again after it. No path between the two returns; a
    // new early exit there would have to lower it as well.
    ++Objects_DependentUpdateSuspension();
    {
        const DPoint now = atom->position;
        // The record is built while the atom is briefly back at its start, so the old place is the
        // one it sees. The dragged position is then restored.
        atom->position = startPosition;
        atom->PostUndo(std::make_unique<UndoMoveObject>(atom));
        atom->position = now;
        if (SVObject* text = atom->LabelObject()) {
            // The label's own record puts it back with the atom.
            DPoint at;
            text->GetPosition(at);
            // The label is put back quietly and then moved again with undo active. If the atom
            // went from x 100 to 130 and the label is now at 126, it returns to 96, and the
            // recorded move runs from 96 to 126.
            const DPoint back{at.y - (now.y - startPosition.y), at.x - (now.x - startPosition.x)};
            {
                SVUndoSuspender quiet(document);
                text->MoveTo(back);
            }
            text->MoveTo(at);
        }
    }
    // The atom that survives the commit; the redraw at the end works on it and its bonds.
    SVAtom* kept = atom;
    if (target) {
        document->SetLastToolObject(target);
        // A label moves over only if the target has none; otherwise the target keeps its own.
        if (!SVAtom::HasLabelText(target) && SVAtom::HasLabelText(atom)) {
            // Posted while the label still belongs to the dragged atom. Detaching and attaching
            // run under a suspender, so this one record stands for the whole transfer.
            target->PostUndo(std::make_unique<UndoTransferLabel>(target, atom));
            const int32_t nodeType = atom->nodeType;
            {
                SVUndoSuspender quiet(document);
                target->AttachLabel(atom->DetachLabel());
            }
            // The node type goes along with the label, and the dragged atom, now bare, becomes a
            // plain vertex.
            target->nodeType = nodeType;
            atom->nodeType = NodeType::Vertex;
        }
        bool complete = true;
        // Walks a copy, so changes to the atom's bond list in the body cannot disturb the loop.
        for (SVBond* bond : std::vector<SVBond*>(atom->bonds)) {
            SVAtom* z = bond->OtherAtom(atom);
            const int8_t zChar = z->BondIndexHere(bond);
            // A bond between the two merging atoms has no counterpart, and a bond the target
            // already has to the same neighbour and character is not doubled. In a triangle of
            // atom, target and z, both bonds of the dragged atom are skipped and the target keeps
            // its bond to z.
            if (z == target || target->FindBondTo(z, -1, zChar)) continue;
            SVBond* made = drawing->CreateBond(target, z, bond->order, bond->displayType, targetChar, zChar, -1);
            if (!made) {
                // If a bond cannot be made, the dragged atom is not deleted, so no connection is
                // lost, and kept remains the dragged atom.
                complete = false;
                break;
            }
            SVAtom::ReparseLabel(target, nullptr);
            SVAtom::ReparseLabel(z, nullptr);
            // The colour is not among the arguments of CreateBond, so it is copied separately.
            made->colorIndex = bond->colorIndex;
        }
        if (complete) {
            // The dragged atom goes with the bonds now doubled at the target.
            atom->Delete();
            kept = target;
        }
    } else {
        document->SetLastToolObject(atom);
        for (SVBond* bond : atom->bonds) {
            bond->MarkChanged();
            if (!bond->crossings.empty()) {
                // Recorded before the sets change. A crossing is held by both bonds, so the
                // partner's entry must go too, or it would still name a crossing that the move may
                // have undone.
                bond->PostUndo(std::make_unique<UndoChangeCrossings>(bond));
                for (SVBond* partner : bond->crossings) partner->crossings.erase(bond);
                bond->crossings.clear();
            }
            bond->OtherAtom(atom)->MarkChanged();
        }
        for (SVObject* object : drawing->KindList(SVObjectKind::Atom)) {
            auto* other = static_cast<SVAtom*>(object);
            // A second atom exactly under the dropped one moves aside, undoably.
            if (other != atom && other->position.x == atom->position.x && other->position.y == atom->position.y)
                other->MoveTo(DPoint{other->position.y, other->position.x + 1});
        }
        // A separate pass, after the old crossings of all the atom's bonds are cleared and any
        // covered atom has moved aside, so the new crossings are found from final positions.
        // FindBondCrossings supplies candidates, and each one is tested before it is added.
        for (SVBond* bond : atom->bonds) {
            drawing->RefreshCrossingGrid(drawing->PendingBonds(), 0);
            bond->Invalidate();
            if (auto crossing = drawing->FindBondCrossings(bond))
                for (SVBond* other : *crossing) bond->AddCrossingIfIntersects(other);
        }
    }
    --Objects_DependentUpdateSuspension();
    VwPort* window = document->Port();
    // The drawing below follows the bond pointers of kept, so a deleted atom is passed over.
    if (!kept->IsDeleted()) {
        for (SVBond* bond : kept->bonds) {
            SVAtom* neighbour = bond->OtherAtom(kept);
            neighbour->UpdateNeighbourBonds();
            Drag_RenderObject(bond, window);
            Drag_RenderObject(neighbour, window);
        }
        Drag_RenderObject(kept, window);
        for (SVBond* bond : kept->bonds) {
            bond->RefreshWithAtoms();
            bond->MarkChanged();
            bond->atom1->MarkChanged();
            bond->atom2->MarkChanged();
        }
        kept->MarkChanged();
    }
    buffer.Show(Drag_DrawingRect(*document));
    document->InvalidateRect(Drag_DrawingRect(*document));
    if (!kept->IsDeleted()) kept->RefreshLabel();
}

// With the press at v 100, h 100 and the pointer at v 104, h 130, the move of 4 is less than 30,
// so v returns to 100 and the cross-hair slides horizontally.
Point CrossHair_Constrain(Point pointer, Point press) {
    if (std::abs(pointer.v - press.v) < std::abs(pointer.h - press.h))
        pointer.v = press.v;
    else
        pointer.h = press.h;
    return pointer;
}

void Tool_DragCrossHair(SVDrawing* drawing, Point where) {
    if (!drawing || !drawing->GetDocument()) return;
    Document* document = drawing->GetDocument();
    DocWindowFields* fields = Document_WindowFields(document);
    if (!fields) return;
    // The flag is off just while the buffer is constructed, so anything drawn from it at that time
    // leaves the cross-hair out. It is set again before the validity test, so the cross-hair stays
    // on even if the buffer fails.
    fields->crossHair = false;
    SVDragBuffer buffer(document);
    fields->crossHair = true;
    if (!buffer.IsValid()) return;
    SVObjectSet members(drawing->Objects().begin(), drawing->Objects().end());
    SvSetSelection selection(drawing, false, members);
    const Rect limit = Drag_DrawingRect(*document);
    while (Event_StillDown()) {
        Point pixel;
        const bool scrolled = Drag_MousePoint(pixel, limit, selection);
        if (Event_IsKeyDown(kMacShiftKey)) pixel = CrossHair_Constrain(pixel, where);
        // Compared after the Shift constraint, so motion along the suppressed direction causes no
        // redraw.
        if (!scrolled && pixel.v == fields->crossHairCentre.v && pixel.h == fields->crossHairCentre.h) continue;
        fields->crossHairCentre = pixel;
        buffer.Draw(false);
        Document_DrawCrossHair(*document, buffer.Port());
        // The whole limit is shown each time, so the old cross-hair position does not have to be
        // remembered to wipe it.
        buffer.Show(limit);
    }
}
