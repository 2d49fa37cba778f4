// A drawing served to a container, made in the program's own process through the document
// factory, as a container's calls reach it (the platform carries SetData between processes only
// in part).
#include "shell/tests/window/ContextWindowFixture.h"

#include <ole2.h>

#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "clipboard/Clipboard.h"
#include "clipboard/CopyPaste.h"
#include "framework/Picture.h"
#include "framework/PictureForms.h"
#include "framework/Port.h"
#include "framework/tests/PortTestSupport.h"
#include "ole/OleServer.h"
#include "document/selection/DrawingSelections.h"
#include "graphics/SVCrossReference.h"
#include "graphics/WordLink.h"
#include "ole/GuidText.h"
#include "ole/OleFactories.h"
#include "ole/OleIds.h"
#include "ole/OleRef.h"
#include "app/FileCommandServices.h"
#include "app/FrontWindow.h"
#include "shell/FileCommands.h"
#include "shell/OlePasteContext.h"
#include "shell/AutomationModel.h"
#include "shell/AutomationSupport.h"
#include "shell/OleServing.h"
#include "shell/tests/window/WindowTestSupport.h"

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

// The clipboard's one name for the program's interchange data.
// The data object's data of the format (the program's interchange data by default) in global
// memory; empty when it gives none.
std::string DataBytes(IDataObject* data, CLIPFORMAT asked = NativeFormat()) {
    FORMATETC format{asked, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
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
    int saves = 0;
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
    void STDMETHODCALLTYPE OnSave() override { ++saves; }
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

    // The document's automation object answers the embedding interfaces of its served object;
    // a document of the user's gets its embedding face on the first request for one, and is the
    // link's document by the same identity, without a container's names.
    ISkelvaneDocument* automation = Automation_DocumentObject(served);
    ASSERT_NE(automation, nullptr);
    for (REFIID iid : {IID_IOleObject, IID_IDataObject, IID_IPersistStorage}) {
        OleRef<IUnknown> asked, direct;
        ASSERT_EQ(automation->QueryInterface(iid, asked.OutVoid()), S_OK);
        ASSERT_EQ(made->QueryInterface(iid, direct.OutVoid()), S_OK);
        EXPECT_EQ(asked.Get(), direct.Get()) << "the served object's own interface";
    }
    automation->Release();
    Document* plain = NewWindow();
    ASSERT_NE(plain, nullptr);
    ISkelvaneDocument* user = Automation_DocumentObject(plain);
    ASSERT_NE(user, nullptr);
    OleRef<IOleObject> face;
    ASSERT_EQ(user->QueryInterface(IID_IOleObject, face.OutVoid()), S_OK);
    OleRef<IUnknown> identity = face.As<IUnknown>(IID_IUnknown);
    EXPECT_EQ(identity.Get(), static_cast<IUnknown*>(user));
    IdentityOf theirs(identity.Get());
    EXPECT_EQ(WordLink_Host().documentOf(&theirs), plain);
    EXPECT_FALSE(WordLink_Host().servedNames(*plain, application, name));
    face.Reset();
    identity.Reset();
    user->Release();
    EXPECT_TRUE(Document_IsOpen(plain)) << "the user's document stays when the client lets go";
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
    EXPECT_EQ(persist->IsDirty(), S_OK) << "a new drawing is yet to be saved";
    const std::string empty = DataBytes(data.Get());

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
    const size_t filled = DataBytes(data.Get()).size();
    EXPECT_GT(filled, empty.size());
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    // The same data again replaces the drawing: it does not double.
    EXPECT_EQ(Put(data.Get(), NativeFormat(), bond), S_OK);
    EXPECT_EQ(DataBytes(data.Get()).size(), filled);
    // Data that breaks off, or is no interchange data at all, keeps what the drawing held.
    EXPECT_EQ(Put(data.Get(), NativeFormat(), bond.substr(0, bond.size() / 2)), E_FAIL);
    EXPECT_EQ(DataBytes(data.Get()).size(), filled);
    EXPECT_EQ(Put(data.Get(), NativeFormat(), "no drawing"), E_FAIL);
    EXPECT_EQ(DataBytes(data.Get()).size(), filled);
    EXPECT_EQ(sink.changes, 2) << "the failed reads changed nothing";
    EXPECT_EQ(data->DUnadvise(connection), S_OK);
    EXPECT_EQ(Put(data.Get(), NativeFormat(), bond), S_OK);
    EXPECT_EQ(sink.changes, 2);
    EXPECT_EQ(data->DUnadvise(connection), OLE_E_NOCONNECTION);
    // A format of none of the paste formats is refused, and its block stays the caller's.
    EXPECT_EQ(Put(data.Get(), static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Nobody's Format")), "abc"),
              DV_E_FORMATETC);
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
    const size_t empty = DataBytes(otherData.Get()).size();
    EXPECT_EQ(other->Load(nullptr, STGM_READ), E_INVALIDARG);
    ASSERT_EQ(other->Load(path, STGM_READ), S_OK);
    EXPECT_GT(DataBytes(otherData.Get()).size(), empty) << "the bond came in";
    EXPECT_EQ(other->GetClassID(&clsid), S_OK);
    EXPECT_EQ(other->Load(path, STGM_READ), E_UNEXPECTED) << "a drawing that holds objects loads nothing more";
    DeleteFileW(path);
}

namespace {

// A served drawing made by the document factory, as a container gets it.
OleRef<IUnknown> NewServedDrawing() {
    OleServing_Install();
    auto* factory = new VwOleSkelvaneDocFactory;
    factory->AddRef();
    OleRef<IUnknown> made;
    factory->CreateInstance(nullptr, IID_IUnknown, made.OutVoid());
    factory->Release();
    return made;
}

FORMATETC Asked(CLIPFORMAT format, DWORD media, DWORD aspect = DVASPECT_CONTENT) {
    return FORMATETC{format, nullptr, aspect, -1, media};
}

std::string StreamBytes(IStream* stream) {
    std::string bytes;
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    char block[512];
    ULONG read = 0;
    while (stream->Read(block, sizeof block, &read) == S_OK && read > 0) bytes.append(block, read);
    return bytes;
}

std::string ContentsOf(IStorage* storage) {
    OleRef<IStream> stream;
    if (FAILED(storage->OpenStream(L"CONTENTS", nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, 0, stream.Out())))
        return "<no CONTENTS>";
    return StreamBytes(stream.Get());
}

// Another program's data object: one block of bytes under one format in global memory.
class BlockData final : public IDataObject {
public:
    BlockData(CLIPFORMAT format, std::string bytes) : format_(format), bytes_(std::move(bytes)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = (iid == IID_IUnknown || iid == IID_IDataObject) ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++count); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--count); }
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
        *medium = STGMEDIUM{};
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = BlockOf(bytes_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        return format->cfFormat == format_ && (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    LONG count = 1;

private:
    CLIPFORMAT format_;
    std::string bytes_;
};

Document* DocumentTitled(const std::string& title) {
    for (Document* d = Document_First(); d; d = d->Next())
        if (d->GetTitle() == title) return d;
    return nullptr;
}

} // namespace

// The served drawing lists its own data in four media, the embedding source, the object
// descriptor and both pictures before the clipboard's formats, and serves each format in the
// media it lists it in and no other.
TEST_F(ContextWindowTest, ServedDrawingServesEveryFormatItLists) {
    Document* drawn = OneBond();
    ASSERT_NE(drawn, nullptr);
    const std::string bond = Document_AllObjects(drawn)->InterchangeData();
    OleRef<IUnknown> made = NewServedDrawing();
    ASSERT_TRUE(made);
    OleRef<IDataObject> data = made.As<IDataObject>(IID_IDataObject);
    ASSERT_TRUE(data);
    ASSERT_EQ(Put(data.Get(), NativeFormat(), bond), S_OK);
    const std::string native = DataBytes(data.Get());
    ASSERT_EQ(native.substr(0, 8), "VjSV0100");

    OleRef<IEnumFORMATETC> formats;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, formats.Out()), S_OK);
    FORMATETC got[64] = {};
    ULONG listed = 0;
    EXPECT_EQ(formats->Next(64, got, &listed), S_FALSE);
    ASSERT_GT(listed, 8u) << "the clipboard's formats follow";
    const CLIPFORMAT embed = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Embed Source"));
    const CLIPFORMAT descriptor = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Object Descriptor"));
    const struct {
        CLIPFORMAT format;
        DWORD media;
    } head[] = {{NativeFormat(), TYMED_HGLOBAL},   {NativeFormat(), TYMED_ISTREAM},   {NativeFormat(), TYMED_ISTORAGE},
                {NativeFormat(), TYMED_FILE},      {embed, TYMED_ISTORAGE},           {descriptor, TYMED_HGLOBAL},
                {CF_METAFILEPICT, TYMED_MFPICT},   {CF_ENHMETAFILE, TYMED_ENHMF}};
    for (size_t i = 0; i < std::size(head); ++i) {
        EXPECT_EQ(got[i].cfFormat, head[i].format) << i;
        EXPECT_EQ(got[i].tymed, head[i].media) << i;
        EXPECT_EQ(got[i].dwAspect, static_cast<DWORD>(DVASPECT_CONTENT));
        EXPECT_EQ(got[i].lindex, -1);
    }
    for (ULONG i = 8; i < listed; ++i) EXPECT_EQ(got[i].tymed, static_cast<DWORD>(TYMED_HGLOBAL)) << i;
    // Three left: five asked fetch three; several asked with no fetched count are refused.
    ASSERT_EQ(formats->Reset(), S_OK);
    ASSERT_EQ(formats->Skip(listed - 3), S_OK);
    ULONG fetched = 0;
    EXPECT_EQ(formats->Next(5, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 3u);
    EXPECT_EQ(formats->Next(2, got, nullptr), E_POINTER);
    // Setting takes the program's own data in its four media and the paste formats.
    OleRef<IEnumFORMATETC> settable;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_SET, settable.Out()), S_OK);
    ULONG set = 0;
    settable->Next(64, got, &set);
    ASSERT_GT(set, 4u);
    EXPECT_EQ(got[3].tymed, static_cast<DWORD>(TYMED_FILE));
    EXPECT_NE(got[4].cfFormat, embed) << "no embedding source to set";

    FORMATETC asked = Asked(NativeFormat(), TYMED_ISTREAM);
    EXPECT_EQ(data->QueryGetData(&asked), S_OK);
    asked = Asked(NativeFormat(), TYMED_GDI);
    EXPECT_EQ(data->QueryGetData(&asked), DV_E_FORMATETC);
    asked = Asked(NativeFormat(), TYMED_HGLOBAL, DVASPECT_ICON);
    EXPECT_EQ(data->QueryGetData(&asked), DV_E_DVASPECT);
    STGMEDIUM medium{};
    asked = Asked(CF_METAFILEPICT, TYMED_ENHMF);
    EXPECT_EQ(data->GetData(&asked, &medium), DV_E_FORMATETC) << "listed, but not in that medium";
    asked = Asked(CF_ENHMETAFILE, TYMED_MFPICT);
    EXPECT_EQ(data->GetData(&asked, &medium), DV_E_FORMATETC);

    // The pictures.
    asked = Asked(CF_METAFILEPICT, TYMED_MFPICT);
    ASSERT_EQ(data->GetData(&asked, &medium), S_OK);
    EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_MFPICT));
    const auto* record = static_cast<const METAFILEPICT*>(GlobalLock(medium.hMetaFilePict));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mm, MM_ANISOTROPIC);
    EXPECT_GT(record->xExt, 0);
    EXPECT_NE(record->hMF, nullptr);
    GlobalUnlock(medium.hMetaFilePict);
    ReleaseStgMedium(&medium);
    asked = Asked(CF_ENHMETAFILE, TYMED_ENHMF);
    ASSERT_EQ(data->GetData(&asked, &medium), S_OK);
    EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_ENHMF));
    ENHMETAHEADER header{};
    EXPECT_GT(GetEnhMetaFileHeader(medium.hEnhMetaFile, sizeof header, &header), 0u);
    ReleaseStgMedium(&medium);

    // The object descriptor: 52 bytes and the user type name twice.
    asked = Asked(descriptor, TYMED_HGLOBAL);
    ASSERT_EQ(data->GetData(&asked, &medium), S_OK);
    const size_t name = std::strlen("VH Skelvane Drawing") + 1;
    EXPECT_EQ(GlobalSize(medium.hGlobal), 52 + 2 * name * sizeof(wchar_t));
    const auto* object = static_cast<const OBJECTDESCRIPTOR*>(GlobalLock(medium.hGlobal));
    CLSID program{};
    made.As<IOleObject>(IID_IOleObject)->GetUserClassID(&program);
    EXPECT_TRUE(IsEqualCLSID(object->clsid, program));
    EXPECT_GT(object->sizel.cx, 0);
    EXPECT_GT(object->sizel.cy, 0);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(reinterpret_cast<const char*>(object) +
                                                            object->dwFullUserTypeName)),
              L"VH Skelvane Drawing");
    GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);

    // The program's data in a stream, in a storage and through the embedding source.
    asked = Asked(NativeFormat(), TYMED_ISTREAM);
    ASSERT_EQ(data->GetData(&asked, &medium), S_OK);
    EXPECT_EQ(StreamBytes(medium.pstm).size(), native.size());
    ReleaseStgMedium(&medium);
    asked = Asked(NativeFormat(), TYMED_ISTORAGE);
    ASSERT_EQ(data->GetData(&asked, &medium), S_OK);
    EXPECT_EQ(ContentsOf(medium.pstg).size(), native.size());
    CLSID stored{};
    ReadClassStg(medium.pstg, &stored);
    EXPECT_TRUE(IsEqualCLSID(stored, program));
    ReleaseStgMedium(&medium);
    asked = Asked(embed, TYMED_ISTORAGE);
    ASSERT_EQ(data->GetData(&asked, &medium), S_OK);
    EXPECT_EQ(ContentsOf(medium.pstg).substr(0, 8), "VjSV0100");
    ReleaseStgMedium(&medium);
    OleRef<ILockBytes> bytes;
    OleRef<IStorage> storage;
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.Out()), S_OK);
    ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                           storage.Out()),
              S_OK);
    STGMEDIUM here{};
    here.tymed = TYMED_ISTORAGE;
    here.pstg = storage.Get();
    asked = Asked(embed, TYMED_ISTORAGE);
    ASSERT_EQ(data->GetDataHere(&asked, &here), S_OK);
    EXPECT_EQ(ContentsOf(storage.Get()).size(), native.size());
    asked = Asked(NativeFormat(), TYMED_ISTORAGE);
    EXPECT_EQ(data->GetDataHere(&asked, &here), DV_E_FORMATETC) << "only the embedding source goes here";

    // A file that the caller names gets the drawing; the drawing stays bound to none.
    wchar_t folder[MAX_PATH], path[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    swprintf(path, MAX_PATH, L"%lsformats-%lu.svx", folder, GetCurrentProcessId());
    medium = STGMEDIUM{};
    medium.lpszFileName = path;
    asked = Asked(NativeFormat(), TYMED_FILE);
    ASSERT_EQ(data->GetData(&asked, &medium), S_OK);
    EXPECT_NE(GetFileAttributesW(path), INVALID_FILE_ATTRIBUTES);
    LPOLESTR current = nullptr;
    EXPECT_EQ(made.As<IPersistFile>(IID_IPersistFile)->GetCurFile(&current), S_FALSE);
    CoTaskMemFree(current);
    // And the same file sets the drawing again.
    medium.tymed = TYMED_FILE;
    EXPECT_EQ(data->SetData(&asked, &medium, FALSE), S_OK);
    EXPECT_EQ(DataBytes(data.Get()).size(), native.size());
    DeleteFileW(path);
    made.As<IOleObject>(IID_IOleObject)->Close(OLECLOSE_NOSAVE);
}

