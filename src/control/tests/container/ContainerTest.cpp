// A container of the control: the test program loads the control library as a container would,
// registers it, creates the control by its programmatic identifier, shows it in a window of its
// own and scripts it through its dispatch interface. Nothing of the engine is linked in.
#include <gtest/gtest.h>

#include <windows.h>

#include <ole2.h>
#include <oleauto.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "control/tests/ScriptHost.h"
#include "control/tests/container/ContainerSupport.h"
#include "framework/tests/WindowShot.h"

namespace {

using namespace containertest;
using namespace scripthost;

std::string RegText(HKEY root, const std::string& key, const char* name) {
    char value[512] = {};
    DWORD size = sizeof value;
    if (RegGetValueA(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) return "<none>";
    return value;
}

// Any failure to open the key for reading counts as absent, not only a missing key.
bool KeyExists(HKEY root, const std::string& key) {
    HKEY k = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    RegCloseKey(k);
    return true;
}

// A two-by-two byte array: a value of the wrong shape for any data.
VARIANT Grid() {
    // Each bound is a count and a lower index: two elements from index 0 in both dimensions. The
    // array belongs to the caller, who destroys it after the put.
    SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
    VARIANT grid;
    V_VT(&grid) = VT_ARRAY | VT_UI1;
    V_ARRAY(&grid) = SafeArrayCreate(VT_UI1, 2, bounds);
    return grid;
}

constexpr char kProgId[] = "SkelvaneControl7.SkelvaneCtl";

// The library, the frame and the keeper are shared by the whole suite, while the control and its
// shown face are made anew for each test. SetUp only creates the control; a test calls Show when
// it needs a document, and some tests rely on there being none yet.
class ContainerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Container_Start("ContainerFrame", library, frame); }
    static void TearDownTestSuite() {
        // The keeper goes first because its control was shown inside the frame; destroying the
        // frame earlier would take the child windows from under it.
        Container_ReleaseKeeper(keeper);
        DestroyWindow(frame);
        Pump();
    }
    void SetUp() override { Container_Create(control.object); }
    void TearDown() override {
        // A test that never called Show has no shown face and skips both steps. Otherwise the
        // control is closed while references still hold it, and the pump then handles the messages
        // the closing left.
        if (shown) shown->Close(OLECLOSE_NOSAVE);
        if (shown) shown->Release();
        if (control.object) control.object->Release();
        Pump();
    }
    // Shows the control in the frame through its DoVerb, as a container embeds it.
    HWND Show() {
        // A place 400 wide and 300 high, ten pixels in from the frame's corner. The keeper is
        // shown at the same place, so its palettes are built where the tests need them.
        RECT r{10, 10, 410, 310};
        // The keeper is made at the first Show of the suite and reused afterwards. A test that has
        // to hold the last living object clears keepPalettes first.
        if (keepPalettes && !keeper) {
            keeper = Container_KeepPalettes(frame, r);
            EXPECT_NE(keeper, nullptr);
        }
        // The query leaves a reference in shown that TearDown gives back, so Show is meant to be
        // called once for each control: a second call would overwrite the pointer.
        EXPECT_EQ(control.object->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&shown)), S_OK);
        EXPECT_EQ(shown->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, 0, frame, &r), S_OK);
        Pump();
        // The control's window, a child of the frame (the suite's hidden control is another).
        IOleWindow* own = nullptr;
        HWND window = nullptr;
        // If the control does not give its window, window stays null, its parent is not the frame,
        // and the expectation below fails.
        if (SUCCEEDED(shown->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&own))) && own) {
            own->GetWindow(&window);
            own->Release();
        }
        EXPECT_EQ(GetParent(window), frame);
        return window;
    }
    // The collection is fetched anew on each call and its reference given back by hand. The count
    // is a plain number in the variant, so it can still be read after the release and needs no
    // clearing.
    long Count() {
        Script objects{control.Object(L"Objects")};
        VARIANT n;
        objects.Get(L"Count", n);
        objects.object->Release();
        return V_I4(&n);
    }
    // The text is copied out before VariantClear frees the string behind it.
    std::string Formula() {
        Script objects{control.Object(L"Objects")};
        VARIANT v;
        objects.Get(L"Formula", v);
        const std::string text = AsText(v);
        VariantClear(&v);
        objects.object->Release();
        return text;
    }
    // Names the type as the property's argument, so the put does not depend on a default data
    // type. The result is handed back for the caller to check, because S_FALSE is also a success
    // code.
    HRESULT PutMolfile(const char* file) {
        return control.Put(L"Data", Text(ReadFixture(file)), {Text("chemical/x-mdl-molfile")});
    }
    static HMODULE library;
    static HWND frame;
    static IOleObject* keeper;
    // Belongs to the test, not the suite: the framework builds a new fixture object for every
    // test, so a test that clears it does not affect the next one.
    bool keepPalettes = true;
    Script control;
    // Null until Show has run; TearDown uses that to tell whether there is anything to close.
    IOleObject* shown = nullptr;
};
HMODULE ContainerTest::library = nullptr;
HWND ContainerTest::frame = nullptr;
IOleObject* ContainerTest::keeper = nullptr;

