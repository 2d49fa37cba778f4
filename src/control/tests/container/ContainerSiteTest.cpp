// The control in a container that gives it a site: the container activates it in place, sinks
// its events, keeps it in a stream and a property bag, asks it to draw itself, loads addresses
// into it and exchanges its page as clipboard data. Nothing of the engine is linked in.
#include <gtest/gtest.h>

// Before windows.h, which would bring the older sockets.
#include "control/tests/container/LoopbackServer.h"

#include <windows.h>

#include <ocidl.h>
#include <ole2.h>
#include <olectl.h>
#include <oleauto.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "control/ControlIds.h"
#include "control/tests/ScriptHost.h"
#include "control/tests/container/ContainerSupport.h"
#include "framework/tests/WindowShot.h"

namespace {

using namespace containertest;
using namespace scripthost;

// Pumps messages for the time given.
void PumpFor(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        Pump();
        Sleep(10);
    }
}

// The real pointer, moved and pressed by a hand of its own while the container's thread pumps its
// messages: a press at one point of the window, dragged to another, and let go. No distance is a
// click; two clicks in a row are a double click.
struct Hand {
    static void MoveTo(POINT screen) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
        in.mi.dx = static_cast<LONG>((screen.x * 65535LL + w / 2) / std::max(1, w - 1));
        in.mi.dy = static_cast<LONG>((screen.y * 65535LL + h / 2) / std::max(1, h - 1));
        in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        SendInput(1, &in, sizeof in);
        Sleep(20);
    }
    static void Button(bool down) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
        SendInput(1, &in, sizeof in);
        Sleep(40);
    }
    // Runs the moves on a thread of their own and pumps until they are done and the window has
    // had its time after them.
    static void Run(const std::function<void()>& moves) {
        std::atomic<bool> done{false};
        std::thread hand([&] {
            moves();
            done = true;
        });
        while (!done) {
            Pump();
            Sleep(5);
        }
        hand.join();
        PumpFor(400);
    }
    static void Drag(HWND window, POINT from, POINT to) {
        ClientToScreen(window, &from);
        ClientToScreen(window, &to);
        Run([=] {
            MoveTo(from);
            Button(true);
            for (int i = 1; i <= 8; ++i)
                MoveTo(POINT{from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8});
            Button(false);
        });
    }
    static void Clicks(HWND window, POINT at, int clicks) {
        ClientToScreen(window, &at);
        Run([=] {
            MoveTo(at);
            for (int i = 0; i < clicks; ++i) {
                Button(true);
                Button(false);
            }
        });
    }
};

// The real keyboard, typed on by a hand of its own while the container's message loop runs as a
// container's does: each key message goes to the active object's TranslateAccelerator first, and
// only what the object leaves is translated and dispatched.
struct Keyboard {
    static void Key(WORD key, bool up) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = key;
        in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        SendInput(1, &in, sizeof in);
        Sleep(30);
    }
    // Presses and lets go of each key in turn: letters as their virtual keys ('A' to 'Z' type the
    // small letters), the others as given.
    static void Type(IOleInPlaceActiveObject* active, const std::vector<WORD>& presses) {
        std::atomic<bool> done{false};
        std::thread hand([&] {
            for (WORD key : presses) {
                Key(key, false);
                Key(key, true);
            }
            done = true;
        });
        const auto pump = [active] {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && active->TranslateAccelerator(&msg) == S_OK)
                    continue;
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        };
        while (!done) {
            pump();
            Sleep(5);
        }
        hand.join();
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (std::chrono::steady_clock::now() < end) {
            pump();
            Sleep(10);
        }
    }
};

// What the user sees of the frame: the screen there, the palettes floating over it included.
void SaveScreenShot(HWND frame, const char* name) {
    RECT r{};
    GetWindowRect(frame, &r);
    HDC screen = GetDC(nullptr);
    Window_SavePng(Window_CaptureArea(screen, r.left, r.top, r.right - r.left, r.bottom - r.top), SKELVANE_CONTROL_SHOTS,
                   name);
    ReleaseDC(nullptr, screen);
}

// The container's site of one control: ambient properties (UserMode), windowed activation in
// place in the container's frame.
class Site : public IOleClientSite, public IOleInPlaceSite, public IDispatch, public IOleControlSite {
public:
    Site(HWND frame, RECT place) : frame_(frame), place_(place) {}
    bool userMode = true;
    bool answersUserMode = true;
    int uiActivations = 0;
    bool takesKeys = true;
    bool takesNavigationOnly = false; // as a dialog does: Tab and the arrow keys move its focus
    std::vector<std::pair<WPARAM, DWORD>> keys; // the keys the container was offered, with modifiers
    std::vector<WPARAM> presses;                // of those, the key presses

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite))
            *out = static_cast<IOleClientSite*>(this);
        else if (IsEqualIID(riid, IID_IOleWindow) || IsEqualIID(riid, IID_IOleInPlaceSite))
            *out = static_cast<IOleInPlaceSite*>(this);
        else if (IsEqualIID(riid, IID_IDispatch))
            *out = static_cast<IDispatch*>(this);
        else if (IsEqualIID(riid, IID_IOleControlSite))
            *out = static_cast<IOleControlSite*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs_; } // lives on the test's stack
    // IOleControlSite
    HRESULT STDMETHODCALLTYPE OnControlInfoChanged() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE LockInPlaceActive(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetExtendedControl(IDispatch** d) override {
        *d = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE TransformCoords(POINTL*, POINTF*, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* msg, DWORD modifiers) override {
        keys.emplace_back(msg->wParam, modifiers);
        if (msg->message == WM_KEYDOWN) presses.push_back(msg->wParam);
        if (takesNavigationOnly)
            return msg->wParam == VK_TAB || (msg->wParam >= VK_LEFT && msg->wParam <= VK_DOWN) ? S_OK : S_FALSE;
        return takesKeys ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE OnFocus(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ShowPropertyFrame() override { return E_NOTIMPL; }
    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** c) override {
        *c = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }
    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* w) override {
        *w = frame_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override {
        ++uiActivations;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT pos,
                                               LPRECT clip, LPOLEINPLACEFRAMEINFO) override {
        *frame = nullptr;
        *doc = nullptr;
        *pos = place_;
        *clip = place_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }
    // IDispatch: the ambient properties.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                     UINT*) override {
        if (id != DISPID_AMBIENT_USERMODE || !answersUserMode || !result) return DISP_E_MEMBERNOTFOUND;
        V_VT(result) = VT_BOOL;
        V_BOOL(result) = userMode ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }

private:
    ULONG refs_ = 1;
    HWND frame_;
    RECT place_;
};

// A sink of the control's events and property notifications: what arrived, in order.
class Sink : public IDispatch, public IPropertyNotifySink {
public:
    struct Event {
        DISPID id;
        std::vector<long> args;
    };
    std::vector<Event> events;
    std::vector<DISPID> changed;
    bool cancelClicks = false;
    bool refuseEdits = false;

    size_t Count(DISPID id) const {
        return static_cast<size_t>(std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.id == id; }));
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, DIID_ISkelvaneEvents))
            *out = static_cast<IDispatch*>(this);
        else if (IsEqualIID(riid, IID_IPropertyNotifySink))
            *out = static_cast<IPropertyNotifySink*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        Event e{id, {}};
        // Dispatch order is reversed: the last element is the first argument.
        for (UINT i = p->cArgs; i-- > 0;) {
            const VARIANT& a = p->rgvarg[i];
            if (V_VT(&a) == VT_I4) e.args.push_back(V_I4(&a));
            if (V_VT(&a) == VT_I2) e.args.push_back(V_I2(&a));
            if (V_VT(&a) == (VT_BYREF | VT_BOOL) && cancelClicks) *V_BOOLREF(&a) = VARIANT_TRUE;
        }
        events.push_back(e);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnChanged(DISPID id) override {
        changed.push_back(id);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID) override { return refuseEdits ? S_FALSE : S_OK; }
    ULONG refs = 1;
};

