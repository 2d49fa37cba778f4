// The automation base as a late-binding client meets it: errors raised during a call, the
// enumerators behind "For Each", the DataObject wrapper over an OLE data object, the member lists
// of collections, the automation depth and the text conversions. In-process, with the program's
// type library registered from the staged program.
#include <gtest/gtest.h>

#include <ole2.h>
#include <oleauto.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/AppFrame.h"
#include "ole/Automated.h"
#include "ole/AutomationData.h"
#include "ole/OleRef.h"
#include "ole/tests/TestVariants.h"

namespace {

std::wstring StagedProgram() {
    wchar_t path[MAX_PATH + 1] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, n);
    folder = folder.substr(0, folder.find_last_of(L'\\') + 1);
    const std::string relative = SKELVANE_STAGED_PROGRAM_FROM_BIN;
    wchar_t full[MAX_PATH + 1] = {};
    GetFullPathNameW((folder + std::wstring(relative.begin(), relative.end())).c_str(), MAX_PATH, full, nullptr);
    return full;
}

class AutomationBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        ITypeLib* library = nullptr;
        ASSERT_EQ(LoadTypeLibEx(StagedProgram().c_str(), REGKIND_REGISTER, &library), S_OK);
        library->Release();
    }
    void TearDown() override { OleUninitialize(); }
};

// A data object keeping the last block it was given in one format, and counting the calls.
class KeptData final : public IDataObject {
public:
    CLIPFORMAT offered = CF_TEXT;
    std::vector<BYTE> bytes{'a', 'b', 'c'};
    int setCalls = 0;
    bool refuse = false;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IDataObject)) return E_NOINTERFACE;
        *out = this;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        *medium = STGMEDIUM{};
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        return format->cfFormat == offered && format->tymed == TYMED_HGLOBAL ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override {
        ++setCalls;
        if (refuse) return E_FAIL;
        offered = format->cfFormat;
        const SIZE_T size = GlobalSize(medium->hGlobal);
        const auto* data = static_cast<const BYTE*>(GlobalLock(medium->hGlobal));
        bytes.assign(data, data + size);
        GlobalUnlock(medium->hGlobal);
        if (release) ReleaseStgMedium(medium);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
};

