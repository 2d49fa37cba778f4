// The control's type library as a container and a script host read it: found in the registry
// after the system's registration tool, describing the control class with its default interface
// and events, and naming for every object exactly the members its dispatch table serves.
#include <gtest/gtest.h>

#include <windows.h>

#include <ole2.h>
#include <oleauto.h>
#include <olectl.h>

#include <set>
#include <string>
#include <vector>

#include "control/ControlIds.h"
#include "control/tests/ScriptHost.h"
#include "control/tests/container/ContainerSupport.h"

namespace {

using namespace containertest;
using namespace scripthost;

// Loads type information through OLE Automation and compares it with what a live control answers
// and with the GUIDs the code was built with. Three helpers turn an ITypeInfo into plain values, a
// name, a GUID with its kind, and a member list, and free what they borrowed, so the tests release
// only interface pointers. The fixture shares one frame window across the suite and gives each
// test its own control. The registry is shared state: one test removes the library and registers
// it again, and another loads it from there, so a run must leave it registered.
std::wstring Name(ITypeInfo* info, MEMBERID id = MEMBERID_NIL) {
    BSTR name = nullptr;
    if (FAILED(info->GetDocumentation(id, &name, nullptr, nullptr, nullptr)) || !name) return L"";
    std::wstring out(name, SysStringLen(name));
    SysFreeString(name);
    return out;
}

// Copies the fields out before ReleaseTypeAttr, because the TYPEATTR belongs to the type info and
// is gone afterwards. When the attributes can't be read, the result is an all-zero GUID and kind
// and implemented keep the caller's values, so callers initialise them first.
GUID Guid(ITypeInfo* info, TYPEKIND* kind = nullptr, WORD* implemented = nullptr) {
    TYPEATTR* attributes = nullptr;
    GUID guid{};
    if (SUCCEEDED(info->GetTypeAttr(&attributes))) {
        guid = attributes->guid;
        if (kind) *kind = attributes->typekind;
        if (implemented) *implemented = attributes->cImplTypes;
        info->ReleaseTypeAttr(attributes);
    }
    return guid;
}

// The members of a description beyond those of IUnknown and IDispatch: name to id. A dual
// interface is read in its interface form, which lists its own members only.
std::vector<std::pair<std::wstring, MEMBERID>> Members(ITypeInfo* description) {
    std::vector<std::pair<std::wstring, MEMBERID>> out;
    ITypeInfo* info = description;
    HREFTYPE own = 0;
    ITypeInfo* vtable = nullptr;
    // Index -1 asks a dual interface's dispatch form for its interface form. A plain dispatch
    // interface, such as the events, has none; the call fails and the description itself is read.
    if (SUCCEEDED(description->GetRefTypeOfImplType(-1, &own)) && SUCCEEDED(description->GetRefTypeInfo(own, &vtable)))
        info = vtable;
    TYPEATTR* attributes = nullptr;
    if (FAILED(info->GetTypeAttr(&attributes))) {
        if (vtable) vtable->Release();
        return out;
    }
    for (UINT i = 0; i < attributes->cFuncs; ++i) {
        FUNCDESC* f = nullptr;
        // A failed call hands out no FUNCDESC, so there is nothing to release before going on.
        if (FAILED(info->GetFuncDesc(i, &f))) continue;

        // Skips ids with both bits of the mask set. Inherited members have ids such as 0x60010000,
        // which masks to 0x60000000 and is dropped, while id 3 masks to 0 and stays. Negative ids,
        // such as -4, have both bits set too and are left out as well.
        if ((f->memid & 0x60000000) != 0x60000000) {
            const std::pair<std::wstring, MEMBERID> m{Name(info, f->memid), f->memid};
            // The get and put of a property are two functions with one name and id; next to each
            // other they become one entry. Only the previous entry is compared, so the order of
            // the library is kept and a repeat further apart would be listed twice.
            if (out.empty() || out.back() != m) out.push_back(m);
        }
        info->ReleaseFuncDesc(f);
    }
    // Released only after the loop, which reads cFuncs from it, and through the same info that
    // supplied it, before that interface itself is let go.
    info->ReleaseTypeAttr(attributes);
    if (vtable) vtable->Release();
    return out;
}

class TypeLibraryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Container_Start("TypeLibraryFrame", library, frame); }
    static void TearDownTestSuite() {
        DestroyWindow(frame);
        Pump();
    }
    void SetUp() override { Container_Create(control.object); }
    void TearDown() override {
        if (control.object) control.object->Release();
        Pump();
    }
    static HMODULE library;
    static HWND frame;
    // Holds the test's one reference to the control, released in TearDown. Tests that pass the
    // pointer on take a reference of their own.
    Script control;
};
HMODULE TypeLibraryTest::library = nullptr;
HWND TypeLibraryTest::frame = nullptr;

