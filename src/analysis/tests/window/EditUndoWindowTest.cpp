// Edit > Undo and Redo by their shortcuts through the program's accelerator table: a ring drawn
// with the ring tool goes with Ctrl+Z and comes back with Ctrl+Shift+Z, and the Edit menu's
// items follow. Cut by its shortcut, as the progress window tells of it.
#include <gtest/gtest.h>

#include "analysis/tests/window/AnalysisWindowFixture.h"

#include "app/ProgressWindow.h"
#include "clipboard/CopyPaste.h"
#include "core/host/host.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"

#include <windows.h>
#include <commctrl.h>

namespace {

class EditUndoWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    // As the program starts: the Edit menu's clipboard commands.
    void SetUp() override {
        AnalysisWindowTest::SetUp();
        Clipboard_InstallCommands();
    }
    bool MenuItemEnabled(uint16_t id) {
        Menus_Update(document);
        const UINT state = GetMenuState(GetMenu(App_FramePort()->window), id, MF_BYCOMMAND);
        return state != UINT(-1) && !(state & (MF_GRAYED | MF_DISABLED));
    }
};

TEST_F(EditUndoWindowTest, CtrlZTakesARingAwayAndCtrlShiftZBringsItBack) {
    EXPECT_FALSE(MenuItemEnabled(48)) << "nothing to undo yet";
    Document_SetTool(document, TypeToolRing, 12);
    Mouse(At(200, 200), At(200, 200));
    ASSERT_EQ(Atoms().size(), 6u);
    const std::vector<DPoint> drawn = Positions();
    EXPECT_TRUE(MenuItemEnabled(48));
    EXPECT_FALSE(MenuItemEnabled(49));

    ASSERT_TRUE(Shortcut('Z', {VK_CONTROL}));
    EXPECT_TRUE(Atoms().empty()) << "Ctrl+Z undoes the ring";
    EXPECT_TRUE(Bonds().empty());
    EXPECT_TRUE(MenuItemEnabled(49));

    ASSERT_TRUE(Shortcut('Z', {VK_CONTROL, VK_SHIFT}));
    ASSERT_EQ(Atoms().size(), 6u) << "Ctrl+Shift+Z redoes it";
    EXPECT_EQ(Bonds().size(), 6u);
    const std::vector<DPoint> redone = Positions();
    for (size_t i = 0; i < drawn.size(); ++i) {
        bool found = false;
        for (const DPoint& p : redone) found = found || (std::abs(p.x - drawn[i].x) < 0.01 && std::abs(p.y - drawn[i].y) < 0.01);
        EXPECT_TRUE(found) << "atom " << i << " back in its place";
    }
    EXPECT_TRUE(MenuItemEnabled(48));
    EXPECT_FALSE(MenuItemEnabled(49));

    // With nothing left to undo, the shortcut does nothing.
    ASSERT_TRUE(Shortcut('Z', {VK_CONTROL}));
    ASSERT_TRUE(Shortcut('Z', {VK_CONTROL}));
    EXPECT_TRUE(Atoms().empty());
    EXPECT_FALSE(MenuItemEnabled(48));
}

// What the progress window is told while a command runs: the total its bar is made with and
// the text it shows. The work is made to look long (the clock jumps two seconds as the window
// is made), so that the window shows itself at the next step as it does for a user's long cut.
class ProgressWatch {
public:
    ProgressWatch() {
        watch_ = this;
        host::SetFakeClock(host::TickCount(), 0);
        created_ = SetWindowsHookExA(WH_CBT, Created, nullptr, GetCurrentThreadId());
        sent_ = SetWindowsHookExA(WH_CALLWNDPROC, Sent, nullptr, GetCurrentThreadId());
    }
    ~ProgressWatch() {
        UnhookWindowsHookEx(sent_);
        UnhookWindowsHookEx(created_);
        host::UseRealClock();
        watch_ = nullptr;
    }
    ProgressWatch(const ProgressWatch&) = delete;
    ProgressWatch& operator=(const ProgressWatch&) = delete;

    int windows = 0;
    LPARAM total = -1;
    std::string text;

private:
    static LRESULT CALLBACK Created(int code, WPARAM w, LPARAM l) {
        if (code == HCBT_CREATEWND && watch_) {
            const CREATESTRUCTA* made = reinterpret_cast<CBT_CREATEWNDA*>(l)->lpcs;
            const bool dialog = IS_INTRESOURCE(made->lpszClass) ? made->lpszClass == MAKEINTRESOURCEA(32770)
                                                                : lstrcmpA(made->lpszClass, "#32770") == 0;
            if (dialog) { // the progress window
                ++watch_->windows;
                host::AdvanceFakeClock(2000);
            }
        }
        return CallNextHookEx(nullptr, code, w, l);
    }
    static LRESULT CALLBACK Sent(int code, WPARAM w, LPARAM l) {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(l);
        if (code == HC_ACTION && watch_ && message->hwnd) {
            char name[32] = {};
            GetClassNameA(message->hwnd, name, sizeof name);
            if (message->message == PBM_SETRANGE32 && watch_->total < 0 && lstrcmpiA(name, PROGRESS_CLASSA) == 0)
                watch_->total = message->lParam;
            if (message->message == WM_SETTEXT && GetDlgCtrlID(message->hwnd) == kItemProgressText && message->lParam)
                watch_->text = reinterpret_cast<const char*>(message->lParam);
        }
        return CallNextHookEx(nullptr, code, w, l);
    }

    static inline ProgressWatch* watch_ = nullptr;
    HHOOK created_ = nullptr;
    HHOOK sent_ = nullptr;
};

TEST_F(EditUndoWindowTest, CtrlXCutsTheSelectionTellingOfItAsCutting) {
    Document_SetTool(document, TypeToolRing, 12);
    Mouse(At(200, 200), At(200, 200));
    ASSERT_EQ(Atoms().size(), 6u);
    SelectAll();
    SvLassoedOnly* selection = Document_Selection(document);
    ASSERT_NE(selection, nullptr);
    const int32_t members = selection->CountMembers();
    ASSERT_GE(members, 12);
    {
        ProgressWatch watch;
        ASSERT_TRUE(Shortcut('X', {VK_CONTROL}));
        EXPECT_EQ(watch.windows, 1);
        EXPECT_EQ(watch.text, "Cutting...");
        EXPECT_EQ(watch.total, 2 * members) << "twice the count of the selection's members";
    }
    EXPECT_EQ(Progress_Window(), nullptr) << "the window goes when the cut is done";
    EXPECT_TRUE(Atoms().empty()) << "the ring went to the clipboard";
    EXPECT_TRUE(Bonds().empty());
    EXPECT_EQ(UndoItemText(), "Undo Delete") << "the cut's step is the deletion of the selection";
    ASSERT_TRUE(Shortcut('Z', {VK_CONTROL}));
    EXPECT_EQ(Atoms().size(), 6u) << "Ctrl+Z brings the ring back";
}

} // namespace
