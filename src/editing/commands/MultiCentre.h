// Multi-centre and variable attachments (Structure menu): a node atom of node type 17 at the
// centroid of the selected atoms of one molecule, whose record lists them as its attached atoms.
#pragma once

#include <cstdint>

#include "framework/portable/Status.h"

class Document;
class SVAtom;

constexpr uint16_t kCmdMultiCentreAttachment = 359;
constexpr uint16_t kCmdVariableAttachment = 360;
constexpr OSErr kErrAttachmentNodeSelected = 711;
constexpr OSErr kErrAttachmentAtoms = 712;

// Makes the node for the document's selection; 0, or the status of the failure (nothing changed).
OSErr AttachmentRecord_Create(Document* document, bool variable, SVAtom** node = nullptr);
// The callback of commands 359 and 360: failures are shown as alerts.
void Cmd_AddAttachment(Document* document, uint16_t command);
