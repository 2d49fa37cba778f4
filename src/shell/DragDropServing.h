// The drag-and-drop object of each document window: its drop target, registered while the window
// is the visible kind, pastes data dropped from any OLE drag source into the drawing where the
// dragged object's centre comes to lie; a drag that starts and ends in the same document pastes
// nothing (the editing layer moves the objects itself).
#pragma once

#include <ole2.h>

#include "framework/portable/Status.h"
#include "ole/OleDragDrop.h"

class Document;

// What the editing layer that starts a drag draws while the pointer moves over its own window:
// each point, and none when the pointer leaves the window.
using DragTracking = void (*)(void* value, const Point* point);

class SvDragDropDocument final : public VwOleDragDropDocument {
public:
    explicit SvDragDropDocument(Document* document) : document_(document) {}
    ~SvDragDropDocument() override;

    // Makes, locks and registers the window's drop target; -108 without memory.
    OSErr RegisterTarget();
    void RevokeTarget();
    VwOleDropTarget* Target() const { return target_; }
    // Whether the window took the target: OLE drags reach it from other windows and programs.
    bool Registered() const { return registered_; }
    // The tracking of a drag started in this document, for the span of the drag.
    void SetTracking(DragTracking tracking, void* value) {
        tracking_ = tracking;
        value_ = value;
    }

    bool CanAccept(IDataObject* data) override;
    bool Drop(IDataObject* data, const Point& point) override;
    VwPort* Port() override;
    void DropArea(Rect& out) override;
    void ExtentToPixels(Rect& out, const Rect& himetric) override;
    IDataObject* MakeDataObject(const Point& point) override;
    // Over its own window a drag of this document shows the tracking in place of the rectangle.
    void FeedbackStart(IDataObject* data) override;
    void FeedbackMove(const Point& point) override;
    void FeedbackEnd() override;

private:
    bool Tracking() const { return dragging && tracking_; }
    Document* document_;
    VwOleDropTarget* target_ = nullptr;
    bool registered_ = false;
    DragTracking tracking_ = nullptr;
    void* value_ = nullptr;
};

// The holder of a document's drag-and-drop object: attached when its window becomes the visible
// kind, detached when the window closes or is hidden.
OSErr DragDropHolder_Attach(Document* document);
void DragDropHolder_Detach(Document* document);
// Drags the document's selection from the start point (window pixels) through OLE, with the
// tracking called while the pointer is over the document's own window: 0 dropped with an effect,
// -128 not dropped, -108 no memory, -50 without a drag-and-drop object; moved tells whether the
// drop landed on the document's own window.
OSErr DragDropHolder_StartDrag(Document* document, const Point& start, DragTracking tracking, void* value,
                               bool& moved);
// The document's drag-and-drop object, or none.
SvDragDropDocument* DragDropHolder_Of(const Document* document);
