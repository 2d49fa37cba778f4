// The creation, deletion, colour and label-transfer records and their undo.
#include "editing/undo/ObjectUndoRecords.h"

#include <algorithm>

#include "document/AtomGeometry.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "editing/commands/MultiCentre.h"
#include "app/ToolState.h"

namespace {

// Reverses the creation and deletion of drawing objects and the moving of a label between atoms.
// The two factories at the end choose the record for an object. Undoing an atom's or bond's
// deletion posts a creation record for redo and returns the object to its drawing, while undoing a
// creation deletes the object. Deletion records for atoms and bonds own the object only while it
// is out of the drawing, which owns_ tracks.
bool SelectionToolIsCurrent() { return ToolState().type == TypeToolLasso; }

void AddToNewSelection(SVObject* object) {
    if (Document* document = object->GetDocument()) document->AddToNewSelection(object);
}

bool IsSelected(const SVObject* object) { return object && !object->SelectedParts().IsEmpty(); }

} // namespace

// --- Creation --------------------------------------------------------------------------------

UndoCreateObject::UndoCreateObject(SVObject* object)
    : UndoCommand(object ? object->GetDocument() : nullptr,
                  object && object->Kind() == SVObjectKind::Text ? UndoCode::Typing : UndoCode::Drawing),
      object_(object) {}

void UndoCreateObject::Undo() {
    // An object that is already deleted is left alone, so it is not deleted twice.
    if (!object_ || object_->IsDeleted()) return;
    if (object_->Kind() == SVObjectKind::Bond) Chain_ToggleSide();
    // Redoing an attached atom's deletion takes it out of its attachment nodes again.
    if (object_->Kind() == SVObjectKind::Atom) AttachmentRecord_RemoveAtom(static_cast<SVAtom*>(object_));
    object_->Delete();
}

// --- Atoms -------------------------------------------------------------------------------------

UndoDeleteAtom::UndoDeleteAtom(SVAtom* atom)
    : UndoCommand(atom->GetDocument(), UndoCode::Delete), values_(atom, true), nodeType_(atom->nodeType) {}

UndoDeleteAtom::~UndoDeleteAtom() {
    // Once Undo has put the atom back, owns_ is false and the atom outlives this record.
    if (owns_) delete values_.atom;
}

void UndoDeleteAtom::Undo() {
    SVAtom* atom = values_.atom;
    atom->PostUndo(std::make_unique<UndoCreateObject>(atom));
    values_.Restore();
    // Set after Restore, so the node type kept by this record is the one that stands.
    atom->nodeType = nodeType_;
    // The bonds come back with their own records; the label stays with the atom that owns it.
    atom->bonds.clear();
    atom->ClearDeleted();
    if (SVDrawing* drawing = atom->GetDrawing()) drawing->AddObject(atom);
    atom->SetSelected(SelectionToolIsCurrent());
    AddToNewSelection(atom);
    atom->MarkChanged();
    atom->Invalidate();
    atom->InvalidateNeighbours();
    owns_ = false;
}

// --- Bonds -------------------------------------------------------------------------------------

UndoDeleteBond::UndoDeleteBond(SVBond* bond)
    : UndoCommand(bond->GetDocument(), UndoCode::Delete), values_(bond), atom1_(bond->atom1),
      atom2_(bond->atom2) {
    if (bond->atom1)
        bond->atom1->MarkChanged();
    else if (bond->atom2)
        bond->atom2->MarkChanged();
}

UndoDeleteBond::~UndoDeleteBond() {
    // Frees the bond only if it was never put back, as for atoms.
    if (owns_) delete values_.bond;
}

void UndoDeleteBond::Undo() {
    SVBond* bond = values_.bond;
    Post(std::make_unique<UndoCreateObject>(bond));
    // The ends were noted when the record was made, so the record must be made while the bond
    // still has both atoms.
    bond->atom1 = atom1_;
    bond->atom2 = atom2_;
    values_.Restore();
    bond->ClearDeleted();
    if (SVDrawing* drawing = bond->GetDrawing()) drawing->AddObject(bond);
    // Either end may be null, and an atom that already lists the bond does not get it a second
    // time.
    for (SVAtom* atom : {atom1_, atom2_})
        if (atom && std::find(atom->bonds.begin(), atom->bonds.end(), bond) == atom->bonds.end())
            atom->bonds.push_back(bond);
    if (SelectionToolIsCurrent()) bond->SetSelected(true);
    AddToNewSelection(bond);
    bond->MarkChanged();
    // Reparsing waits until the bond is back in both atoms' lists, and is left out while the
    // document itself is undoing.
    if (!bond->IsDocumentUndoing()) {
        if (atom1_) SVAtom::ReparseLabel(atom1_, nullptr);
        if (atom2_) SVAtom::ReparseLabel(atom2_, nullptr);
    }
    if (atom1_) atom1_->Invalidate();
    if (atom2_) atom2_->Invalidate();
    owns_ = false;
}

