// Transforms and scaling of selections.
#include "graphics/TransformSelection.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "document/Undo.h"
#include "drawing/ObjectDrawing.h"
#include "drawing/ViewTransform.h"
#include "framework/Alert.h"
#include "graphics/SVArrow.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "document/selection/SvSelection.h"
#include "text/SVText.h"

namespace {

constexpr int16_t kMsgScaledOutOfWindow = 672;
constexpr int16_t kMsgScaleSettings = 632;

// Atoms of these node types move along when a selected bond ends at them, even if they are not
// selected themselves. An end of another type stays put unless selected, and its bond stretches.
bool MovesWithBonds(const SVAtom* atom) {
    return atom->nodeType == NodeType::Vertex || atom->nodeType == NodeType::ConnectionPoint ||
           atom->nodeType == NodeType::AttachmentPoint;
}

bool IsTemplateGrid(const SVDrawing* drawing) {
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    return document && document->Template().paneHeight != 0;
}

// Drops the crossing of two bonds from both sides.
void RemoveCrossing(SVBond* bond, SVBond* other) {
    // A crossing is listed by both bonds, so both entries must go together; otherwise one bond
    // would still refer to a partner that no longer knows of it.
    if (!other) return;
    bond->crossings.erase(other);
    other->crossings.erase(bond);
}

// The label of a moving atom moves with its atom; transforming it as well would move it twice.
bool FollowsItsAtom(SVObject* object, const SVObjectSet& moving) {
    const auto* text = dynamic_cast<const SVText*>(object);
    return text && text->IsLabel() && moving.count(text->OwnerAtom());
}

void RedrawDrawing(SVDrawing* drawing) {
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    if (!document || !document->Port()) return;
    // The frame is marked stale before the redraw is asked for.
    drawing->SelectionFrameStale() = true;
    document->InvalidateRect(document->GetDrawingAreaInWindow());
}

} // namespace

// Edges that coincide count as inside.
bool Rect_IsInside(const Rect& r, const Rect& outer) {
    return r.top >= outer.top && r.left >= outer.left && r.bottom <= outer.bottom && r.right <= outer.right;
}

// Sorts atoms and bonds by how they take part: moving atoms, rigid bonds whose ends all move, and
// stretched bonds with one moving end. In a chain A-B-C of vertices with bond B-C selected, B and
// C move, A stays, B-C is rigid and A-B is stretched.
TransformSplit Selection_SplitForTransform(SvSelection& selection) {
    TransformSplit split;
    split.rigid = selection.SelectedBonds();
    split.moving = selection.SelectedAtoms();
    // With everything selected no atom is left behind, and with no atoms or bonds there is nothing
    // to sort, so the selected sets are returned as they are.
    if (selection.IsEverything() || (split.rigid.empty() && split.moving.empty())) return split;
    SVObjectSet ends(split.moving);
    Drawing_AtomsOfBonds(split.rigid, ends);
    for (SVObject* object : ends)
        if (MovesWithBonds(static_cast<SVAtom*>(object))) split.moving.insert(object);
    // From here the bonds are worked out from the moving atoms, not from what was selected: a
    // selected bond may turn out stretched, and an unselected one between two moving atoms rigid.
    split.rigid.clear();
    SVDrawing* drawing = selection.GetDrawing();
    if (!drawing) return split;
    SVObjectSet still;
    for (SVObject* atom : drawing->KindList(SVObjectKind::Atom))
        if (!split.moving.count(atom)) still.insert(atom);
    SVObjectSet stretched, rigid;
    Drawing_BondsOfAtoms(still, stretched);
    Drawing_BondsOfAtoms(split.moving, rigid);
    // If either set is empty they cannot overlap, so no bond is stretched.
    if (stretched.empty() || rigid.empty()) return split.rigid = rigid, split;
    for (SVObject* bond : stretched)
        if (rigid.count(bond)) split.stretched.insert(bond);
    for (SVObject* bond : rigid)
        if (!split.stretched.count(bond)) split.rigid.insert(bond);
    return split;
}

