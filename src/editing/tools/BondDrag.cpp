// The shared press of the bond, chain, ring and template tools.
#include "editing/tools/BondDrag.h"

#include <memory>

#include "document/Document.h"
#include "document/PropertyChanges.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/ObjectDrawing.h"
#include "drawing/ViewTransform.h"
#include "editing/tools/BondClicks.h"
#include "drawing/DragBuffer.h"
#include "editing/tools/MouseDown.h"
#include "editing/tools/NewBond.h"
#include "editing/tools/PendingUndo.h"
#include "editing/tools/ToolPresses.h"
#include "framework/Alert.h"
#include "framework/Event.h"
#include "framework/Port.h"
#include "framework/ToolboxShims.h"
#include "document/selection/SelectionKinds.h"
#include "app/ToolState.h"
#include "app/Messages.h"

namespace {

// Turns a press with the bond, chain, ring or template tool into a click or a drag. With the
// button already up, the click goes to the current tool's click routine. Otherwise Shift on a bond
// with no atom moves that bond's end along a label, and other drags get a start atom, made if
// needed, and pass to the tool's tracker. An undo mark taken before any change lets a drag without
// result be rolled back.
bool IsConnection(const SVAtom* atom) { return atom && atom->nodeType == NodeType::ConnectionPoint; }

double BondDragDistance2(const DPoint& a, const DPoint& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

void Click(SVDrawing* drawing, const DPoint& point, SVBond* bond, bool shift, bool option, bool control) {
    Document* document = drawing->GetDocument();
    const int32_t type = ToolState().type;
    // A click with another tool resets the count, as does a bond tool click that hits no bond; a
    // click on a bond leaves the count to Tool_ClickBond.
    if (type != TypeToolBond) Tool_ResetBondClickCount();
    document->ClearNewSelection();
    switch (type) {
    case TypeToolBond:
        Tool_SetMissCount(0);
        if (bond) {
            Tool_ClickBond(bond, point);
        } else {
            Tool_ClickNewBond(drawing, point);
            Tool_ResetBondClickCount();
        }
        return;
    case TypeToolChain:
        Tool_ClickChain(drawing, point, option);
        return;
    case TypeToolRing: {
        const OSErr status =
            bond ? Tool_ClickRingOnBond(bond, shift, control) : Tool_ClickRing(drawing, point, shift, control);
        if (status != 0) Alert_ShowString(1, status);
        return;
    }
    case TypeToolTemplate:
        if (bond)
            Tool_ClickTemplateOnBond(bond, control);
        else
            Tool_ClickTemplate(drawing, point, control);
        return;
    default:
        return;
    }
}

} // namespace

void Tool_BondDrag(SVDrawing* drawing, const DPoint& point, SVAtom* atom, SVBond* bond, bool shift, bool option,
                   bool control, bool stillDown) {
    if (!drawing || !drawing->GetDocument()) return;
    Document* document = drawing->GetDocument();
    // Taken before the start atom is created, so that a rollback to it covers that atom too.
    const PendingUndoMark mark = Undo_MarkPending(*document);
    // A bond with a connection point at either end counts as no bond from here on, so a click on
    // it acts at the point instead.
    if (bond && (IsConnection(bond->atom1) || IsConnection(bond->atom2))) bond = nullptr;
    if (!stillDown) {
        Click(drawing, point, bond, shift, option, control);
        return;
    }
    document->ClearNewSelection();
    // An atom under the pointer wins over the bond: with both, Shift goes on to the tracker.
    if (shift && bond && !atom) {
        Tool_DragBondAttachment(bond, point);
        Tool_ResetBondClickCount();
        return;
    }
    Tool_ResetBondClickCount();
    bool created = false;
    if (!atom) {
        atom = drawing->CreateAtom(point, nullptr, -1);
        if (atom) {
            created = true;
            if (VwPort* port = drawing->Port()) {
                atom->Update();
                Object_Render(atom, port, nullptr, 0);
            }
        }
    }
    if (atom) {
        switch (ToolState().type) {
        case TypeToolBond:
            Tool_TrackNewBond(atom, point);
            break;
        case TypeToolChain:
            Tool_TrackChain(atom, point, created);
            break;
        case TypeToolRing:
            Err_Alert(1, Tool_TrackRing(atom, point, shift, control), drawing);
            break;
        case TypeToolTemplate:
            Tool_TrackTemplate(atom);
            break;
        default:
            break;
        }
    }
    // Contains is tested first, so the atom itself is read only while the drawing still holds it.
    if (created && drawing->Contains(atom) && !atom->IsDeleted() && atom->bonds.empty() &&
        !SVAtom::HasLabelText(atom)) {
        // A start atom the drag did not use leaves no trace.
        {
            // The inner block ends the suspension before the rollback below runs.
            SVUndoSuspender quiet(document);
            atom->Delete();
        }
        if (document->NewSelection().empty()) Undo_RollBackPending(*document, mark);
    } else if (document->UndoCode() == UndoCode::None) {
        Undo_RollBackPending(*document, mark);
    }
    Tool_SetMissCount(0);
}

void Tool_DragBondAttachment(SVBond* bond, const DPoint& point) {
    if (!bond || !bond->atom1 || !bond->atom2) return;
    bond->Invalidate();
    bond->Update();
    // Squared distances are enough to compare. With 9 to end1 and 4 to end2 the second atom's end
    // moves; a tie also takes the second.
    const bool first = BondDragDistance2(point, bond->end2) > BondDragDistance2(point, bond->end1);
    SVAtom* atom = first ? bond->atom1 : bond->atom2;
    // A reference into the bond: each assignment in the loop changes the bond itself, which is how
    // the preview shows the new attachment.
    int8_t& index = first ? bond->labelIndex1 : bond->labelIndex2;
    const int8_t startIndex = index;
    if (!SVAtom::HasLabelText(atom)) {
        Sound_SysBeep(1);
        return;
    }
    Document* document = bond->GetDocument();
    SVDrawing* drawing = bond->GetDrawing();
    SVDragBuffer buffer(document);
    if (!buffer.IsValid()) return;
    DRect bounds;
    bond->GetBounds(bounds);
    SvObjectsIntersectingRect behind(drawing, bounds, false);
    SVObjectSet objects = behind.Members();
    // The moving bond is kept out of the redraw set because the loop draws it itself at its new
    // place.
    objects.erase(bond);
    buffer.SetRedrawSet(objects);
    buffer.SetRect(bond->GetPixelBounds());
    // The first pass refreshes the whole drawing area; later passes join the bond's previous and
    // present rectangles, so the old picture of it is replaced.
    Rect refresh = document->GetDrawingAreaInWindow();
    while (Event_StillDown()) {
        Point pixel;
        Port_GetMouse(drawing->Port(), pixel);
        const DPoint p{View_PixelToDocY(*drawing->View(), pixel.v), View_PixelToDocX(*drawing->View(), pixel.h)};
        // Stays -1, the atom itself, unless the label search sets a character.
        int8_t under = -1;
        atom->LabelCharAtPoint(p, under, nullptr);
        if (under == index) continue;
        buffer.Draw(false);
        bond->Invalidate();
        index = under;
        bond->Update();
        Object_Render(bond, buffer.Port(), nullptr, 0);
        const Rect area = bond->GetPixelBounds();
        Rect shown = area;
        if (!Rect_IsEmpty(refresh)) Rect_Union(shown, area, refresh);
        buffer.Show(shown);
        refresh = area;
    }
    if (index == startIndex) return;
    const int8_t chosen = index;
    // The old index goes back before the undo record is built from the bond, so that the record
    // sees the state before the drag; the chosen index is applied afterwards.
    index = startIndex;
    bond->Invalidate();
    bond->InvalidateView();
    bond->PostUndo(std::make_unique<UndoBondProperties>(bond));
    index = chosen;
    bond->Invalidate();
    atom->MarkChanged();
}
