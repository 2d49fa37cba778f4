// The deletion record of graphics and curves.
#include "graphics/GraphicUndo.h"

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/SVObject.h"

UndoDeleteGraphic::UndoDeleteGraphic(SVObject* object)
    : UndoCommand(object->GetDocument(), UndoCode::Delete), object_(object) {}

UndoDeleteGraphic::~UndoDeleteGraphic() {
    if (owns_) delete object_;
}

void UndoDeleteGraphic::Undo() {
    if (!owns_) return;
    owns_ = false;
    SVDrawing* drawing = object_->GetDrawing();
    if (auto record = SVDrawing::CreationRecord()) Post(record(object_));
    object_->ClearDeleted();
    if (drawing) drawing->AddObject(object_);
    if (Document* document = object_->GetDocument()) document->AddToNewSelection(object_);
    object_->MarkChanged();
    object_->Invalidate();
}

void Graphic_PostDeletion(SVObject* object) {
    if (!object || object->IsUndoSuspended()) return;
    object->PostUndo(std::make_unique<UndoDeleteGraphic>(object));
}
