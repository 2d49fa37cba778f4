// The Edit menu's Insert Object with a script in place of the system's dialog: the program's own
// drawings and the VHMol control are refused, a class that cannot be made leaves nothing behind;
// and the Get 3D Model command stays out of the menus where its program is not installed.
#include "shell/tests/window/ContextWindowFixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "document/SVDrawing.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "graphics/SVOleClientItem.h"
#include "graphics/tests/OleTestObjects.h"
#include "ole/OleIds.h"
#include "shell/DocWindow.h"
#include "shell/InsertObject.h"

namespace {

using ctxwin::MenusWindowTest;

// The choice the script makes in the dialog.
struct Choice {
    // Picks the branch of ScriptedDialog. When false the file name is ignored and the class id
    // alone says what to insert.
    bool fromFile = false;
    std::string file;
    CLSID clsid{};
};
// ScriptedDialog gets no test object, so the choice travels through this global. It keeps its
// value between commands, so a test sets it before it sends Insert Object.
Choice g_choice;

// Fills in the record as a user's choices would and reports OK at once, so the menu command runs
// on without a modal window waiting for input.
UINT ScriptedDialog(OLEUIINSERTOBJECTA& record) {
    if (g_choice.fromFile) {
        // Create-new and create-from-file are alternatives in the dialog, so one bit is cleared as
        // the other is set. The remaining flags stay as the caller gave them.
        record.dwFlags = (record.dwFlags & ~static_cast<DWORD>(IOF_SELECTCREATENEW)) | IOF_SELECTCREATEFROMFILE;
        // The copy is bounded by the caller's buffer size, terminator included: a path too long
        // for it is cut short but still ends in a null.
        lstrcpynA(record.lpszFile, g_choice.file.c_str(), static_cast<int>(record.cchFile));
    }
    record.clsid = g_choice.clsid;
    return OLEUI_OK;
}

class InsertObjectWindowTest : public MenusWindowTest {
protected:
    void SetUp() override {
        MenusWindowTest::SetUp();
        // OleInitialize answers S_FALSE when the thread is initialised already. SUCCEEDED accepts
        // that too, and either answer needs its own OleUninitialize, made in TearDown.
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        InsertObject_Install();
        // InsertObject_Dialog() gives access to the hook itself, which is why it can stand on the
        // left of an assignment. The old value must be read before the next line overwrites it.
        saved_ = InsertObject_Dialog();
        InsertObject_Dialog() = ScriptedDialog;
    }
    void TearDown() override {
        // The steps undo SetUp in reverse: the hook goes back first, and the base fixture is torn
        // down while OLE is still initialised on this thread.
        InsertObject_Dialog() = saved_;
        MenusWindowTest::TearDown();
        OleUninitialize();
    }
    // Picks the alert texts out of the recorded events in the order they came. Comparing the whole
    // list with a one-element vector therefore fails on a missing alert as well as on a second
    // one.
    std::vector<std::string> Alerts() const {
        std::vector<std::string> texts;
        for (const UiEvent& event : recorder.events)
            if (event.kind == UiEvent::kAlert) texts.push_back(event.text);
        return texts;
    }

private:
    InsertObjectDialog saved_ = nullptr;
};

// Builds the registry path of the class, "CLSID\" followed by the id in braces. A GUID's text
// takes 39 characters with its terminator, so 64 are enough, and it is plain ASCII, so narrowing
// each character loses nothing.
std::string TrevoltKey() {
    wchar_t text[64] = {};
    StringFromGUID2(kClsidTrevoltDocument, text, 64);
    std::string key = "CLSID\\";
    for (const wchar_t* c = text; *c; ++c) key += static_cast<char>(*c);
    return key;
}

// A stand-in for the 3D modelling program, which does not exist here: its document object as a
// container and the Get 3D Model command use it, registered as the program's class object in the
// test's process. It keeps the data it is given and a display scale (property 23).
class FakeModel final : public IOleObject,
                        public IPersistStorage,
                        public IDataObject,
                        public IViewObject2,
                        public IDispatch {
public:
    // With this set the object still offers IDataObject, but SetData fails: the program is there
    // and rejects the data.
    bool refusesData = false;
    // With this set QueryInterface denies IDataObject altogether, so a caller has nothing to hand
    // data to. The test changes it between commands, not during one.
    bool takesNoData = false;
    // The name of the clipboard format given to the last accepted SetData; the bytes that came
    // with it go to the next field.
    std::string format;
    std::string data;
    SHORT scale = 100;
    // Every accepted put is added here, so a test can tell a scale set once from one set
    // repeatedly, which the final value of scale would not show.
    std::vector<SHORT> scalesPut;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        // All five bases derive from IUnknown, so a plain conversion to it would be ambiguous.
        // Going through IOleObject each time also gives one fixed IUnknown pointer, by which COM
        // decides whether two interfaces belong to the same object.
        if (iid == IID_IUnknown || iid == IID_IOleObject) *out = static_cast<IOleObject*>(this);
        else if (iid == IID_IPersist || iid == IID_IPersistStorage) *out = static_cast<IPersistStorage*>(this);
        else if (iid == IID_IDataObject && !takesNoData) *out = static_cast<IDataObject*>(this);
        else if (iid == IID_IViewObject || iid == IID_IViewObject2) *out = static_cast<IViewObject2*>(this);
        else if (iid == IID_IDispatch) *out = static_cast<IDispatch*>(this);
        // A refused interface leaves the out pointer null and the reference count untouched.
        if (!*out) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; } // the test owns it
    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** out) override {
        *out = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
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
    HRESULT STDMETHODCALLTYPE DoVerb(LONG, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* out) override {
        *out = kClsidTrevoltDocument;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR* out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL*) override { return S_OK; }
    // Extents are in hundredths of a millimetre, 2540 to the inch, so 2540 / 4 = 635. The view's
    // GetExtent below gives the same size, and the equal sides are what the embedding test's
    // proportion check relies on.
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD, SIZEL* out) override {
        *out = SIZEL{635, 635}; // a quarter of an inch square
        return S_OK;
    }
    // Hands back a non-zero connection number as a real registration would, but does not keep the
    // sink, so this object sends no notifications.
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD* connection) override {
        *connection = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* out) override {
        *out = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }
    // IPersistStorage
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* out) override {
        *out = kClsidTrevoltDocument;
        return S_OK;
    }
    // S_FALSE means "not dirty": the object reports no changes that need saving.
    HRESULT STDMETHODCALLTYPE IsDirty() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE InitNew(IStorage*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Load(IStorage*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Save(IStorage*, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SaveCompleted(IStorage*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE HandsOffStorage() override { return S_OK; }
    // IDataObject: the data handed over is kept.
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC*) override { return DV_E_FORMATETC; }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC* wanted, STGMEDIUM* medium, BOOL release) override {
        // The refusal comes before anything is recorded and leaves the medium alone. Ownership
        // passes on success only, so after a failure the caller still has to free it.
        if (refusesData) return DV_E_FORMATETC;
        char name[64] = {};
        // Only registered formats have a name to read. For a predefined format the call fails, the
        // zeroed buffer stays as it was and format becomes empty.
        GetClipboardFormatNameA(wanted->cfFormat, name, sizeof name);
        format = name;
        if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal) {
            // GlobalSize gives the size of the allocated block, which can be larger than was asked
            // for. The kept data may therefore have extra bytes at its end, and the test compares
            // just the leading part.
            const SIZE_T size = GlobalSize(medium->hGlobal);
            if (const void* at = GlobalLock(medium->hGlobal)) {
                data.assign(static_cast<const char*>(at), size);
                GlobalUnlock(medium->hGlobal);
            }
        }
        // With release set the medium belongs to this object once the call succeeds, so it is
        // freed here, after the bytes have been copied out. Otherwise the caller keeps it.
        if (release) ReleaseStgMedium(medium);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
    // IViewObject2: a grey square.
    HRESULT STDMETHODCALLTYPE Draw(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL,
                                   BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override {
        // A call without a device context or bounds draws nothing and still succeeds. The brush is
        // a stock object and needs no deleting.
        if (dc && bounds) {
            RECT r{bounds->left, bounds->top, bounds->right, bounds->bottom};
            FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** out) override {
        *out = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unfreeze(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetAdvise(DWORD, DWORD, IAdviseSink*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetAdvise(DWORD*, DWORD*, IAdviseSink** out) override {
        if (out) *out = nullptr;
        return S_OK;
    }
    // IViewObject2 declares its own GetExtent with four parameters, so it stands beside
    // IOleObject's as an overload. A container may ask either one, so the two must agree.
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD, LONG, DVTARGETDEVICE*, LPSIZEL out) override {
        *out = SIZEL{635, 635};
        return S_OK;
    }
    // IDispatch: property 23 is the display scale.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // Handles one property by its number. Names cannot be looked up, since GetIDsOfNames is not
    // implemented, so a caller has to know the number 23 beforehand.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        if (id != 23) return DISP_E_MEMBERNOTFOUND;
        if (flags & DISPATCH_PROPERTYPUT) {
            // The value must be one 16-bit integer exactly; nothing is converted. A 32-bit 118
            // (VT_I4) would be refused and would not appear in scalesPut.
            if (!params || params->cArgs != 1 || params->rgvarg[0].vt != VT_I2) return DISP_E_TYPEMISMATCH;
            scale = params->rgvarg[0].iVal;
            scalesPut.push_back(scale);
            return S_OK;
        }
        // Any call that is not a put is answered as a read, which needs somewhere to store the
        // value.
        if (!result) return E_INVALIDARG;
        result->vt = VT_I2;
        result->iVal = scale;
        return S_OK;
    }
    // Starts at one for the test's own hold. The count is returned but not acted on: the object
    // lives on the test's stack, and reaching zero destroys nothing.
    ULONG refs = 1;
};

class FakeModelFactory final : public IClassFactory {
public:
    // Keeps a reference to the model, not a copy, so the model has to be declared before the
    // factory and outlive it.
    explicit FakeModelFactory(FakeModel& model) : model_(model) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs_; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (outer) return CLASS_E_NOAGGREGATION;
        // Every creation hands out the same model, so the test can look into it after a command.
        // Its flags and recorded values therefore carry over from one command to the next until
        // the test resets them.
        return model_.QueryInterface(iid, out);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    FakeModel& model_;
    ULONG refs_ = 1;
};

} // namespace

TEST_F(InsertObjectWindowTest, OwnDrawingsAndTheMoleculeControlAreRefusedAndAFailedObjectLeavesNothing) {
    Document* document = NewWindow();
    ASSERT_NE(document, nullptr);
    const std::string own = "Skelvane document cannot be embedded";
    const std::string control = "VHMol control cannot be embedded";
    const std::string failed = "Failed to create object. The object may not be registered properly";
    struct Row {
        Choice choice;
        std::string alert;
    };
    CLSID unregistered{};
    // A well-formed id that this test registers nowhere, so the command gets as far as trying to
    // create the object and fails there.
    CLSIDFromString(L"{5d1b0c3e-0a5e-4f44-9d1e-3b2c7a9e0f11}", &unregistered);
    const Row rows[] = {
        {{true, "C:\\drawings\\a.svx", {}}, own},
        {{true, "C:\\drawings\\a.SVX", {}}, own}, // any letter case is the program's own file
        {{false, "", kClsidSkelvaneDocument}, own},
        {{false, "", kClsidVHMolControl}, control},
        {{false, "", unregistered}, failed},
        {{true, "C:\\drawings\\missing.svxml", {}}, failed}, // not a drawing of the program's: tried
    };
    for (const Row& row : rows) {
        // Without this the alerts of earlier rows would still be in the list and the comparison
        // with a single text would fail.
        recorder.events.clear();
        g_choice = row.choice;
        Menu(kCmdInsertObject);
        EXPECT_EQ(Alerts(), std::vector<std::string>{row.alert}) << row.choice.file;
        // All rows share one document, so an object left behind by one row would also show up in
        // the rows after it.
        EXPECT_EQ(document->CurrentDrawing()->CountObjects(), 0) << "nothing is left in the drawing";
    }
    EXPECT_TRUE(InsertObject_IsOwnDrawingFile("x.Svx"));
    // ".svxml" begins with ".svx", so this catches a check that compares just the first letters of
    // the extension.
    EXPECT_FALSE(InsertObject_IsOwnDrawingFile("x.svxml"));
}

// A class whose objects cannot be viewed is refused after creation: the item goes without an
// undo step and the user is told; a class that can be viewed is inserted, selected and shown.
TEST_F(InsertObjectWindowTest, AnObjectWithoutAViewIsRemovedAndOneWithAViewIsShown) {
    Document* document = NewWindow();
    ASSERT_NE(document, nullptr);
    // Set once for both halves: the same class is chosen each time, and the argument of
    // TinyClassScope is what differs.
    g_choice = Choice{false, "", oletest::kTinyClass};
    {
        oletest::TinyClassScope tiny(false);
        ASSERT_TRUE(tiny.Registered());
        recorder.events.clear();
        Menu(kCmdInsertObject);
        // Closes any step still pending before CanUndo is asked, so that a leftover of the removed
        // item would be noticed.
        document->CommitPendingUndo();
        EXPECT_EQ(Alerts(), std::vector<std::string>{"Failed to create object. The object may not be registered properly"});
        EXPECT_EQ(document->CurrentDrawing()->CountObjects(), 0);
        EXPECT_FALSE(document->CanUndo()) << "the removed item leaves nothing to undo";
        EXPECT_EQ(oletest::Tiny().verbs, 0);
    }
    {
        oletest::TinyClassScope tiny(true);
        recorder.events.clear();
        Menu(kCmdInsertObject);
        document->CommitPendingUndo();
        EXPECT_TRUE(Alerts().empty());
        // An ASSERT, because the next line dereferences the first object of the list and must not
        // run on an empty drawing.
        ASSERT_EQ(document->CurrentDrawing()->CountObjects(), 1);
        auto* item = dynamic_cast<SVOleClientItem*>(*document->CurrentDrawing()->Objects().begin());
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->SelectedParts().IsEmpty()) << "the new object is selected";
        EXPECT_EQ(oletest::Tiny().lastVerb, OLEIVERB_SHOW);
        EXPECT_TRUE(document->CanUndo());
    }
}

TEST_F(InsertObjectWindowTest, Get3DModelNeedsItsProgramsServerFile) {
    const std::string key = TrevoltKey();
    const std::string server = key + "\\LocalServer32";
    // The menus are made again for each state of the registration, as at a start of the program.
    auto offered = [] {
        // The old menus go before the id pools are reset and the new ones are built. The install
        // is checked with EXPECT because ASSERT returns without a value, which a lambda returning
        // bool cannot do.
        Menus_Uninstall();
        Menu_ResetIdPools();
        EXPECT_TRUE(Menus_Install());
        return Menu_FindByCommand(kCmdGet3DModel) != nullptr;
    };
    // Starts from an unregistered state. The result is not checked, since the key may well be
    // absent already.
    RegDeleteTreeA(HKEY_CLASSES_ROOT, key.c_str());
    EXPECT_FALSE(Trevolt_IsRegistered());
    EXPECT_FALSE(offered()) << "not registered";
    const char missing[] = "C:\\nowhere\\Trevolt.exe";
    // The null value name writes the key's default value. The size of a REG_SZ counts its
    // terminator, which sizeof on the array includes: 22 characters and the null make 23 bytes.
    ASSERT_EQ(RegSetKeyValueA(HKEY_CLASSES_ROOT, server.c_str(), nullptr, REG_SZ, missing, sizeof missing), ERROR_SUCCESS);
    EXPECT_FALSE(Trevolt_IsRegistered());
    EXPECT_FALSE(offered()) << "a server file that does not exist";
    char self[MAX_PATH] = {};
    // The running test program serves as the server file, since its path is sure to exist on the
    // machine.
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    ASSERT_EQ(RegSetKeyValueA(HKEY_CLASSES_ROOT, server.c_str(), nullptr, REG_SZ, self,
                              static_cast<DWORD>(strlen(self) + 1)),
              ERROR_SUCCESS);
    EXPECT_TRUE(Trevolt_IsRegistered());
    EXPECT_TRUE(offered()) << "registered with a server file that exists";
    RegDeleteTreeA(HKEY_CLASSES_ROOT, key.c_str());
}

// Get 3D Model with the modelling program's stand-in registered: the selected bond goes to the
// program as the program's interchange data, the model is embedded, scaled with the drawing's
// bond length (its display scale too) and selected. A program that cannot be started, or whose
// object takes no data, gives message 752; one that refuses the data gives 753; neither leaves
// anything behind.
TEST_F(InsertObjectWindowTest, Get3DModelHandsTheSelectionToTheModellerAndEmbedsItsModel) {
    const std::string key = TrevoltKey();
    const std::string server = key + "\\LocalServer32";
    // A file that exists but is no program: nothing is started when the class object is missing.
    const std::string file = std::string(SKELVANE_SHELL_TEST_DATA) + "/ethanol.mol";
    ASSERT_EQ(RegSetKeyValueA(HKEY_CLASSES_ROOT, server.c_str(), nullptr, REG_SZ, file.c_str(),
                              static_cast<DWORD>(file.size() + 1)),
              ERROR_SUCCESS);
    ASSERT_TRUE(Trevolt_IsRegistered());
    const std::string noModeller = "Sorry, no copy of VH Trevolt can be found.\r\nIf Trevolt is installed on this computer, "
                                   "try launching it manually then choosing the command again.";
    const std::string notInterpreted = "Sorry, VH Trevolt could not interpret the structure.";

    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    // Counts the embedded items alone, because the drawing also holds the bond.
    auto items = [&] {
        size_t n = 0;
        for (SVObject* object : document->CurrentDrawing()->Objects())
            if (dynamic_cast<SVOleClientItem*>(object)) ++n;
        return n;
    };
    // Run before each command, since a successful one moves the selection to the model. The flags
    // are set on the objects directly, so what the document's selection has cached must be dropped
    // before it is read again.
    auto selectBond = [&] {
        document->UnselectAllQuietly();
        for (SVObject* object : document->CurrentDrawing()->Objects())
            if (object->Kind() == SVObjectKind::Bond) object->SetSelected(true);
        Document_Selection(document)->ForgetCaches();
    };

    // No class object: the program cannot be had.
    selectBond();
    recorder.events.clear();
    Menu(kCmdGet3DModel);
    EXPECT_EQ(Alerts(), std::vector<std::string>{noModeller});
    EXPECT_EQ(items(), 0u);

    FakeModel model;
    FakeModelFactory factory(model);
    DWORD cookie = 0;
    // A single-use registration would be spent after the first activation; multiple use lets the
    // one factory serve the three commands that follow.
    ASSERT_EQ(CoRegisterClassObject(kClsidTrevoltDocument, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie),
              S_OK);
    struct Row {
        bool refuses, noData;
        std::string alert;
    };
    // The first row fails in SetData, the second already in QueryInterface for IDataObject, which
    // is why the two messages differ.
    for (const Row& row : {Row{true, false, notInterpreted}, Row{false, true, noModeller}}) {
        model.refusesData = row.refuses;
        model.takesNoData = row.noData;
        selectBond();
        recorder.events.clear();
        Menu(kCmdGet3DModel);
        EXPECT_EQ(Alerts(), std::vector<std::string>{row.alert});
        EXPECT_EQ(items(), 0u) << "nothing is left in the drawing";
    }

    // The model has already served the two failing commands. Clearing its flags and its list makes
    // the later count of puts cover the successful command alone.
    model.refusesData = model.takesNoData = false;
    model.scale = 100;
    model.scalesPut.clear();
    selectBond();
    // Both values are read before the command runs. Afterwards the embedded model is the
    // selection, and they would no longer describe the bond.
    const std::string bond = Document_Selection(document)->InterchangeData();
    const double median = Document_Selection(document)->MedianBondLength();
    recorder.events.clear();
    Menu(kCmdGet3DModel);
    EXPECT_TRUE(Alerts().empty());
    ASSERT_EQ(items(), 1u) << "the model is embedded";
    // Clipboard format names are atoms of the session, compared without case: the name reads back
    // in the case of its first registration, which is the DDE service's "SKELVANE" when a DDE test
    // ran before in the same session.
    EXPECT_EQ(_stricmp(model.format.c_str(), "Skelvane"), 0) << model.format;
    // Only the leading bytes are compared, because the received block may be longer than the data
    // put into it.
    EXPECT_EQ(model.data.substr(0, bond.size()), bond) << "the selection's interchange data";
    SVOleClientItem* item = nullptr;
    for (SVObject* object : document->CurrentDrawing()->Objects())
        if (auto* found = dynamic_cast<SVOleClientItem*>(object)) item = found;
    ASSERT_NE(item, nullptr);
    Document_Selection(document)->ForgetCaches();
    EXPECT_TRUE(Document_Selection(document)->Contains(item)) << "the model is the selection";
    const int32_t tpp = static_cast<int32_t>(App_TwipsPerPixel());
    // The median is cut to whole twips, turned into pixels and rounded before the factors apply.
    // With 15 twips to the pixel, a median of 450.7 becomes 450, then 30 pixels, and s is about
    // 1.1819.
    const double s = std::round(static_cast<int32_t>(median) / static_cast<double>(tpp)) * 0.6565988181221274 * 0.06;
    ASSERT_EQ(model.scalesPut.size(), 1u);
    // The cast cuts the fraction off instead of rounding. With s at 1.1819 the expected scale is
    // 118, from 118.19.
    EXPECT_EQ(model.scalesPut[0], static_cast<SHORT>(100 * s));
    const DRect frame = item->Frame();
    EXPECT_GT(frame.right - frame.left, 0);
    EXPECT_NEAR((frame.bottom - frame.top) / (frame.right - frame.left), 1.0, 1e-6) << "the model's own proportions";

    document->UnselectAllQuietly();
    docwin::Pump();
    EXPECT_TRUE(Window_SaveShot(document->Port()->window, SKELVANE_SHELL_SHOTS, "get-3d-model"));
    // The drawing lets go of the model before the stand-in goes.
    document->ClearModified();
    DocWindow_Close(document);
    // COM holds a pointer to the factory until this call, so it must come before the factory
    // leaves the stack at the end of the test.
    CoRevokeClassObject(cookie);
    // Takes the registration away again, so that tests run later do not find the program
    // registered.
    RegDeleteTreeA(HKEY_CLASSES_ROOT, key.c_str());
}
