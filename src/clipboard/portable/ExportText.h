// The structure and text branch of the export: the bytes of a structure or text format written
// from an interchange tree. Every line of the text formats ends with the current line end
// (ExportOptions_SetEOL).
#pragma once

#include <string>

#include "framework/portable/FileType.h"
#include "framework/portable/Status.h"

class SVXDocument;

// "No Reaction center was found. Please make sure at least one straight arrow is present."
constexpr OSErr kMsgNoReactionCenter = 561;
// "The specified file type is not understood or not supported."
constexpr OSErr kMsgTypeNotSupported = 536;

// The system identifier of the XML form's document type, named in the DOCTYPE line.
extern const char* const kSVXMLSystemIdentifier;

// Writes the format of the code into out (replacing what it held): 0; 561 for a reaction file of a
// tree without reactants and products; 536 for a tree format whose writer this program does not
// have; -50 for a code that is not a tree format. On any failure out is left empty. The writers'
// own errors (a table too large for the format, SMILES ring numbers running out, an F1 model that
// cannot be built, a sketch that cannot be written) pass as their exceptions, and out is then left empty too.
OSErr Export_TreeText(TypeCode code, const SVXDocument& tree, std::string& out);
