// Objects that embedded-item tests hand to the system in place of another program: picture data
// as a drawing program offers it, and a tiny object class served from inside the test itself
// (registered for the test's run, never an outside server).
#pragma once

#include <windows.h>
#include <ole2.h>

#include <string>

namespace oletest {

// The picture: a black frame around a white inside with a filled black square in its middle,
// kWidth x kHeight pixels at 96 per inch, in hundredths of a millimetre as metafile pictures are.
constexpr int kWidth = 96, kHeight = 64;

// Records the picture in logical units of one pixel, painting back to front: each rectangle covers
// the one before, so the order matters. The centre square spans 36 to 60 across and 20 to 44 down,
// 24 units each way around the point (48, 32). The caller owns the returned handle.
inline HMETAFILE SquareMetafile() {
    // A null file name keeps the metafile in memory.
    HDC dc = CreateMetaFileW(nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    // The extents count only under a scalable mapping mode, which is not recorded here; the player
    // sets MM_ANISOTROPIC first and chooses the viewport.
    SetWindowExtEx(dc, kWidth, kHeight, nullptr);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 0, 0, kWidth, kHeight);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    // The inset of 6 leaves the black band that forms the frame, so pixel (2, 2) is black and (20,
    // 30) white.
    Rectangle(dc, 6, 6, kWidth - 6, kHeight - 6);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 36, 20, 60, 44);
    return CloseMetaFile(dc);
}

// Wraps a fresh metafile in the movable global block that TYMED_MFPICT calls for. Block and
// metafile both pass to the caller.
inline HGLOBAL MetafilePictBlock() {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
    auto* record = static_cast<METAFILEPICT*>(GlobalLock(block));
    record->mm = MM_ANISOTROPIC;
    // Multiplying before dividing matters in integer arithmetic: the width gives 96 * 2540 / 96 =
    // 2540 and the height 64 * 2540 / 96 = 1693, while 64 / 96 taken first would be 0.
    record->xExt = kWidth * 2540 / 96;
    record->yExt = kHeight * 2540 / 96;
    record->hMF = SquareMetafile();
    GlobalUnlock(block);
    return block;
}

// Picture data on the stack: a data object that offers the picture as a metafile picture only.
class PictureData final : public IDataObject {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IDataObject) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are constants because the object lives on the stack and must never delete itself.
    // That is why QueryInterface hands out the pointer without AddRef, and why the object has to
    // outlive every user of it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        // The format check is shared with QueryGetData, so a null or unsupported format leaves the
        // medium untouched.
        if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
        medium->tymed = TYMED_MFPICT;
        medium->hMetaFilePict = MetafilePictBlock();
        // With no release object named, the receiver frees the medium itself, so each call has to
        // build a new block.
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        // tymed is a bit mask: a request that lists several media is accepted as long as the
        // metafile picture is among them.
        return format && format->cfFormat == CF_METAFILEPICT && (format->tymed & TYMED_MFPICT)
                   ? S_OK
                   : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (out) out->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
};

// --- A tiny object class served by the test ------------------------------------------------

// {5C1D2E3F-4A5B-4C6D-8E9F-0A1B2C3D4E5F}
inline const CLSID kTinyClass = {
    0x5c1d2e3f, 0x4a5b, 0x4c6d, {0x8e, 0x9f, 0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f}};
constexpr COLORREF kTinyColour = RGB(0, 0, 255); // the object draws itself as a blue rectangle

// What the last object of the class saw from its container.
struct TinyLog {
    // Site and sink are stored without AddRef, so they may be used only while the container keeps
    // them alive.
    IOleClientSite* site = nullptr;
    IAdviseSink* sink = nullptr;
    std::wstring container;
    int verbs = 0;
    // Starts at something other than OLEIVERB_PRIMARY, which is 0, so that a verb that never ran
    // cannot pass for the primary one.
    LONG lastVerb = 1000;
    bool loaded = false;
    HRESULT saveResult = S_OK; // what saving answers (a full disk, say); S_OK saves
};
// One log is shared by all objects of the class, so a later object overwrites what an earlier one
// noted. TinyClassScope resets it.
inline TinyLog& Tiny() {
    static TinyLog log;
    return log;
}

