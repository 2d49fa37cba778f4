// The record of a contracted parser's objects.
#include "text/UndoAssignObjectsToParser.h"

#include <memory>

#include "text/LabelParser.h"

namespace {
constexpr int32_t kParserObjects = 214;
}

UndoAssignObjectsToParser::UndoAssignObjectsToParser(Document* document, SVLabelParser* parser,
                                                     SVObjectSet objects)
    : UndoCommand(document, kParserObjects), parser_(parser), objects_(std::move(objects)) {}

void UndoAssignObjectsToParser::Undo() {
    auto* contracted = dynamic_cast<LabelParserContracted*>(parser_);
    if (!contracted) return;
    SVObjectSet present;
    contracted->GetObjects(present);
    Post(std::make_unique<UndoAssignObjectsToParser>(GetDocument(), parser_, std::move(present)));
    // The objects that leave the parser are back in their drawing, which owns them again.
    contracted->SetObjects(objects_);
}