// A DataObject whose Clear raises two errors and whose GetFormat raises none.
class TwoErrors final : public AutomatedObject<DataObject> {
public:
    const IID& GetInterfaceId() const override { return kIidVbDataObject; }
    HRESULT STDMETHODCALLTYPE Clear() override {
        RaiseError(1003, "first failure");
        return RaiseError(1004, "second failure");
    }
    HRESULT STDMETHODCALLTYPE SetData(VARIANT, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetData(LONG, VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetFormat(LONG, VARIANT_BOOL* value) override {
        *value = VARIANT_TRUE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Files(DataObjectFiles**) override { return E_NOTIMPL; }
};

HRESULT Call(IDispatch* object, const wchar_t* name, std::vector<VARIANT> arguments, VARIANT* result,
             EXCEPINFO* exception = nullptr) {
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    const HRESULT found = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(found)) return found;
    // The arguments go last to first; the block is never empty (the platform reads its start).
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    if (reversed.empty()) reversed.resize(1);
    DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
    UINT argumentError = 0;
    return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, result, exception,
                          &argumentError);
}

using oletest::Long;
using oletest::Missing;

SAFEARRAY* ByteArray(const std::string& bytes, LONG lowerBound = 0) {
    SAFEARRAYBOUND bound{static_cast<ULONG>(bytes.size()), lowerBound};
    SAFEARRAY* array = SafeArrayCreate(VT_UI1, 1, &bound);
    if (!bytes.empty()) std::memcpy(array->pvData, bytes.data(), bytes.size());
    return array;
}

std::wstring Text(BSTR text) {
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

} // namespace

// The first error of a call wins: the client gets DISP_E_EXCEPTION with its code and text, the
// system's error object holds the same text, and the next call starts without a pending error.
TEST_F(AutomationBaseTest, FirstErrorRaisedInACallReachesTheClient) {
    TwoErrors object;
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO exception{};
    EXPECT_EQ(Call(&object, L"Clear", {}, &result, &exception), DISP_E_EXCEPTION);
    EXPECT_EQ(exception.wCode, 1003);
    EXPECT_EQ(Text(exception.bstrDescription), L"first failure");
    EXPECT_EQ(Text(exception.bstrSource), L"Skelvane Quellon");
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    EXPECT_FALSE(object.HasPendingError());

    // Through the table the member answers its code and the description waits in the error object.
    EXPECT_EQ(object.Clear(), 1003);
    OleRef<IErrorInfo> info;
    ASSERT_EQ(GetErrorInfo(0, info.Out()), S_OK);
    BSTR description = nullptr;
    info->GetDescription(&description);
    EXPECT_EQ(Text(description), L"first failure");
    SysFreeString(description);

    // The next call through IDispatch drops the record the table call left behind.
    EXPECT_EQ(Call(&object, L"GetFormat", {Long(1)}, &result), S_OK);
    EXPECT_EQ(V_VT(&result), VT_BOOL);
    EXPECT_FALSE(object.HasPendingError());

    // The object answers its own interface and IDispatch, nothing else; its count never ends it.
    OleRef<IUnknown> unknown;
    EXPECT_EQ(object.QueryInterface(kIidVbDataObject, unknown.OutVoid()), S_OK);
    EXPECT_EQ(object.QueryInterface(IID_IDataObject, unknown.OutVoid()), E_NOINTERFACE);
    EXPECT_EQ(object.RefCount(), 0);
}

// Next, Skip, Reset and Clone over an array whose lower bound is 1.
TEST(AutomationEnumeratorTest, WalksItsOwnCopyOfTheArray) {
    SAFEARRAYBOUND bound{5, 1};
    SAFEARRAY* array = SafeArrayCreate(VT_I4, 1, &bound);
    for (LONG i = 1; i <= 5; ++i) {
        LONG value = 10 * i;
        SafeArrayPutElement(array, &i, &value);
    }
    CEnumVariantSAFEARRAY* made = nullptr;
    ASSERT_EQ(CEnumVariantSAFEARRAY::Create(array, 5, &made), S_OK);
    SafeArrayDestroy(array); // the enumerator holds a copy
    OleRef<IEnumVARIANT> walk;
    ASSERT_EQ(made->QueryInterface(IID_IEnumVARIANT, walk.OutVoid()), S_OK);

    auto next = [](IEnumVARIANT* e, ULONG n, std::vector<LONG>& got) {
        std::vector<VARIANT> out(n);
        ULONG fetched = 99;
        const HRESULT result = e->Next(n, out.data(), &fetched);
        got.clear();
        for (ULONG i = 0; i < fetched; ++i) {
            got.push_back(V_VT(&out[i]) == VT_I4 ? V_I4(&out[i]) : -1);
            VariantClear(&out[i]);
        }
        return result;
    };
    std::vector<LONG> got;
    EXPECT_EQ(next(walk.Get(), 2, got), S_OK);
    EXPECT_EQ(got, (std::vector<LONG>{10, 20}));

    // A clone in the middle goes on at the same element, independently.
    OleRef<IEnumVARIANT> clone;
    ASSERT_EQ(walk->Clone(clone.Out()), S_OK);
    EXPECT_EQ(next(walk.Get(), 5, got), S_FALSE);
    EXPECT_EQ(got, (std::vector<LONG>{30, 40, 50}));
    EXPECT_EQ(next(walk.Get(), 1, got), S_FALSE);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(next(clone.Get(), 1, got), S_OK);
    EXPECT_EQ(got, (std::vector<LONG>{30}));

    // Skip past the end stops at the end; Reset starts again at the first element.
    EXPECT_EQ(clone->Skip(1), S_OK);
    EXPECT_EQ(clone->Skip(3), S_FALSE);
    EXPECT_EQ(next(clone.Get(), 1, got), S_FALSE);
    EXPECT_EQ(walk->Reset(), S_OK);
    EXPECT_EQ(next(walk.Get(), 1, got), S_OK);
    EXPECT_EQ(got, (std::vector<LONG>{10}));

    // Without a place for the count a single element still comes.
    VARIANT one;
    EXPECT_EQ(walk->Next(1, &one, nullptr), S_OK);
    EXPECT_EQ(V_I4(&one), 20);
    EXPECT_EQ(walk->Next(1, nullptr, nullptr), E_POINTER);
}

// The wrapper's SetData checks its Format before its Value and never calls the wrapped object
// for what it refuses; its data and formats come from the wrapped object.
TEST_F(AutomationBaseTest, DataObjectWrapperChecksItsArgumentsAndCarriesBytes) {
    KeptData kept;
    AutomationDataObject wrapper(&kept);
    VARIANT bytes;
    VariantInit(&bytes);
    V_VT(&bytes) = VT_ARRAY | VT_UI1;
    V_ARRAY(&bytes) = ByteArray("hello", 1);
    VARIANT text;
    VariantInit(&text);
    V_VT(&text) = VT_BSTR;
    V_BSTR(&text) = SysAllocString(L"hello");

    struct Row {
        const char* what;
        VARIANT value;
        VARIANT format;
        HRESULT expected;
    };
    for (const Row& row : {Row{"metafile picture", bytes, Long(CF_METAFILEPICT), E_NOTIMPL},
                           Row{"string value", text, Long(CF_TEXT), DISP_E_TYPEMISMATCH},
                           Row{"missing format", bytes, Missing(), DISP_E_PARAMNOTOPTIONAL}}) {
        EXPECT_EQ(wrapper.SetData(row.value, row.format), row.expected) << row.what;
        // Through IDispatch the failure comes as an exception whose status is the member's.
        VARIANT result;
        VariantInit(&result);
        EXCEPINFO exception{};
        EXPECT_EQ(Call(&wrapper, L"SetData", {row.value, row.format}, &result, &exception), DISP_E_EXCEPTION);
        EXPECT_EQ(exception.scode, row.expected) << row.what;
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
    }
    EXPECT_EQ(kept.setCalls, 0);

    // A by-reference byte array is followed; the bytes land in the wrapped object.
    VARIANT reference;
    VariantInit(&reference);
    V_VT(&reference) = VT_VARIANT | VT_BYREF;
    V_VARIANTREF(&reference) = &bytes;
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(Call(&wrapper, L"SetData", {reference, Long(CF_UNICODETEXT)}, &result), S_OK);
    EXPECT_EQ(kept.setCalls, 1);
    EXPECT_EQ(std::string(kept.bytes.begin(), kept.bytes.end()), "hello");

    // A refused block is not lost to the wrapped object's failure.
    kept.refuse = true;
    EXPECT_EQ(wrapper.SetData(bytes, Long(CF_TEXT)), E_FAIL);
    kept.refuse = false;

    VARIANT_BOOL offered = VARIANT_TRUE;
    EXPECT_EQ(wrapper.GetFormat(0x7777, &offered), S_OK);
    EXPECT_EQ(offered, VARIANT_FALSE);
    EXPECT_EQ(wrapper.GetFormat(CF_UNICODETEXT, &offered), S_OK);
    EXPECT_EQ(offered, VARIANT_TRUE);

    VARIANT data;
    EXPECT_EQ(Call(&wrapper, L"GetData", {Long(CF_UNICODETEXT)}, &data), S_OK);
    ASSERT_EQ(V_VT(&data), VT_ARRAY | VT_UI1);
    LONG lower = -1, upper = -1;
    SafeArrayGetLBound(V_ARRAY(&data), 1, &lower);
    SafeArrayGetUBound(V_ARRAY(&data), 1, &upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 4);
    EXPECT_EQ(std::memcmp(V_ARRAY(&data)->pvData, "hello", 5), 0);
    VariantClear(&data);
    EXPECT_EQ(wrapper.GetData(CF_TEXT, &data), DV_E_FORMATETC);
    EXPECT_EQ(wrapper.Clear(), E_NOTIMPL);

    VariantClear(&bytes);
    VariantClear(&text);
}

// A collected item destroyed while in its collection leaves it; the ones after it move up.
TEST(AutomationCollectionTest, ItemsLeaveTheirListWhenDestroyed) {
    struct Item final : Collected {
        using Collected::Collected;
        const IID& GetInterfaceId() const override { return IID_IDispatch; }
    };
    struct List final : Collection {
        const IID& GetInterfaceId() const override { return IID_IDispatch; }
    };
    List list;
    auto* a = new Item(list.Members());
    auto* b = new Item(list.Members());
    auto* c = new Item(list.Members());
    list.InsertAt(0, a);
    list.InsertAt(0, c);
    list.InsertAt(2, b); // before c
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(b->IndexInCollection(), 2);
    EXPECT_EQ(list.ItemAt(0), nullptr);
    EXPECT_EQ(list.ItemAt(4), nullptr);

    delete a;
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.ItemAt(1), b);
    EXPECT_EQ(c->IndexInCollection(), 2);

