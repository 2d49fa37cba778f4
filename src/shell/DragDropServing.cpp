#include "shell/DragDropServing.h"

#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>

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
#include "ole/OleDataObjects.h"

namespace {

std::map<const Document*, std::unique_ptr<SvDragDropDocument>>& Holders() {
    static std::map<const Document*, std::unique_ptr<SvDragDropDocument>> holders;
    return holders;
}

// The data of a drag or a drop as the paste code reads a clipboard: each type through its
// registered format, in global memory or a stream.
class DataObjectContext final : public VwPasteContext {
public:
    explicit DataObjectContext(IDataObject* data) : data_(data) { data_->AddRef(); }
    bool HasFormat(TypeCode type) override {
        FORMATETC format = Format(type);
        return format.cfFormat && data_->QueryGetData(&format) == S_OK;
    }
    std::string GetData(TypeCode type) override {
        FORMATETC format = Format(type);
        STGMEDIUM medium{};
        if (!format.cfFormat || data_->GetData(&format, &medium) != S_OK) return std::string();
        std::string bytes;
        if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
            if (const void* at = GlobalLock(medium.hGlobal)) {
                bytes.assign(static_cast<const char*>(at), GlobalSize(medium.hGlobal));
                GlobalUnlock(medium.hGlobal);
            }
        } else if (medium.tymed == TYMED_ISTREAM && medium.pstm) {
            char block[4096];
            ULONG read = 0;
            while (medium.pstm->Read(block, sizeof block, &read) == S_OK && read > 0) bytes.append(block, read);
        }
        ReleaseStgMedium(&medium);
        return bytes;
    }
    bool IsCurrentClipboard() override { return false; }

private:
    ~DataObjectContext() override { data_->Release(); }
    static FORMATETC Format(TypeCode type) {
        return FORMATETC{static_cast<CLIPFORMAT>(VwClipboard::Instance().FormatOf(type)), nullptr, DVASPECT_CONTENT,
                         -1, TYMED_HGLOBAL | TYMED_ISTREAM};
    }
    IDataObject* data_;
};

// The context is the paste source for a scope, also when an exception passes.
class PushedSource {
public:
    explicit PushedSource(IDataObject* data) : context_(new DataObjectContext(data)) {
        VwClipboard::Instance().PushPasteContext(context_);
    }
    ~PushedSource() {
        VwClipboard::Instance().PopPasteContext();
        VwReference::Release(context_);
    }
    PushedSource(const PushedSource&) = delete;
    PushedSource& operator=(const PushedSource&) = delete;

private:
    DataObjectContext* context_;
};

// The dragged selection as interchange data in global memory, under the clipboard's name of it.
class SelectionData final : public IDataObject {
public:
    explicit SelectionData(std::string bytes) : bytes_(std::move(bytes)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDataObject) {
            *out = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++count_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = --count_;
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (!format || !medium) return E_INVALIDARG;
        const HRESULT offered = QueryGetData(format);
        if (offered != S_OK) return offered;
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes_.size() ? bytes_.size() : 1);
        if (!block) return E_OUTOFMEMORY;
        if (void* at = GlobalLock(block)) {
            if (!bytes_.empty()) std::memcpy(at, bytes_.data(), bytes_.size());
            GlobalUnlock(block);
        }
        *medium = STGMEDIUM{};
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        if (!format) return E_INVALIDARG;
        if (format->cfFormat != Native() || !(format->tymed & TYMED_HGLOBAL)) return DV_E_FORMATETC;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (out) out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        if (direction != DATADIR_GET) return E_NOTIMPL;
        auto* formats = new (std::nothrow) VwOleEnumFormatEtc(this, 1); // holds the data while it lives
        if (!formats) return E_OUTOFMEMORY;
        formats->AddFormat(Native(), TYMED_HGLOBAL);
        return formats->QueryInterface(IID_IEnumFORMATETC, reinterpret_cast<void**>(out));
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    static CLIPFORMAT Native() {
        return static_cast<CLIPFORMAT>(VwClipboard::Instance().FormatOf(TypeCode_Make("SVIF")));
    }
    std::string bytes_;
    LONG count_ = 1;
};

} // namespace

SvDragDropDocument::~SvDragDropDocument() {
    RevokeTarget();
}

OSErr SvDragDropDocument::RegisterTarget() {
    target_ = new (std::nothrow) VwOleDropTarget(this);
    if (!target_) return -108;
    target_->AddRef();
    CoLockObjectExternal(target_, TRUE, FALSE);
    if (VwPort* port = Port(); port && port->window) registered_ = RegisterDragDrop(port->window, target_) == S_OK;
    return noErr;
}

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
    droppedHere = true;
    if (dragging) return true; // the source side moves the objects
    SVDrawing* drawing = document_->CurrentDrawing();
    if (!drawing) return false;
    PushedSource source(data);
    const SVViewTransform& view = *drawing->View();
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
    auto twips = [](int32_t h) { return static_cast<double>(static_cast<int16_t>(h * 1440.0 / 2540.0 + 0.5)); };
    const SVViewTransform& view = *drawing->View();
    out = Rect{View_DocToPixelY(view, twips(himetric.top)), View_DocToPixelX(view, twips(himetric.left)),
               View_DocToPixelY(view, twips(himetric.bottom)), View_DocToPixelX(view, twips(himetric.right))};
}

IDataObject* SvDragDropDocument::MakeDataObject(const Point&) {
    SvSelection* selection = Document_Selection(document_);
    if (!selection || selection->Members().empty()) return nullptr;
    return new (std::nothrow) SelectionData(selection->InterchangeData());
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
    if (!droppedHere) tracking_(value_, nullptr);
}

OSErr DragDropHolder_StartDrag(Document* document, const Point& start, DragTracking tracking, void* value,
                               bool& moved) {
    moved = false;
    SvDragDropDocument* holder = DragDropHolder_Of(document);
    if (!holder) return -50;
    Cursor_Show();
    holder->SetTracking(tracking, value);
    const OSErr status = holder->DoDrag(start, moved);
    holder->SetTracking(nullptr, nullptr);
    Cursor_Hide();
    if (VwPort* port = holder->Port(); port && port->window && GetCapture() == port->window) ReleaseCapture();
    return status;
}

OSErr DragDropHolder_Attach(Document* document) {
    if (!document) return -50;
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

SvDragDropDocument* DragDropHolder_Of(const Document* document) {
    auto found = Holders().find(document);
    return found == Holders().end() ? nullptr : found->second.get();
}
