// The automation object model as a script drives it: every member is reached by name through
// IDispatch (GetIDsOfNames, then Invoke), as a late-binding client does, starting from the
// application object; the document, its undo list and the repainted window are checked after.
#include "shell/tests/window/ContextWindowFixture.h"

#include <ole2.h>
#include <oleauto.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "app/CommandRegistry.h"
#include "app/OleApplication.h"
#include "drawing/DocumentPrinting.h"
#include "drawing/PrintRecord.h"
#include "graphics/SVSequence.h"
#include "ole/Automated.h"
#include "ole/OleRef.h"
#include "ole/portable/DataCodec.h"
#include "shell/AutomationModel.h"
#include "text/SVText.h"
#include "text/TextEditing.h"
#include "shell/tests/window/WindowTestSupport.h"

namespace {

using ctxwin::MenusWindowTest;

// --- A late-binding client ------------------------------------------------------------------------

VARIANT Text(const char* text) {
    // The string is allocated here and belongs to the returned variant. Passing it to Invoke hands
    // it over, since Invoke clears the arguments once the call has been made, so a test must not
    // use the same variant for two calls.
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = SysAllocString(Automation_ToWide(text).c_str());
    return v;
}
VARIANT Long(int32_t value) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = value;
    return v;
}
VARIANT Double(double value) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_R8;
    V_R8(&v) = value;
    return v;
}
// An automation boolean is -1 for true, not 1, so the value is mapped to VARIANT_TRUE or
// VARIANT_FALSE instead of being cast. The type tag matters as well:
// DocumentCloseSaveAndDisconnection shows that a Long(1) is not taken for Bool(true).
VARIANT Bool(bool value) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BOOL;
    V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}
// Builds a one-dimensional byte array with lower bound 0, the shape Call::ArrayBytes reads back.
// The variant owns the array and clearing it destroys the array. The copy is skipped for an empty
// string, which gives an array of no elements.
VARIANT Bytes(const std::string& bytes) {
    VARIANT v;
    VariantInit(&v);
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    void* at = nullptr;
    SafeArrayAccessData(array, &at);
    if (!bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());
    SafeArrayUnaccessData(array);
    V_VT(&v) = VT_ARRAY | VT_UI1;
    V_ARRAY(&v) = array;
    return v;
}

// One call's outcome: the result, the value and the exception record's code and text.
struct Call {
    // Starts as a failure, so a Call that never got as far as a real call cannot be mistaken for a
    // success.
    HRESULT result = E_FAIL;
    VARIANT value{};
    WORD code = 0;
    SCODE scode = 0;
    std::string description;

    // The failure a script sees: a member's failure arrives as an exception carrying it.
    HRESULT Status() const { return result == DISP_E_EXCEPTION && scode != 0 ? scode : result; }

    Call() { VariantInit(&value); }
    // The variant may own a string, an array or an object reference. A member-by-member copy would
    // have two destructors release the same thing, so a Call can be moved but not copied.
    Call(const Call&) = delete;
    Call(Call&& other) noexcept
        : result(other.result), value(other.value), code(other.code), scode(other.scode),
          description(std::move(other.description)) {
        // The move took over the variant's bits without adding a reference or copying a string.
        // Resetting the source to empty makes its destructor release nothing, which leaves exactly
        // one owner.
        VariantInit(&other.value);
    }
    ~Call() { VariantClear(&value); }

    // The pointer is borrowed: no reference is added, so it is good only while this Call lives. In
    // a nested expression such as Get(Get(x, ...).Object(), ...) the inner temporary lasts to the
    // end of the statement, which is long enough. A value that is not an object gives null, which
    // Invoke answers with E_POINTER.
    IDispatch* Object() const { return V_VT(&value) == VT_DISPATCH ? V_DISPATCH(&value) : nullptr; }
    std::string String() const {
        // The marker keeps a result of the wrong type apart from a real empty string, so a check
        // against "" fails when no string came back.
        return V_VT(&value) == VT_BSTR ? Automation_ToNarrow(V_BSTR(&value)) : "<no text>";
    }
    // Converts whatever numeric type the member returned, so a 16-bit count and a double are
    // compared in the same way. A value that cannot be converted gives -12345, which no check here
    // expects; an empty variant does convert, and reads as 0.
    double Number() const {
        VARIANT d;
        VariantInit(&d);
        if (FAILED(VariantChangeType(&d, const_cast<VARIANT*>(&value), 0, VT_R8))) return -12345;
        return V_R8(&d);
    }
    std::string ArrayBytes() const {
        if (V_VT(&value) != (VT_ARRAY | VT_UI1)) return "<no bytes>";
        void* at = nullptr;
        SafeArrayAccessData(V_ARRAY(&value), &at);
        // Both bounds are inclusive, so the length is high - low + 1: a vector of 10 bytes has
        // bounds 0 and 9 and gives 10. An empty vector has the upper bound -1, which is also the
        // starting value here, and gives 0.
        LONG low = 0, high = -1;
        SafeArrayGetLBound(V_ARRAY(&value), 1, &low);
        SafeArrayGetUBound(V_ARRAY(&value), 1, &high);
        std::string bytes(static_cast<const char*>(at), static_cast<size_t>(high - low + 1));
        SafeArrayUnaccessData(V_ARRAY(&value));
        return bytes;
    }
};

// Invokes a member by name; the arguments in the caller's order (they are cleared afterwards).
Call Invoke(IDispatch* object, const wchar_t* name, WORD flags, std::vector<VARIANT> arguments = {}) {
    Call call;
    // Lets the tests chain calls without checking every step: when an earlier call gave no object,
    // the next one reports E_POINTER instead of calling through a null pointer.
    if (!object) {
        call.result = E_POINTER;
        return call;
    }
    DISPID id = 0;
    LPOLESTR names = const_cast<LPOLESTR>(name);
    call.result = object->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(call.result)) return call;
    // DISPPARAMS takes the arguments last to first, so {type, data} from the caller becomes
    // rgvarg[0] = data and rgvarg[1] = type. The copies are shallow and share strings and arrays
    // with the originals; the loop at the end clears just the originals, so nothing is released
    // twice.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    // A property put has to mark the new value with the named argument DISPID_PROPERTYPUT. Named
    // arguments come first in rgvarg, and the reversal has already brought the caller's last
    // argument there, so Put expects the value at the end of its list, after any keys.
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        params.rgdispidNamedArgs = &put;
        params.cNamedArgs = 1;
    }
    EXCEPINFO exception{};
    UINT argumentError = 0;
    call.result =
        object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                       (flags & DISPATCH_PROPERTYPUT) ? nullptr : &call.value, &exception, &argumentError);
    // The record was zeroed before the call, so when the member fails without an exception the
    // code and scode stay 0, and Status falls back to the plain result.
    call.code = exception.wCode;
    call.scode = exception.scode;
    call.description = Automation_ToNarrow(exception.bstrDescription);
    // The strings of an exception record belong to the caller once Invoke returns. SysFreeString
    // accepts null, so the fields that were not filled need no check.
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    for (VARIANT& v : arguments)
        VariantClear(&v);
    return call;
}
// Passes both flags, as late-binding clients do when the syntax cannot tell a property with
// arguments from a method call. The object decides which of the two the name is.
Call Get(IDispatch* object, const wchar_t* name, std::vector<VARIANT> arguments = {}) {
    return Invoke(object, name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, std::move(arguments));
}
// Asks for a method alone, with no property flag, so a member that is just a property is not meant
// to be reached this way. The return value is still collected in the Call.
Call Method(IDispatch* object, const wchar_t* name, std::vector<VARIANT> arguments = {}) {
    return Invoke(object, name, DISPATCH_METHOD, std::move(arguments));
}
Call Put(IDispatch* object, const wchar_t* name, std::vector<VARIANT> arguments) {
    return Invoke(object, name, DISPATCH_PROPERTYPUT, std::move(arguments));
}