// A snapshot handed out for the clipboard keeps the data of its moment when the drawing changes;
// another drawing initialised from it takes its objects through the paste code. Text set on a
// drawing ends at its first zero byte.
TEST_F(ContextWindowTest, SnapshotKeepsItsDataAndInitialisesAnotherDrawing) {
    Document* drawn = OneBond();
    ASSERT_NE(drawn, nullptr);
    const std::string bond = Document_AllObjects(drawn)->InterchangeData();
    OleRef<IUnknown> made = NewServedDrawing();
    OleRef<IOleObject> object = made.As<IOleObject>(IID_IOleObject);
    OleRef<IDataObject> data = made.As<IDataObject>(IID_IDataObject);
    ASSERT_TRUE(object && data);
    OleRef<IDataObject> empty;
    EXPECT_EQ(object->GetClipboardData(0, empty.Out()), E_FAIL) << "an empty drawing has nothing to give";
    EXPECT_EQ(object->GetClipboardData(0, nullptr), E_INVALIDARG);
    ASSERT_EQ(Put(data.Get(), NativeFormat(), bond), S_OK);
    OleRef<IDataObject> snapshot;
    ASSERT_EQ(object->GetClipboardData(0, snapshot.Out()), S_OK);
    ASSERT_TRUE(snapshot);
    const std::string taken = DataBytes(snapshot.Get());
    EXPECT_EQ(taken, DataBytes(data.Get())) << "the drawing's data at the moment of the snapshot";
    // The drawing changes: it now holds a caption as well.
    std::string text(100, 'X');
    text.replace(0, 9, "CCOCCOCCO");
    text[9] = '\0';
    ASSERT_EQ(Put(data.Get(), CF_TEXT, text), S_OK);
    const std::string changed = DataBytes(data.Get());
    EXPECT_NE(changed, taken);
    EXPECT_NE(changed.find("CCOCCOCCO"), std::string::npos);
    EXPECT_EQ(changed.find("XXX"), std::string::npos) << "the text ends at its zero byte";
    EXPECT_EQ(DataBytes(snapshot.Get()), taken);
    FORMATETC descriptor = Asked(static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Object Descriptor")), TYMED_HGLOBAL);
    STGMEDIUM medium{};
    ASSERT_EQ(snapshot->GetData(&descriptor, &medium), S_OK);
    const auto* record = static_cast<const OBJECTDESCRIPTOR*>(GlobalLock(medium.hGlobal));
    EXPECT_GT(record->pointl.x, 0) << "the point inside the object is its centre";
    EXPECT_LT(record->pointl.x, record->sizel.cx);
    GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);

    // Another drawing initialised from the snapshot's data holds the bond.
    OleRef<IUnknown> other = NewServedDrawing();
    OleRef<IOleObject> otherObject = other.As<IOleObject>(IID_IOleObject);
    OleRef<IDataObject> otherData = other.As<IDataObject>(IID_IDataObject);
    const size_t before = DataBytes(otherData.Get()).size();
    ASSERT_EQ(otherObject->InitFromData(snapshot.Get(), TRUE, 0), S_OK);
    EXPECT_GT(DataBytes(otherData.Get()).size(), before);
    BlockData nothing(static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Nobody's Format")), "abc");
    EXPECT_EQ(otherObject->InitFromData(&nothing, TRUE, 0), DV_E_FORMATETC);
    EXPECT_EQ(nothing.count, 1) << "the paste source let go of the data object";
    snapshot.Reset();
    otherObject->Close(OLECLOSE_NOSAVE);
    object->Close(OLECLOSE_NOSAVE);
}

// Copy puts a snapshot of the selection on the OLE clipboard: the clipboard's data object gives
// the selection's interchange data, the snapshot counts as none of the server's objects (a copy
// left there keeps no program running), and Paste in another window reads it back as the bond.
TEST_F(ContextWindowTest, CopyGoesThroughTheOleClipboardAndPastesBack) {
    OleServing_Install();
    Document* drawn = OneBond();
    ASSERT_NE(drawn, nullptr);
    Document_EditCommand(drawn, 54); // Select All
    const std::string selected = Document_Selection(drawn)->InterchangeData();
    const int32_t objects = OleServer::Instance().ObjectCount();
    ASSERT_EQ(Document_EditCommand(drawn, 51), noErr); // Copy
    EXPECT_EQ(OleServer::Instance().ObjectCount(), objects) << "the snapshot is no client's object";
    OleRef<IDataObject> clipboard;
    ASSERT_EQ(OleGetClipboard(clipboard.Out()), S_OK);
    EXPECT_EQ(DataBytes(clipboard.Get()), selected);
    ASSERT_NE(VwClipboard::Instance().OleClipboardObject(), nullptr) << "the program's own data object";

    Document* other = NewWindow();
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(Document_EditCommand(other, 52), noErr); // Paste
    EXPECT_EQ(Count(other, SVObjectKind::Bond), 1u);
    EXPECT_EQ(Count(other, SVObjectKind::Atom), 2u);
    // The clipboard keeps the data without the program's object once the program lets go.
    VwClipboard::Instance().FlushOleClipboard();
    EXPECT_EQ(VwClipboard::Instance().OleClipboardObject(), nullptr);
    EXPECT_TRUE(IsClipboardFormatAvailable(NativeFormat()));
}

// A copy's snapshot document closed by someone else (a Close All, the end of a run) leaves no
// entry behind: a document made later at the same address still gets its served face.
TEST_F(ContextWindowTest, ClosingASnapshotsDocumentLeavesNoServedEntry) {
    OleServing_Install();
    Document* drawn = OneBond();
    ASSERT_NE(drawn, nullptr);
    Document_EditCommand(drawn, 54); // Select All
    ASSERT_EQ(Document_EditCommand(drawn, 51), noErr); // Copy
    Document* snapshot = nullptr;
    for (Document* d = Document_First(); d; d = d->Next())
        if (OleServing_IsSnapshotDocument(d)) snapshot = d;
    ASSERT_NE(snapshot, nullptr);
    DocWindow_Close(snapshot);
    EXPECT_FALSE(OleServing_IsSnapshotDocument(snapshot)) << "the closed document's entry is gone";
    for (int i = 0; i < 8; ++i) {
        OleRef<IUnknown> made = NewServedDrawing();
        OleRef<IOleObject> object = made.As<IOleObject>(IID_IOleObject);
        ASSERT_TRUE(object) << "drawing " << i;
        object->Close(OLECLOSE_NOSAVE);
    }
    VwClipboard::Instance().FlushOleClipboard();
}

// The invisible document a copy keeps for the clipboard takes the title of the user's next
// untitled document, but it is none of the user's documents: automation's Documents neither counts
// it nor finds it, by that title, by position or in its enumeration, and its window is none of the
// frame's document windows that the Window menu lists. The user's document of that title is the
// one found.
TEST_F(ContextWindowTest, ACopysSnapshotIsNoneOfTheUsersDocuments) {
    OleServing_Install();
    Document* drawn = OneBond();
    ASSERT_NE(drawn, nullptr);
    Document_EditCommand(drawn, 54); // Select All
    OleRef<ISkelvaneDocuments> documents;
    *documents.Out() = Automation_DocumentsCollection();
    ASSERT_TRUE(documents);
    LONG before = 0;
    ASSERT_EQ(documents->get_Count(&before), S_OK);
    ASSERT_EQ(Document_EditCommand(drawn, 51), noErr); // Copy
    Document* snapshot = nullptr;
    for (Document* d = Document_First(); d; d = d->Next())
        if (OleServing_IsSnapshotDocument(d)) snapshot = d;
    ASSERT_NE(snapshot, nullptr) << "the clipboard's data object keeps a document";
    const std::string title = snapshot->GetTitle();

    LONG after = 0;
    ASSERT_EQ(documents->get_Count(&after), S_OK);
    EXPECT_EQ(after, before);
    const auto item = [&](VARIANT index) {
        OleRef<IDispatch> found;
        const HRESULT hr = documents->Item(&index, found.Out());
        VariantClear(&index);
        return hr == S_OK ? Automation_DocumentOf(found.Get()) : nullptr;
    };
    const auto byTitle = [&] {
        VARIANT v;
        VariantInit(&v);
        V_VT(&v) = VT_BSTR;
        V_BSTR(&v) = SysAllocString(std::wstring(title.begin(), title.end()).c_str());
        return item(v);
    };
    VARIANT first;
    VariantInit(&first);
    V_VT(&first) = VT_I4;
    V_I4(&first) = 1;
    EXPECT_EQ(item(first), drawn) << "the newest of the user's documents comes first";
    EXPECT_EQ(byTitle(), nullptr) << "no user's document has the title yet";
    OleRef<IUnknown> all;
    ASSERT_EQ(documents->get__NewEnum(all.Out()), S_OK);
    OleRef<IEnumVARIANT> each = all.As<IEnumVARIANT>(IID_IEnumVARIANT);
    VARIANT v;
    ULONG got = 0;
    LONG listed = 0;
    while (each->Next(1, &v, &got) == S_OK && got == 1) {
        EXPECT_NE(Automation_DocumentOf(V_DISPATCH(&v)), snapshot);
        ++listed;
        VariantClear(&v);
    }
    EXPECT_EQ(listed, after);

    Document* next = NewWindow();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetTitle(), title) << "the user's next untitled document takes the same number";
    EXPECT_EQ(byTitle(), next);
    // The Window menu lists the document windows of the frame's window area, where the snapshot's
    // window is not.
    HWND area = App_MdiClient();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(GetParent(next->Port()->window), area);
    EXPECT_NE(GetParent(snapshot->Port()->window), area);
}

