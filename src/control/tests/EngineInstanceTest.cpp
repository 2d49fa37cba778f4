/*
 * Runs real engine instances in child windows and checks them from both sides: through the plug-in
 * table, as a browser host would drive them, and through the exported SVP_ functions, which take
 * an instance's handle. Most tests load a fixture by a "data:" address in the attributes, then
 * count atoms, compare exported text or look at pixels. The engine is started once per process,
 * and the container window and a keeper instance are shared by the suite, so a test must leave
 * neither a held lock nor a changed collection behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <atomic>
#include <thread>

#include "control/ControlLock.h"
#include "control/DataExports.h"
#include "control/portable/ControlData.h"
#include "control/tests/ControlTestSupport.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "drawing/ViewTransform.h"

namespace {

using controltest::Embedded;
using controltest::Pump;
using controltest::ReadFixture;

// Owns the instances that Make returns and destroys them after each test. Instances a test
// declares as local variables are not in the list and must be destroyed by the test itself.
class EngineInstanceTest : public ::testing::Test {
protected:
    // One container window for the suite (a new top-level window costs Wine seconds), fresh
    // sites in it for every test.
    static void SetUpTestSuite() { container = controltest::MakeTopWindow(640, 360); }
    static void TearDownTestSuite() {
        // The keeper's site is a child of the container, so the instance and its site go before
        // the window that holds them.
        ReleaseKeeper();
        DestroyWindow(container);
        Pump();
    }
    void SetUp() override {
        controltest::StartEngine();
        site = controltest::MakeSite(container, 10, 10, 300, 200);
    }
    void TearDown() override {
        // Instances go before their windows, so that the engine never works on a host window that
        // is already gone. A test may have destroyed its instance itself; Destroy does nothing
        // once the record's plug-in data is null.
        for (Embedded* e : made) {
            e->Destroy();
            delete e;
        }
        for (HWND child = GetWindow(container, GW_CHILD); child;) {
            // The next sibling is fetched first, because a destroyed window can no longer be asked
            // for it. The keeper's site is passed over, as it must outlive the test.
            const HWND next = GetWindow(child, GW_HWNDNEXT);
            if (child != keeperSite) DestroyWindow(child);
            child = next;
        }
        Pump();
    }
    // The container's palette collection lasts as long as an instance in it does. An instance of
    // the suite's own, in a hidden site where the tests' first site lies, made before the first
    // instance a test shows, keeps it built for the whole suite, so that each test's instance
    // shows the palettes placed as a fresh collection places them instead of building them again
    // (a third of a second of processor time each).
    static void KeepPalettes() {
        // Every call after the first returns here, until ReleaseKeeper sets the pointer to null
        // and the next call builds a new keeper.
        if (keeper) return;
        keeperSite = CreateWindowExA(0, "ControlTestContainer", "", WS_CHILD, 10, 10, 300, 200, container, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
        // The keeper stays out of the made list, otherwise TearDown would destroy it after the
        // first test.
        keeper = new Embedded;
        ASSERT_EQ(keeper->Create({}), kPlNoError);
        ASSERT_EQ(keeper->Show(keeperSite), kPlNoError);
        ASSERT_NE(keeper->Plugin()->tools, nullptr);
    }
    // May be called at any time and more than once: both pointers are set to null, so a second
    // call finds nothing to release. The palette test calls it in its body and the suite calls it
    // again at the end.
    static void ReleaseKeeper() {
        if (keeper) {
            keeper->Destroy();
            delete keeper;
        }
        keeper = nullptr;
        if (keeperSite) DestroyWindow(keeperSite);
        keeperSite = nullptr;
        Pump();
    }
    // Creates an instance and shows it in the given window, or in the test's own site when there
    // is none. The failures are reported with EXPECT because the fatal ASSERT forms only work in
    // functions that return void.
    Embedded* Make(const std::vector<std::pair<std::string, std::string>>& attributes, HWND host = nullptr) {
        if (keepPalettes) KeepPalettes();
        auto* e = new Embedded;
        // Listed before Create, so that TearDown also frees an instance whose creation failed.
        made.push_back(e);
        EXPECT_EQ(e->Create(attributes), kPlNoError);
        EXPECT_EQ(e->Show(host ? host : site), kPlNoError);
        return e;
    }
    static int32_t Atoms(Document* d) {
        SvSelection* all = Drawing_AllObjects(d->CurrentDrawing(), true);
        return static_cast<int32_t>(all->SelectedAtoms().size());
    }
    // Fetches exported data as a string. The text is copied by the returned length, not up to a
    // NUL, and the engine's buffer is then handed back with SVP_FreeData. An empty string stands
    // for no data; out is then still null when it reaches SVP_FreeData.
    static std::string Data(void* handle, int32_t type) {
        char* out = nullptr;
        const int32_t n = SVP_GetData(handle, type, &out);
        std::string text = n > 0 && out ? std::string(out, static_cast<size_t>(n)) : std::string();
        SVP_FreeData(out);
        return text;
    }
    static HWND container;
    static Embedded* keeper;
    static HWND keeperSite;
    // Set to false by a test that counts palette collections, before its first Make, since the
    // keeper would hold a collection of its own.
    bool keepPalettes = true;
    HWND site = nullptr;
    std::vector<Embedded*> made;
};

HWND EngineInstanceTest::container = nullptr;
Embedded* EngineInstanceTest::keeper = nullptr;
HWND EngineInstanceTest::keeperSite = nullptr;

// The cases fix the rules: attribute names match in any letter case, the id wins over the name (3,
// not 9), a name that is no number gives 0, and no attribute at all gives -1. These instances are
// created but never given a window.
TEST_F(EngineInstanceTest, IdsComeFromTheIdOrNameAttribute) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> attributes;
        int32_t id;
    } cases[] = {
        {{{"ID", "12"}}, 12}, {{{"NAME", "7"}}, 7}, {{{"NAME", "abc"}}, 0}, {{}, -1}, {{{"id", "3"}, {"name", "9"}}, 3}};
    for (const Case& c : cases) {
        Embedded e;
        ASSERT_EQ(e.Create(c.attributes), kPlNoError);
        EXPECT_EQ(e.Plugin()->id, c.id);
        e.Destroy();
    }
    Embedded e;
    // "TRUE" sets a flag, "yes" does not, and shrink-to-fit is on without being asked for.
    ASSERT_EQ(e.Create({{"VIEWONLY", "TRUE"}, {"SHOWTOOLSWHENVISIBLE", "yes"}}), kPlNoError);
    EXPECT_TRUE(e.Plugin()->viewOnly);
    EXPECT_TRUE(e.Plugin()->shrinkToFit);
    EXPECT_FALSE(e.Plugin()->showToolsWhenVisible);
    e.Destroy();
}

TEST_F(EngineInstanceTest, TwoInstancesInOneWindowShareOnePaletteCollection) {
    ReleaseKeeper(); // the window's collection is made and let go here
    keepPalettes = false;
    // Taken after the keeper is gone, so the first Make must raise the count by one and the second
    // must leave it there.
    const size_t before = Plugin_ToolCollectionCount();
    HWND second = controltest::MakeSite(container, 320, 10, 300, 200);
    Embedded* a = Make({});
    Embedded* b = Make({}, second);
    ASSERT_NE(a->Plugin()->tools, nullptr);
    EXPECT_EQ(a->Plugin()->tools, b->Plugin()->tools);
    EXPECT_EQ(Plugin_ToolCollectionCount(), before + 1);
    Embedded* viewOnly = Make({{"VIEWONLY", "true"}}, controltest::MakeSite(container, 10, 220, 100, 100));
    EXPECT_EQ(viewOnly->Plugin()->tools, nullptr) << "a view-only instance never uses palettes";
    // The collection has to survive its first user, as the second instance still shows it; only
    // the last one to go takes it away.
    a->Destroy();
    EXPECT_EQ(Plugin_ToolCollectionCount(), before + 1);
    b->Destroy();
    EXPECT_EQ(Plugin_ToolCollectionCount(), before);
}

TEST_F(EngineInstanceTest, ADataAddressOfAMolfileImportsIntoThePage) {
    const std::string molfile = ReadFixture("benzoic_acid.mol");
    // There is no ";base64" in the header, so the molfile follows the comma as plain text, line
    // breaks included.
    Embedded* e = Make({{"DATAURL", "data:chemical/x-mdl-molfile," + molfile}});
    ASSERT_NE(e->Doc(), nullptr);
    EXPECT_EQ(Atoms(e->Doc()), 9);
    // Loading an address is no edit by the user, so the page must not count as modified. The empty
    // fetch list below shows that the host was not asked for anything.
    EXPECT_FALSE(e->Doc()->IsModified());
    EXPECT_TRUE(e->control.fetched.empty());
    // The view shows it: ink in the host window, and the same pixels as a fresh paint.
    const WindowPixels shot = Window_CapturePixels(e->Host());
    EXPECT_GT(controltest::DarkPixels(shot), 100);
    EXPECT_EQ(controltest::UnlikeRedraw(e->Host()), 0u);
    Window_SaveShot(container, SKELVANE_CONTROL_SHOTS, "data_address_molfile");
}

TEST_F(EngineInstanceTest, ANativeSourceAddressReplacesTheDocument) {
    Embedded* from = Make({{"DATAURL", "data:chemical/x-mdl-molfile," + ReadFixture("pyridine.mol")}});
    // Type 0 is the native form as base64 text, which is why it can follow ";base64," in the
    // second instance's address unchanged.
    const std::string native = Data(from->Handle(), 0);
    ASSERT_FALSE(native.empty());
    HWND second = controltest::MakeSite(container, 320, 10, 300, 200);
    Embedded* e = Make({{"SRC", "data:chemical/x-svx;base64," + native},
                        {"DATAURL", "data:chemical/x-mdl-molfile," + ReadFixture("ethanol.mol")}},
                       second);
    ASSERT_NE(e->Doc(), nullptr);
    // The source replaced the page; the data address after it was imported into the page.
    EXPECT_EQ(Atoms(e->Doc()), 6 + 3);
    EXPECT_EQ(e->Plugin()->loader.State(), 2);
}

TEST_F(EngineInstanceTest, AnAddressThatIsNoDataAddressIsFetchedThroughTheHost) {
    // The address has no comma, so DataAddress_Parse refuses it and the whole text goes to the
    // host's loadURL, where the fake control records it.
    Embedded* e = Make({{"DATAURL", "data:chemical/x-mdl-molfile"}});
    ASSERT_EQ(e->control.fetched.size(), 1u);
    EXPECT_EQ(e->control.fetched[0], "data:chemical/x-mdl-molfile");
    EXPECT_EQ(Lock_Count(), 0) << "the fetch runs with the engine's lock let go";
    EXPECT_EQ(Atoms(e->Doc()), 0);
}

TEST_F(EngineInstanceTest, ShrinkToFitShowsAWideDrawingAtHalfScale) {
    Embedded* e = Make({});
    SVDrawing* drawing = e->Doc()->CurrentDrawing();
    const double s = Plugin_ScreenScale();
    ASSERT_DOUBLE_EQ(drawing->View()->scale, s);
    RECT client;
    GetClientRect(e->Host(), &client);
    // Two atoms whose picture is twice as wide as the window less its margins.
    const double width = (client.right - 16) * 2 * s;
    SVAtom* a = drawing->CreateAtom(DPoint{1000, 1000}, nullptr, -1);
    SVAtom* b = drawing->CreateAtom(DPoint{1000, 1000 + width}, nullptr, -1);
    drawing->CreateBond(a, b, 1, 1, -1, -1, -1);
    Plugin_LayoutView(e->Doc(), true);
    // A larger scale value means a smaller picture: twice the normal value shows the drawing at
    // half size.
    EXPECT_NEAR(drawing->View()->scale / s, 2.0, 0.05);
    // A small drawing stays at the normal scale, centred.
    Embedded* small = Make({{"DATAURL", "data:chemical/x-mdl-molfile," + ReadFixture("ethanol.mol")}},
                           controltest::MakeSite(container, 320, 10, 300, 200));
    EXPECT_DOUBLE_EQ(small->Doc()->CurrentDrawing()->View()->scale, s);
    e->Plugin()->SetShrinkToFit(false);
    EXPECT_DOUBLE_EQ(drawing->View()->scale, s) << "turning shrink-to-fit off brings back the normal scale";
}

TEST_F(EngineInstanceTest, AStreamWithoutAddressNeverReadsItsBytesAsAPath) {
    Embedded* e = Make({});
    // A native file on disk whose path a page could send as a stream's bytes.
    char path[MAX_PATH];
    // The file really exists and holds a valid molfile, so an engine that opened the path would
    // show ethanol's 3 atoms, and the final count of 0 would fail.
    GetTempPathA(MAX_PATH, path);
    std::strcat(path, "control-secret.mol");
    FILE* f = std::fopen(path, "wb");
    const std::string molfile = ReadFixture("ethanol.mol");
    std::fwrite(molfile.data(), 1, molfile.size(), f);
    std::fclose(f);
    PlStream stream;
    uint16_t type = kPlNormal;
    const PlPluginFuncs& t = Control_Module().plugin;
    // The calls follow the order of a browser's stream: newStream, write, streamAsFile,
    // destroyStream. The engine answers with type kPlAsFile although kPlNormal was passed in.
    ASSERT_EQ(t.newStream(&e->record, "chemical/x-mdl-molfile", &stream, 0, &type), kPlNoError);
    EXPECT_EQ(type, kPlAsFile);
    EXPECT_EQ(t.write(&e->record, &stream, 0, static_cast<int32_t>(std::strlen(path)), path),
              static_cast<int32_t>(std::strlen(path)));
    // The file name is empty, so the bytes written before are all the engine has; they must not be
    // used as a name instead.
    t.streamAsFile(&e->record, &stream, "");
    EXPECT_EQ(t.destroyStream(&e->record, &stream, 0), kPlNoError);
    EXPECT_EQ(Atoms(e->Doc()), 0);
    DeleteFileA(path);
}

// --- The exported data functions ------------------------------------------------------------

TEST_F(EngineInstanceTest, TheVersionNeedsNoInstance) {
    char* out = nullptr;
    // Type -1 asks for the version and works with a null handle. The 25 counts the characters of
    // the text without its NUL, unlike the length SVP_GetFormula returns.
    EXPECT_EQ(SVP_GetData(nullptr, -1, &out), 25);
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out, "Skelvane Vesk Control 7.0");
    SVP_FreeData(out);
}

TEST_F(EngineInstanceTest, MolfileTextForAMoleculeAndReactionTextForAReaction) {
    Embedded* mol = Make({{"DATAURL", "data:chemical/x-mdl-molfile," + ReadFixture("ethanol.mol")}});
    EXPECT_EQ(Data(mol->Handle(), 1).find("$RXN"), std::string::npos);
    EXPECT_NE(Data(mol->Handle(), 1).find("M  END"), std::string::npos);
    EXPECT_EQ(Data(mol->Handle(), 1), Data(mol->Handle(), 9)) << "any number above 6 reads as 1";
    Embedded* rxn = Make({{"DATAURL", "data:chemical/x-mdl-rxn," + ReadFixture("oxidation.rxn")}},
                         controltest::MakeSite(container, 320, 10, 300, 200));
    // rfind with position 0 can only match at the start, so this tests that the text begins with
    // "$RXN".
    EXPECT_EQ(Data(rxn->Handle(), 1).rfind("$RXN", 0), 0u);
}

TEST_F(EngineInstanceTest, NoAtomsGiveNothingAndLeaveTheOutPointer) {
    Embedded* e = Make({});
    char sentinel[] = "x";
    // The pointer starts at a known address, so a function that returns 0 but still writes to it
    // is noticed. EXPECT_EQ on char pointers compares the addresses, not the text.
    char* out = sentinel;
    EXPECT_EQ(SVP_GetData(e->Handle(), 2, &out), 0);
    EXPECT_EQ(out, sentinel);
    EXPECT_EQ(SVP_GetData(e->Handle(), 0, &out), 0) << "an empty page has no native data either";
    EXPECT_EQ(SVP_GetFormula(e->Handle(), 0, &out), 0);
    EXPECT_EQ(out, sentinel);
    EXPECT_EQ(SVP_GetExactMass(e->Handle(), 1), 0.0);
}

TEST_F(EngineInstanceTest, NativeDataRoundTripsThroughPutData) {
    Embedded* e = Make({{"DATAURL", "data:chemical/x-mdl-molfile," + ReadFixture("benzoic_acid.mol")}});
    const std::string native = Data(e->Handle(), 0);
    ASSERT_FALSE(native.empty());
    EXPECT_EQ(native.find_first_of("\r\n"), std::string::npos) << "base64 without line breaks";
    EXPECT_FALSE(Data_DecodeText(native).empty());
    // The page is emptied first, so the 9 atoms found afterwards can only come from the native
    // data.
    SVP_Clear(e->Handle());
    EXPECT_EQ(Atoms(e->Doc()), 0);
    EXPECT_EQ(SVP_PutData(e->Handle(), 0, native.c_str(), static_cast<int32_t>(native.size())), 0);
    EXPECT_EQ(Atoms(e->Doc()), 9);
    EXPECT_FALSE(e->Doc()->IsModified());
    // Two exports of an unchanged page must give the same text.
    EXPECT_EQ(Data(e->Handle(), 2), Data(e->Handle(), 2));
}

TEST_F(EngineInstanceTest, AFailedPutLeavesTheDrawingAndItsModifiedFlag) {
    Embedded* e = Make({{"DATAURL", "data:chemical/x-mdl-molfile," + ReadFixture("pyridine.mol")}});
    // The flag is set by hand first, because the loaded page is unmodified: a failed put that
    // reset the flag would otherwise go unnoticed.
    e->Doc()->SetModified();
    const std::string junk = "this is no molfile at all";
    EXPECT_NE(SVP_PutData(e->Handle(), 1, junk.c_str(), static_cast<int32_t>(junk.size())), 0);
    EXPECT_EQ(Atoms(e->Doc()), 6);
    EXPECT_NE(SVP_PutData(e->Handle(), 17, junk.c_str(), static_cast<int32_t>(junk.size())), 0)
        << "an unknown type number changes nothing";
    EXPECT_EQ(Atoms(e->Doc()), 6);
    EXPECT_TRUE(e->Doc()->IsModified());
}

TEST_F(EngineInstanceTest, FormulaAndMassesMatchTheReference) {
    // RDKit's answers for the fixtures (tools/refs/control_rdkit.py).
    std::istringstream reference(ReadFixture("control_rdkit.txt"));
    std::string line;
    int rows = 0;
    // One instance serves all rows, so SVP_PutData must replace the molecule of the row before; if
    // it added to it, the second formula would already be wrong.
    Embedded* e = Make({});
    while (std::getline(reference, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string file, formula;
        double exact = 0, weight = 0;
        // The file and the formula end at tabs; the two masses are then read as numbers, which
        // skips the white space between them.
        std::getline(fields, file, '\t');
        std::getline(fields, formula, '\t');
        fields >> exact >> weight;
        const std::string molfile = ReadFixture(file);
        ASSERT_EQ(SVP_PutData(e->Handle(), 1, molfile.c_str(), static_cast<int32_t>(molfile.size())), 0) << file;
        char* out = nullptr;
        const int32_t n = SVP_GetFormula(e->Handle(), 0, &out);
        ASSERT_NE(out, nullptr) << file;
        EXPECT_EQ(n, static_cast<int32_t>(std::strlen(out)) + 1) << "the formula's length counts its NUL";
        EXPECT_EQ(std::string(out), formula) << file;
        SVP_FreeData(out);
        EXPECT_NEAR(SVP_GetExactMass(e->Handle(), 0), exact, 0.001) << file;
        EXPECT_NEAR(SVP_GetMolWeight(e->Handle(), 0), weight, 0.01) << file;
        out = nullptr;
        EXPECT_GT(SVP_GetAnalysis(e->Handle(), 0, &out), 1) << file;
        SVP_FreeData(out);
        ++rows;
    }
    // Without this check an empty reference text would pass, as the loop would compare nothing.
    EXPECT_EQ(rows, 3);
}

TEST_F(EngineInstanceTest, PicturesGoOutAndComeBack) {
    EXPECT_EQ(SVP_FreePicture(nullptr), nullptr);
    Embedded* e = Make({{"DATAURL", "data:chemical/x-mdl-molfile," + ReadFixture("ethanol.mol")}});
    HGLOBAL picture = SVP_GetPicture(e->Handle());
    ASSERT_NE(picture, nullptr);
    // The global memory holds a METAFILEPICT record, which can only be read while it is locked. It
    // is unlocked again before the handle goes on to the other instance.
    auto* record = static_cast<METAFILEPICT*>(GlobalLock(picture));
    ASSERT_NE(record, nullptr);
    EXPECT_NE(record->hMF, nullptr);
    GlobalUnlock(picture);
    Embedded* other = Make({}, controltest::MakeSite(container, 320, 10, 300, 200));
    // All objects are counted, not atoms, since a picture put on the page adds one object.
    const int32_t before = Drawing_AllObjects(other->Doc()->CurrentDrawing(), false)->CountMembers();
    SVP_PutPicture(other->Handle(), picture);
    EXPECT_EQ(Drawing_AllObjects(other->Doc()->CurrentDrawing(), false)->CountMembers(), before + 1);
    // The test still frees the picture after SVP_PutPicture, so the put does not take ownership of
    // it. SVP_FreePicture returns null both here and for null.
    EXPECT_EQ(SVP_FreePicture(picture), nullptr);
}

TEST_F(EngineInstanceTest, UnknownHandlesGiveNothing) {
    Embedded* e = Make({{"ID", "41"}, {"DATAURL", "data:chemical/x-mdl-molfile," + ReadFixture("ethanol.mol")}});
    // The same handle is reached by the number in the ID attribute and by the host window.
    EXPECT_EQ(SVP_GetPeer(41), e->Handle());
    EXPECT_EQ(SVP_GetID(e->Host()), e->Handle());
    EXPECT_NE(e->Handle(), static_cast<void*>(e->Plugin())) << "handles are no addresses";
    void* stale = e->Plugin(); // an instance address is no handle
    char* out = nullptr;
    EXPECT_EQ(SVP_GetData(stale, 1, &out), 0);
    EXPECT_EQ(SVP_GetFormula(stale, 0, &out), 0);
    EXPECT_EQ(SVP_GetExactMass(stale, 0), 0.0);
    EXPECT_EQ(SVP_GetPicture(stale), nullptr);
    SVP_Clear(stale);
    SVP_PutPicture(stale, nullptr);
    // Copied before Destroy, because Handle goes through the instance's record and gives null once
    // its plug-in data is gone.
    void* handle = e->Handle();
    e->Destroy();
    EXPECT_EQ(SVP_GetData(handle, 1, &out), 0) << "a destroyed instance is not found";
    EXPECT_EQ(SVP_GetPeer(41), nullptr);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(Lock_Count(), 0);
}

// Destroys an instance while another thread keeps calling with its handle. Each call must either
// finish on a living instance or find none.
TEST_F(EngineInstanceTest, AnotherThreadsCallsMeetADestroyedInstanceAsUnknown) {
    Embedded* e = Make({{"DATAURL", "data:chemical/x-mdl-molfile," + ReadFixture("benzoic_acid.mol")}});
    void* handle = e->Handle();
    std::atomic<bool> stop{false};
    std::atomic<int> found{0}, afterwards{0};
    std::thread caller([&] {
        while (!stop) {
            char* out = nullptr;
            const int32_t n = SVP_GetData(handle, 2, &out);
            SVP_FreeData(out);
            const double mass = SVP_GetExactMass(handle, 0);
            // A round counts only if both calls found the instance; when it is destroyed between
            // them, the mass is 0 and the round is left out.
            if (n > 0 && mass > 0) ++found;
        }
        // Runs after stop was seen, and stop is set only after Destroy has returned, so both calls
        // must give 0. The null out pointer is never needed, as there is nothing to hand over.
        afterwards = SVP_GetData(handle, 2, nullptr) + static_cast<int>(SVP_GetExactMass(handle, 0));
    });
    while (found < 3) Sleep(1);
    // Three complete rounds have been seen by now, so the other thread is really in its loop when
    // the instance goes away.
    e->Destroy();
    stop = true;
    caller.join();
    EXPECT_EQ(afterwards.load(), 0);
    // No level of the lock may be left behind by either thread.
    EXPECT_EQ(Lock_Count(), 0);
}

} // namespace