// Removes and writes the registration twice, first through the system's tool and then through the
// library's own entry points. It has to end registered, because the SetUp of every later test
// looks the class up by its identifier.
TEST_F(ContainerTest, RegistrationWritesTheClassAndItsIdentifiers) {
    // The system's registration tool loads the library without starting its engine.
    ASSERT_EQ(Regsvr32("/s /u"), 0u);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kProgId));
    ASSERT_EQ(Regsvr32("/s"), 0u);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(L"SkelvaneControl7.SkelvaneCtl", &clsid), S_OK);
    wchar_t wide[64];
    StringFromGUID2(clsid, wide, 64);
    // The identifier's text is plain ASCII, braces and hyphens included, so copying each wide
    // character into a narrow one loses nothing.
    const std::string key = "CLSID\\" + std::string(wide, wide + wcslen(wide));
    EXPECT_EQ(RegText(HKEY_CLASSES_ROOT, key, nullptr), "VH Skelvane Control 7.0");
    EXPECT_EQ(RegText(HKEY_CLASSES_ROOT, key + "\\InprocServer32", "ThreadingModel"), "Apartment");
    // Only the file name is looked for, so the directory the library was registered from does not
    // matter.
    EXPECT_NE(RegText(HKEY_CLASSES_ROOT, key + "\\InprocServer32", nullptr).find("SkelvaneControl.dll"),
              std::string::npos);
    // The same number is expected from the living object through GetMiscStatus below: a container
    // may read either source, and the two have to agree.
    EXPECT_EQ(RegText(HKEY_CLASSES_ROOT, key + "\\MiscStatus\\1", nullptr), "131473");
    EXPECT_EQ(RegText(HKEY_CLASSES_ROOT, key + "\\ProgID", nullptr), "SkelvaneControl7.SkelvaneCtl.7.0");
    EXPECT_EQ(RegText(HKEY_CLASSES_ROOT, key + "\\VersionIndependentProgID", nullptr), kProgId);
    EXPECT_EQ(RegText(HKEY_CLASSES_ROOT, std::string(kProgId) + "\\CurVer", nullptr),
              "SkelvaneControl7.SkelvaneCtl.7.0");
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, key + "\\Control"));
    // The version-independent identifier gives the 7.0 control.
    VARIANT version;
    ASSERT_EQ(control.Get(L"Version", version), S_OK);
    EXPECT_EQ(AsText(version), "Skelvane Vesk Control 7.0");
    VariantClear(&version);
    IOleObject* ole = nullptr;
    ASSERT_EQ(control.object->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole)), S_OK);
    DWORD misc = 0;
    EXPECT_EQ(ole->GetMiscStatus(DVASPECT_CONTENT, &misc), S_OK);
    EXPECT_EQ(misc, 131473u);
    ole->Release();

    // Unregistration keeps HKCR\CLSID and removes the class key whole.
    auto unreg = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(library, "DllUnregisterServer")));
    // Called inside this process, where the library stays loaded and this test's control stays
    // alive; only the registry entries go.
    ASSERT_EQ(unreg(), S_OK);
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, "CLSID"));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, key));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kProgId));
    ASSERT_EQ(reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(library, "DllRegisterServer")))(), S_OK);
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, key));
}

TEST_F(ContainerTest, TheControlShowsTheDataPutIntoIt) {
    HWND window = Show();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(PutMolfile("benzoic_acid.mol"), S_OK);
    // The count is a lower bound because the collection also counts the objects that hold the
    // atoms and bonds. The nine atoms are seven carbons and two oxygens, the hydrogens not being
    // counted; the bonds are six in the ring, one to the acid group and two inside it.
    EXPECT_GE(Count(), 9 + 9); // nine atoms and nine bonds, and what holds them
    Pump();
    UpdateWindow(window);
    const WindowPixels shot = Window_CapturePixels(window);
    int dark = 0;
    // Adds one for each pixel whose three channels sum to less than 288: a grey of 95 sums to 285
    // and counts, a grey of 96 sums to 288 and does not.
    for (uint32_t c : shot.pixels)
        dark += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 96;
    // Without this check two blank windows would pass the comparison below, since they are equal
    // too.
    EXPECT_GT(dark, 100);
    // Marks the whole window for erasing and painting; UpdateWindow then paints it before
    // returning, so the second picture owes nothing to the first paint.
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    const WindowPixels fresh = Window_CapturePixels(window);
    EXPECT_EQ(shot.pixels, fresh.pixels) << "the window shows what a fresh paint of the document shows";
    Window_SaveShot(frame, SKELVANE_CONTROL_SHOTS, "container_benzoic_acid");
    VARIANT modified;
    control.Get(L"Modified", modified);
    // Data put in by a script does not mark the document as modified.
    EXPECT_EQ(V_BOOL(&modified), VARIANT_FALSE);
}

TEST_F(ContainerTest, DataGetResolvesTypesByMimeTypeAndExtension) {
    Show();
    ASSERT_EQ(PutMolfile("ethanol.mol"), S_OK);
    VARIANT v;
    EXPECT_EQ(control.Get(L"Data", v), E_INVALIDARG) << "no type and no default type";
    // A MIME type in other letter case, a bare extension, and a reaction type asked of a page that
    // holds no reaction all lead to the same molfile text.
    for (const char* type : {"CHEMICAL/X-MDL-MOLFILE", "mol", "chemical/x-mdl-rxn"}) {
        ASSERT_EQ(control.Get(L"Data", v, {Text(type)}), S_OK) << type;
        ASSERT_EQ(V_VT(&v), VT_BSTR) << type;
        EXPECT_NE(AsText(v).find("M  END"), std::string::npos) << type;
        EXPECT_EQ(AsText(v).find("$RXN"), std::string::npos) << type << ": a molecule gives its molfile";
        VariantClear(&v);
    }
    ASSERT_EQ(control.Get(L"Data", v, {Text("chemical/x-svx")}), S_OK);
    ASSERT_EQ(V_VT(&v), VT_ARRAY | VT_UI1);
    // Starting values that describe an empty array: if the bounds could not be read, the size
    // comes out as 0 and the check for more than 100 bytes fails.
    LONG low = 0, high = -1;
    SafeArrayGetLBound(V_ARRAY(&v), 1, &low);
    SafeArrayGetUBound(V_ARRAY(&v), 1, &high);
    EXPECT_EQ(low, 0);
    const long bytes = high - low + 1;
    EXPECT_GT(bytes, 100);
    VariantClear(&v);
    // With DataEncoded set, the same binary type comes back as lines of text instead of a byte
    // array.
    ASSERT_EQ(control.Put(L"DataEncoded", Bool(true)), S_OK);
    ASSERT_EQ(control.Get(L"Data", v, {Text("chemical/x-svx")}), S_OK);
    ASSERT_EQ(V_VT(&v), VT_BSTR);
    const std::string encoded = AsText(v);
    VariantClear(&v);
    EXPECT_EQ(encoded.substr(encoded.size() - 2), "\r\n");
    size_t lines = 0;
    // Each round takes one line and moves past its line end. The loop finishes exactly at the end
    // of the text, so a last line without a line end stops the test.
    for (size_t at = 0; at < encoded.size(); ++lines) {
        const size_t end = encoded.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        // Every line but the last has to be full; the last may be shorter.
        if (end + 2 < encoded.size()) {
            EXPECT_EQ(end - at, 64u);
        }
        at = end + 2;
    }
    // Four characters stand for every three bytes begun, in lines of 64. For example, 200 bytes
    // give 202 / 3 = 67 groups, so 268 characters, and (268 + 63) / 64 = 5 lines: four full ones
    // and one of 12.
    EXPECT_EQ(lines, static_cast<size_t>((bytes + 2) / 3 * 4 + 63) / 64);
}

