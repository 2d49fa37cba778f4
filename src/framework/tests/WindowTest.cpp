// The window layer inside a stand-in MDI frame: cascading document windows, kinds, finding
// windows, titles, front and next, and invalidation through the port origin.
#include "framework/AppFrame.h"
#include "framework/Control.h"
#include "framework/PortDraw.h"
#include "framework/Window.h"

#include <gtest/gtest.h>

namespace {

// The shell's window procedures, reduced to what the window layer relies on.
LRESULT CALLBACK DocumentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_CREATE arrives before the creating call returns, so the port already knows its window
    // when later creation messages come in.
    if (message == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // For an MDI child the create parameter is the MDICREATESTRUCT, and the port travels in
        // that structure's lParam.
        const auto* mdi = static_cast<const MDICREATESTRUCTA*>(create->lpCreateParams);
        if (auto* port = reinterpret_cast<VwPort*>(mdi->lParam)) port->window = window;
    }
    return DefMDIChildProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The client is looked up at each message because the frame is created, and receives messages,
    // before the client exists.
    return DefFrameProcA(window, App_MdiClient(), message, wParam, lParam);
}

// Gives each test a fresh frame port over a frame and MDI client that the whole suite shares. The
// window classes are registered once, and a test has to dispose of the windows it makes.
class MdiFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        HINSTANCE instance = GetModuleHandleA(nullptr);
        // One structure serves all four classes: RegisterClassA copies it, so only the fields that
        // differ are changed between calls.
        WNDCLASSA wc{};
        wc.hInstance = instance;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpfnWndProc = DocumentProc;
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpszClassName = kDocumentWindowClass;
        RegisterClassA(&wc);
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = kInvisibleWindowClass;
        RegisterClassA(&wc);
        wc.lpszClassName = kMessageWindowClass;
        RegisterClassA(&wc);
        wc.lpfnWndProc = FrameProc;
        wc.lpszClassName = "SkelvaneTestFrame";
        RegisterClassA(&wc);
    }

    static void TearDownTestSuite() {
        // Destroying the frame destroys the MDI client, its child, as well, so both handles are
        // cleared together.
        if (frameWindow) DestroyWindow(frameWindow);
        frameWindow = client = nullptr;
    }

    // One shown frame for the suite: showing a top-level window is slow under a bare X server.
    void SetUp() override {
        if (!frameWindow) {
            frameWindow = CreateWindowA("SkelvaneTestFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                        800, 600, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
            ASSERT_NE(frameWindow, nullptr);
            CLIENTCREATESTRUCT ccs{};
            client = CreateWindowA("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 780,
                                   540, frameWindow, nullptr, GetModuleHandleA(nullptr), &ccs);
            ASSERT_NE(client, nullptr);
        }
        framePort = new VwPort;
        framePort->window = frameWindow;
        // The window layer finds the frame and the client through these globals, so they must be
        // set before a test calls Wind_New.
        App_SetFramePort(framePort);
        App_SetMdiClient(client);
    }

    void TearDown() override {
        App_SetMdiClient(nullptr);
        App_SetFramePort(nullptr);
        // The frame window outlives the test, so the port lets go of the handle before it is
        // deleted.
        framePort->window = nullptr;
        delete framePort;
        // A leftover child would also shift the next test's first document, since documents
        // cascade from the topmost child.
        ASSERT_EQ(GetWindow(client, GW_CHILD), nullptr) << "every test disposes of its windows";
    }

    // The outer top left corner of the child, borders included, in the parent's client
    // coordinates.
    static POINT ClientPositionOf(HWND child, HWND parent) {
        RECT r{};
        GetWindowRect(child, &r);
        POINT p{r.left, r.top};
        ScreenToClient(parent, &p);
        return p;
    }

    static HWND frameWindow;
    static HWND client;
    VwPort* framePort = nullptr;
};

HWND MdiFrameTest::frameWindow = nullptr;
HWND MdiFrameTest::client = nullptr;