// The paste source over another program's data object: each type through its registered format,
// text up to its first zero byte, the drop point once the drop target gave it.
TEST_F(ContextWindowTest, PasteContextReadsAnOutsideDataObject) {
    BlockData text(CF_TEXT, std::string("abc\0more", 8));
    auto* context = new VwOlePasteContext(&text);
    EXPECT_EQ(text.count, 2);
    EXPECT_TRUE(context->HasFormat(TypeCode_Make("TEXT")));
    EXPECT_FALSE(context->HasFormat(TypeCode_Make("SVIF")));
    EXPECT_FALSE(context->HasFormat(TypeCode_Make("PICT"))) << "no metafile picture offered";
    EXPECT_EQ(context->GetData(TypeCode_Make("TEXT")), "abc");
    EXPECT_EQ(context->GetData(TypeCode_Make("SVIF")), "");
    EXPECT_EQ(context->GetPicture(), nullptr);
    Point point{};
    EXPECT_FALSE(context->GetDropPoint(point));
    context->SetDropPoint(Point{12, 34});
    ASSERT_TRUE(context->GetDropPoint(point));
    EXPECT_EQ(point.v, 12);
    EXPECT_EQ(point.h, 34);
    EXPECT_FALSE(context->IsCurrentClipboard());
    VwReference::Release(context);
    EXPECT_EQ(text.count, 1);
}

