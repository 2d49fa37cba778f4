// The keys of a document window as a user presses them: Delete and Backspace past the ends of an
// edited caption beep and delete nothing, both delete a selected range, Cut while a caption is
// edited cuts its text; Control with an auto-repeated key does nothing; an arrow, a letter or a
// Tab character with nothing selected; and an arrow held down, which nudges the selection a pixel
// at once, again 24 ticks after the key went down and then every 3 ticks, as one Move.
#include "shell/tests/window/ContextWindowFixture.h"

#include <algorithm>
#include <vector>

#include "core/host/host.h"
#include "text/SVAltGroup.h"
#include "framework/Control.h"
#include "framework/portable/TickCount.h"
#include "shell/DocumentKeys.h"
#include "text/portable/Ter.h"
#include "shell/tests/window/WindowTestSupport.h"

namespace {

using ctxwin::ContextWindowTest;
using ctxwin::HeldKeys;

constexpr WPARAM kMenuCut = 50;
constexpr int32_t kBeepMilliseconds = 5 * 1000 / 60;
constexpr LPARAM kRepeated = 1 | (1 << 30);

std::vector<int32_t>& HotKeys() {
    static std::vector<int32_t> keys;
    return keys;
}
OSErr RecordHotKey(Document*, int32_t key) {
    HotKeys().push_back(key);
    return noErr;
}

class KeysWindowTest : public ContextWindowTest {
protected:
    void SetUp() override {
        ContextWindowTest::SetUp();
        savedHotKeys_ = DocWindow_HotKeyHandler();
        DocWindow_HotKeyHandler() = RecordHotKey;
        HotKeys().clear();
    }
    void TearDown() override {
        DocWindow_HotKeyHandler() = savedHotKeys_;
        ContextWindowTest::TearDown();
    }
    static void Key(Document* document, WPARAM key, LPARAM lParam = 1) {
        SendMessageA(document->Port()->window, WM_KEYDOWN, key, lParam);
        docwin::Pump();
    }
    static void Show(Document* document, double scale = 15.0) { docwin::Show(document, scale); }
    static void Char(Document* document, WPARAM c) {
        SendMessageA(document->Port()->window, WM_CHAR, c, 1);
        docwin::Pump();
    }
    static void Type(Document* document, const std::string& text) {
        for (char c : text) Char(document, static_cast<unsigned char>(c));
    }
    static std::string Edited(Document* document) {
        Ter* ter = Document_TextEngine(document);
        if (!ter) return "<no edit>";
        std::string text = ter->GetText();
        if (!text.empty() && text.back() == '\r') text.pop_back();
        return text;
    }
    // A new caption edited in place, made by a click of the text tool on empty paper.
    static Document* EditedCaption() {
        Document* document = OneBond();
        if (!document) return nullptr;
        Document_SetTool(document, TypeToolText, -1);
        const Rect page = Document_DrawingAreaRect(*document);
        const Point origin = Port_GetOrigin(document->Port());
        const POINT at{page.left - origin.h + 100, page.top - origin.v + 300};
        Drag(document->Port()->window, at, at);
        return document;
    }
    size_t Beeps() const { return recorder.Count(UiEvent::kBeep); }
    int32_t LastBeep() const {
        for (auto e = recorder.events.rbegin(); e != recorder.events.rend(); ++e)
            if (e->kind == UiEvent::kBeep) return e->value;
        return -1;
    }

    DocHotKeyHandler savedHotKeys_ = nullptr;
};

TEST_F(KeysWindowTest, DeletingPastEitherEndOfACaptionBeepsAndASelectedRangeIsDeleted) {
    Document* document = EditedCaption();
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->ActiveText(), nullptr) << "the text tool's click edits a new caption";
    Type(document, "ab");
    ASSERT_EQ(Edited(document), "ab");

    size_t beeps = Beeps();
    Key(document, VK_DELETE);
    EXPECT_EQ(Edited(document), "ab") << "Delete with the caret at the end deletes nothing";
    ASSERT_EQ(Beeps(), beeps + 1);
    EXPECT_EQ(LastBeep(), kBeepMilliseconds) << "a beep of 5 ticks";

    Key(document, VK_HOME);
    beeps = Beeps();
    Char(document, 8);
    EXPECT_EQ(Edited(document), "ab") << "Backspace with the caret at the start deletes nothing";
    EXPECT_EQ(Beeps(), beeps + 1);
    Key(document, VK_DELETE);
    EXPECT_EQ(Edited(document), "b") << "Delete inside the text deletes the character after the caret";

