// The flip commands and their reattachment of a partly selected structure.
#include "editing/commands/FlipCommands.h"

#include <cmath>
#include <vector>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "editing/commands/FlipObjects.h"
#include "editing/commands/RotateDialog.h"
#include "editing/commands/RotationDrag.h"
#include "editing/tools/SelectionPress.h"
#include "framework/Event.h"
#include "graphics/SVSpline.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "graphics/TransformSelection.h"
#include "app/BusyCursor.h"
#include "app/CommandRegistry.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A partly selected object counts as marked too, since one selected part is enough.
bool IsMarked(const SVObject* object) { return !object->SelectedParts().IsEmpty(); }

// The atoms by which the selection hangs on the unselected rest, with their places before the
// flip; an atom may be listed twice.
struct Attachments {
    // The two lists run in parallel: points[i] is a copy of the place atoms[i] had when it was
    // added, kept because the flip overwrites the atom's own position.
    std::vector<SVAtom*> atoms;
    std::vector<DPoint> points;
    void Add(SVAtom* atom) {
        atoms.push_back(atom);
        points.push_back(atom->position);
    }
};

Attachments CollectAttachments(SvSelection& selection) {
    Attachments found;
    for (SVObject* object : selection.SelectedAtoms()) {
        auto* atom = static_cast<SVAtom*>(object);
        for (const SVBond* bond : atom->bonds)
            if (!IsMarked(bond)) {
                found.Add(atom);
                break;
            }
    }
    for (SVObject* object : selection.SelectedBonds()) {
        const auto* bond = static_cast<const SVBond*>(object);
        if (!bond->atom1 || !bond->atom2) continue;
        // A selected bond with exactly one marked end adds that end, which may repeat an atom
        // found by the loop above. With both ends marked, or neither, it adds nothing.
        const bool m1 = IsMarked(bond->atom1), m2 = IsMarked(bond->atom2);
        if (m1 && !m2) found.Add(bond->atom1);
        else if (m2 && !m1) found.Add(bond->atom2);
    }
    return found;
}

double Direction(const DPoint& from, const DPoint& to) { return std::atan2(to.y - from.y, to.x - from.x); }

// A curve in point editing mirrors its control points about its own bounds and nothing else.
void FlipCurvePoints(SVObject* object, bool vertical) {
    auto* curve = dynamic_cast<SVSpline*>(object);
    if (!curve) return;
    if (Document* document = curve->GetDocument()) document->SetUndoCode(UndoCode::Flip);
    DRect b;
    curve->GetBounds(b);
    // The sum of the two edges is twice the middle, so sum - p mirrors a point: with edges 10 and
    // 30, a point at 12 goes to 28.
    const double sum = vertical ? b.top + b.bottom : b.left + b.right;
    if (curve->IsValid()) curve->InvalidateView();
    curve->PostChangeUndo();
    for (DPoint& p : curve->controlPoints) (vertical ? p.y : p.x) = sum - (vertical ? p.y : p.x);
    curve->Invalidate();
}

// The average direction from a lone attachment atom to its neighbours outside the selection.
double OutwardDirection(SvSelection& selection, const SVAtom* atom) {
    double sum = 0.0;
    int32_t count = 0;
    for (const SVBond* bond : atom->bonds) {
        const SVAtom* other = bond->OtherAtom(atom);
        // A neighbour is left out when both it and the joining bond are selected, because it moves
        // along with the flip. If no neighbour remains, the result is 0.
        if (!other || (selection.Contains(bond) && selection.Contains(other))) continue;
        sum += Direction(atom->position, other->position);
        ++count;
    }
    return count > 0 ? sum / count : 0.0;
}