TEST_F(ContainerTest, DataPutTurnsTheValueIntoDataBeforeTheDocumentChanges) {
    Show();
    ASSERT_EQ(PutMolfile("pyridine.mol"), S_OK);
    const long before = Count();
    ASSERT_EQ(control.Put(L"DataEncoded", Bool(true)), S_OK);
    // With DataEncoded set, text for a binary type is decoded first. This text cannot be decoded,
    // so the put fails before the drawing is touched.
    EXPECT_EQ(control.Put(L"Data", Text("!!!!"), {Text("chemical/x-svx")}), E_OUTOFMEMORY);
    EXPECT_EQ(Count(), before);
    // Encoding is turned off again so that the next puts are judged by the value's type and
    // content, not by decoding.
    ASSERT_EQ(control.Put(L"DataEncoded", Bool(false)), S_OK);
    VARIANT grid = Grid();
    EXPECT_EQ(control.Put(L"Data", grid, {Text("chemical/x-svx")}), DISP_E_TYPEMISMATCH);
    SafeArrayDestroy(V_ARRAY(&grid));
    // S_FALSE counts as success for SUCCEEDED, so a caller who wants to know whether the import
    // worked has to compare with S_OK.
    EXPECT_EQ(control.Put(L"Data", Text("not a molfile"), {Text("chemical/x-mdl-molfile")}), S_FALSE);
    EXPECT_EQ(Count(), before) << "a failed import leaves the drawing";
    // An empty value put into the control's Data clears the page. The same value put into the Data
    // of the Objects collection leaves the drawing as it is.
    VARIANT empty;
    VariantInit(&empty);
    EXPECT_EQ(control.Put(L"Data", empty, {Text("chemical/x-mdl-molfile")}), S_OK);
    EXPECT_EQ(Count(), 0);
}

TEST_F(ContainerTest, AChemicalNameReplacesThePage) {
    Show();
    ASSERT_EQ(PutMolfile("ethanol.mol"), S_OK);
    ASSERT_EQ(control.Put(L"Data", Text("benzene"), {Text("chemical/x-name")}), S_OK);
    // Had the name been added to the page, the formula would hold the ethanol as well.
    EXPECT_EQ(Formula(), "C6H6");
    EXPECT_EQ(control.Put(L"Data", Text("no such compound at all"), {Text("chemical/x-name")}), S_FALSE);
    EXPECT_EQ(Formula(), "C6H6") << "a name that gives no structure leaves the page";
}

// Without a document the collection still exists and answers with zero and empty text, the first
// item is out of range, and getting data gives S_FALSE rather than an error.
TEST_F(ContainerTest, ScriptingObjectsWithoutADocument) {
    // Not shown: the engine has no view and so no document.
    Script objects{control.Object(L"Objects")};
    ASSERT_NE(objects.object, nullptr);
    VARIANT v;
    objects.Get(L"Count", v);
    EXPECT_EQ(V_I4(&v), 0);
    objects.Get(L"Formula", v);
    EXPECT_EQ(AsText(v), "");
    VariantClear(&v);
    objects.Get(L"ExactMass", v);
    EXPECT_EQ(V_R8(&v), 0.0);
    EXPECT_EQ(objects.Get(L"Item", v, {Long(1)}), DISP_E_BADINDEX);
    objects.object->Release();
    EXPECT_EQ(control.Get(L"Data", v, {Text("mol")}), S_FALSE);
    VARIANT viewOnly, hasTools;
    control.Get(L"ViewOnly", viewOnly);
    control.Get(L"HasTools", hasTools);
    EXPECT_EQ(V_BOOL(&viewOnly), VARIANT_FALSE) << "an engine without a view is not view-only";
    EXPECT_EQ(V_BOOL(&hasTools), VARIANT_FALSE);
}

TEST_F(ContainerTest, ObjectsGiveTheChemistryAndBoundsOfTheDrawing) {
    Show();
    ASSERT_EQ(PutMolfile("benzoic_acid.mol"), S_OK);
    Script objects{control.Object(L"Objects")};
    VARIANT v;
    objects.Get(L"Formula", v);
    EXPECT_EQ(AsText(v), "C7H6O2");
    VariantClear(&v);
    objects.Get(L"MolecularWeight", v);
    // Seven carbons at 12.011, six hydrogens at 1.008 and two oxygens at 15.999 make 84.077 +
    // 6.048 + 31.998 = 122.123.
    EXPECT_NEAR(V_R8(&v), 122.123, 0.01);
    VARIANT width, left, right;
    objects.Get(L"Width", width);
    objects.Get(L"Left", left);
    objects.Get(L"Right", right);
    EXPECT_GT(V_R8(&width), 0.0);
    // The tiny tolerance allows only for rounding in the subtraction.
    EXPECT_NEAR(V_R8(&width), V_R8(&right) - V_R8(&left), 1e-9);
    objects.object->Release();
}

