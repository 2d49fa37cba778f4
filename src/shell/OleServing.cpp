#include "shell/OleServing.h"

#include "app/AppPreferences.h"
#include "app/DocumentBinding.h"
#include "app/FrontWindow.h"
#include "app/MenuStateServices.h"
#include "clipboard/Clipboard.h"
#include "clipboard/CopyPaste.h"
#include "clipboard/DocumentWriter.h"
#include "clipboard/PictureScrap.h"
#include "clipboard/ScrapFormats.h"
#include "docio/DocumentReading.h"
#include "document/Document.h"
#include "document/OleTextCalls.h"
#include "document/SVDrawing.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "framework/AppFrame.h"
#include "framework/FileSpec.h"
#include "framework/PictureForms.h"
#include "framework/Port.h"
#include "framework/ResourceStrings.h"
#include "framework/Window.h"
#include "framework/portable/Stream.h"
#include "graphics/SVCrossReference.h"
#include "graphics/WordLink.h"
#include "ole/Menu.h"
#include "ole/OleBases.h"
#include "ole/OleContainerSites.h"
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
#include "shell/OlePasteContext.h"
#include "shell/SaveAs.h"

#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

class ServedDrawing;
// The served drawings by their documents.
std::map<const Document*, ServedDrawing*>& ServedDrawings() {
    static std::map<const Document*, ServedDrawing*> served;
    return served;
}

constexpr const wchar_t* kContentsStream = L"CONTENTS";
constexpr char kNativeFormatName[] = "SVIF";
constexpr const char* kUserTypeName = "VH Skelvane Drawing";

// The interchange bytes of all objects of the document's current drawing.
std::string DrawingBytes(Document* document) {
    SvAllObjects* all = Document_AllObjects(document);
    return all ? all->InterchangeData() : std::string();
}