TEST_F(TypeLibraryTest, RegistrationMakesTheLibraryFoundAndUnregistrationRemovesIt) {
    ASSERT_EQ(Regsvr32("/s /u"), 0u);
    ITypeLib* lib = nullptr;
    // An expectation rather than an assertion, so that a failure here still reaches the
    // registration below and the library is put back for the other tests.
    EXPECT_TRUE(FAILED(LoadRegTypeLib(LIBID_SkelvaneControl7, 7, 0, 0x409, &lib)));
    if (lib) lib->Release();
    lib = nullptr;
    ASSERT_EQ(Regsvr32("/s"), 0u);
    ASSERT_EQ(LoadRegTypeLib(LIBID_SkelvaneControl7, 7, 0, 0x409, &lib), S_OK);
    TLIBATTR* attributes = nullptr;
    ASSERT_EQ(lib->GetLibAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->wMajorVerNum, 7);
    EXPECT_EQ(attributes->wMinorVerNum, 0);
    EXPECT_EQ(attributes->lcid, 0x409u);
    lib->ReleaseTLibAttr(attributes);
    BSTR name = nullptr, help = nullptr;
    // Index -1 stands for the library itself rather than one of its types.
    ASSERT_EQ(lib->GetDocumentation(-1, &name, &help, nullptr, nullptr), S_OK);
    EXPECT_STREQ(name, L"SkelvaneControl7");
    EXPECT_STREQ(help, L"VH Skelvane Control 7.0 Library");
    SysFreeString(name);
    SysFreeString(help);

    // The registered class names the library it is described by.
    wchar_t text[64];
    StringFromGUID2(LIBID_SkelvaneControl7, text, 64);
    wchar_t clsid[64];
    StringFromGUID2(CLSID_SkelvaneCtl, clsid, 64);
    wchar_t value[64] = {};
    // RegGetValueW counts in bytes, so this is the size of the whole array, not 64. A GUID in
    // braces takes 38 characters and a terminator, which fits.
    DWORD size = sizeof value;
    EXPECT_EQ(RegGetValueW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + clsid + L"\\TypeLib").c_str(), nullptr,
                           RRF_RT_REG_SZ, nullptr, value, &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(value, text);
    lib->Release();
}

TEST_F(TypeLibraryTest, TheClassInfoDescribesTheControlItsInterfaceAndItsEvents) {
    IProvideClassInfo2* provide = nullptr;
    ASSERT_EQ(control.object->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&provide)), S_OK);
    ITypeInfo* coclass = nullptr;
    ASSERT_EQ(provide->GetClassInfo(&coclass), S_OK);
    provide->Release();
    TYPEKIND kind{};
    WORD implemented = 0;
    // This call also fills kind and implemented, so it has to come before the checks on them.
    EXPECT_TRUE(IsEqualGUID(Guid(coclass, &kind, &implemented), CLSID_SkelvaneCtl));
    EXPECT_EQ(kind, TKIND_COCLASS);
    EXPECT_EQ(Name(coclass), L"SkelvaneCtl");
    ASSERT_EQ(implemented, 2);
    bool sawInterface = false, sawEvents = false;
    for (UINT i = 0; i < implemented; ++i) {
        INT flags = 0;
        HREFTYPE ref = 0;
        ITypeInfo* type = nullptr;
        ASSERT_EQ(coclass->GetImplTypeFlags(i, &flags), S_OK);
        ASSERT_EQ(coclass->GetRefTypeOfImplType(i, &ref), S_OK);
        ASSERT_EQ(coclass->GetRefTypeInfo(ref, &type), S_OK);
        TYPEKIND typeKind{};
        const GUID guid = Guid(type, &typeKind);
        // The flags are compared whole, not bit by bit: 1 is the default interface and 3 the
        // default event source. An entry with any other combination enters neither branch and
        // shows up as a false flag after the loop. With exactly two entries, both flags true means
        // one of each.
        if (flags == IMPLTYPEFLAG_FDEFAULT) {
            sawInterface = true;
            EXPECT_TRUE(IsEqualGUID(guid, IID_ISkelvaneCtl));
        } else if (flags == (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE)) {
            sawEvents = true;
            EXPECT_TRUE(IsEqualGUID(guid, DIID_ISkelvaneEvents));
            EXPECT_EQ(typeKind, TKIND_DISPATCH);
            // Compared as a vector, so the order of the events in the library counts as well as
            // their names and ids.
            const std::vector<std::pair<std::wstring, MEMBERID>> expected{
                {L"ToolChanged", 1}, {L"SelectionChanged", 2}, {L"Click", 3},
                {L"DblClick", 4},    {L"DataChanged", 5},      {L"StatusChanged", 6}};
            EXPECT_EQ(Members(type), expected);
        }
        type->Release();
    }
    EXPECT_TRUE(sawInterface);
    EXPECT_TRUE(sawEvents);
    coclass->Release();
}