TEST_F(ContainerTest, PreferencesAndDataTypes) {
    // The application, its preferences and the data types are reached before the control is shown;
    // none of them needs a document.
    Script application{control.Object(L"Application")};
    ASSERT_NE(application.object, nullptr);
    VARIANT v;
    application.Get(L"Name", v);
    EXPECT_EQ(AsText(v), "Skelvane Vesk Control");
    VariantClear(&v);
    Script preferences{application.Object(L"Preferences")};
    ASSERT_NE(preferences.object, nullptr);
    ASSERT_EQ(preferences.Put(L"Tolerance", Long(4)), S_OK);
    // The refused value still answers S_OK, so only reading the property back tells that 4 was
    // kept.
    ASSERT_EQ(preferences.Put(L"Tolerance", Long(-3)), S_OK);
    preferences.Get(L"Tolerance", v);
    EXPECT_EQ(V_I2(&v), 4) << "a negative tolerance is ignored";
    EXPECT_EQ(preferences.Get(L"ShowStereochemistry", v), E_NOTIMPL);
    EXPECT_EQ(preferences.Put(L"ShowStereochemistry", Bool(true)), E_NOTIMPL);
    preferences.object->Release();
    application.object->Release();

    Script types{control.Object(L"ExportDataTypes")};
    ASSERT_NE(types.object, nullptr);
    // The lookup ignores letter case, and the item found reports its type in the registered
    // spelling.
    Script molfile{types.Object(L"Item", {Text("CHEMICAL/X-MDL-MOLFILE")})};
    ASSERT_NE(molfile.object, nullptr);
    molfile.Get(L"MIME", v);
    EXPECT_EQ(AsText(v), "chemical/x-mdl-molfile");
    VariantClear(&v);
    molfile.Get(L"Extension", v);
    EXPECT_EQ(AsText(v), "mol");
    VariantClear(&v);
    EXPECT_EQ(types.Get(L"Item", v, {Long(0)}), E_INVALIDARG);
    // A default type that is exported but not imported is refused; a molfile is taken.
    Script image{types.Object(L"Item", {Text("image/png")})};
    ASSERT_NE(image.object, nullptr);
    VARIANT object;
    // The variant only borrows the pointer and is never cleared, because clearing would release
    // the object. The references are given back once, through image and molfile at the end.
    V_VT(&object) = VT_DISPATCH;
    V_DISPATCH(&object) = image.object;
    EXPECT_EQ(control.Put(L"DefaultDataType", object), E_INVALIDARG);
    V_DISPATCH(&object) = molfile.object;
    EXPECT_EQ(control.Put(L"DefaultDataType", object), S_OK);
    Show();
    ASSERT_EQ(PutMolfile("ethanol.mol"), S_OK);
    // The default was set before the control was shown and still holds. Without one, the same call
    // answers E_INVALIDARG.
    ASSERT_EQ(control.Get(L"Data", v), S_OK) << "the default type serves a get without type";
    EXPECT_NE(AsText(v).find("M  END"), std::string::npos);
    VariantClear(&v);
    image.object->Release();
    molfile.object->Release();
    types.object->Release();
}

} // namespace

namespace {

// Walks from the application down to single menu items. The counts can be read and items looked
// up, but adding, removing and renaming answer E_NOTIMPL.
TEST_F(ContainerTest, MenusAreReadOnlyViewsOfTheEnginesMenus) {
    Show();
    Script application{control.Object(L"Application")};
    Script bars{application.Object(L"MenuBars")};
    ASSERT_NE(bars.object, nullptr);
    VARIANT v;
    bars.Get(L"Count", v);
    EXPECT_EQ(V_I2(&v), 1);
    EXPECT_EQ(bars.Get(L"Item", v, {Long(2)}), E_INVALIDARG);
    Script bar{bars.Object(L"Item", {Long(1)})};
    ASSERT_NE(bar.object, nullptr);
    Script menus{bar.Object(L"Menus")};
    ASSERT_NE(menus.object, nullptr);
    menus.Get(L"Count", v);
    ASSERT_GT(V_I2(&v), 3);
    EXPECT_EQ(menus.Get(L"Add", v, {Text("Mine"), Long(1)}), E_NOTIMPL);
    EXPECT_EQ(menus.Get(L"Item", v, {Long(0)}), DISP_E_BADINDEX);
    EXPECT_EQ(menus.Get(L"Item", v, {Long(-1)}), DISP_E_BADINDEX);
    // An index of type double is refused even when it is a whole number; the type is judged, not
    // the value.
    VARIANT real;
    V_VT(&real) = VT_R8;
    V_R8(&real) = 1.0;
    EXPECT_EQ(menus.Get(L"Item", v, {real}), DISP_E_TYPEMISMATCH);
    // A separator of the first menu: command 0, and Execute runs nothing.
    Script first{menus.Object(L"Item", {Long(1)})};
    ASSERT_NE(first.object, nullptr);
    first.Get(L"caption", v);
    EXPECT_FALSE(AsText(v).empty());
    VariantClear(&v);
    EXPECT_EQ(first.Put(L"caption", Text("Renamed")), E_NOTIMPL);
    Script items{first.Object(L"MenuItems")};
    ASSERT_NE(items.object, nullptr);
    EXPECT_EQ(items.Get(L"Remove", v, {Long(1)}), E_NOTIMPL);
    EXPECT_EQ(items.Get(L"Item", v, {Text("No such item")}), DISP_E_BADINDEX);
    items.Get(L"Count", v);
    const short count = V_I2(&v);
    bool sawSeparator = false;
    // Items are numbered from 1 to the count inclusive. The search ends at the first separator,
    // and each item's reference is given back before the next is fetched.
    for (short i = 1; i <= count && !sawSeparator; ++i) {
        Script item{items.Object(L"Item", {Long(i)})};
        ASSERT_NE(item.object, nullptr);
        VARIANT caption, command;
        item.Get(L"caption", caption);
        item.Get(L"CommandID", command);
        // Execute is tried only on an item with no caption and command 0, so the test never starts
        // a real command of the menus.
        if (AsText(caption).empty() && V_I2(&command) == 0) {
            sawSeparator = true;
            VARIANT ignored;
            EXPECT_EQ(item.Get(L"Execute", ignored), S_FALSE);
        }
        VariantClear(&caption);
        item.object->Release();
    }
    // Keeps the test from passing silently when the menu holds no separator and the Execute check
    // never ran.
    EXPECT_TRUE(sawSeparator);
    // The first menu's entry in the bar is enabled.
    first.Get(L"index", v);
    const short index = V_I2(&v);
    VARIANT enabled;
    first.Get(L"Enabled", enabled);
    EXPECT_EQ(V_BOOL(&enabled), VARIANT_TRUE);
    items.object->Release();
    first.object->Release();
    menus.object->Release();
    bar.object->Release();
    bars.object->Release();
    application.object->Release();
    EXPECT_GE(index, 1);
}

} // namespace

