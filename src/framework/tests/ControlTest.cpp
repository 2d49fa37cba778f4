// Scroll-bar controls and cursors.
#include "framework/AppFrame.h"
#include "framework/Control.h"
#include "framework/Cursor.h"
#include "framework/TestSeams.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives each test a real top-level window to own the controls. The action is a plain static
// function without a context argument, so the parts it receives are gathered in a static vector.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "SkelvaneControlTestOwner";
        // The class stays registered between tests, so later registrations fail harmlessly and the
        // result is ignored; the check on the window below is what counts.
        RegisterClassA(&wc);
        owner.window = CreateWindowA(wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr,
                                     nullptr, wc.hInstance, nullptr);
        ASSERT_NE(owner.window, nullptr);
        // The vector outlives the fixture object, so parts left by an earlier test must be dropped
        // here.
        parts.clear();
    }
    void TearDown() override {
        // The handle is copied first, so that DestroyWindow does not depend on what owner.window
        // holds after the detach.
        HWND w = owner.window;
        owner.DetachWindow();
        DestroyWindow(w);
    }
    static void Action(VwControl*, int16_t part) { parts.push_back(part); }

    VwPort owner;
    static std::vector<int16_t> parts;
};

std::vector<int16_t> ControlTest::parts;

TEST_F(ControlTest, DirectionFromVariantAndShape) {
    // Variant -1 lets the shape decide: taller than wide is vertical, and a square counts as
    // horizontal. Variants 33 and 34 override the shape. Bounds are top, left, bottom, right, so
    // {0, 0, 100, 16} is the tall one.
    struct Case {
        const char* name;
        Rect bounds;
        int32_t variant;
        int32_t type;
    } cases[] = {
        {"square, by shape", {0, 0, 20, 20}, -1, kControlHScrollBar},
        {"tall, by shape", {0, 0, 100, 16}, -1, kControlVScrollBar},
        {"wide but asked vertical", {0, 0, 16, 100}, 34, kControlVScrollBar},
        {"tall but asked horizontal", {0, 0, 100, 16}, 33, kControlHScrollBar},
    };
    for (const auto& c : cases) {
        VwControl control(&owner, c.bounds, true, kControlScrollBarKind, Action, c.variant);
        EXPECT_EQ(control.controlType, c.type) << c.name;
        EXPECT_EQ(control.tag, kPortTagOwned) << c.name;
        const LONG style = GetWindowLongA(control.window, GWL_STYLE);
        // SBS_HORZ is zero, so only the vertical bit can be tested.
        EXPECT_EQ((style & SBS_VERT) != 0, c.type == kControlVScrollBar) << c.name;
    }
    VwControl other(&owner, Rect{0, 0, 10, 10}, true, 17, Action, -1);
    EXPECT_EQ(other.window, nullptr) << "only scroll bars are made";
    EXPECT_EQ(other.GetValue(), 0);
}

TEST_F(ControlTest, ScrollCodesReachTheActionAsParts) {
    VwControl bar(&owner, Rect{0, 0, 16, 200}, true, kControlScrollBarKind, Action, -1);
    // The range comes first so that 50 lies inside it when the value is set.
    bar.SetRange(0, 100);
    bar.SetValue(50);
    // Position 70 is passed with each code but matters only to the thumb. The six codes give five
    // parts: 20 and 21 for lines, 22 and 23 for pages, 129 for the thumb.
    for (int code : {SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_THUMBPOSITION, SB_ENDSCROLL})
        VwControl::HandleScroll(bar.window, code, 70);
    EXPECT_EQ(parts, (std::vector<int16_t>{20, 21, 22, 23, 129})) << "SB_ENDSCROLL calls no action";
    EXPECT_EQ(bar.GetValue(), 70) << "thumb position set";
    VwControl::HandleScroll(bar.window, SB_TOP, 0);
    EXPECT_EQ(bar.GetValue(), 0);
    VwControl::HandleScroll(bar.window, SB_BOTTOM, 0);
    EXPECT_EQ(bar.GetValue(), 100);
    // Only the upper end changes; the minimum of 0 set by SetRange must survive.
    bar.SetMax(60);
    int32_t lo = -1, hi = -1;
    bar.GetRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 60);
}

