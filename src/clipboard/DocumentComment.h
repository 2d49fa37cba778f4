// The document comment prompt: the comment that is saved with a document, asked for before a
// Save As when the preference "Prompt For Comment" is on.
#pragma once

#include "framework/portable/Status.h"

class Document;

// Asks for the document's comment in the text prompt, starting from the current one; the answer
// replaces it. 0, or -128 when cancelled (the comment is kept then); another failure is its
// status, with a message stored for the report.
OSErr Document_EditComment(Document* document);