// The embedding face of a document: what containers and clients reach through IOleObject,
// IDataObject, IPersistStorage, IPersistFile and the in-place interfaces. A document's served
// drawing is a part of its automation object (the outer unknown), which answers its
// QueryInterface, AddRef and Release, so that a container, a script and the program hold one
// object; the automation object owns it and deletes it when it goes itself. A drawing the
// document factory made for a container is an untitled document in an invisible window that
// closes when the client's last reference goes, and counts as one of the server's objects for as
// long as it lives. A snapshot has no outer unknown: it counts itself, holds a document of its
// own and closes it when its last reference goes. The persistent state is one "CONTENTS" stream
// in the container's storage holding the drawing as an interchange stream, written by the
// interchange writer itself whatever the clipboard preferences say (or in the clipboard kind of
// the outside class the container keeps the object as).
class ServedDrawing final : public VwOleUnknown,
                            public IPersistStorage,
                            public IDataObject,
                            public IOleObject,
                            private InPlaceServed {
public:
    // A snapshot (no outer, not counted) is held by the program's own clipboard or drag, not by a
    // client: it does not count among the server's objects, so a copy left on the clipboard does
    // not keep a program started for a container running once the container has let go.
    ServedDrawing(Document* document, IUnknown* outer, bool counted)
        : VwOleUnknown(outer), document_(document), counted_(counted) {
        if (counted_) OleServer::Instance().DocumentCreated();
        ServedDrawings()[document] = this;
        inPlace_ = std::make_unique<InPlaceActivation>(static_cast<InPlaceServed*>(this));
        // Every change of the drawing reaches the container's data advice.
        changeListener_ = document_->AddChangeListener([this](Document&) { NotifyDataChange(); });
        // After each edit of the user's (a press in the window, a command) the container learns
        // of the changed drawing: while in place it is asked for a rectangle of the new extent.
        changes_ = document_->AddChangeListener([this](Document&) { AskForExtent(); });
    }

    // After an edit that told no change listener (a key): when the drawing has changes its
    // container has not had, its data advice hears of them and, while it is active in place, the
    // container is asked for a rectangle of the new extent.
    void NotifyExtentChanged() {
        if (!Live() || !document_->IsModified()) return;
        NotifyDataChange();
        AskForExtent();
    }
    void AskForExtent() {
        try {
            if (Live() && document_->IsModified()) Notify(4);
        } catch (...) {
            // The container keeps the rectangle it gave.
        }
    }

    // A snapshot, held by the program's own clipboard or drag.
    bool IsSnapshot() const { return Outer() == nullptr; }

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
        if (iid == IID_IPersistFile) return static_cast<IPersistFile*>(&file_);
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
            const HRESULT read = ReadContents(storage, TypeForClass(stored));
            if (FAILED(read)) return read;
            classId_ = stored;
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
            // The class the container keeps the object as, unless it asked for the conversion
            // into the program's own.
            const CLSID& saved = convertPending_ ? kClsidSkelvaneDocument : classId_;
            if (target) written = SUCCEEDED(SaveToStorage(target, TypeForClass(saved)));
            if (convertPending_ && target) {
                Ole_WriteFmtUserTypeStgA(target, NativeFormat(), kUserTypeName);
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
        // The container's advise sinks learn that the object was saved, whoever asked for it.
        ++savesCompleted_;
        Notify(0);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE HandsOffStorage() override {
        if (state_ == kUninitialised || state_ == kHandsOff) return E_UNEXPECTED;
        Hold(nullptr);
        state_ = kHandsOff;
        return S_OK;
    }

    // IDataObject: the drawing as the program's interchange data (global memory, a stream, a
    // storage or a file), as an embedding source, an object descriptor, a metafile picture, an
    // enhanced metafile and in every format of the clipboard's copy list.
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (!format || !medium) return E_INVALIDARG;
        const HRESULT offered = QueryGetData(format);
        if (offered != S_OK) return offered == DV_E_DVASPECT ? offered : DV_E_FORMATETC;
        if (!Live()) return E_UNEXPECTED;
        const TYMED asked = static_cast<TYMED>(format->tymed);
        try {
            if (asked & TYMED_HGLOBAL) {
                HGLOBAL block = nullptr;
                const HRESULT rendered = RenderToGlobal(format->cfFormat, block);
                if (FAILED(rendered)) return rendered;
                return Serve(medium, TYMED_HGLOBAL, [&](STGMEDIUM& m) { m.hGlobal = block; });
            }
            if (asked & TYMED_ISTORAGE) {
                OleRef<IStorage> storage(OleStorage_CreateOnMemory(STGM_READWRITE | STGM_SHARE_EXCLUSIVE));
                if (!storage) return E_OUTOFMEMORY;
                WriteClassStg(storage.Get(), kClsidSkelvaneDocument);
                const HRESULT saved = SaveToStorage(storage.Get(), format->cfFormat);
                if (FAILED(saved)) return saved;
                return Serve(medium, TYMED_ISTORAGE, [&](STGMEDIUM& m) { m.pstg = storage.Detach(); });
            }
            if (asked & TYMED_ISTREAM) {
                OleRef<IStream> stream;
                if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.Out()))) return E_OUTOFMEMORY;
                const HRESULT written = WriteToIStream(stream.Get(), format->cfFormat);
                if (FAILED(written)) return written;
                return Serve(medium, TYMED_ISTREAM, [&](STGMEDIUM& m) { m.pstm = stream.Detach(); });
            }
            if ((asked & TYMED_MFPICT) && format->cfFormat == CF_METAFILEPICT) {
                HGLOBAL block = nullptr;
                const HRESULT rendered = RenderPicture(false, &block, nullptr);
                if (FAILED(rendered)) return rendered;
                return Serve(medium, TYMED_MFPICT, [&](STGMEDIUM& m) { m.hMetaFilePict = block; });
            }
            if ((asked & TYMED_ENHMF) && format->cfFormat == CF_ENHMETAFILE) {
                HENHMETAFILE picture = nullptr;
                const HRESULT rendered = RenderPicture(true, nullptr, &picture);
                if (FAILED(rendered)) return rendered;
                return Serve(medium, TYMED_ENHMF, [&](STGMEDIUM& m) { m.hEnhMetaFile = picture; });
            }
            if (asked & TYMED_FILE) {
                // The caller names the file; the drawing keeps its own.
                if (!medium->lpszFileName) return E_INVALIDARG;
                return SaveToFile(Narrow(medium->lpszFileName), false);
            }
        } catch (...) {
            return E_OUTOFMEMORY;
        }
        return DV_E_FORMATETC;
    }
    // Only the embedding source, into the caller's storage.
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* format, STGMEDIUM* medium) override {
        if (!format || !medium) return E_INVALIDARG;
        if (format->cfFormat != FormatOfType("EMBS") || !(format->tymed & TYMED_ISTORAGE) ||
            medium->tymed != TYMED_ISTORAGE || !medium->pstg)
            return DV_E_FORMATETC;
        if (!Live()) return E_UNEXPECTED;
        try {
            WriteClassStg(medium->pstg, kClsidSkelvaneDocument);
            return SaveToStorage(medium->pstg, NativeFormat());
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        if (!format) return E_INVALIDARG;
        if (!(format->dwAspect & DVASPECT_CONTENT)) return DV_E_DVASPECT;
        try {
            const std::vector<FORMATETC>* formats = Formats(DATADIR_GET);
            if (!formats) return E_OUTOFMEMORY;
            for (const FORMATETC& entry : *formats)
                if (entry.cfFormat == format->cfFormat && (entry.tymed & format->tymed)) return S_OK;
        } catch (...) {
            return E_OUTOFMEMORY;
        }
        return DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override {
        if (!in || !out) return E_INVALIDARG;
        *out = *in;
        out->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }
    // The drawing's contents replaced by data of a paste format in global memory (text up to its
    // first zero byte), a stream or a file. The new objects are read beside the old ones, which go
    // only when the whole read succeeded; a failed read leaves the drawing and its modified flag
    // as they were.
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override {
        if (!format || !medium) return E_INVALIDARG;
        if (!(format->dwAspect & DVASPECT_CONTENT)) return DV_E_FORMATETC;
        if (!Live()) return E_UNEXPECTED;
        HRESULT result = S_OK;
        try {
            const TypeCode type = TypeOfFormat(format->cfFormat, false);
            if (!type) return DV_E_FORMATETC;
            std::string bytes;
            if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal) {
                const SIZE_T size = GlobalSize(medium->hGlobal);
                const auto* at = static_cast<const char*>(GlobalLock(medium->hGlobal));
                if (!at) return E_OUTOFMEMORY;
                bytes.assign(at, size);
                GlobalUnlock(medium->hGlobal);
                if (type == TypeCode_Make("TEXT")) bytes.resize(std::char_traits<char>::length(bytes.c_str()));
            } else if (medium->tymed == TYMED_ISTREAM && medium->pstm) {
                const HRESULT read = Stream_ReadAll(medium->pstm, bytes);
                if (FAILED(read)) return read;
            } else if (medium->tymed == TYMED_FILE && medium->lpszFileName) {
                VwFileSpec file;
                file.SetPath(Narrow(medium->lpszFileName));
                if (const OSErr read = File_ReadAll(file, bytes); read != noErr) return read < 0 ? E_FAIL : read;
            } else {
                return DV_E_FORMATETC;
            }
            result = ReplaceContents(type, bytes, 1);
        } catch (...) {
            result = E_OUTOFMEMORY;
        }
        if (release) ReleaseStgMedium(medium);
        return result;
    }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        try {
            const std::vector<FORMATETC>* formats = Formats(direction);
            if (!formats) return E_OUTOFMEMORY;
            // The caller's enumerator holds the drawing for as long as it lives.
            auto* listed = new VwOleEnumFormatEtc(static_cast<IPersistStorage*>(this),
                                                  direction == DATADIR_GET ? 1 : 2);
            for (const FORMATETC& entry : *formats) listed->AddFormat(entry.cfFormat, entry.tymed);
            return listed->QueryInterface(IID_IEnumFORMATETC, reinterpret_cast<void**>(out));
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }
    // Data advice in the system's holder, made on the first DAdvise.
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override {
        if (!dataAdvise_) {
            const HRESULT made = CreateDataAdviseHolder(&dataAdvise_);
            if (FAILED(made)) return made;
        }
        return dataAdvise_->Advise(static_cast<IDataObject*>(this), format, flags, sink, connection);
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) override {
        return dataAdvise_ ? dataAdvise_->Unadvise(connection) : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** out) override {
        if (out) *out = nullptr;
        return dataAdvise_ ? dataAdvise_->EnumAdvise(out) : E_FAIL;
    }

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
    // A changed drawing goes back to the container first: always when asked to save if dirty,
    // after the user's yes when asked to prompt (cancel keeps the object open); a clean drawing
    // asks nothing.
    HRESULT STDMETHODCALLTYPE Close(DWORD saveOption) override {
        try {
            if (Live() && document_->IsModified()) {
                bool save = saveOption == OLECLOSE_SAVEIFDIRTY;
                if (saveOption == OLECLOSE_PROMPTSAVE) {
                    const int32_t answer = Document_AskSaveChanges(document_, 15);
                    if (answer == 2) return OLE_E_PROMPTSAVECANCELLED;
                    save = answer == 6;
                }
                if (save) UpdateContainer();
            }
        } catch (...) {
            return E_OUTOFMEMORY;
        }
        // The connections that the disconnection drops may be the last references: the object
        // stays whole until the call is over.
        AddRef();
        try {
            inPlace_->DeactivateInPlace();
        } catch (...) {
        }
        Hide();
        Notify(1);
        CoDisconnectObject(Identity(), 0);
        Release();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** out) override {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    // The data object's data pasted into the drawing as the clipboard's would be.
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject* data, BOOL, DWORD) override {
        if (!data) return E_INVALIDARG;
        if (!Live()) return E_UNEXPECTED;
        VwOlePasteContext* context = new (std::nothrow) VwOlePasteContext(data);
        if (!context) return E_OUTOFMEMORY;
        HRESULT result = E_OUTOFMEMORY;
        try {
            VwClipboard::Instance().PushPasteContext(context);
            try {
                SVDrawing* drawing = document_->CurrentDrawing();
                result = drawing && Document_Paste(drawing, 1, nullptr) ? S_OK : DV_E_FORMATETC;
            } catch (...) {
                result = E_OUTOFMEMORY;
            }
            VwClipboard::Instance().PopPasteContext();
        } catch (...) {
            result = E_OUTOFMEMORY;
        }
        VwReference::Release(context);
        return result;
    }
    // A snapshot of the whole drawing, which keeps its data when the drawing changes.
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject** out) override {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        try {
            *out = Live() ? DataObjectOf(document_, Document_AllObjects(document_)) : nullptr;
        } catch (...) {
            *out = nullptr;
        }
        return *out ? S_OK : E_FAIL;
    }

    // A snapshot of the selection: a new invisible document holding its objects, and the
    // selection's interchange data as it is now. Answers its data object; none when nothing could
    // be made.
    static IDataObject* DataObjectOf(Document* source, SvSelection* selection) {
        if (!source || !selection || selection->Members().empty()) return nullptr;
        std::string bytes = selection->InterchangeData();
        SvSVXScrapData scrap;
        scrap.SetData(bytes);
        Document* made = nullptr;
        // The snapshot's document is the user's no untitled document: the next one the user
        // makes takes the number it would have had.
        const int16_t untitled = Document_UntitledCounter();
        const OSErr status = Document_NewFromScrap(source, made, scrap);
        Document_UntitledCounter() = untitled;
        if (status != noErr || !made) return nullptr;
        made->ClearModified();
        const DRect twips = selection->Bounds();
        auto* snapshot = new ServedDrawing(made, nullptr, false);
        snapshot->AddRef();
        snapshot->snapshot_ = std::make_unique<std::string>(std::move(bytes));
        auto himetric = [](double v) { return static_cast<LONG>(static_cast<int32_t>(v) * 2540.0 / 1440.0 + 0.5); };
        snapshot->cachedBounds_ = RECT{himetric(twips.left), himetric(twips.top), himetric(twips.right),
                                       himetric(twips.bottom)};
        snapshot->hasCachedBounds_ = true;
        snapshot->dragPoint_ = POINTL{himetric(static_cast<int32_t>((twips.left + twips.right) / 2)),
                                      himetric(static_cast<int32_t>((twips.top + twips.bottom) / 2))};
        IDataObject* data = static_cast<IDataObject*>(snapshot);
        data->AddRef();
        snapshot->Release();
        return data;
    }
    // A drawing whose selection is one cross-reference follows it when it is opened, unless the
    // word-processor link is activating it to show a marker (which would follow it again).
    bool FollowSelectedReference() {
        if (!Live() || document_->InLinkActivation()) return false;
        SvLassoedOnly* selection = Document_Selection(document_);
        if (!selection || selection->Members().size() != 1) return false;
        auto* reference = dynamic_cast<SVCrossReference*>(*selection->Members().begin());
        if (!reference) return false;
        reference->GoToReference();
        return true;
    }
    // The primary and show verbs activate the drawing in place where the container's site
    // allows it; they, verb 1 and the open verb otherwise show the drawing's window.
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override {
        switch (verb) {
        case OLEIVERB_PRIMARY:
        case OLEIVERB_SHOW:
            TakeSnapshot();
            try {
                if (FollowSelectedReference()) return S_OK;
                if (Live() && inPlace_->ActivateInPlace()) return S_OK;
            } catch (...) {
                return E_OUTOFMEMORY;
            }
            return Show();
        case 1:
        case OLEIVERB_OPEN:
            TakeSnapshot();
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
        if (!(aspect & DVASPECT_CONTENT)) return E_FAIL;
        if (size && Live()) inPlace_->SetExtent(*size);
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
    // IPersistFile, for a client that links to a file: its own face, so that its class id and
    // dirty state follow its own loaded flag, set by Load and Save (nothing set it before, so
    // GetClassID and IsDirty always failed and a link could never be bound).
    class PersistFile final : public IPersistFile {
    public:
        explicit PersistFile(ServedDrawing& owner) : owner_(owner) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override { return owner_.QueryInterface(iid, out); }
        ULONG STDMETHODCALLTYPE AddRef() override { return owner_.AddRef(); }
        ULONG STDMETHODCALLTYPE Release() override { return owner_.Release(); }
        HRESULT STDMETHODCALLTYPE GetClassID(CLSID* out) override {
            if (!out) return E_POINTER;
            if (!loaded_) return E_UNEXPECTED;
            *out = kClsidSkelvaneDocument;
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE IsDirty() override {
            if (!loaded_) return E_UNEXPECTED;
            return owner_.Live() && owner_.document_->IsModified() ? S_OK : S_FALSE;
        }
        HRESULT STDMETHODCALLTYPE Load(LPCOLESTR name, DWORD) override {
            if (!name) return E_INVALIDARG;
            try {
                const HRESULT result = owner_.LoadFromFile(Narrow(name));
                if (SUCCEEDED(result)) loaded_ = true;
                return result;
            } catch (...) {
                return E_OUTOFMEMORY;
            }
        }
        HRESULT STDMETHODCALLTYPE Save(LPCOLESTR name, BOOL remember) override {
            try {
                const HRESULT result = owner_.SaveToFile(name ? Narrow(name) : std::string(), !name || remember);
                if (SUCCEEDED(result)) loaded_ = true;
                return result;
            } catch (...) {
                return E_OUTOFMEMORY;
            }
        }
        HRESULT STDMETHODCALLTYPE SaveCompleted(LPCOLESTR) override { return S_OK; }
        HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR* out) override {
            if (!out) return E_POINTER;
            *out = nullptr;
            const VwFileSpec* spec = owner_.Live() ? owner_.document_->FileSpec() : nullptr;
            const std::string path = spec ? spec->GetFullPath() : std::string();
            const std::string text = path.empty() ? ".svx" : path;
            const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
            if (n <= 0) return E_FAIL;
            auto* wide = static_cast<LPOLESTR>(CoTaskMemAlloc(static_cast<SIZE_T>(n) * sizeof(wchar_t)));
            if (!wide) return E_OUTOFMEMORY;
            MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide, n);
            *out = wide;
            return path.empty() ? S_FALSE : S_OK;
        }

    private:
        ServedDrawing& owner_;
        bool loaded_ = false;
    };

    // Only into an empty drawing: the file's objects are read in, its type by its extension.
    HRESULT LoadFromFile(const std::string& path) {
        if (!Live()) return E_UNEXPECTED;
        SVDrawing* drawing = document_->CurrentDrawing();
        if (!drawing || drawing->CountObjects() > 0) return E_UNEXPECTED;
        VwFileSpec spec;
        spec.SetPath(path);
        if (spec.SetTypeFromExtension() != noErr) return E_OUTOFMEMORY;
        return Document_OpenFile(document_, spec, true, 0, true) == noErr ? S_OK : STG_E_READFAULT;
    }

    // To the file named (none: the document's own), in the file's type. Unless remembered, the
    // document keeps its own file, title and modified flag.
    HRESULT SaveToFile(const std::string& path, bool remember) {
        if (!Live()) return E_UNEXPECTED;
        VwFileSpec spec;
        if (path.empty()) {
            if (!document_->FileSpec() || document_->FileSpec()->GetFullPath().empty()) return E_UNEXPECTED;
            spec = *document_->FileSpec();
        } else {
            spec.SetPath(path);
            if (spec.SetTypeFromExtension() != noErr) return E_OUTOFMEMORY;
        }
        const bool wasModified = document_->IsModified();
        // What the write binds the document to is set aside and comes back when not remembered.
        const std::string title = document_->GetTitle();
        std::unique_ptr<VwFileSpec> own =
            document_->FileSpec() ? std::make_unique<VwFileSpec>(*document_->FileSpec()) : nullptr;
        SvAllObjects* all = Document_AllObjects(document_);
        const OSErr status = Doc_WriteFile(document_, all, spec.GetTypeCode(), spec, false, 0, 0);
        if (remember && status == noErr) {
            document_->SetFileSpec(std::make_unique<VwFileSpec>(spec));
            document_->ClearModified();
        } else {
            document_->SetFileSpec(std::move(own));
            document_->SetTitle(title);
            if (wasModified) document_->SetModified();
        }
        return status == noErr ? S_OK : STG_E_WRITEFAULT;
    }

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

    // The drawing in its own window in the frame: the container hears that the window is shown,
    // then is asked to show the object, and the frame comes to the front.
    HRESULT Show() {
        if (!Live()) return E_UNEXPECTED;
        // The window the user was working in gives way: its edit and hover end.
        if (VwPort* front = Doc_GetFrontWindow(); front && front != document_->Port()) DocWindow_DeactivateFront(front);
        if (DocWindow_ChangeKind(document_, kWindowDocument, document_->GetTitle().c_str()) != noErr)
            return E_OUTOFMEMORY;
        if (VwPort* port = document_->Port()) Wind_Show(port);
        VwPort* frame = App_FramePort();
        if (frame && frame->window && IsIconic(frame->window))
            ShowWindow(frame->window, SW_RESTORE); // maximised again when it was
        else if (frame)
            Wind_ShowHide(frame, true);
        Notify(5);
        Notify(7);
        if (frame && frame->window) {
            SetForegroundWindow(frame->window);
            SetFocus(frame->window);
        }
        return S_OK;
    }

public:
    // The drawing as the container opened it: kept when a verb opens or shows it.
    void TakeSnapshot() {
        if (!Live()) return;
        try {
            revert_ = DrawingBytes(document_);
            hasRevert_ = true;
        } catch (...) {
            // Revert keeps the earlier state.
        }
    }
    // Revert: the drawing goes back to how the container opened it, unmodified; without such a
    // state nothing changes.
    OSErr RestoreSnapshot() {
        if (!Live() || !hasRevert_) return noErr;
        SVDrawing* drawing = document_->CurrentDrawing();
        if (!drawing) return noErr;
        {
            ReadUndoSuspension suspended(*document_);
            const int32_t before = drawing->CountObjects();
            if (const OSErr read = Document_ReadSVXBytes(drawing, revert_, kReadKeepPositions); read != noErr) {
                Drawing_RemoveObjectsSince(*drawing, before);
                return read;
            }
            Drawing_RemoveObjectsBefore(*drawing, before);
        }
        document_->DropOffscreenPort();
        Notify(4);
        document_->ClearModified();
        if (VwPort* port = document_->Port(); port && port->window) InvalidateRect(port->window, nullptr, FALSE);
        return noErr;
    }

    // The container holds the drawing: it gave a client site.
    bool IsEmbedded() const { return site_ != nullptr; }
    // The container's name for the object, from its last SetHostNames.
    const std::string& ContainerObjectName() const { return hostObject_; }
    // Save while embedded: the drawing goes to the container instead of into a file.
    void UpdateContainer() {
        const int32_t completed = savesCompleted_;
        Notify(3);
        Notify(4);
        // Once: a container that saved the object through SaveCompleted has told its sinks.
        if (savesCompleted_ == completed) Notify(0);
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
                Notify(6);
                Notify(1);
                Hide(false);
            }
        } catch (...) {
            // The container keeps what it had.
        }
        Release();
    }

    // The document is going: the drawing serves none from now on (each call answers
    // E_UNEXPECTED), and a document made later at the same place is none of its.
    void Unbind() {
        if (const auto found = ServedDrawings().find(document_); found != ServedDrawings().end() && found->second == this)
            ServedDrawings().erase(found);
        if (document_) {
            document_->RemoveChangeListener(changes_);
            if (changeListener_ >= 0) document_->RemoveChangeListener(changeListener_);
        }
        changes_ = 0;
        changeListener_ = -1;
        document_ = nullptr;
    }

    // The owner's end of an aggregated drawing (its count is the owner's).
    static void Delete(ServedDrawing* drawing) { delete drawing; }
    IUnknown* IdentityOfServed() { return Identity(); }

    // The container's connections to the drawing go (its calls fail from then on).
    void Disconnect() { CoDisconnectObject(Identity(), 0); }

