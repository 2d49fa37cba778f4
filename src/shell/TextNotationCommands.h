// Structures through the clipboard as one line of text: Copy As SMILES (320) and SLN (321) write
// the selected structures in the line notation; Paste Special SMILES (336) and Name as Structure
// (337) read the clipboard's text as a SMILES string or a chemical name and insert what it
// describes, as one undoable paste.
#pragma once

#include <cstdint>

#include "framework/portable/Status.h"
#include "framework/CommandIds.h"

// The commands' ids.

class Document;
class SvSelection;

// Strict (the DDE server's form): any structure warning stops the copy.
OSErr CopyAsText_Handle(int32_t command, SvSelection* selection, bool strict);
OSErr PasteSpecialText_Handle(Document* document, int32_t command);

void TextNotationCommands_Register();
