// Undo records of the object base class. Each Undo goes through the object's own setter, which
// posts the inverse record into the group being built.
#include "document/UndoRecords.h"

#include "document/Document.h"
#include "document/SVObject.h"

namespace {

Document* DocumentOf(const SVObject* object) { return object ? object->GetDocument() : nullptr; }

bool IsAttachedTo(const SVObject* owner, SVObject* tag) {
    return owner && tag && owner->Attached().count(tag) != 0;
}

bool HasOwner(SVObject* tag) {
    SVAttachedTag* face = tag->AsTag();
    return face && face->TagOwner();
}

} // namespace

// --- Grouping ---------------------------------------------------------------------------------

UndoGroupObject::UndoGroupObject(SVObject* object)
    : UndoCommand(DocumentOf(object), UndoCode::Grouping), object_(object),
      previousParent_(object ? object->Parent() : nullptr) {}

void UndoGroupObject::Undo() {
    if (object_) object_->SetParent(previousParent_);
}

// --- Visibility -------------------------------------------------------------------------------

UndoObjectVisibility::UndoObjectVisibility(SVObject* object)
    : UndoCommand(DocumentOf(object), UndoCode::VisibilityChange), object_(object),
      visible_(object && object->IsVisible() ? 1 : 0) {}

void UndoObjectVisibility::Undo() {
    if (!object_) return;
    Post(std::make_unique<UndoObjectVisibility>(object_));
    bool saved = visible_ != 0;
    if (saved == object_->IsVisible()) return;
    object_->ApplyVisibility(saved); // the inverse is already posted
}

// --- Tags -------------------------------------------------------------------------------------

UndoInsertTag::UndoInsertTag(SVObject* object, SVObject* tag, const std::string& kind, bool holdsDetached)
    : UndoCommand(DocumentOf(object), UndoCode::IndicatorChange), object_(object), kind_(kind), tag_(tag),
      holdsDetached_(holdsDetached) {}

UndoInsertTag::~UndoInsertTag() {
    // A record dropped at once (an object without document) never took the tag over, and one that
    // only remembers an insertion leaves the tag to whoever detached it since.
    if (holdsDetached_ && tag_ && GetDocument() && !HasOwner(tag_)) delete tag_;
}

void UndoInsertTag::Undo() {
    SVObject* tag = tag_;
    tag_ = nullptr;
    if (!object_ || !tag) return;
    if (IsAttachedTo(object_, tag)) {
        Post(std::make_unique<UndoInsertTag>(object_, tag, kind_, true));
        object_->DetachTag(tag);
    } else {
        object_->AttachTag(kind_, tag, true);
    }
}

UndoAssignTag::UndoAssignTag(SVObject* object, const std::string& kind, bool insert)
    : UndoCommand(DocumentOf(object), UndoCode::IndicatorChange), object_(object), kind_(kind),
      insert_(insert ? 1 : 0) {
    if (!object_) return;
    captured_ = object_->FindTag(kind_);
    if (!captured_) return;
    if (Document* document = GetDocument()) document->InvalidateRect(captured_->GetPixelBounds());
    // From here on the record holds the tag: it leaves the owner's set with its owner cleared.
    object_->DetachTag(captured_);
}

UndoAssignTag::~UndoAssignTag() { delete captured_; }

void UndoAssignTag::Undo() {
    SVObject* tag = captured_;
    captured_ = nullptr;
    if (object_) object_->AttachTag(kind_, tag, insert_ != 0);
}

// --- Settings ---------------------------------------------------------------------------------

UndoSetDrawSetting::UndoSetDrawSetting(SVObject* object, int32_t id)
    : UndoCommand(DocumentOf(object), UndoCode::SettingsChange), object_(object), id_(id) {
    if (object_) saved_ = object_->GetSetting(id_);
}

void UndoSetDrawSetting::Undo() {
    if (object_) object_->SetSetting(id_, saved_);
}

UndoChangeDrawSettings::UndoChangeDrawSettings(SVObject* object)
    : UndoCommand(DocumentOf(object), UndoCode::StyleChange), object_(object) {
    if (object_) saved_ = object_->OwnSettings();
}

void UndoChangeDrawSettings::Undo() {
    if (!object_) return;
    Post(std::make_unique<UndoChangeDrawSettings>(object_));
    object_->SetAllSettings(saved_);
}

// --- Moved graphic ----------------------------------------------------------------------------

UndoMoveArrow::UndoMoveArrow(SVObject* graphic, const DPoint& first, const DPoint& second)
    : UndoCommand(DocumentOf(graphic), UndoCode::Move), object_(graphic), first_(first), second_(second) {}

UndoMoveArrow::Restore& UndoMoveArrow::RestoreStep() {
    static Restore step = nullptr;
    return step;
}

void UndoMoveArrow::Undo() {
    if (object_ && RestoreStep()) RestoreStep()(object_, first_, second_);
}
