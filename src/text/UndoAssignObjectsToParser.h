// UndoAssignObjectsToParser (action code 214): the objects a contracted label's parser held before
// a change. The record owns its copy of the object set; undoing it posts the parser's present
// objects and gives it back the ones it had (a parser that holds no objects is left as it is).
// None of the objects is freed: while contracted they belong to the parser, else to their
// drawing. The document reader and the label commands both post it.
#pragma once

#include "document/SVObject.h"
#include "document/Undo.h"

class SVLabelParser;

class UndoAssignObjectsToParser : public UndoCommand {
public:
    UndoAssignObjectsToParser(Document* document, SVLabelParser* parser, SVObjectSet objects);

    void Undo() override;
    SVLabelParser* Parser() const { return parser_; }
    const SVObjectSet& Objects() const { return objects_; }

private:
    SVLabelParser* parser_;
    SVObjectSet objects_;
};
