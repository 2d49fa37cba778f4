// The record of a contracted parser's objects.
#include "docio/UndoAssignObjectsToParser.h"

UndoAssignObjectsToParser::UndoStep& UndoAssignObjectsToParser::Step() {
    static UndoStep step = nullptr;
    return step;
}

void UndoAssignObjectsToParser::Undo() {
    if (UndoStep step = Step()) step(*this);
}
