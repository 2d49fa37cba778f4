// The Edit commands of sequences and cross-references: 59 "Insert Sequence Number", 60 "Insert
// Cross Reference", 61 "Go Back" and 62 "Go Forward". The documents they number through are the
// ones the word-processor link collects (WordLink.h); without the link the list is empty: Insert
// Sequence Number inserts " 1" and renumbers nothing, the others do nothing.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "text/portable/TextStyleRun.h"
#include "framework/CommandIds.h"

class Document;
class SVCrossReference;
class SVDrawing;
class SVSequence;


// The documents embedded with the drawing's document in one word-processor document, in its
// order; empty without the link.
std::vector<Document*> Sequences_LinkedDocuments(Document* document);
// The number to insert given the last numbers per identifier: " 1" without candidates, the one
// candidate "identifier counter + 1", or the one the user chooses of several in dialog 12177
// (none when cancelled).
std::string Sequences_ChooseNumber(const std::map<std::string, int32_t>& counters);
// Inserts a sequence below the selection (or all objects) of the drawing, bold unless a run is
// given, with a new key, and renumbers the linked documents; none when nothing was inserted.
SVSequence* Sequences_InsertSequenceNumber(SVDrawing* drawing, const TextStyleRun* run);
// Asks in dialog 12176 for a sequence of a linked document and inserts a cross-reference to it,
// italic and underlined unless a run is given, with a new key; none when nothing was chosen
// (always without the link).
SVCrossReference* Sequences_InsertCrossReference(SVDrawing* drawing, const TextStyleRun* run);
// The dialog of the linked documents and their sequences: true with the chosen sequence's key
// and text after OK; false on Cancel or without the link.
bool SequenceDialog_Run(Document* document, std::string& key, std::string& text);
// Registers commands 59 to 62 (once).
void SequenceCommands_Register();
