// Taking back what a tool posted into the pending undo group when it ends without a change: only
// the records newer than the tool's start go, so that what earlier steps of the same message
// posted (ending text editing, say) stays undoable.
#pragma once

#include <cstddef>

class Document;

// The mark of the pending group at a tool's start.
struct PendingUndoMark {
    bool hadGroup = false;
    size_t records = 0;
};
PendingUndoMark Undo_MarkPending(const Document& document);
// Drops the records posted since the mark; the whole group when there was none at the mark.
void Undo_RollBackPending(Document& document, const PendingUndoMark& mark);