// The stored RDKit answers: key, then the value.
std::map<std::string, std::string> StoredReferences() {
    std::map<std::string, std::string> refs;
    std::istringstream lines(ReadFile(SKELVANE_SHELL_TEST_DATA "/automation_rdkit.txt"));
    std::string line;
    // Blank lines, lines starting with # and lines without a tab are passed over. The first tab
    // alone splits the line, so a value may hold tabs itself, and a key that occurs twice keeps
    // its last value.
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) refs[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return refs;
}

// COM guarantees a stable pointer for the identity of an object only through its IUnknown; other
// interface pointers of the same object may differ. Both sides are therefore asked for IUnknown
// first. Null is never equal to anything, not even to null, so two failed calls do not pass as the
// same object.
bool SameObject(IUnknown* a, IUnknown* b) {
    OleRef<IUnknown> ua, ub;
    if (!a || !b) return false;
    a->QueryInterface(IID_IUnknown, ua.OutVoid());
    b->QueryInterface(IID_IUnknown, ub.OutVoid());
    return ua.Get() == ub.Get();
}

// --- A client object for menu items --------------------------------------------------------------

constexpr CLSID kClsidTestClient = {
    0x5a3c1f0e, 0x91d2, 0x4c6b, {0x8e, 0x11, 0x2b, 0x7d, 0x40, 0x5e, 0x66, 0x19}};

// Records the captions of the items its Execute and Update are called with.
class TestClient final : public IDispatch, public IClassFactory {
public:
    // Captions in the order of the calls, one entry per call, so the size tells how often the
    // program called and the content tells with which item.
    std::vector<std::string> executed, updated;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        // Both bases bring their own IUnknown. Identity requests are always answered with the
        // IDispatch side, because COM requires the same pointer each time an object is asked for
        // IUnknown.
        if (iid == IID_IUnknown || iid == IID_IDispatch)
            *out = static_cast<IDispatch*>(this);
        else if (iid == IID_IClassFactory)
            *out = static_cast<IClassFactory*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    // Counts but never deletes, so a surplus or late Release by the program cannot free the object
    // while the test still reads its lists.
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Hands out the two ids that Invoke tells apart: 1 for Execute and 2 for Update. The
    // comparison is exact in letter case, and just the first name is looked at, so named arguments
    // are not supported.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
        if (std::wstring(names[0]) == L"Execute")
            *ids = 1;
        else if (std::wstring(names[0]) == L"Update")
            *ids = 2;
        else
            return DISP_E_UNKNOWNNAME;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        // The marker is recorded when the call does not carry exactly one object argument.
        // Otherwise the caption is read from the item at once, which calls back into the program's
        // object model while the program is still inside its own call to the client.
        std::string caption = "<no item>";
        if (params->cArgs == 1 && V_VT(&params->rgvarg[0]) == VT_DISPATCH)
            caption = Get(V_DISPATCH(&params->rgvarg[0]), L"caption").String();
        (id == 1 ? executed : updated).push_back(caption);
        return S_OK;
    }
    // The object is its own class factory and hands out itself instead of a new instance. That is
    // how the test can read the calls from the very object the program believes it has created.
    // Aggregation is refused, as an outer object would need a separate inner one.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (outer) return CLASS_E_NOAGGREGATION;
        return QueryInterface(iid, out);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

    // Starts with the reference of the test that creates the object.
    ULONG refs = 1;
};

// Gives each test an installed object model with no document open, and the application object as
// the starting point. The helpers reach documents by the script's way through app, while Target
// leads from an automation object to the Document behind it, so that a test can check the effect
// past the automation layer.
class AutomationWindowTest : public MenusWindowTest {
protected:
    static void SetUpTestSuite() {
        // COM has to be initialised on this thread before the type library is loaded, and the
        // tests that follow run on the same initialisation.
        CoInitialize(nullptr);
        ITypeLib* library = nullptr;
        // The type library as the program registers it at start: members are bound by name.
        std::string path = SKELVANE_TYPELIB;
        if (!path.empty() && path[0] == '/') path = "Z:" + path; // the build folder as Wine names it
        // Loading with REGKIND_REGISTER is what writes the registration. The library pointer
        // itself is not needed after that and is released straight away.
        if (SUCCEEDED(LoadTypeLibEx(Automation_ToWide(path.c_str()).c_str(), REGKIND_REGISTER, &library)))
            library->Release();
    }
    void SetUp() override {
        // Stored user settings go before the base fixture is set up, so that nothing an earlier
        // run left under this key is there when the program's windows are made.
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Vornhalt\\Skelvane");
        MenusWindowTest::SetUp();
        // Closes whatever the base fixture has opened, so that a test can count documents from 0.
        // The object model is installed after this.
        docwin::CloseDocuments();
        Automation_Install();
        app = Automation_Application();
    }
    // Documents are closed first, while the base fixture still stands.
    void TearDown() override {
        docwin::CloseDocuments();
        MenusWindowTest::TearDown();
    }

    Call Documents() { return Get(app, L"Documents"); }
    // A new document through Documents.Add, shown in an ordinary window (Activate).
    Call AddShown() {
        // Activate matters beyond the picture on the screen: a document that is merely added is
        // closed with its client's last reference, as ApplicationAndDocumentsCollection shows. The
        // returned Call holds the reference to the document object; the collection is let go here.
        Call docs = Documents();
        Call made = Method(docs.Object(), L"Add");
        Method(made.Object(), L"Activate");
        return made;
    }
    // The result may outlive the document. After a close the tests pass it to Document_IsOpen and
    // nothing else.
    static Document* Target(IDispatch* object) { return Automation_DocumentOf(object); }
    static std::string Ethanol() { return ReadFile(SKELVANE_SHELL_TEST_DATA "/ethanol.mol"); }

    // Used as a borrowed pointer; the fixture never releases it.
    IDispatch* app = nullptr;
};

} // namespace

TEST_F(AutomationWindowTest, ApplicationAndDocumentsCollection) {
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(App_GetOleApplication(), app) << "the layers below the shell reach the same object";
    EXPECT_EQ(Get(app, L"Name").String(), "Skelvane Quellon 7.0");
    Call docs = Documents();
    ASSERT_EQ(docs.result, S_OK);
    EXPECT_EQ(Get(docs.Object(), L"Count").Number(), 0);
    // Positions count from 1, so an empty collection has no valid position: 1 is beyond the end
    // and 0 is before the start.
    EXPECT_EQ(Method(docs.Object(), L"Item", {Long(1)}).Status(), DISP_E_BADINDEX);
    EXPECT_EQ(Method(docs.Object(), L"Item", {Long(0)}).Status(), DISP_E_BADINDEX);
    Call itself = Method(docs.Object(), L"Item");
    ASSERT_EQ(itself.result, S_OK);
    EXPECT_TRUE(SameObject(itself.Object(), docs.Object())) << "Item() is the collection itself";

    Call a = Method(docs.Object(), L"Add");
    ASSERT_EQ(a.result, S_OK);
    ASSERT_NE(a.Object(), nullptr);
    EXPECT_EQ(Get(a.Object(), L"Saved").value.boolVal, VARIANT_FALSE) << "a new document counts as changed";
    EXPECT_EQ(Get(a.Object(), L"Path").String(), "");
    EXPECT_EQ(Get(a.Object(), L"FullName").String(), "");
    Call b = Method(docs.Object(), L"Add");
    EXPECT_EQ(Get(docs.Object(), L"Count").Number(), 2);
    EXPECT_TRUE(SameObject(Method(docs.Object(), L"Item", {Long(1)}).Object(), b.Object())) << "newest first";
    EXPECT_TRUE(SameObject(Method(docs.Object(), L"Item", {Long(2)}).Object(), a.Object()));
    std::string title = Get(a.Object(), L"Name").String();
    // Swaps the case of each letter, so a title such as "Ab1" becomes "aB1". This differs from the
    // real title wherever it has a letter, whichever case the program uses for it. The cast to
    // unsigned char is needed because isupper is undefined for negative values.
    for (char& c : title)
        c = static_cast<char>(std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c)
                                                                          : std::toupper(c));
    EXPECT_TRUE(SameObject(Method(docs.Object(), L"Item", {Text(title.c_str())}).Object(), a.Object()))
        << "a title in other letter case: " << title;
    EXPECT_EQ(Method(docs.Object(), L"Item", {Text("no such document")}).Status(), DISP_E_BADINDEX);

    // For Each walks the same documents.
    Call walk = Get(docs.Object(), L"_NewEnum");
    OleRef<IEnumVARIANT> each;
    ASSERT_NE(V_UNKNOWN(&walk.value), nullptr);
    V_UNKNOWN(&walk.value)->QueryInterface(IID_IEnumVARIANT, each.OutVoid());
    VARIANT got[3];
    ULONG fetched = 0;
    // Asking for three of two documents fills two entries and returns S_FALSE. The array was not
    // initialised, so the loop below may clear just the fetched entries; the third holds no valid
    // variant.
    EXPECT_EQ(each->Next(3, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 2u);
    EXPECT_TRUE(SameObject(V_DISPATCH(&got[0]), b.Object()));
    for (ULONG i = 0; i < fetched; ++i)
        VariantClear(&got[i]);

    // The client's last reference closes a document made for it that nobody sees.
    Document* made = Target(a.Object());
    ASSERT_NE(made, nullptr);
    // This has to be the last reference for the check to mean anything. The objects from the Item
    // calls were temporaries, released at the end of their statements, and the entries of the
    // enumeration were cleared just above.
    VariantClear(&a.value);
    EXPECT_FALSE(Document_IsOpen(made)) << "Add's document closed with its client's reference";
    EXPECT_EQ(Get(docs.Object(), L"Count").Number(), 1);
}

