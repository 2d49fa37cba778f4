// The drag-and-drop object of each document window: its drop target, registered while the window
// is the visible kind, pastes data dropped from any OLE drag source into the drawing where the
// dragged object's centre comes to lie; a drag that starts and ends in the same document pastes
// nothing (the editing layer moves the objects itself).
#pragma once

#include <ole2.h>

#include "framework/portable/Status.h"
#include "ole/OleDragDrop.h"

class Document;

class SvDragDropDocument final : public VwOleDragDropDocument {
public:
    explicit SvDragDropDocument(Document* document) : document_(document) {}
    ~SvDragDropDocument() override;

    // Makes, locks and registers the window's drop target; -108 without memory.
    OSErr RegisterTarget();
    void RevokeTarget();
    VwOleDropTarget* Target() const { return target_; }

    bool CanAccept(IDataObject* data) override;
    bool Drop(IDataObject* data, const Point& point) override;
    VwPort* Port() override;
    void DropArea(Rect& out) override;
    void ExtentToPixels(Rect& out, const Rect& himetric) override;
    IDataObject* MakeDataObject(const Point& point) override;

private:
    Document* document_;
    VwOleDropTarget* target_ = nullptr;
};

// The holder of a document's drag-and-drop object: attached when its window becomes the visible
// kind, detached when the window closes or is hidden.
OSErr DragDropHolder_Attach(Document* document);
void DragDropHolder_Detach(Document* document);
// The document's drag-and-drop object, or none.
SvDragDropDocument* DragDropHolder_Of(const Document* document);
