// The undo record of a tag's positioning: it keeps the target and the kind of the tag rather
// than the tag itself (an owner's update may replace or drop its tags), and the four values.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "document/Undo.h"
#include "framework/portable/Geometry.h"

class SVObject;
class SVObjectTag;

class UndoChangeTag : public UndoCommand {
public:
    explicit UndoChangeTag(const SVObjectTag& tag);
    void Undo() override;

private:
    SVObject* owner_;
    std::string kind_;
    int32_t type_;
    double angle_;
    DPoint offset_;
};

// Taken around a tag being made or removed by its owner's update. While a step is pending the
// change goes unrecorded (the update's own suspension stays); otherwise the step last committed
// (the newest redo group, else the newest undo group) takes the change, so that undoing or
// redoing that step takes the tag away or brings it back too. With both stacks empty nothing
// is recorded.
class TagUndoScope {
public:
    explicit TagUndoScope(Document* document);
    ~TagUndoScope();
    TagUndoScope(const TagUndoScope&) = delete;
    TagUndoScope& operator=(const TagUndoScope&) = delete;

private:
    Document* document_;
    bool taken_ = false;
    bool fromRedo_ = false;
    int32_t lowered_ = 0;
    std::unique_ptr<SVUndoSuspender> suspender_;
};