    list.RemoveAt(1); // off the list, not destroyed
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(b->IndexInCollection(), 0);
    delete b;
    list.DeleteAt(5);
    EXPECT_EQ(list.Count(), 1);
    list.DeleteAt(1);
    EXPECT_EQ(list.Count(), 0);
}

// The depth is restored on every way out and silences the framework's alerts while it is up;
// texts of any length convert whole.
TEST(AutomationDepthTest, ScopeRestoresTheDepthAndTextsConvertWhole) {
    Automation_InstallDepthQuery();
    EXPECT_EQ(Automation_CallDepth(), 0);
    try {
        AutomationDepthScope outer;
        {
            AutomationDepthScope inner;
            EXPECT_EQ(Automation_CallDepth(), 2);
        }
        EXPECT_EQ(Automation_CallDepth(), 1);
        throw std::runtime_error("out");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(AutomationDepth, 0);
    App_SetAutomationDepthQuery(nullptr);

    const std::string path = "C:\\" + std::string(400, 'x') + "\\name.svx";
    const std::wstring wide = Automation_ToWide(path.c_str());
    EXPECT_EQ(wide.size(), path.size());
    EXPECT_EQ(Automation_ToNarrow(wide.c_str()), path);
    EXPECT_EQ(Automation_ToWide(nullptr), L"");
    EXPECT_EQ(Automation_ToNarrow(nullptr), "");
}
