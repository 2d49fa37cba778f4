// The tool palettes as a user meets them: after start-up the main palette floats beside the
// program's frame; clicks on its items (a bond, a ring, a choice on a sub-palette that pops out
// while the button is held) make their tools current and mark the items; a drag in a document
// window then draws with the chosen tool. Everything goes through the real window procedures;
// the palettes' pixels are checked and saved under the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "analysis/AnalysisGraphics.h"
#include "analysis/tests/window/RedrawCheck.h"
#include "core/kvCore.h"
#include "core/kvIsotopes.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/Event.h"
#include "framework/TestSeams.h"
#include "framework/ToolBar.h"
#include "graphics/SVArrow.h"
#include "framework/tests/WindowShot.h"
#include "palettes/toolbars/MainToolBar.h"
#include "palettes/toolbars/PaletteCommands.h"
#include "palettes/toolbars/ToolBarCollection.h"
#include "palettes/toolbars/ToolSubPalettes.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "text/SVText.h"
#include "text/TextEditing.h"

namespace {

// Three equal channels, so the comparison does not depend on the order of red and blue in a
// captured pixel.
constexpr uint32_t kShadow = 0x909090;


// The rectangle is in the palette window's coordinates, which are those of its captured pixels;
// ItemCentre answers in the item's own window instead.
RECT ItemRectIn(VwToolBar& palette, int32_t item) {
    RECT r{};
    palette.GetItemRect(r, item);
    return r;
}

// Half the client size of the item's window, since a client area starts at (0, 0): a 24 by 22 item
// gives (12, 11). To send the point to another window, map it first.
POINT ItemCentre(VwToolBar& palette, int32_t item) {
    RECT r{};
    GetClientRect(palette.ItemWindow(item), &r);
    return {r.right / 2, r.bottom / 2};
}

// A press and a release on an item of a palette, as the mouse sends them to the item's window.
void Click(VwToolBar& palette, int32_t item) {
    HWND w = palette.ItemWindow(item);
    const POINT p = ItemCentre(palette, item);
    // SendMessage runs the window procedure before it returns, so the press is fully handled
    // before the release; Pump then gives messages posted meanwhile their turn.
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    docwin::Pump();
}

// Pixels are stored row by row, so (x, y) is at y * width + x. The mask drops the top byte,
// leaving 24 bits of colour to compare. No range check is made, so callers must stay inside the
// shot.
uint32_t PixelAt(const WindowPixels& shot, int x, int y) {
    return shot.pixels[static_cast<size_t>(y) * shot.width + x] & 0xFFFFFF;
}

// The sunken frame of a chosen button: its top edge, one pixel above the item, in the shadow colour.
int ShadowAlongTop(const WindowPixels& shot, const RECT& item) {
    int n = 0;
    // The loop stops one pixel short of the right edge, so an item 24 wide has 23 pixels looked
    // at.
    for (int x = item.left; x < item.right - 1; ++x)
        n += PixelAt(shot, x, item.top - 1) == kShadow;
    return n;
}

bool IsMarked(VwToolBar& palette, int32_t item, const WindowPixels& shot) {
    const RECT r = ItemRectIn(palette, item);
    // All but one of the pixels looked at must be in the shadow colour: with an item 24 wide, 22
    // of the 23.
    return ShadowAlongTop(shot, r) >= (r.right - r.left) - 2;
}

// The black pixels of the small triangle in an item's lower right corner (an item with a sub-palette).
int TriangleInk(VwToolBar& palette, int32_t item, const WindowPixels& shot) {
    // The corner searched is 5 pixels wide and 8 high, so the count runs from 0 to 40.
    const RECT r = ItemRectIn(palette, item);
    int black = 0;
    for (int y = r.bottom - 8; y < r.bottom; ++y)
        for (int x = r.right - 5; x < r.right; ++x)
            black += PixelAt(shot, x, y) == 0;
    return black;
}

WindowPixels Shot(VwToolBar& palette, const char* name) {
    // The whole window is marked dirty and painted at once, so the shot shows the present state
    // and not pixels left from before.
    InvalidateRect(palette.Window(), nullptr, TRUE);
    UpdateWindow(palette.Window());
    docwin::Pump();
    WindowPixels shot = Window_CapturePixels(palette.Window());
    Window_SavePng(shot, SKELVANE_PALETTES_SHOTS, name);
    return shot;
}

class ToolPalettesWindowTest : public ::testing::Test {
protected:
    // The palettes go with the suite; the frame stays for the program's other tests (its
    // destruction leaves the frame's port without a window for them).
    static void TearDownTestSuite() { Palettes_ShutDown(); }
    void SetUp() override {
        docwin::EnsureFrame();
        Ui_SetRecorder(&recorder);
        // Set before each test, so that a dragged bond does not depend on settings that other
        // tests left in the shared preferences.
        Prefs_App().fixedLengths = 0;
        Prefs_App().fixedAngles = 0;
        // Start-up runs before each test while the shut-down runs once for the suite, so palettes,
        // choices and placements can carry over from test to test. A test should therefore pick
        // its own starting tool and show again what it hides.
        Palettes_StartUp();
        collection = Palettes_ForWindow(App_FramePort()->window);
        ASSERT_NE(collection, nullptr);
        main = collection->Main();
        ASSERT_NE(main, nullptr);
        // How the palette first appeared can be seen only before the Float below, and only in the
        // first test that runs; later ones find what their forerunners left.
        static bool first = true;
        if (first) startedDocked = !main->IsFloating();
        first = false;
        // Floating beside the frame, so that it covers no document window.
        main->Float(true);
        // MoveTo takes the vertical position first: this is 40 down and 920 across.
        main->MoveTo(40, 920);
        docwin::Pump();
    }
    void TearDown() override {
        // A scripted source is a local of the test that made it, so it is taken out before the
        // closing documents could read events from it.
        Event_SetSource(nullptr);
        docwin::CloseDocuments();
        Ui_SetRecorder(nullptr);
        docwin::Pump();
    }