namespace {

// A packed 24-bit bitmap of 4 x 3 pixels, bottom row first, all of the colour (blue, green, red).
std::string SolidDIB(uint8_t blue, uint8_t green, uint8_t red) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 4;
    header.biHeight = 3;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 4; ++x) bytes += std::string{char(blue), char(green), char(red)};
    return bytes;
}

// Another program's data object that offers one bitmap (CF_BITMAP in TYMED_GDI) and nothing else.
class BitmapData final : public IDataObject {
public:
    explicit BitmapData(HBITMAP bitmap) : bitmap_(bitmap) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = (iid == IID_IUnknown || iid == IID_IDataObject) ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
        *medium = STGMEDIUM{};
        medium->tymed = TYMED_GDI;
        medium->hBitmap = static_cast<HBITMAP>(CopyImage(bitmap_, IMAGE_BITMAP, 0, 0, 0));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        return format->cfFormat == CF_BITMAP && (format->tymed & TYMED_GDI) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

private:
    HBITMAP bitmap_;
};

// The colour at the middle of the picture drawn 40 x 30 pixels into a screen-compatible port.
COLORREF MiddleOfPicture(VwPict* picture) {
    OffscreenPort port = MakeOffscreen(Rect{0, 0, 30, 40});
    Picture_Draw(picture, port.get(), Rect{0, 0, 30, 40});
    return PixelAt(port.get(), 20, 15);
}

} // namespace

