// The type codes of the export, read from the format table: which codes name a format the
// program writes, which formats a document saved in them is bound to, which keep everything (a
// save clears the modified flag), and the file type code a written file is given.
#pragma once

#include "framework/portable/FileType.h"

// A format the document writer binds the document to after a successful save.
bool ExportCode_IsDocumentFormat(TypeCode code);
// A format that keeps the whole document: a successful save clears the modified flag.
bool ExportCode_IsCompleteFormat(TypeCode code);
// Every code the export dispatcher has a branch for (built or not).
bool ExportCode_IsKnown(TypeCode code);
// A code whose writer exists in this program: Save may offer to write the original format
// only for these.
bool ExportCode_CanWrite(TypeCode code);
// The type code given to the written file: PICT for PIC4, TEXT for the plain-text formats,
// the code itself otherwise (the native codes get theirs from the native save).
TypeCode ExportCode_FileType(TypeCode code);
