// The program as the container of an object that its server activates in place: the frame the
// object gets (border space, status text, menus, its own lifetime) and the site's answer to
// whether the object may be activated in place.
#include "shell/tests/window/ContextWindowFixture.h"

#include <commctrl.h>
#include <ole2.h>

#include <string>
#include <vector>

#include "app/FrameState.h"
#include "shell/ContainerInPlace.h"

namespace {

using ctxwin::ContextWindowTest;

// The verbs an object lists.
class Verbs final : public IEnumOLEVERB {
public:
    explicit Verbs(std::vector<LONG> verbs) : verbs_(std::move(verbs)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IEnumOLEVERB) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE Next(ULONG count, OLEVERB* out, ULONG* fetched) override {
        ULONG n = 0;
        for (; n < count && at_ < verbs_.size(); ++n, ++at_) out[n] = OLEVERB{verbs_[at_], nullptr, 0, 0};
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reset() override {
        at_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumOLEVERB**) override { return E_NOTIMPL; }

private:
    std::vector<LONG> verbs_;
    size_t at_ = 0;
    ULONG refs_ = 1;
};

// An object of another program, as far as the site asks it: its verbs.
class ForeignObject final : public IOleObject {
public:
    explicit ForeignObject(std::vector<LONG> verbs) : verbs_(std::move(verbs)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IOleObject) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** out) override {
        *out = new Verbs(verbs_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Close(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DoVerb(LONG, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Update() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }
    ULONG refs = 1;

private:
    std::vector<LONG> verbs_;
};

// The embedded item holding the object, in the document's window.
class TestItem final : public OleInPlaceItem, public IUnknown {
public:
    TestItem(IOleObject* object, HWND window) : object_(object), window_(window) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    IUnknown* Identity() override { return this; }
    IOleObject* Object() override { return object_; }
    HWND DocumentWindow() override { return window_; }
    bool DocumentInPlaceActive() override { return inPlace; }
    void SetState(int32_t s) override { state = s; }
    RECT PixelBounds() override { return RECT{20, 30, 120, 90}; }
    void TakeBounds(const RECT& r) override { taken = r; }
    bool inPlace = false;
    int32_t state = 1;
    RECT taken{};
    ULONG refs = 1;

private:
    IOleObject* object_;
    HWND window_;
};

RECT ClientAreaInFrame() {
    RECT r{};
    GetWindowRect(App_MdiClient(), &r);
    MapWindowPoints(nullptr, App_FramePort()->window, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

} // namespace

// An object whose only verb is 1 opens in its own window; one with other verbs, or none listed,
// may be activated in place, but not while the program's own drawing is itself active in place.
TEST_F(ContextWindowTest, ContainerSiteAllowsInPlaceByTheObjectsVerbs) {
    Document* document = NewWindow();
    ASSERT_NE(document, nullptr);
    struct Row {
        std::vector<LONG> verbs;
        HRESULT answer;
    };
    for (const Row& row : {Row{{1}, S_FALSE}, Row{{}, S_OK}, Row{{0, 1}, S_OK}, Row{{0}, S_OK}}) {
        ForeignObject object(row.verbs);
        TestItem item(&object, document->Port()->window);
        VwOleIPSite site(&item);
        EXPECT_EQ(site.CanInPlaceActivate(), row.answer) << row.verbs.size();
        item.inPlace = true;
        EXPECT_EQ(site.CanInPlaceActivate(), S_FALSE) << "the drawing is itself active in place";
    }
    // The window context: the item's bounds grown by 3, the window's client area as the clip,
    // the main frame as an MDI frame; the frames are the site's from then on.
    ForeignObject object({0});
    TestItem item(&object, document->Port()->window);
    auto* site = new VwOleIPSite(&item);
    ASSERT_EQ(site->OnInPlaceActivate(), S_OK);
    EXPECT_EQ(item.state, 3);
    IOleInPlaceFrame* frame = nullptr;
    IOleInPlaceUIWindow* ui = nullptr;
    RECT position{}, clip{};
    OLEINPLACEFRAMEINFO info{};
    info.cb = sizeof info;
    ASSERT_EQ(site->GetWindowContext(&frame, &ui, &position, &clip, &info), S_OK);
    const RECT grown{17, 27, 123, 93};
    EXPECT_TRUE(EqualRect(&position, &grown));
    EXPECT_EQ(clip.left, 0);
    EXPECT_TRUE(info.fMDIApp);
    EXPECT_EQ(info.hwndFrame, App_FramePort()->window);
    HWND window = nullptr;
    frame->GetWindow(&window);
    EXPECT_EQ(window, App_FramePort()->window);
    ui->GetWindow(&window);
    EXPECT_EQ(window, document->Port()->window);
    RECT asked{5, 6, 70, 80};
    EXPECT_EQ(site->OnPosRectChange(&asked), S_OK);
    EXPECT_TRUE(EqualRect(&item.taken, &asked));
    frame->Release();
    ui->Release();
    delete site;
}

// The frame an object gets: border space moves the MDI client area in and back, status text
// shows in the status bar's simple mode, and its last release deletes it.
TEST_F(ContextWindowTest, ContainerFrameGivesBorderSpaceAndStatusText) {
    ASSERT_NE(App_MdiClient(), nullptr);
    BORDERWIDTHS border{};
    auto* frame = new VwOleInPlaceFrame(App_FramePort()->window, &border);
    frame->AddRef();
    const RECT before = ClientAreaInFrame();
    const BORDERWIDTHS widths{10, 20, 10, 20};
    ASSERT_EQ(frame->SetBorderSpace(&widths), S_OK);
    const RECT in = ClientAreaInFrame();
    EXPECT_EQ(in.left, before.left + 10);
    EXPECT_EQ(in.top, before.top + 20);
    EXPECT_EQ(in.right, before.right - 10);
    EXPECT_EQ(in.bottom, before.bottom - 20);
    ASSERT_EQ(frame->SetBorderSpace(nullptr), S_OK);
    const RECT back = ClientAreaInFrame();
    EXPECT_TRUE(EqualRect(&back, &before));

    if (HWND status = App_FrameStatusBar()) {
        ASSERT_EQ(frame->SetStatusText(L"Editing the chart"), S_OK);
        char text[128] = {};
        SendMessageA(status, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text)); // the simple part is part 0
        EXPECT_STREQ(text, "Editing the chart");
        ASSERT_EQ(frame->SetStatusText(L""), S_OK);
        EXPECT_TRUE(SendMessageA(status, SB_ISSIMPLE, 0, 0)) << "the status bar stays in simple mode";
        SendMessageA(status, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text)); // the simple part is part 0
        EXPECT_STREQ(text, "");
        SendMessageA(status, SB_SIMPLE, FALSE, 0);
    }
    EXPECT_EQ(frame->Release(), 0u);
}