// A picture from another program that offers no metafile picture comes from its
// device-independent bitmap, else from its bitmap, as a metafile of the bitmap's pixels.
TEST_F(ContextWindowTest, PasteContextTakesAPictureFromABitmapWithoutAMetafile) {
    BlockData dib(CF_DIB, SolidDIB(0, 0, 0xFF));
    auto* context = new VwOlePasteContext(&dib);
    EXPECT_TRUE(context->HasFormat(TypeCode_Make("PICT")));
    VwPict* picture = context->GetPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->metafile, nullptr) << "kept as a metafile, which documents save";
    EXPECT_EQ(picture->frame.bottom - picture->frame.top, 3);
    EXPECT_EQ(picture->frame.right - picture->frame.left, 4);
    EXPECT_EQ(MiddleOfPicture(picture), RGB(0xFF, 0, 0));
    Picture_Dispose(picture);
    VwReference::Release(context);

    // Headers of other programs' bitmaps, mutated byte by byte from a fixed seed, make a picture
    // or none; they never read past their bytes.
    uint32_t seed = 140;
    for (int round = 0; round < 2000; ++round) {
        std::string bytes = SolidDIB(0x10, 0x20, 0x30);
        for (int flips = 0; flips < 3; ++flips) {
            seed = seed * 1103515245u + 12345u;
            const size_t at = (seed >> 8) % 40;
            seed = seed * 1103515245u + 12345u;
            bytes[at] = char(seed >> 16);
        }
        if (VwPict* mutated = Picture_FromDIB(bytes.data(), bytes.size())) Picture_Dispose(mutated);
    }

    BlockData cut(CF_DIB, SolidDIB(0, 0, 0xFF).substr(0, 60));
    context = new VwOlePasteContext(&cut);
    EXPECT_EQ(context->GetPicture(), nullptr) << "rows cut short";
    VwReference::Release(context);

    const uint32_t green[6] = {0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00};
    HBITMAP bitmap = CreateBitmap(3, 2, 1, 32, green);
    ASSERT_NE(bitmap, nullptr);
    BitmapData gdi(bitmap);
    context = new VwOlePasteContext(&gdi);
    EXPECT_TRUE(context->HasFormat(TypeCode_Make("PICT")));
    picture = context->GetPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->frame.right - picture->frame.left, 3);
    EXPECT_EQ(MiddleOfPicture(picture), RGB(0, 0xFF, 0));
    Picture_Dispose(picture);
    VwReference::Release(context);
    DeleteObject(bitmap);
}

// Revert of an embedded drawing goes back to the drawing as the container opened it.
TEST_F(ContextWindowTest, RevertOfAnEmbeddedDrawingGoesBackToWhereTheContainerOpenedIt) {
    Document* drawn = OneBond();
    ASSERT_NE(drawn, nullptr);
    const std::string bond = Document_AllObjects(drawn)->InterchangeData();
    OleRef<IUnknown> made = NewServedDrawing();
    OleRef<IOleObject> object = made.As<IOleObject>(IID_IOleObject);
    OleRef<IDataObject> data = made.As<IDataObject>(IID_IDataObject);
    ASSERT_EQ(Put(data.Get(), NativeFormat(), bond), S_OK);
    QuietSite site;
    ASSERT_EQ(object->SetClientSite(&site), S_OK);
    ASSERT_EQ(object->SetHostNames(L"Container", L"Revert"), S_OK);
    Document* served = DocumentTitled("Container - Revert");
    ASSERT_NE(served, nullptr);
    ASSERT_EQ(object->DoVerb(OLEIVERB_OPEN, nullptr, &site, 0, nullptr, nullptr), S_OK);
    const size_t opened = served->CurrentDrawing()->CountObjects();
    ASSERT_GT(opened, 0u);
    Show(served); // the window laid out as the other window tests lay theirs out
    // The user draws another bond in the drawing's window, then chooses Revert.
    const Rect page = Document_DrawingAreaRect(*served);
    const Point origin = Port_GetOrigin(served->Port());
    const POINT from{page.left - origin.h + 60, page.top - origin.v + 260};
    Drag(served->Port()->window, from, POINT{from.x + 120, from.y + 40});
    served->CommitPendingUndo();
    ASSERT_GT(static_cast<size_t>(served->CurrentDrawing()->CountObjects()), opened);
    ASSERT_TRUE(served->IsModified());
    EXPECT_EQ(FileCommands_Handle(served, 23), noErr);
    EXPECT_EQ(static_cast<size_t>(served->CurrentDrawing()->CountObjects()), opened);
    EXPECT_FALSE(served->IsModified());
    ExpectShowsTheDocument(served, "embedded-reverted");
    OSErr status = -1;
    ASSERT_NE(FileCommands_Services().embeddingRevert, nullptr);
    EXPECT_FALSE(FileCommands_Services().embeddingRevert(drawn, status))
        << "a drawing no container holds reverts from its file";
    object->SetClientSite(nullptr);
    object->Close(OLECLOSE_NOSAVE);
}

