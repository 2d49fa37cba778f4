// Multi-centre and variable attachments (Structure menu): a node atom of node type 17 at the
// centroid of the selected atoms of one molecule, whose record lists them as its attached atoms.
#pragma once

#include <cstdint>

#include "document/Undo.h"
#include "framework/portable/Status.h"
#include "framework/CommandIds.h"

class Document;
class SVAtom;
struct SVAttachmentRecord;

constexpr OSErr kErrAttachmentNodeSelected = 711;
constexpr OSErr kErrAttachmentAtoms = 712;
constexpr int32_t kUndoRemoveOneAttachment = 248;

// Makes the node for the document's selection; 0, or the status of the failure (nothing changed).
OSErr AttachmentRecord_Create(Document* document, bool variable, SVAtom** node = nullptr);
// The callback of commands 359 and 360: failures are shown as alerts.
void Cmd_AddAttachment(Document* document, uint16_t command);
// Takes a deleted atom out of every node of its drawing that lists it (with undo); a node left
// with fewer than two attached atoms is deleted as well. Nodes that are deleted or whose record
// an undo record holds are left alone.
void AttachmentRecord_RemoveAtom(SVAtom* atom);

// Code 248: an atom left a node's attached atoms; undoing appends it at the end again. It posts
// no inverse: the deletion that redo repeats takes the atom out again.
class UndoRmvOneAttachment : public UndoCommand {
public:
    UndoRmvOneAttachment(SVAttachmentRecord* record, SVAtom* atom);
    void Undo() override;

private:
    SVAttachmentRecord* record_;
    SVAtom* atom_;
};