private:
    void Hide(bool tell = true) {
        if (!Live() || !document_->Port() || document_->Port()->windowKind == kWindowInvisible) return;
        DocWindow_ChangeKind(document_, kWindowInvisible, document_->GetTitle().c_str());
        if (tell) Notify(6);
        // The frame goes with the last window shown: another drawing a container opened keeps it.
        if (!OleServer::Instance().UserControl() && !AnyDocumentShown())
            if (VwPort* frame = App_FramePort()) Wind_ShowHide(frame, false);
    }
    static bool AnyDocumentShown() {
        for (Document* document = Document_First(); document; document = document->Next())
            if (VwPort* port = document->Port(); port && port->windowKind == kWindowDocument && port->window &&
                                                 IsWindowVisible(port->window))
                return true;
        return false;
    }

    // What the in-place activation asks of the drawing.
    IUnknown* Identity() override { return Outer() ? Outer() : static_cast<VwOleUnknown*>(this); }
    IOleClientSite* ClientSite() override { return site_; }
    Document* ServedDocument() override { return Live() ? document_ : nullptr; }
    RECT BaseBounds() override {
        if (hasCachedBounds_) return cachedBounds_;
        return Live() ? BoundsHimetric() : RECT{};
    }
    const std::string& ContainerAppName() const override { return hostApplication_; }
    HRESULT ShowOwnWindow() override { return Show(); }
    // The container told of a save (0), the object's close (1), a save request (3), a change of
    // contents or extent (4), the window shown (5) or hidden (6), or asked to show the object (7).
    void Notify(int32_t kind) override {
        switch (kind) {
        case 0:
            if (advise_) advise_->SendOnSave();
            break;
        case 1:
            if (advise_) advise_->SendOnClose();
            break;
        case 3:
            if (site_) site_->SaveObject();
            break;
        case 4:
            inPlace_->ChangedExtent();
            break;
        case 5:
        case 6:
            if (site_) site_->OnShowWindow(kind == 5);
            break;
        case 7:
            if (site_) site_->ShowObject();
            break;
        default:
            break;
        }
    }

    static CLIPFORMAT FormatOfType(TypeCode type) {
        return static_cast<CLIPFORMAT>(VwClipboard::Instance().FormatOf(type));
    }
    static CLIPFORMAT FormatOfType(const char (&type)[5]) { return FormatOfType(TypeCode_Make(type)); }
    // The program's interchange data, under the one name the clipboard registers for it.
    static CLIPFORMAT NativeFormat() { return FormatOfType(kNativeFormatName); }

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
        if (Live() && changeListener_ >= 0) document_->RemoveChangeListener(changeListener_);
        if (dataAdvise_) dataAdvise_->Release();
        try {
            // A snapshot's document is its own; a served document's is the user's or its
            // automation object's, which closes it.
            if (IsSnapshot() && Live()) DocWindow_Close(document_);
        } catch (...) {
            // The window is gone with the program in any case; the count below still goes.
        }
        if (counted_) OleServer::Instance().DocumentDestroyed();
    }

    bool Live() const { return document_ && Document_IsOpen(document_); }

    void Hold(IStorage* storage) {
        if (storage) storage->AddRef();
        if (storage_) storage_->Release();
        storage_ = storage;
    }

    // The "CONTENTS" stream of the storage in the format (the embedding source stands for the
    // program's own).
    HRESULT SaveToStorage(IStorage* storage, CLIPFORMAT format) {
        OleRef<IStream> stream;
        const HRESULT made = storage->CreateStream(kContentsStream, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE,
                                                   0, 0, stream.Out());
        if (FAILED(made)) return made;
        return WriteToIStream(stream.Get(), format);
    }

    HRESULT WriteToIStream(IStream* stream, CLIPFORMAT format) {
        std::string bytes;
        const HRESULT made = FormatBytes(TypeOfFormat(format, true), bytes);
        if (FAILED(made)) return made;
        VwOleStream out(stream);
        return out.Write(bytes.data(), static_cast<uint32_t>(bytes.size())) == noErr ? S_OK : STG_E_WRITEFAULT;
    }

    // The drawing's data of a type code. The interchange data comes from the interchange writer
    // itself whatever the clipboard preferences say (a snapshot answers the bytes it was made
    // with); any other type from the clipboard's copy lists.
    HRESULT FormatBytes(TypeCode type, std::string& bytes) {
        if (type == TypeCode_Make("EMBS")) type = TypeCode_Make(kNativeFormatName);
        if (type == TypeCode_Make(kNativeFormatName)) {
            if (snapshot_) {
                bytes = *snapshot_;
                return S_OK;
            }
            if (!Live()) return E_UNEXPECTED;
            bytes = DrawingBytes(document_);
            return S_OK;
        }
        if (!Live()) return E_UNEXPECTED;
        SvAllObjects* all = Document_AllObjects(document_);
        if (!all) return E_UNEXPECTED;
        for (const bool text : {false, true}) {
            std::unique_ptr<ScrapList> list = ScrapList_Copy(text);
            SvScrapData* scrap = list->FindByKind(type);
            if (!scrap) continue;
            VwOutStreamString out(bytes);
            const OSErr written = scrap->WriteToStream(&out, *all);
            VwReference::Release(scrap);
            return written == noErr ? S_OK : E_FAIL;
        }
        return DV_E_FORMATETC;
    }

    // The type code registered for a clipboard format among the fixed ones and those of the
    // copy lists (getting) or the paste list (setting); 0 for a format of none of them.
    static TypeCode TypeOfFormat(CLIPFORMAT format, bool get) {
        if (!format) return 0;
        for (const TypeCode fixed : {TypeCode_Make(kNativeFormatName), TypeCode_Make("EMBS"), TypeCode_Make("OBJD"),
                                     TypeCode_Make("PICT"), TypeCode_Make("ENMF")})
            if (get && FormatOfType(fixed) == format) return fixed;
        std::vector<std::unique_ptr<ScrapList>> lists;
        if (get) {
            lists.push_back(ScrapList_Copy(false));
            lists.push_back(ScrapList_Copy(true));
        } else {
            lists.push_back(ScrapList_Paste());
        }
        for (const auto& list : lists)
            for (SvScrapData* scrap : list->Members())
                if (VwClipboard::Instance().FormatOf(scrap->TypeCode()) == format) return scrap->TypeCode();
        return 0;
    }

    // The formats of a direction, listed on first use and kept: the program's own data in every
    // medium, for getting the embedding source, the object descriptor and both pictures, then
    // each format of the copy list (its single-atom and text formats when the drawing is one
    // labelled atom or one text) or of the paste list, in global memory.
    const std::vector<FORMATETC>* Formats(DWORD direction) {
        const bool get = direction == DATADIR_GET;
        std::vector<FORMATETC>& held = formats_[get ? 0 : 1];
        if (!held.empty()) return &held;
        std::vector<FORMATETC> listed;
        auto add = [&](CLIPFORMAT format, DWORD media) {
            if (format) listed.push_back(FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, media});
        };
        for (const DWORD media : {TYMED_HGLOBAL, TYMED_ISTREAM, TYMED_ISTORAGE, TYMED_FILE}) add(NativeFormat(), media);
        if (get) {
            add(FormatOfType("EMBS"), TYMED_ISTORAGE);
            add(FormatOfType("OBJD"), TYMED_HGLOBAL);
            add(CF_METAFILEPICT, TYMED_MFPICT);
            add(CF_ENHMETAFILE, TYMED_ENHMF);
        }
        bool single = false;
        if (get && Live())
            if (SvAllObjects* all = Document_AllObjects(document_)) single = all->SingleLabeledAtom() || all->SingleText();
        std::unique_ptr<ScrapList> list = get ? ScrapList_Copy(single) : ScrapList_Paste();
        for (SvScrapData* scrap : list->Members())
            add(static_cast<CLIPFORMAT>(VwClipboard::Instance().FormatOf(scrap->TypeCode())), TYMED_HGLOBAL);
        held = std::move(listed);
        return &held;
    }

    // The object descriptor, or the format's data in a new block.
    HRESULT RenderToGlobal(CLIPFORMAT format, HGLOBAL& block) {
        if (format == FormatOfType("OBJD")) {
            const RECT bounds = BaseBounds();
            block = ObjectDescriptor_Create(kClsidSkelvaneDocument, DVASPECT_CONTENT,
                                            SIZEL{bounds.right - bounds.left, bounds.bottom - bounds.top},
                                            POINTL{dragPoint_.x - bounds.left, dragPoint_.y - bounds.top}, 1,
                                            kUserTypeName, nullptr);
            return block ? S_OK : E_OUTOFMEMORY;
        }
        std::string bytes;
        const HRESULT made = FormatBytes(TypeOfFormat(format, true), bytes);
        if (FAILED(made)) return made;
        block = GlobalAlloc(GMEM_MOVEABLE, bytes.size() ? bytes.size() : 1);
        if (!block) return E_OUTOFMEMORY;
        if (void* at = GlobalLock(block)) {
            if (!bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());
            GlobalUnlock(block);
        }
        return S_OK;
    }

    // A picture of all objects of the drawing as a metafile-picture block or an enhanced metafile.
    HRESULT RenderPicture(bool enhanced, HGLOBAL* block, HENHMETAFILE* metafile) {
        if (!Live()) return E_UNEXPECTED;
        SvAllObjects* all = Document_AllObjects(document_);
        if (!all) return E_OUTOFMEMORY;
        VwPict* picture = nullptr;
        ScrapList comments;
        if (Selection_RenderPicture(*all, &picture, comments, true, 0) != noErr || !picture) {
            Picture_Dispose(picture);
            return E_OUTOFMEMORY;
        }
        bool made = false;
        if (enhanced) {
            // The enhanced metafile's frame is the drawing's extent, as GetExtent reports it (with
            // the space beside the drawing while it is active in place).
            const RECT bounds = inPlace_->Bounds();
            double extent[4] = {0, 0, (bounds.bottom - bounds.top) * 1440.0 / 2540.0,
                                (bounds.right - bounds.left) * 1440.0 / 2540.0};
            double* own = picture->extent;
            const uint8_t owned = picture->ownsExtent;
            picture->extent = extent;
            picture->ownsExtent = 0;
            made = (*metafile = Picture_ToEnhMetaFile(picture)) != nullptr;
            picture->extent = own;
            picture->ownsExtent = owned;
        } else
            made = (*block = Picture_ToMetaFilePict(picture)) != nullptr;
        Picture_Dispose(picture);
        // The metafile picture tells the container the drawing's extent (with the space beside
        // the drawing while it is active in place), as GetExtent does.
        if (made && !enhanced)
            if (auto* record = static_cast<METAFILEPICT*>(GlobalLock(*block))) {
                const RECT bounds = inPlace_->Bounds();
                record->xExt = bounds.right - bounds.left;
                record->yExt = bounds.bottom - bounds.top;
                GlobalUnlock(*block);
            }
        return made ? S_OK : E_OUTOFMEMORY;
    }

    // The served medium's kind and its data; no release object.
    template <class Fill> static HRESULT Serve(STGMEDIUM* medium, TYMED kind, Fill fill) {
        *medium = STGMEDIUM{};
        medium->tymed = kind;
        fill(*medium);
        return S_OK;
    }

    static std::string Narrow(LPCOLESTR name) {
        const int n = WideCharToMultiByte(CP_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
        std::string text(n > 0 ? static_cast<size_t>(n) : 1, '\0');
        if (n > 0) WideCharToMultiByte(CP_ACP, 0, name, -1, text.data(), n, nullptr, nullptr);
        text.resize(std::strlen(text.c_str()));
        return text;
    }

    // The whole file; its status.
    static OSErr File_ReadAll(VwFileSpec& file, std::string& bytes) {
        if (const OSErr opened = file.Open(); opened != noErr) return opened;
        uint32_t size = 0;
        OSErr status = file.GetSize(size);
        if (status == noErr) {
            bytes.assign(size, '\0');
            if (size) status = file.ReadRaw(bytes.data(), size);
        }
        const OSErr closed = file.Close();
        return status != noErr ? status : closed;
    }

    // The "CONTENTS" stream of the storage read in the clipboard format (0: a class that no
    // reader takes); nothing half-read stays behind.
    HRESULT ReadContents(IStorage* storage, CLIPFORMAT format) {
        if (!Live()) return E_UNEXPECTED;
        const TypeCode type = TypeOfFormat(format, false);
        if (!type) return DV_E_FORMATETC;
        OleRef<IStream> stream;
        const HRESULT opened = storage->OpenStream(kContentsStream, nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, 0,
                                                   stream.Out());
        if (FAILED(opened)) return opened;
        std::string bytes;
        const HRESULT read = Stream_ReadAll(stream.Get(), bytes);
        if (FAILED(read)) return read;
        return ReplaceContents(type, bytes, 0);
    }

    // The clipboard format of the "CONTENTS" stream of an object of the class: the program's
    // interchange data for its own class, the clipboard kind the program has for an outside
    // program's class (sketch, molfile, the DARC-F1 kinds); 0 for any other class.
    static CLIPFORMAT TypeForClass(const CLSID& clsid) {
        struct Kind {
            const CLSID* clsid;
            TypeCode type;
        };
        static constexpr Kind kinds[] = {
            {&kClsidSkelvaneDocument, TypeCode_Make(kNativeFormatName)},
            {&kClsidOutsideSketch, TypeCode_Make("swsD")},
            {&kClsidOutsideMolFile, TypeCode_Make("swsC")},
            {&kClsidDarcF1GraphicData, TypeCode_Make("F1GD")},
            {&kClsidDarcF1GraphicQuery, TypeCode_Make("F1GQ")},
            {&kClsidDarcF1MoleculeData, TypeCode_Make("F1MD")},
            {&kClsidDarcF1MoleculeQuery, TypeCode_Make("F1MQ")},
        };
        for (const Kind& kind : kinds)
            if (IsEqualCLSID(clsid, *kind.clsid)) return FormatOfType(kind.type);
        return 0;
    }

    // The interchange data through its reader, any other type through the paste list's reader
    // with the insert mode.
    HRESULT ReplaceContents(TypeCode type, const std::string& bytes, int16_t mode) {
        SVDrawing* drawing = document_->CurrentDrawing();
        if (!drawing) return E_UNEXPECTED;
        ReadUndoSuspension suspended(*document_);
        const int32_t before = drawing->CountObjects();
        OSErr read = noErr;
        if (type == TypeCode_Make(kNativeFormatName)) {
            read = Document_ReadSVXBytes(drawing, bytes, kReadKeepPositions);
        } else {
            std::unique_ptr<ScrapList> list = ScrapList_Paste();
            SvScrapData* scrap = list->FindByKind(type);
            if (!scrap) return DV_E_FORMATETC;
            VwInStreamPtr in(bytes.data(), static_cast<uint32_t>(bytes.size()));
            read = scrap->InsertFromStream(drawing, &in, mode);
            VwReference::Release(scrap);
        }
        if (read != noErr) {
            Drawing_RemoveObjectsSince(*drawing, before);
            return E_FAIL;
        }
        Drawing_RemoveObjectsBefore(*drawing, before);
        document_->ClearModified();
        NotifyDataChange();
        return S_OK;
    }

    void NotifyDataChange() {
        if (dataAdvise_) dataAdvise_->SendOnDataChange(static_cast<IDataObject*>(this), 0, 0);
    }

    Document* document_;
    // A snapshot's interchange data from when it was made, its bounds then (HIMETRIC) and the
    // point inside it that its object descriptor reports; none, unset and (0, 0) when served.
    std::unique_ptr<std::string> snapshot_;
    bool counted_ = true;
    RECT cachedBounds_{};
    bool hasCachedBounds_ = false;
    POINTL dragPoint_{};
    // The drawing as a container opened it, which Revert goes back to; empty until then.
    std::string revert_;
    bool hasRevert_ = false;
    std::vector<FORMATETC> formats_[2];
    int32_t state_ = kUninitialised;
    int32_t savesCompleted_ = 0;
    IStorage* storage_ = nullptr;
    CLSID classId_{};
    bool convertPending_ = false;
    IOleClientSite* site_ = nullptr;
    IOleAdviseHolder* advise_ = nullptr;
    IDataAdviseHolder* dataAdvise_ = nullptr;
    int32_t changeListener_ = -1;
    std::string hostApplication_;
    std::string hostObject_;
    std::unique_ptr<InPlaceActivation> inPlace_;
    PersistFile file_{*this};
    int32_t changes_ = 0; // the document's change listener
};