namespace {

// A container's site that counts the saves it was asked for and how often it showed the object.
class SavingSite final : public IOleClientSite {
public:
    int saves = 0;
    int shown = 0;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = (iid == IID_IUnknown || iid == IID_IOleClientSite) ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE SaveObject() override {
        ++saves;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ShowObject() override {
        ++shown;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }
};

} // namespace

// Closing: a clean drawing asks nothing; a changed one is saved to the container when asked to
// save if dirty, and when asked to prompt only after the user's yes (cancel keeps it open).
TEST_F(ContextWindowTest, CloseSavesAChangedDrawingAsTheContainerAsks) {
    const struct {
        bool modified;
        DWORD option;
        int32_t answer;
        HRESULT result;
        size_t questions;
        int saves;
    } cases[] = {
        {false, OLECLOSE_PROMPTSAVE, 0, S_OK, 0, 0},
        {true, OLECLOSE_SAVEIFDIRTY, 0, S_OK, 0, 1},
        {true, OLECLOSE_NOSAVE, 0, S_OK, 0, 0},
        {true, OLECLOSE_PROMPTSAVE, IDCANCEL, OLE_E_PROMPTSAVECANCELLED, 1, 0},
        {true, OLECLOSE_PROMPTSAVE, IDNO, S_OK, 1, 0},
        {true, OLECLOSE_PROMPTSAVE, IDYES, S_OK, 1, 1},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(index);
        OleRef<IUnknown> made = NewServedDrawing();
        OleRef<IOleObject> object = made.As<IOleObject>(IID_IOleObject);
        ASSERT_TRUE(object);
        SavingSite site;
        ASSERT_EQ(object->SetClientSite(&site), S_OK);
        const std::string name = "Close " + std::to_string(index++);
        const std::wstring wide(name.begin(), name.end());
        ASSERT_EQ(object->SetHostNames(L"Container", wide.c_str()), S_OK);
        Document* served = DocumentTitled("Container - " + name);
        ASSERT_NE(served, nullptr);
        // A new drawing is yet to be saved: the clean case is one the container has saved.
        if (c.modified)
            served->SetModified();
        else
            served->ClearModified();
        if (c.answer) recorder.answers.push_back(c.answer);
        const size_t before = recorder.Count(UiEvent::kMessageBox);
        EXPECT_EQ(object->Close(c.option), c.result);
        EXPECT_EQ(recorder.Count(UiEvent::kMessageBox) - before, c.questions);
        EXPECT_EQ(site.saves, c.saves);
        recorder.answers.clear();
        object->SetClientSite(nullptr);
        if (c.result != S_OK) object->Close(OLECLOSE_NOSAVE);
    }
}

// Opening an embedded drawing whose selection is one cross-reference follows the reference and
// shows nothing; with anything else selected, or while the word-processor link is activating the
// drawing to show a marker, the verb shows the drawing.
TEST_F(ContextWindowTest, OpeningADrawingWithOneSelectedCrossReferenceFollowsIt) {
    OleRef<IUnknown> made = NewServedDrawing();
    OleRef<IOleObject> object = made.As<IOleObject>(IID_IOleObject);
    ASSERT_TRUE(object);
    SavingSite site;
    ASSERT_EQ(object->SetClientSite(&site), S_OK);
    ASSERT_EQ(object->SetHostNames(L"Container", L"Reference"), S_OK);
    Document* served = DocumentTitled("Container - Reference");
    ASSERT_NE(served, nullptr);
    SVDrawing* drawing = served->CurrentDrawing();
    SVCrossReference* reference = Drawing_CreateCrossReference(drawing, -1);
    ASSERT_NE(reference, nullptr);
    reference->SetText("Scheme 1");
    reference->SetCrossReferenceSequence("seq1");
    SVText* caption = Drawing_CreateText(drawing, nullptr, -1);
    ASSERT_NE(caption, nullptr);
    caption->SetText("a caption");
    served->CommitPendingUndo();
    struct Row {
        const char* what;
        bool referenceSelected, captionSelected, linkActivating;
        bool follows;
    } rows[] = {
        {"the reference alone", true, false, false, true},
        {"the reference and a caption", true, true, false, false},
        {"a caption alone", false, true, false, false},
        {"the reference while the link activates", true, false, true, false},
    };
    for (const Row& row : rows) {
        served->UnselectAllQuietly();
        if (row.referenceSelected) reference->SetSelected(true);
        if (row.captionSelected) caption->SetSelected(true);
        served->SetLinkActivation(row.linkActivating);
        site.shown = 0;
        EXPECT_EQ(object->DoVerb(OLEIVERB_PRIMARY, nullptr, &site, 0, nullptr, nullptr), S_OK) << row.what;
        EXPECT_EQ(site.shown, row.follows ? 0 : 1) << row.what;
        EXPECT_EQ(served->Port() && IsWindowVisible(served->Port()->window), !row.follows) << row.what;
        served->SetLinkActivation(false);
        object->DoVerb(OLEIVERB_HIDE, nullptr, &site, 0, nullptr, nullptr);
    }
    object->SetClientSite(nullptr);
    object->Close(OLECLOSE_NOSAVE);
}

// A container opens two drawings in their own windows and hides one: the other keeps its window
// and the program's frame (hiding one hid the frame and with it the other drawing); hiding the
// last one hides the frame too, as nobody but the container started the program. A save the
// container makes itself (Save, then SaveCompleted) is told to its sinks once; an extent of
// another aspect than the content is refused.
TEST_F(ContextWindowTest, HidingOneOpenedDrawingKeepsTheOtherAndTheFrame) {
    QuietSite site;
    OleRef<IUnknown> first = NewServedDrawing(), second = NewServedDrawing();
    OleRef<IOleObject> a = first.As<IOleObject>(IID_IOleObject), b = second.As<IOleObject>(IID_IOleObject);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->SetClientSite(&site), S_OK);
    ASSERT_EQ(b->SetClientSite(&site), S_OK);
    ASSERT_EQ(a->SetHostNames(L"Container", L"Hide A"), S_OK);
    ASSERT_EQ(b->SetHostNames(L"Container", L"Hide B"), S_OK);
    Document* shownA = DocumentTitled("Container - Hide A");
    Document* shownB = DocumentTitled("Container - Hide B");
    ASSERT_TRUE(shownA && shownB);
    ASSERT_EQ(a->DoVerb(OLEIVERB_OPEN, nullptr, &site, 0, nullptr, nullptr), S_OK);
    ASSERT_EQ(b->DoVerb(OLEIVERB_OPEN, nullptr, &site, 0, nullptr, nullptr), S_OK);
    docwin::Pump();
    ASSERT_TRUE(IsWindowVisible(Frame()));
    ASSERT_TRUE(IsWindowVisible(shownA->Port()->window));
    ASSERT_TRUE(IsWindowVisible(shownB->Port()->window));
    ASSERT_EQ(a->DoVerb(OLEIVERB_HIDE, nullptr, &site, 0, nullptr, nullptr), S_OK);
    docwin::Pump();
    EXPECT_FALSE(IsWindowVisible(shownA->Port()->window));
    EXPECT_TRUE(IsWindowVisible(shownB->Port()->window));
    EXPECT_TRUE(IsWindowVisible(Frame())) << "the other opened drawing keeps the frame";
    ASSERT_EQ(b->DoVerb(OLEIVERB_HIDE, nullptr, &site, 0, nullptr, nullptr), S_OK);
    docwin::Pump();
    EXPECT_FALSE(IsWindowVisible(Frame())) << "the last drawing shown takes the frame with it";

    SIZEL size{2540, 2540};
    EXPECT_EQ(a->SetExtent(DVASPECT_ICON, &size), E_FAIL);
    EXPECT_EQ(a->SetExtent(DVASPECT_CONTENT, &size), S_OK);
    DataSink sink;
    DWORD connection = 0;
    ASSERT_EQ(a->Advise(&sink, &connection), S_OK);
    OleRef<IPersistStorage> persist = first.As<IPersistStorage>(IID_IPersistStorage);
    ASSERT_TRUE(persist);
    OleRef<ILockBytes> bytes;
    OleRef<IStorage> storage;
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.Out()), S_OK);
    ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                           storage.Out()),
              S_OK);
    ASSERT_EQ(persist->InitNew(storage.Get()), S_OK);
    ASSERT_EQ(persist->Save(storage.Get(), TRUE), S_OK);
    EXPECT_EQ(sink.saves, 0) << "saved, not yet completed";
    ASSERT_EQ(persist->SaveCompleted(nullptr), S_OK);
    EXPECT_EQ(sink.saves, 1) << "the container's sinks heard of its save";
    a->Unadvise(connection);
    a->Close(OLECLOSE_NOSAVE);
    b->Close(OLECLOSE_NOSAVE);
    a->SetClientSite(nullptr);
    b->SetClientSite(nullptr);
    ShowWindow(Frame(), SW_SHOW);
    docwin::Pump();
}

// A container opens a drawing while the user types into a caption of another window: that window
// gives way first, so its edit ends with the typing kept in the caption, and the opened drawing
// comes to the front.
TEST_F(ContextWindowTest, OpeningADrawingEndsTheEditInTheWindowInFront) {
    Document* user = NewWindow();
    Show(user);
    ASSERT_TRUE(Drawing_TextToolClick(user->CurrentDrawing(), DPoint{4000, 4000}));
    ASSERT_NE(user->ActiveText(), nullptr);
    for (char c : std::string("ab"))
        Document_TextEditKey(user, c, false, false);
    ASSERT_EQ(Doc_GetFrontWindow(), user->Port());
    QuietSite site;
    OleRef<IUnknown> made = NewServedDrawing();
    OleRef<IOleObject> object = made.As<IOleObject>(IID_IOleObject);
    ASSERT_TRUE(object);
    ASSERT_EQ(object->SetClientSite(&site), S_OK);
    ASSERT_EQ(object->SetHostNames(L"Container", L"Opened"), S_OK);
    Document* opened = DocumentTitled("Container - Opened");
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(object->DoVerb(OLEIVERB_OPEN, nullptr, &site, 0, nullptr, nullptr), S_OK);
    docwin::Pump();
    EXPECT_EQ(user->ActiveText(), nullptr) << "the edit in the window that was in front ended";
    ASSERT_EQ(Count(user, SVObjectKind::Text), 1u);
    EXPECT_EQ(Doc_GetFrontWindow(), opened->Port());
    // The user's window shows the finished caption as a fresh redraw does.
    ExpectShowsTheDocument(user, "edit-ended-for-opened-drawing");
    object->Close(OLECLOSE_NOSAVE);
    object->SetClientSite(nullptr);
    ShowWindow(Frame(), SW_SHOW);
    docwin::Pump();
}