    // Google Test makes a new fixture object for each test, so a value that a later test reads has
    // to be static.
    static inline bool startedDocked = false;
    ToolBarCollection* collection = nullptr;
    MainToolBar* main = nullptr;
    UiRecorder recorder;
};

TEST_F(ToolPalettesWindowTest, MainPaletteFloatsAfterStartUpWithItsSubPalettes) {
    EXPECT_TRUE(main->IsActive()) << "the main palette is shown";
    EXPECT_TRUE(IsWindowVisible(main->FrameWindow()));
    EXPECT_EQ(Palette_FromWindow(main->Window()), main);
    EXPECT_EQ(Palette_FromFrame(main->FrameWindow()), main);
    EXPECT_EQ(Palette_FindByCommand(App_MdiClient(), 82), main);
    EXPECT_EQ(main->Title(), "Tools");
    for (int32_t item : {1070, 1075, 1077, 1079, 1081, 1083, 1085, 1087}) {
        auto* sub = dynamic_cast<ToolSubPalette*>(main->GetSubDialog(item));
        ASSERT_NE(sub, nullptr) << item;
        EXPECT_FALSE(sub->IsActive()) << item;
        ASSERT_NE(sub->TornOffCopy(), nullptr) << item;
        // The toggle command belongs to the torn-off copy, so finding a palette by that command
        // must return the copy and not the pop-up.
        EXPECT_EQ(sub->TornOffCopy()->ToggleCommand(), sub->Kind().command) << item;
        EXPECT_EQ(Palette_FindByCommand(App_MdiClient(), sub->Kind().command), sub->TornOffCopy()) << item;
    }
    RECT client{};
    GetClientRect(main->Window(), &client);
    EXPECT_EQ(client.right, 49);
    const RECT benzene = ItemRectIn(*main, 1099);
    EXPECT_LE(benzene.bottom, client.bottom) << "the last row is inside the palette";
    Shot(*main, "main-palette");
}

TEST_F(ToolPalettesWindowTest, ClicksChooseBondRingAndSubPaletteToolsAndMarkTheItems) {
    Click(*main, 1068);
    EXPECT_EQ(ToolState().type, TypeToolBond);
    EXPECT_EQ(ToolState().subtype, 1);
    EXPECT_EQ(main->ChosenItem(), 1068);
    WindowPixels shot = Shot(*main, "solid-bond-chosen");
    EXPECT_TRUE(IsMarked(*main, 1068, shot)) << "the solid bond button is shown pressed";
    EXPECT_FALSE(IsMarked(*main, 1066, shot));

    Click(*main, 1099);
    EXPECT_EQ(ToolState().type, TypeToolRing);
    EXPECT_EQ(ToolState().subtype, 12);
    EXPECT_EQ(ToolState().ringSize, 6);
    shot = Shot(*main, "benzene-chosen");
    EXPECT_TRUE(IsMarked(*main, 1099, shot));
    EXPECT_FALSE(IsMarked(*main, 1068, shot)) << "choosing the ring releases the bond button";

    // Press Multiple Bonds: its sub-palette opens beside it; slide onto Triple Bond and let go.
    auto* multiple = dynamic_cast<ToolSubPalette*>(main->GetSubDialog(1070));
    ASSERT_NE(multiple, nullptr);
    const std::vector<COLORREF> before = main->ItemImageOf(1070)->colours;
    HWND owner = main->ItemWindow(1070);
    const POINT p = ItemCentre(*main, 1070);
    SendMessageA(owner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    docwin::Pump();
    ASSERT_TRUE(multiple->IsActive()) << "the sub-palette pops out while the button is held";
    RECT ownerRect{}, subRect{};
    GetWindowRect(owner, &ownerRect);
    GetWindowRect(multiple->Window(), &subRect);
    EXPECT_GE(subRect.left, ownerRect.right - 1) << "it opens right of the item";
    WindowPixels subShot = Shot(*multiple, "multiple-bonds-open");
    EXPECT_GT(subShot.width, 0);
    POINT triple = ItemCentre(*multiple, 6007);
    // The button was pressed on the main palette's item, whose window therefore goes on receiving
    // the mouse. The point over Triple Bond has to be turned into that window's coordinates, where
    // it lies outside the client area.
    MapWindowPoints(multiple->ItemWindow(6007), owner, &triple, 1);
    SendMessageA(owner, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(triple.x, triple.y));
    SendMessageA(owner, WM_LBUTTONUP, 0, MAKELPARAM(triple.x, triple.y));
    docwin::Pump();
    EXPECT_EQ(ToolState().type, TypeToolBond);
    // The cast matters because subtype is a signed 16-bit value: 0xF300 is 62208 as an int but
    // -3328 in 16 bits, and the two would not compare equal.
    EXPECT_EQ(ToolState().subtype, static_cast<int16_t>(0xF300)) << "the triple bond tool";
    // The choice made in the pop-up must reach the main item, the pop-up itself, its torn-off copy
    // and the main palette's record of the sub-palette's value.
    EXPECT_EQ(main->ChosenItem(), 1070) << "the main palette highlights Multiple Bonds";
    EXPECT_EQ(multiple->ChosenItem(), 6007);
    EXPECT_EQ(static_cast<AppDialog*>(multiple->TornOffCopy())->ChosenItem(), 6007) << "the torn-off copy agrees";
    EXPECT_EQ(main->GetSubPaletteValue(multiple), 6007);
    EXPECT_FALSE(multiple->IsActive()) << "the pop-up closes after the choice";
    shot = Shot(*main, "triple-bond-chosen");
    EXPECT_TRUE(IsMarked(*main, 1070, shot));
    EXPECT_FALSE(IsMarked(*main, 1099, shot));
    EXPECT_NE(main->ItemImageOf(1070)->colours, before) << "the item shows the chosen picture";
    EXPECT_GE(TriangleInk(*main, 1070, shot), 6) << "the small triangle marks an item with a sub-palette";

    // A quick click on Multiple Bonds repeats the last choice.
    Click(*main, 1068);
    // The solid bond was chosen just before, so the triple bond can come back only from the
    // remembered choice.
    Click(*main, 1070);
    EXPECT_EQ(ToolState().subtype, static_cast<int16_t>(0xF300));
}

// A window that counts the presses it is sent, made on the calling thread.
std::atomic<int> gPresses{0};
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The count is atomic because this procedure runs on whichever thread made the window, while
    // the test reads it on its own.
    if (message == WM_LBUTTONDOWN) ++gPresses;
    return DefWindowProcA(window, message, wParam, lParam);
}
HWND MakeCountingWindow(const RECT& r) {
    // A window class can be registered only once in a process, and this function is called twice;
    // the static initialiser runs at the first call alone.
    static const ATOM atom = [] {
        WNDCLASSA c{};
        c.lpfnWndProc = CountingProc;
        c.hInstance = GetModuleHandleA(nullptr);
        c.lpszClassName = "SkelvaneTestCounting";
        c.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        return RegisterClassA(&c);
    }();
    (void)atom;
    return CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE, "SkelvaneTestCounting", "", WS_POPUP | WS_VISIBLE,
                           r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// While a sub-palette is open, a press outside it closes it and goes on to the window under the
// pointer, but only to a window of this thread: none is made up for anyone else's window.
TEST_F(ToolPalettesWindowTest, APressOutsideAnOpenSubPaletteGoesOnlyToThisThreadsWindows) {
    auto* multiple = dynamic_cast<ToolSubPalette*>(main->GetSubDialog(1070));
    ASSERT_NE(multiple, nullptr);
    HWND owner = main->ItemWindow(1070);
    const RECT target{700, 300, 800, 400};
    // Opens the sub-palette with a press on its item, then sends a second press that lies at (750,
    // 350) on the screen, then the release. All three go to the item's window, so passing the
    // second press on to the window beneath is left to the palette code.
    auto pressOutside = [&] {
        const POINT p = ItemCentre(*main, 1070);
        SendMessageA(owner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        docwin::Pump();
        EXPECT_TRUE(multiple->IsActive());
        POINT away{750, 350};
        ScreenToClient(owner, &away);
        SendMessageA(owner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(away.x, away.y));
        docwin::Pump();
        SendMessageA(owner, WM_LBUTTONUP, 0, MAKELPARAM(away.x, away.y));
        docwin::Pump();
    };

    std::atomic<DWORD> otherThread{0};
    std::atomic<HWND> other{nullptr};
    std::thread thread([&] {
        // A window belongs to the thread that creates it, so it has to be made here and not on the
        // test's thread.
        other = MakeCountingWindow(target);
        MSG m;
        // Makes sure that this thread has a message queue before its id is published, because a
        // message posted to a thread without one is lost.
        PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
        // Stored last: the test waits on the id, so once it is not 0 the window handle is set as
        // well.
        otherThread = GetCurrentThreadId();
        while (GetMessageA(&m, nullptr, 0, 0) > 0)
            DispatchMessageA(&m);
        DestroyWindow(other);
    });
    while (!otherThread)
        Sleep(5);
    ASSERT_NE(other.load(), nullptr);
    // Without this the test could pass for the wrong reason, with some other window over the
    // point.
    ASSERT_EQ(WindowFromPoint(POINT{750, 350}), other.load());
    gPresses = 0;
    pressOutside();
    // A press posted to the other thread would arrive a little later, so it is given time to be
    // counted.
    Sleep(100);
    EXPECT_EQ(gPresses, 0) << "another thread's window is sent no made-up press";
    // DestroyWindow works only from the thread that owns the window, so the loop is ended by a
    // message and the thread removes its window before the join returns.
    PostThreadMessageA(otherThread, WM_QUIT, 0, 0);
    thread.join();

    HWND mine = MakeCountingWindow(target);
    ASSERT_EQ(WindowFromPoint(POINT{750, 350}), mine);
    gPresses = 0;
    pressOutside();
    EXPECT_EQ(gPresses, 1) << "a window of this thread gets the press";
    EXPECT_FALSE(multiple->IsActive());
    DestroyWindow(mine);
    docwin::Pump();
}

TEST_F(ToolPalettesWindowTest, ToolChosenOnThePaletteDrawsABondByDragging) {
    Click(*main, 1099);
    Click(*main, 1068);
    ASSERT_EQ(ToolState().type, TypeToolBond);
    ASSERT_EQ(ToolState().subtype, 1);

    Document* document = nullptr;
    ASSERT_EQ(DocWindow_NewDocument(document, nullptr, kWindowDocument, 0), noErr);
    ASSERT_NE(document, nullptr);
    DocWindow_Select(document->Port());
    document->CurrentDrawing()->SetScale(15.0);
    DocWindow_PageChanged(document);
    HWND window = document->Port()->window;
    const Rect page = Document_DrawingAreaRect(*document);
    const Point origin = Port_GetOrigin(document->Port());
    // Subtracting the port's origin turns page coordinates into window pixels: a page left of 20
    // with an origin of 5 starts the drag at 95.
    const POINT from{page.left - origin.h + 80, page.top - origin.v + 80};
    const POINT to{from.x + 120, from.y + 60};
    std::vector<POINT> path;
    // Thirteen points from start to end, in equal steps of 10 across and 5 down; the fourth is
    // (30, 15) from the start. The script is given screen coordinates, hence ClientToScreen below.
    for (int i = 0; i <= 12; ++i) {
        POINT q{from.x + (to.x - from.x) * i / 12, from.y + (to.y - from.y) * i / 12};
        ClientToScreen(window, &q);
        path.push_back(q);
    }
    // The end point is put in second place as well, so the pointer jumps to the end, comes back
    // near the start and then drags out again, 14 points in all. The one bond expected below shows
    // that this detour leaves nothing behind.
    path.insert(path.begin() + 1, path.back());
    ScriptedEventSource script(5000, 10);
    // The source has to be in place before the press, since the press is the sole message sent and
    // the moves of the drag come from the script while it is handled.
    Event_SetSource(&script);
    script.ScriptDrag(path, window);
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    Event_SetSource(nullptr);
    // Closes the undo step that the drag opened, so that the undo code and Undo below refer to the
    // finished bond.
    document->CommitPendingUndo();

    SVDrawing* drawing = document->CurrentDrawing();
    ASSERT_EQ(drawing->KindList(SVObjectKind::Atom).size(), 2u);
    ASSERT_EQ(drawing->KindList(SVObjectKind::Bond).size(), 1u);
    const auto* bond = static_cast<const SVBond*>(drawing->KindList(SVObjectKind::Bond)[0]);
    EXPECT_EQ(bond->order, 1) << "the solid bond tool drew a single bond";
    EXPECT_EQ(document->UndoCode(), UndoCode::Drawing);
    document->Undo();
    EXPECT_EQ(drawing->KindList(SVObjectKind::Bond).size(), 0u) << "one undo step takes the bond back";
    EXPECT_EQ(drawing->KindList(SVObjectKind::Atom).size(), 0u);
}

TEST_F(ToolPalettesWindowTest, ToolSetByCodeIsEchoedOnTheMainPalette) {
    Click(*main, 1068);
    Document* document = nullptr;
    ASSERT_EQ(DocWindow_NewDocument(document, nullptr, kWindowDocument, 0), noErr);
    DocWindow_Select(document->Port());
    // The tool is set without a click, so the highlight has to travel from the document code back
    // to the palette, away from the bond chosen above.
    Document_SetTool(document, TypeToolRing, 6);
    EXPECT_EQ(main->ChosenItem(), 1093) << "Cyclohexane Ring is highlighted";
    const WindowPixels shot = Shot(*main, "cyclohexane-by-code");
    EXPECT_TRUE(IsMarked(*main, 1093, shot));
}

TEST_F(ToolPalettesWindowTest, PlacementIsKeptInThePreferences) {
    main->MoveTo(120, 930);
    main->SavePlacement("Application", true, true);
    PalettePlacement record;
    main->ReadPlacement("Application", record);
    EXPECT_EQ(record.h, 930);
    EXPECT_EQ(record.v, 120);
    EXPECT_EQ(record.visible, 1);
    EXPECT_EQ(record.floating, 1);
    EXPECT_EQ(record.subpaletteItem, main->ChosenItem());
    // A sub-palette (it has an owner) writes nothing.
    auto* arcs = main->GetSubDialog(1085);
    // -7 serves as a marker: had the save below written the palette's position, the marker would
    // be replaced.
    ASSERT_TRUE(Prefs_SetInt("Palette Horizontal Pos", -7, "ToolBars\\Arcs\\Application"));
    arcs->SavePlacement("Application", true, true);
    EXPECT_EQ(Prefs_GetInt("Palette Horizontal Pos", -7, "ToolBars\\Arcs\\Application"), -7);
    // The close button hides the palette; it is not destroyed.
    SendMessageA(main->FrameWindow(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(main->IsActive());
    EXPECT_TRUE(IsWindow(main->Window()));
    main->Show(true);
    EXPECT_TRUE(main->IsActive());
}

} // namespace

namespace {

TEST_F(ToolPalettesWindowTest, DraggingTheCaptionMovesTheFloatingPalette) {
    HWND frame = main->FrameWindow();
    RECT before{};
    GetWindowRect(frame, &before);
    const POINT press{10, Palette_GetCaptionHeight() / 2}; // on the caption, left of its buttons
    POINT screen = press;
    ClientToScreen(frame, &screen);
    // The system pointer is moved along with the messages, so that the drag gets the same path
    // whether it reads the pointer or the message.
    SetCursorPos(screen.x, screen.y);
    SendMessageA(frame, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    ASSERT_TRUE(Palette_DragInProgress());
    for (int step = 1; step <= 4; ++step) {
        // Four steps of 10 left and 15 down end at 40 left and 60 down, the offset checked below.
        // The message coordinates count from the press as though the frame had not moved.
        SetCursorPos(screen.x - 10 * step, screen.y + 15 * step);
        SendMessageA(frame, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x - 10 * step, press.y + 15 * step));
    }
    SendMessageA(frame, WM_LBUTTONUP, 0, MAKELPARAM(press.x - 40, press.y + 60));
    docwin::Pump();
    EXPECT_FALSE(Palette_DragInProgress());
    RECT after{};
    GetWindowRect(frame, &after);
    EXPECT_EQ(after.left - before.left, -40);
    EXPECT_EQ(after.top - before.top, 60);
    EXPECT_TRUE(main->IsActive());
    Shot(*main, "main-palette-moved");
}

TEST_F(ToolPalettesWindowTest, ReleasingOnTheDragStripTearsTheSubPaletteOff) {
    auto* arrows = dynamic_cast<ToolSubPalette*>(main->GetSubDialog(1075));
    ASSERT_NE(arrows, nullptr);
    VwToolBar* copy = arrows->TornOffCopy();
    ASSERT_NE(copy, nullptr);
    // Hidden first, so that its being active later is due to the release on the strip.
    copy->Show(false);
    HWND owner = main->ItemWindow(1075);
    const POINT p = ItemCentre(*main, 1075);
    SendMessageA(owner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    ASSERT_TRUE(arrows->IsActive());
    POINT strip{20, 4};
    MapWindowPoints(arrows->Window(), owner, &strip, 1);
    SendMessageA(owner, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(strip.x, strip.y));
    SendMessageA(owner, WM_LBUTTONUP, 0, MAKELPARAM(strip.x, strip.y));
    docwin::Pump();
    EXPECT_FALSE(arrows->IsActive()) << "the pop-up closes";
    EXPECT_TRUE(copy->IsActive()) << "its torn-off copy floats in its own frame";
    char title[64] = {};
    GetWindowTextA(copy->FrameWindow(), title, sizeof title);
    EXPECT_STREQ(title, "Arrows");
    const int16_t before = ToolState().subtype;
    // A click on the copy must update the main palette and the closed pop-up as well as the tool;
    // the checks below follow it through all of them.
    Click(*copy, 12084);
    EXPECT_EQ(ToolState().type, TypeToolArrow);
    EXPECT_EQ(ToolState().subtype, 18) << "Dashed (Large) from the torn-off copy";
    EXPECT_NE(ToolState().subtype, before);
    EXPECT_EQ(main->ChosenItem(), 1075);
    EXPECT_EQ(arrows->ChosenItem(), 12084) << "the pop-up shows the same choice";
    EXPECT_EQ(main->GetSubPaletteValue(arrows), 12084);
    RECT inFrame{};
    GetWindowRect(copy->Window(), &inFrame);
    MapWindowPoints(nullptr, copy->FrameWindow(), reinterpret_cast<POINT*>(&inFrame), 2);
    EXPECT_EQ(inFrame.left, 0);
    EXPECT_EQ(inFrame.top, Palette_GetCaptionHeight()) << "the palette sits below the frame's caption";
    const WindowPixels shot = Shot(*copy, "arrows-torn-off");
    EXPECT_TRUE(IsMarked(*copy, 12084, shot)) << "the chosen arrow is shown pressed";
    copy->Show(false);
}

} // namespace

namespace {

TEST_F(ToolPalettesWindowTest, ChoicesFollowTheItemTables) {
    struct Case {
        int32_t main; // the main item that carries the sub-palette, or 0 for a main item alone
        int32_t item;
        int32_t type;
        int16_t subtype;
    } const cases[] = {
        {0, 1066, TypeToolLasso, 0},         {0, 1088, TypeToolChain, 0},
        {0, 1090, TypeToolRing, 3},          {0, 1096, TypeToolRing, 9},
        {1083, 5010, TypeToolAtom, 11},      {1083, 5001, TypeToolArrow, 66},
        {1087, 5302, TypeToolAtom, 16},      {1087, 5306, TypeToolArrow, 98},
        {1079, 4024, TypeToolArrow, 128},    {1081, 6108, TypeToolArrow, 75},
        {1077, 12056, TypeToolArrow, 87},    {1085, 4032, TypeToolArrow, 108},
        {1070, 6012, TypeToolBond, 16},
        {0, 1070, TypeToolBond, 16}, // a click on Multiple Bonds repeats the last choice
    };
    // The rows run in order and the last one depends on the one before it: 6012 sets bond subtype
    // 16, and the click on 1070 must bring 16 back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Rows with a main item are clicked on the torn-off copy, which needs no held button; rows
        // with 0 are clicked on the main palette.
        VwToolBar* palette = c.main ? main->GetSubDialog(c.main)->TornOffCopy() : main;
        ASSERT_NE(palette, nullptr);
        if (c.main) palette->Show(true);
        Click(*palette, c.item);
        EXPECT_EQ(ToolState().type, c.type);
        EXPECT_EQ(ToolState().subtype, c.subtype);
        // For {1083, 5010} the tool becomes atom 11 while the main palette marks 1083, the item
        // that carries the sub-palette.
        EXPECT_EQ(main->ChosenItem(), c.main ? c.main : c.item);
        if (c.main) {
            EXPECT_EQ(ToolState().lastType, c.type) << "the variant is the last tool, for Control+Tab";
            palette->Show(false);
        }
    }
    // After an arrow, Control+Tab from the selection tool returns to that arrow.
    Document* document = nullptr;
    ASSERT_EQ(DocWindow_NewDocument(document, nullptr, kWindowDocument, 0), noErr);
    VwToolBar* arrows = main->GetSubDialog(1075)->TornOffCopy();
    arrows->Show(true);
    Click(*arrows, 12071);
    arrows->Show(false);
    Document_SetTool(document, TypeToolLasso, 1);
    Document_ToggleSelectionTool(document);
    EXPECT_EQ(ToolState().type, TypeToolArrow);
    EXPECT_EQ(ToolState().subtype, 1) << "Solid (Medium)";
    // Choosing Benzene clears the choice of every sub-palette.
    Click(*main, 1099);
    // -1 stands for no choice; the main palette's map lists the sub-palettes, keyed by the item
    // that opens them.
    for (const auto& [item, entry] : main->SubPalettes())
        EXPECT_EQ(static_cast<AppDialog*>(entry.palette)->ChosenItem(), -1) << item;
    EXPECT_EQ(main->HelpContextId(1070), 8194);
    EXPECT_EQ(main->HelpContextId(1068), 8194);
    EXPECT_EQ(Palette_FromWindow(App_MdiClient()), nullptr) << "a window of no palette";
}

TEST_F(ToolPalettesWindowTest, APaletteOffTheDesktopComesBackBesideTheMainArea) {
    main->Show(false);
    // This point lies above and left of the primary screen. The palette is moved there while
    // hidden, and its place is checked after Show has run.
    main->MoveTo(-400, -400);
    main->Show(true);
    RECT frame{}, client{};
    GetWindowRect(main->FrameWindow(), &frame);
    GetWindowRect(App_MdiClient(), &client);
    // Both rectangles are in screen coordinates, so the palette must stand 50 pixels in and 50
    // down from the main area's corner.
    EXPECT_EQ(frame.left, client.left + 50);
    EXPECT_EQ(frame.top, client.top + 50);
}

} // namespace

namespace {

TEST_F(ToolPalettesWindowTest, TheButtonUnderThePointerIsRaised) {
    Click(*main, 1068);
    HWND w = main->ItemWindow(1072);
    const POINT p = ItemCentre(*main, 1072);
    // The pointer itself over the item too, so that the palette's idle pass keeps the hover.
    POINT screen = p;
    ClientToScreen(w, &screen);
    SetCursorPos(screen.x, screen.y);
    SendMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    docwin::Pump();
    const RECT r = ItemRectIn(*main, 1072);
    // Captured directly and not through Shot, whose forced repaint could draw the raised frame
    // even if the hover had not asked for it.
    WindowPixels shot = Window_CapturePixels(main->Window());
    int lit = 0;
    for (int x = r.left; x < r.right - 1; ++x)
        lit += PixelAt(shot, x, r.top - 1) == 0xFFFFFF;
    EXPECT_GE(lit, (r.right - r.left) - 2) << "a raised frame around Dashed Bond";
    EXPECT_TRUE(IsMarked(*main, 1068, shot)) << "the chosen button stays sunken";
    SendMessageA(main->ItemWindow(1066), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    docwin::Pump();
    shot = Window_CapturePixels(main->Window());
    lit = 0;
    for (int x = r.left; x < r.right - 1; ++x)
        lit += PixelAt(shot, x, r.top - 1) == 0xFFFFFF;
    EXPECT_EQ(lit, 0) << "the frame goes when the pointer moves on";
}

} // namespace

namespace {

// The left edge of the main area in the frame's client coordinates, so the value holds wherever
// the frame stands on the screen. It grows when a palette docks on the left.
int MdiLeft() {
    RECT r{};
    GetWindowRect(App_MdiClient(), &r);
    POINT p{r.left, r.top};
    ScreenToClient(App_FramePort()->window, &p);
    return p.x;
}

TEST_F(ToolPalettesWindowTest, TheMainPaletteDocksBesideTheMainAreaAndFloatsAgain) {
    EXPECT_TRUE(startedDocked) << "the main palette starts docked";
    HWND frame = App_FramePort()->window;
    // The Style palette starts docked too: floating, it leaves the main palette the only docked one.
    if (VwToolBar* style = Palette_FindByCommand(App_MdiClient(), 85); style && !style->IsFloating()) style->Float(true);
    // Measured before docking; it is the reference to which the edge must return when the docked
    // palette is hidden or floated.
    const int floatingLeft = MdiLeft();
    main->DockAtDefault();
    ASSERT_FALSE(main->IsFloating());
    // Docking makes the palette a child of the program's frame and hides its own floating frame,
    // yet the palette still counts as active.
    EXPECT_EQ(GetParent(main->Window()), frame);
    EXPECT_FALSE(IsWindowVisible(main->FrameWindow()));
    EXPECT_TRUE(main->IsActive());
    RECT r{};
    GetWindowRect(main->Window(), &r);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0) << "the first vertical palette docks at the docking area's corner";
    // With the palette's left edge at 0, r.right is its width: a palette 52 wide puts the main
    // area at 53.
    EXPECT_EQ(MdiLeft(), r.right + 1) << "the main area moves right by the palette's width plus 1";
    EXPECT_NE(FindWindowExA(frame, nullptr, "DockBackgroundWndClass", nullptr), nullptr);
    SendMessageA(frame, WM_SIZE, 0, 0); // the frame's own layout keeps the room
    EXPECT_EQ(MdiLeft(), r.right + 1);
    Click(*main, 1099);
    EXPECT_EQ(ToolState().subtype, 12) << "a docked palette's items work";
    main->Show(false);
    EXPECT_EQ(MdiLeft(), floatingLeft) << "hiding the docked palette gives its room back";
    main->Show(true);
    EXPECT_EQ(MdiLeft(), r.right + 1);
    InvalidateRect(frame, nullptr, TRUE);
    UpdateWindow(frame);
    docwin::Pump();
    Window_SavePng(Window_CapturePixels(frame), SKELVANE_PALETTES_SHOTS, "main-palette-docked");
    main->Float(true);
    EXPECT_TRUE(main->IsFloating());
    EXPECT_EQ(MdiLeft(), floatingLeft);
    EXPECT_EQ(FindWindowExA(frame, nullptr, "DockBackgroundWndClass", nullptr), nullptr)
        << "floating the last docked palette takes the background away";
}

TEST_F(ToolPalettesWindowTest, DroppingTheCaptionAtTheFramesLeftEdgeDocksThePalette) {
    HWND frame = main->FrameWindow();
    const int floatingLeft = MdiLeft();
    const POINT press{10, Palette_GetCaptionHeight() / 2};
    POINT screen = press;
    ClientToScreen(frame, &screen);
    SetCursorPos(screen.x, screen.y);
    SendMessageA(frame, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    RECT host{};
    GetWindowRect(App_FramePort()->window, &host);
    // The drop is 10 pixels inside the frame's left edge and 200 below its top, in screen
    // coordinates; the messages need it in the palette frame's own coordinates.
    const POINT drop{host.left + 10, host.top + 200};
    SetCursorPos(drop.x, drop.y);
    POINT local = drop;
    ScreenToClient(frame, &local);
    SendMessageA(frame, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(local.x, local.y));
    SendMessageA(frame, WM_LBUTTONUP, 0, MAKELPARAM(local.x, local.y));
    docwin::Pump();
    EXPECT_FALSE(main->IsFloating()) << "dropped in the docking zone";
    EXPECT_GT(MdiLeft(), floatingLeft);
    main->Float(true);
    EXPECT_EQ(MdiLeft(), floatingLeft);
}

} // namespace

namespace {

// Presses and releases a caption button of a palette frame (0 roll-up, 1 close).
void ClickCaptionButton(HWND frame, int button) {
    RECT client{};
    GetClientRect(frame, &client);
    // The buttons are laid out from the right: with a client width of 60 and a bw of 14, the close
    // button is hit at 60 - 2 - 7 = 51 and the roll-up button 17 further left, at 34.
    const int bw = GetSystemMetrics(SM_CXSMSIZE) - 3;
    const int x = client.right - 2 - bw / 2 - (button == 0 ? bw + 3 : 0);
    const int y = Palette_GetCaptionHeight() / 2 + 1;
    SendMessageA(frame, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(frame, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    docwin::Pump();
}

TEST_F(ToolPalettesWindowTest, CaptionButtonsRollThePaletteUpAndCloseIt) {
    HWND frame = main->FrameWindow();
    ASSERT_TRUE(main->HasRollUpButton()) << "the main palette is taller than the roll-up threshold";
    RECT full{};
    GetWindowRect(frame, &full);
    ClickCaptionButton(frame, 0);
    RECT rolled{};
    GetWindowRect(frame, &rolled);
    EXPECT_LT(rolled.bottom - rolled.top, Palette_GetCaptionHeight() + 12) << "only the caption stays";
    ClickCaptionButton(frame, 0);
    RECT back{};
    GetWindowRect(frame, &back);
    EXPECT_EQ(back.bottom - back.top, full.bottom - full.top);
    ClickCaptionButton(frame, 1);
    EXPECT_FALSE(main->IsActive()) << "the close button hides the palette";
    EXPECT_TRUE(IsWindow(main->Window()));
    main->Show(true);
    // A sub-palette is lower than the threshold: no roll-up button.
    EXPECT_FALSE(main->GetSubDialog(1085)->TornOffCopy()->HasRollUpButton());
}

} // namespace

namespace {

TEST_F(ToolPalettesWindowTest, ADoubleClickOnThePaletteBackgroundDocksOrFloatsIt) {
    // Items 1066 and 1067 stand side by side, so the midpoint between the one's right edge and the
    // other's left edge is bare palette: edges at 24 and 26 give x = 25.
    const RECT left = ItemRectIn(*main, 1066), right = ItemRectIn(*main, 1067);
    auto doubleClickBetweenItems = [&] {
        POINT p{(left.right + right.left) / 2, (left.top + left.bottom) / 2};
        POINT screen = p;
        // Worked out anew at each call, because docking moves the palette window on the screen
        // while p stays the same inside it.
        ClientToScreen(main->Window(), &screen);
        SetCursorPos(screen.x, screen.y);
        SendMessageA(main->Window(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        docwin::Pump();
    };
    ASSERT_TRUE(main->IsFloating());
    doubleClickBetweenItems();
    EXPECT_FALSE(main->IsFloating()) << "a floating palette docks at the default place";
    doubleClickBetweenItems();
    EXPECT_TRUE(main->IsFloating()) << "a docked one floats again";
    EXPECT_TRUE(main->IsActive());
    // A double click on an item changes nothing of the docking.
    HWND item = main->ItemWindow(1068);
    POINT c = ItemCentre(*main, 1068), screen = c;
    ClientToScreen(item, &screen);
    SetCursorPos(screen.x, screen.y);
    SendMessageA(main->Window(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(c.x, c.y));
    EXPECT_TRUE(main->IsFloating());
}

} // namespace

namespace {

// The pictures of the main palette's items are painted smoothly: a slanted bond, a ring and the
// curve show grey levels between their ink and the face of the button, where aliased pictures
// hold their ink and the face alone.
TEST_F(ToolPalettesWindowTest, ItemPicturesAreSmooth) {
    const WindowPixels shot = Shot(*main, "main-palette-smooth");
    for (int32_t item : {1068, 1073, 1099}) {
        const RECT r = ItemRectIn(*main, item);
        // One flag per grey level from 0 to 255, so a level is counted once however many pixels
        // have it.
        std::vector<bool> levels(256, false);
        // Three pixels are left out on each side, which keeps the button's frame from adding
        // levels of its own.
        for (int y = r.top + 3; y < r.bottom - 3; ++y)
            for (int x = r.left + 3; x < r.right - 3; ++x) {
                const uint32_t c = PixelAt(shot, x, y);
                // The level is the mean of the three channels in whole numbers: 0x909090 gives 144
                // and white gives 255, the last index.
                levels[((c >> 16) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3] = true;
            }
        EXPECT_GE(std::count(levels.begin(), levels.end(), true), 5) << "item " << item << ": grey edges";
    }
}

} // namespace

namespace {

// Chemical Symbols on a first start, when nothing is stored for its palette: the main item shows
// the palette's first symbol (Circle Plus, marked as carrying a sub-palette) and a plain click on
// it makes that symbol the tool, which releases the text tool's button. In a document the tool
// then charges a labelled atom it is clicked on and places a free symbol on empty paper.
class SymbolToolWindowTest : public ToolPalettesWindowTest {
protected:
    void SetUp() override {
        ToolPalettesWindowTest::SetUp();
        kvCore_Init();
        ASSERT_EQ(docwin::LoadElementTable(), 0);
        Text_InstallServices();
        AnalysisGraphics_Install();
        Palettes_ShutDown(); // saves the placements; the Symbols palette's are then forgotten
        // The key is deleted between shut-down and start-up: any earlier and the shut-down would
        // write it again, any later and the start-up would already have read it.
        RegDeleteTreeA(HKEY_CURRENT_USER, Prefs_KeyPath("ToolBars\\Symbols").c_str());
        Palettes_StartUp();
        // The pointers fetched by the base's SetUp belong to the palettes just shut down, so they
        // are fetched again.
        collection = Palettes_ForWindow(App_FramePort()->window);
        ASSERT_NE(collection, nullptr);
        main = collection->Main();
        ASSERT_NE(main, nullptr);
        main->Float(true);
        main->MoveTo(40, 920);
        docwin::Pump();
    }
};

TEST_F(SymbolToolWindowTest, AClickOnChemicalSymbolsChoosesItsFirstSymbolWhichChargesAnAtom) {
    auto* symbols = dynamic_cast<ToolSubPalette*>(main->GetSubDialog(1083));
    ASSERT_NE(symbols, nullptr);
    EXPECT_EQ(main->GetSubPaletteValue(symbols), 5001) << "the first symbol stands for the palette";
    // The text tool goes first, so that its button has a mark to lose.
    Click(*main, 1071);
    ASSERT_EQ(ToolState().type, TypeToolText);
    Click(*main, 1083);
    EXPECT_EQ(ToolState().type, TypeToolArrow);
    EXPECT_EQ(ToolState().subtype, 66) << "Circle Plus";
    EXPECT_EQ(main->ChosenItem(), 1083);
    EXPECT_FALSE(symbols->IsActive()) << "no pop-up is left open for a second click";
    const WindowPixels shot = Shot(*main, "chemical-symbols-chosen");
    EXPECT_TRUE(IsMarked(*main, 1083, shot));
    EXPECT_FALSE(IsMarked(*main, 1071, shot)) << "one button shows the current tool";
    EXPECT_GE(TriangleInk(*main, 1083, shot), 6) << "the small triangle marks the item";

    Document* document = nullptr;
    ASSERT_EQ(DocWindow_NewDocument(document, nullptr, kWindowDocument, 0), noErr);
    DocWindow_Select(document->Port());
    document->CurrentDrawing()->SetScale(15.0);
    DocWindow_PageChanged(document);
    HWND window = document->Port()->window;
    const Rect page = Document_DrawingAreaRect(*document);
    const Point origin = Port_GetOrigin(document->Port());
    SVDrawing* drawing = document->CurrentDrawing();
    // DPoint takes the vertical value first, and the scale of 15 makes one pixel 15 document
    // units: with the page at (0, 0), docAt(260, 200) is y 3000, x 3900.
    const auto docAt = [&](int x, int y) { return DPoint{(page.top + y) * 15.0, (page.left + x) * 15.0}; };
    SVAtom* n = drawing->CreateAtom(docAt(200, 200), nullptr, -1);
    SVAtom* carbon = drawing->CreateAtom(docAt(260, 200), nullptr, -1);
    drawing->CreateBond(n, carbon, 1, 1, -1, -1, -1);
    ASSERT_NE(n->CreateLabel(nullptr), nullptr);
    n->Label()->SetText("NH2");
    n->nodeType = NodeType::LabelAuto;
    SVAtom::ReparseLabel(n, nullptr);
    // Closes the step that built the atoms, so that the undo below takes back a symbol and not the
    // molecule.
    document->CommitPendingUndo();
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    docwin::Pump();
    // A click of the mouse at a document point, through the window's procedure.
    const auto click = [&](const DPoint& at) {
        // The reverse of docAt, less the scroll origin: with an origin of 0, document x 3900 is
        // pixel 260.
        const POINT p{static_cast<LONG>(at.x / 15.0) - origin.h, static_cast<LONG>(at.y / 15.0) - origin.v};
        POINT screen = p;
        ClientToScreen(window, &screen);
        ScriptedEventSource script(5000, 10);
        Event_SetSource(&script);
        // A path of a single point is a click: the pointer does not move between press and
        // release.
        script.ScriptDrag({screen}, window);
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        Event_SetSource(nullptr);
        document->CommitPendingUndo();
    };
    // CharBox(0) is the box of the label's first character, the N, so the click lands on the
    // atom's letter and not on its hydrogens.
    const DRect box = n->Label()->CharBox(0);
    click(DPoint{(box.top + box.bottom) / 2, (box.left + box.right) / 2});
    ASSERT_EQ(drawing->KindList(SVObjectKind::Graphic).size(), 1u) << "the symbol is placed at the atom";
    EXPECT_EQ(static_cast<SVArrow*>(drawing->KindList(SVObjectKind::Graphic)[0])->code, 66);
    EXPECT_EQ(n->Label()->Text(), "NH3") << "the charge is the atom's: its hydrogens follow";
    EXPECT_EQ(drawing->KindList(SVObjectKind::Atom).size(), 2u) << "the atom is not selected or moved";
    EXPECT_EQ(ToolState().type, TypeToolArrow) << "the tool stays";

    click(docAt(400, 400));
    ASSERT_EQ(drawing->KindList(SVObjectKind::Graphic).size(), 2u) << "a free symbol on empty paper";
    const auto* free = static_cast<SVArrow*>(drawing->KindList(SVObjectKind::Graphic)[1]);
    // A tolerance of 15 units is one pixel at this scale, which covers the cut to whole pixels in
    // click.
    EXPECT_NEAR(free->second.x, docAt(400, 400).x, 15.0) << "it stands where it was clicked";
    EXPECT_NEAR(free->second.y, docAt(400, 400).y, 15.0);
    EXPECT_EQ(n->Label()->Text(), "NH3");
    const analysiswin::RedrawDifference unlike = analysiswin::UnlikeRedraw(document, window);
    EXPECT_EQ(unlike.pixels, 0u) << unlike;
    Window_SavePng(Window_CapturePixels(window), SKELVANE_PALETTES_SHOTS, "chemical-symbols-drawn");

    // The free symbol is taken back first and the one at the atom second, so the label changes
    // back only at the second undo.
    document->Undo();
    document->CommitPendingUndo();
    EXPECT_EQ(drawing->KindList(SVObjectKind::Graphic).size(), 1u) << "one undo step per symbol";
    document->Undo();
    document->CommitPendingUndo();
    EXPECT_TRUE(drawing->KindList(SVObjectKind::Graphic).empty());
    EXPECT_EQ(n->Label()->Text(), "NH2") << "undone, the atom is neutral again";
}

} // namespace

namespace {

// With the main palette docked in the frame, the sub-palette that a held button opens stays in
// sight when the frame is brought to the front by the press, as the window system does.
TEST_F(ToolPalettesWindowTest, ASubPaletteOfTheDockedPaletteOpensOverTheFrame) {
    main->DockAtDefault();
    ASSERT_FALSE(main->IsFloating());
    auto* symbols = dynamic_cast<ToolSubPalette*>(main->GetSubDialog(1083));
    ASSERT_NE(symbols, nullptr);
    HWND owner = main->ItemWindow(1083);
    const POINT p = ItemCentre(*main, 1083);
    SendMessageA(owner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    docwin::Pump();
    ASSERT_TRUE(symbols->IsActive()) << "the sub-palette pops out while the button is held";
    // The window system raises the frame under the pointer at the press (X stacks it over the
    // sub-palette's own frame then): only a topmost sub-palette stays over it.
    EXPECT_TRUE(GetWindowLongA(GetParent(symbols->Window()), GWL_EXSTYLE) & WS_EX_TOPMOST);
    // HWND_TOP puts the frame above the ordinary windows but not above topmost ones; the flags
    // leave its place, size and activation alone.
    SetWindowPos(App_FramePort()->window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    docwin::Pump();
    RECT r{};
    GetWindowRect(symbols->ItemWindow(5008), &r);
    const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // WindowFromPoint names the window really on top at that spot, so a covered button is found
    // out even if IsActive still says true.
    EXPECT_EQ(WindowFromPoint(centre), symbols->ItemWindow(5008)) << "the Radical button is in sight";
    POINT radical = ItemCentre(*symbols, 5008);
    MapWindowPoints(symbols->ItemWindow(5008), owner, &radical, 1);
    SendMessageA(owner, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(radical.x, radical.y));
    SendMessageA(owner, WM_LBUTTONUP, 0, MAKELPARAM(radical.x, radical.y));
    docwin::Pump();
    EXPECT_EQ(ToolState().type, TypeToolArrow);
    EXPECT_EQ(ToolState().subtype, 63) << "Radical";
    EXPECT_FALSE(symbols->IsActive());
    main->Float(true);
}

} // namespace
