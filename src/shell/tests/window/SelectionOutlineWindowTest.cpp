// The moving outline of the selection in a document window of the program's frame: the shell's
// idle tick moves its dashes at most every 10 ticks, leaves everything inside the frame as it
// is, and stops while a mouse button is held.
#include <gtest/gtest.h>

#include <windows.h>

#include "clipboard/CopyPaste.h"
#include "core/host/host.h"
#include "core/kvCore.h"
#include "core/kvIsotopes.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/WindowFields.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/AppFrame.h"
#include "framework/Port.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "palettes/selection/FrontDocumentIdle.h"
#include "shell/AppMain.h"
#include "shell/tests/window/WindowTestSupport.h"

namespace {

// Rounded up from 16.67 ms, so a count of ticks turned into milliseconds never falls short of that
// many real ticks.
constexpr uint32_t kTickMilliseconds = 17; // a little over a sixtieth of a second

using docwin::Pump;

// Each test starts with one drawn bond, everything selected and a clock that stands still until
// Step moves it. The frame window is shared by the whole suite, while documents and element tables
// are cleared after each test.
class SelectionOutlineWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        docwin::StartDrawingTest(recorder);
        Clipboard_InstallCommands(); // Select All
        document = docwin::NewWindow();
        ASSERT_NE(document, nullptr);
        const Rect page = Document_DrawingAreaRect(*document);
        const Point origin = Port_GetOrigin(document->Port());
        // Page coordinates less the port's origin give client pixels, which the simulated drag
        // expects.
        const POINT from{page.left - origin.h + 80, page.top - origin.v + 80};
        docwin::Drag(document->Port()->window, from, POINT{from.x + 120, from.y + 60});
        Pump();
        document->CommitPendingUndo();
        ASSERT_EQ(document->CurrentDrawing()->KindList(SVObjectKind::Bond).size(), 1u) << "a bond is drawn";
        SendMessageA(App_FramePort()->window, WM_COMMAND, kMenuSelectAll, 0);
        Pump();
        docwin::Show(document);
        // The clock is frozen only after the drawing and pumping are done, so from here no time
        // passes between two shots unless a test asks for it.
        host::SetFakeClock(100000, 0);
        // This value outlives a test. Zero lies far behind the fake clock, so a step made by an
        // earlier test cannot hold back the first one here.
        App_LastOutlineTick() = 0;
    }
    void TearDown() override {
        host::UseRealClock();
        // A scripted source is a local of its test body and is gone by now, so the pointer is
        // dropped before closing windows and pumping messages.
        Event_SetSource(nullptr);
        docwin::CloseDocuments();
        Ui_SetRecorder(nullptr);
        Elements_Clear();
        Elements_SetHost(kvIsotopeTableHost{});
        Pump();
    }
    WindowPixels Shot() const { return Window_CapturePixels(document->Port()->window); }
    // The frame in client pixels of the window.
    RECT Frame() const {
        const Rect f = document->CurrentDrawing()->SelectionFrame();
        const Point o = Port_GetOrigin(document->Port());
        return RECT{f.left - o.h, f.top - o.v, f.right - o.h, f.bottom - o.v};
    }
    static uint32_t Pixel(const WindowPixels& shot, LONG x, LONG y) {
        // Rows are stored one after another: in a shot 100 wide, x 5 and y 2 give index 205. There
        // is no range check, so the frame must lie within the shot.
        return shot.pixels[static_cast<size_t>(y) * shot.width + static_cast<size_t>(x)];
    }
    // The pixels of the frame's top side, left of the rotate handle.
    std::vector<uint32_t> TopSide(const WindowPixels& shot) const {
        const RECT f = Frame();
        std::vector<uint32_t> side;
        // A frame from x 10 to 60 gives the 38 pixels 10 to 47.
        for (LONG x = f.left; x < f.right - 12; ++x) side.push_back(Pixel(shot, x, f.top));
        return side;
    }
    // Whether every pixel strictly inside the frame, clear of the handles, is the same in both.
    bool InsideAlike(const WindowPixels& a, const WindowPixels& b) const {
        // One frame serves both shots, so the comparison holds only if the selection has not moved
        // between them.
        const RECT f = Frame();
        for (LONG y = f.top + 1; y < f.bottom - 12; ++y)
            for (LONG x = f.left + 1; x < f.right - 12; ++x)
                if (Pixel(a, x, y) != Pixel(b, x, y)) return false;
        return true;
    }
    static void Step() {
        // Eleven ticks are 187 ms, just past the 10 tick limit, so one call of the idle tick is
        // due to make one step.
        host::AdvanceFakeClock(11 * kTickMilliseconds);
        App_SelectionAnimationTick();
    }

    UiRecorder recorder;
    Document* document = nullptr;
};

TEST_F(SelectionOutlineWindowTest, TheIdleTickMovesTheDashesOfTheOutline) {
    const WindowPixels before = Shot();
    // A width above 40 leaves at least 29 pixels in TopSide, enough to judge the dashes by.
    ASSERT_GT(Frame().right - Frame().left, 40) << "a bond's selection has its frame";
    const std::vector<uint32_t> first = TopSide(before);
    size_t dark = 0;
    // The mask drops the highest byte, which is not part of the colour.
    for (uint32_t p : first) dark += (p & 0xFFFFFF) == 0;
    EXPECT_GT(dark, first.size() / 4) << "the outline is dashed: about half of it is black";
    EXPECT_LT(dark, first.size() * 3 / 4);

    Step();
    const WindowPixels moved = Shot();
    ASSERT_TRUE(Window_SavePng(moved, SKELVANE_SHELL_SHOTS, "selection-outline-moved"));
    EXPECT_NE(TopSide(moved), first) << "one step moves the dashes";
    EXPECT_TRUE(InsideAlike(before, moved)) << "what the frame encloses is not touched";

    // The clock has not moved since Step, so this call comes too early and must change nothing.
    App_SelectionAnimationTick();
    EXPECT_EQ(TopSide(Shot()), TopSide(moved)) << "no second step within 10 ticks";

    // Starts at 1 because the step above counts as the first of the eight.
    for (int i = 1; i < 8; ++i) Step();
    EXPECT_EQ(TopSide(Shot()), first) << "eight steps of three rows turn the pattern once round";
}

TEST_F(SelectionOutlineWindowTest, AHeldMouseButtonStopsTheOutline) {
    ScriptedEventSource source;
    Event_SetSource(&source);
    source.SetKeyDown(VK_LBUTTON, true);
    const std::vector<uint32_t> first = TopSide(Shot());
    // Enough time has passed for a step, so only the held button can be what keeps the dashes
    // still.
    Step();
    EXPECT_EQ(TopSide(Shot()), first) << "while the button is down";
    source.SetKeyDown(VK_LBUTTON, false);
    Step();
    EXPECT_NE(TopSide(Shot()), first) << "once it is up again";
}

TEST_F(SelectionOutlineWindowTest, ARepaintDrawsTheOutlineAsItStands) {
    // Moves the dashes off their starting position first; otherwise a paint that reset them would
    // go unnoticed.
    Step();
    const std::vector<uint32_t> stepped = TopSide(Shot());
    InvalidateRect(document->Port()->window, nullptr, FALSE);
    // Sends the paint message at once, so the next shot shows the repainted window without
    // pumping.
    UpdateWindow(document->Port()->window);
    EXPECT_EQ(TopSide(Shot()), stepped) << "a paint does not put the dashes back";
}

} // namespace