// One object per document: whichever of its interfaces a container or a script holds,
// QueryInterface reaches every other (the same pointer for each interface from every side),
// IUnknown is one pointer, an interface it lacks is refused from every side alike, and every
// reference counts on the one object, so that the document closes with the last release,
// whichever interface (or enumerator of its formats) that is.
TEST_F(ContextWindowTest, ServedDrawingIsOneObjectWithItsDocumentsAutomation) {
    OleRef<IUnknown> made = NewServedDrawing();
    ASSERT_TRUE(made);
    Document* served = Automation_DocumentOf(made.Get());
    ASSERT_NE(served, nullptr);
    const IID* const faces[] = {&IID_IUnknown,        &IID_IDispatch,          &IID_ISkelvaneDocument,
                                &IID_IOleObject,      &IID_IDataObject,        &IID_IPersist,
                                &IID_IPersistStorage, &IID_IPersistFile,       &IID_IOleWindow,
                                &IID_IOleInPlaceObject, &IID_IOleInPlaceActiveObject};
    std::vector<OleRef<IUnknown>> held;
    for (const IID* iid : faces) {
        held.emplace_back();
        ASSERT_EQ(made->QueryInterface(*iid, held.back().OutVoid()), S_OK) << Guid_BracedText(*iid);
    }
    EXPECT_EQ(held[0].Get(), made.Get());
    for (size_t from = 0; from < held.size(); ++from) {
        SCOPED_TRACE(Guid_BracedText(*faces[from]));
        for (size_t to = 0; to < held.size(); ++to) {
            OleRef<IUnknown> reached;
            ASSERT_EQ(held[from]->QueryInterface(*faces[to], reached.OutVoid()), S_OK) << Guid_BracedText(*faces[to]);
            EXPECT_EQ(reached.Get(), held[to].Get()) << Guid_BracedText(*faces[to]);
        }
        // The view interfaces are the container's object handler's, not the server's.
        void* none = &held;
        EXPECT_EQ(held[from]->QueryInterface(IID_IViewObject2, &none), E_NOINTERFACE);
        EXPECT_EQ(none, nullptr);
    }
    // The program's automation object of the document is the same object, and a script that
    // holds the container's interface reaches its members.
    ISkelvaneDocument* automation = Automation_DocumentObject(served);
    EXPECT_EQ(static_cast<IUnknown*>(automation), made.Get());
    automation->Release();
    OleRef<ISkelvaneDocument> script = held[3].As<ISkelvaneDocument>(IID_ISkelvaneDocument);
    ASSERT_TRUE(script);
    BSTR name = nullptr;
    ASSERT_EQ(script->get_Name(&name), S_OK);
    EXPECT_EQ(Automation_ToNarrow(name), served->GetTitle());
    SysFreeString(name);
    script.Reset();

    // One count: a reference taken through one interface is counted on by every other.
    const ULONG counted = held[3]->AddRef();
    EXPECT_EQ(held[7]->AddRef(), counted + 1);
    EXPECT_EQ(held[10]->Release(), counted);
    EXPECT_EQ(held[2]->Release(), counted - 1);

    OleRef<IEnumFORMATETC> formats;
    ASSERT_EQ(held[4].As<IDataObject>(IID_IDataObject)->EnumFormatEtc(DATADIR_GET, formats.Out()), S_OK);
    made.Reset();
    for (size_t i = 0; i < held.size(); ++i)
        if (i != 7) held[i].Reset();
    EXPECT_TRUE(Document_IsOpen(served)) << "the persist-file interface still holds it";
    held[7].Reset();
    EXPECT_TRUE(Document_IsOpen(served)) << "a living enumerator keeps the document";
    formats.Reset();
    EXPECT_FALSE(Document_IsOpen(served)) << "the last release closes the drawing nobody sees";
}

namespace {

// A container's site and advise sink that write down, in order, what the drawing tells them.
class RecordingSite final : public IOleClientSite, public IAdviseSink {
public:
    std::vector<std::string> calls;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IOleClientSite)
            *out = static_cast<IOleClientSite*>(this);
        else if (iid == IID_IAdviseSink)
            *out = static_cast<IAdviseSink*>(this);
        else
            *out = nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE SaveObject() override { return Note("SaveObject"); }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return Note("ShowObject"); }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL shown) override {
        return Note(shown ? "OnShowWindow(TRUE)" : "OnShowWindow(FALSE)");
    }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }
    void STDMETHODCALLTYPE OnDataChange(FORMATETC*, STGMEDIUM*) override {}
    void STDMETHODCALLTYPE OnViewChange(DWORD, LONG) override {}
    void STDMETHODCALLTYPE OnRename(IMoniker*) override {}
    void STDMETHODCALLTYPE OnSave() override { Note("OnSave"); }
    void STDMETHODCALLTYPE OnClose() override { Note("OnClose"); }
    // What was told since the last look.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

private:
    HRESULT Note(const char* call) {
        calls.emplace_back(call);
        return S_OK;
    }
};

using Calls = std::vector<std::string>;

} // namespace

// The order in which the container hears of the drawing's window: opening tells it that the
// window is shown before it is asked to show the object; hiding tells it that the window went;
// closing a changed drawing asks the container to save it, tells its sinks of the save, then that
// the window went, then that the object closed.
TEST_F(ContextWindowTest, ContainerHearsOfTheDrawingsWindowInOrder) {
    OleRef<IUnknown> made = NewServedDrawing();
    OleRef<IOleObject> object = made.As<IOleObject>(IID_IOleObject);
    ASSERT_TRUE(object);
    RecordingSite site;
    ASSERT_EQ(object->SetClientSite(&site), S_OK);
    DWORD connection = 0;
    ASSERT_EQ(object->Advise(&site, &connection), S_OK);
    ASSERT_EQ(object->SetHostNames(L"Container", L"Order"), S_OK);
    Document* served = DocumentTitled("Container - Order");
    ASSERT_NE(served, nullptr);
    for (const LONG verb : {LONG{OLEIVERB_OPEN}, LONG{1}}) {
        SCOPED_TRACE(verb);
        site.Take();
        ASSERT_EQ(object->DoVerb(verb, nullptr, &site, 0, nullptr, nullptr), S_OK);
        EXPECT_EQ(site.Take(), (Calls{"OnShowWindow(TRUE)", "ShowObject"}));
        docwin::Pump();
        EXPECT_TRUE(IsWindowVisible(served->Port()->window));
        ASSERT_EQ(object->DoVerb(OLEIVERB_HIDE, nullptr, &site, 0, nullptr, nullptr), S_OK);
        EXPECT_EQ(site.Take(), (Calls{"OnShowWindow(FALSE)"}));
        EXPECT_FALSE(IsWindowVisible(served->Port()->window));
    }
    ASSERT_EQ(object->DoVerb(OLEIVERB_OPEN, nullptr, &site, 0, nullptr, nullptr), S_OK);
    served->SetModified();
    site.Take();
    EXPECT_EQ(object->Close(OLECLOSE_SAVEIFDIRTY), S_OK);
    EXPECT_EQ(site.Take(), (Calls{"SaveObject", "OnSave", "OnShowWindow(FALSE)", "OnClose"}));
    object->Unadvise(connection);
    object->SetClientSite(nullptr);
    ShowWindow(Frame(), SW_SHOW);
    docwin::Pump();
}