// Crossings between a moving bond and one that does not move with it are dropped before the
// transform and sought again afterwards. Those between two rigid bonds are kept, as both get the
// same transform.
void Objects_TransformSelection(SvSelection& selection, const VwTransform& transform) {
    const TransformSplit split = Selection_SplitForTransform(selection);
    if (!split.stretched.empty() || !split.moving.empty()) {
        for (SVObject* object : split.stretched) {
            auto* bond = static_cast<SVBond*>(object);
            bond->RefreshWithAtoms();
            if (bond->crossings.empty()) continue;
            // The undo record is made while the bond still has its crossings; after the removals
            // it would have lost them.
            bond->PostUndo(std::make_unique<UndoChangeCrossings>(bond));
            // Loops over a copy, since RemoveCrossing erases from the very set being read.
            for (SVBond* other : SVBondSet(bond->crossings))
                if (split.rigid.count(other)) RemoveCrossing(bond, other);
        }
        for (SVObject* atom : split.moving) static_cast<SVAtom*>(atom)->RefreshLabel();
    }
    for (SVObject* object : split.rigid) {
        auto* bond = static_cast<SVBond*>(object);
        if (bond->crossings.empty()) continue;
        bond->PostUndo(std::make_unique<UndoChangeCrossings>(bond));
        for (SVBond* other : SVBondSet(bond->crossings)) {
            if (split.rigid.count(other)) continue;
            RemoveCrossing(bond, other);
            other->Invalidate();
        }
    }
    SVObjectSet objects;
    for (SVObject* object : selection.AllMembers())
        if (!FollowsItsAtom(object, split.moving)) objects.insert(object);
    // Adds the bond ends that move without being selected; the selection's members alone would
    // leave them behind.
    objects.insert(split.moving.begin(), split.moving.end());
    // Stretched bonds are marked apart, because they may be absent from the objects: they follow
    // their atoms and need not be selected.
    for (SVObject* object : objects)
        if (!split.rigid.count(object) && !split.moving.count(object)) object->MarkChanged();
    for (SVObject* bond : split.stretched) bond->MarkChanged();
    Document* document = selection.GetDocument();
    // A pending step that already has a code keeps it, so a larger operation is not renamed to a
    // move.
    if (document && (!document->PendingUndo() || document->UndoCode() == UndoCode::None))
        document->SetUndoCode(UndoCode::Move);
    for (SVObject* object : objects) object->Transform(transform);
    SVDrawing* drawing = selection.GetDrawing();
    Objects_UpdateCrossingsAfterTransform(drawing, split);
    if (drawing) drawing->RebuildCheckErrors();
    // Bounds and the like held from before the transform would be out of date; scaling asks for
    // the bounds again straight after this.
    selection.ForgetCaches();
}

void Objects_TransformSet(const VwTransform& transform, const SVObjectSet& objects) {
    // An empty set has no first object to take the drawing from. That object's drawing stands for
    // the whole set.
    if (objects.empty()) return;
    SvSetSelection selection((*objects.begin())->GetDrawing(), false, objects);
    Objects_TransformSelection(selection, transform);
}

// Expects the split made before the transform and the atoms already in their new places. Pairs of
// rigid bonds are skipped throughout, since their crossings were never removed.
void Objects_UpdateCrossingsAfterTransform(SVDrawing* drawing, const TransformSplit& split) {
    if (!drawing) return;
    if (IsTemplateGrid(drawing)) {
        // Here the moved bonds are tested against the drawing's whole bond list, without the
        // crossing grid. The draw order test also keeps a stretched bond from being paired with
        // itself, as its order is not below its own.
        for (SVObject* object : drawing->KindList(SVObjectKind::Bond)) {
            auto* other = static_cast<SVBond*>(object);
            if (split.rigid.count(other)) continue;
            for (SVObject* rigid : split.rigid) static_cast<SVBond*>(rigid)->AddCrossingIfIntersects(other);
            for (SVObject* stretched : split.stretched)
                if (stretched->DrawOrder() < other->DrawOrder() || !split.stretched.count(other))
                    static_cast<SVBond*>(stretched)->AddCrossingIfIntersects(other);
        }
    } else {
        // The moved bonds leave their old cells and take the new ones before crossings are sought.
        drawing->GridStale() = true;
        std::set<SVBond*> pending;
        for (const SVObjectSet* moved : {&split.rigid, &split.stretched})
            for (SVObject* object : *moved) pending.insert(static_cast<SVBond*>(object));
        drawing->RefreshCrossingGrid(pending, 0);
        for (SVObject* object : split.rigid) {
            auto* bond = static_cast<SVBond*>(object);
            // The grid narrows the search to candidates; whether two bonds really cross is left to
            // AddCrossingIfIntersects.
            if (auto candidates = drawing->FindBondCrossings(bond))
                for (SVBond* other : *candidates)
                    if (!split.rigid.count(other)) bond->AddCrossingIfIntersects(other);
        }
        // A stretched bond reaches new places too; of two stretched bonds the lower one records
        // the pair, as in a template grid.
        for (SVObject* object : split.stretched) {
            auto* bond = static_cast<SVBond*>(object);
            if (auto candidates = drawing->FindBondCrossings(bond))
                for (SVBond* other : *candidates)
                    if (!split.rigid.count(other) &&
                        (!split.stretched.count(other) || bond->DrawOrder() < other->DrawOrder()))
                        bond->AddCrossingIfIntersects(other);
        }
    }
    VwPort* port = drawing->Port();
    // Waiting redraws go out first, so they do not come after the stretched bonds drawn directly
    // below. Without a port the bonds are still refreshed, just not drawn.
    Objects_FlushPendingRedraws(port);
    for (SVObject* object : split.stretched) {
        auto* bond = static_cast<SVBond*>(object);
        bond->MarkChanged();
        bond->RefreshWithAtoms();
        if (port) Object_Render(bond, port, nullptr, 0);
    }
    // The labels were refreshed before the transform too; this time the atoms are at their final
    // positions.
    for (SVObject* atom : split.moving) static_cast<SVAtom*>(atom)->RefreshLabel();
}