    for (WPARAM key : {WPARAM(VK_DELETE), WPARAM(8)}) {
        SCOPED_TRACE(key == VK_DELETE ? "Delete" : "Backspace");
        Type(document, "xy");
        Menu(kMenuSelectAll);
        beeps = Beeps();
        key == VK_DELETE ? Key(document, key) : Char(document, key);
        EXPECT_EQ(Edited(document), "") << "the selected range goes";
        EXPECT_EQ(Beeps(), beeps) << "without a beep";
    }
    Char(document, 27);
}

TEST_F(KeysWindowTest, CutWhileACaptionIsEditedCutsItsTextAndLeavesTheObjects) {
    Document* document = EditedCaption();
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->ActiveText(), nullptr);
    Type(document, "cut me");
    Menu(kMenuSelectAll);
    Menu(kMenuCut);
    EXPECT_EQ(Edited(document), "") << "Cut takes the caption's text";
    EXPECT_NE(document->ActiveText(), nullptr) << "the caption is still edited";
    EXPECT_EQ(Count(document, SVObjectKind::Bond), 1u) << "the bond is not cut";
    Char(document, 27);
    EXPECT_EQ(document->ActiveText(), nullptr) << "Escape ends the edit";
}

// Control+Return moves the edit to the caption below; the same key auto-repeated does nothing.
TEST_F(KeysWindowTest, ControlWithAnAutoRepeatedKeyDoesNothing) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVDrawing* drawing = document->CurrentDrawing();
    const double s = Scale(document);
    const DPoint a1 = FirstBond(document)->atom1->position;
    SVText* top = Drawing_CreateText(drawing, nullptr, 0);
    SVText* below = Drawing_CreateText(drawing, nullptr, 0);
    ASSERT_TRUE(top && below);
    top->SetText("Upper");
    below->SetText("Lower");
    top->MoveTo(DPoint{a1.y + 150 * s, a1.x});
    below->MoveTo(DPoint{a1.y + 200 * s, a1.x});
    document->CommitPendingUndo();
    Text_BeginEdit(top);
    ASSERT_EQ(document->ActiveText(), top);
    HeldKeys control{VK_CONTROL};
    Key(document, VK_RETURN, kRepeated);
    EXPECT_EQ(document->ActiveText(), top) << "an auto-repeated Control+Return does nothing";
    Key(document, VK_RETURN);
    EXPECT_EQ(document->ActiveText(), below) << "Control+Return moves the edit to the text below";
}

// Return ends the edit of an alternative group's name, which is one line; a caption takes it as
// a new line unless the preference says otherwise.
TEST_F(KeysWindowTest, ReturnEndsTheNameOfAnAlternativeGroupButNotACaption) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    Prefs_App().captionOptionReturn = 0;
    const DPoint a1 = FirstBond(document)->atom1->position;
    SVText* caption = Drawing_CreateText(document->CurrentDrawing(), nullptr, 0);
    ASSERT_NE(caption, nullptr);
    caption->SetText("Note");
    caption->MoveTo(DPoint{a1.y + 3000, a1.x});
    SVAltGroup* group = Drawing_CreateAltGroupAt(document->CurrentDrawing(), DPoint{a1.y + 1500, a1.x + 3000}, -1);
    ASSERT_NE(group, nullptr);
    group->SetText("R");
    document->CommitPendingUndo();

    Text_BeginEdit(caption);
    ASSERT_EQ(document->ActiveText(), caption);
    Char(document, 13);
    EXPECT_EQ(document->ActiveText(), caption) << "a caption goes on editing";
    Char(document, 27);
    Text_BeginEdit(group);
    ASSERT_EQ(document->ActiveText(), group);
    Char(document, '1');
    Char(document, 13);
    EXPECT_EQ(document->ActiveText(), nullptr) << "Return ends the group's name";
    EXPECT_EQ(group->Characters(), "1") << "the typed name took the place of the selected one";
}

// With nothing selected the arrows and typed characters are hot keys; a Tab character never
// reaches the key handler, whichever tool is current.
TEST_F(KeysWindowTest, WithNothingSelectedKeysGoToTheHotKeysButTabCharactersNever) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    const DPoint a1 = FirstBond(document)->atom1->position;
    Key(document, VK_LEFT);
    Char(document, 'c');
    EXPECT_EQ(HotKeys(), (std::vector<int32_t>{28, 'c'}));
    EXPECT_NEAR(FirstBond(document)->atom1->position.x, a1.x, 1e-9) << "nothing moved";

    HotKeys().clear();
    Char(document, '\t');
    Document_SetTool(document, TypeToolText, -1);
    Char(document, '\t');
    EXPECT_TRUE(HotKeys().empty());
    EXPECT_EQ(document->ActiveText(), nullptr) << "no text was started either";
}