// A property bag of a page's parameters.
class Bag : public IPropertyBag {
public:
    std::map<std::wstring, VARIANT> values;
    ~Bag() {
        for (auto& [name, v] : values)
            VariantClear(&v);
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPropertyBag)) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Read(LPCOLESTR name, VARIANT* v, IErrorLog*) override {
        auto found = values.find(name);
        if (found == values.end()) return E_INVALIDARG;
        const VARTYPE want = V_VT(v);
        if (want == VT_EMPTY) return VariantCopy(v, &found->second);
        return VariantChangeType(v, &found->second, 0, want);
    }
    HRESULT STDMETHODCALLTYPE Write(LPCOLESTR name, VARIANT* v) override {
        VARIANT copy;
        VariantInit(&copy);
        VariantCopy(&copy, v);
        VariantClear(&values[name]);
        values[name] = copy;
        return S_OK;
    }
};

// An unknown that counts its releases, for a medium's release owner.
struct Counter : IUnknown {
    int releases = 0;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        *out = this;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return ++releases, 1; }
};

template <typename I> I* As(IUnknown* object, REFIID iid) {
    I* out = nullptr;
    object->QueryInterface(iid, reinterpret_cast<void**>(&out));
    return out;
}

// The bounding box of the dark pixels of a capture: left, top, right, bottom (exclusive).
RECT InkBox(const WindowPixels& shot) {
    RECT box{shot.width, shot.height, 0, 0};
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const uint32_t c = shot.pixels[static_cast<size_t>(y) * shot.width + x];
            if (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 128) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
    return box;
}

// What IViewObject::Draw puts into a white bitmap of the size.
WindowPixels DrawInto(IUnknown* control, int width, int height) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    IViewObject* view = As<IViewObject>(control, IID_IViewObject);
    const RECTL bounds{0, 0, width, height};
    EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0), S_OK);
    view->Release();
    const WindowPixels shot = Window_CaptureArea(dc, 0, 0, width, height);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return shot;
}

class ContainerSiteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Container_Start("SiteContainerFrame", library, frame); }
    static void TearDownTestSuite() {
        Container_ReleaseKeeper(keeper);
        DestroyWindow(frame);
        Pump();
    }
    void SetUp() override {
        if (!keeper) keeper = Container_KeepPalettes(frame, place);
        ASSERT_NE(keeper, nullptr);
        control.object = NewControl();
        ASSERT_NE(control.object, nullptr);
    }
    void TearDown() override {
        for (auto& [point, cookie] : connections) {
            point->Unadvise(cookie);
            point->Release();
        }
        if (ole) {
            ole->Close(OLECLOSE_NOSAVE);
            ole->SetClientSite(nullptr);
            ole->Release();
        }
        if (control.object) control.object->Release();
        Pump();
    }
    static IDispatch* NewControl() {
        CLSID clsid{};
        IDispatch* made = nullptr;
        if (CLSIDFromProgID(L"SkelvaneControl7.SkelvaneCtl", &clsid) != S_OK) return nullptr;
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&made));
        return made;
    }
    // Gives the control its site and activates it in place through the verb.
    HRESULT Activate(LONG verb = OLEIVERB_SHOW) {
        if (!ole) {
            ole = As<IOleObject>(control.object, IID_IOleObject);
            ole->SetClientSite(&site);
        }
        const HRESULT hr = ole->DoVerb(verb, nullptr, &site, 0, frame, &place);
        Pump();
        return hr;
    }
    HWND ControlWindow() const {
        IOleWindow* w = As<IOleWindow>(control.object, IID_IOleWindow);
        HWND window = nullptr;
        w->GetWindow(&window);
        w->Release();
        return window;
    }
    void Connect(REFIID iid) {
        IConnectionPointContainer* container =
            As<IConnectionPointContainer>(control.object, IID_IConnectionPointContainer);
        ASSERT_NE(container, nullptr);
        IConnectionPoint* point = nullptr;
        ASSERT_EQ(container->FindConnectionPoint(iid, &point), S_OK);
        container->Release();
        DWORD cookie = 0;
        ASSERT_EQ(point->Advise(static_cast<IDispatch*>(&sink), &cookie), S_OK);
        connections.emplace_back(point, cookie);
    }
    std::string Formula() {
        Script objects{control.Object(L"Objects")};
        if (!objects.object) return "<none>";
        VARIANT v;
        objects.Get(L"Formula", v);
        const std::string text = AsText(v);
        VariantClear(&v);
        objects.object->Release();
        return text;
    }
    long Count() {
        Script objects{control.Object(L"Objects")};
        VARIANT n;
        objects.Get(L"Count", n);
        objects.object->Release();
        return V_I4(&n);
    }
    HRESULT PutMolfile(const char* file) {
        return control.Put(L"Data", Text(ReadFixture(file)), {Text("chemical/x-mdl-molfile")});
    }
    // The visible windows of this thread outside the frame and the control's window, and the
    // frame's visible children other than the control's: the engine's palettes.
    int VisiblePalettes() const {
        struct Count {
            HWND control;
            int n = 0;
        } count{ControlWindow()};
        auto counted = [](HWND w, LPARAM c) {
            auto* k = reinterpret_cast<Count*>(c);
            if (w != frame && IsWindowVisible(w) && w != k->control && !(k->control && IsChild(k->control, w)) &&
                GetParent(w) != k->control)
                ++k->n;
            return TRUE;
        };
        EnumThreadWindows(GetCurrentThreadId(), counted, reinterpret_cast<LPARAM>(&count));
        EnumChildWindows(frame, counted, reinterpret_cast<LPARAM>(&count));
        return count.n;
    }

    static HMODULE library;
    static HWND frame;
    static IOleObject* keeper;
    RECT place{10, 10, 410, 310};
    Site site{frame, place};
    Sink sink;
    Script control;
    IOleObject* ole = nullptr;
    std::vector<std::pair<IConnectionPoint*, DWORD>> connections;
};
HMODULE ContainerSiteTest::library = nullptr;
HWND ContainerSiteTest::frame = nullptr;
IOleObject* ContainerSiteTest::keeper = nullptr;

// --- Events ----------------------------------------------------------------------------------

