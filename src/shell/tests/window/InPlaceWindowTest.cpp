// A served drawing activated in place by a test container in the program's own process: the
// container's site, frame and menu bar, the hatched frame with its handles, the zoom, the user's
// drawing in the drawing's window, and the drawing saved back into the container's storage when
// the activation ends.
#include "shell/tests/window/ContextWindowFixture.h"

#include <ole2.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/DocumentBinding.h"
#include "app/FileCommandServices.h"
#include "framework/AppFrame.h"
#include "graphics/SVCrossReference.h"
#include "palettes/toolbars/MainToolBar.h"
#include "palettes/toolbars/ToolBarCollection.h"
#include "shell/AutomationModel.h"
#include "graphics/WordLink.h"
#include "graphics/Sequences.h"
#include "docio/DocumentReading.h"
#include "document/selection/DrawingSelections.h"
#include "ole/InPlaceWindows.h"
#include "ole/OleFactories.h"
#include "ole/OleRef.h"
#include "ole/OleServices.h"
#include "shell/FileCommands.h"
#include "shell/InPlaceServing.h"
#include "shell/MenuState.h"
#include "shell/SaveAs.h"
#include "shell/OleServing.h"
#include "shell/tests/window/WindowTestSupport.h"

namespace {

using ctxwin::MenusWindowTest;

std::string MenuText(HMENU menu, int position) {
    char text[64] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

// The container's frame: its window with a menu bar of File, Container and Window, and what the
// object asked of it.
class TestFrame final : public IOleInPlaceFrame {
public:
    explicit TestFrame(HWND window) : window_(window) {
        for (const char* title : {"&File", "&Container", "&Window"}) {
            HMENU popup = CreatePopupMenu();
            AppendMenuA(popup, MF_STRING, 9000 + own_.size(), title);
            own_.push_back(popup);
            titles_.push_back(title);
        }
        bar_ = CreateMenu();
        for (size_t i = 0; i < own_.size(); ++i)
            AppendMenuA(bar_, MF_POPUP, reinterpret_cast<UINT_PTR>(own_[i]), titles_[i]);
        ::SetMenu(window_, bar_);
    }
    std::vector<std::string> log;
    std::wstring activeName;
    IOleInPlaceActiveObject* active = nullptr;
    HMENU installed = nullptr;
    BORDERWIDTHS border{1, 1, 1, 1};

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IOleWindow || iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
            *out = static_cast<IOleInPlaceFrame*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; } // lives on the test's stack
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override {
        *out = window_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT r) override {
        GetClientRect(window_, r);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS widths) override {
        if (widths) border = *widths;
        log.push_back("SetBorderSpace");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR name) override {
        active = object;
        activeName = name ? name : L"";
        log.push_back(object ? "SetActiveObject" : "SetActiveObject(none)");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU shared, LPOLEMENUGROUPWIDTHS widths) override {
        for (size_t i = 0; i < own_.size(); ++i)
            InsertMenuA(shared, static_cast<UINT>(-1), MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(own_[i]),
                        titles_[i]);
        widths->width[0] = widths->width[2] = widths->width[4] = 1;
        log.push_back("InsertMenus");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU shared, HOLEMENU descriptor, HWND object) override {
        installed = shared;
        ::SetMenu(window_, shared ? shared : bar_);
        OleSetMenuDescriptor(shared ? descriptor : nullptr, window_, object, nullptr, nullptr);
        log.push_back(shared ? "SetMenu" : "SetMenu(none)");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU shared) override {
        for (int i = GetMenuItemCount(shared) - 1; i >= 0; --i)
            for (HMENU own : own_)
                if (GetSubMenu(shared, i) == own) RemoveMenu(shared, static_cast<UINT>(i), MF_BYPOSITION);
        ::SetMenu(window_, bar_);
        installed = nullptr;
        log.push_back("RemoveMenus");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }
    ULONG refs = 1;

private:
    HWND window_;
    HMENU bar_ = nullptr;
    std::vector<HMENU> own_;
    std::vector<const char*> titles_;
};

// The container's site of the one embedded drawing: its window, where the object stands, and
// the storage it keeps the object in.
class TestSite final : public IOleClientSite, public IOleInPlaceSite {
public:
    TestSite(HWND window, RECT at, TestFrame& frame, IStorage* storage)
        : position(at), window_(window), frame_(frame), storage_(storage) {}
    IPersistStorage* persist = nullptr;
    IOleInPlaceObject* inPlace = nullptr;
    RECT position;
    bool answersRequests = true;
    bool allowsInPlace = true;
    std::vector<RECT> requests;
    std::vector<std::string> log;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
            *out = static_cast<IOleClientSite*>(this);
        } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
            *out = static_cast<IOleInPlaceSite*>(this);
        } else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    HRESULT STDMETHODCALLTYPE SaveObject() override {
        log.push_back("SaveObject");
        if (!persist) return E_FAIL;
        const HRESULT saved = persist->Save(storage_, TRUE);
        persist->SaveCompleted(nullptr);
        return saved;
    }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override {
        log.push_back("ShowObject");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL show) override {
        log.push_back(show ? "OnShowWindow(TRUE)" : "OnShowWindow(FALSE)");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override {
        *out = window_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return allowsInPlace ? S_OK : S_FALSE; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override {
        log.push_back("OnInPlaceActivate");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override {
        log.push_back("OnUIActivate");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** ui, LPRECT pos,
                                               LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
        frame_.AddRef();
        *frame = &frame_;
        *ui = nullptr;
        *pos = position;
        GetClientRect(window_, clip);
        info->fMDIApp = FALSE;
        frame_.GetWindow(&info->hwndFrame);
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override {
        log.push_back("OnUIDeactivate");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override {
        log.push_back("OnInPlaceDeactivate");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
    // The container gives the object the rectangle it asks for.
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT r) override {
        requests.push_back(*r);
        if (!answersRequests || !inPlace) return S_OK;
        position = *r;
        RECT clip;
        GetClientRect(window_, &clip);
        inPlace->SetObjectRects(r, &clip);
        return S_OK;
    }
    ULONG refs = 1;

private:
    HWND window_;
    TestFrame& frame_;
    IStorage* storage_;
};

// The container's advise sink: saves and closes join the site's log.
class TestSink final : public IAdviseSink {
public:
    explicit TestSink(std::vector<std::string>& log) : log_(log) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IAdviseSink) {
            *out = static_cast<IAdviseSink*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    void STDMETHODCALLTYPE OnDataChange(FORMATETC*, STGMEDIUM*) override {}
    void STDMETHODCALLTYPE OnViewChange(DWORD, LONG) override {}
    void STDMETHODCALLTYPE OnRename(IMoniker*) override {}
    void STDMETHODCALLTYPE OnSave() override { log_.push_back("OnSave"); }
    void STDMETHODCALLTYPE OnClose() override { log_.push_back("OnClose"); }
    ULONG refs = 1;

private:
    std::vector<std::string>& log_;
};

LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// A drawing served to the container, made through the document factory as a container's
// CoCreateInstance reaches it, kept in a storage of the container's.
struct Embedded {
    OleRef<IOleObject> object;
    OleRef<IPersistStorage> persist;
    OleRef<IDataObject> data;
    OleRef<ILockBytes> bytes;
    OleRef<IStorage> storage;
    Document* document = nullptr;
};

} // namespace

class InPlaceWindowTest : public MenusWindowTest {
protected:
    void SetUp() override {
        MenusWindowTest::SetUp();
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        OleServing_Install();
        WNDCLASSA c{};
        c.lpfnWndProc = ContainerProc;
        c.hInstance = GetModuleHandleA(nullptr);
        c.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
        c.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        c.lpszClassName = "InPlaceContainer";
        RegisterClassA(&c);
        c.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        c.lpszClassName = "InPlaceContainerSite";
        RegisterClassA(&c);
        // One container for the suite, as a user's word processor stays open from one drawing
        // to the next: the palettes it shows are made at the first activation in it (the cost
        // of most of an activation), and each test finds them hidden where the last left them.
        if (!s_container || !IsWindow(s_container)) {
            s_container = CreateWindowExA(0, "InPlaceContainer", "Container",
                                          WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 620, 480, nullptr,
                                          nullptr, GetModuleHandleA(nullptr), nullptr);
            ASSERT_NE(s_container, nullptr);
            s_siteWindow = CreateWindowExA(0, "InPlaceContainerSite", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 10,
                                           10, 560, 380, s_container, nullptr, GetModuleHandleA(nullptr), nullptr);
        }
        container = s_container;
        siteWindow = s_siteWindow;
        ASSERT_NE(siteWindow, nullptr);
        ASSERT_EQ(FindWindowExA(siteWindow, nullptr, nullptr, nullptr), nullptr) << "the last test left a window in the site";
        // In front and active at its place, as a container window just made is.
        SetWindowPos(container, HWND_TOP, 40, 40, 620, 480, SWP_SHOWWINDOW);
        SetForegroundWindow(container);
        MoveWindow(siteWindow, 10, 10, 560, 380, TRUE);
        frame = std::make_unique<TestFrame>(container);
        docwin::Pump();
    }
    void TearDown() override {
        if (embedded.object) embedded.object->Close(OLECLOSE_NOSAVE);
        embedded = Embedded{};
        site.reset();
        frame.reset();
        // A served drawing that closes takes the program's frame with it when no user holds the
        // program: the next test finds it as every window test does.
        ShowWindow(Frame(), SW_SHOW);
        docwin::Pump();
        OleUninitialize();
        MenusWindowTest::TearDown();
    }

    static void TearDownTestSuite() {
        // The container goes, and with it the windows of its palettes.
        if (s_container) DestroyWindow(s_container);
        s_container = s_siteWindow = nullptr;
        docwin::Pump();
        MenusWindowTest::TearDownTestSuite();
    }

    // A drawing embedded in the container, holding the interchange data given.
    void Embed(const std::string& contents, const wchar_t* application = L"Container") {
        auto* factory = new VwOleSkelvaneDocFactory;
        factory->AddRef();
        OleRef<IUnknown> made;
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, made.OutVoid()), S_OK);
        factory->Release();
        embedded.object = made.As<IOleObject>(IID_IOleObject);
        embedded.persist = made.As<IPersistStorage>(IID_IPersistStorage);
        embedded.data = made.As<IDataObject>(IID_IDataObject);
        ASSERT_TRUE(embedded.object && embedded.persist && embedded.data);
        embedded.document = Document_First(); // the newest document is the served one
        ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, embedded.bytes.Out()), S_OK);
        ASSERT_EQ(StgCreateDocfileOnILockBytes(embedded.bytes.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                               0, embedded.storage.Out()),
                  S_OK);
        ASSERT_EQ(embedded.persist->InitNew(embedded.storage.Get()), S_OK);
        if (!contents.empty()) {
            FORMATETC format{NativeFormat(), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
            STGMEDIUM medium{};
            medium.tymed = TYMED_HGLOBAL;
            medium.hGlobal = GlobalAlloc(GMEM_MOVEABLE, contents.size());
            std::memcpy(GlobalLock(medium.hGlobal), contents.data(), contents.size());
            GlobalUnlock(medium.hGlobal);
            ASSERT_EQ(embedded.data->SetData(&format, &medium, TRUE), S_OK);
        }
        site = std::make_unique<TestSite>(siteWindow, RECT{40, 30, 340, 230}, *frame, embedded.storage.Get());
        site->persist = embedded.persist.Get();
        ASSERT_EQ(embedded.object->SetClientSite(site.get()), S_OK);
        ASSERT_EQ(embedded.object->SetHostNames(application, L"Drawing 1"), S_OK);
        OleRef<IOleInPlaceObject> inPlace = made.As<IOleInPlaceObject>(IID_IOleInPlaceObject);
        ASSERT_TRUE(inPlace);
        site->inPlace = inPlace.Get(); // the object lives as long as the test holds it
    }

    HRESULT Activate() {
        RECT r = site->position;
        const HRESULT result =
            embedded.object->DoVerb(OLEIVERB_PRIMARY, nullptr, site.get(), 0, siteWindow, &r);
        docwin::Pump();
        return result;
    }

    // A bond drawn in a document window of the program, as interchange data.
    std::string BondData() {
        Document* drawn = OneBond();
        if (!drawn) return std::string();
        const std::string bytes = Document_AllObjects(drawn)->InterchangeData();
        drawn->ClearModified();
        DocWindow_Close(drawn);
        return bytes;
    }

    DRect ObjectBounds() {
        SvAllObjects* all = Document_AllObjects(embedded.document);
        all->ForgetCaches();
        return all->Bounds();
    }

    static inline HWND s_container = nullptr;
    static inline HWND s_siteWindow = nullptr;
    HWND container = nullptr;
    HWND siteWindow = nullptr;
    std::unique_ptr<TestFrame> frame;
    std::unique_ptr<TestSite> site;
    Embedded embedded;
};

