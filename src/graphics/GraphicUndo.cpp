// The deletion record of graphics and curves.
#include "graphics/GraphicUndo.h"

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/ObjectServices.h"
#include "document/SVObject.h"
#include "graphics/SVSpline.h"

namespace {

constexpr int32_t kSelectionTool = 6;
constexpr int32_t kPenTool = 8;

} // namespace

// The object must not be null, as its document is read here; Graphic_PostDeletion checks this
// beforehand.
UndoDeleteGraphic::UndoDeleteGraphic(SVObject* object)
    : UndoCommand(object->GetDocument(), UndoCode::Delete), object_(object) {}

UndoDeleteGraphic::~UndoDeleteGraphic() {
    if (owns_) delete object_;
}

void UndoDeleteGraphic::Undo() {
    if (!owns_) return;
    // Giving up ownership first makes a second call return at once, and keeps the destructor from
    // freeing an object that is back in use.
    owns_ = false;
    SVDrawing* drawing = object_->GetDrawing();
    // Posting a creation record lets this undo be undone in turn.
    if (auto record = SVDrawing::CreationRecord()) Post(record(object_));
    object_->ClearDeleted();
    if (drawing) drawing->AddObject(object_);
    // A curve back under the pen is the one in editing again.
    if (auto* curve = dynamic_cast<SVSpline*>(object_); curve && Objects_ToolState().type == kPenTool)
        curve->Activate();
    // Only the selection tool leaves the object selected, but it joins the document's new
    // selection under any tool.
    object_->SetSelected(Objects_ToolState().type == kSelectionTool);
    if (Document* document = object_->GetDocument()) document->AddToNewSelection(object_);
    object_->MarkChanged();
    object_->Invalidate();
}

void Graphic_PostDeletion(SVObject* object) {
    if (!object || object->IsUndoSuspended()) return;
    object->PostUndo(std::make_unique<UndoDeleteGraphic>(object));
}