// For the control and every object a script reaches from it: one type description, of the
// object's interface, whose members are exactly those the object's dispatch table answers.
TEST_F(TypeLibraryTest, EachObjectsTypeInfoNamesTheMembersItsDispatchServes) {
    struct Case {
        // Property names to follow from the control, ended by a null. Unlisted elements are null,
        // so two names are the most that fit: Application, Preferences, null. An empty path means
        // the control itself.
        const wchar_t* path[3];
        GUID iid;
        const wchar_t* interfaceName;
    };
    const Case cases[] = {
        {{nullptr}, IID_ISkelvaneCtl, L"ISkelvaneCtl"},
        {{L"Application"}, IID_ISkelvaneCtlApplication, L"ISkelvaneCtlApplication"},
        {{L"Application", L"Preferences"}, IID_ISkelvaneCtlPreferences, L"ISkelvaneCtlPreferences"},
        {{L"Application", L"MenuBars"}, IID_IOrvintalMenuBars, L"IOrvintalMenuBars"},
        {{L"Objects"}, IID_ISkelvaneObjects, L"ISkelvaneObjects"},
        {{L"selection"}, IID_ISkelvaneSelection, L"ISkelvaneSelection"},
        {{L"Settings"}, IID_ISkelvaneCtlSettings, L"ISkelvaneCtlSettings"},
        {{L"ImportDataTypes"}, IID_ISkelvaneDataTypes, L"ISkelvaneDataTypes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interfaceName);
        IDispatch* object = control.object;
        // The loop below gives up one reference for each step and the end of the case gives up the
        // last. Without this one, the empty path would release the fixture's own reference.
        object->AddRef();
        for (const wchar_t* step : c.path) {
            if (!step) break;
            // The next object is fetched before the current one is released, since it is reached
            // through it.
            IDispatch* next = Script{object}.Object(step);
            object->Release();
            object = next;
            ASSERT_NE(object, nullptr);
        }
        UINT count = 0;
        ASSERT_EQ(object->GetTypeInfoCount(&count), S_OK);
        EXPECT_EQ(count, 1u);
        ITypeInfo* info = nullptr;
        // With a count of 1, index 0 is the only valid one, so index 1 has to be refused.
        EXPECT_EQ(object->GetTypeInfo(1, LOCALE_USER_DEFAULT, &info), DISP_E_BADINDEX);
        ASSERT_EQ(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info), S_OK);
        EXPECT_TRUE(IsEqualGUID(Guid(info), c.iid));
        EXPECT_EQ(Name(info), c.interfaceName);
        const auto members = Members(info);
        // An empty list would let the loop below pass without checking anything.
        EXPECT_FALSE(members.empty());
        for (const auto& [name, id] : members) {
            LPOLESTR n = const_cast<LPOLESTR>(name.c_str());
            // Starts at -1, an id that Members filters out, so a lookup that leaves it untouched
            // can't match by chance.
            DISPID served = DISPID_UNKNOWN;
            EXPECT_EQ(object->GetIDsOfNames(IID_NULL, &n, 1, LOCALE_USER_DEFAULT, &served), S_OK) << name.c_str();
            EXPECT_EQ(served, id) << name.c_str();
            // The description's own lookup agrees.
            MEMBERID described = MEMBERID_NIL;
            EXPECT_EQ(info->GetIDsOfNames(&n, 1, &described), S_OK);
            EXPECT_EQ(described, id);
        }
        info->Release();
        object->Release();
    }
}

