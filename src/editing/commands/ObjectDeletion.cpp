// Deletion of atoms, bonds and selections with undo.
#include "editing/commands/ObjectDeletion.h"

#include <algorithm>
#include <vector>

#include "document/Document.h"
#include "document/PropertyChanges.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVGroup.h"
#include "editing/commands/MultiCentre.h"
#include "graphics/SVObjectTag.h"
#include "document/selection/SvSelection.h"
#include "app/ToolState.h"

namespace {

bool Replaying(const SVObject* object) { return object->IsDocumentUndoing(); }

// Detaches the bond from one end atom; true when the atom went with it.
bool DetachEnd(SVAtom* atom, SVBond* bond) {
    Objects_QueueRedrawAround(atom, bond);
    auto& list = atom->bonds;
    list.erase(std::remove(list.begin(), list.end(), bond), list.end());
    atom->Invalidate();
    if (atom->bonds.empty() && !SVAtom::HasLabelText(atom) && atom->nodeType != NodeType::AttachmentPoint) {
        Atom_DeleteObject(atom);
        return true;
    }
    return false;
}

// The atoms reachable from b form a fragment of their own when a is not among them.
void SplitFragment(SVAtom* a, SVAtom* b) {
    SVAtomSet reached;
    b->CollectFragment(reached, nullptr);
    if (reached.count(a)) return;
    SVDrawing* drawing = b->GetDrawing();
    if (!drawing) return;
    SVObject* fragment = drawing->CreateFragment(-1);
    if (!fragment) return;
    if (SVObject* old = a->Parent()) fragment->SetParent(old->Parent());
    for (SVAtom* atom : reached) {
        atom->SetParent(fragment);
        for (SVBond* bond : atom->bonds)
            if (bond->Parent() != fragment) bond->SetParent(fragment);
    }
    drawing->NoteMembershipChanged();
}

} // namespace

void Atom_DeleteObject(SVAtom* atom) {
    if (!atom || atom->IsDeleted()) return;
    if (!atom->SelectedParts().IsEmpty()) atom->SetSelected(false);
    SVDrawing* drawing = atom->GetDrawing();
    AttachmentRecord_RemoveAtom(atom);
    atom->ForgetReactionMapping();
    atom->MarkDeleted();
    // The record owns the atom (and the label the atom owns) until it is undone.
    if (auto factory = Objects_DeletionRecord()) atom->PostUndo(factory(atom));
    if (drawing) drawing->RemoveObject(atom);
}

void Bond_DeleteWithAtoms(SVBond* bond, bool update) {
    if (!bond || bond->IsDeleted()) return;
    SVDrawing* drawing = bond->GetDrawing();
    const bool replaying = Replaying(bond);
    const bool suspended = bond->IsUndoSuspended();
    SVAtom* a = bond->atom1;
    SVAtom* b = bond->atom2;
    // The record keeps the bond's atoms; it is posted before the atoms go so that its undo,
    // which runs after theirs, puts the bond back into their lists.
    bond->MarkDeleted();
    if (auto factory = Objects_DeletionRecord()) bond->PostUndo(factory(bond));
    if (!replaying) bond->RefreshWithAtoms();
    if (drawing) {
        drawing->RemoveObject(bond);
        // From now on the bond belongs to its record; the crossing grid must not meet it again.
        drawing->PendingBonds().erase(bond);
    }
    const bool aGone = a ? DetachEnd(a, bond) : true;
    const bool bGone = b && b != a ? DetachEnd(b, bond) : true;
    SVAtom* keptA = aGone ? nullptr : a;
    SVAtom* keptB = bGone ? nullptr : b;
    if (update && !suspended && !replaying) {
        for (SVAtom* atom : {keptA, keptB}) {
            if (!atom) continue;
            atom->MarkChanged();
            SVAtom::ReparseLabel(atom, nullptr);
        }
    }
    if (keptA && keptB && !replaying) SplitFragment(keptA, keptB);
    if (drawing) Objects_FlushPendingRedraws(drawing->Port());
    for (SVAtom* atom : {keptA, keptB}) {
        if (!atom) continue;
        if (!replaying) atom->RefreshLabel();
        atom->MarkChanged();
    }
}

void Atom_Delete(SVAtom* atom) {
    if (!atom || atom->IsDeleted()) return;
    if (!Replaying(atom)) atom->RefreshLabel();
    const bool alone =
        atom->bonds.empty() || SVAtom::HasLabelText(atom) || atom->nodeType == NodeType::AttachmentPoint;
    while (!atom->bonds.empty() && !atom->IsDeleted()) Bond_DeleteWithAtoms(atom->bonds.back(), true);
    if (alone) Atom_DeleteObject(atom);
}