TEST_F(ContainerSiteTest, EventsReachTheSinksOnceAndNotWhileFrozen) {
    // The container hands over its site and both sinks in one call.
    IQuickActivate* quick = As<IQuickActivate>(control.object, IID_IQuickActivate);
    ASSERT_NE(quick, nullptr);
    QACONTAINER given{};
    given.cbSize = sizeof given;
    given.pClientSite = &site;
    given.pUnkEventSink = static_cast<IDispatch*>(&sink);
    given.pPropertyNotifySink = &sink;
    QACONTROL answer{};
    answer.cbSize = sizeof answer;
    ASSERT_EQ(quick->QuickActivate(&given, &answer), S_OK);
    quick->Release();
    EXPECT_EQ(answer.dwMiscStatus, 131473u);
    EXPECT_NE(answer.dwEventCookie, 0u);
    EXPECT_NE(answer.dwPropNotifyCookie, 0u);
    ole = As<IOleObject>(control.object, IID_IOleObject);
    ASSERT_EQ(Activate(), S_OK);
    PumpFor(300); // the first poll reports the tool current at the start
    sink.events.clear();

    VARIANT none;
    ASSERT_EQ(control.Get(L"SelectTool", none, {Long(7), Long(6)}), S_OK);
    PumpFor(300);
    ASSERT_EQ(sink.Count(1), 1u) << "ToolChanged within the poll's 200 ms";
    EXPECT_EQ(sink.events.back().args, (std::vector<long>{7, 6}));
    control.Get(L"SelectTool", none, {Long(7), Long(6)});
    PumpFor(300);
    EXPECT_EQ(sink.Count(1), 1u) << "the same tool again fires nothing";

    // The control's own put of its data reports no change of the data.
    ASSERT_EQ(PutMolfile("ethanol.mol"), S_OK);
    PumpFor(250);
    EXPECT_EQ(sink.Count(5), 0u);
    EXPECT_TRUE(sink.changed.empty());

    // Selecting fires once per change.
    Script all{control.Object(L"Objects")};
    VARIANT v;
    all.Get(L"Select", v);
    PumpFor(450);
    EXPECT_EQ(sink.Count(2), 1u);
    Script selection{control.Object(L"selection")};
    Script selected{selection.Object(L"Objects")};
    selected.Get(L"Unselect", v);
    PumpFor(450);
    EXPECT_EQ(sink.Count(2), 2u);
    selected.object->Release();
    selection.object->Release();
    // Scripted edits that change the data fire DataChanged once each; a reaction map of a page
    // that holds no reaction changes nothing and fires nothing.
    struct Edit {
        const wchar_t* method;
        std::vector<VARIANT> args;
        size_t fired;
    };
    for (const Edit& edit : {Edit{L"Scale", {Long(2)}, 1}, Edit{L"Clean", {}, 1}, Edit{L"MapReactionAtoms", {}, 0}}) {
        const size_t before = sink.Count(5);
        ASSERT_EQ(all.Get(edit.method, v, edit.args), S_OK);
        PumpFor(250);
        EXPECT_EQ(sink.Count(5), before + edit.fired) << "DataChanged after the scripted edit";
    }
    all.object->Release();
    // A scripted change of a document setting is a change of the data too, heard at once and not
    // at the user's next edit; the same value again changes nothing.
    {
        Script settings{control.Object(L"Settings")};
        ASSERT_NE(settings.object, nullptr);
        IPersistStreamInit* persist = As<IPersistStreamInit>(control.object, IID_IPersistStreamInit);
        ASSERT_NE(persist, nullptr);
        IStream* saved = nullptr;
        ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &saved), S_OK);
        ASSERT_EQ(persist->Save(saved, TRUE), S_OK);
        saved->Release();
        ASSERT_EQ(persist->IsDirty(), S_FALSE) << "saved";
        VARIANT length;
        ASSERT_EQ(settings.Get(L"BondLength", length), S_OK);
        const long changedLength = V_I4(&length) + 200;
        for (size_t fired : {1u, 0u}) {
            const size_t before = sink.Count(5), notified = sink.changed.size();
            ASSERT_EQ(settings.Put(L"BondLength", Long(changedLength)), S_OK);
            PumpFor(250);
            EXPECT_EQ(sink.Count(5), before + fired) << "DataChanged after the setting's put";
            EXPECT_EQ(sink.changed.size(), notified + fired) << "the Data property changed";
            if (fired) {
                EXPECT_EQ(persist->IsDirty(), S_OK) << "the container is asked to save";
            }
        }
        persist->Release();
        settings.object->Release();
    }

    // Frozen: nothing, and nothing replayed after the thaw.
    IOleControl* events = As<IOleControl>(control.object, IID_IOleControl);
    ASSERT_EQ(events->FreezeEvents(TRUE), S_OK);
    control.Get(L"SelectTool", none, {Long(3), Long(1)});
    PumpFor(300);
    events->FreezeEvents(FALSE);
    PumpFor(300);
    EXPECT_EQ(sink.Count(1), 1u);
    control.Get(L"SelectTool", none, {Long(4), Long(0)});
    PumpFor(300);
    EXPECT_EQ(sink.Count(1), 2u);
    events->Release();

    // A sink that refuses the edit keeps the data.
    sink.refuseEdits = true;
    EXPECT_EQ(PutMolfile("pyridine.mol"), S_FALSE);
    EXPECT_EQ(Formula(), "C2H6O");

    // The sinks given by QuickActivate are let go by their cookies.
    IConnectionPointContainer* points = As<IConnectionPointContainer>(control.object, IID_IConnectionPointContainer);
    IConnectionPoint* point = nullptr;
    ASSERT_EQ(points->FindConnectionPoint(DIID_ISkelvaneEvents, &point), S_OK);
    EXPECT_EQ(point->Unadvise(answer.dwEventCookie), S_OK);
    EXPECT_EQ(point->Unadvise(answer.dwEventCookie), CONNECT_E_NOCONNECTION);
    point->Release();
    ASSERT_EQ(points->FindConnectionPoint(IID_IPropertyNotifySink, &point), S_OK);
    EXPECT_EQ(point->Unadvise(answer.dwPropNotifyCookie), S_OK);
    point->Release();
    EXPECT_EQ(points->FindConnectionPoint(IID_IDispatch, &point), CONNECT_E_NOCONNECTION);
    points->Release();
}

// The user draws in the control: a drag of the bond tool makes a bond where it was dragged, the
// sinks hear the click before it acts and the change after it, the window shows the page as a
// fresh paint does, and the engine's Edit menu, whose front document is the control's, takes the
// bond back. A sink that cancels the click keeps the page as it was; a double click is one.
TEST_F(ContainerSiteTest, TheUsersDragDrawsWhereItWasDraggedAndTheSinksHearOfIt) {
    ASSERT_EQ(Activate(OLEIVERB_UIACTIVATE), S_OK);
    Connect(DIID_ISkelvaneEvents);
    Connect(IID_IPropertyNotifySink);
    VARIANT none;
    ASSERT_EQ(control.Get(L"SelectTool", none, {Long(3), Long(1)}), S_OK);
    PumpFor(300);
    sink.events.clear();
    HWND window = ControlWindow();
    ASSERT_NE(window, nullptr);

    // Clear of the palettes, which float over the container's frame at its top left.
    Hand::Drag(window, POINT{260, 220}, POINT{360, 220});
    EXPECT_EQ(Formula(), "C2H6") << "one bond, its two carbons";
    EXPECT_EQ(sink.Count(3), 1u) << "Click before the press acts";
    EXPECT_EQ(sink.Count(4), 0u);
    EXPECT_GE(sink.Count(5), 1u) << "DataChanged for the user's edit";
    EXPECT_NE(std::find(sink.changed.begin(), sink.changed.end(), 7), sink.changed.end());
    VARIANT modified;
    control.Get(L"Modified", modified);
    EXPECT_EQ(V_BOOL(&modified), VARIANT_TRUE);

    // The bond lies along the drag, as the user sees it.
    UpdateWindow(window);
    const WindowPixels shot = Window_CapturePixels(window);
    const RECT ink = InkBox(shot);
    EXPECT_NEAR(ink.left, 260, 6);
    EXPECT_GT(ink.right, ink.left + 20) << "a bond of the standard length, towards the drag's end";
    EXPECT_LE(ink.right, 366);
    EXPECT_NEAR((ink.top + ink.bottom) / 2, 220, 4);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    EXPECT_EQ(shot.pixels, Window_CapturePixels(window).pixels) << "the window shows a fresh paint of the page";
    SaveScreenShot(frame, "container_user_drag");

    // Edit > Undo of the engine's menus is enabled for the control's document and takes it back.
    Script application{control.Object(L"Application")};
    Script bars{application.Object(L"MenuBars")};
    Script bar{bars.Object(L"Item", {Long(1)})};
    Script menus{bar.Object(L"Menus")};
    ASSERT_NE(menus.object, nullptr);
    Script edit{menus.Object(L"Item", {Long(2)})};
    Script items{edit.Object(L"MenuItems")};
    ASSERT_NE(items.object, nullptr);
    Script undo{items.Object(L"Item", {Long(1)})};
    ASSERT_NE(undo.object, nullptr);
    VARIANT command, enabled;
    undo.Get(L"CommandID", command);
    ASSERT_EQ(V_I2(&command), 48) << "Edit's first item is Undo";
    control.Get(L"UpdateMenus", none);
    undo.Get(L"Enabled", enabled);
    EXPECT_EQ(V_BOOL(&enabled), VARIANT_TRUE);
    EXPECT_EQ(undo.Get(L"Execute", none), S_OK);
    EXPECT_EQ(Count(), 0);
    for (Script* s : {&undo, &items, &edit, &menus, &bar, &bars, &application})
        s->object->Release();

    // A sink that cancels the click: the drag does nothing.
    sink.cancelClicks = true;
    sink.events.clear();
    Hand::Drag(window, POINT{260, 260}, POINT{360, 260});
    EXPECT_EQ(sink.Count(3), 1u);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(sink.Count(5), 0u);

    // Two clicks in a row are one double click.
    sink.events.clear();
    Hand::Clicks(window, POINT{330, 180}, 2);
    EXPECT_EQ(sink.Count(4), 1u);
    EXPECT_EQ(sink.Count(3), 0u);
    EXPECT_EQ(Count(), 0);
}