// The object, selection, menu and data-object interfaces carry the program's identifiers; the
// control's own identifiers are those of its library.
TEST_F(TypeLibraryTest, SharedInterfacesCarryTheProgramsIdentifiers) {
    ITypeLib* control7 = nullptr;
    ASSERT_EQ(LoadRegTypeLib(LIBID_SkelvaneControl7, 7, 0, 0x409, &control7), S_OK);
    wchar_t path[MAX_PATH] = {};
    GetFullPathNameW(SKELVANE_PROGRAM_TYPELIB, MAX_PATH, path, nullptr);
    ITypeLib* program = nullptr;
    // REGKIND_NONE loads the file without registering it, so the test leaves the registry as it
    // was.
    ASSERT_EQ(LoadTypeLibEx(path, REGKIND_NONE, &program), S_OK);
    const std::pair<const wchar_t*, GUID> all[] = {
        {L"ISkelvaneObjects", IID_ISkelvaneObjects},   {L"ISkelvaneObject", IID_ISkelvaneObject},
        {L"ISkelvaneSelection", IID_ISkelvaneSelection}, {L"IOrvintalMenuBars", IID_IOrvintalMenuBars},
        {L"IOrvintalMenuBar", IID_IOrvintalMenuBar},   {L"IOrvintalMenus", IID_IOrvintalMenus},
        {L"IOrvintalMenu", IID_IOrvintalMenu},         {L"IOrvintalMenuItems", IID_IOrvintalMenuItems},
        {L"IOrvintalMenuItem", IID_IOrvintalMenuItem}, {L"DataObject", IID_DataObject},
        {L"DataObjectFiles", IID_DataObjectFiles},     {L"ISkelvaneCtl", IID_ISkelvaneCtl},
        {L"ISkelvaneEvents", DIID_ISkelvaneEvents},    {L"ISkelvaneCtlApplication", IID_ISkelvaneCtlApplication},
        {L"ISkelvaneCtlPreferences", IID_ISkelvaneCtlPreferences},
        {L"ISkelvaneCtlSettings", IID_ISkelvaneCtlSettings}, {L"ISkelvaneDataType", IID_ISkelvaneDataType},
        {L"ISkelvaneDataTypes", IID_ISkelvaneDataTypes},
    };
    // Names whose GUIDs must be absent from the program's library. The other eleven in the list
    // above must be found there under the same GUID and name, so a new interface goes into this
    // set only if it is the control's alone.
    const std::set<std::wstring> own{L"ISkelvaneCtl",           L"ISkelvaneEvents",      L"ISkelvaneCtlApplication",
                                     L"ISkelvaneCtlPreferences", L"ISkelvaneCtlSettings", L"ISkelvaneDataType",
                                     L"ISkelvaneDataTypes"};
    for (const auto& [name, iid] : all) {
        ITypeInfo* info = nullptr;
        ASSERT_EQ(control7->GetTypeInfoOfGuid(iid, &info), S_OK) << name;
        EXPECT_EQ(Name(info), name);
        info->Release();
        ITypeInfo* programs = nullptr;
        const HRESULT found = program->GetTypeInfoOfGuid(iid, &programs);
        if (own.count(name)) {
            EXPECT_TRUE(FAILED(found)) << name;
        } else {
            ASSERT_EQ(found, S_OK) << name;
            EXPECT_EQ(Name(programs), name);
        }
        // Still null after a failed lookup, which is the expected outcome for the control's own
        // interfaces.
        if (programs) programs->Release();
    }
    // The coclasses of the shared interfaces are the control's own.
    for (UINT i = 0; i < control7->GetTypeInfoCount(); ++i) {
        TYPEKIND kind{};
        // Interfaces and other kinds are passed over here; only the coclasses must have GUIDs that
        // the program's library doesn't know.
        if (FAILED(control7->GetTypeInfoType(i, &kind)) || kind != TKIND_COCLASS) continue;
        ITypeInfo* info = nullptr;
        ASSERT_EQ(control7->GetTypeInfo(i, &info), S_OK);
        ITypeInfo* programs = nullptr;
        EXPECT_TRUE(FAILED(program->GetTypeInfoOfGuid(Guid(info), &programs))) << Name(info).c_str();
        if (programs) programs->Release();
        info->Release();
    }
    program->Release();
    control7->Release();
}

} // namespace
