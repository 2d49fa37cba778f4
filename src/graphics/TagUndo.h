// The undo record of a tag's positioning: it keeps the target and the kind of the tag rather
// than the tag itself (an owner's update may replace or drop its tags), and the four values.
#pragma once

#include <cstdint>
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
