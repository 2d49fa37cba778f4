#include "shell/OleServing.h"

#include "app/AppPreferences.h"
#include "app/MenuStateServices.h"
#include "docio/DocumentReading.h"
#include "document/Document.h"
#include "document/OleTextCalls.h"
#include "document/SVDrawing.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "framework/AppFrame.h"
#include "framework/FileSpec.h"
#include "framework/Port.h"
#include "framework/ResourceStrings.h"
#include "framework/Window.h"
#include "graphics/WordLink.h"
#include "ole/Menu.h"
#include "ole/OleBases.h"
#include "ole/OleDataObjects.h"
#include "ole/OleFactories.h"
#include "ole/OleIds.h"
#include "ole/OleRef.h"
#include "ole/OleServer.h"
#include "ole/OleServices.h"
#include "shell/AppMain.h"
#include "shell/AppState.h"
#include "shell/AutomationModel.h"
#include "shell/DocWindow.h"
#include "shell/FileCommands.h"
#include "shell/InPlaceServing.h"
#include "shell/Menus.h"
#include "shell/SaveAs.h"

#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>

namespace {

class ServedDrawing;
// The served drawings by their documents.
std::map<const Document*, ServedDrawing*>& ServedDrawings() {
    static std::map<const Document*, ServedDrawing*> served;
    return served;
}

constexpr const wchar_t* kContentsStream = L"CONTENTS";
constexpr const char* kNativeFormatName = "SVIF";

// The interchange bytes of all objects of the document's current drawing.
std::string DrawingBytes(Document* document) {
    SvAllObjects* all = Document_AllObjects(document);
    return all ? all->InterchangeData() : std::string();
}

// A drawing served to a container: an untitled document in an invisible window, made for one
// client and closed when the client's last reference goes. It counts as one of the server's
// objects for as long as it lives. Its persistent state is one "CONTENTS" stream in the
// container's storage holding the drawing as an interchange stream, written by the interchange
// writer itself whatever the clipboard preferences say.
class ServedDrawing final : public VwOleUnknown,
                            public IPersistStorage,
                            public IDataObject,
                            public IOleObject,
                            private InPlaceServed {
public:
    explicit ServedDrawing(Document* document) : document_(document) {
        OleServer::Instance().DocumentCreated();
        ServedDrawings()[document] = this;
        inPlace_ = std::make_unique<InPlaceActivation>(static_cast<InPlaceServed*>(this));
        // After each edit of the user's (a press in the window, a command) the container learns
        // of the changed drawing: while in place it is asked for a rectangle of the new extent.
        changes_ = document_->AddChangeListener([this](Document&) {
            try {
                if (Live() && document_->IsModified()) Notify(4);
            } catch (...) {
                // The container keeps the rectangle it gave.
            }
        });
    }

    // The container's names once it has given them and a client site.
    bool HostNames(std::string& application, std::string& object) const {
        if (!site_ || hostApplication_.empty()) return false;
        application = hostApplication_;
        object = hostObject_;
        return true;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        return VwOleUnknown::QueryInterface(iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return VwOleUnknown::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return VwOleUnknown::Release(); }
    void* InterfaceFor(REFIID iid) override {
        if (iid == IID_IPersist || iid == IID_IPersistStorage) return static_cast<IPersistStorage*>(this);
        if (iid == IID_IDataObject) return static_cast<IDataObject*>(this);
        if (iid == IID_IOleObject) return static_cast<IOleObject*>(this);
        if (void* inPlace = inPlace_->InterfaceFor(iid)) return inPlace;
        return VwOleUnknown::InterfaceFor(iid);
    }

    // IPersistStorage: 0 uninitialised, 1 normal (a storage held), 2 no-scribble (saved, waiting
    // for SaveCompleted), 3 hands-off.
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* out) override {
        if (!out) return E_POINTER;
        if (state_ == kUninitialised) return E_UNEXPECTED;
        *out = classId_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsDirty() override {
        if (state_ == kUninitialised) return E_UNEXPECTED;
        return Live() && document_->IsModified() ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE InitNew(IStorage* storage) override {
        if (state_ != kUninitialised) return E_UNEXPECTED;
        if (!storage) return E_POINTER;
        classId_ = kClsidSkelvaneDocument;
        Hold(storage);
        state_ = kNormal;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Load(IStorage* storage) override {
        if (state_ != kUninitialised) return E_UNEXPECTED;
        if (!storage) return E_POINTER;
        try {
            convertPending_ = GetConvertStg(storage) == S_OK;
            CLSID stored{};
            ReadClassStg(storage, &stored);
            if (stored != kClsidSkelvaneDocument) return DV_E_FORMATETC; // no reader for that class
            classId_ = stored;
            const HRESULT read = ReadContents(storage);
            if (FAILED(read)) return read;
        } catch (...) {
            return E_OUTOFMEMORY;
        }
        Hold(storage);
        state_ = kNormal;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Save(IStorage* storage, BOOL sameAsLoad) override {
        if (state_ != kNormal) return E_UNEXPECTED;
        if (!storage && !sameAsLoad) return E_POINTER;
        IStorage* target = storage ? storage : storage_;
        bool written = true;
        try {
            if (target) written = SUCCEEDED(WriteContents(target));
            if (convertPending_ && target) {
                Ole_WriteFmtUserTypeStgA(target, NativeFormat(), "VH Skelvane Drawing");
                WriteClassStg(target, kClsidSkelvaneDocument);
                SetConvertStg(target, FALSE);
                classId_ = kClsidSkelvaneDocument;
                convertPending_ = false;
            }
        } catch (...) {
            written = false;
        }
        if (!written) return STG_E_WRITEFAULT;
        state_ = kNoScribble;
        if (sameAsLoad && Live()) document_->ClearModified();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SaveCompleted(IStorage* storage) override {
        if (state_ != kNoScribble && state_ != kHandsOff) return E_UNEXPECTED;
        if (storage)
            Hold(storage);
        else if (state_ == kHandsOff)
            return E_UNEXPECTED;
        state_ = kNormal;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE HandsOffStorage() override {
        if (state_ == kUninitialised || state_ == kHandsOff) return E_UNEXPECTED;
        Hold(nullptr);
        state_ = kHandsOff;
        return S_OK;
    }

    // IDataObject: the drawing in the program's own format ("SVIF") in global memory or a stream.
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (!format || !medium) return E_INVALIDARG;
        *medium = STGMEDIUM{};
        const HRESULT offered = QueryGetData(format);
        if (offered != S_OK) return offered;
        if (!Live()) return E_UNEXPECTED;
        try {
            const std::string bytes = DrawingBytes(document_);
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size() ? bytes.size() : 1);
            if (!block) return E_OUTOFMEMORY;
            if (void* at = GlobalLock(block)) {
                if (!bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());
                GlobalUnlock(block);
            }
            if (format->tymed & TYMED_HGLOBAL) {
                medium->tymed = TYMED_HGLOBAL;
                medium->hGlobal = block;
                return S_OK;
            }
            IStream* stream = nullptr;
            if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
                GlobalFree(block);
                return E_OUTOFMEMORY;
            }
            ULARGE_INTEGER size{};
            size.QuadPart = bytes.size();
            stream->SetSize(size);
            medium->tymed = TYMED_ISTREAM;
            medium->pstm = stream;
            return S_OK;
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        if (!format) return E_INVALIDARG;
        if (!(format->dwAspect & DVASPECT_CONTENT)) return DV_E_DVASPECT;
        if (format->cfFormat != NativeFormat() || !(format->tymed & (TYMED_HGLOBAL | TYMED_ISTREAM)))
            return DV_E_FORMATETC;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override {
        if (!in || !out) return E_INVALIDARG;
        *out = *in;
        out->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }
    // The drawing's contents replaced by interchange data in global memory or a stream. The new
    // objects are read beside the old ones, which go only when the whole read succeeded; a failed
    // read leaves the drawing and its modified flag as they were.
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override {
        if (!format || !medium) return E_INVALIDARG;
        if (format->cfFormat != NativeFormat() || !(format->dwAspect & DVASPECT_CONTENT)) return DV_E_FORMATETC;
        if (!Live()) return E_UNEXPECTED;
        std::string bytes;
        try {
            if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal) {
                const SIZE_T size = GlobalSize(medium->hGlobal);
                const auto* at = static_cast<const char*>(GlobalLock(medium->hGlobal));
                if (!at) return E_FAIL;
                bytes.assign(at, size);
                GlobalUnlock(medium->hGlobal);
            } else if (medium->tymed == TYMED_ISTREAM && medium->pstm) {
                const HRESULT read = Stream_ReadAll(medium->pstm, bytes);
                if (FAILED(read)) return read;
            } else {
                return DV_E_FORMATETC;
            }
        } catch (...) {
            return E_OUTOFMEMORY;
        }
        const HRESULT result = ReplaceContents(bytes);
        if (release) ReleaseStgMedium(medium);
        return result;
    }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        if (direction != DATADIR_GET) return E_NOTIMPL;
        // The enumerator holds the drawing for as long as it lives.
        auto* formats = new (std::nothrow) VwOleEnumFormatEtc(static_cast<IPersistStorage*>(this), 1);
        if (!formats) return E_OUTOFMEMORY;
        formats->AddFormat(NativeFormat(), TYMED_HGLOBAL);
        formats->AddFormat(NativeFormat(), TYMED_ISTREAM);
        return formats->QueryInterface(IID_IEnumFORMATETC, reinterpret_cast<void**>(out));
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

    // IOleObject: the verbs, closing, host names, extents and advise sinks a container uses.
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override {
        if (site) site->AddRef();
        if (site_) site_->Release();
        site_ = site;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** out) override {
        if (!out) return E_INVALIDARG;
        *out = site_;
        if (site_) site_->AddRef();
        return S_OK;
    }
    // The window is titled "application - object", each name cut to 79 characters.
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR application, LPCOLESTR object) override {
        if (!Live()) return E_UNEXPECTED;
        try {
            hostApplication_ = HostName(application);
            hostObject_ = HostName(object);
            document_->SetTitle(hostApplication_ + " - " + hostObject_);
        } catch (...) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Close(DWORD saveOption) override {
        try {
            inPlace_->DeactivateInPlace();
        } catch (...) {
        }
        if (Live() && document_->IsModified() && site_ &&
            (saveOption == OLECLOSE_SAVEIFDIRTY || saveOption == OLECLOSE_PROMPTSAVE))
            site_->SaveObject();
        if (advise_) advise_->SendOnClose();
        Hide();
        CoDisconnectObject(static_cast<IOleObject*>(this), 0);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** out) override {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject** out) override {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    // The primary and show verbs activate the drawing in place where the container's site
    // allows it; they, verb 1 and the open verb otherwise show the drawing's window.
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override {
        switch (verb) {
        case OLEIVERB_PRIMARY:
        case OLEIVERB_SHOW:
            try {
                if (Live() && inPlace_->ActivateInPlace()) return S_OK;
            } catch (...) {
                return E_OUTOFMEMORY;
            }
            return Show();
        case 1:
        case OLEIVERB_OPEN:
            return Show();
        case OLEIVERB_HIDE:
            Hide();
            return S_OK;
        default:
            return OLEOBJ_S_INVALIDVERB;
        }
    }
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** out) override {
        return OleRegEnumVerbs(kClsidSkelvaneDocument, out);
    }
    HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* out) override {
        if (!out) return E_INVALIDARG;
        *out = kClsidSkelvaneDocument;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD form, LPOLESTR* out) override {
        return OleRegGetUserType(kClsidSkelvaneDocument, form, out);
    }
    // The size a container gives is kept as the drawing's size in place.
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* size) override {
        if (aspect == DVASPECT_CONTENT && size && Live()) inPlace_->SetExtent(*size);
        return S_OK;
    }
    // HIMETRIC; an empty drawing is 2.5 inches square.
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* out) override {
        if (!out) return E_INVALIDARG;
        if (aspect != DVASPECT_CONTENT) return E_FAIL;
        if (!Live()) return E_UNEXPECTED;
        const RECT bounds = inPlace_->Bounds();
        out->cx = bounds.right - bounds.left;
        out->cy = bounds.bottom - bounds.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink* sink, DWORD* connection) override {
        if (!advise_ && FAILED(CreateOleAdviseHolder(&advise_))) return E_OUTOFMEMORY;
        return advise_->Advise(sink, connection);
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD connection) override {
        return advise_ ? advise_->Unadvise(connection) : OLE_E_NOCONNECTION;
    }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** out) override {
        if (out) *out = nullptr;
        return advise_ ? advise_->EnumAdvise(out) : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD aspect, DWORD* out) override {
        return OleRegGetMiscStatus(kClsidSkelvaneDocument, aspect, out);
    }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

private:
    enum State : int32_t { kUninitialised = 0, kNormal = 1, kNoScribble = 2, kHandsOff = 3 };
    static constexpr size_t kHostNameLength = 79;

    static std::string HostName(LPCOLESTR name) {
        std::string text;
        for (; name && *name && text.size() < kHostNameLength; ++name)
            text += *name < 0x80 ? static_cast<char>(*name) : '?';
        return text;
    }

    // The bounds of the current drawing's objects, HIMETRIC, {0, 0, 6350, 6350} when it has none.
    RECT BoundsHimetric() {
        RECT bounds{0, 0, 6350, 6350};
        SVDrawing* drawing = document_->CurrentDrawing();
        if (!drawing) return RECT{};
        SvAllObjects* all = Document_AllObjects(document_);
        if (drawing->CountObjects() == 0 || !all) return bounds;
        const DRect twips = all->Bounds();
        auto himetric = [](double v) { return static_cast<LONG>(static_cast<int32_t>(v) * 2540.0 / 1440.0 + 0.5); };
        return RECT{himetric(twips.left), himetric(twips.top), himetric(twips.right), himetric(twips.bottom)};
    }

    HRESULT Show() {
        if (!Live()) return E_UNEXPECTED;
        if (DocWindow_ChangeKind(document_, kWindowDocument, document_->GetTitle().c_str()) != noErr)
            return E_OUTOFMEMORY;
        if (VwPort* port = document_->Port()) Wind_Show(port);
        if (VwPort* frame = App_FramePort()) {
            Wind_ShowHide(frame, true);
            if (frame->window) SetForegroundWindow(frame->window);
        }
        if (site_) {
            site_->ShowObject();
            site_->OnShowWindow(TRUE);
        }
        return S_OK;
    }

public:
    // The container holds the drawing: it gave a client site.
    bool IsEmbedded() const { return site_ != nullptr; }
    // The container's name for the object, from its last SetHostNames.
    const std::string& ContainerObjectName() const { return hostObject_; }
    // Save while embedded: the drawing goes to the container instead of into a file.
    void UpdateContainer() {
        Notify(3);
        Notify(4);
        Notify(0);
    }
    // The window closed while embedded: the container gets the changed drawing, learns that its
    // window went and that the object closed.
    void CloseEmbedded() {
        AddRef();
        try {
            inPlace_->DeactivateInPlace();
            if (IsEmbedded()) {
                if (Live() && document_->IsModified()) {
                    UpdateContainer();
                    if (Live()) document_->ClearModified();
                }
                if (site_) site_->OnShowWindow(FALSE);
                if (advise_) advise_->SendOnClose();
                Hide(false);
            }
        } catch (...) {
            // The container keeps what it had.
        }
        Release();
    }

private:
    void Hide(bool tell = true) {
        if (!Live() || !document_->Port() || document_->Port()->windowKind == kWindowInvisible) return;
        DocWindow_ChangeKind(document_, kWindowInvisible, document_->GetTitle().c_str());
        if (site_ && tell) site_->OnShowWindow(FALSE);
        if (!OleServer::Instance().UserControl())
            if (VwPort* frame = App_FramePort()) Wind_ShowHide(frame, false);
    }

    // What the in-place activation asks of the drawing.
    IUnknown* Identity() override { return static_cast<VwOleUnknown*>(this); }
    IOleClientSite* ClientSite() override { return site_; }
    Document* ServedDocument() override { return Live() ? document_ : nullptr; }
    RECT BaseBounds() override { return Live() ? BoundsHimetric() : RECT{}; }
    const std::string& ContainerAppName() const override { return hostApplication_; }
    HRESULT ShowOwnWindow() override { return Show(); }
    // The container told of a save request (3), a change of contents or extent (4) or a save (0).
    void Notify(int32_t kind) override {
        if (kind == 3 && site_) site_->SaveObject();
        if (kind == 4) inPlace_->ChangedExtent();
        if (kind == 0 && advise_) advise_->SendOnSave();
    }

    static CLIPFORMAT NativeFormat() { return static_cast<CLIPFORMAT>(RegisterClipboardFormatA(kNativeFormatName)); }

    ~ServedDrawing() override {
        if (const auto found = ServedDrawings().find(document_); found != ServedDrawings().end() && found->second == this)
            ServedDrawings().erase(found);
        if (Live()) document_->RemoveChangeListener(changes_);
        try {
            inPlace_.reset(); // while the drawing it asks is still whole
        } catch (...) {
        }
        Hold(nullptr);
        if (site_) site_->Release();
        if (advise_) advise_->Release();
        try {
            if (Live()) DocWindow_Close(document_);
        } catch (...) {
            // The window is gone with the program in any case; the count below still goes.
        }
        OleServer::Instance().DocumentDestroyed();
    }

    bool Live() const { return document_ && Document_IsOpen(document_); }

    void Hold(IStorage* storage) {
        if (storage) storage->AddRef();
        if (storage_) storage_->Release();
        storage_ = storage;
    }

    HRESULT WriteContents(IStorage* storage) {
        if (!Live()) return E_UNEXPECTED;
        OleRef<IStream> stream;
        const HRESULT made = storage->CreateStream(kContentsStream, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE,
                                                   0, 0, stream.Out());
        if (FAILED(made)) return made;
        const std::string bytes = DrawingBytes(document_);
        VwOleStream out(stream.Get());
        return out.Write(bytes.data(), static_cast<uint32_t>(bytes.size())) == noErr ? S_OK : E_FAIL;
    }

    HRESULT ReadContents(IStorage* storage) {
        if (!Live()) return E_UNEXPECTED;
        OleRef<IStream> stream;
        const HRESULT opened = storage->OpenStream(kContentsStream, nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, 0,
                                                   stream.Out());
        if (FAILED(opened)) return opened;
        std::string bytes;
        const HRESULT read = Stream_ReadAll(stream.Get(), bytes);
        if (FAILED(read)) return read;
        SVDrawing* drawing = document_->CurrentDrawing();
        if (!drawing) return E_UNEXPECTED;
        ReadUndoSuspension suspended(*document_);
        if (Document_ReadSVXBytes(drawing, bytes, kReadKeepPositions) != noErr) {
            drawing->DeleteAllObjects(); // nothing half-read stays behind
            return E_FAIL;
        }
        document_->ClearModified();
        return S_OK;
    }

    HRESULT ReplaceContents(const std::string& bytes) {
        SVDrawing* drawing = document_->CurrentDrawing();
        if (!drawing) return E_UNEXPECTED;
        ReadUndoSuspension suspended(*document_);
        const int32_t before = drawing->CountObjects();
        if (Document_ReadSVXBytes(drawing, bytes, kReadKeepPositions) != noErr) {
            Drawing_RemoveObjectsSince(*drawing, before);
            return E_FAIL;
        }
        Drawing_RemoveObjectsBefore(*drawing, before);
        document_->ClearModified();
        return S_OK;
    }

    Document* document_;
    int32_t state_ = kUninitialised;
    IStorage* storage_ = nullptr;
    CLSID classId_{};
    bool convertPending_ = false;
    IOleClientSite* site_ = nullptr;
    IOleAdviseHolder* advise_ = nullptr;
    std::string hostApplication_;
    std::string hostObject_;
    std::unique_ptr<InPlaceActivation> inPlace_;
    int32_t changes_ = 0; // the document's change listener
};

// The served drawing of a document that a container holds, or none.
ServedDrawing* EmbeddedDrawing(const Document* document) {
    auto found = ServedDrawings().find(document);
    return found != ServedDrawings().end() && found->second->IsEmbedded() ? found->second : nullptr;
}

bool SaveIfEmbedded(Document* document, OSErr& status) {
    ServedDrawing* served = EmbeddedDrawing(document);
    if (!served) return false;
    served->UpdateContainer();
    status = noErr;
    return true;
}

// Save As of an embedded drawing saves a copy: the drawing is saved as if untitled, then keeps
// its title, file, file type and modified flag.
bool SaveCopyAs(Document* document, OSErr& status) {
    if (!EmbeddedDrawing(document)) return false;
    const std::string title = document->GetTitle();
    std::unique_ptr<VwFileSpec> file =
        document->FileSpec() ? std::make_unique<VwFileSpec>(*document->FileSpec()) : nullptr;
    const uint32_t type = document->FileType();
    const bool modified = document->IsModified();
    document->SetFileSpec(nullptr);
    document->SetFileType(0);
    status = Doc_Save(document, false, Prefs_App().checkStructure != 0, 0);
    if (!Document_IsOpen(document)) return true;
    document->SetFileSpec(std::move(file));
    document->SetFileType(type);
    document->SetTitle(title);
    if (modified)
        document->SetModified();
    else
        document->ClearModified();
    return true;
}

// The File menu names the container while it holds the drawing: Close and Exit return to it,
// Save updates it and Save As saves a copy; otherwise the texts the menu had come back.
bool AdjustFileMenu(Document* document, Menu* file) {
    struct Item {
        uint16_t command;
        int16_t text;
        std::string kept;
    };
    static Item items[] = {{19, 150, {}}, {21, 151, {}}, {22, 152, {}}, {31, 153, {}}};
    static bool read = false;
    if (!file) return false;
    if (!read) {
        for (Item& item : items) item.kept = Menu_GetItemText(file, item.command);
        read = true;
    }
    ServedDrawing* served = EmbeddedDrawing(document);
    for (const Item& item : items) {
        if (!served) {
            if (item.command != 21) Menu_SetItemText(file, item.command, item.kept);
            continue;
        }
        std::string text;
        Rsrc_GetString(text, item.text);
        if (const size_t at = text.find("^0"); at != std::string::npos) text.replace(at, 2, served->ContainerObjectName());
        Menu_SetItemText(file, item.command, text);
    }
    return served != nullptr;
}

OSErr CloseCommand(Document* document) {
    if (ServedDrawing* served = EmbeddedDrawing(document)) {
        served->CloseEmbedded();
        return noErr;
    }
    return document ? DocWindow_CloseCommand(document->Port()) : noErr;
}

IUnknown* MakeServedDrawing() {
    Document* document = nullptr;
    if (Doc_New(&document, 2) != noErr || !document) return nullptr;
    auto* served = new ServedDrawing(document);
    served->AddRef();
    return static_cast<VwOleUnknown*>(served);
}

void QuitBySaveOption(uint32_t saveOption) {
    App_Quit(saveOption);
}

bool FrameShownOnce() {
    return AppState().firstShowDone;
}

void ShowFrame() {
    if (VwPort* frame = App_FramePort()) Wind_ShowHide(frame, true);
}

int32_t LaunchMode() {
    return OleServer::Instance().LaunchMode();
}
bool UserControl() {
    return OleServer::Instance().UserControl();
}
bool HoldsExternalLock() {
    return OleServer_ExternalLocks() > 0;
}
bool ClientsAlive() {
    return OleServer::Instance().ObjectCount() > 0 || OleServer::Instance().ServerLocks() > 0;
}

} // namespace