namespace {

// Covers both states of the control: without a document a get answers S_FALSE and a put is
// accepted, and once the control is shown, what is put can be read back.
TEST_F(ContainerTest, SettingsReadAndWriteTheDocumentsSettings) {
    Script before{control.Object(L"Settings")};
    ASSERT_NE(before.object, nullptr);
    VARIANT v;
    V_VT(&v) = VT_I4;
    V_I4(&v) = 77;
    EXPECT_EQ(before.Get(L"BondLength", v), S_FALSE) << "without a document";
    EXPECT_EQ(before.Put(L"BondLength", Long(500)), S_OK);
    before.object->Release();
    Show();
    Script settings{control.Object(L"Settings")};
    ASSERT_EQ(settings.Put(L"BondLength", Long(600)), S_OK);
    ASSERT_EQ(settings.Get(L"BondLength", v), S_OK);
    EXPECT_EQ(V_I4(&v), 600);
    ASSERT_EQ(settings.Put(L"ChainAngle", Long(120)), S_OK);
    ASSERT_EQ(settings.Get(L"ChainAngle", v), S_OK);
    // Read as a short, while BondLength is read as a long: the accessor has to match the type each
    // property returns.
    EXPECT_EQ(V_I2(&v), 120);
    settings.object->Release();
}

} // namespace

