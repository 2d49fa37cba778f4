// The rotation of a selection's geometry and of its texts' angles.
#include "editing/commands/RotateObjects.h"

#include <cmath>
#include <memory>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "editing/commands/DependentUpdates.h"
#include "drawing/SelectionFrame.h"
#include "drawing/ViewTransform.h"
#include "graphics/SVSpline.h"
#include "document/selection/SvSelection.h"
#include "graphics/TransformSelection.h"
#include "app/BusyCursor.h"
#include "app/TransformRepeat.h"
#include "text/SVText.h"

namespace {

// Turns a selection about a centre chosen from what is selected. RotateSelection builds one
// transform and applies it either to the active curve alone or to the selection's geometry; the
// angles of texts and labels are separate values, turned afterwards by the same number of degrees.
// Each changed text posts its own undo record, and the selection frame is marked stale at the end
// because its bounds have moved.
constexpr int32_t kRepeatRotate = 707;
constexpr double kRadiansPerDegree = 0.017453292519943295;

bool IsMarkedForRotation(const SVObject* object) { return !object->SelectedParts().IsEmpty(); }

// DPoint takes the vertical value first: top 10, bottom 30, left 0, right 100 give {20, 50}.
DPoint CentreOf(const DRect& r) { return DPoint{(r.top + r.bottom) / 2, (r.left + r.right) / 2}; }

// The one selected atom with a bond to an unmarked atom, or none when there are none or several.
SVAtom* LoneAttachment(SvSelection& selection) {
    SVAtom* found = nullptr;
    for (SVObject* object : selection.SelectedAtoms()) {
        auto* atom = static_cast<SVAtom*>(object);
        for (const SVBond* bond : atom->bonds)
            if (!IsMarkedForRotation(bond)) {
                // A second such atom means there is no single pivot; the break below counts an
                // atom once however many unmarked bonds it has.
                if (found) return nullptr;
                found = atom;
                break;
            }
    }
    return found;
}

DPoint FrameCentre(SVDrawing* drawing) {
    // The frame is in pixels and may be out of date, so it is recomputed before its middle is
    // converted to document units.
    if (drawing->SelectionFrameStale()) Drawing_RecomputeSelectionFrame(drawing);
    const Rect& f = drawing->SelectionFrame();
    const SVViewTransform& view = *drawing->View();
    return DPoint{View_PixelToDocY(view, (f.top + f.bottom) / 2), View_PixelToDocX(view, (f.left + f.right) / 2)};
}

DPoint ChooseCentre(SvSelection& selection, SVDrawing* drawing, SVObject* curve) {
    if (curve) {
        DRect b;
        return CentreOf(curve->GetBounds(b));
    }
    if (selection.Members().empty()) return CentreOf(selection.GetDocument()->DrawingArea());
    if (SVAtom* atom = selection.SingleLabeledAtom()) return atom->position;
    // Turning about this atom leaves it in place, so its bonds to the unselected part keep their
    // ends there.
    if (SVAtom* atom = LoneAttachment(selection)) return atom->position;
    return FrameCentre(drawing);
}

void TurnText(SVObject* object, double degrees) {
    auto* text = dynamic_cast<SVText*>(object);
    if (!text || text->IsAltGroup()) return;
    // Posted before the angle changes, because the record reads the text's current rotation when
    // it is built.
    text->PostUndo(std::make_unique<UndoRotateText>(text));
    // Whole turns taken off before the conversion to int (fmod keeps the sign, so the fraction is
    // still dropped towards zero), so that any finite angle converts safely.
    const int32_t turned = static_cast<int32_t>(std::trunc(std::fmod(text->Rotation() + degrees, 360.0)));
    // A text at 170 turned by 30 gives 200, stored as -160.
    text->SetRotation(static_cast<int16_t>(Rotation_Normalise(turned)));
    text->Invalidate();
}

// A label turns with its structure when a bond attaches to it after its first character.
bool BondInsideLabel(const SVText* label) {
    const SVAtom* atom = label->OwnerAtom();
    if (!atom) return false;
    for (const SVBond* bond : atom->bonds)
        if ((bond->atom1 == atom ? bond->labelIndex1 : bond->labelIndex2) > 0) return true;
    return false;
}

void TurnTexts(SvSelection& selection, double degrees, bool rotateLabels) {
    const SVObjectSet texts = selection.SelectedTexts();
    const SVObjectSet labels = selection.AtomLabels();
    for (SVObject* text : texts) TurnText(text, degrees);
    for (SVObject* object : labels) {
        const auto* label = dynamic_cast<const SVText*>(object);
        // Labels that are also selected texts were turned above; the count test keeps them from
        // turning twice.
        if (label && !texts.count(object) && (rotateLabels || BondInsideLabel(label))) TurnText(object, degrees);
    }
}

void TurnCurvePoints(SVObject* object, const VwTransform& t) {
    auto* curve = dynamic_cast<SVSpline*>(object);
    if (!curve) return;
    if (curve->IsValid()) curve->InvalidateView();
    // The undo record must hold the shape before the transform; the view is invalidated on both
    // sides of it so that the old and new outlines are redrawn.
    curve->PostChangeUndo();
    curve->Transform(t);
    if (curve->IsValid()) curve->InvalidateView();
}

} // namespace

// Brings whole degrees into -180 to 180: 270 becomes -90, 540 becomes 180 and -270 becomes 90.
// Both 180 and -180 are left as they are.
int32_t Rotation_Normalise(int32_t n) {
    if (n > 180) return n - 360 * static_cast<int32_t>(std::floor((n + 179) / 360.0));
    if (n < -180) return n + 360 * static_cast<int32_t>(std::floor((179 - n) / 360.0));
    return n;
}

void RotateSelection(SvSelection* selection, double degrees, bool /*aboutCentre*/, bool rotateLabels) {
    TransformRepeat& repeat = Transform_RepeatValues();
    // Set before the checks below, so these values change even when nothing turns; vertical is 3
    // with label turning and 2 without.
    repeat.lastCommand = kRepeatRotate;
    repeat.horizontal = degrees;
    repeat.vertical = 2 + (rotateLabels ? 1 : 0);
    // A non-finite angle would turn every point into NaN: nothing turns.
    if (!selection || !std::isfinite(degrees)) return;
    SVDrawing* drawing = selection->GetDrawing();
    Document* document = selection->GetDocument();
    if (!drawing || !document) return;
    SVObject* curve = selection->ActiveCurve();
    const DPoint c = ChooseCentre(*selection, drawing, curve);
    document->SetUndoCode(UndoCode::Rotate);
    BusyCursor busy(1.0);
    DependentUpdatesQuiet quiet; // attached objects refresh once, after every object moved
    VwTransform t;
    // Moves the centre to the origin, turns, and moves back, so the centre itself stays put.
    Transform_Translate(t, -c.x, -c.y);
    Transform_Rotate(t, degrees * kRadiansPerDegree);
    Transform_Translate(t, c.x, c.y);
    if (curve) {
        TurnCurvePoints(curve, t);
    } else {
        Objects_TransformSelection(*selection, t);
        TurnTexts(*selection, degrees, rotateLabels);
    }
    drawing->SelectionFrameStale() = true;
}

UndoRotateText::UndoRotateText(SVText* text)
    : UndoCommand(text->GetDocument(), UndoCode::Rotate), text_(text), angle_(text->Rotation()) {}

void UndoRotateText::Undo() {
    // The inverse is made first, while the text still has the angle that redo must bring back.
    Post(std::make_unique<UndoRotateText>(text_));
    text_->SetRotation(static_cast<int16_t>(angle_));
    text_->Invalidate();
}
