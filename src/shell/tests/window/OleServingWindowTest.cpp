// A drawing served to a container, made in the program's own process through the document
// factory, as a container's calls reach it (the platform carries SetData between processes only
// in part).
#include "shell/tests/window/ContextWindowFixture.h"

#include <ole2.h>

#include <cstring>
#include <string>

#include "document/selection/DrawingSelections.h"
#include "graphics/WordLink.h"
#include "ole/OleFactories.h"
#include "ole/OleRef.h"
#include "shell/OleServing.h"

namespace {

using ctxwin::ContextWindowTest;

HGLOBAL BlockOf(const std::string& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size() ? bytes.size() : 1);
    if (block) {
        if (!bytes.empty()) std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    return block;
}

CLIPFORMAT NativeFormat() {
    return static_cast<CLIPFORMAT>(RegisterClipboardFormatA("SVIF"));
}

std::string NativeData(IDataObject* data) {
    FORMATETC format{NativeFormat(), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (data->GetData(&format, &medium) != S_OK) return std::string();
    const std::string bytes(static_cast<const char*>(GlobalLock(medium.hGlobal)), GlobalSize(medium.hGlobal));
    GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);
    return bytes;
}

HRESULT Put(IDataObject* data, CLIPFORMAT format, const std::string& bytes) {
    FORMATETC asked{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = BlockOf(bytes);
    const HRESULT result = data->SetData(&asked, &medium, TRUE);
    if (result == DV_E_FORMATETC) ReleaseStgMedium(&medium); // a refused block stays the caller's
    return result;
}

// A container's site that answers nothing but its own identity.
class QuietSite final : public IOleClientSite {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = (iid == IID_IUnknown || iid == IID_IOleClientSite) ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE SaveObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }
};

// An automation object that answers IUnknown with another object's identity, as a proxy or an
// aggregate does; none: an object of its own.
class IdentityOf final : public IDispatch {
public:
    explicit IdentityOf(IUnknown* identity) : identity_(identity) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown && identity_) {
            identity_->AddRef();
            *out = identity_;
            return S_OK;
        }
        *out = (iid == IID_IUnknown || iid == IID_IDispatch) ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

private:
    IUnknown* identity_;
};

// A container's data advice: how often it heard that the data changed.
struct DataSink : IAdviseSink {
    int changes = 0;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IAdviseSink) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    void STDMETHODCALLTYPE OnDataChange(FORMATETC*, STGMEDIUM*) override { ++changes; }
    void STDMETHODCALLTYPE OnViewChange(DWORD, LONG) override {}
    void STDMETHODCALLTYPE OnRename(IMoniker*) override {}
    void STDMETHODCALLTYPE OnSave() override {}
    void STDMETHODCALLTYPE OnClose() override {}
};

} // namespace

// The container's names reach the word-processor link once the container has given them and a
// site; a drawing served to nobody has none. The link's objects are recognised by identity.
TEST_F(ContextWindowTest, ServedDrawingGivesTheWordProcessorLinkItsContainersNamesAndIdentity) {
    OleServing_Install();
    auto* factory = new VwOleSkelvaneDocFactory;
    factory->AddRef();
    OleRef<IUnknown> made;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, made.OutVoid()), S_OK);
    factory->Release();
    OleRef<IOleObject> object = made.As<IOleObject>(IID_IOleObject);
    ASSERT_TRUE(object);
    ASSERT_EQ(object->SetHostNames(L"Microsoft Word", L"Report.doc"), S_OK);
    Document* served = nullptr;
    for (Document* d = Document_First(); d; d = d->Next())
        if (d->GetTitle() == "Microsoft Word - Report.doc") served = d;
    ASSERT_NE(served, nullptr);
    ASSERT_NE(WordLink_Host().servedNames, nullptr);
    std::string application, name;
    EXPECT_FALSE(WordLink_Host().servedNames(*served, application, name)) << "no site yet";
    QuietSite site;
    ASSERT_EQ(object->SetClientSite(&site), S_OK);
    ASSERT_TRUE(WordLink_Host().servedNames(*served, application, name));
    EXPECT_EQ(application, "Microsoft Word");
    EXPECT_EQ(name, "Report.doc");
    Document own;
    EXPECT_FALSE(WordLink_Host().servedNames(own, application, name)) << "a document served to nobody";

    // The link's automation object of an embedded object is taken for the document whose served
    // object it is (by COM identity); any other object is none of the program's documents.
    ASSERT_NE(WordLink_Host().documentOf, nullptr);
    IdentityOf mine(made.Get()), foreign(nullptr);
    EXPECT_EQ(WordLink_Host().documentOf(&mine), served);
    EXPECT_EQ(WordLink_Host().documentOf(&foreign), nullptr);
    object->SetClientSite(nullptr);
    object->Close(OLECLOSE_NOSAVE);
}

