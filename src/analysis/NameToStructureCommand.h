// The name-to-structure command: a chemical name, typed or taken from a selected caption or
// label, becomes a drawn structure through the process-wide converter, scaled to the document's
// bond length, centred in the window and selected, with the typed name as a caption below it.
#pragma once

#include <cstdint>
#include <string>

#include "framework/portable/Status.h"
#include "framework/CommandIds.h"

class Document;
class SVDrawing;
class VwFileSpec;


// Points the file record at "NameToStructure.dat" in the items folder; 0 when it exists, else
// the status of the look-up (-43 when the file is missing).
OSErr NameToStructure_LexiconFile(VwFileSpec& spec);
// Whether the lexicon file exists (the menu enables the command by it).
bool NameToStructure_LexiconAvailable();
// Destroys the process-wide converter (at exit; the next conversion loads the lexicon again).
void NameToStructure_Release();

// Converts the name and adds the structure to the drawing; with caption set, the name (and the
// converter's remarks) are added below it. Without a lexicon nothing happens. A name that cannot
// be converted throws std::runtime_error with the text for the user; a failed insertion throws
// MacError. Answers 0.
OSErr Cmd_NameToStructure(SVDrawing* drawing, const std::string& name, bool caption);

// The menu command: the name from the selected caption or bond-less label, else asked for.
// Errors come back as statuses (741 with the prepared message for a name it cannot convert).
OSErr Cmd_ConvertNameToStructure(Document* document);

// The last name given (typed, or taken from a selected text); the prompt starts with it.
const std::string& NameToStructure_LastName();
