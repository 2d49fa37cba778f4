// UndoAssignObjectsToParser (action code 214): the record of the objects a contracted label parser
// was given when its label was read. The record owns its copy of the object set; undoing it gives
// the parser back the objects it had before, which the editing layer does.
#pragma once

#include "document/SVObject.h"
#include "document/Undo.h"

class SVLabelParser;

class UndoAssignObjectsToParser : public UndoCommand {
public:
    UndoAssignObjectsToParser(Document* document, SVLabelParser* parser, SVObjectSet objects)
        : UndoCommand(document, UndoCode::Grouping), parser_(parser), objects_(std::move(objects)) {}

    void Undo() override;
    SVLabelParser* Parser() const { return parser_; }
    const SVObjectSet& Objects() const { return objects_; }

    // The editing layer's undo of the record (it posts the inverse); none: nothing is undone.
    using UndoStep = void (*)(UndoAssignObjectsToParser& record);
    static UndoStep& Step();

private:
    SVLabelParser* parser_;
    SVObjectSet objects_;
};
