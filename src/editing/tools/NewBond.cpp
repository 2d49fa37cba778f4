// The drag of a new bond.
#include "editing/tools/NewBond.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/PropertyChanges.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/StereoOrdering.h"
#include "drawing/HitTesting.h"
#include "drawing/ObjectDrawing.h"
#include "drawing/ViewTransform.h"
#include "editing/tools/BondClicks.h"
#include "drawing/DragBuffer.h"
#include "editing/tools/DragFeedback.h"
#include "editing/tools/ToolConstraint.h"
#include "editing/undo/ObjectUndoRecords.h"
#include "framework/Alert.h"
#include "framework/Cursor.h"
#include "framework/Event.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "document/selection/SelectionKinds.h"
#include "app/ToolInfo.h"

namespace {

// Follows a drag from an atom by means of a temporary atom and bond, made with undo suspended and
// shown through a drag buffer. Each drawn step finds what the bond would end on, changes the
// objects just long enough to draw that result, then puts them back. The release acts on the last
// target: it keeps the temporary pair, makes a bond to the atom found, advances a bond already
// there, or drops the pair. The states are compared by rank: from kFreeEnd up there is a bond to
// draw, from kJoining up the target is another atom.
enum State { kOnStart = 0, kFreeEnd = 1, kJoining = 2, kExisting = 3 };

// Changes the atom's list alone; the bond's atom1 and atom2 stay as they were, so callers set
// those themselves. A null atom or an unlisted bond is ignored, which lets the drag call it twice
// for one bond.
void RemoveBond(SVAtom* atom, SVBond* bond) {
    if (!atom) return;
    atom->bonds.erase(std::remove(atom->bonds.begin(), atom->bonds.end(), bond), atom->bonds.end());
}

// Appends at the end and never twice. The place matters to SavedLabel, which pairs label indices
// with bonds by position: a bond added after Save lies beyond the saved ones and leaves their
// positions alone.
void AddBond(SVAtom* atom, SVBond* bond) {
    if (atom && std::find(atom->bonds.begin(), atom->bonds.end(), bond) == atom->bonds.end())
        atom->bonds.push_back(bond);
}

// The text of a labelled target and the label indices of its bonds, put back when it is left.
struct SavedLabel {
    // Null means that nothing is saved; the drag tests this before it saves or restores.
    SVAtom* atom = nullptr;
    std::string text;
    std::vector<int8_t> indices;

    // The target must have a label, since Label() is used unchecked; the drag calls this only
    // after HasLabelText. It has to run before the temporary bond joins the target's list, so that
    // only the atom's own bonds are recorded.
    void Save(SVAtom* target) {
        atom = target;
        text = target->Label()->Text();
        indices.clear();
        for (SVBond* bond : target->bonds) indices.push_back(target->BondIndexHere(bond));
    }
    // Puts the text back only if it differs, then the indices. Clearing atom at the end makes a
    // second call do nothing.
    void Restore() {
        if (!atom) return;
        if (SVAtomLabel* label = atom->Label()) {
            if (label->Text() != text) label->SetText(text);
            if (SVObject* object = label->Object()) object->InvalidateView();
        }
        atom->MarkChanged();
        atom->Invalidate();
        // Pairs by position, so the temporary bond must have left the list by now and the others
        // must stand in the order they had at Save. Each index goes to the end of the bond that
        // lies on this atom.
        for (size_t i = 0; i < atom->bonds.size() && i < indices.size(); ++i) {
            SVBond* bond = atom->bonds[i];
            (bond->atom1 == atom ? bond->labelIndex1 : bond->labelIndex2) = indices[i];
        }
        atom = nullptr;
    }
};

} // namespace