TEST_F(AutomationWindowTest, ObjectsChemistryAgreesWithRdkit) {
    const std::map<std::string, std::string> refs = StoredReferences();
    // Checked before the keys are used: refs.at throws for a missing key, and this gives the
    // clearer message when the file was not found or is empty.
    ASSERT_EQ(refs.count("formula"), 1u) << "the stored RDKit answers are read";
    Call doc = AddShown();
    Call objects = Get(doc.Object(), L"Objects");
    ASSERT_EQ(objects.result, S_OK);
    ASSERT_EQ(
        Put(objects.Object(), L"Data", {Text("chemical/x-mdl-molfile"), Text(Ethanol().c_str())}).result,
        S_OK);
    // The count of 6 is used again in later tests as the mark of a complete ethanol drawing: 3
    // atoms + 2 bonds + 1 label.
    EXPECT_EQ(Get(objects.Object(), L"Count").Number(), 6) << "three atoms, two bonds and the oxygen's label";
    EXPECT_EQ(Get(objects.Object(), L"Formula").String(), refs.at("formula"));
    EXPECT_NEAR(Get(objects.Object(), L"MolecularWeight").Number(), std::stod(refs.at("MolWt")), 0.01);
    EXPECT_NEAR(Get(objects.Object(), L"ExactMass").Number(), std::stod(refs.at("ExactMolWt")), 0.0005);

    // The molfile that comes back is the molecule RDKit reads from the fixture.
    Call molfile = Get(objects.Object(), L"Data", {Text("chemical/x-mdl-molfile")});
    ASSERT_EQ(molfile.result, S_OK);
    ASSERT_EQ(V_VT(&molfile.value), VT_BSTR);
    const std::string exported = molfile.String();
    // With this variable set the stored export is replaced before it is read back, so the
    // comparison below then holds the new export against itself. The SMILES in the reference file
    // are not renewed here; they have to be produced again from the new export.
    if (std::getenv("SKELVANE_UPDATE_SHELL_REFS")) {
        std::ofstream(SKELVANE_SHELL_TEST_DATA "/automation_export.mol", std::ios::binary) << exported;
    }
    std::string stored = ReadFile(SKELVANE_SHELL_TEST_DATA "/automation_export.mol");
    // The second line carries the program's name and the time of writing.
    auto body = [](const std::string& text) {
        // Cuts off the first two lines and keeps the rest from the second line break on: for
        // "a\nb\nc" the breaks are at 1 and 3, which leaves "\nc". A text with fewer than two
        // breaks is returned whole, so a broken export still shows up as a difference.
        const size_t first = text.find('\n'), second = text.find('\n', first + 1);
        return second == std::string::npos ? text : text.substr(second);
    };
    EXPECT_EQ(body(exported), body(stored))
        << "the export changed: regenerate tools/refs/automation_rdkit.py";
    // Both strings come from the stored answers. They say that RDKit read the stored export as the
    // same molecule as the fixture, and the comparison above ties the current export to the stored
    // one.
    EXPECT_EQ(refs.at("export_smiles"), refs.at("fixture_smiles"));

    // A set that is no reaction comes out of "mRXN" as a molfile; a picture as GIF bytes.
    Call reaction = Get(objects.Object(), L"Data", {Text("mRXN")});
    ASSERT_EQ(reaction.result, S_OK);
    EXPECT_EQ(reaction.String().find("$RXN"), std::string::npos);
    EXPECT_NE(reaction.String().find("M  END"), std::string::npos);
    Call picture = Get(objects.Object(), L"Data", {Text("GIFf"), Long(72), Long(200), Long(100)});
    ASSERT_EQ(picture.result, S_OK);
    // Four characters are compared because GIF87a and GIF89a share them; either version is
    // accepted.
    EXPECT_EQ(picture.ArrayBytes().substr(0, 4), "GIF8");

    // A number is no data: refused, and nothing changes.
    Document* document = Target(doc.Object());
    const size_t undo = document->UndoDepth();
    EXPECT_EQ(Put(objects.Object(), L"Data", {Text("chemical/x-mdl-molfile"), Long(5)}).Status(),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Get(objects.Object(), L"Count").Number(), 6);
    EXPECT_EQ(document->UndoDepth(), undo) << "Data leaves no undo step";

    // A bond scaled to one inch, drawn horizontally, is 72 points wide.
    Call one = Method(doc.Object(), L"Close");
    Call again = AddShown();
    Call set = Get(again.Object(), L"Objects");
    // Two carbons one unit apart on the x axis, joined by a single bond. The drawing is then
    // nothing but a horizontal line, so its width is the bond's length and its height is 0.
    const char* bond = "\n  handmade\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n"
                       "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                       "    1.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                       "  1  2  1  0  0  0  0\nM  END\n";
    ASSERT_EQ(Put(set.Object(), L"Data", {Text("mMOL"), Text(bond)}).result, S_OK);
    const double width = Get(set.Object(), L"Width").Number();
    // Needed before the division in the next step. The factor is 72 / width: a bond that came in
    // 18 points wide would be scaled by 4.
    ASSERT_GT(width, 0);
    ASSERT_EQ(Method(set.Object(), L"Scale", {Double(72.0 / width), Bool(false), Bool(false)}).result, S_OK);
    EXPECT_NEAR(Get(set.Object(), L"Width").Number(), 72.0, 1e-6);
    EXPECT_NEAR(Get(set.Object(), L"Height").Number(), 0.0, 1e-6);
}