// A heap object counted by reference that notes its container's calls in Tiny(). Its dirty flag is
// set by InitNew and DoVerb and cleared only by a completed Save, which is how a container can
// tell whether the stored bytes are current.
class TinyObject final : public IOleObject, public IViewObject2, public IPersistStorage {
public:
    explicit TinyObject(bool withView) : withView_(withView) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        // Each interface base has its own function table, so the casts choose the right one.
        // IUnknown always yields the IOleObject pointer, since COM compares that pointer to tell
        // whether two interfaces belong to one object.
        if (iid == IID_IUnknown || iid == IID_IOleObject) *out = static_cast<IOleObject*>(this);
        // Without a view both view interfaces are denied, which makes the object unusable for the
        // item: CreateNew then answers 0.
        if (withView_ && (iid == IID_IViewObject || iid == IID_IViewObject2))
            *out = static_cast<IViewObject2*>(this);
        if (iid == IID_IPersist || iid == IID_IPersistStorage) *out = static_cast<IPersistStorage*>(this);
        if (!*out) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is copied first because count_ is gone once the object has deleted itself.
        const ULONG left = --count_;
        if (left == 0) delete this;
        return left;
    }

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override {
        Tiny().site = site;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR container, LPCOLESTR) override {
        // A wstring cannot be assigned from a null pointer, so a missing name becomes an empty
        // one.
        Tiny().container = container ? container : L"";
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Close(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    // Every verb shows the object in a window of its own, as a server without in-place support
    // does, and counts as an edit of it.
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND, LPCRECT) override {
        ++Tiny().verbs;
        // Makes the next IsDirty answer S_OK, so a save after a verb has something to write.
        dirty_ = true;
        Tiny().lastVerb = verb;
        if (site) site->OnShowWindow(TRUE);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* out) override {
        *out = kTinyClass;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR* out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    // The size is fixed at 5080 x 2540 hundredths of a millimetre, which the item turns into a
    // frame 2880 twips wide and 1440 high.
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    // Two inches by one.
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD, SIZEL* out) override {
        *out = SIZEL{5080, 2540};
        return S_OK;
    }
    // There is a single sink slot: a second Advise replaces the first, and Unadvise empties it
    // whatever token it is given.
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink* sink, DWORD* connection) override {
        Tiny().sink = sink;
        *connection = 7;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override {
        Tiny().sink = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* status) override {
        *status = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IViewObject2
    HRESULT STDMETHODCALLTYPE Draw(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds,
                                   LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override {
        const RECT r{bounds->left, bounds->top, bounds->right, bounds->bottom};
        HBRUSH brush = CreateSolidBrush(kTinyColour);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unfreeze(DWORD) override { return E_NOTIMPL; }
    // Accepted but not kept, so GetAdvise reports no sink. The test announces view changes itself
    // through Tiny().sink.
    HRESULT STDMETHODCALLTYPE SetAdvise(DWORD, DWORD, IAdviseSink*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetAdvise(DWORD*, DWORD*, IAdviseSink** out) override {
        if (out) *out = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD, LONG, DVTARGETDEVICE*, LPSIZEL out) override {
        *out = SIZEL{5080, 2540};
        return S_OK;
    }

    // IPersistStorage: one stream of four bytes.
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* out) override {
        *out = kTinyClass;
        return S_OK;
    }
    // S_FALSE is also a success code, so callers must compare with S_OK rather than use SUCCEEDED.
    HRESULT STDMETHODCALLTYPE IsDirty() override { return dirty_ ? S_OK : S_FALSE; }
    HRESULT STDMETHODCALLTYPE InitNew(IStorage*) override {
        dirty_ = true;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Load(IStorage* storage) override {
        IStream* stream = nullptr;
        if (FAILED(storage->OpenStream(L"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream)))
            return STG_E_FILENOTFOUND;
        char bytes[4] = {};
        ULONG read = 0;
        stream->Read(bytes, 4, &read);
        stream->Release();
        // The length is passed because the array has no terminating zero. A short read or other
        // content counts as a failed load.
        Tiny().loaded = read == 4 && std::string(bytes, 4) == "tiny";
        return Tiny().loaded ? S_OK : STG_E_READFAULT;
    }
    HRESULT STDMETHODCALLTYPE Save(IStorage* storage, BOOL) override {
        // Fails before the storage is touched and leaves the object dirty, so the next save with
        // saveResult back at S_OK writes it.
        if (FAILED(Tiny().saveResult)) return Tiny().saveResult;
        IStream* stream = nullptr;
        // STGM_CREATE replaces an existing stream of that name, so the object can be saved into
        // the same storage repeatedly.
        if (FAILED(storage->CreateStream(L"Contents", STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                         &stream)))
            return STG_E_WRITEFAULT;
        stream->Write("tiny", 4, nullptr);
        stream->Release();
        dirty_ = false;
        return S_OK;
    }
    // Neither this nor HandsOffStorage has work to do, as no storage or stream pointer is kept
    // after Load or Save returns.
    HRESULT STDMETHODCALLTYPE SaveCompleted(IStorage*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE HandsOffStorage() override { return S_OK; }

private:
    // Private, so that an object can end only through Release.
    ~TinyObject() = default;
    ULONG count_ = 1;
    bool withView_;
    bool dirty_ = false;
};

// Lives inside TinyClassScope, not on its own, so its reference counts are constants too.
class TinyFactory final : public IClassFactory {
public:
    explicit TinyFactory(bool withView) : withView_(withView) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* object = new TinyObject(withView_);
        const HRESULT result = object->QueryInterface(iid, out);
        // Drops the creator's reference. On success the count went from 1 to 2 and is now 1, the
        // caller's; if the interface was refused it falls to 0 and the object is deleted, with the
        // out pointer still null.
        object->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    bool withView_;
};

// The tiny class registered with the system for the scope's life.
class TinyClassScope {
public:
    // OLE must already be initialized on this thread, which the test fixture's constructor sees
    // to. The log is cleared before registering, so nothing from an earlier test remains.
    explicit TinyClassScope(bool withView = true) : factory_(withView) {
        Tiny() = TinyLog{};
        registered_ = SUCCEEDED(
            CoRegisterClassObject(kTinyClass, &factory_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_));
    }
    ~TinyClassScope() {
        // Runs before factory_ is destroyed, so the system never holds a pointer to a dead
        // factory.
        if (registered_) CoRevokeClassObject(cookie_);
    }
    // The system holds the address of factory_, and a copy would revoke the same cookie a second
    // time.
    TinyClassScope(const TinyClassScope&) = delete;
    TinyClassScope& operator=(const TinyClassScope&) = delete;
    bool Registered() const { return registered_; }

private:
    TinyFactory factory_;
    DWORD cookie_ = 0;
    bool registered_ = false;
};

} // namespace oletest