// --- Activation and drawing ------------------------------------------------------------------

TEST_F(ContainerSiteTest, ActivationShowsThePaletteAndTheWindowShowsThePage) {
    const int before = VisiblePalettes();
    ASSERT_EQ(control.Put(L"ShowToolsWhenVisible", Bool(false)), S_OK);
    ASSERT_EQ(Activate(OLEIVERB_UIACTIVATE), S_OK);
    ASSERT_EQ(PutMolfile("benzoic_acid.mol"), S_OK);
    PumpFor(100);
    VARIANT tools;
    control.Get(L"HasTools", tools);
    EXPECT_EQ(V_BOOL(&tools), VARIANT_TRUE) << "UI activation makes the palettes";
    EXPECT_GE(site.uiActivations, 1);
    EXPECT_GT(VisiblePalettes(), before) << "and shows them over the container's frame";
    RECT placed{};
    GetWindowRect(ControlWindow(), &placed);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, place.left) << "the container's layout is its own";
    EXPECT_EQ(placed.top, place.top);
    HWND window = ControlWindow();
    ASSERT_NE(window, nullptr);
    UpdateWindow(window);
    const WindowPixels shot = Window_CapturePixels(window);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    EXPECT_EQ(shot.pixels, Window_CapturePixels(window).pixels) << "the window shows a fresh paint of the page";
    Window_SaveShot(frame, SKELVANE_CONTROL_SHOTS, "container_in_place");
    SaveScreenShot(frame, "container_palettes");

    IOleInPlaceObject* inPlace = As<IOleInPlaceObject>(control.object, IID_IOleInPlaceObject);
    ASSERT_EQ(inPlace->UIDeactivate(), S_OK);
    Pump();
    EXPECT_EQ(VisiblePalettes(), before);
    // Deactivated in place and activated again: the page comes back through the saved picture.
    ASSERT_EQ(inPlace->InPlaceDeactivate(), S_OK);
    inPlace->Release();
    EXPECT_EQ(ControlWindow(), nullptr);
    const WindowPixels kept = DrawInto(control.object, 200, 200);
    EXPECT_LT(InkBox(kept).left, InkBox(kept).right) << "without a window it draws its saved page";
    ASSERT_EQ(Activate(), S_OK);
    EXPECT_EQ(Formula(), "C7H6O2");
}