// Puts the mirrored objects back onto the atoms they hang on: the first attachment atom returns
// to its place, then the objects turn about it so that the joining bonds line up again.
void Reattach(SvSelection& selection, const SVObjectSet& members, const Attachments& found, bool vertical) {
    SVAtom* first = found.atoms[0];
    const DPoint p0 = found.points[0];
    VwTransform back;
    // The whole set is shifted, not just the atom, so the mirrored objects keep their arrangement.
    // The directions taken below rely on the first atom being back at p0.
    Transform_Translate(back, p0.x - first->position.x, p0.y - first->position.y);
    Objects_TransformSet(back, members);
    double target = 0.0, actual = 0.0;
    if (found.atoms.size() == 2) {
        // With two entries the line between the old places is compared with the line between the
        // present ones. One atom listed twice gives atan2(0, 0) = 0 on both sides, hence no turn.
        target = Direction(found.points[0], found.points[1]);
        actual = Direction(first->position, found.atoms[1]->position);
    } else {
        target = OutwardDirection(selection, first);
        // A vertical flip turns direction t into -t, a horizontal one into pi - t. For a neighbour
        // to the right (t = 0) a horizontal flip gives actual = pi, so the objects turn by half a
        // circle. Flip and turn together amount to a mirror across the line through the atom along
        // t, whichever command was given.
        actual = vertical ? -target : kPi - target;
    }
    VwTransform turn;
    Transform_Translate(turn, -p0.x, -p0.y);
    Transform_Rotate(turn, target - actual);
    Transform_Translate(turn, p0.x, p0.y);
    Objects_TransformSet(turn, members);
}

void Redraw(SVDrawing* drawing) {
    Document* document = drawing->GetDocument();
    drawing->SelectionFrameStale() = true;
    if (document && document->Port()) document->InvalidateRect(document->GetDrawingAreaInWindow());
}

void FlipCommand(SvSelection* selection, CommandId id) { Selection_Flip(selection, id); }
void RotateCommand(SvSelection* selection) { RotateDialog_Run(selection); }

} // namespace

void Selection_Flip(SvSelection* selection, uint16_t id) {
    if (!selection || id < kCmdFlipHorizontal || id > kCmdFlipVerticalStereo) return;
    const bool vertical = id == kCmdFlipVertical || id == kCmdFlipVerticalStereo;
    // This has to run before anything moves, since the places it records are the ones Reattach
    // returns to.
    const Attachments found = CollectAttachments(*selection);
    if (SVObject* curve = selection->ActiveCurve()) return FlipCurvePoints(curve, vertical);
    const bool swapStereo = id >= kCmdFlipHorizontalStereo || Event_IsKeyDown(kMacOptionKey);
    BusyCursor busy(1.0);
    SVDrawing* drawing = selection->GetDrawing();
    Document* document = selection->GetDocument();
    if (!drawing || !document) return;
    document->SetUndoCode(UndoCode::Flip);
    // The set is held here by value, so forgetting the selection's caches below does not take away
    // what Reattach still has to move.
    const SVObjectSet members = selection->Members();
    const DRect b = members.empty() ? document->DrawingArea() : selection->BoundsWithAttached();
    // All members share one sum and so mirror across one line, which keeps their arrangement.
    // Without members the drawing area stands in for the bounds and the loop below has nothing to
    // flip.
    const double sum = vertical ? (b.top + b.bottom) * 0.5 * 2 : (b.left + b.right) * 0.5 * 2;
    for (SVObject* member : members) Object_Flip(member, vertical, sum, swapStereo);
    selection->ForgetCaches();
    // One shift and one turn can restore two places at most, so with three or more attachments the
    // objects stay where the flip put them.
    if (found.atoms.size() == 1 || found.atoms.size() == 2) Reattach(*selection, members, found, vertical);
    drawing->RebuildCheckErrors();
    Redraw(drawing);
}

void FlipCommands_Install() {
    // The loop relies on the four flip ids being consecutive. The registration test keeps a
    // repeated call from adding a second handler for an id.
    for (CommandId id = kCmdFlipHorizontal; id <= kCmdFlipVerticalStereo; ++id)
        if (!CommandHandler_IsRegistered(id)) (new VoidCommandHandlerWhichobjCmd(id, FlipCommand))->SetOwned(true);
    if (!CommandHandler_IsRegistered(kCmdRotate))
        (new VoidCommandHandlerWhichobj(kCmdRotate, RotateCommand))->SetOwned(true);
    SelectionPressServices& services = Tool_SelectionServices();
    services.rotateCommand = [](SVDrawing& drawing) { RotateDialog_Run(Drawing_UserSelection(&drawing, true)); };
    services.rotationDrag = [](SVDrawing& drawing, Point where) { RotationDrag(&drawing, where.v, where.h); };
    services.canRotate = [](SVDrawing& drawing) {
        SvSelection* selection = Drawing_UserSelection(&drawing, true);
        return selection && selection->CanRotate();
    };
}
