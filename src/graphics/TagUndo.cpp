/*
 * Restores a tag's positioning, looking the tag up anew by owner and kind, and lets a change to
 * tags join the step last committed. The scope works by pairing: its destructor reverses what its
 * constructor did.
 */
#include "graphics/TagUndo.h"

#include <memory>

#include "document/Document.h"
#include "graphics/SVObjectTag.h"

UndoChangeTag::UndoChangeTag(const SVObjectTag& tag)
    : UndoCommand(tag.GetDocument(), UndoCode::IndicatorChange), owner_(tag.TagOwner()), kind_(tag.TagKind()),
      type_(tag.PositioningType()), angle_(tag.PositioningAngle()), offset_(tag.PositioningOffset()) {}

// Posts the current positioning, then restores the saved one and lets the target place the tag.
void UndoChangeTag::Undo() {
    SVObjectTag* tag = owner_ ? SVObjectTag::Of(owner_->FindTag(kind_)) : nullptr;
    if (!tag) return;
    Post(std::make_unique<UndoChangeTag>(*tag));
    owner_->InvalidateView();
    tag->SetPositioning(type_, angle_, offset_);
    owner_->Invalidate();
}

TagUndoScope::TagUndoScope(Document* document) : document_(document) {
    // Leaves taken_ false, so the destructor does nothing either.
    if (!document_ || document_->PendingUndo()) return;
    if (document_->TakeBackLastGroup(fromRedo_)) {
        taken_ = true;
        // Counts the suspensions it lifts, so that the destructor can restore the same depth: two
        // lifted here are two put back there.
        for (; document_->IsUndoSuspended(); ++lowered_) document_->ResumeUndo();
    } else {
        suspender_ = std::make_unique<SVUndoSuspender>(document_);
    }
}

TagUndoScope::~TagUndoScope() {
    if (!taken_) return;
    document_->PutBackGroup(fromRedo_);
    for (; lowered_ > 0; --lowered_) document_->SuspendUndo();
}
