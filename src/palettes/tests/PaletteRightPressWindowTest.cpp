// The palettes of the program's frame and the mouse's right button and modal dialogs: a right
// press on a palette's button or on the palette beside its buttons opens the general context menu
// of the tool bars, whose choice runs (Show Info Window shows the info palette); with a
// sub-palette of the main palette held open the press opens nothing. While a modal dialog runs
// every palette frame is disabled, and enabled again when it ends.
#include "palettes/tests/PaletteWindowSupport.h"

#include "framework/TextPrompt.h"
#include "palettes/toolbars/MainToolBar.h"
#include "shell/ContextMenus.h"

namespace {

constexpr uint16_t kShowInfoWindow = 89;
constexpr int16_t kToolBarsPopup = 105;
constexpr int32_t kMainMultipleBondItem = 1070;

struct TrackedMenus {
    int calls = 0;
    int16_t shown = 0;
    Point at{};
};
TrackedMenus& Tracked() {
    static TrackedMenus tracked;
    return tracked;
}
uint16_t ChooseShowInfo(Menu* popup, Point screen) {
    ++Tracked().calls;
    Tracked().shown = popup ? popup->menuId : 0;
    Tracked().at = screen;
    return kShowInfoWindow;
}

class PaletteRightPressWindowTest : public palwin::PaletteWindowTest {
protected:
    void SetUp() override {
        PaletteWindowTest::SetUp();
        ContextMenus_Install();
        ContextMenu_Tracker() = ChooseShowInfo;
        Tracked() = TrackedMenus{};
        main = palwin::PaletteOf<MainToolBar>(82);
        ASSERT_NE(main, nullptr);
        info = palwin::PaletteOf<VwToolBar>(kShowInfoWindow);
        ASSERT_NE(info, nullptr);
        if (info->IsActive()) info->Show(false);
    }
    void TearDown() override {
        ContextMenu_Tracker() = nullptr;
        if (info && info->IsActive()) info->Show(false);
        PaletteWindowTest::TearDown();
    }
    // A right press at (x, y) of a window's client area, as the mouse sends it.
    static void RightPress(HWND window, int x, int y) {
        SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
        SendMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(x, y));
        docwin::Pump();
    }

    MainToolBar* main = nullptr;
    VwToolBar* info = nullptr;
};

TEST_F(PaletteRightPressWindowTest, ARightPressOpensTheToolBarMenuAtThePointer) {
    struct Case {
        const char* where;
        bool onButton;
    } const cases[] = {{"on a button", true}, {"beside the buttons", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        if (info->IsActive()) info->Show(false);
        Tracked() = TrackedMenus{};
        HWND target = c.onButton ? main->ItemWindow(kMainMultipleBondItem) : main->Window();
        ASSERT_NE(target, nullptr);
        RECT r{};
        GetClientRect(target, &r);
        // Beside the buttons: the palette's bottom right corner, under no button.
        const POINT at = c.onButton ? POINT{r.right / 2, r.bottom / 2} : POINT{r.right - 1, r.bottom - 1};
        if (!c.onButton) {
            POINT screen = at;
            ClientToScreen(target, &screen);
            ASSERT_EQ(WindowFromPoint(screen), target) << "the corner lies under a button";
        }
        RightPress(target, at.x, at.y);
        EXPECT_EQ(Tracked().calls, 1);
        EXPECT_EQ(Tracked().shown, kToolBarsPopup);
        POINT screen = at;
        ClientToScreen(target, &screen);
        EXPECT_EQ(Tracked().at.h, screen.x);
        EXPECT_EQ(Tracked().at.v, screen.y);
        EXPECT_TRUE(info->IsActive()) << "Show Info Window ran";
        EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u)
            << (recorder.events.empty() ? "" : recorder.events.back().text);
    }
}

TEST_F(PaletteRightPressWindowTest, WithASubPaletteHeldOpenARightPressOpensNothing) {
    HWND owner = main->ItemWindow(kMainMultipleBondItem);
    ASSERT_NE(owner, nullptr);
    RECT r{};
    GetClientRect(owner, &r);
    SendMessageA(owner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right / 2, r.bottom / 2));
    docwin::Pump();
    VwDialog* sub = main->GetSubDialog(kMainMultipleBondItem);
    ASSERT_NE(sub, nullptr);
    ASSERT_TRUE(sub->Window() && IsWindowVisible(sub->Window())) << "the press opened the sub-palette";
    RightPress(owner, r.right / 2, r.bottom / 2);
    EXPECT_EQ(Tracked().calls, 0);
    EXPECT_FALSE(info->IsActive());
    SendMessageA(owner, WM_LBUTTONUP, 0, MAKELPARAM(r.right / 2, r.bottom / 2));
    ReleaseCapture();
    main->ResetTracking();
    docwin::Pump();
}

// The frames of the palettes on the screen, as a modal dialog finds them.
std::vector<HWND> ShownPaletteFrames() {
    std::vector<HWND> frames;
    for (VwToolBar* palette : Palette_All())
        if (palette->Window() && GetParent(palette->Window()) && palette->FrameWindow() &&
            IsWindowVisible(palette->FrameWindow()))
            frames.push_back(palette->FrameWindow());
    return frames;
}

struct ModalLook {
    HWND dialog = nullptr;
    std::vector<HWND> frames;
    int enabledWhileUp = -1;
};
ModalLook& Look() {
    static ModalLook look;
    return look;
}
// A moment after the dialog's loop began: how many palette frames take input, then Cancel.
void CALLBACK LookThenCancel(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    int enabled = 0;
    for (HWND frame : Look().frames)
        enabled += IsWindowEnabled(frame) ? 1 : 0;
    Look().enabledWhileUp = enabled;
    PostMessageA(Look().dialog, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(PaletteRightPressWindowTest, AModalDialogDisablesThePaletteFramesWhileItRuns) {
    palwin::Command(84); // the General palette, floating in a frame of its own
    Look() = ModalLook{};
    Look().frames = ShownPaletteFrames();
    ASSERT_FALSE(Look().frames.empty());
    for (HWND frame : Look().frames)
        ASSERT_TRUE(IsWindowEnabled(frame));
    recorder.modalScripts.push_back([](HWND dialog) {
        Look().dialog = dialog;
        SetTimer(nullptr, 0, 30, LookThenCancel);
    });
    bool cancelled = false;
    try {
        Dialog_AskText(nullptr, "text", "Title", "Prompt:");
    } catch (...) {
        cancelled = true;
    }
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(Look().enabledWhileUp, 0) << "of " << Look().frames.size() << " palette frames";
    for (HWND frame : Look().frames)
        EXPECT_TRUE(IsWindowEnabled(frame)) << "enabled again";
}

} // namespace