// The hatched frame's handles: a point within 5 pixels of a handle hits it (distance 5 does not),
// and a drag on each handle moves only its edges.
TEST(InPlaceWindowsTest, HandlesAreHitWithinFivePixelsAndMoveTheirEdges) {
    const RECT client{0, 0, 100, 100};
    // With the border 4 the handles lie 2 pixels inside: the left middle one at (2, 50).
    EXPECT_EQ(InPlaceWindows::HitTest(client, 4, POINT{6, 50}), 1);
    EXPECT_EQ(InPlaceWindows::HitTest(client, 4, POINT{7, 50}), InPlaceWindows::kNoHandle);
    EXPECT_EQ(InPlaceWindows::HitTest(client, 4, POINT{2, 2}), 0);
    EXPECT_EQ(InPlaceWindows::HitTest(client, 4, POINT{98, 98}), 5);
    EXPECT_EQ(InPlaceWindows::HitTest(client, 4, POINT{50, 98}), 7);
    EXPECT_EQ(InPlaceWindows::HitTest(client, 4, POINT{50, 50}), InPlaceWindows::kNoHandle);
    struct Row {
        int32_t handle;
        RECT moved;
    };
    const RECT r{10, 20, 110, 220};
    for (const Row& row : {Row{0, {20, 40, 110, 220}}, Row{1, {20, 20, 110, 220}}, Row{2, {20, 20, 110, 240}},
                           Row{3, {10, 40, 120, 220}}, Row{4, {10, 20, 120, 220}}, Row{5, {10, 20, 120, 240}},
                           Row{6, {10, 40, 110, 220}}, Row{7, {10, 20, 110, 240}}, Row{8, {20, 40, 120, 240}}}) {
        const RECT got = InPlaceWindows::Dragged(r, row.handle, 10, 20);
        EXPECT_TRUE(EqualRect(&got, &row.moved)) << "handle " << row.handle << ": " << got.left << " " << got.top
                                                 << " " << got.right << " " << got.bottom;
    }
}