TEST_F(ContainerSiteTest, WithoutATextBeingEditedTabGoesToTheContainer) {
    ASSERT_EQ(Activate(OLEIVERB_UIACTIVATE), S_OK);
    IOleInPlaceActiveObject* active = As<IOleInPlaceActiveObject>(control.object, IID_IOleInPlaceActiveObject);
    ASSERT_NE(active, nullptr);
    MSG tab{ControlWindow(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_EQ(active->TranslateAccelerator(&tab), S_OK);
    ASSERT_EQ(site.keys.size(), 1u);
    EXPECT_EQ(site.keys[0].first, static_cast<WPARAM>(VK_TAB));
    site.takesKeys = false;
    EXPECT_EQ(active->TranslateAccelerator(&tab), S_FALSE) << "a key the container does not take";
    active->Release();
}

// The user clicks with the text tool into the page and types, as in the program's window: the
// letters go into the new caption, the arrow keys move within it and Tab moves the edit on to the
// caption beside it, and none of those keys reaches the container's dialog navigation (whose site
// takes Tab and the arrows). The window shows the captions being typed as a fresh paint does, and
// Undo takes the typing back.
TEST_F(ContainerSiteTest, KeysTypedIntoACaptionGoToTheTextBeingEdited) {
    site.takesNavigationOnly = true;
    ASSERT_EQ(Activate(OLEIVERB_UIACTIVATE), S_OK);
    VARIANT none;
    ASSERT_EQ(control.Get(L"SelectTool", none, {Long(10), Long(1)}), S_OK);
    PumpFor(300);
    HWND window = ControlWindow();
    ASSERT_NE(window, nullptr);
    IOleInPlaceActiveObject* active = As<IOleInPlaceActiveObject>(control.object, IID_IOleInPlaceActiveObject);
    ASSERT_NE(active, nullptr);
    const auto xml = [&] {
        VARIANT v;
        control.Get(L"Data", v, {Text("text/xml")});
        const std::string text = AsText(v);
        VariantClear(&v);
        return text;
    };

    // Clear of the palettes, which float over the container's frame at its top left.
    Hand::Clicks(window, POINT{330, 200}, 1);
    EXPECT_EQ(GetFocus(), window) << "the control's window has the keyboard";
    Keyboard::Type(active, {'C', 'D'});
    Hand::Clicks(window, POINT{230, 200}, 1);
    // Tab moves the edit on to the caption beside it.
    Keyboard::Type(active, {'A', 'B', VK_LEFT, 'X', VK_END, 'Y', VK_TAB, 'Z'});
    for (WPARAM key : site.presses)
        EXPECT_TRUE(key != VK_LEFT && key != VK_END && key != VK_TAB) << "key " << key << " reached the container";

    UpdateWindow(window);
    const WindowPixels shot = Window_CapturePixels(window);
    const RECT ink = InkBox(shot);
    EXPECT_LT(ink.left, 240) << "the first caption shows where it was clicked";
    EXPECT_GT(ink.right, 330) << "and the second";
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    EXPECT_EQ(shot.pixels, Window_CapturePixels(window).pixels) << "the window shows a fresh paint of the page";
    SaveScreenShot(frame, "container_caption_typed");

    // Reading the page shows what is typed and leaves the edit open.
    const std::string typed = xml();
    EXPECT_NE(typed.find(">axby<"), std::string::npos) << typed;
    // Tab took the edit to the other caption with its text selected, which the next letter replaced.
    EXPECT_NE(typed.find(">z<"), std::string::npos) << typed;
    EXPECT_EQ(typed.find(">cd<"), std::string::npos) << typed;
    Keyboard::Type(active, {'W'});
    const std::string more = xml();
    EXPECT_NE(more.find(">zw<"), std::string::npos) << "the typing goes on in the same caption: " << more;

    // Undo of the engine's menus takes the typing back.
    Script application{control.Object(L"Application")};
    Script bars{application.Object(L"MenuBars")};
    Script bar{bars.Object(L"Item", {Long(1)})};
    Script menus{bar.Object(L"Menus")};
    Script edit{menus.Object(L"Item", {Long(2)})};
    Script items{edit.Object(L"MenuItems")};
    Script undo{items.Object(L"Item", {Long(1)})}, redo{items.Object(L"Item", {Long(2)})};
    ASSERT_NE(undo.object, nullptr);
    ASSERT_NE(redo.object, nullptr);
    const auto run = [&](Script& item) {
        control.Get(L"UpdateMenus", none);
        EXPECT_EQ(item.Get(L"Execute", none), S_OK);
        PumpFor(100);
    };
    const auto enabled = [&](Script& item) {
        VARIANT v;
        control.Get(L"UpdateMenus", none);
        item.Get(L"Enabled", v);
        return V_BOOL(&v) == VARIANT_TRUE;
    };
    // A read after each step changes nothing of what Undo and Redo do (a read that ended the
    // edit Undo had reopened became a step of its own, which took the Undo back and cleared Redo).
    run(undo);
    const std::string once = xml();
    EXPECT_EQ(once.find(">zw<"), std::string::npos) << once;
    EXPECT_NE(once.find(">cd<"), std::string::npos) << "the caption's text before the edit: " << once;
    EXPECT_TRUE(enabled(redo)) << "reading the page after Undo keeps Redo";
    run(redo);
    const std::string redone = xml();
    EXPECT_NE(redone.find(">zw<"), std::string::npos) << redone;
    EXPECT_NE(redone.find(">axby<"), std::string::npos) << redone;
    for (Script* s : {&undo, &redo, &items, &edit, &menus, &bar, &bars, &application})
        s->object->Release();
    active->Release();
}

// Two captions typed one after the other are two undo steps, as in the program's own window:
// Undo takes back the second and leaves the first, Undo again takes back the first, and Redo
// brings each back in turn. The window shows each state as a fresh paint of the page does.
TEST_F(ContainerSiteTest, UndoTakesBackTheCaptionsOneAtATimeAndRedoBringsThemBack) {
    site.takesKeys = false;
    ASSERT_EQ(Activate(OLEIVERB_UIACTIVATE), S_OK);
    VARIANT none;
    ASSERT_EQ(control.Get(L"SelectTool", none, {Long(10), Long(1)}), S_OK);
    PumpFor(300);
    HWND window = ControlWindow();
    ASSERT_NE(window, nullptr);
    IOleInPlaceActiveObject* active = As<IOleInPlaceActiveObject>(control.object, IID_IOleInPlaceActiveObject);
    ASSERT_NE(active, nullptr);

    // Clear of the palettes, which float over the container's frame at its top left.
    Hand::Clicks(window, POINT{300, 170}, 1);
    Keyboard::Type(active, {'Q', 'W'});
    Hand::Clicks(window, POINT{200, 250}, 1);
    Keyboard::Type(active, {'J', 'K'});

    Script application{control.Object(L"Application")};
    Script bars{application.Object(L"MenuBars")};
    Script bar{bars.Object(L"Item", {Long(1)})};
    Script menus{bar.Object(L"Menus")};
    Script edit{menus.Object(L"Item", {Long(2)})};
    Script items{edit.Object(L"MenuItems")};
    Script undo{items.Object(L"Item", {Long(1)})}, redo{items.Object(L"Item", {Long(2)})};
    ASSERT_NE(undo.object, nullptr);
    ASSERT_NE(redo.object, nullptr);
    const auto enabled = [&](Script& item) {
        VARIANT v;
        control.Get(L"UpdateMenus", none);
        item.Get(L"Enabled", v);
        return V_BOOL(&v) == VARIANT_TRUE;
    };
    const auto run = [&](Script& item) {
        control.Get(L"UpdateMenus", none);
        EXPECT_EQ(item.Get(L"Execute", none), S_OK);
        PumpFor(100);
    };
    struct State {
        const char* step;
        bool first, second, canUndo, canRedo;
        bool read = true; // the page read through Data
    };
    const auto check = [&](const State& expected) {
        SCOPED_TRACE(expected.step);
        if (expected.read) {
            VARIANT v;
            control.Get(L"Data", v, {Text("text/xml")});
            const std::string page = AsText(v);
            VariantClear(&v);
            EXPECT_EQ(page.find(">qw<") != std::string::npos, expected.first) << page;
            EXPECT_EQ(page.find(">jk<") != std::string::npos, expected.second) << page;
        }
        EXPECT_EQ(enabled(undo), expected.canUndo);
        EXPECT_EQ(enabled(redo), expected.canRedo);
        UpdateWindow(window);
        const WindowPixels shot = Window_CapturePixels(window);
        const RECT ink = InkBox(shot);
        // The first caption lies above the second.
        EXPECT_EQ(ink.left < ink.right && ink.top < 200, expected.first) << ink.top;
        EXPECT_EQ(ink.left < ink.right && ink.bottom > 225, expected.second) << ink.bottom;
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        EXPECT_EQ(shot.pixels, Window_CapturePixels(window).pixels) << "the window shows a fresh paint of the page";
    };

    // The page is read through Data at every step: a script that only reads changes neither
    // the page nor what Undo and Redo do.
    check({"both typed", true, true, true, false});
    SaveScreenShot(frame, "container_two_captions_typed");
    run(undo);
    check({"one Undo", true, false, true, true});
    SaveScreenShot(frame, "container_second_caption_undone");
    run(undo);
    check({"two Undos", false, false, false, true});
    run(redo);
    check({"one Redo", true, false, true, true});
    run(redo);
    check({"two Redos", true, true, true, false});
    for (Script* s : {&undo, &redo, &items, &edit, &menus, &bar, &bars, &application})
        s->object->Release();
    active->Release();
}

// The longest run of dark pixels along one row of a capture.
int DarkRun(const WindowPixels& shot, int row) {
    int longest = 0, run = 0;
    for (int x = 0; x < shot.width; ++x) {
        const uint32_t c = shot.pixels[static_cast<size_t>(row) * shot.width + x];
        run = ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 128 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// A selection shows in the control's window as in the program's own: the dotted frame around the
// selected objects, the square resize handle at its bottom right; without a selection the frame
// goes again.
TEST_F(ContainerSiteTest, TheWindowShowsTheSelectionFrame) {
    ASSERT_EQ(Activate(OLEIVERB_UIACTIVATE), S_OK);
    ASSERT_EQ(PutMolfile("benzoic_acid.mol"), S_OK);
    PumpFor(300);
    HWND window = ControlWindow();
    ASSERT_NE(window, nullptr);
    UpdateWindow(window);
    const WindowPixels plain = Window_CapturePixels(window);
    const RECT molecule = InkBox(plain);
    ASSERT_LT(molecule.left, molecule.right);

    Script objects{control.Object(L"Objects")};
    ASSERT_NE(objects.object, nullptr);
    VARIANT none;
    ASSERT_EQ(objects.Get(L"Select", none), S_OK);
    PumpFor(300);
    const WindowPixels selected = Window_CapturePixels(window);
    const RECT framed = InkBox(selected);
    EXPECT_LT(framed.left, molecule.left) << "the frame lies around the molecule";
    EXPECT_LT(framed.top, molecule.top);
    EXPECT_GT(framed.right, molecule.right);
    EXPECT_GT(framed.bottom, molecule.bottom);
    // The outline is dotted: along its top edge dark and light pixels alternate. Its top is
    // the highest ink left of the molecule (the rotate handle rises above it at the right).
    const auto isDark = [&](LONG x, LONG y) {
        const uint32_t c = selected.pixels[static_cast<size_t>(y) * selected.width + x];
        return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 128;
    };
    LONG top = framed.bottom;
    for (LONG y = framed.top; y < framed.bottom && top == framed.bottom; ++y)
        for (LONG x = framed.left; x < molecule.left; ++x)
            if (isDark(x, y)) top = y;
    int dark = 0, light = 0;
    for (LONG x = framed.left + 4; x < molecule.right; ++x)
        (isDark(x, top) ? dark : light)++;
    EXPECT_GT(dark, 5);
    EXPECT_GT(light, 5);
    EXPECT_GE(DarkRun(selected, framed.bottom - 3), 5) << "the resize handle";
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    EXPECT_EQ(selected.pixels, Window_CapturePixels(window).pixels) << "the window shows a fresh paint of the page";
    SaveScreenShot(frame, "container_selection_frame");

    ASSERT_EQ(objects.Get(L"Unselect", none), S_OK);
    PumpFor(300);
    EXPECT_EQ(plain.pixels, Window_CapturePixels(window).pixels) << "without a selection the frame goes";
    objects.object->Release();
}

TEST_F(ContainerSiteTest, AViewOnlyControlNeverShowsPalettes) {
    const int before = VisiblePalettes();
    ASSERT_EQ(control.Put(L"ViewOnly", Bool(true)), S_OK);
    ASSERT_EQ(Activate(OLEIVERB_UIACTIVATE), S_OK);
    PumpFor(100);
    EXPECT_EQ(VisiblePalettes(), before);
    VARIANT tools;
    control.Get(L"HasTools", tools);
    EXPECT_EQ(V_BOOL(&tools), VARIANT_FALSE) << "a view-only control uses no palettes";
}

TEST_F(ContainerSiteTest, InDesignModeTheWindowStaysEmpty) {
    site.userMode = false;
    EXPECT_EQ(Activate(OLEIVERB_PRIMARY), OLEOBJ_S_CANNOT_DOVERB_NOW);
    ASSERT_EQ(Activate(OLEIVERB_SHOW), S_OK);
    ASSERT_NE(ControlWindow(), nullptr);
    VARIANT v;
    EXPECT_EQ(control.Get(L"Data", v, {Text("chemical/x-mdl-molfile")}), S_FALSE) << "the engine never got the window";
    // Nothing is downloaded in design mode, but the address reads back.
    const std::string address = "file:///" + FixturePath("pyridine.mol");
    EXPECT_EQ(control.Put(L"SourceURL", Text(address)), S_OK);
    control.Get(L"SourceURL", v);
    EXPECT_EQ(AsText(v), address);
    VariantClear(&v);
}

TEST_F(ContainerSiteTest, DrawingIsScaledToTheBounds) {
    ASSERT_EQ(Activate(), S_OK);
    ASSERT_EQ(PutMolfile("benzoic_acid.mol"), S_OK);
    const RECT small = InkBox(DrawInto(control.object, 100, 100));
    const RECT large = InkBox(DrawInto(control.object, 300, 300));
    ASSERT_LT(small.left, small.right);
    const double ratio = double(large.right - large.left) / double(small.right - small.left);
    EXPECT_NEAR(ratio, 3.0, 0.35);
    EXPECT_EQ(Formula(), "C7H6O2") << "drawing changes nothing in the page";
    IViewObjectEx* view = As<IViewObjectEx>(control.object, IID_IViewObjectEx);
    ASSERT_NE(view, nullptr);
    const RECT bounds{0, 0, 100, 100};
    DWORD hit = 0;
    EXPECT_EQ(view->QueryHitPoint(DVASPECT_CONTENT, &bounds, POINT{50, 50}, 0, &hit), S_OK);
    EXPECT_EQ(hit, static_cast<DWORD>(HITRESULT_HIT));
    EXPECT_EQ(view->QueryHitPoint(DVASPECT_CONTENT, &bounds, POINT{150, 50}, 0, &hit), S_OK);
    EXPECT_EQ(hit, static_cast<DWORD>(HITRESULT_OUTSIDE));
    view->Release();
}

// --- Streams and property bags ---------------------------------------------------------------

std::string StreamBytes(IStream* stream) {
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    std::string bytes(static_cast<size_t>(stat.cbSize.QuadPart), '\0');
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    ULONG got = 0;
    stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &got);
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    return bytes;
}

IStream* StreamOf(const std::string& bytes) {
    IStream* stream = nullptr;
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    ULONG written = 0;
    stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    return stream;
}

uint32_t U32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

void PutU32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(char(v >> (8 * i)));
}
void PutU16(std::string& b, uint16_t v) {
    b.push_back(char(v & 0xFF));
    b.push_back(char(v >> 8));
}

// A stream of the given properties: version, extent, the two addresses (null), five booleans.
std::string PropertiesStream(uint32_t version, bool dataEncoded) {
    std::string b;
    PutU32(b, version);
    PutU32(b, 5080);
    PutU32(b, 5080);
    for (int i = 0; i < 2; ++i) {
        PutU16(b, VT_BSTR);
        PutU32(b, 0);
    }
    for (int i = 0; i < 5; ++i) {
        PutU16(b, VT_BOOL);
        PutU16(b, i == 3 && dataEncoded ? 0xFFFF : (i == 2 || i == 4 ? 0xFFFF : 0));
    }
    return b;
}

// Placeable metafile bytes of a picture twice as wide as high, filled black.
std::string WidePicture() {
    HDC dc = CreateMetaFileA(nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, 200, 100, nullptr);
    RECT all{0, 0, 200, 100};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HMETAFILE mf = CloseMetaFile(dc);
    const UINT size = GetMetaFileBitsEx(mf, 0, nullptr);
    std::string bits(size, '\0');
    GetMetaFileBitsEx(mf, size, bits.data());
    DeleteMetaFile(mf);
    uint16_t words[11] = {0xCDD7, 0x9AC6, 0, 0, 0, 200, 100, 96, 0, 0, 0};
    for (int i = 0; i < 10; ++i)
        words[10] ^= words[i];
    std::string out;
    for (uint16_t w : words)
        PutU16(out, w);
    return out + bits;
}

TEST_F(ContainerSiteTest, AStreamKeepsThePropertiesAndBringsThePageBack) {
    ASSERT_EQ(Activate(), S_OK);
    ASSERT_EQ(control.Put(L"DataEncoded", Bool(true)), S_OK);
    ASSERT_EQ(control.Put(L"DataURL", Text("ab")), S_OK);
    ASSERT_EQ(PutMolfile("pyridine.mol"), S_OK);
    IPersistStreamInit* persist = As<IPersistStreamInit>(control.object, IID_IPersistStreamInit);
    IStream* stream = StreamOf("");
    ASSERT_EQ(persist->Save(stream, TRUE), S_OK);
    persist->Release();
    const std::string bytes = StreamBytes(stream);
    ASSERT_GT(bytes.size(), 60u);
    EXPECT_EQ(U32(bytes, 0), 0x300u);
    EXPECT_EQ(U32(bytes, 4), 5080u);
    EXPECT_EQ(U16(bytes, 12), VT_BSTR);
    const uint32_t source = U32(bytes, 14);
    size_t at = 18 + source;
    EXPECT_EQ(U16(bytes, at), VT_BSTR);
    EXPECT_EQ(U32(bytes, at + 2), 2u * 2 + 2) << "DataURL \"ab\" with its NUL";
    at += 6 + 6;
    const uint16_t expected[5] = {0, 0, 0xFFFF, 0xFFFF, 0xFFFF}; // ViewOnly .. ShrinkToFit
    for (int i = 0; i < 5; ++i, at += 4) {
        EXPECT_EQ(U16(bytes, at), VT_BOOL);
        EXPECT_EQ(U16(bytes, at + 2), expected[i]) << "boolean " << i;
    }
    EXPECT_EQ(U32(bytes, at), bytes.size() - at - 4) << "the picture runs to the end";
    EXPECT_EQ(U32(bytes, at + 4), 0x9AC6CDD7u);

    // A new control loads it: the properties at once, the drawing when its window is made.
    Script again{NewControl()};
    IPersistStreamInit* load = As<IPersistStreamInit>(again.object, IID_IPersistStreamInit);
    ASSERT_EQ(load->Load(stream), S_OK);
    EXPECT_EQ(load->IsDirty(), S_FALSE);
    load->Release();
    VARIANT v;
    again.Get(L"DataEncoded", v);
    EXPECT_EQ(V_BOOL(&v), VARIANT_TRUE);
    IOleObject* shown = As<IOleObject>(again.object, IID_IOleObject);
    RECT r{420, 10, 540, 130};
    ASSERT_EQ(shown->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, 0, frame, &r), S_OK);
    Pump();
    Script objects{again.Object(L"Objects")};
    objects.Get(L"Formula", v);
    EXPECT_EQ(AsText(v), "C5H5N");
    VariantClear(&v);
    objects.object->Release();
    shown->Close(OLECLOSE_NOSAVE);
    shown->Release();
    again.object->Release();
    stream->Release();
}

TEST_F(ContainerSiteTest, AStorageKeepsTheStreamInContents) {
    ASSERT_EQ(Activate(), S_OK);
    ASSERT_EQ(PutMolfile("ethanol.mol"), S_OK);
    ILockBytes* bytes = nullptr;
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
    IStorage* storage = nullptr;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
              S_OK);
    IPersistStorage* persist = As<IPersistStorage>(control.object, IID_IPersistStorage);
    ASSERT_EQ(persist->Save(storage, FALSE), S_OK);
    persist->Release();
    IStream* contents = nullptr;
    ASSERT_EQ(storage->OpenStream(L"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &contents), S_OK);
    EXPECT_EQ(U32(StreamBytes(contents), 0), 0x300u);
    contents->Release();
    Script again{NewControl()};
    IPersistStorage* load = As<IPersistStorage>(again.object, IID_IPersistStorage);
    ASSERT_EQ(load->Load(storage), S_OK);
    load->Release();
    IOleObject* shown = As<IOleObject>(again.object, IID_IOleObject);
    RECT r{420, 10, 540, 130};
    ASSERT_EQ(shown->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, 0, frame, &r), S_OK);
    Script objects{again.Object(L"Objects")};
    VARIANT v;
    objects.Get(L"Formula", v);
    EXPECT_EQ(AsText(v), "C2H6O");
    VariantClear(&v);
    objects.object->Release();
    shown->Close(OLECLOSE_NOSAVE);
    shown->Release();
    again.object->Release();
    storage->Release();
    bytes->Release();
}

TEST_F(ContainerSiteTest, AStreamIsCheckedBeforeAnythingIsKept) {
    IPersistStreamInit* persist = As<IPersistStreamInit>(control.object, IID_IPersistStreamInit);
    struct Case {
        const char* what;
        std::string bytes;
        HRESULT status;
    };
    std::string noPicture = PropertiesStream(0x300, true);
    PutU32(noPicture, 0);
    std::string huge = PropertiesStream(0x300, false);
    PutU32(huge, 0xFFFFFFF0u);
    huge += "short";
    std::string object = PropertiesStream(0x300, false).substr(0, 12);
    PutU16(object, VT_DISPATCH);
    object += std::string(16, '\x11');
    std::string longText = PropertiesStream(0x300, false).substr(0, 12);
    PutU16(longText, VT_BSTR);
    PutU32(longText, 0x7FFFFFFEu);
    const Case cases[] = {
        {"picture length 0 loads the properties only", noPicture, S_OK},
        {"a picture longer than the stream is dropped", huge, S_OK},
        {"a newer version", PropertiesStream(0x301, false), E_FAIL},
        {"an object type, which would create any class", object, DISP_E_TYPEMISMATCH},
        {"a string length beyond the limit", longText, DISP_E_TYPEMISMATCH},
        {"a cut stream", PropertiesStream(0x300, false).substr(0, 20), E_FAIL},
    };
    for (const Case& c : cases) {
        IStream* stream = StreamOf(c.bytes);
        EXPECT_EQ(persist->Load(stream), c.status) << c.what;
        stream->Release();
    }
    VARIANT v;
    control.Get(L"DataEncoded", v);
    EXPECT_EQ(V_BOOL(&v), VARIANT_FALSE) << "the last sound stream set it false";
    persist->Release();
}

TEST_F(ContainerSiteTest, ASavedPictureTwiceAsWideIsCentredVertically) {
    std::string bytes = PropertiesStream(0x300, false);
    const std::string picture = WidePicture();
    PutU32(bytes, static_cast<uint32_t>(picture.size()));
    bytes += picture;
    IPersistStreamInit* persist = As<IPersistStreamInit>(control.object, IID_IPersistStreamInit);
    IStream* stream = StreamOf(bytes);
    ASSERT_EQ(persist->Load(stream), S_OK);
    stream->Release();
    persist->Release();
    const RECT ink = InkBox(DrawInto(control.object, 200, 200));
    EXPECT_EQ(ink.left, 0);
    EXPECT_EQ(ink.right, 200);
    EXPECT_NEAR(ink.top, 50, 1);
    EXPECT_NEAR(ink.bottom, 150, 1);
}

TEST_F(ContainerSiteTest, APropertyBagTakesParametersAsText) {
    Bag bag;
    bag.values[L"ViewOnly"] = Text("true");
    bag.values[L"DataURL"] = Text("data:chemical/x-daylight-smiles,CCO");
    IPersistPropertyBag* persist = As<IPersistPropertyBag>(control.object, IID_IPersistPropertyBag);
    ASSERT_EQ(persist->Load(&bag, nullptr), S_OK);
    VARIANT v;
    control.Get(L"ViewOnly", v);
    EXPECT_EQ(V_BOOL(&v), VARIANT_TRUE);
    bag.values[L"_Wnd"] = Long(0x1234);
    EXPECT_EQ(persist->Load(&bag, nullptr), DISP_E_TYPEMISMATCH) << "a window stored as a number";

    // The window of a control in a container that is not this one's: its page is not shown.
    ASSERT_EQ(Activate(), S_OK);
    ASSERT_EQ(PutMolfile("benzoic_acid.mol"), S_OK);
    wchar_t text[24];
    swprintf(text, 24, L"%08llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(ControlWindow())));
    Script other{NewControl()};
    IOleObject* otherObject = As<IOleObject>(other.object, IID_IOleObject);
    Site elsewhere{frame, RECT{420, 10, 540, 130}};
    otherObject->SetClientSite(&elsewhere);
    IPersistPropertyBag* otherBag = As<IPersistPropertyBag>(other.object, IID_IPersistPropertyBag);
    Bag page;
    VariantClear(&page.values[L"_Wnd"]);
    page.values[L"_Wnd"] = Text(std::string(text, text + wcslen(text)));
    ASSERT_EQ(otherBag->Load(&page, nullptr), S_OK);
    const RECT ink = InkBox(DrawInto(other.object, 200, 200));
    EXPECT_GE(ink.left, ink.right) << "nothing of the first control's page is drawn";
    otherBag->Release();
    otherObject->SetClientSite(nullptr);
    otherObject->Release();
    other.object->Release();
    Bag saved;
    ASSERT_EQ(persist->Save(&saved, TRUE, TRUE), S_OK);
    EXPECT_EQ(AsText(saved.values[L"_Wnd"]), std::string(text, text + wcslen(text))) << "its window, in hexadecimal";
    EXPECT_EQ(V_VT(&saved.values[L"_cx"]), VT_UI4);
    persist->Release();
}

// --- Addresses -------------------------------------------------------------------------------

TEST_F(ContainerSiteTest, SourceURLLoadsFileAndDataAddresses) {
    ASSERT_EQ(Activate(), S_OK);
    Connect(DIID_ISkelvaneEvents);
    ASSERT_EQ(PutMolfile("ethanol.mol"), S_OK);
    std::string address = "file:///" + FixturePath("benzoic_acid.mol");
    std::replace(address.begin(), address.end(), '\\', '/');
    ASSERT_EQ(control.Put(L"SourceURL", Text(address)), S_OK);
    EXPECT_EQ(Formula(), "C7H6O2") << "the page is replaced before the put returns";
    VARIANT v;
    control.Get(L"SourceURL", v);
    EXPECT_EQ(AsText(v), address);
    VariantClear(&v);
    EXPECT_EQ(control.Put(L"SourceURL", Text(address + ".missing")), S_OK);
    EXPECT_EQ(Formula(), "C7H6O2") << "an address that cannot be reached leaves the page";
    EXPECT_EQ(control.Put(L"SourceURL", Text("gopher://127.0.0.1:9/x.mol")), INET_E_UNKNOWN_PROTOCOL)
        << "a kind of address the control does not fetch";
    EXPECT_EQ(Formula(), "C7H6O2");
    ASSERT_EQ(control.Put(L"SourceURL", Text("data:chemical/x-daylight-smiles,c1ccncc1")), S_OK);
    EXPECT_EQ(Formula(), "C12H11NO2") << "the engine reads a data address itself: a molecule joins the page";
    PumpFor(250);
    EXPECT_EQ(sink.Count(5), 0u) << "loading an address is no change by the user";
}

// The addresses of a server on this machine: the server's MIME type decides what the data are,
// the address when it gives none; an error page or a server that cannot be reached changes
// nothing.
TEST_F(ContainerSiteTest, NetworkAddressesLoadWithTheServersType) {
    ASSERT_EQ(Activate(), S_OK);
    Connect(DIID_ISkelvaneEvents);
    // A page in the native format, taken from the control itself.
    ASSERT_EQ(PutMolfile("pyridine.mol"), S_OK);
    VARIANT v;
    ASSERT_EQ(control.Get(L"Data", v, {Text("chemical/x-svx")}), S_OK);
    ASSERT_EQ(V_VT(&v), VT_ARRAY | VT_UI1);
    void* raw = nullptr;
    ASSERT_EQ(SafeArrayAccessData(V_ARRAY(&v), &raw), S_OK);
    const std::string native(static_cast<const char*>(raw), V_ARRAY(&v)->rgsabound[0].cElements);
    SafeArrayUnaccessData(V_ARRAY(&v));
    VariantClear(&v);

    const std::string molfile = "chemical/x-mdl-molfile";
    LoopbackServer server({
        {"/structure", {200, molfile, ReadFixture("benzoic_acid.mol")}},  // the type only from the server
        {"/page", {200, "chemical/x-svx", native}},
        {"/untyped.mol", {200, "", ReadFixture("ethanol.mol")}},  // the type only from the address
        {"/gone.mol", {404, molfile, ReadFixture("pyridine.mol")}}, // an error, however it looks
        {"/added", {200, molfile, ReadFixture("ethanol.mol")}},
        {"/designed", {200, molfile, ReadFixture("ethanol.mol")}},
    });
    ASSERT_NE(server.Port(), 0);
    ASSERT_EQ(PutMolfile("ethanol.mol"), S_OK);

    ASSERT_EQ(control.Put(L"SourceURL", Text(server.Address("/structure"))), S_OK);
    EXPECT_EQ(Formula(), "C7H6O2") << "the page is replaced before the put returns";
    control.Get(L"SourceURL", v);
    EXPECT_EQ(AsText(v), server.Address("/structure"));
    VariantClear(&v);
    PumpFor(200);
    SaveScreenShot(frame, "container_network_source");

    EXPECT_EQ(control.Put(L"SourceURL", Text(server.Address("/gone.mol"))), S_OK);
    EXPECT_EQ(Formula(), "C7H6O2") << "the server's error page is not data";
    const std::string refused = "http://127.0.0.1:" + std::to_string(LoopbackServer::RefusingPort()) + "/x.mol";
    EXPECT_EQ(control.Put(L"SourceURL", Text(refused)), S_OK);
    EXPECT_EQ(Formula(), "C7H6O2") << "an address that cannot be reached leaves the page";

    ASSERT_EQ(control.Put(L"SourceURL", Text(server.Address("/page"))), S_OK);
    EXPECT_EQ(Formula(), "C5H5N") << "a native document served as such";
    ASSERT_EQ(control.Put(L"SourceURL", Text(server.Address("/untyped.mol"))), S_OK);
    EXPECT_EQ(Formula(), "C2H6O") << "no type from the server: the address names it";

    // A data address is imported into the page through the engine's stream.
    const long atoms = Count();
    ASSERT_EQ(control.Put(L"DataURL", Text(server.Address("/added"))), S_OK);
    EXPECT_EQ(Formula(), "C4H12O2") << "the served molecule beside the page's";
    EXPECT_EQ(Count(), 2 * atoms);
    ASSERT_EQ(control.Put(L"DataURL", Text(server.Address("/gone.mol"))), S_OK);
    EXPECT_EQ(Formula(), "C4H12O2") << "the error page adds nothing";

    // In design mode nothing is fetched, and the address still reads back.
    site.userMode = false;
    EXPECT_EQ(control.Put(L"SourceURL", Text(server.Address("/designed"))), S_OK);
    control.Get(L"SourceURL", v);
    EXPECT_EQ(AsText(v), server.Address("/designed"));
    VariantClear(&v);
    site.userMode = true;

    const std::vector<std::string> requests = server.Requests();
    EXPECT_NE(std::find(requests.begin(), requests.end(), "/structure"), requests.end());
    EXPECT_NE(std::find(requests.begin(), requests.end(), "/added"), requests.end());
    EXPECT_EQ(std::find(requests.begin(), requests.end(), "/designed"), requests.end()) << "nothing in design mode";
    PumpFor(250);
    EXPECT_EQ(sink.Count(5), 0u) << "loading an address is no change by the user";
}

// --- Data exchange ---------------------------------------------------------------------------

TEST_F(ContainerSiteTest, TheDataObjectExchangesTheWholePage) {
    ASSERT_EQ(Activate(), S_OK);
    ASSERT_EQ(PutMolfile("benzoic_acid.mol"), S_OK);
    IDataObject* data = As<IDataObject>(control.object, IID_IDataObject);
    ASSERT_NE(data, nullptr);
    const CLIPFORMAT svif = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Skelvane Interchange Format"));
    const CLIPFORMAT molfile = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("MDLCT"));
    FORMATETC format{svif, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    ASSERT_EQ(data->GetData(&format, &medium), S_OK) << "nothing is selected: the whole page";
    EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
    EXPECT_GT(GlobalSize(medium.hGlobal), 100u);
    ReleaseStgMedium(&medium);
    FORMATETC picture{CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
    EXPECT_EQ(data->GetData(&picture, &medium), DV_E_FORMATETC);
    EXPECT_EQ(data->DUnadvise(1), OLE_E_NOCONNECTION) << "no advice before the first DAdvise";

    // The molfile in the clipboard's line layout, in a file medium.
    FORMATETC mol{molfile, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    ASSERT_EQ(data->GetData(&mol, &medium), S_OK);
    std::string layout(static_cast<const char*>(GlobalLock(medium.hGlobal)), GlobalSize(medium.hGlobal));
    GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);
    ASSERT_EQ(PutMolfile("ethanol.mol"), S_OK);
    char folder[MAX_PATH], file[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    GetTempFileNameA(folder, "svm", 0, file);
    std::ofstream(file, std::ios::binary) << layout;
    wchar_t wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, file, -1, wide, MAX_PATH);
    STGMEDIUM named{};
    named.tymed = TYMED_FILE;
    named.lpszFileName = wide;
    FORMATETC fromFile{molfile, nullptr, DVASPECT_CONTENT, -1, TYMED_FILE};
    ASSERT_EQ(data->SetData(&fromFile, &named, FALSE), S_OK);
    EXPECT_EQ(Formula(), "C7H6O2");
    VARIANT modified;
    control.Get(L"Modified", modified);
    EXPECT_EQ(V_BOOL(&modified), VARIANT_FALSE);
    DeleteFileA(file);

    // Data that does not read leaves the page; a medium given with release is released also
    // for a format the program does not know.
    Counter owner;
    STGMEDIUM junk{};
    junk.tymed = TYMED_HGLOBAL;
    junk.hGlobal = GlobalAlloc(GMEM_MOVEABLE, 8);
    junk.pUnkForRelease = &owner;
    FORMATETC unknown{static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Nobody's Format")), nullptr,
                      DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(data->SetData(&unknown, &junk, TRUE), DV_E_FORMATETC);
    EXPECT_EQ(owner.releases, 1);
    STGMEDIUM bad{};
    bad.tymed = TYMED_HGLOBAL;
    bad.hGlobal = GlobalAlloc(GMEM_MOVEABLE, 8);
    EXPECT_EQ(data->SetData(&mol, &bad, TRUE), S_FALSE);
    EXPECT_EQ(Formula(), "C7H6O2") << "a failed read keeps the page";
    data->Release();
}

} // namespace