// An arrow key held down until a chosen tick: the key state is read from a source whose clock
// moves a millisecond at every look, so the nudge's own polling sets the pace.
class HeldArrow : public ScriptedEventSource {
public:
    explicit HeldArrow(int32_t key) : key_(key) {}
    void ReleaseAt(uint32_t tick) { release_ = tick; }
    int16_t AsyncKeyState(int32_t virtualKey) override {
        host::AdvanceFakeClock(1);
        if (virtualKey == key_) return Time_TickCount() < release_ ? static_cast<int16_t>(0x8000) : 0;
        return ScriptedEventSource::AsyncKeyState(virtualKey);
    }

private:
    int32_t key_;
    uint32_t release_ = 0;
};

TEST_F(KeysWindowTest, AHeldArrowStepsAtOnceAfter24TicksAndThenEvery3AsOneMove) {
    struct Case {
        uint32_t heldTicks;
        bool alt;
        int32_t pixels;
    } cases[] = {{10, false, 1}, {23, false, 1}, {25, false, 2}, {29, false, 3}, {29, true, 30}};
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    Menu(kMenuSelectAll);
    SVBond* bond = FirstBond(document);
    const double s = Scale(document);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "released after " << c.heldTicks << " ticks" << (c.alt ? " with Alt" : ""));
        const DPoint a1 = bond->atom1->position, a2 = bond->atom2->position;
        const size_t depth = document->UndoDepth();
        {
            HeldArrow source(VK_RIGHT);
            ScopedEventSource scoped(source);
            source.ReleaseAt(Time_TickCount() + c.heldTicks);
            source.SetKeyDown(VK_MENU, c.alt);
            HeldKeys alt{c.alt ? VK_MENU : VK_NONAME};
            Key(document, VK_RIGHT);
        }
        document->CommitPendingUndo();
        EXPECT_NEAR(bond->atom1->position.x - a1.x, c.pixels * s, 1e-6);
        EXPECT_NEAR(bond->atom2->position.x - a2.x, c.pixels * s, 1e-6);
        EXPECT_NEAR(bond->atom1->position.y, a1.y, 1e-9);
        EXPECT_EQ(document->UndoDepth(), depth + 1) << "the whole nudge is one undo step";
        EXPECT_EQ(document->UndoCode(), UndoCode::Move);
    }
    Menu(kMenuUndo);
    Menu(kMenuUndo);
    Show(document);
    ASSERT_TRUE(Window_SavePng(Window_CapturePixels(document->Port()->window), SKELVANE_SHELL_SHOTS, "nudged"));
}

// A nudge of a selection that reaches beyond the window's right edge first scrolls that edge into
// view, then moves the selection a pixel.
TEST_F(KeysWindowTest, ANudgeStartingOutOfViewScrollsItIntoViewFirst) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    Show(document, 3.0);
    Menu(kMenuSelectAll);
    SVBond* bond = FirstBond(document);
    const Rect area = document->GetDrawingAreaInWindow();
    const Point origin = Port_GetOrigin(document->Port());
    const POINT right = Client(document, bond->atom2->position);
    ASSERT_GT(right.x + origin.h, area.right) << "the bond's right end is out of view";
    DocWindowFields* fields = Document_WindowFields(document);
    ASSERT_NE(fields->hScroll, nullptr);
    const int32_t before = fields->hScroll->GetValue();
    const DPoint a1 = bond->atom1->position;
    Key(document, VK_RIGHT);
    document->CommitPendingUndo();
    EXPECT_GT(fields->hScroll->GetValue(), before) << "the window scrolled to the right";
    EXPECT_NEAR(bond->atom1->position.x - a1.x, Scale(document), 1e-6) << "and the bond moved a pixel";
}

