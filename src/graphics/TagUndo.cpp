#include "graphics/TagUndo.h"

#include <memory>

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