namespace {

TEST_F(ContainerTest, ObjectsDataAddsToTheDrawingAndSelectChoosesTheSet) {
    Show();
    ASSERT_EQ(PutMolfile("ethanol.mol"), S_OK);
    // The collection is live: the one object fetched here gives the new count after each later
    // change of the page.
    Script all{control.Object(L"Objects")};
    VARIANT v;
    ASSERT_EQ(all.Get(L"Data", v, {Text("chemical/x-mdl-rxn")}), S_OK);
    EXPECT_NE(AsText(v).find("M  END"), std::string::npos) << "no reaction: the molfile instead";
    VariantClear(&v);
    VARIANT count;
    all.Get(L"Count", count);
    const long before = V_I4(&count);
    VARIANT empty;
    VariantInit(&empty);
    EXPECT_EQ(all.Put(L"Data", empty, {Text("chemical/x-mdl-molfile")}), S_OK);
    all.Get(L"Count", count);
    EXPECT_EQ(V_I4(&count), before) << "an empty value only lays the view out";
    VARIANT grid = Grid();
    EXPECT_EQ(all.Put(L"Data", grid, {Text("chemical/x-mdl-molfile")}), DISP_E_TYPEMISMATCH);
    SafeArrayDestroy(V_ARRAY(&grid));
    EXPECT_EQ(all.Put(L"Data", Text(ReadFixture("pyridine.mol")), {Text("chemical/x-mdl-molfile")}), S_OK);
    all.Get(L"Count", count);
    EXPECT_GT(V_I4(&count), before) << "the page is not cleared first";

    Script selection{control.Object(L"selection")};
    Script selected{selection.Object(L"Objects")};
    selected.Get(L"Count", count);
    EXPECT_EQ(V_I4(&count), 0);
    // Methods are called through Get as well, with v there to receive a result. The selected
    // collection was fetched before this call and still sees the new selection.
    all.Get(L"Select", v);
    selected.Get(L"Count", count);
    EXPECT_GT(V_I4(&count), 0);
    selected.Get(L"Unselect", v);
    selected.Get(L"Count", count);
    EXPECT_EQ(V_I4(&count), 0);
    selected.object->Release();
    selection.object->Release();
    all.object->Release();
}

// The collection's editing methods run the engine's own commands on its set: scaling (with the
// document's settings or without), clean-up, the reaction map made and cleared, and Clear (the
// selection's Clear takes only the selected objects).
TEST_F(ContainerTest, ObjectsScaleCleanMapAndClearTheirSet) {
    const HWND window = Show();
    ASSERT_EQ(PutMolfile("benzoic_acid.mol"), S_OK);
    Script all{control.Object(L"Objects")};
    Script settings{control.Object(L"Settings")};
    VARIANT v, width, length;
    all.Get(L"Width", width);
    settings.Get(L"BondLength", length);
    // The original size and bond length are kept, since all later checks are measured against
    // them.
    const double w0 = V_R8(&width);
    const long l0 = V_I4(&length);
    ASSERT_GT(w0, 0.0);
    VARIANT two;
    V_VT(&two) = VT_R8;
    V_R8(&two) = 2.0;
    ASSERT_EQ(all.Get(L"Scale", v, {two}), S_OK);
    all.Get(L"Width", width);
    // Accepts 1.9 to 2.1 times the original width.
    EXPECT_NEAR(V_R8(&width), 2 * w0, 0.1 * w0) << "the bonds double; the labels' margins do not";
    settings.Get(L"BondLength", length);
    EXPECT_EQ(V_I4(&length), 2 * l0) << "the settings scale with the drawing by default";
    VARIANT half;
    V_VT(&half) = VT_R8;
    V_R8(&half) = 0.5;
    // Half of the doubled drawing brings the width back to the original, while the bond length
    // keeps its doubled value. From a bond length of 500, the first scaling gives 1000 and this
    // one leaves 1000.
    ASSERT_EQ(all.Get(L"Scale", v, {half, Bool(true), Bool(false)}), S_OK);
    all.Get(L"Width", width);
    EXPECT_NEAR(V_R8(&width), w0, 0.02 * w0);
    settings.Get(L"BondLength", length);
    EXPECT_EQ(V_I4(&length), 2 * l0) << "scaleSettings false keeps them";
    EXPECT_EQ(all.Get(L"Scale", v, {Text("big")}), DISP_E_TYPEMISMATCH);

    EXPECT_EQ(all.Get(L"Clean", v), S_OK);
    EXPECT_EQ(all.Get(L"Clean", v, {Bool(true)}), S_OK);
    EXPECT_EQ(Formula(), "C7H6O2") << "clean-up moves atoms, it changes no chemistry";

    // A reaction: mapped, then the map cleared; the reaction itself stays.
    ASSERT_EQ(control.Put(L"Data", Text(ReadFixture("oxidation.rxn")), {Text("chemical/x-mdl-rxn")}), S_OK);
    Script application{control.Object(L"Application")};
    Script preferences{application.Object(L"Preferences")};
    // Turned on before the first picture is taken, so that the only difference between the two
    // pictures is the mapping itself.
    ASSERT_EQ(preferences.Put(L"ShowReactionMap", Bool(true)), S_OK);
    auto Pixels = [&] {
        Pump();
        UpdateWindow(window);
        return Window_CapturePixels(window).pixels;
    };
    const auto unmapped = Pixels();
    EXPECT_EQ(all.Get(L"MapReactionAtoms", v), S_OK);
    EXPECT_NE(Pixels(), unmapped) << "the map's numbers are shown";
    preferences.Put(L"ShowReactionMap", Bool(false));
    // Called for its painting alone: the window is brought up to date with the map hidden, and the
    // picture is dropped.
    Pixels();
    EXPECT_EQ(all.Get(L"ClearReactionMap", v), S_OK);
    preferences.object->Release();
    application.object->Release();
    VARIANT smiles;
    ASSERT_EQ(all.Get(L"Data", smiles, {Text("chemical/x-daylight-smiles")}), S_OK);
    // Atom map numbers would appear in the SMILES text, so this exact text shows both that the map
    // is gone and that the reaction is still there.
    EXPECT_EQ(AsText(smiles), "CCO>>CC=O");
    VariantClear(&smiles);

    // The selection's Clear takes the selected objects, the whole set's the rest.
    ASSERT_EQ(PutMolfile("ethanol.mol"), S_OK);
    const long before = Count();
    Script selection{control.Object(L"selection")};
    Script selected{selection.Object(L"Objects")};
    ASSERT_GT(before, 0);
    // An empty selection is not taken to mean the whole page: the call succeeds and removes
    // nothing.
    EXPECT_EQ(selected.Get(L"Clear", v), S_OK);
    EXPECT_EQ(Count(), before) << "nothing selected, nothing cleared";
    all.Get(L"Select", v);
    EXPECT_EQ(selected.Get(L"Clear", v), S_OK);
    EXPECT_EQ(Count(), 0);
    ASSERT_EQ(PutMolfile("pyridine.mol"), S_OK);
    EXPECT_EQ(all.Get(L"Clear", v), S_OK);
    EXPECT_EQ(Count(), 0);
    for (Script* s : {&selected, &selection, &settings, &all})
        s->object->Release();
}

// Every scripted change of the page shows in the control's window at once: after each, the window
// as its pending paint leaves it equals a fresh paint of the page.
TEST_F(ContainerTest, ScriptedChangesShowInTheWindowAtOnce) {
    HWND window = Show();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(PutMolfile("benzoic_acid.mol"), S_OK);
    Script all{control.Object(L"Objects")};
    Script settings{control.Object(L"Settings")};
    Script application{control.Object(L"Application")};
    Script preferences{application.Object(L"Preferences")};
    using PutData = int32_t(__cdecl*)(void*, int32_t, const char*, int32_t);
    using GetId = void*(__cdecl*)(HWND);
    const auto putData = reinterpret_cast<PutData>(reinterpret_cast<void*>(GetProcAddress(library, "SVP_PutData")));
    // Gives the engine's handle for a window, which the other exported functions take as their
    // first argument.
    const auto getId = reinterpret_cast<GetId>(reinterpret_cast<void*>(GetProcAddress(library, "SVP_GetID")));
    ASSERT_TRUE(putData && getId);
    VARIANT v;
    const auto r8 = [](double value) {
        VARIANT x;
        V_VT(&x) = VT_R8;
        V_R8(&x) = value;
        return x;
    };
    // The entries of the table refer to this string and the other locals by reference, so all of
    // them have to live until the loop has ended.
    const std::string pyridine = ReadFixture("pyridine.mol");
    using Clear = void(__cdecl*)(void*);
    const auto clear = reinterpret_cast<Clear>(reinterpret_cast<void*>(GetProcAddress(library, "SVP_Clear")));
    ASSERT_TRUE(clear);
    using Picture = HGLOBAL(__cdecl*)(void*);
    using PutPicture = void(__cdecl*)(void*, HGLOBAL);
    const auto getPicture = reinterpret_cast<Picture>(reinterpret_cast<void*>(GetProcAddress(library, "SVP_GetPicture")));
    const auto freePicture = reinterpret_cast<Picture>(reinterpret_cast<void*>(GetProcAddress(library, "SVP_FreePicture")));
    const auto putPicture = reinterpret_cast<PutPicture>(reinterpret_cast<void*>(GetProcAddress(library, "SVP_PutPicture")));
    ASSERT_TRUE(getPicture && freePicture && putPicture);
    HGLOBAL picture = getPicture(getId(window)); // the page as a picture, put back at the end
    ASSERT_NE(picture, nullptr);
    Script selection{control.Object(L"Selection")};
    Script selected{selection.Object(L"Objects")};
    char full[MAX_PATH] = {};
    GetFullPathNameA((std::string(SKELVANE_CONTROL_TEST_DATA) + "/ethanol.mol").c_str(), MAX_PATH, full, nullptr);
    // The page as the control's data object gives it, to set back later in the same format.
    Script data{control.Object(L"DataObject")};
    // The system assigns the number at run time and gives the same one for the same name, which is
    // how the test and the library agree on the format.
    const long svif = long(RegisterClipboardFormatA("Skelvane Interchange Format"));
    VARIANT page;
    ASSERT_EQ(data.Get(L"GetData", page, {Long(svif)}), S_OK);
    // The order of the entries matters, as each starts from the page the previous one left. Select
    // needs objects to mark and the clearing after it needs that selection; Open then fills the
    // empty page, and the last picture is put onto the page that SVP_Clear emptied.
    const struct {
        const char* change;
        std::function<HRESULT()> run;
        // An entry marked false still has to match the fresh paint; it is only excused from
        // differing from the picture before.
        bool shows = true; // false: the page looks the same after it
    } changes[] = {
        {"Objects.Scale", [&] { return all.Get(L"Scale", v, {r8(1.5)}); }},
        {"Objects.Clean", [&] { return all.Get(L"Clean", v, {Bool(true)}); }, false},
        {"Settings.LineWidth", [&] { return settings.Put(L"LineWidth", Long(3)); }},
        {"Settings.BondSpacing", [&] { return settings.Put(L"BondSpacing", Long(30)); }},
        {"Objects.Data", [&] { return all.Put(L"Data", Text(pyridine), {Text("chemical/x-mdl-molfile")}); }},
        {"Preferences.ShowChemicalWarning", [&] { return preferences.Put(L"ShowChemicalWarning", Bool(false)); },
         false},
        {"SVP_PutData", [&] {
             // The engine's own status is turned into a result code so that the loop can check all
             // entries alike.
             const int32_t status = putData(getId(window), 1, pyridine.data(), int32_t(pyridine.size()));
             return status == 0 ? S_OK : E_FAIL;
         }},
        {"Data", [&] { return PutMolfile("benzoic_acid.mol"); }},
        {"Objects.Select", [&] { return all.Get(L"Select", v); }},
        {"Selection.Objects.Clear", [&] { return selected.Get(L"Clear", v); }},
        {"Open", [&] {
             // Open answers S_OK even when the file could not be loaded, so here the changed
             // picture is what proves that it worked.
             VARIANT opened;
             return control.Get(L"Open", opened, {Text(full), Bool(false)});
         }},
        {"DataObject.SetData", [&] { return data.Get(L"SetData", v, {page, Long(svif)}); }},
        {"SVP_Clear", [&] {
             // This function returns nothing, so the entry reports success and the pictures
             // decide.
             clear(getId(window));
             return S_OK;
         }},
        {"SVP_PutPicture", [&] {
             putPicture(getId(window), picture);
             return S_OK;
         }},
    };
    Pump();
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        UpdateWindow(window);
        // The window is painted up to date first, so that no paint left over from the previous
        // entry is credited to this one.
        const auto before = Window_CapturePixels(window).pixels;
        ASSERT_EQ(c.run(), S_OK);
        Pump();
        UpdateWindow(window);
        // Has to be taken before the window is invalidated. A change that forgot to ask for a
        // paint leaves the old picture here, and only the comparison with the forced paint below
        // reveals it.
        const auto shown = Window_CapturePixels(window).pixels;
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        const auto fresh = Window_CapturePixels(window).pixels;
        if (c.shows) {
            EXPECT_NE(fresh, before) << "the change shows";
        }
        EXPECT_EQ(shown, fresh) << "the window shows a fresh paint of the page";
    }
    VariantClear(&page);
    // The picture came from the library and goes back through its own function, after the last
    // entry has used it.
    freePicture(picture);
    for (Script* s : {&data, &selected, &selection, &preferences, &application, &settings, &all})
        s->object->Release();
}

