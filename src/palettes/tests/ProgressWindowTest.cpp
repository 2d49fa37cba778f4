// The progress window under a fake clock: when it appears (after a second, and only while less
// than two thirds are done), what it shows, the Cancel button, nested work and the end. Its pixels
// are saved under the build folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "core/host/host.h"
#include "framework/AppFrame.h"
#include "framework/tests/WindowShot.h"
#include "app/ProgressWindow.h"

namespace {

void PumpProgress() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

class ProgressWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        App_SetInstance(GetModuleHandleA(nullptr));
        host::SetFakeClock(100000, 0);
        host::SetFakeSleep(true);
    }
    void TearDown() override {
        while (Progress_Window()) Progress_End(noErr);
        host::UseRealClock();
    }
    static void Seconds(double s) { host::AdvanceFakeClock(static_cast<uint32_t>(s * 1000)); }
    static HWND Item(int16_t id) { return GetDlgItem(Progress_Window(), id); }
    static bool Shown() { return Progress_Window() && IsWindowVisible(Progress_Window()); }
    static int BarHigh() { return static_cast<int>(SendMessageA(Item(kItemProgressBar), PBM_GETRANGE, FALSE, 0)); }
    static int BarLow() { return static_cast<int>(SendMessageA(Item(kItemProgressBar), PBM_GETRANGE, TRUE, 0)); }
    static int BarPosition() { return static_cast<int>(SendMessageA(Item(kItemProgressBar), PBM_GETPOS, 0, 0)); }
};

TEST_F(ProgressWindowTest, AppearsOnlyForWorkThatLastsAndIsFarFromDone) {
    struct Case {
        const char* label;
        int32_t before, after; // done before the second has passed, and at the first step after it
        bool shown;
    };
    const Case cases[] = {
        {"short work", 100, 0, false},
        {"70 of 100 after a second", 0, 70, false},
        {"66 of 100 after a second", 10, 56, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(Progress_Begin("Saving...", 100, 1), noErr);
        ASSERT_NE(Progress_Window(), nullptr);
        EXPECT_EQ(Progress_Step(c.before), noErr);
        EXPECT_FALSE(Shown()) << "nothing within the first second";
        Seconds(1.1);
        EXPECT_EQ(Progress_Step(c.after), noErr);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Progress_End(-43), -43) << "the status passes through";
        EXPECT_EQ(Progress_Window(), nullptr);
    }
    EXPECT_EQ(Progress_Step(5), noErr) << "a step with no window";
    EXPECT_EQ(Progress_End(noErr), noErr);
}

TEST_F(ProgressWindowTest, ShowsItsTextBarAndCancel) {
    ASSERT_EQ(Progress_Begin("Saving...", 200, 1), noErr);
    Progress_SetPlacement(Point{140, 120});
    Progress_Step(20);
    Seconds(1.5);
    ASSERT_EQ(Progress_Step(30), noErr);
    ASSERT_TRUE(Shown());
    char text[64] = {};
    GetDlgItemTextA(Progress_Window(), kItemProgressText, text, sizeof text);
    EXPECT_STREQ(text, "Saving...");
    EXPECT_EQ(BarLow(), 50) << "the bar starts where the work was when it appeared";
    EXPECT_EQ(BarHigh(), 200);
    EXPECT_EQ(BarPosition(), 50);
    EXPECT_TRUE(IsWindowVisible(Item(kItemProgressCancel)));
    RECT r;
    GetWindowRect(Progress_Window(), &r);
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.top, 140);

    // Updates come at most every ten ticks; nested work adds to the total.
    Progress_Step(10);
    EXPECT_EQ(BarPosition(), 50);
    Seconds(0.2);
    Progress_Step(0);
    EXPECT_EQ(BarPosition(), 60);
    ASSERT_EQ(Progress_Begin("Reading...", 100, 1), noErr);
    EXPECT_EQ(BarHigh(), 300);
    Progress_SetTotal(600);
    Progress_ForceUpdate();
    Progress_Step(0);
    EXPECT_EQ(BarPosition(), 120) << "the work done scales with a new total";
    Progress_Step(200);
    Seconds(0.2);
    Progress_Step(0);
    EXPECT_EQ(BarPosition(), 320);
    PumpProgress();
    ASSERT_TRUE(Window_SavePng(Window_CapturePixels(Progress_Window()), SKELVANE_PALETTES_SHOTS, "progress-saving"));

    // Cancel: the next step answers -128.
    SendMessageA(Item(kItemProgressCancel), BM_CLICK, 0, 0);
    PumpProgress();
    EXPECT_EQ(Progress_Step(1), userCanceledErr);
    EXPECT_EQ(Progress_End(userCanceledErr), userCanceledErr);
    EXPECT_EQ(Progress_Window(), nullptr) << "one end closes the nested work too";
}

// Totals far above 16 bits (object counts, bytes read): the bar's range does not wrap, and a new
// total rescales the work done without overflowing 32 bits.
TEST_F(ProgressWindowTest, LargeTotalsNeitherWrapNorOverflow) {
    ASSERT_EQ(Progress_Begin("Reading...", 400000, 1), noErr);
    Progress_Step(100000);
    Seconds(1.5);
    Progress_Step(0);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(BarLow(), 100000);
    EXPECT_EQ(BarHigh(), 400000);
    EXPECT_EQ(BarPosition(), 100000);
    Progress_Step(200000);
    Progress_SetTotal(900000); // 300000 x 900000 needs more than 32 bits
    Progress_ForceUpdate();
    Progress_Step(0);
    EXPECT_EQ(BarHigh(), 900000);
    EXPECT_EQ(BarPosition(), 675000);
    ASSERT_EQ(Progress_Begin("Reading...", 2000000000, 1), noErr);
    Progress_Begin("Reading...", 2000000000, 1);
    EXPECT_EQ(BarHigh(), INT32_MAX) << "nested totals stop at the largest count";
}

TEST_F(ProgressWindowTest, WithoutCancelTheBarTakesItsPlace) {
    ASSERT_EQ(Progress_Begin("Cutting...", 100, 0), noErr);
    Seconds(2);
    Progress_Step(1);
    ASSERT_TRUE(Shown());
    EXPECT_FALSE(IsWindowVisible(Item(kItemProgressCancel)));
    RECT bar, button;
    GetWindowRect(Item(kItemProgressBar), &bar);
    GetWindowRect(Item(kItemProgressCancel), &button);
    EXPECT_EQ(bar.right, button.right);
    // Suppressed, no window opens.
    Progress_End(noErr);
    Progress_Suppress(true);
    EXPECT_EQ(Progress_Begin("Cutting...", 100, 0), noErr);
    EXPECT_EQ(Progress_Window(), nullptr);
    Progress_Suppress(false);
}

} // namespace
