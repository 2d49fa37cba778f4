// Taking back what a piece of work that failed half-way recorded in a document.
#pragma once

#include <cstddef>

class Document;

// Performs the document's step still open and then every step above the given depth of its undo
// stack, last first, as Undo performs them, and forgets them and their inverses: the document is
// as it was when the stack had that depth and no step was open. Nothing for a document that is
// no longer open. Changes made with recording switched off cannot be taken back.
void Undo_RollBack(Document* document, size_t depth);
