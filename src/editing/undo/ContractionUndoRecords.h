// Undo records of contracted labels: an object taken out of its drawing or put back into it
// (with the label atom that holds it while contracted), and the objects a contracted label's
// parser holds (that record, UndoAssignObjectsToParser, lives beside the parser in text). None of
// them frees an object: while contracted the objects belong to the parser, else to their drawing.
#pragma once

#include "document/SVObject.h"
#include "document/Undo.h"
#include "text/UndoAssignObjectsToParser.h"

class LabelParserContracted;

namespace UndoCode {
constexpr int32_t ParserObjects = 214;
constexpr int32_t ContractLabel = 243;
} // namespace UndoCode

// Code 244: the object was put back into its drawing; undoing takes it out again.
class UndoRemoveObj : public UndoCommand {
public:
    UndoRemoveObj(SVObject* object, SVObject* owner);
    void Undo() override;

private:
    SVObject* object_;
    SVObject* owner_;
};

// Code 244: the object was taken out of its drawing; undoing puts it back.
class UndoUnRemoveObj : public UndoCommand {
public:
    UndoUnRemoveObj(SVObject* object, SVObject* owner);
    void Undo() override;

private:
    SVObject* object_;
    SVObject* owner_;
};

