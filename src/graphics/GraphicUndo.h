// The deletion record of graphics and curves: it owns the object taken out of its drawing until
// its undo puts the object back, and frees an object it still owns with itself.
#pragma once

#include "document/Undo.h"

class SVObject;

class UndoDeleteGraphic : public UndoCommand {
public:
    explicit UndoDeleteGraphic(SVObject* object);
    ~UndoDeleteGraphic() override;
    void Undo() override;

private:
    SVObject* object_;
    bool owns_ = true;
};

// Posts the deletion record of a graphic or curve leaving its drawing; nothing while recording is
// suspended.
void Graphic_PostDeletion(SVObject* object);