// A script that reads a document's data while the user types into a caption sees the typing, and
// the edit goes on: nothing is recorded, Undo and Redo stay as they were.
TEST_F(AutomationWindowTest, ReadingTheDataLeavesTheEditAndTheUndoStacks) {
    Call doc = AddShown();
    Document* document = Target(doc.Object());
    ASSERT_NE(document, nullptr);
    Call objects = Get(doc.Object(), L"Objects");
    ASSERT_EQ(Put(objects.Object(), L"Data", {Text("mMOL"), Text(Ethanol().c_str())}).result, S_OK);
    // Closes the step that loading may have left pending, so that it cannot be merged with the
    // typing that follows.
    document->CommitPendingUndo();
    ASSERT_TRUE(Drawing_TextToolClick(document->CurrentDrawing(), DPoint{4000, 4000}));
    SVText* edited = document->ActiveText();
    ASSERT_NE(edited, nullptr);
    for (char c : std::string("ab")) Document_TextEditKey(document, c, false, false);
    document->CommitPendingUndo();
    // Taken after the typing has been committed. Whatever a read might leave pending would be
    // turned into a step by the commit inside the loop, and would then show as a difference from
    // these two counts.
    const size_t undo = document->UndoDepth(), redo = document->RedoDepth();
    const std::string typing = edited->Characters();

    // The two formats take different routes: the XML has to contain the caption as typed so far,
    // while the molfile is just required to succeed and to leave the edit alone.
    for (const char* type : {"text/xml", "chemical/x-mdl-molfile"}) {
        Call read = Get(objects.Object(), L"Data", {Text(type)});
        ASSERT_EQ(read.result, S_OK) << type;
        if (std::string(type) == "text/xml") {
            EXPECT_NE(read.String().find(">ab<"), std::string::npos) << read.String();
        }
        EXPECT_EQ(document->ActiveText(), edited) << type << ": the edit goes on";
        EXPECT_EQ(edited->Characters(), typing) << "the caption is as the edit left it";
        document->CommitPendingUndo(); // as the main loop does after the message
        EXPECT_EQ(document->UndoDepth(), undo) << type;
        EXPECT_EQ(document->RedoDepth(), redo) << type;
    }
    // Typed after both reads, on the same active text. The result "abc" proves that the insertion
    // point survived as well: a reset position would have put the letter elsewhere.
    Document_TextEditKey(document, 'c', false, false);
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    EXPECT_EQ(edited->Characters(), "abc") << "the typing went on in the same caption";
}

// The same for a label being typed: a script reads the label as the editor shows it, without its
// trailing line break, and the atom as the label reads; the edit goes on, and the typing after the
// read gives the atom its chemistry when the edit ends.
TEST_F(AutomationWindowTest, ReadingTheDataWhileALabelIsTypedSeesTheLabel) {
    Call doc = AddShown();
    Document* document = Target(doc.Object());
    ASSERT_NE(document, nullptr);
    Call objects = Get(doc.Object(), L"Objects");
    ASSERT_EQ(Put(objects.Object(), L"Data", {Text("mMOL"), Text(Ethanol().c_str())}).result, S_OK);
    document->CommitPendingUndo();
    SVAtom* end = nullptr;
    for (SVObject* object : document->CurrentDrawing()->KindList(SVObjectKind::Atom)) {
        // Ethanol has two atoms with a single bond, the methyl carbon and the oxygen. The oxygen
        // carries a label and the middle carbon has two bonds, so the two conditions together
        // leave the methyl carbon.
        auto* atom = static_cast<SVAtom*>(object);
        if (atom->bonds.size() == 1 && !atom->Label()) end = atom;
    }
    ASSERT_NE(end, nullptr) << "the methyl carbon";
    ASSERT_TRUE(Drawing_TextToolClick(document->CurrentDrawing(), end->position));
    SVText* edited = document->ActiveText();
    ASSERT_TRUE(edited && edited->OwnerAtom() == end) << "the carbon's label is edited";
    Document_TextEditKey(document, 'S', false, false);
    document->CommitPendingUndo();
    const size_t undo = document->UndoDepth(), redo = document->RedoDepth();
    const std::string typing = edited->Characters();

    // Runs twice so that the second round sees what the first may have changed: a read that
    // altered the label or the atom for good would give other answers the next time.
    for (int round = 0; round < 2; ++round) {
        // The label S replaces the methyl group and brings no hydrogens: C2H6O less CH3 is CH3O,
        // and with the sulfur CH3OS. Typing an i after the reads makes it Si, hence CH3OSi further
        // down.
        EXPECT_EQ(Get(objects.Object(), L"Formula").String(), "CH3OS") << "as the label reads";
        Call xml = Get(objects.Object(), L"Data", {Text("text/xml")});
        ASSERT_EQ(xml.result, S_OK);
        EXPECT_NE(xml.String().find(">S<"), std::string::npos) << xml.String();
        Call read = Get(objects.Object(), L"Data", {Text("chemical/x-mdl-molfile")});
        ASSERT_EQ(read.result, S_OK);
        // The blanks on both sides pick out the element symbol in its column of the atom block, so
        // an S inside another word does not count.
        EXPECT_NE(read.String().find(" S "), std::string::npos) << read.String();
        EXPECT_EQ(document->ActiveText(), edited) << "the edit goes on";
        EXPECT_EQ(edited->Characters(), typing) << "the label is as the edit left it";
        document->CommitPendingUndo(); // as the main loop does after the message
        EXPECT_EQ(document->UndoDepth(), undo);
        EXPECT_EQ(document->RedoDepth(), redo);
    }
    Document_TextEditKey(document, 'i', false, false);
    EXPECT_EQ(Get(objects.Object(), L"Formula").String(), "CH3OSi") << "the typing after the read";
    Document_EndTextEditing(document);
    document->CommitPendingUndo();
    ASSERT_NE(end->Label(), nullptr);
    EXPECT_EQ(end->Label()->Text(), "Si");
    EXPECT_EQ(Get(objects.Object(), L"Formula").String(), "CH3OSi") << "the label's chemistry after the edit";
    Call read = Get(objects.Object(), L"Data", {Text("chemical/x-mdl-molfile")});
    EXPECT_NE(read.String().find(" Si "), std::string::npos) << read.String();
}

TEST_F(AutomationWindowTest, DataTextIsDecodedForBinaryFormats) {
    Call source = AddShown();
    Call objects = Get(source.Object(), L"Objects");
    ASSERT_EQ(Put(objects.Object(), L"Data", {Text("mMOL"), Text(Ethanol().c_str())}).result, S_OK);
    Call svx = Get(objects.Object(), L"Data", {Text("SKLS")});
    ASSERT_EQ(svx.result, S_OK);
    const std::string bytes = svx.ArrayBytes();
    ASSERT_GT(bytes.size(), 8u);
    char* text = nullptr;
    // The encoder allocates the text. It is copied into a std::string and given back through
    // DataCodec_Free, the codec's own release function.
    DataCodec_Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &text, false, 76);
    const std::string base64 = text;
    DataCodec_Free(text);

    Call fromText = AddShown();
    Call fromBytes = AddShown();
    Call textSet = Get(fromText.Object(), L"Objects");
    Call byteSet = Get(fromBytes.Object(), L"Objects");
    EXPECT_EQ(Put(textSet.Object(), L"Data", {Text("SKLS"), Text(base64.c_str())}).result, S_OK);
    EXPECT_EQ(Put(byteSet.Object(), L"Data", {Text("SKLS"), Bytes(bytes)}).result, S_OK);
    // The same drawing arrives once as base64 text and once as raw bytes. Count, formula and width
    // have to agree, which shows that the text was decoded before it was read.
    EXPECT_EQ(Get(textSet.Object(), L"Count").Number(), 6);
    EXPECT_EQ(Get(byteSet.Object(), L"Count").Number(), 6);
    EXPECT_EQ(Get(textSet.Object(), L"Formula").String(), Get(byteSet.Object(), L"Formula").String());
    EXPECT_EQ(Get(textSet.Object(), L"Width").Number(), Get(byteSet.Object(), L"Width").Number());

    // A keyed text is not decoded: its own bytes are read, which are no drawing. The failure is
    // reported, the drawing and its changed state stay as they were.
    Document* document = Target(byteSet.Object() ? fromBytes.Object() : nullptr);
    ASSERT_NE(document, nullptr);
    // Loading the data may have marked the document as changed. The flag is cleared first, so that
    // the check at the end tells about the failed Put alone.
    document->ClearModified();
    Call keyed = Put(byteSet.Object(), L"Data", {Text("SKLS"), Text(("#123" + base64).c_str())});
    EXPECT_EQ(keyed.result, DISP_E_EXCEPTION);
    EXPECT_FALSE(keyed.description.empty());
    EXPECT_EQ(Get(byteSet.Object(), L"Count").Number(), 6);
    EXPECT_FALSE(document->IsModified());
}

