// The process-wide list of open documents: singly linked through Document::Next, newest first.
#include "document/Document.h"

#include <algorithm>
#include <vector>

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

namespace {
std::vector<DocumentClosingHook>& ClosingListeners() {
    static std::vector<DocumentClosingHook> listeners;
    return listeners;
}
} // namespace

void Document_AddClosingListener(DocumentClosingHook listener) {
    auto& listeners = ClosingListeners();
    if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void Document_TellClosingListeners(Document& document) {
    for (DocumentClosingHook listener : ClosingListeners())
        listener(document);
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