TEST_F(ControlTest, HiliteAndBounds) {
    VwControl bar(&owner, Rect{10, 20, 26, 220}, true, kControlScrollBarKind, nullptr, -1);
    bar.Hilite(255);
    EXPECT_EQ(bar.GetHilite(), 255);
    bar.Hilite(0);
    EXPECT_EQ(bar.GetHilite(), 0);
    EXPECT_EQ(bar.GetBounds(), (Rect{10, 20, 26, 220}));
    // The horizontal position comes first: -5 becomes 0 and 40 is the new top. The size of 16 by
    // 200 is kept, which gives {40, 0, 56, 200}.
    bar.MoveTo(-5, 40, false);
    EXPECT_EQ(bar.GetBounds(), (Rect{40, 0, 56, 200})) << "negative positions become 0";
    EXPECT_EQ(bar.TestControl(Point{}), 129);
    VwControl::HandleScroll(bar.window, SB_LINEUP, 0); // no action: traced, nothing else
    EXPECT_TRUE(parts.empty());
}

// A "CURS" resource with a black square and its hot spot at (3, 5).
bool TestCursor(int16_t id, std::vector<uint8_t>& out) {
    if (id != 300) return false;
    out.assign(68, 0);
    // Sets the first eight bytes of the image and of the mask, which starts at offset 32. With two
    // bytes to a row, that is four full rows of 16 pixels.
    for (int i = 0; i < 8; ++i)
        out[static_cast<size_t>(i)] = out[static_cast<size_t>(32 + i)] = 0xFF;
    // The hot spot is two big-endian 16-bit numbers, vertical first, so each value goes into the
    // second byte of its pair.
    out[65] = 5;
    out[67] = 3;
    return true;
}

int loaderCalls = 0;
bool CountingLoader(int16_t id, std::vector<uint8_t>& out) {
    ++loaderCalls;
    return TestCursor(id, out);
}

TEST(Cursors, CursResourceIsConvertedOnce) {
    Cursor_SetResourceLoader(CountingLoader);
    // Counting starts after the loader is installed, so only loads caused by the calls below are
    // counted.
    loaderCalls = 0;
    HCURSOR first = Cursor_Set(300);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Cursor_Set(300), first) << "the cached cursor the second time";
    EXPECT_EQ(loaderCalls, 1);
    EXPECT_EQ(Cursor_LastId(), 300);
    EXPECT_EQ(Cursor_Set(301), nullptr) << "missing resource";
    EXPECT_EQ(Cursor_LastId(), 301) << "remembered all the same";
    // Emptying the cache keeps the cursor made here from answering a later test that asks for 300.
    Cursor_DisposeCache();
    Cursor_SetResourceLoader(nullptr);
}

TEST(Cursors, BusyMakesEveryCursorTheWaitCursor) {
    UiRecorder recorder;
    ScopedUiRecorder scope(recorder);
    EXPECT_EQ(Cursor_Set(kCursorWait), LoadCursorA(nullptr, IDC_WAIT));
    App_SetBusyCursorQuery([] { return true; });
    EXPECT_EQ(Cursor_Set(kCursorIBeam), LoadCursorA(nullptr, IDC_WAIT));
    EXPECT_EQ(Cursor_LastId(), kCursorWait);
    // The query is global: left in place, it would turn the arrow below, and cursors set by later
    // tests, into the wait cursor.
    App_SetBusyCursorQuery(nullptr);
    Cursor_Set(kCursorArrow);
    // One event for each Cursor_Set call: wait, the I-beam that became wait, and the arrow.
    ASSERT_EQ(recorder.Count(UiEvent::kCursor), 3u);
    EXPECT_EQ(recorder.events.back().value, kCursorArrow) << "cursor changes are recorded";
}

} // namespace