TEST_F(MdiFrameTest, DocumentWindowsCascadeFromTheTopmostChild) {
    // ShortRect lists top, left, bottom, right, so this asks for 200 high and 300 wide.
    VwPort* first = Wind_New(ShortRect{0, 0, 200, 300}, "First", true, nullptr, kWindowDocument, 7);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowKind, kWindowDocument);
    EXPECT_EQ(first->refCon, 7u);
    EXPECT_TRUE(Port_IsValid(first));
    const POINT at = ClientPositionOf(first->window, client);
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 0);

    // Takes the first window's client corner through screen coordinates into the MDI client's. It
    // lies inside the border and below the caption, which is the step of the cascade.
    POINT origin{0, 0};
    ClientToScreen(first->window, &origin);
    ScreenToClient(client, &origin);
    VwPort* second = Wind_New(ShortRect{0, 0, 200, 300}, "Second", true, nullptr, kWindowDocument, 0);
    ASSERT_NE(second, nullptr);
    const POINT next = ClientPositionOf(second->window, client);
    EXPECT_EQ(next.x, origin.x) << "at the first window's client origin";
    EXPECT_EQ(next.y, origin.y);

    EXPECT_EQ(Wind_Front(), second);
    EXPECT_EQ(Wind_Next(second), first);
    // The first window is at the back, so nothing follows it.
    EXPECT_EQ(Wind_Next(first), nullptr);
    EXPECT_EQ(Wind_GetTitle(second), "Second");
    Wind_Dispose(second);
    // Wind_Dispose clears the caller's variable too, so the old pointer can't be used by mistake.
    EXPECT_EQ(second, nullptr);
    Wind_Dispose(first);
}

TEST_F(MdiFrameTest, LargeDocumentIsCutToTheClient) {
    VwPort* big = Wind_New(ShortRect{0, 0, 3000, 3000}, "Big", true, nullptr, kWindowDocument, 0);
    ASSERT_NE(big, nullptr);
    RECT r{}, c{};
    GetWindowRect(big->window, &r);
    GetClientRect(client, &c);
    // A size beyond the client is cut to the client less 64 each way: a client area of 780 by 540
    // gives 716 by 476.
    EXPECT_EQ(r.right - r.left, c.right - 64);
    EXPECT_EQ(r.bottom - r.top, c.bottom - 64);
    Wind_Dispose(big);
}

TEST_F(MdiFrameTest, InvalidKindsMakeNothing) {
    // Counted beforehand, so that a refused kind which still left a port behind would show.
    const size_t ports = Port_LiveCount();
    for (int16_t kind : {int16_t{13}, int16_t{15}}) {
        EXPECT_EQ(Wind_New(ShortRect{0, 0, 50, 50}, "x", true, nullptr, kind, 0), nullptr) << "kind " << kind;
        EXPECT_EQ(Port_LiveCount(), ports) << "kind " << kind;
    }
}

TEST_F(MdiFrameTest, FindWindowOverTheClientBackground) {
    RECT c{};
    GetClientRect(client, &c);
    // Five pixels in from the bottom right corner, where no document lies; FindWindow wants it in
    // screen coordinates.
    POINT p{c.right - 5, c.bottom - 5};
    ClientToScreen(client, &p);
    // Starts non-null, so the null below shows that the call itself cleared it.
    VwPort* found = framePort;
    // ShortPoint takes the vertical coordinate first. Over the bare background the answer is 3,
    // with no port.
    EXPECT_EQ(Wind_FindWindow(ShortPoint{static_cast<int16_t>(p.y), static_cast<int16_t>(p.x)}, found), 3);
    EXPECT_EQ(found, nullptr);
}

TEST_F(MdiFrameTest, InvisibleAndMessageWindows) {
    VwPort* invisible =
        Wind_New(ShortRect{10, 10, 50, 60}, "Hidden title", false, nullptr, kWindowInvisible, 0);
    ASSERT_NE(invisible, nullptr);
    EXPECT_EQ(Wind_GetTitle(invisible), "") << "an invisible window has no title";
    EXPECT_FALSE(Wind_IsVisible(invisible));
    VwPort* message = Wind_New(ShortRect{10, 10, 50, 60}, "Note", false, framePort, kWindowMessage, 0);
    ASSERT_NE(message, nullptr);
    // The port passed as the parent becomes the owner of the message window.
    EXPECT_EQ(GetWindow(message->window, GW_OWNER), frameWindow);
    RECT client{};
    GetClientRect(message->window, &client);
    // 60 - 10 gives the width 50 and 50 - 10 the height 40; borders come on top of that.
    EXPECT_EQ(client.right, 50) << "content of the bounds' width";
    EXPECT_EQ(client.bottom, 40);
    EXPECT_EQ(Wind_GetTopLevel(message), message->window);
    Wind_Dispose(message);
    Wind_Dispose(invisible);
}