// The real keyboard: the right arrow goes down through the system's input queue, and another
// thread lets it go while the nudge polls the key. A short press is one step; a press of 600 ms
// is the first step, the one at 24 ticks and one every 3 ticks after, as one Move.
void SendArrow(bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = VK_RIGHT;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(VK_RIGHT, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = KEYEVENTF_EXTENDEDKEY | (up ? KEYEVENTF_KEYUP : 0);
    SendInput(1, &in, sizeof in);
}

// The press is timed from when the window's thread takes the key-down from its queue, not from
// the send: on a loaded machine the message can wait there for longer than the press lasts, and a
// press counted from the send would be over before the nudge began.
HANDLE g_arrowTaken = nullptr;

LRESULT CALLBACK NoteArrowTaken(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && message->message == WM_KEYDOWN && message->wParam == VK_RIGHT)
        SetEvent(g_arrowTaken);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

DWORD WINAPI ReleaseArrowLater(void* milliseconds) {
    WaitForSingleObject(g_arrowTaken, 3000);
    Sleep(static_cast<DWORD>(reinterpret_cast<uintptr_t>(milliseconds)));
    SendArrow(true);
    return 0;
}

TEST_F(KeysWindowTest, TheRealArrowKeyHeldDownNudgesUntilItIsLetGo) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    Menu(kMenuSelectAll);
    SVBond* bond = FirstBond(document);
    const double s = Scale(document);
    HWND window = document->Port()->window;
    SetForegroundWindow(Frame());
    SetFocus(window);
    docwin::Pump();
    ASSERT_EQ(GetFocus(), window);
    struct Case {
        uintptr_t heldMs;
        int32_t least, most;
    } cases[] = {{100, 1, 1}, {600, 3, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "held " << c.heldMs << " ms");
        const double x = bond->atom1->position.x;
        const size_t depth = document->UndoDepth();
        g_arrowTaken = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, NoteArrowTaken, nullptr, GetCurrentThreadId());
        ASSERT_NE(hook, nullptr);
        SendArrow(false);
        HANDLE later = CreateThread(nullptr, 0, ReleaseArrowLater, reinterpret_cast<void*>(c.heldMs), 0, nullptr);
        ASSERT_NE(later, nullptr);
        // The key-down message arrives through the queue and runs the nudge, which returns when the
        // other thread has let the key go.
        const DWORD until = GetTickCount() + 6000;
        while (WaitForSingleObject(later, 0) == WAIT_TIMEOUT && GetTickCount() < until) docwin::Pump();
        WaitForSingleObject(later, 6000);
        CloseHandle(later);
        UnhookWindowsHookEx(hook);
        CloseHandle(g_arrowTaken);
        docwin::Pump();
        document->CommitPendingUndo();
        const double pixels = (bond->atom1->position.x - x) / s;
        EXPECT_GE(pixels, c.least - 1e-6);
        EXPECT_LE(pixels, c.most + 1e-6);
        EXPECT_EQ(document->UndoDepth(), depth + 1) << "one Move";
    }
    ExpectShowsTheDocument(document, "nudged-by-the-real-arrow");
}

// The real pointer: another thread presses the button on the selected bond, moves the pointer
// 40 pixels right and 30 down in steps and lets go, while the drag polls the mouse; the bond lands
// there as one Move.
struct RealDrag {
    POINT from, to; // screen pixels
};

using ctxwin::SendMouse;

DWORD WINAPI DragLater(void* parameter) {
    const RealDrag& drag = *static_cast<const RealDrag*>(parameter);
    SendMouse(0, drag.from);
    Sleep(60);
    SendMouse(MOUSEEVENTF_LEFTDOWN, drag.from);
    for (int i = 1; i <= 10; ++i) {
        Sleep(30);
        SendMouse(0, POINT{drag.from.x + (drag.to.x - drag.from.x) * i / 10, drag.from.y + (drag.to.y - drag.from.y) * i / 10});
    }
    Sleep(150);
    SendMouse(MOUSEEVENTF_LEFTUP, drag.to);
    return 0;
}

TEST_F(KeysWindowTest, TheRealPointerDragsTheSelection) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    Menu(kMenuSelectAll);
    SVBond* bond = FirstBond(document);
    const DPoint a1 = bond->atom1->position;
    const size_t depth = document->UndoDepth();
    HWND window = document->Port()->window;
    SetForegroundWindow(Frame());
    docwin::Pump();
    RealDrag drag{Middle(document, bond), {}};
    ClientToScreen(window, &drag.from);
    drag.to = POINT{drag.from.x + 40, drag.from.y + 30};
    HANDLE later = CreateThread(nullptr, 0, DragLater, &drag, 0, nullptr);
    ASSERT_NE(later, nullptr);
    const DWORD until = GetTickCount() + 5000;
    while (WaitForSingleObject(later, 0) == WAIT_TIMEOUT && GetTickCount() < until) docwin::Pump();
    WaitForSingleObject(later, 3000);
    CloseHandle(later);
    for (int i = 0; i < 10; ++i) {
        Sleep(20);
        docwin::Pump();
    }
    document->CommitPendingUndo();
    const double s = Scale(document);
    EXPECT_NEAR(bond->atom1->position.x - a1.x, 40 * s, 1e-6);
    EXPECT_NEAR(bond->atom1->position.y - a1.y, 30 * s, 1e-6);
    EXPECT_EQ(document->UndoDepth(), depth + 1) << "one Move";
    EXPECT_EQ(document->UndoCode(), UndoCode::Move);
    EXPECT_EQ(GetCapture(), nullptr) << "the drag gave the mouse back";
    ExpectShowsTheDocument(document, "dragged-by-the-real-pointer");
}

} // namespace