// SetData replaces the drawing with interchange data; data that does not read leaves the drawing
// and its modified flag as they were instead of emptying it.
TEST_F(ContextWindowTest, ServedDrawingTakesInterchangeDataWholeOrNotAtAll) {
    Document* drawn = OneBond();
    ASSERT_NE(drawn, nullptr);
    SvAllObjects* all = Document_AllObjects(drawn);
    ASSERT_NE(all, nullptr);
    const std::string bond = all->InterchangeData();
    ASSERT_EQ(bond.substr(0, 8), "VjSV0100");

    OleServing_Install();
    auto* factory = new VwOleSkelvaneDocFactory;
    factory->AddRef();
    OleRef<IUnknown> made;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, made.OutVoid()), S_OK);
    factory->Release();
    OleRef<IDataObject> data = made.As<IDataObject>(IID_IDataObject);
    OleRef<IPersistStorage> persist = made.As<IPersistStorage>(IID_IPersistStorage);
    ASSERT_TRUE(data && persist);
    OleRef<ILockBytes> bytes;
    OleRef<IStorage> storage;
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.Out()), S_OK);
    ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                           storage.Out()),
              S_OK);
    ASSERT_EQ(persist->InitNew(storage.Get()), S_OK);
    const std::string empty = NativeData(data.Get());

    // The container's data advice hears of each change that took.
    DataSink sink;
    EXPECT_EQ(data->DUnadvise(1), E_FAIL) << "no advice before the first DAdvise";
    IEnumSTATDATA* advice = nullptr;
    EXPECT_EQ(data->EnumDAdvise(&advice), E_FAIL);
    FORMATETC native{NativeFormat(), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    DWORD connection = 0;
    ASSERT_EQ(data->DAdvise(&native, ADVF_NODATA, &sink, &connection), S_OK);

    EXPECT_EQ(Put(data.Get(), NativeFormat(), bond), S_OK);
    EXPECT_EQ(sink.changes, 1);
    // The objects get new ids with each read, so the data is compared by its size.
    const size_t filled = NativeData(data.Get()).size();
    EXPECT_GT(filled, empty.size());
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    // The same data again replaces the drawing: it does not double.
    EXPECT_EQ(Put(data.Get(), NativeFormat(), bond), S_OK);
    EXPECT_EQ(NativeData(data.Get()).size(), filled);
    // Data that breaks off, or is no interchange data at all, keeps what the drawing held.
    EXPECT_EQ(Put(data.Get(), NativeFormat(), bond.substr(0, bond.size() / 2)), E_FAIL);
    EXPECT_EQ(NativeData(data.Get()).size(), filled);
    EXPECT_EQ(Put(data.Get(), NativeFormat(), "no drawing"), E_FAIL);
    EXPECT_EQ(NativeData(data.Get()).size(), filled);
    EXPECT_EQ(sink.changes, 2) << "the failed reads changed nothing";
    EXPECT_EQ(data->DUnadvise(connection), S_OK);
    EXPECT_EQ(Put(data.Get(), NativeFormat(), bond), S_OK);
    EXPECT_EQ(sink.changes, 2);
    EXPECT_EQ(data->DUnadvise(connection), OLE_E_NOCONNECTION);
    // Another format is refused.
    EXPECT_EQ(Put(data.Get(), CF_TEXT, "abc"), DV_E_FORMATETC);

    // Its format list names the interchange format in global memory and in a stream.
    OleRef<IEnumFORMATETC> formats;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, formats.Out()), S_OK);
    FORMATETC got[3] = {};
    ULONG fetched = 0;
    EXPECT_EQ(formats->Next(3, got, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(got[0].cfFormat, NativeFormat());
    EXPECT_EQ(got[1].tymed, static_cast<DWORD>(TYMED_ISTREAM));
}

// A client that links to a file saves the served drawing into it and loads it into another: the
// class id and the dirty state answer once the drawing has been loaded or saved, a drawing that
// holds objects loads nothing more, and a save that is not remembered leaves the drawing bound to
// no file.
TEST_F(ContextWindowTest, ServedDrawingSavesToAFileAndLoadsFromIt) {
    Document* drawn = OneBond();
    ASSERT_NE(drawn, nullptr);
    const std::string bond = Document_AllObjects(drawn)->InterchangeData();
    OleServing_Install();
    auto* factory = new VwOleSkelvaneDocFactory;
    factory->AddRef();
    OleRef<IUnknown> first, second;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, first.OutVoid()), S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, second.OutVoid()), S_OK);
    factory->Release();
    OleRef<IDataObject> data = first.As<IDataObject>(IID_IDataObject);
    OleRef<IPersistFile> file = first.As<IPersistFile>(IID_IPersistFile);
    ASSERT_TRUE(data && file);
    ASSERT_EQ(Put(data.Get(), NativeFormat(), bond), S_OK);
    CLSID clsid{};
    EXPECT_EQ(file->GetClassID(&clsid), E_UNEXPECTED) << "neither loaded nor saved yet";
    EXPECT_EQ(file->IsDirty(), E_UNEXPECTED);

    wchar_t folder[MAX_PATH], path[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    swprintf(path, MAX_PATH, L"%lsserved-%lu.svx", folder, GetCurrentProcessId());
    ASSERT_EQ(file->Save(path, FALSE), S_OK);
    EXPECT_NE(GetFileAttributesW(path), INVALID_FILE_ATTRIBUTES);
    ASSERT_EQ(file->GetClassID(&clsid), S_OK);
    CLSID program{};
    ASSERT_EQ(first.As<IOleObject>(IID_IOleObject)->GetUserClassID(&program), S_OK);
    EXPECT_TRUE(IsEqualCLSID(clsid, program));
    EXPECT_EQ(file->IsDirty(), S_FALSE);
    LPOLESTR current = nullptr;
    EXPECT_EQ(file->GetCurFile(&current), S_FALSE) << "a save that is not remembered binds no file";
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(std::wstring(current), L".svx");
    CoTaskMemFree(current);

    OleRef<IPersistFile> other = second.As<IPersistFile>(IID_IPersistFile);
    OleRef<IDataObject> otherData = second.As<IDataObject>(IID_IDataObject);
    const size_t empty = NativeData(otherData.Get()).size();
    EXPECT_EQ(other->Load(nullptr, STGM_READ), E_INVALIDARG);
    ASSERT_EQ(other->Load(path, STGM_READ), S_OK);
    EXPECT_GT(NativeData(otherData.Get()).size(), empty) << "the bond came in";
    EXPECT_EQ(other->GetClassID(&clsid), S_OK);
    EXPECT_EQ(other->Load(path, STGM_READ), E_UNEXPECTED) << "a drawing that holds objects loads nothing more";
    DeleteFileW(path);
}