// The served drawing of a document that a container holds, or none.
ServedDrawing* EmbeddedDrawing(const Document* document) {
    auto found = ServedDrawings().find(document);
    return found != ServedDrawings().end() && found->second->IsEmbedded() ? found->second : nullptr;
}

bool RevertEmbedded(Document* document, OSErr& status) {
    ServedDrawing* served = EmbeddedDrawing(document);
    if (!served) return false;
    status = served->RestoreSnapshot();
    return true;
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

// Quitting while a container holds the drawing: the container gets the changed drawing, learns
// that the window went and that the object closed, loses its connection to it, and the drawing
// closes without asking (its changes are the container's now). False when no container holds it
// or it could not be closed, so that the quit closes it as any other document.
bool CloseForQuit(Document* document, OSErr& status) {
    ServedDrawing* served = EmbeddedDrawing(document);
    if (!served) return false;
    served->CloseEmbedded();
    if (!Document_IsOpen(document)) return true;
    served->Disconnect();
    if (Document_IsOpen(document)) {
        document->ClearModified();
        DocWindow_Close(document);
    }
    status = noErr;
    if (Document_IsOpen(document)) return false;
    // The served object outlives the document while the container holds it: a document made
    // later at the same place is not the container's.
    if (const auto found = ServedDrawings().find(document); found != ServedDrawings().end() && found->second == served)
        ServedDrawings().erase(found);
    return true;
}

OSErr CloseCommand(Document* document) {
    if (ServedDrawing* served = EmbeddedDrawing(document)) {
        served->CloseEmbedded();
        return noErr;
    }
    return document ? DocWindow_CloseCommand(document->Port()) : noErr;
}

// A new drawing for a container: the document's automation object with the document's own
// reference, so that the container's last release closes it.
IUnknown* MakeServedDrawing() {
    Document* document = nullptr;
    if (Doc_New(&document, 2) != noErr || !document) return nullptr;
    // A new drawing is yet to be saved into the container's storage: a container that saves only
    // changed objects would otherwise keep a storage without contents, which no Load can read.
    document->SetModified();
    IUnknown* made = Automation_ServeDocument(document);
    if (!made && Document_IsOpen(document)) DocWindow_Close(document);
    return made;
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

// Copy: a snapshot of the selection goes on the OLE clipboard, which asks it for each format
// when a program pastes. When OLE cannot be had or the clipboard refuses the object, the copy
// goes the system clipboard's way (every format put at once).
OSErr CopyThroughOle(Document* document) {
    if (!document || !Ole_EnsureInitialized()) return paramErr;
    IDataObject* data = OleDoc_DataObjectOfSelection(document, Document_Selection(document));
    if (!data) return memFullErr;
    auto* context = new (std::nothrow) VwOlePasteContext(data);
    data->Release();
    if (!context) return memFullErr;
    VwClipboard& clipboard = VwClipboard::Instance();
    OSErr status = clipboard.SetOleClipboardObject(context);
    if (status == noErr && !context->IsCurrentClipboard()) {
        clipboard.SetAsClipboard(); // forgets the refused object
        status = memFullErr;
    }
    VwReference::Release(context);
    return status;
}

// Paste from another program's data object on the OLE clipboard.
VwPasteContext* PasteContextOver(IDataObject* data) {
    return new (std::nothrow) VwOlePasteContext(data);
}

} // namespace

void OleDoc_NotifyExtentChanged(Document* document) {
    const auto found = ServedDrawings().find(document);
    if (found != ServedDrawings().end() && found->second) found->second->NotifyExtentChanged();
}

IDataObject* OleDoc_DataObjectOfSelection(Document* document, SvSelection* selection) {
    try {
        return ServedDrawing::DataObjectOf(document, selection);
    } catch (...) {
        return nullptr;
    }
}

VwOleUnknown* OleServing_MakeServed(Document* document, IUnknown* outer, bool counted) {
    if (!document || !outer || ServedDrawings().count(document)) return nullptr;
    return new (std::nothrow) ServedDrawing(document, outer, counted);
}

void* OleServing_InterfaceOf(VwOleUnknown* served, REFIID iid) {
    if (!served || IsEqualIID(iid, IID_IUnknown)) return nullptr;
    return served->InterfaceFor(iid);
}

bool OleServing_Serves(REFIID iid) {
    for (REFIID served : {IID_IOleObject, IID_IDataObject, IID_IPersist, IID_IPersistStorage, IID_IPersistFile,
                          IID_IOleWindow, IID_IOleInPlaceObject, IID_IOleInPlaceActiveObject})
        if (IsEqualIID(iid, served)) return true;
    return false;
}

void OleServing_Unbind(VwOleUnknown* served) {
    if (served) static_cast<ServedDrawing*>(served)->Unbind();
}

void OleServing_DeleteServed(VwOleUnknown* served) {
    if (served) ServedDrawing::Delete(static_cast<ServedDrawing*>(served));
}

bool OleServing_IsSnapshotDocument(const Document* document) {
    const auto found = ServedDrawings().find(document);
    return found != ServedDrawings().end() && found->second->IsSnapshot();
}

void OleServing_Install() {
    Automation_Install();
    static bool closingHeard = false;
    if (!closingHeard) {
        closingHeard = true;
        // A closing document serves none from then on, whoever closes it (a snapshot's document
        // too, while the clipboard still holds the snapshot): otherwise its entry stayed, and a
        // document made later at the same address was refused a served face.
        Document_AddClosingListener([](Document& document) {
            if (const auto found = ServedDrawings().find(&document); found != ServedDrawings().end())
                found->second->Unbind();
        });
    }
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
            if (served->IdentityOfServed() == identity.Get()) return const_cast<Document*>(document);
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
    files.embeddingRevert = RevertEmbedded;
    files.embeddingSaveCopyAs = SaveCopyAs;
    files.closeCommand = CloseCommand;
    files.embeddingCloseForQuit = CloseForQuit;
    MenuState_Services().adjustFileMenu = AdjustFileMenu;
    Clipboard_Ole().copy = CopyThroughOle;
    Clipboard_Ole().context = PasteContextOver;
    OleServer_AddFactory(new VwOleSkelvaneDocFactory);
    OleServer_AddFactory(new VwOleSkelvaneAppFactory);
}
