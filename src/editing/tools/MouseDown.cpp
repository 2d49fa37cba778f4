// Dispatch of a press in a document window to the current tool.
#include "editing/tools/MouseDown.h"

#include "document/Document.h"

void Tool_MouseDown(Document* document, Point, int32_t, bool, bool, bool, bool) {
    if (!document) return;
    document->NotifyChangeListeners();
}