// The control's DataObject gives scripts the page in clipboard formats by number and takes a page
// back in one; the members the program's DataObject leaves out answer E_NOTIMPL here too.
TEST_F(ContainerTest, TheDataObjectOfScriptsExchangesThePageByFormatNumber) {
    Show();
    ASSERT_EQ(PutMolfile("ethanol.mol"), S_OK);
    Script data{control.Object(L"DataObject")};
    ASSERT_NE(data.object, nullptr);
    const long svif = static_cast<long>(RegisterClipboardFormatA("Skelvane Interchange Format"));
    VARIANT v;
    ASSERT_EQ(data.Get(L"GetFormat", v, {Long(svif)}), S_OK);
    EXPECT_EQ(V_BOOL(&v), VARIANT_TRUE);
    // An unknown format is an ordinary answer of false, not a failed call.
    ASSERT_EQ(data.Get(L"GetFormat", v, {Long(0xBEEF)}), S_OK);
    EXPECT_EQ(V_BOOL(&v), VARIANT_FALSE) << "an unknown format is not offered";
    VARIANT bytes;
    ASSERT_EQ(data.Get(L"GetData", bytes, {Long(svif)}), S_OK);
    ASSERT_EQ(V_VT(&bytes), VT_ARRAY | VT_UI1);

    // Another molecule takes the page in between, so the formula tells whether the bytes were
    // really taken back: C5H5N before the call, C2H6O after it.
    ASSERT_EQ(PutMolfile("pyridine.mol"), S_OK);
    EXPECT_EQ(data.Get(L"SetData", v, {bytes, Long(svif)}), S_OK);
    EXPECT_EQ(Formula(), "C2H6O") << "the page taken back";
    // The page goes back only in a format SetData accepts, with the format given and the bytes as
    // an array; each of the three calls breaks one of these rules and gets its own error.
    EXPECT_EQ(data.Get(L"SetData", v, {bytes, Long(CF_METAFILEPICT)}), E_NOTIMPL);
    EXPECT_EQ(data.Get(L"SetData", v, {bytes}), DISP_E_PARAMNOTOPTIONAL);
    EXPECT_EQ(data.Get(L"SetData", v, {Text("C1=CC=CC=C1"), Long(svif)}), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(data.Get(L"Clear", v), E_NOTIMPL);
    EXPECT_EQ(data.Get(L"Files", v), E_NOTIMPL);
    // None of the refused calls changed the page.
    EXPECT_EQ(Formula(), "C2H6O");
    VariantClear(&bytes);
    data.object->Release();
}

TEST_F(ContainerTest, OpenLoadsAFileIntoTheShownDocument) {
    Show();
    char full[MAX_PATH] = {};
    GetFullPathNameA((std::string(SKELVANE_CONTROL_TEST_DATA) + "/pyridine.mol").c_str(), MAX_PATH, full, nullptr);
    VARIANT result;
    VARIANT one = Long(1); // true, but not VARIANT_TRUE: an ordinary open
    ASSERT_EQ(control.Get(L"Open", result, {Text(full), one}), S_OK);
    EXPECT_EQ(V_BOOL(&result), VARIANT_TRUE);
    EXPECT_EQ(Formula(), "C5H5N");
    // A file that is not there is reported through the returned value, while the call itself
    // succeeds.
    ASSERT_EQ(control.Get(L"Open", result, {Text(std::string(full) + ".missing"), Bool(false)}), S_OK);
    EXPECT_EQ(V_BOOL(&result), VARIANT_FALSE);
}

} // namespace