// An sy of 0 asks for uniform scaling by sx: 2 and 0 become 2 and 2. Any other sy scales the two
// axes separately. Both factors at 1 change nothing and leave no undo step.
void Objects_ScaleSelection(SvSelection& selection, double sx, double sy, bool quiet) {
    if (sx == 1.0 && sy == 1.0) return;
    SVDrawing* drawing = selection.GetDrawing();
    Document* document = selection.GetDocument();
    if (!drawing || !document) return;
    // The fixed point: a lone fixed-point graphic's second point, else (non-uniform) the corner of
    // the selection's bounds, or (uniform) a lone labelled atom.
    DPoint fixed{};
    bool haveFixed = false, cornerAnchored = false;
    const SVObjectSet& members = selection.Members();
    if (members.size() == 1)
        if (auto* arrow = dynamic_cast<SVArrow*>(*members.begin()); arrow && (arrow->Flags() & GraphicFlag::Orbital))
            fixed = arrow->second, haveFixed = true;
    if (sy != 0.0) {
        if (!haveFixed) {
            const DRect b = selection.Bounds();
            fixed = DPoint{b.top, b.left};
            cornerAnchored = haveFixed = true;
        }
    } else {
        sy = sx;
        if (SVAtom* atom = selection.SingleLabeledAtom()) fixed = atom->position, haveFixed = true;
        // Uniform scaling has no corner to fall back on, so without a fixed point the call ends
        // with nothing changed.
        if (!haveFixed) return;
    }
    const SVViewTransform* view = drawing->View();
    const Rect frame = drawing->SelectionFrame();
    // A zero scale would divide by zero below, so the size check is skipped then.
    if (view && view->scale != 0.0) {
        const DRect area = document->DrawingArea();
        const Rect window = View_DocRectToPixels(*view, area);
        const double height = std::round((area.bottom - area.top) / view->scale);
        const double width = std::round((area.right - area.left) / view->scale);
        // Refuses a scaling that would outgrow the drawing area, but only if the selection's frame
        // lies within it now. A frame 300 pixels high scaled by 2 needs 600 and is refused in an
        // area of 500. This comes before any change, so there is nothing to roll back.
        if (Rect_IsInside(frame, window) &&
            ((frame.bottom - frame.top) * sy > height || (frame.right - frame.left) * sx > width)) {
            Alert_ShowString(0, kMsgScaledOutOfWindow, "", "", "", "");
            return;
        }
    }
    document->SetUndoCode(UndoCode::Resize);
    VwTransform t;
    Transform_SetIdentity(t);
    // Moves the fixed point to the origin, scales, and moves it back. With fixed.x 100 and sx 2, x
    // 150 becomes 50, then 100, then 200, while 100 stays at 100.
    Transform_Translate(t, -fixed.x, -fixed.y);
    Transform_ScaleXY(t, sx, sy);
    Transform_Translate(t, fixed.x, fixed.y);
    Objects_TransformSelection(selection, t);
    // The new bounds need not begin exactly at the old corner, so the remainder is taken out by a
    // second move: a left edge that went from 100 to 104 is shifted by -4.
    if (cornerAnchored) {
        const DRect b = selection.Bounds();
        VwTransform back;
        Transform_SetIdentity(back);
        Transform_Translate(back, fixed.x - b.left, fixed.y - b.top);
        Objects_TransformSelection(selection, back);
    }
    RedrawDrawing(drawing);
    // Read before the offer, so that the test below can tell a flag set by this offer from one
    // that was set already.
    const bool scaledStyles = Objects_ScaleStylesFlag();
    if (!quiet && sx == sy && drawing == document->CurrentDrawing()) {
        Document_OfferSettingsScale(document, selection, sx);
        if (!scaledStyles && Objects_ScaleStylesFlag()) {
            VwTransform labels;
            Transform_SetIdentity(labels);
            Transform_ScaleXY(labels, sx, sy);
            for (SVObject* label : SVObjectSet(selection.AtomLabels())) label->Transform(labels);
        }
    }
}

void Document_OfferSettingsScale(Document* document, SvSelection& selection, double factor) {
    // The offer needs a selection of everything, as the settings belong to the whole document, and
    // is not made in a template grid.
    if (!document || document->Template().paneHeight != 0 || !selection.IsEverything()) return;
    SVDrawing* drawing = selection.GetDrawing();
    if (!drawing) return;
    const size_t plain = drawing->KindList(SVObjectKind::Curve).size() + drawing->KindList(SVObjectKind::PictureLike).size();
    // Skips a drawing made up of these two kinds alone: 3 curves and 2 picture-like objects out of
    // 5 give 5 >= 5.
    if (plain >= drawing->Objects().size()) return;
    if (Alert_ShowString(-1, kMsgScaleSettings) != 1) return;
    // Recorded before the scaling so that undo gets the old settings.
    document->PostSettingsUndo();
    Settings_ScaleStyles(document->MutableSettings(), factor);
    // Tells Objects_ScaleSelection that the offer was accepted, upon which it scales the atom
    // labels as well.
    Objects_ScaleStylesFlag() = true;
}
