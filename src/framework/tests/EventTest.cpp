// Mouse and key tracking fed by a scripted event source, and the recorder of beeps and boxes.
#include "framework/AppFrame.h"
#include "framework/Event.h"
#include "framework/TestSeams.h"
#include "framework/ToolboxShims.h"
#include "framework/portable/InputCodes.h"
#include "framework/portable/TickCount.h"

#include "core/host/host.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives a test a hidden window attached to a port, and a script whose clock starts at 1000 ms. The
// script's messages reach the Event_ functions only while a ScopedEventSource is alive, so the
// tests open one before anything else.
class EventTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "SkelvaneEventTestWindow";
        // From the second test on in one process the class is already registered and this call
        // fails. The result is ignored because CreateWindowA needs just the class name to exist.
        RegisterClassA(&wc);
        // A popup without caption or border, so its client area starts at screen (100, 100) and
        // Screen(5, 5) is (105, 105).
        port.window = CreateWindowA(wc.lpszClassName, "", WS_POPUP, 100, 100, 200, 200, nullptr, nullptr,
                                    wc.hInstance, nullptr);
        ASSERT_NE(port.window, nullptr);
    }
    void TearDown() override {
        // Read before DetachWindow, after which the port no longer holds the handle that
        // DestroyWindow needs.
        HWND w = port.window;
        port.DetachWindow();
        DestroyWindow(w);
    }
    // Takes the horizontal value first, while the toolbox Point has the vertical one first:
    // Screen(20, 15) comes back as Point{15, 20}.
    POINT Screen(int32_t h, int32_t v) {
        POINT p{h, v};
        ClientToScreen(port.window, &p);
        return p;
    }
    VwPort port;
    ScriptedEventSource script{1000, 10};
};

TEST_F(EventTest, StillDownEndsWhenAReleaseIsQueued) {
    ScopedEventSource scope(script);
    EXPECT_FALSE(Event_StillDown()) << "no capture";
    Event_Capture(&port);
    EXPECT_TRUE(Event_StillDown());
    script.Post(WM_LBUTTONUP, port.window, Screen(5, 5));
    EXPECT_FALSE(Event_StillDown()) << "a queued release, before it is handled";
    // The capture is already over here, although the release is still in the queue for whoever
    // handles it.
    EXPECT_EQ(Event_CapturedPort(), nullptr);
    EXPECT_EQ(script.Pending(), 1u) << "looked at, not removed";
}

TEST_F(EventTest, DetachingTheCapturedPortEndsTheCapture) {
    ScopedEventSource scope(script);
    Event_Capture(&port);
    EXPECT_EQ(GetCapture(), port.window);
    // Kept because detaching clears the port's handle, and both the check below and TearDown still
    // need it.
    HWND window = port.window;
    port.DetachWindow();
    EXPECT_EQ(Event_CapturedPort(), nullptr);
    EXPECT_FALSE(Event_StillDown());
    EXPECT_NE(GetCapture(), window);
    port.window = window; // for the fixture's clean-up
}

TEST_F(EventTest, ScriptedDragIsSeenPointByPointAndEnds) {
    ScopedEventSource scope(script);
    script.ScriptDrag({Screen(10, 10), Screen(20, 15), Screen(30, 20)}, port.window);
    Event_Capture(&port);
    std::vector<Point> seen;
    // The bound of 10 keeps a drag that fails to end from hanging the test. Three scripted points
    // should give three passes, with the fourth Event_StillDown answering false.
    while (Event_StillDown() && seen.size() < 10) {
        Point p;
        seen.push_back(Port_GetMouse(&port, p));
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], (Point{15, 20}));
    EXPECT_EQ(seen[2], (Point{20, 30}));
    EXPECT_EQ(Event_CapturedPort(), nullptr) << "the release ended the drag";
}

TEST_F(EventTest, DoubleClickWithinTimeAndDistance) {
    ScopedEventSource scope(script);
    // The time of the first press. The second comes at 1200, 200 ms later and one pixel to the
    // right, so it belongs to the same series.
    script.SetMessageTime(1000);
    script.SetCursorPos(Screen(10, 10));
    script.Post(WM_LBUTTONUP, port.window, Screen(10, 10), 1050);
    script.Post(WM_LBUTTONDOWN, port.window, Screen(11, 10), 1200);
    script.Post(WM_LBUTTONUP, port.window, Screen(11, 10), 1250);
    Event_Capture(&port);
    int16_t count = 0;
    bool stillDown = true;
    Event_CountClicks(&port, Point{10, 10}, count, stillDown);
    EXPECT_EQ(count, 1) << "one more press after the first";
    EXPECT_FALSE(stillDown);
    EXPECT_EQ(Event_CapturedPort(), nullptr) << "button up: capture released";
    // The wait runs from the last press, not the first: after the press at 1200 a full
    // double-click time must pass before the count is final.
    EXPECT_GT(script.Now(), 1200u + script.DoubleClickTime()) << "waited out the double-click time";
}

