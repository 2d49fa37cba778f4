// The process-wide list of open documents: singly linked through Document::Next, newest first.
#include "document/Document.h"

namespace {
Document* gFirstDocument = nullptr;
} // namespace

void Document_Link(Document* document) {
    if (!document || Document_IsOpen(document)) return;
    document->next_ = gFirstDocument;
    gFirstDocument = document;
}

DocumentClosingHook& Document_ClosingHook() {
    static DocumentClosingHook hook = nullptr;
    return hook;
}

void Document_Unlink(Document* document) {
    for (Document** link = &gFirstDocument; *link; link = &(*link)->next_) {
        if (*link != document) continue;
        *link = document->next_;
        document->next_ = nullptr;
        return;
    }
}

bool Document_IsOpen(const Document* document) {
    if (!document) return false;
    for (const Document* d = gFirstDocument; d; d = d->Next())
        if (d == document) return true;
    return false;
}

Document* Document_First() { return gFirstDocument; }