void OleServing_Install() {
    Automation_Install();
    OleServerHooks& hooks = OleServer_Hooks();
    hooks.quit = QuitBySaveOption;
    hooks.frameShownOnce = FrameShownOnce;
    hooks.exitUnderWay = App_QuitRequested;
    hooks.showFrame = ShowFrame;
    OleFactories_SetDocumentMaker(MakeServedDrawing);
    WordLink_Host().servedNames = [](Document& document, std::string& application, std::string& object) {
        const auto found = ServedDrawings().find(&document);
        return found != ServedDrawings().end() && found->second->HostNames(application, object);
    };
    // An object of the link is one of this program's documents when its identity is that
    // document's served object; nothing of a foreign object is assumed beyond QueryInterface.
    WordLink_Host().documentOf = [](IDispatch* object) -> Document* {
        OleRef<IUnknown> identity;
        if (!object || FAILED(object->QueryInterface(IID_IUnknown, identity.OutVoid())) || !identity) return nullptr;
        for (const auto& [document, served] : ServedDrawings())
            if (static_cast<IUnknown*>(static_cast<VwOleUnknown*>(served)) == identity.Get())
                return const_cast<Document*>(document);
        return nullptr;
    };
    InPlaceServing_Install();
    FileCommandServices& files = FileCommands_Services();
    files.launchMode = LaunchMode;
    files.userControl = UserControl;
    files.setUserControl = OleServer_SetUserControl;
    files.holdsExternalLock = HoldsExternalLock;
    files.releaseExternalLock = OleServer_UnlockApplication;
    files.clientsAlive = ClientsAlive;
    files.embeddingSave = SaveIfEmbedded;
    files.embeddingSaveCopyAs = SaveCopyAs;
    files.closeCommand = CloseCommand;
    MenuState_Services().adjustFileMenu = AdjustFileMenu;
    OleServer_AddFactory(new VwOleSkelvaneDocFactory);
    OleServer_AddFactory(new VwOleSkelvaneAppFactory);
}