// Reads the bond without changing it, so the drag uses it both for the preview and for the final
// change. Orders run 1, 2, 3, 4 and back to 1; order 4 takes the default branch, as does any other
// value.
void Bond_NextTypeAndOrder(const SVBond* bond, bool endedOnFirst, int8_t& type, int8_t& order) {
    const int32_t tool = Tool_BondDisplayType(false);
    const int32_t t = bond->displayType;
    switch (bond->order) {
    case 1:
        order = 2;
        // With tool type 2, a single bond of type 2 becomes a double of type 64, and one of
        // another type becomes a double of type 4. Tool type 6 gives 16, tool type 1 on a bond of
        // type 2 gives 4, and the rest give 0.
        type = static_cast<int8_t>(tool == 2 ? (t == 2 ? 64 : 4) : tool == 6 ? 16 : (tool == 1 && t == 2) ? 4 : 0);
        return;
    case 2:
    case 3:
        order = static_cast<int8_t>(bond->order + 1);
        type = 0;
        return;
    default:
        order = 1;
        if (Tool_BondOrder() < 2)
            type = static_cast<int8_t>(endedOnFirst ? Tool_BondDisplayType(true) : tool);
        else
            type = 1;
        return;
    }
}

void Tool_TrackNewBond(SVAtom* start, const DPoint& press) {
    if (!start) return;
    SVDrawing* drawing = start->GetDrawing();
    Document* document = start->GetDocument();
    if (!drawing || !document) return;
    // Checked before anything is created, so leaving here needs no cleanup.
    SVDragBuffer buffer(document);
    if (!buffer.IsValid()) return;
    VwPort* port = buffer.Port();
    const SVViewTransform& view = *drawing->View();

    // Start: the start atom marked, the temporary end atom and bond made without records.
    buffer.SetRect(start->GetPixelBounds());
    int8_t startChar = -1;
    start->LabelCharAtPoint(press, startChar, nullptr);
    Atom_Highlight(start, document->Port(), startChar);
    start->InvalidateView();
    const int8_t toolOrder = static_cast<int8_t>(Tool_BondOrder());
    const int8_t toolType = static_cast<int8_t>(Tool_BondDisplayType(false));
    SVAtom* temp = nullptr;
    SVBond* tempBond = nullptr;
    {
        // The pair may never become part of the drawing, so no undo is recorded for it; a release
        // in free space posts the record later. Both suspension counters are raised and lowered in
        // step around the creation. If the bond cannot be made the atom goes too, leaving both
        // pointers null.
        SVUndoSuspender quiet(document);
        ++Objects_DependentUpdateSuspension();
        ++Objects_CrossingRefreshSuspension();
        temp = drawing->CreateAtom(start->position, start->Parent(), -1);
        if (temp) {
            tempBond = drawing->CreateBond(start, temp, toolOrder, toolType, startChar, -1, -1);
            if (!tempBond) {
                temp->Delete();
                temp = nullptr;
            }
        }
        --Objects_CrossingRefreshSuspension();
        --Objects_DependentUpdateSuspension();
    }
    SVAtom::ReparseLabel(start, nullptr);
    const Point startPixel{View_DocToPixelY(view, start->position.y), View_DocToPixelX(view, start->position.x)};
    SVObjectSet members(drawing->Objects().begin(), drawing->Objects().end());
    members.insert(start);
    SvSetSelection selection(drawing, false, members);
    const Rect limit = Drag_DrawingRect(*document);
    ToolConstraintScope constraints;
    DragCursor cursor;

    if (!Event_StillDown()) {
        // Released before tracking: a click on the start atom.
        {
            // The temporary atom goes before start->bonds is tested below, because the test asks
            // whether the atom has bonds of its own.
            SVUndoSuspender quiet(document);
            if (temp) temp->Delete();
        }
        Atom_Highlight(start, document->Port(), startChar);
        const bool present = drawing->Contains(start);
        if (present && !start->bonds.empty())
            Tool_ClickNewBond(drawing, start->position);
        else
            Alert_ShowString(1, kAlertClickAtomOrBond);
        return;
    }

    // Starting on the start atom means that a button released before the first step ends like a
    // release on that atom, with no bond made.
    SVAtom* target = start;
    int8_t targetChar = -1;
    SVBond* existing = nullptr;
    SavedLabel saved;
    Rect lastArea{};
    // No real pixel has these values, so the first step is not skipped as unmoved.
    Point lastPixel{INT32_MIN, INT32_MIN};
    int32_t state = kOnStart;
    // Holds the end point of the last drawn step, because the temporary atom itself is moved back
    // to the start after each one.
    DPoint freeEnd = start->position;
    while (Event_StillDown()) {
        Point pixel;
        const bool scrolled = Drag_MousePoint(pixel, limit, selection);
        Rect area = scrolled ? limit : start->GetPixelBounds();
        DPoint p{View_PixelToDocY(view, pixel.v), View_PixelToDocX(view, pixel.h)};
        constraints.FollowAltKey(Event_IsKeyDown(kMacOptionKey));
        cursor.Hide(!Tool_FixedLengths() && !Tool_FixedAngles());

        SVAtom* found = static_cast<SVAtom*>(Drawing_FindObjectAt(*drawing, p, temp));
        // An atom directly under the pointer wins over the constraints. Otherwise the point is
        // constrained about the attach point, using the bond length setting, and the search is
        // repeated there, so the bond also joins an atom lying at the constrained end while the
        // pointer is elsewhere.
        if (!found && (Tool_FixedLengths() || Tool_FixedAngles())) {
            const double length = start->GetSetting(SVSettingId::BondLength).doubleValue;
            Geom_ConstrainPoint(p, start->GetAttachPoint(startChar), length);
            found = static_cast<SVAtom*>(Drawing_FindObjectAt(*drawing, p, temp));
        }
        if (!found) found = temp;
        if (found != target && saved.atom) saved.Restore();
        target = found;
        targetChar = -1;
        if (target && target != temp) {
            p = target->position;
            if (SVAtom::HasLabelText(target)) {
                DPoint centre;
                target->LabelCharAtPoint(DPoint{View_PixelToDocY(view, pixel.v), View_PixelToDocX(view, pixel.h)},
                                         targetChar, &centre);
                if (targetChar >= 0) p = centre;
            }
        }
        Point at{View_DocToPixelY(view, p.y), View_DocToPixelX(view, p.x)};
        // An end in the start's pixel column or row takes the start's exact coordinate. If both
        // ends fall in column 240 but differ by a fraction of a unit, the bond becomes exactly
        // vertical instead of slightly slanted.
        if (at.h == startPixel.h) p.x = start->position.x;
        if (at.v == startPixel.v) p.y = start->position.y;
        // A step that ends on the same pixel is not redrawn, unless the view scrolled, when the
        // picture is stale even though the pixel is the same.
        if (!scrolled && at.v == lastPixel.v && at.h == lastPixel.h) continue;
        ToolInfo_ShowGeometry(start->GetAttachPoint(startChar), p);

        existing = nullptr;
        if (target == start)
            state = kOnStart;
        else if (target == temp)
            state = kFreeEnd;
        else if ((existing = start->FindBondTo(target, startChar, targetChar)))
            state = kExisting;
        else
            state = kJoining;
        Drag_WidenRect(area, state <= kFreeEnd ? Rect{at.v, at.h, at.v + 1, at.h + 1} : target->GetPixelBounds());
        buffer.Draw(false);
        port->SetForeIndex(3);
        if (state >= kJoining && SVAtom::HasLabelText(target) && !saved.atom) saved.Save(target);
        int8_t savedType = 0, savedOrder = 0;
        // Moves the temporary bond from the temporary atom to the target by editing the lists and
        // ends directly. The block after the drawing reverses this.
        if (tempBond && state == kJoining) {
            RemoveBond(temp, tempBond);
            AddBond(target, tempBond);
            tempBond->atom1 = start;
            tempBond->atom2 = target;
            tempBond->labelIndex1 = startChar;
            tempBond->labelIndex2 = targetChar;
            if (target->nodeType == NodeType::LabelAuto && (startChar >= 0 || targetChar >= 0)) {
                // The labels are read again for the new bond (their hydrogens may change); the
                // texts are put back at the end of the step.
                SVUndoSuspender quiet(document);
                int8_t here = startChar, there = targetChar;
                SVAtom::ReparseLabel(start, &here);
                SVAtom::ReparseLabel(target, &there);
                tempBond->labelIndex1 = here;
                tempBond->labelIndex2 = there;
                // Reading the labels again can change the character indices, so an existing bond
                // may match only now. The temporary bond already links the same two atoms and can
                // be the one found, hence the comparison with it. On a real match it is detached
                // and the step goes on as kExisting.
                if (there < 0 && (existing = start->FindBondTo(target, here, -1)) && existing != tempBond) {
                    RemoveBond(target, tempBond);
                    AddBond(temp, tempBond);
                    tempBond->atom2 = temp;
                    RemoveBond(temp, tempBond);
                    RemoveBond(start, tempBond);
                    state = kExisting;
                } else {
                    // The search may have returned the temporary bond. The release makes a new
                    // bond only when existing is null, so that result must not remain.
                    existing = nullptr;
                }
            }
        }
        // In these two states the temporary bond is not shown, so it leaves the lists of both its
        // atoms while the step is drawn.
        if (state == kExisting && tempBond && std::find(start->bonds.begin(), start->bonds.end(), tempBond) !=
                                                  start->bonds.end()) {
            RemoveBond(temp, tempBond);
            RemoveBond(start, tempBond);
        } else if (tempBond && (state == kExisting || state == kOnStart)) {
            RemoveBond(temp, tempBond);
            RemoveBond(start, tempBond);
        }
        // The preview writes the next type and order into the real bond, with undo suspended, and
        // keeps the old values for putting back after the drawing.
        if (state == kExisting) {
            Drag_WidenRect(area, existing->GetPixelBounds());
            savedType = existing->displayType;
            savedOrder = existing->order;
            int8_t type = 0, order = 0;
            Bond_NextTypeAndOrder(existing, target == existing->atom1, type, order);
            SVUndoSuspender quiet(document);
            existing->displayType = type;
            existing->order = order;
        }
        // Only a label whose text was changed by the new reading is erased and drawn again.
        if (saved.atom == target && target->Label() && target->Label()->Text() != saved.text) {
            const Rect labelArea = target->LabelObject() ? target->LabelObject()->GetPixelBounds() : Rect{};
            Drag_WidenRect(area, labelArea);
            Port_EraseRect(port, labelArea);
            target->MarkChanged();
            if (SVObject* label = target->LabelObject()) Drag_RenderObject(label, port);
        }
        if (state != kOnStart) Atom_Highlight(target, port, targetChar);
        if (state != kOnStart) Drag_WidenRect(area, Atom_HighlightRect(target, targetChar));
        if (state >= kFreeEnd) {
            if (temp) temp->position = freeEnd = p;
            SVObject* shown = state == kExisting ? static_cast<SVObject*>(existing) : tempBond;
            if (shown) {
                shown->Invalidate();
                Drag_RenderObject(shown, port);
                Drag_WidenRect(area, shown->GetPixelBounds());
            }
            // Drawn after the bond, so that the label lies on top of it.
            if (SVObject* label = start->LabelObject()) Drag_RenderObject(label, port);
        }
        port->SetForeIndex(0);
        Rect shownArea = area;
        // Showing the previous area as well wipes the last step's picture. lastArea then takes
        // only this step's area, so the shown region does not keep growing.
        Drag_WidenRect(shownArea, lastArea);
        buffer.Show(shownArea);
        lastArea = area;
        lastPixel = at;

        // The preview is taken back; the next step or the release decides again.
        if (tempBond) {
            // Whatever the state was, the temporary bond ends the step linking start and temp with
            // the tool's type and order. The next step and the release both count on this.
            // kFreeEnd never changed it and needs no repair.
            if (state == kJoining) RemoveBond(target, tempBond);
            if (state == kOnStart || state == kExisting) AddBond(start, tempBond);
            if (state != kFreeEnd) {
                AddBond(temp, tempBond);
                tempBond->atom1 = start;
                tempBond->atom2 = temp;
                tempBond->labelIndex1 = startChar;
                tempBond->labelIndex2 = -1;
                tempBond->displayType = toolType;
                tempBond->order = toolOrder;
            }
        }
        if (state == kExisting) {
            existing->displayType = savedType;
            existing->order = savedOrder;
            existing->Invalidate();
        }
        if (saved.atom) saved.Restore();
        // Between steps the temporary bond has no length, so that a background drawn from the
        // objects does not show the last step's bond.
        if (temp) temp->position = start->position;
        if (tempBond) tempBond->Invalidate();
    }

    // Release.
    constraints.FollowAltKey(false);
    buffer.Draw(true);
    if (saved.atom) saved.Restore();
    SVObject* made = nullptr;
    SVAtom* endAtom = target;
    // Back on the start atom the drag is cancelled: the pair is deleted with undo suspended and no
    // bond changes.
    if (target == start) {
        SVUndoSuspender quiet(document);
        document->SetLastToolObject(start);
        if (temp) temp->Delete();
        SVAtom::ReparseLabel(start, nullptr);
        document->InvalidateRect(limit);
        return;
    }
    if (target == temp) {
        temp->position = freeEnd;
        document->AddToNewSelection(temp);
        if (tempBond) document->AddToNewSelection(tempBond);
        // The atom was created with undo suspended, so its creation is recorded here, once it is
        // certain to stay.
        temp->PostUndo(std::make_unique<UndoCreateObject>(temp));
        start->RefreshLabel();
        if (tempBond) {
            tempBond->Invalidate();
            // Crossing refreshes were suspended when the bond was made, and it has moved since, so
            // its crossings are worked out now at its final place.
            drawing->RefreshCrossingGrid(drawing->PendingBonds(), 0);
            if (auto crossing = drawing->FindBondCrossings(tempBond))
                for (SVBond* other : *crossing) tempBond->AddCrossingIfIntersects(other);
        }
        Objects_FlushPendingRedraws(port);
        made = tempBond;
    } else {
        if (existing) {
            existing->RefreshWithAtoms();
            int8_t type = 0, order = 0;
            // Computed from the bond's own values, which the last step put back. Had the preview
            // remained, a single bond would advance twice, from 1 to 2 and then to 3.
            Bond_NextTypeAndOrder(existing, target == existing->atom1, type, order);
            existing->SetTypeAndOrder(type, order);
            document->AddToNewSelection(existing);
            made = existing;
        }
        {
            SVUndoSuspender quiet(document);
            // The temporary pair is removed without a record before the real bond is made, which
            // happens outside this scope with undo active.
            if (temp) temp->Delete();
        }
        if (!existing) {
            start->RefreshLabel();
            target->RefreshLabel();
            // Character index 0 is passed as -1, the value used here for no particular character;
            // index 1 and above are passed unchanged.
            made = drawing->CreateBond(start, target, toolOrder, toolType, startChar == 0 ? -1 : startChar,
                                       targetChar == 0 ? -1 : targetChar, -1);
            if (made) document->AddToNewSelection(made);
        }
    }
    // Both ends now have a different bond or bond order, so their labels are read again, and their
    // neighbours are invalidated, before the final drawing.
    SVAtom::ReparseLabel(start, nullptr);
    SVAtom::ReparseLabel(endAtom, nullptr);
    start->InvalidateNeighbours();
    endAtom->InvalidateNeighbours();
    start->RefreshLabel();
    endAtom->RefreshLabel();
    if (made) {
        if (made != tempBond) static_cast<SVBond*>(made)->RefreshWithAtoms();
        Drag_RenderObject(made, document->Port());
    }
    document->SetLastToolObject(endAtom);
    Drag_RenderObject(start, document->Port());
    buffer.Show(limit);
    document->InvalidateRect(limit);
}
