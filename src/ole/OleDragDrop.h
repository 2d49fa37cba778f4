// OLE drag and drop of a document window: the drop source of a drag that starts in it, the drop
// target that decides the drop effect, draws the frame around the drop area and hands a drop to
// the document, and the feedback rectangle of the dragged data while it moves over the window.
#pragma once

#include <ole2.h>

#include <cstdint>

#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class VwPort;
class VwOleDragDropDocument;

// The rectangle of the dragged data about the mouse point, drawn inverted while it moves.
struct DragFeedback {
    DragFeedback(VwOleDragDropDocument* owner, IDataObject* data);
    VwOleDragDropDocument* owner;
    Rect extent;  // window pixels relative to the mouse point
    Rect drawn;   // window pixels last drawn
    bool isDrawn = false;
    bool hasExtent = false;
};

// What a document window does as a source and target of OLE drags. The feedback operations
// draw the rectangle of the dragged data; the others are the document's.
class VwOleDragDropDocument {
public:
    virtual ~VwOleDragDropDocument();
    virtual bool CanAccept(IDataObject* data) = 0;
    // Pastes the data with its drop point (window pixels, where the centre of the dragged object
    // goes); true when it was pasted (or the drag started here, which moves the objects itself).
    virtual bool Drop(IDataObject* data, const Point& point) = 0;
    virtual VwPort* Port() = 0;
    // The part of the window where a drop is accepted, in window pixels.
    virtual void DropArea(Rect& out) = 0;
    virtual void ExtentToPixels(Rect& out, const Rect& himetric) = 0;
    virtual void FeedbackStart(IDataObject* data);
    virtual void FeedbackMove(const Point& point);
    virtual void FeedbackEnd();
    // The data of a drag that starts at the point, with one reference, or none.
    virtual IDataObject* MakeDataObject(const Point& point) = 0;

    // Runs a drag of the data at the point: 0 dropped with an effect, -128 not dropped, -108 no
    // memory; droppedHere tells whether it landed on this document's own target.
    OSErr DoDrag(const Point& point, bool& droppedHere);

    bool dragging = false;
    bool droppedHere = false;
    DragFeedback* feedback = nullptr;
};

// The effect of a drop (or a hover) over an accepting window: Control copies, else Alt moves,
// else a drag from the same document moves and one from elsewhere copies.
DWORD DragDrop_Effect(DWORD keyState, bool fromHere);

// The size and point of the data's object descriptor (HIMETRIC), false when it has none.
bool DragDrop_ObjectDescriptor(IDataObject* data, SIZEL& size, POINTL& point);

class VwOleDropSource final : public IDropSource {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++count_); }
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keyState) override;
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
    // DoDragDrop with copy and move allowed: 0 when dropped with an effect, -128 otherwise.
    OSErr Run(IDataObject* data);

private:
    int32_t count_ = 0;
};

class VwOleDropTarget final : public IDropTarget {
public:
    explicit VwOleDropTarget(VwOleDragDropDocument* owner) : owner_(owner) {}
    // The document goes before its target: the target answers nothing afterwards.
    void Detach() { owner_ = nullptr; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++count_); }
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
    bool Accepting() const { return accepting_; }

private:
    Point Local(POINTL point) const;
    bool InDropArea(const Point& point);
    void InvertDropArea();

    VwOleDragDropDocument* owner_;
    bool accepting_ = false;
    int32_t count_ = 0;
};

// Inverts a frame of the thickness inside the rectangle (window pixels of the port, moved by its
// origin): twice restores the screen. Nothing without a port or a window.
void Window_InvertFrame(VwPort* port, int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t thickness);
