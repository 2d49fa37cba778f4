// The records of objects leaving and entering a drawing for a contracted label.
#include "editing/undo/ContractionUndoRecords.h"

#include <memory>

#include "document/SVDrawing.h"
#include "text/LabelParser.h"

// Moves an object out of its drawing or back in and swaps its contraction owner, each record
// posting the other as its inverse so that undo and redo alternate.
UndoRemoveObj::UndoRemoveObj(SVObject* object, SVObject* owner)
    : UndoCommand(object ? object->GetDocument() : nullptr, UndoCode::Remove), object_(object), owner_(owner) {}

void UndoRemoveObj::Undo() {
    if (!object_) return;
    // Posted before the owner changes, because the inverse has to carry the present owner.
    Post(std::make_unique<UndoUnRemoveObj>(object_, object_->ContractionOwner()));
    if (SVDrawing* drawing = object_->GetDrawing()) drawing->RemoveObject(object_);
    object_->SetContractionOwner(owner_);
}

UndoUnRemoveObj::UndoUnRemoveObj(SVObject* object, SVObject* owner)
    : UndoCommand(object ? object->GetDocument() : nullptr, UndoCode::Remove), object_(object), owner_(owner) {}

void UndoUnRemoveObj::Undo() {
    if (!object_) return;
    // Takes the present owner, so it must precede SetContractionOwner.
    Post(std::make_unique<UndoRemoveObj>(object_, object_->ContractionOwner()));
    if (SVDrawing* drawing = object_->GetDrawing()) drawing->AddObject(object_);
    object_->SetContractionOwner(owner_);
}