// The user's journey: the container activates the drawing in place, the drawing shows in a
// hatched frame in the container's window with the program's menus merged into the container's
// menu bar, the user draws a bond in it with the mouse and drags the frame's corner, and when
// the container ends the activation the drawing, with the new bond, is in its storage.
TEST_F(InPlaceWindowTest, ContainerActivatesTheDrawingInPlaceAndTheUsersBondIsSavedBack) {
    const std::string bond = BondData();
    ASSERT_FALSE(bond.empty());
    Embed(bond);
    SIZEL before{};
    ASSERT_EQ(embedded.object->GetExtent(DVASPECT_CONTENT, &before), S_OK);
    ASSERT_EQ(Activate(), S_OK);

    // The hatched frame in the site window, the inner frame inside it at the border width.
    HWND hatched = FindWindowExA(siteWindow, nullptr, "ResizeWndClass", nullptr);
    ASSERT_NE(hatched, nullptr) << "no hatched frame in the site window";
    HWND inner = FindWindowExA(hatched, nullptr, "GenericWndClass", nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(IsWindowVisible(hatched));
    RECT frameRect, innerRect;
    GetClientRect(hatched, &frameRect);
    GetWindowRect(inner, &innerRect);
    MapWindowPoints(nullptr, hatched, reinterpret_cast<POINT*>(&innerRect), 2);
    EXPECT_EQ(innerRect.left, 4);
    EXPECT_EQ(innerRect.top, 4);
    EXPECT_EQ(innerRect.right - innerRect.left, frameRect.right - 8);
    // The merged menus: the seven program popups follow the container's File group.
    ASSERT_NE(frame->installed, nullptr) << "no shared menu installed";
    ASSERT_EQ(GetMenuItemCount(frame->installed), 10);
    const char* expected[] = {"&File", "Edit", "View", "Object", "Structure", "Text", "Curves", "Color", "&Container", "&Window"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(MenuText(frame->installed, i), expected[i]) << i;
    EXPECT_EQ(frame->activeName, L"abcde");
    EXPECT_EQ(Doc_GetInPlaceFrameWindow(embedded.document), container);
    EXPECT_TRUE(embedded.document->IsInPlaceActive());

    // While active the objects stand at (300, 300), and the extent has 10 pixels more each way.
    DRect b = ObjectBounds();
    EXPECT_NEAR(b.left, 300, 0.01);
    EXPECT_NEAR(b.top, 300, 0.01);
    SIZEL active{};
    ASSERT_EQ(embedded.object->GetExtent(DVASPECT_CONTENT, &active), S_OK);
    const double himetricPerPixel = 2540.0 / (1440.0 / App_TwipsPerPixel());
    EXPECT_NEAR(active.cx, b.right * 2540.0 / 1440.0 + 10 * himetricPerPixel, 2.0);
    EXPECT_NEAR(active.cy, b.bottom * 2540.0 / 1440.0 + 10 * himetricPerPixel, 2.0);
    ASSERT_FALSE(site->requests.empty()) << "the activation asks the container for its rectangle";

    // The user draws a second bond in the drawing's window with the bond tool.
    OleRef<IOleInPlaceActiveObject> activeObject;
    ASSERT_EQ(embedded.object->QueryInterface(IID_IOleInPlaceActiveObject, activeObject.OutVoid()), S_OK);
    HWND drawingWindow = nullptr;
    ASSERT_EQ(activeObject->GetWindow(&drawingWindow), S_OK);
    ASSERT_EQ(GetParent(drawingWindow), inner);
    Document_SetTool(embedded.document, TypeToolBond, 1);
    const size_t requestsBefore = site->requests.size();
    Drag(drawingWindow, POINT{150, 60}, POINT{230, 120});
    embedded.document->CommitPendingUndo();
    ASSERT_EQ(Count(embedded.document, SVObjectKind::Bond), 2u) << "the user's drag drew a bond";
    EXPECT_TRUE(embedded.document->IsModified());
    // After the edit the container is asked for a rectangle of the drawing's extent.
    ASSERT_GT(site->requests.size(), requestsBefore) << "the container is told of the changed extent";
    SIZEL grown{};
    ASSERT_EQ(embedded.object->GetExtent(DVASPECT_CONTENT, &grown), S_OK);
    const RECT& request = site->requests.back();
    EXPECT_NEAR(double(request.right - request.left) / (request.bottom - request.top), double(grown.cx) / grown.cy, 0.02);
    embedded.document->UnselectAllQuietly();
    docwin::Pump();
    UpdateWindow(container);
    RedrawWindow(container, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    docwin::Pump();
    EXPECT_TRUE(Window_SaveShot(container, SKELVANE_SHELL_SHOTS, "in-place-drawing-active"));
    // The drawing's window shows what a fresh redraw shows.
    const WindowPixels shown = Window_CapturePixels(drawingWindow);
    embedded.document->DropOffscreenPort();
    InvalidateRect(drawingWindow, nullptr, FALSE);
    UpdateWindow(drawingWindow);
    docwin::Pump();
    EXPECT_EQ(shown.pixels, Window_CapturePixels(drawingWindow).pixels);

    // The user drags the frame's bottom left handle by (+10, +20): the container is asked for a
    // rectangle 10 narrower and 20 taller; answering with it leaves the zoom alone.
    const double scale = Scale(embedded.document);
    const RECT placed = site->position;
    const size_t asked = site->requests.size();
    GetClientRect(hatched, &frameRect);
    const POINT handle{2, frameRect.bottom - 2};
    SendMessageA(hatched, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(handle.x, handle.y));
    SendMessageA(hatched, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(handle.x + 10, handle.y + 20));
    SendMessageA(hatched, WM_LBUTTONUP, 0, MAKELPARAM(handle.x + 10, handle.y + 20));
    docwin::Pump();
    ASSERT_EQ(site->requests.size(), asked + 1) << "the drag ends in one position request";
    const RECT& wanted = site->requests.back();
    EXPECT_NEAR(wanted.right - wanted.left, (placed.right - placed.left) - 10, 1);
    EXPECT_NEAR(wanted.bottom - wanted.top, (placed.bottom - placed.top) + 20, 1);
    EXPECT_DOUBLE_EQ(Scale(embedded.document), scale) << "the same rectangle back keeps the zoom";

    // The container ends the activation: the frame goes, the objects return to (0, 0) and the
    // changed drawing is saved into the container's storage.
    site->log.clear();
    ASSERT_EQ(site->inPlace->InPlaceDeactivate(), S_OK);
    docwin::Pump();
    EXPECT_EQ(FindWindowExA(siteWindow, nullptr, "ResizeWndClass", nullptr), nullptr);
    EXPECT_FALSE(embedded.document->IsInPlaceActive());
    EXPECT_EQ(Doc_GetInPlaceFrameWindow(embedded.document), nullptr);
    EXPECT_EQ(frame->installed, nullptr) << "the container's own menus are back";
    b = ObjectBounds();
    EXPECT_NEAR(b.left, 0, 0.01);
    EXPECT_NEAR(b.top, 0, 0.01);
    const std::vector<std::string> order{"OnUIDeactivate", "OnInPlaceDeactivate", "SaveObject"};
    EXPECT_EQ(site->log, order);
    EXPECT_FALSE(embedded.document->IsModified());
    // What the container keeps reads back as the drawing with both bonds.
    OleRef<IStream> contents;
    ASSERT_EQ(embedded.storage->OpenStream(L"CONTENTS", nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, 0, contents.Out()),
              S_OK);
    std::string saved;
    ASSERT_EQ(Stream_ReadAll(contents.Get(), saved), S_OK);
    Document* reread = NewWindow();
    ASSERT_NE(reread, nullptr);
    ASSERT_EQ(Document_ReadSVXBytes(reread->CurrentDrawing(), saved, kReadKeepPositions), noErr);
    EXPECT_EQ(Count(reread, SVObjectKind::Bond), 2u);
}

// A container named PowerPoint forgets the size it fixed once the drawing is active, so that the
// next activation zooms from the extent; a fixed size gives the zoom.
TEST_F(InPlaceWindowTest, FixedSizeGivesTheZoomAndPowerPointForgetsIt) {
    for (const wchar_t* application : {L"Container", L"Microsoft PowerPoint"}) {
        Embed(BondData(), application);
        site->answersRequests = false;
        // 150 by 100 pixels fixed: the position of 300 by 200 doubles the drawing.
        SIZEL size{static_cast<LONG>(150 * 2540.0 / (1440.0 / App_TwipsPerPixel()) + 0.5),
                   static_cast<LONG>(100 * 2540.0 / (1440.0 / App_TwipsPerPixel()) + 0.5)};
        ASSERT_EQ(embedded.object->SetExtent(DVASPECT_CONTENT, &size), S_OK);
        EXPECT_NEAR(embedded.document->FixInPlaceExtent()[0], 150, 0.5);
        ASSERT_EQ(Activate(), S_OK);
        EXPECT_NEAR(Scale(embedded.document), App_TwipsPerPixel() / 2.0, 1e-9) << "zoom 2";
        const bool powerPoint = std::wstring(application).find(L"PowerPoint") != std::wstring::npos;
        EXPECT_EQ(embedded.document->FixInPlaceExtent()[0] == 0, powerPoint);
        EXPECT_EQ(embedded.document->FixInPlaceExtent()[1] == 0, powerPoint);
        ASSERT_EQ(site->inPlace->InPlaceDeactivate(), S_OK);
        embedded.object->Close(OLECLOSE_NOSAVE);
        embedded = Embedded{};
        docwin::Pump();
    }
}

// A site that refuses in-place activation gets the drawing in its own window instead.
TEST_F(InPlaceWindowTest, RefusedActivationShowsTheDrawingInItsOwnWindow) {
    Embed(std::string());
    site->allowsInPlace = false;
    ASSERT_EQ(Activate(), S_OK);
    EXPECT_EQ(FindWindowExA(siteWindow, nullptr, "ResizeWndClass", nullptr), nullptr);
    EXPECT_FALSE(embedded.document->IsInPlaceActive());
    ASSERT_NE(embedded.document->Port(), nullptr);
    EXPECT_EQ(embedded.document->Port()->windowKind, kWindowDocument);
    EXPECT_TRUE(IsWindowVisible(embedded.document->Port()->window));
    EXPECT_EQ(Doc_GetInPlaceFrameWindow(embedded.document), nullptr);
}

// While a container holds the drawing open in its own window, Save sends the drawing to the
// container instead of into a file, and closing the window saves the changed drawing into the
// container, tells it that the window went and that the object closed.
TEST_F(InPlaceWindowTest, SaveAndCloseOfAnEmbeddedDrawingGoToItsContainer) {
    Embed(BondData());
    TestSink sink(site->log);
    DWORD connection = 0;
    ASSERT_EQ(embedded.object->Advise(&sink, &connection), S_OK);
    ASSERT_EQ(embedded.object->DoVerb(OLEIVERB_OPEN, nullptr, site.get(), 0, siteWindow, nullptr), S_OK);
    docwin::Pump();
    ASSERT_EQ(Document_FindByWindow(Doc_GetFrontWindow()), embedded.document) << "the drawing's window is in front";
    // The File menu names the container's object in Close and Exit, and offers Update and Save
    // Copy As.
    Menus_Invalidate();
    Menus_Update(embedded.document);
    ::Menu* file = Menu_FindById(2); // File
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(Menu_GetItemText(file, 19), "&Close and Return to Drawing 1");
    EXPECT_EQ(Menu_GetItemText(file, 21), "&Update");
    EXPECT_EQ(Menu_GetItemText(file, 22), "Save Copy &As");
    EXPECT_EQ(Menu_GetItemText(file, 31), "E&xit and Return to Drawing 1");
    site->log.clear();
    embedded.document->SetModified();
    Menu(21); // Save
    EXPECT_EQ(site->log, (std::vector<std::string>{"SaveObject", "OnSave"}));
    EXPECT_FALSE(embedded.document->IsModified());
    EXPECT_TRUE(embedded.document->IsUntitled()) << "no file was written";
    EXPECT_NE(embedded.document->GetTitle().find("Drawing 1"), std::string::npos);

    // Save As saves a copy where the user chooses and leaves the drawing as it was: its title, no
    // file of its own, and its changes still to be sent to the container.
    static int writes = 0;
    writes = 0;
    SaveAs_Services().saveDialog = [](const std::string&, const std::string&, VwFileSpec& spec, bool&) {
        spec.SetPath("C:\\copies\\copy of drawing.svx");
        spec.SetTypeFromExtension();
        return noErr;
    };
    SaveAs_Services().writeFile = [](Document*, SvSelection*, TypeCode, VwFileSpec&, bool) {
        ++writes;
        return noErr;
    };
    const std::string title = embedded.document->GetTitle();
    embedded.document->SetModified();
    site->log.clear();
    Menu(22); // Save Copy As
    SaveAs_Services() = SaveAsServices{};
    EXPECT_EQ(writes, 1) << "the copy was written";
    EXPECT_EQ(embedded.document->GetTitle(), title);
    EXPECT_TRUE(embedded.document->IsUntitled());
    EXPECT_TRUE(embedded.document->IsModified());
    EXPECT_TRUE(site->log.empty()) << "the container is not told";

    site->log.clear();
    embedded.document->SetModified();
    Menu(19); // Close
    EXPECT_EQ(site->log, (std::vector<std::string>{"SaveObject", "OnSave", "OnShowWindow(FALSE)", "OnClose"}));
    EXPECT_FALSE(IsWindowVisible(embedded.document->Port()->window));
    EXPECT_TRUE(Document_IsOpen(embedded.document)) << "the container still holds the drawing";
    embedded.object->Unadvise(connection);

    // A document no container holds keeps the File menu's own texts and its own Save. (The frame
    // went with the served drawing's window, as in a program started for a container.)
    EXPECT_FALSE(IsWindowVisible(Frame()));
    ShowWindow(Frame(), SW_SHOW);
    Document* plain = NewWindow();
    ASSERT_NE(plain, nullptr);
    OSErr status = noErr;
    EXPECT_FALSE(FileCommands_Services().embeddingSave(plain, status));
    EXPECT_FALSE(FileCommands_Services().embeddingSaveCopyAs(plain, status));
    Menus_Invalidate();
    Menus_Update(plain);
    EXPECT_EQ(Menu_GetItemText(file, 19), "&Close");
    EXPECT_EQ(Menu_GetItemText(file, 22), "Save &As...");
    EXPECT_EQ(Menu_GetItemText(file, 31), "E&xit Skelvane Quellon");
}

// While the drawing is active in place its palettes float over the container's frame (owned by
// it), and the drawing's menus in the container's menu bar show the states the program's own
// menus would: when the container's frame opens the Edit popup, Undo names the user's last edit
// and Cut follows the selection. When the activation ends the palettes go and the program's
// dialogs and palettes have the program's own windows as owners again.
TEST_F(InPlaceWindowTest, PalettesFloatOverTheContainerAndTheInPlaceMenusFollowTheDrawing) {
    Embed(BondData());
    ASSERT_EQ(Activate(), S_OK);
    EXPECT_EQ(App_InPlaceFrameWindow(), container);
    ToolBarCollection* palettes = Palettes_ForWindow(container);
    ASSERT_NE(palettes, nullptr) << "the container's frame has a palette collection";
    ASSERT_NE(palettes->Main(), nullptr);
    EXPECT_TRUE(palettes->IsShown());
    EXPECT_TRUE(palettes->Main()->IsActive()) << "the tools palette shows";
    ASSERT_NE(palettes->Main()->FrameWindow(), nullptr);
    EXPECT_EQ(GetWindow(palettes->Main()->FrameWindow(), GW_OWNER), container);

    // The Edit popup of the shared menu, as the container's frame opens it: the menu descriptor
    // hands the drawing's window the messages of the drawing's popups. (Wine's hook behind the
    // descriptor stops handing them on once earlier tests of the program have set and removed
    // descriptors, so the test hands them on as the hook does.)
    ASSERT_NE(frame->installed, nullptr);
    HMENU edit = GetSubMenu(frame->installed, 1);
    ASSERT_NE(edit, nullptr);
    HWND drawingWindow = nullptr;
    {
        OleRef<IOleInPlaceActiveObject> activeObject;
        ASSERT_EQ(embedded.object->QueryInterface(IID_IOleInPlaceActiveObject, activeObject.OutVoid()), S_OK);
        ASSERT_EQ(activeObject->GetWindow(&drawingWindow), S_OK);
    }
    auto open = [&] {
        SendMessageA(drawingWindow, WM_INITMENU, reinterpret_cast<WPARAM>(frame->installed), 0);
        SendMessageA(drawingWindow, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 1);
        docwin::Pump();
    };
    auto grey = [&](UINT command) { return (GetMenuState(edit, command, MF_BYCOMMAND) & MF_GRAYED) != 0; };
    open();
    EXPECT_TRUE(grey(50)) << "Cut with nothing selected";

    // The user picks the bond tool on the palette over the container and draws a bond: Undo
    // names it, and the new bond is selected, so Cut is offered.
    Document_SetTool(embedded.document, TypeToolLasso, 0);
    const MainToolRow* bondTool = Tools_FindMainItem(TypeToolBond, 1);
    ASSERT_NE(bondTool, nullptr);
    HWND item = palettes->Main()->ItemWindow(bondTool->item);
    ASSERT_NE(item, nullptr);
    RECT itemRect{};
    GetClientRect(item, &itemRect);
    SendMessageA(item, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(itemRect.right / 2, itemRect.bottom / 2));
    SendMessageA(item, WM_LBUTTONUP, 0, MAKELPARAM(itemRect.right / 2, itemRect.bottom / 2));
    docwin::Pump();
    EXPECT_EQ(ToolState().type, TypeToolBond) << "the palette over the container sets the tool";
    Drag(drawingWindow, POINT{150, 60}, POINT{230, 120});
    embedded.document->CommitPendingUndo();
    ASSERT_EQ(Count(embedded.document, SVObjectKind::Bond), 2u);
    open();
    EXPECT_FALSE(grey(48)) << "Undo of the user's bond";
    char undo[64] = {};
    GetMenuStringA(edit, 48, undo, sizeof undo, MF_BYCOMMAND);
    Menus_Invalidate();
    Menus_Update(embedded.document);
    char own[64] = {};
    GetMenuStringA(Menu_FindById(3)->handle, 48, own, sizeof own, MF_BYCOMMAND);
    EXPECT_STREQ(undo, own) << "the program's own text for it";
    EXPECT_NE(std::string(undo).find("Drawing"), std::string::npos) << undo;
    embedded.document->UnselectAllQuietly();
    open();
    EXPECT_TRUE(grey(50)) << "Cut once the selection is gone";
    // The Align copy shows the Align menu's pictures as bitmaps the system draws beside the
    // texts: the container's window, which gets the menu's drawing messages, draws nothing.
    HMENU object = GetSubMenu(frame->installed, 3);
    ASSERT_NE(object, nullptr);
    bool alignPictured = false;
    for (int i = 0; i < GetMenuItemCount(object); ++i)
        if (HMENU sub = GetSubMenu(object, i); sub && GetMenuState(sub, 176, MF_BYCOMMAND) != static_cast<UINT>(-1)) {
            MENUITEMINFOA info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE | MIIM_BITMAP;
            ASSERT_TRUE(GetMenuItemInfoA(sub, 176, FALSE, &info));
            alignPictured = !(info.fType & MFT_OWNERDRAW) && info.hbmpItem != nullptr;
        }
    EXPECT_TRUE(alignPictured) << "the Align copy's items show their pictures";

    docwin::Pump();
    RedrawWindow(container, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    docwin::Pump();
    // The screen: the container with the drawing in its hatched frame and the palettes over it.
    EXPECT_TRUE(Window_SaveShot(GetDesktopWindow(), SKELVANE_SHELL_SHOTS, "in-place-palettes"));

    ASSERT_EQ(site->inPlace->InPlaceDeactivate(), S_OK);
    docwin::Pump();
    EXPECT_EQ(App_InPlaceFrameWindow(), nullptr);
    EXPECT_FALSE(palettes->IsShown());
    EXPECT_FALSE(palettes->Main()->IsActive()) << "the palettes went with the activation";
    // A second activation in the same container finds its palettes again.
    ASSERT_EQ(Activate(), S_OK);
    EXPECT_EQ(Palettes_ForWindow(container), palettes);
    EXPECT_TRUE(palettes->Main()->IsActive());
    ASSERT_EQ(site->inPlace->InPlaceDeactivate(), S_OK);
    docwin::Pump();
}

// A word processor places a cross-reference in the drawing it embeds and ends the activation:
// the text in the word processor's font and size, the sequence's identifier kept, the descent
// given back; Sequences is one object; a drawing in its own window has no in-place frame.
TEST_F(InPlaceWindowTest, WordProcessorAddsACrossReferenceAndDeactivates) {
    Embed(BondData());
    ASSERT_EQ(Activate(), S_OK);
    ASSERT_TRUE(embedded.document->IsInPlaceActive());
    OleRef<ISkelvaneDocument> automation(Automation_DocumentObject(embedded.document));
    ASSERT_TRUE(automation);
    BSTR text = SysAllocString(L"Scheme 1");
    BSTR identifier = SysAllocString(L"seq-0001");
    BSTR font = SysAllocString(L"Arial");
    LONG offset = -1;
    EXPECT_EQ(automation->AddCrossReferenceAndDeactivate(text, identifier, font, 12, 1, 0x0000FF, &offset), S_OK);
    docwin::Pump();
    EXPECT_FALSE(embedded.document->IsInPlaceActive()) << "the activation ended";
    EXPECT_EQ(FindWindowExA(siteWindow, nullptr, "ResizeWndClass", nullptr), nullptr);
    std::vector<SVCrossReference*> references;
    for (SVObject* object : embedded.document->CurrentDrawing()->Objects())
        if (auto* reference = dynamic_cast<SVCrossReference*>(object)) references.push_back(reference);
    ASSERT_EQ(references.size(), 1u);
    SVCrossReference* reference = references.front();
    EXPECT_EQ(reference->Text(), "Scheme 1");
    EXPECT_EQ(reference->CrossReferenceSequence(), "seq-0001");
    EXPECT_EQ(reference->CrossReferenceIdentifier().size(), 36u) << "a new identifier of its own";
    ASSERT_FALSE(reference->StyleRuns().empty());
    const double ppi = 1440.0 / App_TwipsPerPixel();
    EXPECT_DOUBLE_EQ(reference->StyleRuns().front().size, (12 * 1440.0 + 360) / ppi);
    if (ppi == 96) {
        EXPECT_DOUBLE_EQ(reference->StyleRuns().front().size, 183.75);
    }
    EXPECT_EQ(reference->StyleRuns().front().face, 1);
    EXPECT_GE(offset, 0) << "the text's descent below its position";
    embedded.document->CommitPendingUndo();
    EXPECT_FALSE(embedded.document->CanUndo()) << "no undo step";

    // Without an offset to fill it still makes the cross-reference and deactivates.
    ASSERT_EQ(Activate(), S_OK);
    ASSERT_TRUE(embedded.document->IsInPlaceActive());
    EXPECT_EQ(automation->AddCrossReferenceAndDeactivate(text, identifier, font, 10, 0, 0, nullptr), S_OK);
    EXPECT_FALSE(embedded.document->IsInPlaceActive());
    EXPECT_EQ(Count(embedded.document, SVObjectKind::CrossReference), 2u);
    SysFreeString(text);
    SysFreeString(identifier);
    SysFreeString(font);

    // Sequences asked twice is one object.
    OleRef<IUnknown> first, second;
    ASSERT_EQ(automation->get_Sequences(first.Out()), S_OK);
    ASSERT_EQ(automation->get_Sequences(second.Out()), S_OK);
    EXPECT_EQ(first.Get(), second.Get());
    // A document in its own window has no in-place frame.
    Document* own = NewWindow();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(Doc_GetInPlaceFrameWindow(own), nullptr);
}

// The pictures a container gets of the drawing carry the drawing's extent: while the drawing is
// active in place, with the space beside it, as GetExtent reports.
TEST_F(InPlaceWindowTest, PicturesCarryTheExtent) {
    Embed(BondData());
    for (const bool active : {false, true}) {
        if (active) {
            ASSERT_EQ(Activate(), S_OK);
        }
        SIZEL extent{};
        ASSERT_EQ(embedded.object->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
        FORMATETC format{CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
        STGMEDIUM medium{};
        ASSERT_EQ(embedded.data->GetData(&format, &medium), S_OK);
        ASSERT_EQ(medium.tymed, static_cast<DWORD>(TYMED_MFPICT));
        auto* record = static_cast<METAFILEPICT*>(GlobalLock(medium.hMetaFilePict));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->xExt, extent.cx) << (active ? "active" : "loaded");
        EXPECT_EQ(record->yExt, extent.cy);
        EXPECT_NE(record->hMF, nullptr);
        GlobalUnlock(medium.hMetaFilePict);
        ReleaseStgMedium(&medium);
        // The enhanced metafile's frame (hundredths of a millimetre, as HIMETRIC) is the extent.
        FORMATETC enhanced{CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
        ASSERT_EQ(embedded.data->GetData(&enhanced, &medium), S_OK);
        ASSERT_EQ(medium.tymed, static_cast<DWORD>(TYMED_ENHMF));
        ENHMETAHEADER header{};
        ASSERT_NE(GetEnhMetaFileHeader(medium.hEnhMetaFile, sizeof header, &header), 0u);
        EXPECT_NEAR(header.rclFrame.right - header.rclFrame.left, extent.cx, 2) << (active ? "active" : "loaded");
        EXPECT_NEAR(header.rclFrame.bottom - header.rclFrame.top, extent.cy, 2);
        ReleaseStgMedium(&medium);
    }
    ASSERT_EQ(site->inPlace->InPlaceDeactivate(), S_OK);
}

// Quitting while a container holds a changed drawing: the drawing is saved into the container's
// storage, the container hears that the window went and that the object closed, and the drawing
// closes without asking.
TEST_F(InPlaceWindowTest, QuitSavesTheEmbeddedDrawingIntoItsContainerAndClosesIt) {
    Embed(BondData());
    TestSink sink(site->log);
    DWORD connection = 0;
    ASSERT_EQ(embedded.object->Advise(&sink, &connection), S_OK);
    ASSERT_EQ(Activate(), S_OK);
    Document_SetTool(embedded.document, TypeToolBond, 1);
    OleRef<IOleInPlaceActiveObject> activeObject;
    ASSERT_EQ(embedded.object->QueryInterface(IID_IOleInPlaceActiveObject, activeObject.OutVoid()), S_OK);
    HWND drawingWindow = nullptr;
    ASSERT_EQ(activeObject->GetWindow(&drawingWindow), S_OK);
    Drag(drawingWindow, POINT{150, 60}, POINT{230, 120});
    embedded.document->CommitPendingUndo();
    ASSERT_EQ(Count(embedded.document, SVObjectKind::Bond), 2u);
    site->log.clear();
    Document* document = embedded.document;
    auto quit = FileCommands_Services().embeddingCloseForQuit;
    ASSERT_NE(quit, nullptr);
    OSErr status = -1;
    ASSERT_TRUE(quit(document, status));
    EXPECT_EQ(status, noErr);
    docwin::Pump();
    EXPECT_FALSE(Document_IsOpen(document)) << "the drawing closed";
    const std::vector<std::string> told{"SaveObject", "OnSave", "OnShowWindow(FALSE)", "OnClose"};
    for (const std::string& entry : told)
        EXPECT_NE(std::find(site->log.begin(), site->log.end(), entry), site->log.end()) << entry;
    EXPECT_LT(std::find(site->log.begin(), site->log.end(), "SaveObject") - site->log.begin(),
              std::find(site->log.begin(), site->log.end(), "OnClose") - site->log.begin());
    OleRef<IStream> contents;
    ASSERT_EQ(embedded.storage->OpenStream(L"CONTENTS", nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, 0, contents.Out()),
              S_OK);
    std::string saved;
    ASSERT_EQ(Stream_ReadAll(contents.Get(), saved), S_OK);
    Document* reread = NewWindow();
    ASSERT_NE(reread, nullptr);
    ASSERT_EQ(Document_ReadSVXBytes(reread->CurrentDrawing(), saved, kReadKeepPositions), noErr);
    EXPECT_EQ(Count(reread, SVObjectKind::Bond), 2u) << "the user's bond is in the container";
    // A document no container holds is the quit's to close as any other.
    EXPECT_FALSE(quit(reread, status));
    embedded.object->Unadvise(connection);
    embedded.document = nullptr;
}

namespace {

// The word processor's side of the link for one document holding one embedded drawing: it
// activates the drawing as the word processor would (its primary verb) when the link asks.
class OneObjectWordLink final : public IWordLink {
public:
    IDispatch* object = nullptr;
    IOleObject* ole = nullptr;
    IOleClientSite* site = nullptr;
    HWND window = nullptr;
    int activations = 0;
    std::map<std::string, std::string> variables;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IWordLink) ? this : nullptr;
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
    HRESULT STDMETHODCALLTYPE Attach(const char*, const char*, LONG) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetObjectCount(LONG* count) override {
        *count = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetObject(LONG index, IDispatch** out) override {
        if (index != 0) return E_INVALIDARG;
        *out = object;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ActivateObject(LONG index) override {
        if (index != 0 || ++activations > 3) return E_FAIL; // a loop of activations stops here
        RECT r{40, 30, 340, 230};
        return ole->DoVerb(OLEIVERB_PRIMARY, nullptr, site, 0, window, &r);
    }
    HRESULT STDMETHODCALLTYPE SetVariable(const char* name, const char* value) override {
        variables[name] = value;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetVariable(const char* name, char** value) override {
        const auto found = variables.find(name);
        const std::string text = found == variables.end() ? "" : found->second;
        *value = static_cast<char*>(CoTaskMemAlloc(text.size() + 1));
        std::memcpy(*value, text.c_str(), text.size() + 1);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DeleteVariable(const char* name) override {
        variables.erase(name);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetObjectStyle(LONG, BSTR* font, double* size, LONG* face, LONG*) override {
        *font = SysAllocString(L"Arial");
        *size = 12;
        *face = 0;
        return S_OK;
    }
};

// The word processor's automation object of the embedded drawing: its identity is the drawing's.
class WordObject final : public IDispatch {
public:
    explicit WordObject(IUnknown* embedded) : embedded_(embedded) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IDispatch) {
            *out = this;
            return S_OK;
        }
        return embedded_->QueryInterface(iid, out);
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
    IUnknown* embedded_;
};

} // namespace

// A drawing in a word-processor document that holds nothing but a cross-reference stands for
// the place it refers to: its primary verb follows the reference through the link instead of
// activating it. Here the reference's place is the drawing itself, so the link activates the
// drawing to show it, and that activation, made by the link, opens the drawing in place with the
// reference selected rather than following the reference again.
TEST_F(InPlaceWindowTest, LoneCrossReferenceFollowsItselfThroughTheWordProcessor) {
    Embed(std::string(), L"Microsoft Word");
    SVCrossReference* reference =
        CrossReference_AddForWordProcessor(embedded.document, "Scheme 1", "", "Arial", 12, 0, nullptr);
    ASSERT_NE(reference, nullptr);
    reference->SetCrossReferenceSequence(reference->CrossReferenceIdentifier());
    ASSERT_EQ(embedded.document->CurrentDrawing()->CountObjects(), 1);
    OneObjectWordLink link;
    WordObject object(embedded.object.Get());
    link.object = &object;
    link.ole = embedded.object.Get();
    link.site = site.get();
    link.window = siteWindow;
    WordLink_SetInstance(&link);
    ASSERT_EQ(Sequences_FindMarker(embedded.document, reference->CrossReferenceIdentifier()), reference)
        << "the reference is its own marker";

    EXPECT_EQ(Activate(), S_OK);
    WordLink_SetInstance(nullptr);
    EXPECT_EQ(link.activations, 1) << "the link activated the drawing once";
    EXPECT_EQ(link.variables["Skelvane Identifier Count"], " 1") << "the jump is in the history";
    EXPECT_TRUE(embedded.document->IsInPlaceActive()) << "the link's activation opened it in place";
    EXPECT_NE(FindWindowExA(siteWindow, nullptr, "ResizeWndClass", nullptr), nullptr);
    EXPECT_FALSE(embedded.document->InLinkActivation());
    SvLassoedOnly* selection = Document_Selection(embedded.document);
    selection->ForgetCaches();
    EXPECT_TRUE(selection->Contains(reference)) << "the marker is selected";
    ASSERT_EQ(site->inPlace->InPlaceDeactivate(), S_OK);
}

namespace {

// What the user sees of a popup of the container's menu bar: its items' rectangles on screen and
// its pixels.
struct OpenedPopup {
    std::vector<RECT> items;
    RECT window{};
    WindowPixels pixels;
    bool seen = false;
};

// The visible menu windows, first opened first.
std::vector<HWND> MenuWindows() {
    std::vector<HWND> found;
    for (HWND w = FindWindowExA(nullptr, nullptr, "#32768", nullptr); w; w = FindWindowExA(nullptr, w, "#32768", nullptr))
        if (IsWindowVisible(w)) found.push_back(w);
    return found;
}

OpenedPopup Seen(HWND window, HMENU menu) {
    OpenedPopup popup;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        RECT r{};
        GetMenuItemRect(nullptr, menu, static_cast<UINT>(i), &r);
        popup.items.push_back(r);
    }
    // The screen's pixels where the popup is.
    GetWindowRect(window, &popup.window);
    HDC screen = GetDC(nullptr);
    popup.pixels = Window_CaptureArea(screen, popup.window.left, popup.window.top,
                                      popup.window.right - popup.window.left, popup.window.bottom - popup.window.top);
    ReleaseDC(nullptr, screen);
    popup.seen = true;
    return popup;
}

// Pixels of an area of a shot that stand out from its top left one, the background (text,
// greyed text, pictures).
int Ink(const WindowPixels& shot, const RECT& area) {
    auto at = [&](LONG x, LONG y) { return shot.pixels[static_cast<size_t>(y) * shot.width + x]; };
    auto brightness = [](uint32_t c) { return int(c & 0xFF) + int((c >> 8) & 0xFF) + int((c >> 16) & 0xFF); };
    const LONG left = std::max<LONG>(area.left, 0), top = std::max<LONG>(area.top, 0);
    const LONG right = std::min<LONG>(area.right, shot.width), bottom = std::min<LONG>(area.bottom, shot.height);
    if (left >= right || top >= bottom) return 0;
    const int background = brightness(at(left, top));
    int ink = 0;
    for (LONG y = top; y < bottom; ++y)
        for (LONG x = left; x < right; ++x)
            if (std::abs(brightness(at(x, y)) - background) > 150) ++ink;
    return ink;
}

} // namespace

// The user opens the drawing's Object menu in the container's menu bar with the mouse and points
// at Align: the Align copy shows its six items with their pictures and texts at the size of the
// program's own Align menu, although the container's frame, which receives the menu's
// measurements, knows nothing of the drawing's items. In a word processor that the link can work
// with, the Edit copy has the four word-processor commands before Get 3D Model or Insert Graphic.
TEST_F(InPlaceWindowTest, TheUserOpensTheDrawingsMenusInTheContainersMenuBar) {
    Embed(BondData(), L"Microsoft Word");
    OneObjectWordLink link;
    WordObject wordObject(embedded.object.Get());
    link.object = &wordObject;
    WordLink_SetInstance(&link);
    ASSERT_EQ(Activate(), S_OK);
    WordLink_SetInstance(nullptr);
    HMENU shared = frame->installed;
    ASSERT_NE(shared, nullptr);
    ASSERT_EQ(MenuText(shared, 1), "Edit");
    ASSERT_EQ(MenuText(shared, 3), "Object");

    // The word-processor commands, after a separator, stand just before Get 3D Model (or Insert
    // Graphic where the Edit menu has no Get 3D Model).
    HMENU edit = GetSubMenu(shared, 1);
    ASSERT_NE(edit, nullptr);
    int before = -1;
    for (int i = 0; i < GetMenuItemCount(edit); ++i) {
        const UINT id = GetMenuItemID(edit, i);
        if (id == 58 || (id == 63 && before < 0)) before = i;
    }
    ASSERT_GE(before, 5) << "Get 3D Model or Insert Graphic in the Edit copy";
    const UINT word[] = {0, 59, 60, 61, 62};
    const char* texts[] = {"", "Insert Sequence Number", "Insert Cross Reference", "Go Back", "Go Forward"};
    for (int k = 0; k < 5; ++k) {
        const int at = before - 5 + k;
        if (word[k] == 0) {
            EXPECT_NE(GetMenuState(edit, static_cast<UINT>(at), MF_BYPOSITION) & MF_SEPARATOR, 0u) << at;
        } else {
            EXPECT_EQ(GetMenuItemID(edit, at), word[k]) << at;
            EXPECT_EQ(MenuText(edit, at), texts[k]);
        }
    }

    HMENU object = GetSubMenu(shared, 3);
    ASSERT_NE(object, nullptr);
    int alignAt = -1;
    for (int i = 0; i < GetMenuItemCount(object); ++i)
        if (HMENU sub = GetSubMenu(object, i); sub && GetMenuState(sub, 176, MF_BYCOMMAND) != static_cast<UINT>(-1))
            alignAt = i;
    ASSERT_GE(alignAt, 0) << "Align in the Object copy";
    HMENU align = GetSubMenu(object, alignAt);

    // The user clicks Object in the container's menu bar, then points at Align. A timer of the
    // thread looks at the screen from inside the menu's loop and ends the menu.
    static HMENU s_object, s_align;
    static HWND s_objectWindow;
    static int s_alignAt, s_stage, s_ticks;
    static OpenedPopup s_objectSeen, s_alignSeen;
    s_object = object;
    s_align = align;
    s_alignAt = alignAt;
    s_stage = s_ticks = 0;
    s_objectSeen = s_alignSeen = OpenedPopup{};
    SetForegroundWindow(container);
    docwin::Pump();
    RECT bar{};
    ASSERT_TRUE(GetMenuItemRect(container, shared, 3, &bar));
    const UINT_PTR timer = SetTimer(nullptr, 0, 150, [](HWND, UINT, UINT_PTR, DWORD) {
        if (++s_ticks > 60) s_stage = 4;
        const std::vector<HWND> menus = MenuWindows();
        if (s_stage == 0 && menus.size() == 1) {
            s_objectWindow = menus[0];
            UpdateWindow(menus[0]);
            s_objectSeen = Seen(menus[0], s_object);
            RECT r{};
            GetMenuItemRect(nullptr, s_object, static_cast<UINT>(s_alignAt), &r);
            ctxwin::SendMouse(0, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            s_stage = 1;
        } else if (s_stage == 1 && menus.size() == 2) {
            s_stage = 2; // looked at once it has painted
        } else if (s_stage == 2 && menus.size() == 2) {
            HWND opened = menus[0] == s_objectWindow ? menus[1] : menus[0];
            UpdateWindow(opened);
            s_alignSeen = Seen(opened, s_align);
            EXPECT_TRUE(Window_SaveShot(GetDesktopWindow(), SKELVANE_SHELL_SHOTS, "in-place-align-menu"));
            s_stage = 3;
        }
        if (s_stage >= 3) {
            s_stage = 4;
            EndMenu();
        }
    });
    const POINT click{(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2};
    ctxwin::SendMouse(0, click);
    ctxwin::SendMouse(MOUSEEVENTF_LEFTDOWN, click);
    ctxwin::SendMouse(MOUSEEVENTF_LEFTUP, click);
    for (const DWORD until = GetTickCount() + 12000; s_stage < 4 && GetTickCount() < until;) {
        docwin::Pump();
        Sleep(20);
    }
    KillTimer(nullptr, timer);
    EndMenu();
    docwin::Pump();
    ASSERT_TRUE(s_objectSeen.seen) << "the Object popup opened";
    ASSERT_TRUE(s_alignSeen.seen) << "the Align popup opened";

    // The Align copy's items are as high as the program's pictures and as wide as a picture and
    // a text, and each shows its text.
    const RECT at = s_alignSeen.window;
    int pictured = 0;
    for (size_t i = 0; i < s_alignSeen.items.size(); ++i) {
        if (GetMenuState(align, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) continue;
        ++pictured;
        const RECT& r = s_alignSeen.items[i];
        EXPECT_GE(r.bottom - r.top, 32) << "item " << i << " is as high as its picture";
        EXPECT_GE(r.right - r.left, 80) << "item " << i << " is as wide as its picture and text";
        RECT local{r.left - at.left + 2, r.top - at.top + 2, r.right - at.left - 2, r.bottom - at.top - 2};
        EXPECT_GT(Ink(s_alignSeen.pixels, local), 40) << "item " << i << " shows its text ";
        // The picture stands at the item's left, before its text: the guide and the two boxes.
        RECT picture{r.left - at.left + 2, r.top - at.top + 2, r.left - at.left + 44, r.bottom - at.top - 2};
        EXPECT_GT(Ink(s_alignSeen.pixels, picture), 40) << "item " << i << " shows its picture";
    }
    EXPECT_EQ(pictured, 6) << "the six Align commands";
    // The Color copy, once brought up to date as its opening does, names its items beside their
    // swatches (owner-drawn, they had no text the container's window could show).
    Doc_UpdateInPlaceMenus(embedded.document);
    ASSERT_EQ(MenuText(shared, 7), "Color");
    HMENU color = GetSubMenu(shared, 7);
    ASSERT_NE(color, nullptr);
    int swatches = 0;
    for (int i = 0; i < GetMenuItemCount(color); ++i) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_BITMAP;
        ASSERT_TRUE(GetMenuItemInfoA(color, static_cast<UINT>(i), TRUE, &info));
        if (info.fType & MFT_SEPARATOR) continue;
        EXPECT_FALSE(info.fType & MFT_OWNERDRAW) << i;
        EXPECT_FALSE(MenuText(color, i).empty()) << i;
        if (info.hbmpItem) ++swatches;
    }
    EXPECT_GT(swatches, 0) << "the colours show as swatches";
    // The Object copy's items are as the program's own Object menu's: text items of a line each.
    for (size_t i = 0; i < s_objectSeen.items.size(); ++i) {
        if (!(GetMenuState(object, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR)) {
            EXPECT_GE(s_objectSeen.items[i].bottom - s_objectSeen.items[i].top, 12) << i;
        }
    }
    ASSERT_EQ(site->inPlace->InPlaceDeactivate(), S_OK);
}