TEST_F(MdiFrameTest, InvalRgnGoesThroughTheOrigin) {
    VwPort* doc = Wind_New(ShortRect{0, 0, 300, 300}, "Doc", true, nullptr, kWindowDocument, 0);
    ASSERT_NE(doc, nullptr);
    // Paints and validates first, so the update rectangle read below comes from Port_InvalRgn
    // alone.
    UpdateWindow(doc->window);
    ValidateRect(doc->window, nullptr);
    // Local row 100 now sits at the window's top edge, so the region's top of 120 lands on 120 -
    // 100 = 20, while the columns stay.
    Port_SetOrigin(doc, 0, 100);
    HRGN local = CreateRectRgn(10, 120, 20, 130);
    Port_InvalRgn(doc, local);
    RECT update{};
    GetUpdateRect(doc->window, &update, FALSE);
    EXPECT_EQ(update.top, 20) << "100 pixels higher in the window";
    EXPECT_EQ(update.left, 10);
    RECT box{};
    // Any shift into window coordinates must not be left in the region, which the caller still
    // owns.
    GetRgnBox(local, &box);
    EXPECT_EQ(box.top, 120) << "the caller's region is unchanged";
    DeleteObject(local);
    Wind_Dispose(doc);
}

TEST_F(MdiFrameTest, DisposingADocumentDisposesTheControlsInIt) {
    const size_t ports = Port_LiveCount();
    VwPort* doc = Wind_New(ShortRect{0, 0, 200, 300}, "Doc", true, nullptr, kWindowDocument, 0);
    ASSERT_NE(doc, nullptr);
    // The document takes over the control, so the test never deletes it; Wind_Dispose does so with
    // the document.
    auto* bar = new VwControl(doc, Rect{0, 0, 100, 16}, true, kControlScrollBarKind, nullptr, -1);
    // Kept aside because the control is gone by the time the handle is checked.
    HWND barWindow = bar->window;
    ASSERT_NE(barWindow, nullptr);
    // One port for the document and one for the scroll bar.
    EXPECT_EQ(Port_LiveCount(), ports + 2);
    Wind_Dispose(doc);
    EXPECT_EQ(Port_LiveCount(), ports) << "no port left behind";
    EXPECT_FALSE(IsWindow(barWindow));
}

TEST_F(MdiFrameTest, SizeAndPositionOfPopups) {
    VwPort* popup = Wind_New(ShortRect{10, 10, 50, 60}, "Popup", false, nullptr, kWindowMessage, 0);
    ASSERT_NE(popup, nullptr);
    // Sets the client area, not the outer size, which is why GetClientRect is the measure here.
    Wind_SetContentSize(popup, 200, 100);
    RECT client{};
    GetClientRect(popup->window, &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 100);
    // For a popup the position is that of the outer corner on the screen, hence GetWindowRect
    // below.
    Wind_MoveTo(popup, 30, 40, true);
    RECT outer{};
    GetWindowRect(popup->window, &outer);
    EXPECT_EQ(outer.left, 30);
    EXPECT_EQ(outer.top, 40);
    Wind_Dispose(popup);
}

TEST_F(MdiFrameTest, PaletteAreaIsTheClientOnScreen) {
    ShortRect area;
    Screen_GetPaletteArea(area, false);
    RECT c{};
    GetClientRect(client, &c);
    POINT tl{0, 0};
    ClientToScreen(client, &tl);
    EXPECT_EQ(area.left, tl.x);
    EXPECT_EQ(area.top, tl.y);
    // Right and bottom are exclusive edges: the corner plus the client's size.
    EXPECT_EQ(area.right, tl.x + c.right);
    EXPECT_EQ(area.bottom, tl.y + c.bottom);
}

TEST(WindowLayer, MainWindowHiddenWithoutAFrame) {
    App_SetFramePort(nullptr);
    EXPECT_TRUE(App_IsMainWindowHidden());
    // Handle 1 names no real window; being non-null is enough for the answer.
    App_SetHostWindow(reinterpret_cast<HWND>(1));
    EXPECT_FALSE(App_IsMainWindowHidden()) << "a host window counts as shown";
    // The setting is global, so it is cleared for the tests that follow.
    App_SetHostWindow(nullptr);
}

} // namespace