void Object_DeleteOrReduce(SVObject* object, bool plain, bool update) {
    if (!object || object->IsDeleted()) return;
    const bool eraser = ToolState().type == TypeToolDelete;
    switch (object->Kind()) {
    case SVObjectKind::Atom: {
        auto* atom = static_cast<SVAtom*>(object);
        if (!plain && eraser && atom->nodeType != NodeType::Vertex &&
            atom->nodeType != NodeType::AttachmentPoint && !atom->bonds.empty()) {
            atom->SetNodeType(NodeType::Vertex);
            return;
        }
        Atom_Delete(atom);
        return;
    }
    case SVObjectKind::Bond: {
        auto* bond = static_cast<SVBond*>(object);
        if (!eraser || plain) {
            Bond_DeleteWithAtoms(bond, update);
        } else if (bond->order > 1) {
            const int8_t order = static_cast<int8_t>(bond->order - 1);
            const int8_t type = order == 2 ? 0 : (bond->displayType & 0x10) ? 6 : 1;
            bond->SetTypeAndOrder(type, order);
        } else {
            Bond_DeleteWithAtoms(bond, true);
        }
        return;
    }
    default:
        object->Delete();
        return;
    }
}

namespace {

// A chosen atom that keeps bonds loses its label. A plain atom that carries a label all the same
// (its text was set without a label type, as a caller may) is first given the automatic label
// type, with a record that gives its own type back, so that the change to a plain atom takes
// the label away with undo like any other.
void TakeLabelOff(SVAtom& atom) {
    if (atom.nodeType == NodeType::Vertex) {
        if (!atom.IsUndoSuspended()) atom.PostUndo(std::make_unique<UndoAtomType>(&atom, atom.nodeType));
        atom.nodeType = NodeType::LabelAuto;
    }
    atom.SetNodeType(NodeType::Vertex);
}

} // namespace

void Selection_DeleteMembers(SvSelection& selection, int32_t update) {
    SVDrawing* drawing = selection.GetDrawing();
    const Rect bounds = selection.DeviceBounds();
    {
        struct Suspension {
            Suspension() { ++Objects_DependentUpdateSuspension(); }
            ~Suspension() { --Objects_DependentUpdateSuspension(); }
        } suspension;
        const SVObjectSet members = selection.Members();
        const auto chosen = [&](SVBond* bond) { return members.count(bond) != 0; };
        std::vector<SVObject*> list;
        std::vector<SVAtom*> labelsOff;
        for (SVObject* object : drawing ? drawing->Objects() : SVDrawOrderSet{}) {
            if (!members.count(object)) continue;
            if (object->Kind() == SVObjectKind::Atom) {
                auto* atom = static_cast<SVAtom*>(object);
                const size_t n = static_cast<size_t>(std::count_if(atom->bonds.begin(), atom->bonds.end(), chosen));
                // A chosen atom keeps its unchosen bonds but not its label.
                const bool stays = (n > 0 && n < atom->bonds.size()) || (n == 0 && !atom->bonds.empty() &&
                                                                          SVAtom::HasLabelText(atom));
                if (stays) {
                    if (SVAtom::HasLabelText(atom)) labelsOff.push_back(atom);
                    continue;
                }
            }
            list.push_back(object);
        }
        // Tags picked on their own go first; the tags of deleted objects go with them.
        std::vector<SVObjectTag*> tags;
        for (SVObject* object : selection.AllMembers())
            if (SVObjectTag* tag = SVObjectTag::Of(object); tag && !tag->SelectedParts().IsEmpty())
                tags.push_back(tag);
        for (SVObjectTag* tag : tags) tag->DeleteWithUndo();
        for (SVAtom* atom : labelsOff) TakeLabelOff(*atom);
        for (SVObject* object : list) Object_DeleteOrReduce(object, true, update != 0);
    }
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    if (document && !document->IsReplaying()) {
        // The bonds waiting for the crossing grid may be among the deleted ones, which from now
        // on belong to their undo records.
        drawing->PendingBonds().clear();
        document->InvalidateRect(bounds);
        document->InvalidateRect(drawing->SelectionFrame());
        document->SetUndoCode(UndoCode::Delete);
    }
    if (drawing) drawing->RebuildCheckErrors();
}
