/*
 * Keeps one drag-and-drop object per document and serves both ends of an OLE drag with it. As a
 * target it lends the incoming data to the clipboard as the paste source, so testing and dropping
 * use the ordinary paste code. As a source it offers the selection and lets the caller's tracking
 * draw over the document's own window. The dragging and droppedHere flags join the two ends, so a
 * drop on the document the drag came from pastes nothing. The document must outlive its object,
 * which reaches the window through it.
 */
#include "shell/DragDropServing.h"

#include <map>
#include <memory>
#include <new>

#include "clipboard/Clipboard.h"
#include "clipboard/CopyPaste.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "framework/Cursor.h"
#include "framework/Port.h"
#include "shell/OlePasteContext.h"
#include "shell/OleServing.h"

namespace {

// The map owns the objects: erasing an entry runs the destructor, which revokes the drop target.
std::map<const Document*, std::unique_ptr<SvDragDropDocument>>& Holders() {
    static std::map<const Document*, std::unique_ptr<SvDragDropDocument>> holders;
    return holders;
}

// The context is the paste source for a scope, also when an exception passes.
class PushedSource {
public:
    explicit PushedSource(IDataObject* data) : context_(new VwOlePasteContext(data)) {
        VwClipboard::Instance().PushPasteContext(context_);
    }
    ~PushedSource() {
        // Popped before it is released, so the clipboard does not keep a context whose reference
        // is already given up. Scopes must end in reverse order, since the pop names no context.
        VwClipboard::Instance().PopPasteContext();
        VwReference::Release(context_);
    }
    PushedSource(const PushedSource&) = delete;
    PushedSource& operator=(const PushedSource&) = delete;

private:
    VwOlePasteContext* context_;
};

} // namespace

SvDragDropDocument::~SvDragDropDocument() {
    RevokeTarget();
}

OSErr SvDragDropDocument::RegisterTarget() {
    target_ = new (std::nothrow) VwOleDropTarget(this);
    if (!target_) return -108;
    target_->AddRef();
    // The external lock keeps the target alive while the window has it registered; RevokeTarget
    // undoes it.
    CoLockObjectExternal(target_, TRUE, FALSE);
    // A missing window or a refused registration is no error: the result is still noErr, and only
    // registered_ shows it.
    if (VwPort* port = Port(); port && port->window) registered_ = RegisterDragDrop(port->window, target_) == S_OK;
    return noErr;
}

// A second call does nothing, so the destructor may follow an explicit revoke. The target is
// detached before the release because OLE may still hold a reference to it afterwards.
void SvDragDropDocument::RevokeTarget() {
    if (!target_) return;
    if (VwPort* port = Port(); port && port->window) RevokeDragDrop(port->window);
    registered_ = false;
    target_->Detach();
    CoLockObjectExternal(target_, FALSE, TRUE);
    target_->Release();
    target_ = nullptr;
}

bool SvDragDropDocument::CanAccept(IDataObject* data) {
    PushedSource source(data);
    return Clipboard_CanPaste();
}

bool SvDragDropDocument::Drop(IDataObject* data, const Point& point) {
    // Set before anything can fail, since FeedbackEnd reads it to tell a drop here from a drag
    // that left.
    droppedHere = true;
    if (dragging) return true; // the source side moves the objects
    SVDrawing* drawing = document_->CurrentDrawing();
    if (!drawing) return false;
    PushedSource source(data);
    const SVViewTransform& view = *drawing->View();
    // The vertical coordinate comes first, in the document point as in Point.
    const DPoint at{View_PixelToDocY(view, point.v), View_PixelToDocX(view, point.h)};
    const bool pasted = Document_Paste(drawing, 4, &at);
    if (pasted) {
        if (SvAllObjects* all = Document_AllObjects(document_)) all->RecomputeMembers();
        if (VwPort* port = Port(); port && port->window) InvalidateRect(port->window, nullptr, FALSE);
    }
    return pasted;
}

VwPort* SvDragDropDocument::Port() {
    return document_->Port();
}

void SvDragDropDocument::DropArea(Rect& out) {
    out = dragging ? DocWindow_GetDrawingRect(*document_) : Document_DrawingAreaRect(*document_);
}

void SvDragDropDocument::ExtentToPixels(Rect& out, const Rect& himetric) {
    out = Rect{};
    SVDrawing* drawing = document_->CurrentDrawing();
    if (!drawing) return;
    // Himetric has 2540 units to the inch and twips 1440, so 1000 becomes 566.9 and rounds to 567.
    // The result must fit 16 bits, at most 32767 twips or about 22.7 inches.
    auto twips = [](int32_t h) { return static_cast<double>(static_cast<int16_t>(h * 1440.0 / 2540.0 + 0.5)); };
    const SVViewTransform& view = *drawing->View();
    out = Rect{View_DocToPixelY(view, twips(himetric.top)), View_DocToPixelX(view, twips(himetric.left)),
               View_DocToPixelY(view, twips(himetric.bottom)), View_DocToPixelX(view, twips(himetric.right))};
}

IDataObject* SvDragDropDocument::MakeDataObject(const Point&) {
    SvSelection* selection = Document_Selection(document_);
    if (!selection || selection->Members().empty()) return nullptr;
    return OleDoc_DataObjectOfSelection(document_, selection);
}

void SvDragDropDocument::FeedbackStart(IDataObject* data) {
    if (!Tracking()) return VwOleDragDropDocument::FeedbackStart(data);
    Cursor_Hide();
}

void SvDragDropDocument::FeedbackMove(const Point& point) {
    if (!Tracking()) return VwOleDragDropDocument::FeedbackMove(point);
    tracking_(value_, &point);
}

void SvDragDropDocument::FeedbackEnd() {
    if (!Tracking()) return VwOleDragDropDocument::FeedbackEnd();
    Cursor_Show();
    // Without a drop here, the null point tells the tracking that the pointer has left.
    if (!droppedHere) tracking_(value_, nullptr);
}

OSErr DragDropHolder_StartDrag(Document* document, const Point& start, DragTracking tracking, void* value,
                               bool& moved) {
    moved = false;
    SvDragDropDocument* holder = DragDropHolder_Of(document);
    if (!holder) return -50;
    // The cursor is shown for the length of the drag and hidden again after it, so the caller is
    // expected to come with it hidden.
    Cursor_Show();
    holder->SetTracking(tracking, value);
    const OSErr status = holder->DoDrag(start, moved);
    // Cleared at once, so the caller's value is not used after the drag.
    holder->SetTracking(nullptr, nullptr);
    Cursor_Hide();
    if (VwPort* port = holder->Port(); port && port->window && GetCapture() == port->window) ReleaseCapture();
    return status;
}

OSErr DragDropHolder_Attach(Document* document) {
    if (!document) return -50;
    // The old target has to leave the window first, because OLE refuses a second registration on
    // the same window. If making the new one fails, the document is left with none.
    DragDropHolder_Detach(document);
    std::unique_ptr<SvDragDropDocument> made(new (std::nothrow) SvDragDropDocument(document));
    if (!made) return -108;
    const OSErr status = made->RegisterTarget();
    if (status != noErr) return status;
    Holders()[document] = std::move(made);
    return noErr;
}

void DragDropHolder_Detach(Document* document) {
    Holders().erase(document);
}

// The pointer is borrowed and ends with the next Detach or Attach of this document.
SvDragDropDocument* DragDropHolder_Of(const Document* document) {
    auto found = Holders().find(document);
    return found == Holders().end() ? nullptr : found->second.get();
}