TEST_F(EventTest, ClickCountingStopsWhenTheMouseMovesAway) {
    ScopedEventSource scope(script);
    script.SetCursorPos(Screen(10, 10));
    // The move goes 50 pixels from the start and ends the counting. It is taken from the queue,
    // but the press at 1020 stays there, which leaves one message pending.
    script.Post(WM_MOUSEMOVE, port.window, Screen(60, 10), 1010);
    script.Post(WM_LBUTTONDOWN, port.window, Screen(60, 10), 1020);
    int16_t count = 0;
    // Starts false so that the true expected below must have been written by the call.
    bool stillDown = false;
    Event_CountClicks(&port, Point{10, 10}, count, stillDown);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(stillDown);
    EXPECT_EQ(script.Pending(), 1u) << "the later press is left for the caller";
}

TEST_F(EventTest, KeysButtonsAndPendingEvents) {
    ScopedEventSource scope(script);
    script.SetKeyDown(VK_SHIFT, true);
    EXPECT_TRUE(Event_IsKeyDown(19)) << "shift";
    EXPECT_FALSE(Event_IsKeyDown(18)) << "control";
    EXPECT_FALSE(Event_Button());
    // The right button alone counts as a pressed button.
    script.SetKeyDown(VK_RBUTTON, true);
    EXPECT_TRUE(Event_Button());

    EXPECT_FALSE(Event_IsPending(-1));
    script.Post(WM_KEYDOWN, port.window);
    struct Case {
        int32_t mask;
        bool pending;
    } cases[] = {{8, true}, {16, true}, {32, true}, {2, false}, {4, false}, {1, false}, {-1, true}};
    for (const auto& c : cases)
        EXPECT_EQ(Event_IsPending(c.mask), c.pending) << "mask " << c.mask;

    EXPECT_FALSE(Event_Avail()) << "no frame window";
    App_SetFramePort(&port);
    EXPECT_TRUE(Event_Avail());
    // The frame port is program-wide while this port dies with the fixture, so it must not stay
    // registered.
    App_SetFramePort(nullptr);
}

TEST_F(EventTest, MousePositionInLocalCoordinates) {
    ScopedEventSource scope(script);
    script.SetCursorPos(Screen(30, 40));
    Port_SetOrigin(&port, 5, 7);
    Point local;
    Port_GetMouse(&port, local);
    // The origin is added to the client position: vertical 40 + 7 = 47, horizontal 30 + 5 = 35.
    EXPECT_EQ(local, (Point{47, 35}));
}

TEST(ScriptedClock, IsTheClockOfTheToolboxTickCount) {
    // The start tick is shared by the whole process, so it is put back at the end for later tests.
    const uint32_t savedStart = Time_GetStartTick();
    {
        // Constructing the source is enough to replace the clock; no ScopedEventSource is needed
        // for that.
        ScriptedEventSource script(5000, 50);
        EXPECT_TRUE(host::IsClockFake());
        Time_SetStartTick(5000);
        EXPECT_EQ(Time_TickCount(), 0u);
        for (int i = 0; i < 4; ++i)
            script.TickCount(); // idle reads: 4 x 50 ms
        // The clock stands at 5200, and 200 * 60 / 1000 = 12. Time_TickCount does not advance it:
        // one more step of 50 ms would give 15.
        EXPECT_EQ(Time_TickCount(), 12u) << "200 ms are 12 ticks";
        script.Post(WM_LBUTTONDOWN, nullptr, POINT{0, 0}, 6000);
        MSG m;
        // The last argument removes the message, and with it the clock jumps from 5200 to 6000.
        ASSERT_TRUE(script.Peek(m, nullptr, 0, 0, true));
        EXPECT_EQ(host::TickCount(), 6000u) << "moved to the removed message's time";
    }
    EXPECT_FALSE(host::IsClockFake()) << "the real clock is given back";
    Time_SetStartTick(savedStart);
}

TEST(UiRecorderTest, BeepsAndMessageBoxesAreRecorded) {
    UiRecorder recorder;
    // One answer for three questions: the first box takes IDNO, and the second box and the alert
    // find the queue empty.
    recorder.answers = {IDNO};
    ScopedUiRecorder scope(recorder);
    Sound_SysBeep(60);
    EXPECT_EQ(Ui_MessageBox(nullptr, "Save changes?", "Skelvane", MB_YESNO), IDNO);
    EXPECT_EQ(Ui_MessageBox(nullptr, "Done.", "Skelvane", MB_OK), IDOK) << "empty queue answers OK";
    int32_t answer = 0;
    EXPECT_TRUE(Ui_RecordAlert(2, "Really?", answer));
    EXPECT_EQ(answer, 1);
    ASSERT_EQ(recorder.events.size(), 4u);
    EXPECT_EQ(recorder.events[0].kind, UiEvent::kBeep);
    EXPECT_EQ(recorder.events[0].value, 1000) << "60 ticks are 1000 ms";
    EXPECT_EQ(recorder.events[1].text, "Save changes?");
    EXPECT_EQ(recorder.events[3].kind, UiEvent::kAlert);
}

} // namespace