TEST_F(AutomationWindowTest, DocumentCloseSaveAndDisconnection) {
    char folder[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH, folder);
    const std::string saved = std::string(folder) + "automation-close.svx";
    const std::string unsaved = std::string(folder) + "automation-not-saved.svx";
    // Files left by an earlier run would make the existence checks below meaningless, so both
    // names are cleared before anything is saved.
    DeleteFileA(saved.c_str());
    DeleteFileA(unsaved.c_str());

    Call docs = Documents();
    Call doc = AddShown();
    Document* document = Target(doc.Object());
    ASSERT_NE(document, nullptr);
    // Close True without a name on an untitled document cannot save: it says so and stays open.
    Call nameless = Method(doc.Object(), L"Close", {Bool(true)});
    EXPECT_EQ(nameless.result, DISP_E_EXCEPTION);
    EXPECT_FALSE(nameless.description.empty());
    // Closing is carried out from the message loop after the call. Without this pump a close
    // wrongly queued by the failed save would not have happened yet, and the next check would pass
    // too early.
    docwin::Pump();
    EXPECT_TRUE(Document_IsOpen(document)) << "the document is kept";
    EXPECT_TRUE(document->IsModified());

    // The same object each time; Clear, Scale and Clean leave the undo list alone.
    Call objects = Get(doc.Object(), L"Objects");
    EXPECT_TRUE(SameObject(objects.Object(), Get(doc.Object(), L"Objects").Object()));
    ASSERT_EQ(Put(objects.Object(), L"Data", {Text("mMOL"), Text(Ethanol().c_str())}).result, S_OK);
    const size_t undo = document->UndoDepth();
    // Scale with its factor alone doubles the coordinates about the origin and the bond length.
    auto atom = [&](size_t i) {
        // Looks the atom up afresh at each call and returns its position by value. The copies
        // taken before Scale therefore keep the old coordinates, while the later calls read the
        // new ones.
        return static_cast<SVAtom*>(document->CurrentDrawing()->KindList(SVObjectKind::Atom)[i])->position;
    };
    const DPoint first = atom(0), last = atom(2);
    const double length = document->Setting(SVSettingId::BondLength).doubleValue;
    EXPECT_EQ(Method(objects.Object(), L"Scale", {Double(2.0)}).result, S_OK);
    // With factor 2 an atom at (100, 50) moves to (200, 100). One coordinate of two different
    // atoms is enough to show that both axes and more than one atom were scaled.
    EXPECT_NEAR(atom(0).x, 2 * first.x, 1e-6);
    EXPECT_NEAR(atom(2).y, 2 * last.y, 1e-6);
    EXPECT_NEAR(document->Setting(SVSettingId::BondLength).doubleValue, 2 * length, 1e-6);
    EXPECT_EQ(Method(objects.Object(), L"Scale", {Double(0.0)}).Status(), E_INVALIDARG)
        << "would collapse the drawing";
    // The refused factor must not have been applied in part: the coordinate is still the doubled
    // one from the call before.
    EXPECT_NEAR(atom(2).y, 2 * last.y, 1e-6);
    EXPECT_EQ(Method(objects.Object(), L"Clean").result, S_OK);
    EXPECT_EQ(Get(objects.Object(), L"Count").Number(), 6);
    EXPECT_EQ(document->UndoDepth(), undo) << "Scale and Clean leave no undo step";
    Call cleared = Method(objects.Object(), L"Clear");
    EXPECT_EQ(cleared.result, S_OK) << cleared.description;
    EXPECT_EQ(document->CurrentDrawing()->CountObjects(), 0);
    EXPECT_EQ(Get(objects.Object(), L"Count").Number(), 0);
    EXPECT_EQ(document->UndoDepth(), undo) << "Clear leaves no undo step";
    ASSERT_EQ(Put(objects.Object(), L"Data", {Text("mMOL"), Text(Ethanol().c_str())}).result, S_OK);

    // Close True with a name saves, then closes once the call has returned.
    EXPECT_EQ(Method(doc.Object(), L"Close", {Bool(true), Text(saved.c_str())}).result, S_OK);
    EXPECT_EQ(GetFileAttributesA(saved.c_str()) != INVALID_FILE_ATTRIBUTES, true) << saved;
    EXPECT_TRUE(Document_IsOpen(document)) << "the close comes after the call";
    docwin::Pump();
    EXPECT_FALSE(Document_IsOpen(document));
    // The client still holds its object after the document has closed. Such an object stays valid
    // to call and answers CO_E_OBJNOTCONNECTED instead of touching the closed document.
    EXPECT_EQ(Get(doc.Object(), L"Name").Status(), CO_E_OBJNOTCONNECTED) << "the document is gone";
    EXPECT_EQ(Get(objects.Object(), L"Count").Status(), CO_E_OBJNOTCONNECTED) << "and its objects with it";

    // Close 1 is no boolean: nothing is saved.
    Call other = AddShown();
    Document* second = Target(other.Object());
    // The call still succeeds and still closes the document; the argument's type decides only
    // about the saving. The file name passed along makes a save possible, so its absence
    // afterwards is meaningful.
    EXPECT_EQ(Method(other.Object(), L"Close", {Long(1), Text(unsaved.c_str())}).result, S_OK);
    docwin::Pump();
    EXPECT_FALSE(Document_IsOpen(second));
    EXPECT_EQ(GetFileAttributesA(unsaved.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Get(docs.Object(), L"Count").Number(), 0);
    DeleteFileA(saved.c_str());
}

TEST_F(AutomationWindowTest, SelectionDataObjectPastesAndSelects) {
    Call doc = AddShown();
    Document* document = Target(doc.Object());
    ASSERT_NE(document, nullptr);
    Call selection = Get(doc.Object(), L"Selection");
    ASSERT_EQ(selection.result, S_OK);
    Call data = Get(selection.Object(), L"DataObject");
    ASSERT_EQ(data.result, S_OK);

    // GetFormat follows the format list the selection's data object gives.
    OleRef<IDataObject> offered;
    // The selection object itself offers IDataObject. The formats it lists are compared with what
    // the script's DataObject answers, so neither side is held against a fixed list.
    ASSERT_EQ(selection.Object()->QueryInterface(IID_IDataObject, offered.OutVoid()), S_OK);
    OleRef<IEnumFORMATETC> formats;
    ASSERT_EQ(offered->EnumFormatEtc(DATADIR_GET, formats.Out()), S_OK);
    bool listsText = false;
    FORMATETC entry{};
    CLIPFORMAT interchange = 0; // listed first
    // Takes one entry at a time until Next stops returning S_OK. The first format is kept as the
    // interchange format, so this test depends on the order in which the selection lists its
    // formats.
    while (formats->Next(1, &entry, nullptr) == S_OK) {
        if (!interchange) interchange = entry.cfFormat;
        listsText = listsText || entry.cfFormat == CF_TEXT;
    }
    // Format number 1 is CF_TEXT. The expected answer is taken from the list just read, so the
    // test holds whether or not the selection offers text.
    EXPECT_EQ(Method(data.Object(), L"GetFormat", {Long(1)}).value.boolVal,
              listsText ? VARIANT_TRUE : VARIANT_FALSE);
    EXPECT_EQ(Method(data.Object(), L"GetFormat", {Long(0x7123)}).value.boolVal, VARIANT_FALSE);

    // Interchange bytes of another drawing, set in the interchange format, are pasted and selected.
    Call source = AddShown();
    Call sourceObjects = Get(source.Object(), L"Objects");
    ASSERT_EQ(Put(sourceObjects.Object(), L"Data", {Text("mMOL"), Text(Ethanol().c_str())}).result, S_OK);
    const std::string svif = Get(sourceObjects.Object(), L"Data", {Text("SKLS")}).ArrayBytes();
    // The source is closed before the paste, so the bytes have to stand on their own without the
    // document they came from.
    Method(source.Object(), L"Close");
    docwin::Pump();
    // A clipboard format is an unsigned 16-bit number. Widening it keeps it positive: a format
    // 0xC123 is passed as 49443, not as a negative number.
    const int32_t format = interchange;
    const size_t undo = document->UndoDepth();
    Show(document); // the window at the scale and size the fresh redraw below takes
    Call pasted = Method(data.Object(), L"SetData", {Bytes(svif), Long(format)});
    ASSERT_EQ(pasted.result, S_OK) << std::hex << pasted.scode << " " << pasted.description;
    Call chosen = Get(selection.Object(), L"Objects");
    EXPECT_EQ(Get(chosen.Object(), L"Count").Number(), 6) << "the pasted objects are the selection";
    EXPECT_EQ(Get(chosen.Object(), L"Formula").String(), "C2H6O");
    EXPECT_EQ(document->UndoDepth(), undo);
    // The data object gives the selection back in the interchange format.
    EXPECT_GT(Method(data.Object(), L"GetData", {Long(format)}).ArrayBytes().size(), 8u);
    // And as a metafile picture of what is selected, its size that of the selection; a metafile
    // picture is no block of global memory.
    FORMATETC asked{CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
    EXPECT_EQ(offered->QueryGetData(&asked), S_OK);
    STGMEDIUM medium{};
    ASSERT_EQ(offered->GetData(&asked, &medium), S_OK);
    ASSERT_EQ(medium.tymed, static_cast<DWORD>(TYMED_MFPICT));
    // The picture header lies in a global memory block, so it has to be locked before it is read,
    // and the pointer is good until the unlock. ReleaseStgMedium then frees the metafile together
    // with its block.
    const auto* header = static_cast<const METAFILEPICT*>(GlobalLock(medium.hMetaFilePict));
    ASSERT_NE(header, nullptr);
    EXPECT_GT(header->xExt, 0);
    EXPECT_GT(header->yExt, 0);
    // Called without a buffer, the function returns the size needed. A metafile's header takes 18
    // bytes, so more than 100 means that drawing records follow it.
    EXPECT_GT(GetMetaFileBitsEx(header->hMF, 0, nullptr), 100u) << "the structure is drawn in it";
    GlobalUnlock(medium.hMetaFilePict);
    ReleaseStgMedium(&medium);
    asked.tymed = TYMED_HGLOBAL;
    EXPECT_EQ(offered->GetData(&asked, &medium), DV_E_FORMATETC);
    ctxwin::ContextWindowTest::ExpectShowsTheDocument(document, "automation-pasted");
    // This is the same object that counted 6 objects before. It reads the current selection at
    // each call and does not keep the list it was created with.
    EXPECT_EQ(Get(chosen.Object(), L"Count").Number(), 0) << "the count follows the selection";

    Call sequences = Get(doc.Object(), L"Sequences");
    ASSERT_EQ(sequences.result, S_OK);
    OleRef<IDispatch> list;
    // The member returns a plain IUnknown, for which Call::Object gives null, so IDispatch is
    // asked for explicitly.
    V_UNKNOWN(&sequences.value)->QueryInterface(IID_IDispatch, list.OutVoid());
    EXPECT_EQ(Get(list.Get(), L"Count").Number(), 0);
    EXPECT_EQ(Method(list.Get(), L"Item", {Long(1)}).Status(), DISP_E_BADINDEX);
}

TEST_F(AutomationWindowTest, MenusFoundAddedAndRefused) {
    Call bars = Get(app, L"MenuBars");
    Call bar = Method(bars.Object(), L"Item", {Long(1)});
    Call menus = Get(bar.Object(), L"Menus");
    Call file = Method(menus.Object(), L"Item", {Text("&File")});
    ASSERT_EQ(file.result, S_OK);
    EXPECT_TRUE(SameObject(Method(menus.Object(), L"Item", {Text("File")}).Object(), file.Object()) ||
                Get(Method(menus.Object(), L"Item", {Text("File")}).Object(), L"caption").String() ==
                    "&File");
    Call fileItems = Get(file.Object(), L"MenuItems");
    Call open = Method(fileItems.Object(), L"Item", {Text("&Open...")});
    Call plain = Method(fileItems.Object(), L"Item", {Text("Open...")});
    ASSERT_EQ(open.result, S_OK);
    ASSERT_EQ(plain.result, S_OK);
    EXPECT_EQ(Get(open.Object(), L"CommandID").Number(), 17);
    EXPECT_EQ(Get(plain.Object(), L"index").Number(), Get(open.Object(), L"index").Number());
    EXPECT_EQ(Method(fileItems.Object(), L"Item", {Text("&open...")}).Status(), DISP_E_BADINDEX)
        << "exact comparison";

    Call window = Method(menus.Object(), L"Item", {Text("&Window")});
    Call windowItems = Get(window.Object(), L"MenuItems");
    // The client class has not been registered by this test yet. Code 1005 with this text shows
    // that the menu itself refuses the item, as opposed to a failure to create the client.
    Call refused = Method(windowItems.Object(), L"Add", {Text("Mine"), Long(0), Text("Skelvane.TestClient")});
    EXPECT_EQ(refused.result, DISP_E_EXCEPTION);
    EXPECT_EQ(refused.code, 1005);
    EXPECT_EQ(refused.description, "Adding items to this menu not supported");
    Call builtIn = Method(menus.Object(), L"Remove", {Text("&File")});
    EXPECT_EQ(builtIn.code, 1005);
    EXPECT_EQ(builtIn.description, "Remove not supported for built-in menus");

    // A client item: choosing it calls the client's Execute with the item.
    // The client outlives the test: the program's menus may hold it until they go.
    TestClient& client = *new TestClient;
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CLASSES_ROOT, "Skelvane.TestClient\\CLSID", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                    nullptr);
    // The same id as kClsidTestClient in its text form; the two have to be changed together. The
    // program finds the class by its name through this registry entry, and the factory registered
    // below under the same id answers.
    const std::string clsid = "{5A3C1F0E-91D2-4C6B-8E11-2B7D405E6619}";
    // The size of a registry string includes its terminator: 38 characters and one more make 39
    // bytes.
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid.c_str()),
                   static_cast<DWORD>(clsid.size() + 1));
    RegCloseKey(key);
    DWORD cookie = 0;
    // Makes this object the factory for the class within the process, so no server has to be
    // installed. The cookie is needed to revoke it at the end.
    ASSERT_EQ(CoRegisterClassObject(kClsidTestClient, static_cast<IClassFactory*>(&client),
                                    CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
              S_OK);
    const short countBefore = static_cast<short>(Get(fileItems.Object(), L"Count").Number());
    Call added =
        Method(fileItems.Object(), L"Add", {Text("Client Item"), Long(0), Text("Skelvane.TestClient")});
    ASSERT_EQ(added.result, S_OK) << std::hex << added.scode << " " << added.description;
    EXPECT_EQ(Get(fileItems.Object(), L"Count").Number(), countBefore + 1);
    const int id = static_cast<int>(Get(added.Object(), L"CommandID").Number());
    EXPECT_GE(id, 0x1000);
    // A menu choice reaches the frame as WM_COMMAND with the command id in the low word and 0 in
    // the high word, so sending it directly stands for the user picking the item.
    SendMessageA(Frame(), WM_COMMAND, static_cast<WPARAM>(id), 0);
    docwin::Pump();
    ASSERT_EQ(client.executed.size(), 1u);
    EXPECT_EQ(client.executed[0], "Client Item");
    SendMessageA(Frame(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(Menu_FindById(kMenuFile)->handle), 0);
    ASSERT_EQ(client.updated.size(), 1u) << "Update runs when its menu is about to be shown";
    EXPECT_EQ(Put(added.Object(), L"caption", {Text("Renamed")}).result, S_OK);
    EXPECT_EQ(Get(added.Object(), L"caption").String(), "Renamed");
    // The rename that works for a client's item is refused for a built-in one, with the same code
    // as adding to or removing from a built-in menu.
    EXPECT_EQ(Put(open.Object(), L"caption", {Text("No")}).code, 1005);

    // A separator needs no client; any other caption does. A class that cannot be made leaves
    // nothing behind.
    Call separator = Method(fileItems.Object(), L"Add", {Text("-"), Long(0)});
    ASSERT_EQ(separator.result, S_OK);
    EXPECT_EQ(Get(separator.Object(), L"CommandID").Number(), 0);
    OleRef<IOrvintalMenuItem> line;
    ASSERT_EQ(separator.Object()->QueryInterface(IID_IOrvintalMenuItem, line.OutVoid()), S_OK);
    EXPECT_EQ(line->Execute(), S_FALSE) << "a separator runs nothing";
    EXPECT_EQ(Method(fileItems.Object(), L"Add", {Text("No Client"), Long(0)}).Status(),
              DISP_E_PARAMNOTOPTIONAL);
    // Takes an id and gives it straight back to learn which one comes next. If the failed Add kept
    // its id, the allocation after it would return a different number.
    const uint16_t next = Menu_AllocCommandId();
    Menu_FreeCommandId(next);
    EXPECT_NE(
        Method(fileItems.Object(), L"Add", {Text("Ghost"), Long(0), Text("Skelvane.NoSuchClass")}).result,
        S_OK);
    EXPECT_EQ(Menu_AllocCommandId(), next) << "the failed item's id went back";
    Menu_FreeCommandId(next);
    EXPECT_FALSE(CommandHandler_IsRegistered(next));
    // The item is found by its present caption, not by the one it was added with. Its command
    // handler has to go with it, or the id would still lead to a client that is no longer in the
    // menu.
    EXPECT_EQ(Method(fileItems.Object(), L"Remove", {Text("Renamed")}).result, S_OK);
    EXPECT_FALSE(CommandHandler_IsRegistered(static_cast<CommandId>(id)));
    // With the client item gone the separator has moved up by one. If the menu had 10 items at
    // first, the client item was 11 and the separator 12; now the separator is 11, which is
    // countBefore + 1.
    EXPECT_EQ(Method(fileItems.Object(), L"Remove", {Long(countBefore + 1)}).result, S_OK) << "the separator";
    EXPECT_EQ(Get(fileItems.Object(), L"Count").Number(), countBefore);
    // Undoes the registration in the process and in the registry, so that later tests do not find
    // the class.
    CoRevokeClassObject(cookie);
    RegDeleteTreeA(HKEY_CLASSES_ROOT, "Skelvane.TestClient");

    // A menu of its own, removed again; with the menu numbers used up none can be added.
    const short menuCount = static_cast<short>(Get(menus.Object(), L"Count").Number());
    Call mine = Method(menus.Object(), L"Add", {Text("&Mine"), Long(0)});
    ASSERT_EQ(mine.result, S_OK);
    EXPECT_EQ(Get(menus.Object(), L"Count").Number(), menuCount + 1);
    // Found without the ampersand although it was added with one: a name without a mnemonic
    // matches the caption with it.
    EXPECT_EQ(Method(menus.Object(), L"Remove", {Text("Mine")}).result, S_OK);
    EXPECT_EQ(Get(menus.Object(), L"Count").Number(), menuCount);
    EXPECT_EQ(Get(mine.Object(), L"caption").Status(), CO_E_OBJNOTCONNECTED) << "the removed menu is gone";
    std::vector<int16_t> taken;
    // The allocator returns 0 when no number is left, which ends the loop. The numbers are kept,
    // because they have to go back afterwards for other tests to be able to add menus.
    while (int16_t number = Menu_AllocMenuId())
        taken.push_back(number);
    EXPECT_EQ(Method(menus.Object(), L"Add", {Text("Full"), Long(0)}).Status(), DISP_E_OVERFLOW);
    for (int16_t number : taken)
        Menu_FreeMenuId(number);
}

namespace {

// Whether the running object table holds something under the file's name; that object when asked.
bool RunningUnder(const std::string& path, IUnknown** found = nullptr) {
    OleRef<IMoniker> moniker;
    OleRef<IRunningObjectTable> table;
    if (FAILED(CreateFileMoniker(Automation_ToWide(path.c_str()).c_str(), moniker.Out())) ||
        FAILED(GetRunningObjectTable(0, table.Out())))
        return false;
    // GetObject hands out a new reference, which the caller has to release; the plain question
    // about the name leaves no reference behind. Failing to make the moniker or to reach the table
    // counts as not found.
    if (found) return table->GetObject(moniker.Get(), found) == S_OK;
    return table->IsRunning(moniker.Get()) == S_OK;
}

} // namespace

// A shown document with a file is found by its file's name, and no longer once it closes; the
// objects of a drawing are reached by position and selected through the collection.
TEST_F(AutomationWindowTest, ShownDocumentsAreFoundByTheirFileName) {
    char folder[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH, folder);
    const std::string first = std::string(folder) + "automation-running-1.svx";
    const std::string second = std::string(folder) + "automation-running-2.svx";
    Call doc = AddShown();
    Document* document = Target(doc.Object());
    Call objects = Get(doc.Object(), L"Objects");
    ASSERT_EQ(Put(objects.Object(), L"Data", {Text("mMOL"), Text(Ethanol().c_str())}).result, S_OK);

    EXPECT_EQ(Method(doc.Object(), L"SaveAs", {Text(first.c_str())}).result, S_OK);
    EXPECT_EQ(Get(doc.Object(), L"Saved").value.boolVal, VARIANT_TRUE);
    OleRef<IUnknown> running;
    ASSERT_TRUE(RunningUnder(first, running.Out())) << "registered under its new name";
    EXPECT_TRUE(SameObject(running.Get(), doc.Object()));
    // Lets go of the extra reference from the table before the document is saved again under
    // another name.
    running.Reset();
    EXPECT_EQ(Method(doc.Object(), L"SaveAs", {Text(second.c_str())}).result, S_OK);
    EXPECT_TRUE(RunningUnder(second));
    EXPECT_FALSE(RunningUnder(first)) << "the earlier entry is revoked";
    EXPECT_EQ(Get(doc.Object(), L"Path").String() + "\\automation-running-2.svx", second);
    // A type the program does not write (a spectrum) is refused with the reason; nothing is
    // written and the document keeps its file.
    const std::string spectrum = std::string(folder) + "automation-running.jdx";
    DeleteFileA(spectrum.c_str());
    Call refused = Method(doc.Object(), L"SaveAs", {Text(spectrum.c_str())});
    EXPECT_EQ(refused.result, DISP_E_EXCEPTION);
    EXPECT_NE(refused.description.find("cannot write files of that type"), std::string::npos) << refused.description;
    EXPECT_EQ(GetFileAttributesA(spectrum.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(RunningUnder(second));

    // Items by position, For Each over the same objects, and Select.
    EXPECT_EQ(Method(objects.Object(), L"Item", {Long(0)}).Status(), DISP_E_BADINDEX);
    EXPECT_EQ(Method(objects.Object(), L"Item", {Long(7)}).Status(), DISP_E_BADINDEX);
    Call item = Method(objects.Object(), L"Item", {Long(1)});
    ASSERT_EQ(item.result, S_OK);
    EXPECT_GT(Get(item.Object(), L"ID").Number(), 0);
    Call walk = Get(objects.Object(), L"_NewEnum");
    OleRef<IEnumVARIANT> each;
    ASSERT_EQ(V_VT(&walk.value), VT_UNKNOWN);
    V_UNKNOWN(&walk.value)->QueryInterface(IID_IEnumVARIANT, each.OutVoid());
    VARIANT got[8];
    ULONG fetched = 0;
    EXPECT_EQ(each->Next(8, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 6u);
    EXPECT_EQ(Get(V_DISPATCH(&got[0]), L"ID").Number(), Get(item.Object(), L"ID").Number());
    for (ULONG i = 0; i < fetched; ++i)
        VariantClear(&got[i]);
    // One collection object is held through the following steps. Its count goes from 0 to 6 and
    // back to 0 as Select and Unselect run, so it follows the selection and is not a copy of it.
    Call selected = Get(Get(doc.Object(), L"Selection").Object(), L"Objects");
    EXPECT_EQ(Get(selected.Object(), L"Count").Number(), 0);
    EXPECT_EQ(Method(objects.Object(), L"Select").result, S_OK);
    EXPECT_EQ(Get(selected.Object(), L"Count").Number(), 6);
    EXPECT_EQ(Method(objects.Object(), L"Unselect").result, S_OK);
    EXPECT_EQ(Get(selected.Object(), L"Count").Number(), 0);

    // The collection's Close closes every document, after the call, without saving.
    Call other = AddShown();
    EXPECT_EQ(Method(Documents().Object(), L"Close").result, S_OK);
    EXPECT_TRUE(Document_IsOpen(document)) << "closed after the call has returned";
    docwin::Pump();
    EXPECT_EQ(Get(Documents().Object(), L"Count").Number(), 0);
    EXPECT_FALSE(RunningUnder(second)) << "a closed document leaves the table";
    EXPECT_EQ(Get(item.Object(), L"ID").Status(), CO_E_OBJNOTCONNECTED);
    DeleteFileA(first.c_str());
    DeleteFileA(second.c_str());
}

// Print on the default printer: this machine has none, so the call says the document could not be
// printed, and the page setup keeps its range and copies (a document without one gets none).
TEST_F(AutomationWindowTest, PrintWithoutAPrinterFailsAndKeepsThePageSetup) {
    Call doc = AddShown();
    Document* document = Target(doc.Object());
    ASSERT_NE(document, nullptr);
    ASSERT_FALSE(Document_GetPrintRecord(*document));
    Call first = Method(doc.Object(), L"Print");
    // The remaining checks need a print call that fails, so they are skipped on a machine where
    // printing worked.
    if (first.result == S_OK) GTEST_SKIP() << "a printer is installed here";
    EXPECT_EQ(first.result, DISP_E_EXCEPTION);
    EXPECT_FALSE(first.description.empty());
    EXPECT_FALSE(Document_GetPrintRecord(*document)) << "the temporary page setup is dropped";

    Document_MakePrintRecord(*document);
    const std::shared_ptr<PrintRecord> record = Document_GetPrintRecord(*document);
    ASSERT_TRUE(record);
    // The stored values are all 1, and the call below passes 2, 3 and 5. Any of these left behind
    // in the page setup would therefore be noticed.
    record->Values().firstPage = 1;
    record->Values().lastPage = 1;
    record->Values().copies = 1;
    EXPECT_EQ(Method(doc.Object(), L"Print", {Long(2), Long(3), Long(5)}).result, DISP_E_EXCEPTION);
    // Compares the shared pointers: the document must still have the same record, not a new one
    // with equal values.
    EXPECT_EQ(Document_GetPrintRecord(*document), record);
    EXPECT_EQ(record->Values().firstPage, 1);
    EXPECT_EQ(record->Values().lastPage, 1);
    EXPECT_EQ(record->Values().copies, 1);
}

// Settings are read and changed by key through the document; a key the program does not know is
// refused and changes nothing.
TEST_F(AutomationWindowTest, DocumentSettingsByKey) {
    Call doc = AddShown();
    Document* document = Target(doc.Object());
    Call length = Get(doc.Object(), L"Setting", {Text("Vornhalt:FixedLength")});
    ASSERT_EQ(length.result, S_OK);
    const double before = length.Number();
    ASSERT_GT(before, 0);
    // The same setting read directly from the document, in the document's own unit. The two
    // numbers are never compared with each other; each has to double on its own when the script
    // doubles its value.
    const double twips = document->Setting(SVSettingId::BondLength).doubleValue;
    EXPECT_EQ(Put(doc.Object(), L"Setting", {Text("Vornhalt:FixedLength"), Double(before * 2)}).result, S_OK);
    EXPECT_NEAR(Get(doc.Object(), L"Setting", {Text("Vornhalt:FixedLength")}).Number(), before * 2, 1e-6);
    EXPECT_NEAR(document->Setting(SVSettingId::BondLength).doubleValue, twips * 2, 1e-3);
    EXPECT_NE(Put(doc.Object(), L"Setting", {Text("Vornhalt:NoSuchKey"), Long(3)}).result, S_OK);
    EXPECT_NEAR(document->Setting(SVSettingId::BondLength).doubleValue, twips * 2, 1e-3);
}

// The sequences of the current drawing, in list order; a sequence object whose sequence is
// deleted is cut off instead of reaching it.
TEST_F(AutomationWindowTest, SequencesShowTheDrawingsSequences) {
    Call doc = AddShown();
    Document* document = Target(doc.Object());
    // Two sequences are made so that position 2 tells the list order: the one created second has
    // to be found there. Neither is given sequence data, so the Sequence member is expected to be
    // empty.
    for (const char* key : {"r1", "s1"}) {
        SVSequence* sequence = Drawing_CreateSequence(document->CurrentDrawing(), -1);
        sequence->SetText(std::string("Reagent ") + key);
        sequence->SetSequenceIdentifier(key);
    }
    Call sequences = Get(doc.Object(), L"Sequences");
    OleRef<IDispatch> list;
    ASSERT_EQ(V_VT(&sequences.value), VT_UNKNOWN);
    V_UNKNOWN(&sequences.value)->QueryInterface(IID_IDispatch, list.OutVoid());
    EXPECT_EQ(Get(list.Get(), L"Count").Number(), 2);
    Call second = Method(list.Get(), L"Item", {Long(2)});
    ASSERT_EQ(second.result, S_OK);
    EXPECT_EQ(Get(second.Object(), L"Text").String(), "Reagent s1");
    EXPECT_EQ(Get(second.Object(), L"Identifier").String(), "s1");
    EXPECT_EQ(Get(second.Object(), L"Sequence").String(), "");
    EXPECT_EQ(Method(list.Get(), L"Item", {Long(3)}).Status(), DISP_E_BADINDEX);
    // Clearing the drawing's objects removes its sequences too. The list object and the item
    // object are both still held by the client: the list counts 0, and the item reports that it is
    // disconnected.
    EXPECT_EQ(Method(Get(doc.Object(), L"Objects").Object(), L"Clear").result, S_OK);
    EXPECT_EQ(Get(list.Get(), L"Count").Number(), 0);
    EXPECT_EQ(Get(second.Object(), L"Text").Status(), CO_E_OBJNOTCONNECTED) << "its sequence is gone";
}

// Open reads a file into a new hidden document, gives the document already open for the same
// file, and answers no document for a file that cannot be read.
TEST_F(AutomationWindowTest, OpenReadsFilesAndFindsOpenOnes) {
    char folder[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "automation-open.svx";
    {
        // The inner block releases the client's document object before the file is opened again,
        // and the pump carries out the close, so Open really has to read the file.
        Call doc = AddShown();
        ASSERT_EQ(
            Put(Get(doc.Object(), L"Objects").Object(), L"Data", {Text("mMOL"), Text(Ethanol().c_str())})
                .result,
            S_OK);
        ASSERT_EQ(Method(doc.Object(), L"Close", {Bool(true), Text(path.c_str())}).result, S_OK);
        docwin::Pump();
    }
    Call docs = Documents();
    ASSERT_EQ(Get(docs.Object(), L"Count").Number(), 0);
    Call opened = Method(docs.Object(), L"Open", {Text(path.c_str())});
    ASSERT_EQ(opened.result, S_OK);
    // The opened document is hidden, so this Call keeps it alive for the rest of the test; see
    // AddShown.
    ASSERT_NE(opened.Object(), nullptr);
    EXPECT_EQ(Get(Get(opened.Object(), L"Objects").Object(), L"Formula").String(), "C2H6O");
    EXPECT_EQ(Get(opened.Object(), L"FullName").String(), path);
    Call again = Method(docs.Object(), L"Open", {Text(path.c_str())});
    EXPECT_TRUE(SameObject(again.Object(), opened.Object())) << "the open document is given";
    EXPECT_EQ(Get(docs.Object(), L"Count").Number(), 1);
    Call missing = Method(docs.Object(), L"Open", {Text((std::string(folder) + "no-such-file.svx").c_str())});
    // An unreadable file is not an error for the script: the call succeeds and returns no object.
    // A client has to test the object, not the result, and no empty document is left in the
    // collection.
    EXPECT_EQ(missing.result, S_OK);
    EXPECT_EQ(missing.Object(), nullptr);
    EXPECT_EQ(Get(docs.Object(), L"Count").Number(), 1);
    DeleteFileA(path.c_str());
}