// A container that keeps an object of an outside program's class as one of the program's reads
// and writes its "CONTENTS" in the program's clipboard kind for that class, until it asks for the
// conversion into the program's own drawing; a class of which no reader takes the kind, or no
// class the program knows, leaves the object uninitialised.
TEST_F(ContextWindowTest, ObjectOfAnOutsideClassKeepsItsKindUntilConverted) {
    Document* drawn = OneBond();
    ASSERT_NE(drawn, nullptr);
    const std::string bond = Document_AllObjects(drawn)->InterchangeData();
    OleRef<IUnknown> source = NewServedDrawing();
    OleRef<IDataObject> data = source.As<IDataObject>(IID_IDataObject);
    ASSERT_TRUE(data);
    ASSERT_EQ(Put(data.Get(), NativeFormat(), bond), S_OK);
    auto bytesOf = [&](const char* format) {
        return DataBytes(data.Get(), static_cast<CLIPFORMAT>(RegisterClipboardFormatA(format)));
    };
    auto storageOf = [](const CLSID& clsid, const std::string& contents) {
        OleRef<ILockBytes> bytes;
        OleRef<IStorage> storage;
        CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.Out());
        StgCreateDocfileOnILockBytes(bytes.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                     storage.Out());
        if (!storage) return storage;
        WriteClassStg(storage.Get(), clsid);
        OleRef<IStream> stream;
        storage->CreateStream(L"CONTENTS", STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE, 0, 0, stream.Out());
        if (stream) stream->Write(contents.data(), static_cast<ULONG>(contents.size()), nullptr);
        return storage;
    };
    const std::string molfile = bytesOf("MDLCT"), sketch = bytesOf("MDLSK");
    ASSERT_NE(molfile.find("M  END"), std::string::npos);
    ASSERT_FALSE(sketch.empty());

    struct Kind {
        const char* what;
        const CLSID* clsid;
        const std::string* contents;
        const char* mark; // a text its data holds
    } kinds[] = {{"molfile", &kClsidOutsideMolFile, &molfile, "M  END"}, {"sketch", &kClsidOutsideSketch, &sketch, nullptr}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        OleRef<IStorage> storage = storageOf(*kind.clsid, *kind.contents);
        ASSERT_TRUE(storage);
        OleRef<IPersistStorage> persist = NewServedDrawing().As<IPersistStorage>(IID_IPersistStorage);
        ASSERT_TRUE(persist);
        ASSERT_EQ(persist->Load(storage.Get()), S_OK);
        Document* loaded = Automation_DocumentOf(persist.As<IUnknown>(IID_IUnknown).Get());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->CurrentDrawing()->CountObjects(), drawn->CurrentDrawing()->CountObjects());
        CLSID clsid{};
        ASSERT_EQ(persist->GetClassID(&clsid), S_OK);
        EXPECT_TRUE(IsEqualCLSID(clsid, *kind.clsid));
        ASSERT_EQ(persist->Save(storage.Get(), TRUE), S_OK);
        ASSERT_EQ(persist->SaveCompleted(nullptr), S_OK);
        const std::string kept = ContentsOf(storage.Get());
        EXPECT_NE(kept.substr(0, 8), "VjSV0100") << "still the outside kind";
        EXPECT_FALSE(kept.empty());
        if (kind.mark) {
            EXPECT_NE(kept.find(kind.mark), std::string::npos);
        }
        persist.Reset();

        // Converted: the next load saves the program's own drawing and class.
        ASSERT_EQ(SetConvertStg(storage.Get(), TRUE), S_OK);
        OleRef<IPersistStorage> converted = NewServedDrawing().As<IPersistStorage>(IID_IPersistStorage);
        ASSERT_EQ(converted->Load(storage.Get()), S_OK);
        ASSERT_EQ(converted->Save(storage.Get(), TRUE), S_OK);
        EXPECT_EQ(ContentsOf(storage.Get()).substr(0, 8), "VjSV0100");
        EXPECT_EQ(GetConvertStg(storage.Get()), S_FALSE);
        CLSID stored{};
        ASSERT_EQ(ReadClassStg(storage.Get(), &stored), S_OK);
        EXPECT_TRUE(IsEqualCLSID(stored, kClsidSkelvaneDocument));
        converted->SaveCompleted(nullptr);
    }
    // The DARC-F1 query and molecule kinds have a class and a clipboard name but no reader here;
    // a class the program does not know has neither.
    for (const CLSID* clsid : {&kClsidDarcF1GraphicQuery, &kClsidDarcF1MoleculeData, &kClsidDarcF1MoleculeQuery,
                               &kClsidSkelvaneApplication}) {
        SCOPED_TRACE(Guid_BracedText(*clsid));
        OleRef<IStorage> storage = storageOf(*clsid, molfile);
        OleRef<IPersistStorage> persist = NewServedDrawing().As<IPersistStorage>(IID_IPersistStorage);
        ASSERT_TRUE(storage && persist);
        EXPECT_EQ(persist->Load(storage.Get()), DV_E_FORMATETC);
        CLSID clsidRead{};
        EXPECT_EQ(persist->GetClassID(&clsidRead), E_UNEXPECTED);
    }
}

// A drawing a container holds is changed by keys as well as by presses and commands: the selection
// nudged with an arrow key reaches the container's data advice.
TEST_F(ContextWindowTest, KeysThatChangeTheDrawingReachTheContainersDataAdvice) {
    Document* drawn = OneBond();
    ASSERT_NE(drawn, nullptr);
    OleServing_Install();
    ISkelvaneDocument* automation = Automation_DocumentObject(drawn);
    ASSERT_NE(automation, nullptr);
    OleRef<IDataObject> data;
    ASSERT_EQ(automation->QueryInterface(IID_IDataObject, data.OutVoid()), S_OK);
    automation->Release();
    DataSink sink;
    FORMATETC native{NativeFormat(), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    DWORD connection = 0;
    ASSERT_EQ(data->DAdvise(&native, ADVF_NODATA, &sink, &connection), S_OK);

    SVBond* bond = FirstBond(drawn);
    ASSERT_NE(bond, nullptr);
    bond->SetSelected(true);
    drawn->CurrentDrawing()->NoteSelectionChanged();
    drawn->ClearModified();
    const double before = bond->atom1->position.x;
    HWND window = drawn->Port()->window;
    SendMessageA(window, WM_KEYDOWN, VK_RIGHT, 1);
    SendMessageA(window, WM_KEYUP, VK_RIGHT, 1 | (3u << 30));
    docwin::Pump();
    drawn->CommitPendingUndo();
    ASSERT_GT(bond->atom1->position.x, before) << "the arrow key nudged the bond";
    EXPECT_GE(sink.changes, 1) << "the container heard of the nudge";

    EXPECT_EQ(data->DUnadvise(connection), S_OK);
    data.Reset();
}