// --- Other objects -----------------------------------------------------------------------------

UndoDeleteObject::UndoDeleteObject(SVObject* object)
    : UndoCommand(object->GetDocument(), UndoCode::Delete), object_(object) {}

UndoDeleteObject::~UndoDeleteObject() { delete object_; }

UndoDeleteAtomLabel::UndoDeleteAtomLabel(SVAtom* atom, SVAtomLabel* label)
    : UndoCommand(atom->GetDocument(), UndoCode::Delete), atom_(atom), label_(label) {}

UndoDeleteAtomLabel::~UndoDeleteAtomLabel() = default;

void UndoDeleteAtomLabel::Undo() {
    // An atom that has meanwhile got another label keeps it.
    if (!label_ || atom_->Label()) return;
    if (SVObject* text = label_->Object()) text->ClearDeleted();
    // Attaching posts the node-type record that takes the label off again on redo.
    atom_->AttachLabel(std::move(label_));
    atom_->InvalidateBonds();
    atom_->MarkChanged();
}

// --- Label transfer ----------------------------------------------------------------------------

UndoTransferLabel::UndoTransferLabel(SVAtom* holder, SVAtom* receiver)
    : UndoCommand(holder->GetDocument(), UndoCode::AtomLabelChange), holder_(holder), receiver_(receiver) {}

void UndoTransferLabel::Undo() {
    SVAtom* a = holder_;
    SVAtom* b = receiver_;
    // The inverse names the two atoms the other way round, so redo carries the label back from
    // receiver to holder.
    Post(std::make_unique<UndoTransferLabel>(b, a));
    a->Invalidate();
    // Fetched before the label is detached, while the holder can still name it.
    SVObject* text = a->LabelObject();
    {
        // This record and its inverse stand for the node-type change that attaching posts.
        SVUndoSuspender quiet(a->GetDocument());
        b->AttachLabel(a->DetachLabel());
    }
    // The node type travels with the label; it must be copied before the holder becomes a plain
    // vertex.
    b->nodeType = a->nodeType;
    a->nodeType = NodeType::Vertex;
    // If only one of the receiver and the label text is selected, both become selected, so that
    // they do not disagree.
    if (text && IsSelected(b) != IsSelected(text)) {
        text->SetSelected(true);
        b->SetSelected(true);
    }
    b->MarkChanged();
    a->MarkChanged();
}

// --- Factories -----------------------------------------------------------------------------------

std::unique_ptr<UndoCommand> Editing_DeletionRecord(SVObject* object) {
    // While recording is suspended the document would free the record at once, before the
    // object has left its drawing; the object is then only removed.
    if (!object || object->IsUndoSuspended()) return nullptr;
    switch (object->Kind()) {
    case SVObjectKind::Atom:
        return std::make_unique<UndoDeleteAtom>(static_cast<SVAtom*>(object));
    case SVObjectKind::Bond:
        return std::make_unique<UndoDeleteBond>(static_cast<SVBond*>(object));
    default:
        break;
    }
    // A label its atom gave up still names the atom; the record gives it back.
    if (auto* label = dynamic_cast<SVAtomLabel*>(object))
        if (SVAtom* atom = label->OwnerAtom(); atom && atom->Label() != label)
            return std::make_unique<UndoDeleteAtomLabel>(atom, label);
    // Also taken by a label that has no owner atom or is still its atom's current label.
    return std::make_unique<UndoDeleteObject>(object);
}

// Unlike the deletion factory, this makes a record even while undo is suspended; only a null
// object gives none.
std::unique_ptr<UndoCommand> Editing_CreationRecord(SVObject* object) {
    return object ? std::make_unique<UndoCreateObject>(object) : nullptr;
}