namespace {

TEST_F(ContainerTest, TheEngineStopsWithTheLastObjectAndStartsAgain) {
    // The keeper is an object of the library too, and while it lives the library cannot report
    // that it may be unloaded.
    Container_ReleaseKeeper(keeper); // the control of this test is the last one
    // Stops the later Show from making a new keeper. The shared pointer is null now, so the next
    // test that shows its control makes one again.
    keepPalettes = false;
    auto canUnload = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(library, "DllCanUnloadNow")));
    ASSERT_NE(canUnload, nullptr);
    EXPECT_EQ(canUnload(), S_FALSE) << "the control of this test is alive";
    // The control was never shown in this test, so this is the only reference to it.
    control.object->Release();
    // Cleared so that TearDown does not release the old object a second time if the new control
    // cannot be made.
    control.object = nullptr;
    Pump();
    EXPECT_EQ(canUnload(), S_OK);
    // A new control starts the engine again, on this thread.
    SetUp();
    ASSERT_NE(control.object, nullptr);
    Show();
    ASSERT_EQ(PutMolfile("ethanol.mol"), S_OK);
    // Shows that the restarted engine has a working document, not merely that a control could be
    // created.
    EXPECT_EQ(Formula(), "C2H6O");
}

} // namespace

namespace {

// An outer object that aggregates the control and counts the queries delegated to it.
struct Outer : IUnknown {
    // The control's own IUnknown, the one that does not hand its calls to the outer object. It has
    // to be set before anything but IUnknown is asked for.
    IUnknown* inner = nullptr;
    int queries = 0;
    // The object lives on the test's stack, so the count is only kept for the protocol and
    // reaching zero deletes nothing.
    LONG refs = 1;
    // Answers for IUnknown itself, because an aggregate must show one identity from whichever face
    // it is asked; every other interface is left to the control.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        ++queries;
        if (IsEqualIID(riid, IID_IUnknown)) {
            *out = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        return inner->QueryInterface(riid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--refs); }
};

TEST_F(ContainerTest, AnOuterObjectAggregatesTheControl) {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(L"SkelvaneControl7.SkelvaneCtl", &clsid), S_OK);
    Outer outer;
    IDispatch* notAllowed = nullptr;
    // COM lets an aggregated object be created only through IUnknown, since the outer object needs
    // the inner one's own identity. Asking for another interface has to be refused.
    EXPECT_EQ(CoCreateInstance(clsid, &outer, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&notAllowed)),
              CLASS_E_NOAGGREGATION);
    ASSERT_EQ(CoCreateInstance(clsid, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&outer.inner)),
              S_OK);
    IDispatch* face = nullptr;
    ASSERT_EQ(outer.inner->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&face)), S_OK);
    // The control's own faces hand queries to the outer object.
    IUnknown* identity = nullptr;
    ASSERT_EQ(face->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    // Asked of the control's dispatch face, the identity is the outer object and not the control,
    // which proves that the query was delegated.
    EXPECT_EQ(identity, static_cast<IUnknown*>(&outer));
    EXPECT_GE(outer.queries, 1);
    identity->Release();
    Script script{face};
    VARIANT version;
    ASSERT_EQ(script.Get(L"Version", version), S_OK);
    EXPECT_EQ(AsText(version), "Skelvane Vesk Control 7.0");
    VariantClear(&version);
    // The face is given back before the inner object, as its reference is counted on the outer
    // one. The last release then has to return 0: nothing else keeps the control alive.
    face->Release();
    EXPECT_EQ(outer.inner->Release(), 0u);
}

} // namespace
