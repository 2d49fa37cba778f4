// Taking back the steps of a failed piece of work.
#include "document/UndoRollback.h"

#include <memory>

#include "document/Document.h"
#include "document/Undo.h"

namespace {

// The step still open, else the last step above the depth; none when there is no more.
std::unique_ptr<UndoGroup> TakeLastStep(Document& document, size_t depth) {
    if (document.PendingUndo()) return document.CloseUndoGroup();
    return document.UndoDepth() > depth ? document.PopUndo() : nullptr;
}

} // namespace

void Undo_RollBack(Document* document, size_t depth) {
    if (!document || !Document_IsOpen(document)) return;
    // A failure inside a replay (of Undo, say) leaves it unfinished: it is over now.
    document->SetReplaying(false);
    // Each step's inverse records go into a step of their own, which is then forgotten.
    while (std::unique_ptr<UndoGroup> step = TakeLastStep(*document, depth)) {
        document->BeginUndoGroup();
        step->Perform(*document);
        document->DiscardPendingUndo();
    }
    document->DiscardPendingUndo();
}
