// Partial roll-back of the pending undo group.
#include "editing/tools/PendingUndo.h"

#include "document/Document.h"
#include "document/Undo.h"

// Notes how many records the pending group holds and later cuts its list back to that count.
PendingUndoMark Undo_MarkPending(const Document& document) {
    PendingUndoMark mark;
    if (UndoGroup* group = document.PendingUndo()) {
        mark.hadGroup = true;
        mark.records = group->records.size();
    }
    return mark;
}

void Undo_RollBackPending(Document& document, const PendingUndoMark& mark) {
    UndoGroup* group = document.PendingUndo();
    if (!group) return;
    if (!mark.hadGroup) {
        document.DiscardPendingUndo();
        return;
    }
    // Only ever shortens: with a mark of 3, a group of 5 records loses its last two and one of 2
    // keeps both.
    if (group->records.size() > mark.records) group->records.resize(mark.records);
    if (group->records.empty()) group->code = UndoCode::None;
}
